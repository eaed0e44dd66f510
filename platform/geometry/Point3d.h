#pragma once
// Geometry::Point3d: a 3D point or vector of doubles.
#include <iosfwd>

namespace Geometry {

class Point3d {
public:
    constexpr Point3d() = default;
    constexpr Point3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    void SetXYZ(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }

    Point3d operator+(const Point3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Point3d operator-(const Point3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point3d operator-() const { return {-x, -y, -z}; }
    Point3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Point3d operator/(double s) const { return {x / s, y / s, z / s}; }
    Point3d& operator+=(const Point3d& o) { return *this = *this + o; }
    Point3d& operator-=(const Point3d& o) { return *this = *this - o; }
    Point3d& operator*=(double s) { return *this = *this * s; }
    Point3d& operator/=(double s) { return *this = *this / s; }
    // Exact comparison.
    bool operator==(const Point3d& o) const = default;

    // Components 0, 1, 2; another index throws std::out_of_range.
    double& operator[](int i);
    double operator[](int i) const;

    double Dot(const Point3d& o) const { return x * o.x + y * o.y + z * o.z; }
    Point3d Cross(const Point3d& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double LengthSquared() const { return Dot(*this); }
    double Length() const;
    // Scales to unit length; false (and unchanged) for the zero vector.
    bool Normalize();
    // Scales to the given length; false (and unchanged) for the zero vector.
    bool ChangeLength(double length);

    static double Distance(const Point3d& a, const Point3d& b) { return (a - b).Length(); }
    // Per-component minimum and maximum.
    static Point3d Min(const Point3d& a, const Point3d& b);
    static Point3d Max(const Point3d& a, const Point3d& b);
    // The largest and smallest representable points (+-DBL_MAX in every component).
    static Point3d Largest();
    static Point3d Smallest();

    static const Point3d origin;
    static const Point3d iVector;
    static const Point3d jVector;
    static const Point3d kVector;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Point3d operator*(double s, const Point3d& p) { return p * s; }

inline double Distance(const Point3d& a, const Point3d& b) { return Point3d::Distance(a, b); }

// Text form "x y z", written with full precision so that it reads back exactly.
std::ostream& operator<<(std::ostream& out, const Point3d& p);
std::istream& operator>>(std::istream& in, Point3d& p);

} // namespace Geometry
