#pragma once
// Axis-aligned boxes. A new box is empty: min is +infinity and max -infinity in every component,
// so the first Add sets both corners. Center and Size of an empty box are zero.
#include <limits>

#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"

namespace Geometry {

struct Box3d {
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    Point3d min{kInfinity, kInfinity, kInfinity};
    Point3d max{-kInfinity, -kInfinity, -kInfinity};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Add(const Point3d& p) {
        min = Point3d::Min(min, p);
        max = Point3d::Max(max, p);
    }
    void Add(const Box3d& other) {
        if (!other.IsEmpty()) {
            Add(other.min);
            Add(other.max);
        }
    }
    void Clear() { *this = Box3d(); }
    Point3d Center() const { return IsEmpty() ? Point3d() : (min + max) * 0.5; }
    Point3d Size() const { return IsEmpty() ? Point3d() : max - min; }
};

struct Box2d {
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    Point2d min{kInfinity, kInfinity};
    Point2d max{-kInfinity, -kInfinity};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y; }
    void Add(const Point2d& p) {
        min.SetXY(p.x < min.x ? p.x : min.x, p.y < min.y ? p.y : min.y);
        max.SetXY(p.x > max.x ? p.x : max.x, p.y > max.y ? p.y : max.y);
    }
    void Add(const Box2d& other) {
        if (!other.IsEmpty()) {
            Add(other.min);
            Add(other.max);
        }
    }
    void Clear() { *this = Box2d(); }
    Point2d Center() const { return IsEmpty() ? Point2d() : (min + max) * 0.5; }
    Point2d Size() const { return IsEmpty() ? Point2d() : max - min; }
};

} // namespace Geometry
