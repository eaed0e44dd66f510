#pragma once
#include "platform/model/core/Geometric.h"

namespace Veltrane {

// A sphere: a centre (the position) and a radius; its box reaches the radius on every side.
class SphereObject : public Geometric3d {
    VELTRANE_MODEL_CLASS(SphereObject)
public:
    explicit SphereObject(TreeNode* parent = nullptr) : Geometric3d(parent) {}
    double GetRadius() const { return radius_; }
    // A negative or non-finite radius is stored as 0.
    void SetRadius(float radius) { radius_ = radius > 0.0f && radius <= 1e30f ? radius : 0.0f; }
    void CalculateExtents(Geometry::Point3d& min, Geometry::Point3d& max) const override
    {
        const Geometry::Point3d r(radius_, radius_, radius_);
        min = GetXYZ() - r;
        max = GetXYZ() + r;
    }

private:
    double radius_ = 1.0;
};

// A point in space: a position, a label and an ID (a hydrogen-bond partner drawn as a point).
class PointObject : public Geometric3d {
    VELTRANE_MODEL_CLASS(PointObject)
public:
    explicit PointObject(TreeNode* parent = nullptr) : Geometric3d(parent) {}
};

} // namespace Veltrane
