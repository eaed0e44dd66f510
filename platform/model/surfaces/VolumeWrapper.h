#pragma once
// VolumeWrapper: a handle on a volume grid that keeps it alive; and the lookup of grids by name.
//
// A grid is named by the label of an isosurface drawn from it; lookups compare labels exactly
// (case-sensitive), and the first isosurface in tree order with that label and a grid wins.
#include <memory>

#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"
#include "platform/model/surfaces/Surfaces.h"

namespace Veltrane {

class Object;

class VolumeWrapper {
public:
    VolumeWrapper() = default;
    explicit VolumeWrapper(std::shared_ptr<VolumeGrid> volume) : volume_(std::move(volume)) {}

    // The grid, or null for an empty wrapper.
    VolumeGrid* GetVolume() const { return volume_.get(); }
    const std::shared_ptr<VolumeGrid>& GetSharedVolume() const { return volume_; }
    bool IsEmpty() const { return !volume_; }
    void SetVolume(std::shared_ptr<VolumeGrid> volume) { volume_ = std::move(volume); }

    bool operator==(const VolumeWrapper& other) const { return volume_ == other.volume_; }
    bool operator!=(const VolumeWrapper& other) const { return volume_ != other.volume_; }

    // Component 0 at a Cartesian point, blended between the eight surrounding nodes; false (value
    // untouched) for an empty wrapper, or a point outside the grid or not a number.
    bool Sample(const Geometry::Point3d& point, double& value) const;

private:
    std::shared_ptr<VolumeGrid> volume_;
};

namespace VolumeGrids {

// The grid of the isosurface labelled `name` at or below `searchRoot` into `grid`; false (grid
// untouched) when none is found or the search root is null.
bool FindNamedGrid(const Object* searchRoot, const CString& name, VolumeWrapper& grid);
// Appends the label of every isosurface with a grid at or below `searchRoot` (empty labels left
// out; duplicates kept).
void GetGridNameList(const Object* searchRoot, CStringArray& names);

} // namespace VolumeGrids

} // namespace Veltrane
