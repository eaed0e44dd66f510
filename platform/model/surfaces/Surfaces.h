#pragma once
// Surfaces, isosurfaces and their volume grids.
#include <memory>

#include "platform/geometry/NComponentVolume.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/surfaces/IsosurfaceDisplay.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

typedef Geometry::NComponentVolume<float> VolumeGrid;

// An isosurface drawn from a volume grid inside its display extent, a box in the grid's own
// coordinates (see NComponentVolume). Several isosurfaces may share one grid.
class IsosurfaceObject : public TreeNode {
    VELTRANE_MODEL_CLASS(IsosurfaceObject)
public:
    // The display extent starts as the whole grid (the origin twice without a grid).
    explicit IsosurfaceObject(TreeNode* parent = nullptr, std::shared_ptr<VolumeGrid> volume = nullptr);

    void GetDisplayExtent(Geometry::Point3d& min, Geometry::Point3d& max) const;
    void SetDisplayExtent(const Geometry::Point3d& min, const Geometry::Point3d& max);
    // Back to the whole grid.
    void ResetDisplayExtent();

    // The grid, compared by identity; null when the isosurface has none.
    VolumeGrid* GetVolume() const { return volume_.get(); }
    const std::shared_ptr<VolumeGrid>& GetSharedVolume() const { return volume_; }

    // Drawing settings: line width, transparency, isovalue, boundary, back side, volumetric display.
    const IsosurfaceDisplay& GetDisplaySettings() const { return display_; }
    IsosurfaceDisplay& DisplaySettings() { return display_; }

    // ---- Context atoms (3D pointer navigation) ----
    // An isosurface with context atoms is drawn around those atoms: the 3D pointer gives it the
    // atoms of the residue it goes to and leaves its display extent alone.
    bool HasContextAtoms() const { return !contextAtoms_.IsEmpty(); }
    void SetContextAtoms(const OrdCollection& atoms) { contextAtoms_ = OIV::Array(atoms); }
    // The context atoms that still exist, in order.
    int GetContextAtoms(const TreeRoot* root, BaseCollection& atoms) const
    {
        return contextAtoms_.GetObjects(root, atoms);
    }

private:
    IsosurfaceDisplay display_;
    OIV::Array contextAtoms_;
    std::shared_ptr<VolumeGrid> volume_;
    Geometry::Point3d extentMin_;
    Geometry::Point3d extentMax_;
};

// An electron-density map: an isosurface of a density grid.
class DensityMap : public IsosurfaceObject {
    VELTRANE_MODEL_CLASS(DensityMap)
public:
    explicit DensityMap(TreeNode* parent = nullptr, std::shared_ptr<VolumeGrid> volume = nullptr)
        : IsosurfaceObject(parent, std::move(volume))
    {
    }
};

} // namespace Veltrane
