#pragma once
// Geometry::NComponentVolume<T>: a regular 3D grid of nodes carrying N values each.
//
// Frames. The grid has its own frame: a node (i, j, k) lies at
//   origin + (i * spacing.x, j * spacing.y, k * spacing.z)
// in grid coordinates, which are lengths along the three grid axes. For an orthogonal grid (all
// cell angles 90 degrees) grid coordinates are Cartesian. For a skewed grid the axes are the unit
// vectors a, b, c of the cell angles (a along x, b in the xy plane), and a grid point q lies at
//   origin + (q - origin) * F
// in Cartesian space, F being the fractional-to-Cartesian matrix whose rows are a, b and c.
// Display extents of isosurfaces are kept in grid coordinates; CartesianToGrid maps a Cartesian
// point into that frame.
//
// Node indices: PointToIndices takes a point in grid coordinates and gives the node at or below
// it on each axis, the index truncated toward zero (and saturated to the int range, NaN giving 0);
// it does not clamp to the grid.
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/geometry/Matrix3x3.h"
#include "platform/geometry/Point3d.h"

namespace Geometry {

template <class T>
class NComponentVolume {
public:
    NComponentVolume() = default;
    // A grid of nx * ny * nz nodes (negative counts give 0) with `components` values per node,
    // all zero. Spacing components that are not positive become 1.
    NComponentVolume(int nx, int ny, int nz, const Point3d& origin, const Point3d& spacing, int components = 1)
        : origin_(origin), spacing_(PositiveSpacing(spacing)), components_(components < 1 ? 1 : components)
    {
        counts_[0] = nx < 0 ? 0 : nx;
        counts_[1] = ny < 0 ? 0 : ny;
        counts_[2] = nz < 0 ? 0 : nz;
        values_.assign(size_t(components_), std::vector<T>(GetPointCount()));
    }

    // Node geometry.
    int GetNumNodes(int axis) const { return axis >= 0 && axis < 3 ? counts_[axis] : 0; }
    const Point3d& GetOrigin() const { return origin_; }
    void SetOrigin(const Point3d& origin) { origin_ = origin; }
    const Point3d& GetSpacing() const { return spacing_; }
    // The coordinate of node `index` along `axis`, relative to the origin.
    double GetNodeCoordinate(int axis, int index) const { return axis >= 0 && axis < 3 ? index * spacing_[axis] : 0.0; }
    // Node (i, j, k) in grid coordinates, origin included.
    Point3d GetNodePosition(int i, int j, int k) const
    {
        return origin_ + Point3d(GetNodeCoordinate(0, i), GetNodeCoordinate(1, j), GetNodeCoordinate(2, k));
    }
    // The first and last node in grid coordinates; an empty grid gives the origin twice.
    void GetBounds(Point3d& min, Point3d& max) const
    {
        min = origin_;
        max = GetNodePosition(LastIndex(0), LastIndex(1), LastIndex(2));
    }
    void PointToIndices(const Point3d& gridPoint, int& i, int& j, int& k) const
    {
        i = TruncatedIndex(gridPoint.x, 0);
        j = TruncatedIndex(gridPoint.y, 1);
        k = TruncatedIndex(gridPoint.z, 2);
    }

    // Cell angles in degrees: alpha between b and c, beta between a and c, gamma between a and b.
    double GetAlpha() const { return angles_.x; }
    double GetBeta() const { return angles_.y; }
    double GetGamma() const { return angles_.z; }
    bool IsOrthogonal() const { return angles_.x == 90.0 && angles_.y == 90.0 && angles_.z == 90.0; }
    // Refuses (false, unchanged) angles that do not make a cell of positive volume.
    bool SetCellAngles(double alpha, double beta, double gamma)
    {
        Matrix3x3 axes;
        if (!AxesFromAngles(alpha, beta, gamma, axes)) return false;
        Matrix3x3 inverse = axes;
        if (!inverse.Invert()) return false;
        angles_ = Point3d(alpha, beta, gamma);
        fractionalToCartesian_ = axes;
        cartesianToFractional_ = inverse;
        return true;
    }
    // Rows: the unit vectors of the grid axes. A grid offset u lies at u * F in Cartesian space.
    const Matrix3x3& GetFractionalToCartesian() const { return fractionalToCartesian_; }
    const Matrix3x3& GetCartesianToFractional() const { return cartesianToFractional_; }
    Point3d CartesianToGrid(const Point3d& p) const { return origin_ + cartesianToFractional_.Transform(p - origin_); }
    Point3d GridToCartesian(const Point3d& q) const { return origin_ + fractionalToCartesian_.Transform(q - origin_); }

    // Values: component c holds one value per node, x fastest.
    size_t GetPointCount() const { return size_t(counts_[0]) * size_t(counts_[1]) * size_t(counts_[2]); }
    int GetNumPoints() const { return int(GetPointCount()); }
    int GetNumComponents() const { return components_; }
    std::vector<T>& GetComponent(int c) { return values_.at(size_t(c)); }
    const std::vector<T>& GetComponent(int c) const { return values_.at(size_t(c)); }
    size_t GetPointIndex(int i, int j, int k) const
    {
        return size_t(i) + size_t(counts_[0]) * (size_t(j) + size_t(counts_[1]) * size_t(k));
    }
    bool IsInside(int i, int j, int k) const
    {
        return i >= 0 && j >= 0 && k >= 0 && i < counts_[0] && j < counts_[1] && k < counts_[2];
    }
    // Out-of-range nodes read as T() and are not written.
    T GetValue(int i, int j, int k, int c = 0) const
    {
        return IsInside(i, j, k) && c >= 0 && c < components_ ? values_[size_t(c)][GetPointIndex(i, j, k)] : T();
    }
    void SetValue(int i, int j, int k, T value, int c = 0)
    {
        if (IsInside(i, j, k) && c >= 0 && c < components_) values_[size_t(c)][GetPointIndex(i, j, k)] = value;
    }

private:
    static Point3d PositiveSpacing(const Point3d& s)
    {
        return {s.x > 0 ? s.x : 1.0, s.y > 0 ? s.y : 1.0, s.z > 0 ? s.z : 1.0};
    }

    static bool AxesFromAngles(double alpha, double beta, double gamma, Matrix3x3& axes)
    {
        const double toRadians = std::acos(-1.0) / 180.0;
        const double ca = std::cos(alpha * toRadians), cb = std::cos(beta * toRadians);
        const double cg = std::cos(gamma * toRadians), sg = std::sin(gamma * toRadians);
        if (!(sg > 1e-9)) return false;
        // Exact values for right angles keep an orthogonal grid exactly Cartesian.
        auto exact = [](double angle, double value) { return angle == 90.0 ? 0.0 : value; };
        const double cosA = exact(alpha, ca), cosB = exact(beta, cb), cosG = exact(gamma, cg);
        const double sinG = gamma == 90.0 ? 1.0 : sg;
        const double cy = (cosA - cosB * cosG) / sinG;
        const double zz = 1.0 - cosB * cosB - cy * cy;
        if (!(zz > 1e-12)) return false;
        axes = Matrix3x3(1.0, 0.0, 0.0, cosG, sinG, 0.0, cosB, cy, std::sqrt(zz));
        return true;
    }

    int LastIndex(int axis) const { return counts_[axis] > 0 ? counts_[axis] - 1 : 0; }

    int TruncatedIndex(double coordinate, int axis) const
    {
        const double t = std::trunc((coordinate - origin_[axis]) / spacing_[axis]);
        if (!(t == t)) return 0;
        if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return int(t);
    }

    Point3d origin_;
    Point3d spacing_{1.0, 1.0, 1.0};
    Point3d angles_{90.0, 90.0, 90.0};
    Matrix3x3 fractionalToCartesian_;
    Matrix3x3 cartesianToFractional_;
    int counts_[3] = {0, 0, 0};
    int components_ = 1;
    std::vector<std::vector<T>> values_{std::vector<T>()};
};

} // namespace Geometry
