/*
 * Collects dots and reports on them: the 3D dots as a box with a mean point, the 2D dots as a copy
 * of the list.
 */
#include "platform/graphics/DisplayList3D.h"

namespace GraphicsCore {

void DisplayList3D::Clear()
{
    dots3d_.clear();
    dots2d_.clear();
}

int DisplayList3D::GetExtentsFromDots(const Geometry::Matrix4x4& viewMatrix, Geometry::Point3d& min,
                                      Geometry::Point3d& max, Geometry::Point3d& centre, bool transform) const
{
    using Geometry::Point3d;
    Point3d lo = Point3d::Largest(), hi = Point3d::Smallest(), sum;
    for (const Point3d& dot : dots3d_) {
        // Each dot is transformed before it is compared, because the box of rotated dots is not
        // the rotated box.
        const Point3d p = transform ? viewMatrix.Transform(dot) : dot;
        lo = Point3d::Min(lo, p);
        hi = Point3d::Max(hi, p);
        sum += p;
    }
    min = lo;
    max = hi;
    centre = dots3d_.empty() ? Point3d() : sum / double(dots3d_.size());
    return int(dots3d_.size());
}

int DisplayList3D::GetPickDots2D(std::vector<PickDot2D>& dots) const
{
    // Replaces whatever the caller's vector held.
    dots = dots2d_;
    return int(dots.size());
}

} // namespace GraphicsCore
