/*
 * Provides inline arithmetic on a pair of public doubles. The compound assignments are written
 * through the binary operators, so each formula stands in one place, while the stream operators
 * are only declared here.
 */
#pragma once
// Geometry::Point2d: a 2D point or offset of doubles.
#include <cmath>
#include <iosfwd>

namespace Geometry {

class Point2d {
public:
    constexpr Point2d() = default;
    constexpr Point2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    void SetXY(double xValue, double yValue) {
        x = xValue;
        y = yValue;
    }
    // hypot avoids the overflow and underflow that squaring very large or very small components
    // could cause.
    double Length() const { return std::hypot(x, y); }

    Point2d operator+(const Point2d& o) const { return {x + o.x, y + o.y}; }
    Point2d operator-(const Point2d& o) const { return {x - o.x, y - o.y}; }
    Point2d operator-() const { return {-x, -y}; }
    Point2d operator*(double s) const { return {x * s, y * s}; }
    Point2d operator/(double s) const { return {x / s, y / s}; }
    Point2d& operator+=(const Point2d& o) { return *this = *this + o; }
    Point2d& operator-=(const Point2d& o) { return *this = *this - o; }
    Point2d& operator*=(double s) { return *this = *this * s; }
    Point2d& operator/=(double s) { return *this = *this / s; }
    // Compares exactly, with no tolerance: results that differ by rounding are unequal, and a NaN
    // component makes a point unequal even to itself.
    bool operator==(const Point2d& o) const = default;

    double x = 0.0;
    double y = 0.0;
};

inline Point2d operator*(double s, const Point2d& p) { return p * s; }

// Text form "x y", written with full precision.
std::ostream& operator<<(std::ostream& out, const Point2d& p);
std::istream& operator>>(std::istream& in, Point2d& p);

} // namespace Geometry
