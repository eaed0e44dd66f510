#pragma once
// Surfaces, isosurfaces and their volume grids.
#include <memory>

#include "platform/geometry/MarchingCubes.h"
#include "platform/geometry/NComponentVolume.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/surfaces/IsosurfaceDisplay.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

typedef Geometry::NComponentVolume<float> VolumeGrid;

// An isosurface drawn from a volume grid inside its display extent, a box in the grid's own
// coordinates (see NComponentVolume). Several isosurfaces may share one grid; a grid is not
// changed once an isosurface holds it.
//
// The contour is the marching-cubes surface of component 0 where it crosses the isovalue (a node
// lies inside when its value is above the level); it is closed, capped at the grid's faces where
// the inside reaches them. It is built when first asked for and again after the isovalue changed
// (docs/contours.md).
class IsosurfaceObject : public TreeNode {
    VELTRANE_MODEL_CLASS(IsosurfaceObject)
public:
    // The drawing styles (the display style values).
    enum SurfaceStyle { StyleOff = 0, StyleSolid = 1, StyleTriangleMesh = 2, StyleQuadMesh = 3, StyleVolume = 4 };

    // The display extent starts as the whole grid (the origin twice without a grid).
    explicit IsosurfaceObject(TreeNode* parent = nullptr, std::shared_ptr<VolumeGrid> volume = nullptr);

    // ---- Contours ----
    // The level of the contour (the display settings' isovalue).
    double GetIsoValue() const { return display_.isovalue; }
    void SetIsoValue(double level) { display_.isovalue = float(level); }
    // The smallest and largest value of component 0; false (outputs unchanged) without a grid
    // or with an empty one.
    bool GetValueRange(double& min, double& max) const;
    // Whether a contour at `level` has a surface: a finite level from the smallest value of the
    // grid up to, not including, the largest.
    bool IsLevelInRange(double level) const;
    // A new isosurface of the same class over the same grid at `level`, appended to this one's
    // parent, with this one's label, colour, display style, drawing settings and display extent;
    // null without a parent or a grid, or for a level out of range (IsLevelInRange).
    virtual IsosurfaceObject* CreateContour(double level);
    // The contour at the isovalue, in grid coordinates (see NComponentVolume); empty without a
    // grid.
    const Geometry::TagMesh& GetContour() const;
    // The part of the contour that is drawn, in Cartesian coordinates: with context atoms the
    // triangles in their neighbourhood (SetContext), otherwise those inside the display extent.
    void GetDisplayedContour(Geometry::TagMesh& mesh) const;

    void GetDisplayExtent(Geometry::Point3d& min, Geometry::Point3d& max) const;
    void SetDisplayExtent(const Geometry::Point3d& min, const Geometry::Point3d& max);
    // Back to the whole grid.
    void ResetDisplayExtent();

    // The grid, compared by identity; null when the isosurface has none.
    VolumeGrid* GetVolume() const { return volume_.get(); }
    const std::shared_ptr<VolumeGrid>& GetSharedVolume() const { return volume_; }
    // Gives the isosurface a grid (the stored form); the display extent stays as set.
    void SetSharedVolume(std::shared_ptr<VolumeGrid> volume)
    {
        volume_ = std::move(volume);
        contour_.reset();
    }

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
    // Restricts the drawn contour to the neighbourhood of the context atoms: a point is drawn
    // when the candidate atom whose van der Waals sphere lies nearest is a context atom and the
    // point lies within `distance` of that sphere (candidates empty: the context atoms alone
    // compete). Empty context atoms lift the restriction. Atoms are kept as references.
    void SetContext(const OrdCollection& candidates, const OrdCollection& context, double distance);
    int GetCandidateAtoms(const TreeRoot* root, BaseCollection& atoms) const
    {
        return candidateAtoms_.GetObjects(root, atoms);
    }
    double GetContextDistance() const { return contextDistance_; }

protected:
    // A new isosurface of this one's class under `parent` over the same grid.
    virtual IsosurfaceObject* NewContour(TreeNode* parent) const;

private:
    IsosurfaceDisplay display_;
    OIV::Array contextAtoms_;
    OIV::Array candidateAtoms_;
    double contextDistance_ = 0.5;
    // The contour last built and its level.
    mutable std::shared_ptr<const Geometry::TagMesh> contour_;
    mutable float contourLevel_ = 0.0f;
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

protected:
    IsosurfaceObject* NewContour(TreeNode* parent) const override;
};

namespace Contours {

// The marching-cubes contour of component 0 of `grid` at `level` into `mesh` (cleared first), in
// grid coordinates; nodes outside the grid count as below every level, so the surface is closed.
// The grid is copied into the lattice of ExtractLevelSurface first.
void ExtractContour(const VolumeGrid& grid, double level, Geometry::TagMesh& mesh);

} // namespace Contours

} // namespace Veltrane
