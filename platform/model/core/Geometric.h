#pragma once
#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

// A tree object with a place in 2D or 3D.
class Geometric : public TreeNode {
    VELTRANE_MODEL_CLASS(Geometric)
public:
    explicit Geometric(TreeNode* parent = nullptr) : TreeNode(parent) {}
    virtual Geometry::Point3d GetXYZ() const { return {}; }
    virtual void SetXYZ(const Geometry::Point3d&) {}
    void Transform(const Geometry::Matrix4x4& m) { SetXYZ(m.Transform(GetXYZ())); }
    void Translate(const Geometry::Point3d& d) { SetXYZ(GetXYZ() + d); }
};

class Geometric3d : public Geometric {
    VELTRANE_MODEL_CLASS(Geometric3d)
public:
    explicit Geometric3d(TreeNode* parent = nullptr) : Geometric(parent) {}
    Geometry::Point3d GetXYZ() const override { return xyz_; }
    void SetXYZ(const Geometry::Point3d& p) override { xyz_ = p; }
    // The stored position, read without the virtual call: for packed reads over many objects
    // of a class that keeps its position here (GetXYZ may differ in a class that overrides it).
    const Geometry::Point3d& GetStoredXYZ() const { return xyz_; }
    // The corners of the box around the object; a point object has a box of size 0.
    virtual void CalculateExtents(Geometry::Point3d& min, Geometry::Point3d& max) const { min = max = xyz_; }
    virtual Geometry::Point3d CalculateCenter() const { return xyz_; }
    // The stored position, for loops over many objects that read and write it without a
    // virtual call. It is the position only where GetXYZ and SetXYZ are this class's own (as
    // Bondable, which makes them final, guarantees).
    Geometry::Point3d* GetStoredXYZ() { return &xyz_; }

private:
    Geometry::Point3d xyz_;
};

// A 2D diagram object: its position is in the diagram's plane (z stays 0).
class Geometric2d : public Geometric {
    VELTRANE_MODEL_CLASS(Geometric2d)
public:
    explicit Geometric2d(TreeNode* parent = nullptr) : Geometric(parent) {}
    Geometry::Point2d GetXY() const { return xy_; }
    void SetXY(const Geometry::Point2d& p) { xy_ = p; }
    Geometry::Point3d GetXYZ() const override { return {xy_.x, xy_.y, 0.0}; }
    void SetXYZ(const Geometry::Point3d& p) override { xy_ = Geometry::Point2d(p.x, p.y); }
    void Translate(double dx, double dy) { xy_ = Geometry::Point2d(xy_.x + dx, xy_.y + dy); }
    void Translate(const Geometry::Point2d& d) { Translate(d.x, d.y); }

private:
    Geometry::Point2d xy_;
};

} // namespace Veltrane
