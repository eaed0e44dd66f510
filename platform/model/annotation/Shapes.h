#pragma once
#include <algorithm>
#include <cmath>

#include "platform/common/Color.h"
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

// A cylinder between two end points with a radius; each end has a colour (the first is the
// object's own colour). Its position is the midpoint of the axis: moving it moves both ends.
// Ends with a coordinate that is not finite or beyond 1e30 are refused (the old end stays); a
// negative or non-finite radius is stored as 0.
class CylinderObject : public Geometric3d {
    VELTRANE_MODEL_CLASS(CylinderObject)
public:
    explicit CylinderObject(TreeNode* parent = nullptr) : Geometric3d(parent) {}

    const Geometry::Point3d& GetEnd1() const { return end1_; }
    const Geometry::Point3d& GetEnd2() const { return end2_; }
    void SetEnd1(const Geometry::Point3d& end)
    {
        if (IsPlaceable(end)) end1_ = end;
    }
    void SetEnd2(const Geometry::Point3d& end)
    {
        if (IsPlaceable(end)) end2_ = end;
    }
    double GetRadius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius > 0.0f && radius <= 1e30f ? radius : 0.0f; }
    double GetLength() const { return (end2_ - end1_).Length(); }

    Common::Color GetColor1() const { return GetColor(); }
    void SetColor1(const Common::Color& color) { SetColor(color); }
    const Common::Color& GetColor2() const { return color2_; }
    void SetColor2(const Common::Color& color) { color2_ = color; }

    Geometry::Point3d GetXYZ() const override { return (end1_ + end2_) * 0.5; }
    void SetXYZ(const Geometry::Point3d& p) override
    {
        if (!IsPlaceable(p)) return;
        const Geometry::Point3d shift = p - GetXYZ();
        end1_ = end1_ + shift;
        end2_ = end2_ + shift;
    }
    Geometry::Point3d CalculateCenter() const override { return GetXYZ(); }
    // The tight box: each end disc reaches r * sqrt(1 - a_i^2) along axis i, where a is the unit
    // axis; a cylinder of length 0 gets the radius on every side.
    void CalculateExtents(Geometry::Point3d& min, Geometry::Point3d& max) const override
    {
        const Geometry::Point3d axis = end2_ - end1_;
        const double length = axis.Length();
        double reach[3] = {radius_, radius_, radius_};
        if (length > 0.0) {
            const double a[3] = {axis.x / length, axis.y / length, axis.z / length};
            for (int i = 0; i < 3; ++i) reach[i] = radius_ * std::sqrt(std::max(0.0, 1.0 - a[i] * a[i]));
        }
        min = Geometry::Point3d(std::min(end1_.x, end2_.x) - reach[0], std::min(end1_.y, end2_.y) - reach[1],
                                std::min(end1_.z, end2_.z) - reach[2]);
        max = Geometry::Point3d(std::max(end1_.x, end2_.x) + reach[0], std::max(end1_.y, end2_.y) + reach[1],
                                std::max(end1_.z, end2_.z) + reach[2]);
    }

private:
    static bool IsPlaceable(const Geometry::Point3d& p)
    {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= 1e30 &&
               std::fabs(p.y) <= 1e30 && std::fabs(p.z) <= 1e30;
    }

    Geometry::Point3d end1_;
    Geometry::Point3d end2_;
    double radius_ = 1.0;
    Common::Color color2_;
};

// A point in space: a position, a label and an ID (a hydrogen-bond partner drawn as a point).
class PointObject : public Geometric3d {
    VELTRANE_MODEL_CLASS(PointObject)
public:
    explicit PointObject(TreeNode* parent = nullptr) : Geometric3d(parent) {}
};

} // namespace Veltrane
