#pragma once
// GraphicsCore::DisplayList3D: what a tree draws, reduced to the dots that bound it.
//
// A tree draws into a list (TreeRoot::DisplayAllExtents): each shown 3D object adds the corners
// of its box as 3D dots in model coordinates, each shown 2D diagram object adds a pick dot at its
// diagram position. The list then reports the box of its 3D dots under a view matrix.
//
// Empty-box convention: with no 3D dot, GetExtentsFromDots reports 0 dots, min at the largest
// and max at the smallest representable point (+DBL_MAX and -DBL_MAX in every component) and the
// centre at the origin. A caller that widens the box with further points gets their box, and the
// midpoint (min + max) / 2 of an empty box is the origin.
#include <cstdint>
#include <vector>

#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"

namespace GraphicsCore {

// A dot of a 2D diagram object: its diagram position and the handle of the object.
struct PickDot2D {
    Geometry::Point2d position;
    uint32_t object = 0;
};

class DisplayList3D {
public:
    // Render mode 2 draws extents only (no geometry); the tree draws the same dots in any mode.
    enum RenderMode { RenderNormal = 0, RenderPick = 1, RenderExtents = 2 };

    explicit DisplayList3D(int renderMode = RenderExtents) : renderMode_(renderMode) {}

    int GetRenderMode() const { return renderMode_; }
    void Clear();
    void Reserve(size_t dots3d) { dots3d_.reserve(dots3d); }

    // A 3D dot in model coordinates.
    void AddDot(const Geometry::Point3d& p) { dots3d_.push_back(p); }
    void AddDot2D(const Geometry::Point2d& p, uint32_t object = 0) { dots2d_.push_back(PickDot2D{p, object}); }
    int GetNumDots() const { return int(dots3d_.size()); }
    int GetNumDots2D() const { return int(dots2d_.size()); }

    // The box of the 3D dots, each taken as p * viewMatrix when `transform` is set (else as
    // drawn), and their mean as the centre. Returns the number of 3D dots.
    int GetExtentsFromDots(const Geometry::Matrix4x4& viewMatrix, Geometry::Point3d& min, Geometry::Point3d& max,
                           Geometry::Point3d& centre, bool transform = true) const;
    // The 2D dots in the order drawn; returns their number.
    int GetPickDots2D(std::vector<PickDot2D>& dots) const;

private:
    int renderMode_;
    std::vector<Geometry::Point3d> dots3d_;
    std::vector<PickDot2D> dots2d_;
};

} // namespace GraphicsCore
