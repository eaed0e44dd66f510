/*
 * Defines the parts of the 3D vector type that live outside its header, and the text reading and
 * writing of both point types. The length operations form a chain: Normalize calls ChangeLength,
 * which takes Length, which is the root of LengthSquared. Writing goes through a scope guard on
 * the stream's precision, reading through a temporary point.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"

namespace Geometry {

namespace {

// Writes doubles so that they read back to the same value, without changing the stream's state.
class ExactPrecision {
public:
    // The call to precision both sets the new digit count and returns the old one, which the
    // destructor puts back even when a write throws.
    explicit ExactPrecision(std::ostream& out) : out_(out), saved_(out.precision(std::numeric_limits<double>::max_digits10)) {}
    ~ExactPrecision() { out_.precision(saved_); }
    ExactPrecision(const ExactPrecision&) = delete;
    ExactPrecision& operator=(const ExactPrecision&) = delete;

private:
    std::ostream& out_;
    std::streamsize saved_;
};

} // namespace

// Constant arguments to a constexpr constructor make these constant-initialised, so static
// initialisers elsewhere can use them.
const Point3d Point3d::origin(0.0, 0.0, 0.0);
const Point3d Point3d::iVector(1.0, 0.0, 0.0);
const Point3d Point3d::jVector(0.0, 1.0, 0.0);
const Point3d Point3d::kVector(0.0, 0.0, 1.0);

double& Point3d::operator[](int i) {
    switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Point3d component");
    }
}

double Point3d::operator[](int i) const { return const_cast<Point3d&>(*this)[i]; }

double Point3d::Length() const { return std::sqrt(LengthSquared()); }

bool Point3d::Normalize() { return ChangeLength(1.0); }

bool Point3d::ChangeLength(double length) {
    // For (3, 0, 4) the current length is 5, so a requested 10 multiplies by 2 and gives (6, 0,
    // 8). A negative length reverses the direction.
    const double current = Length();
    if (current == 0.0)
        return false;
    *this *= length / current;
    return true;
}

Point3d Point3d::Min(const Point3d& a, const Point3d& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Point3d Point3d::Max(const Point3d& a, const Point3d& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Point3d Point3d::Largest() { return {DBL_MAX, DBL_MAX, DBL_MAX}; }
Point3d Point3d::Smallest() { return {-DBL_MAX, -DBL_MAX, -DBL_MAX}; }

std::ostream& operator<<(std::ostream& out, const Point2d& p) {
    ExactPrecision precision(out);
    return out << p.x << ' ' << p.y;
}

std::istream& operator>>(std::istream& in, Point2d& p) {
    // Reading into a temporary leaves p untouched when a later component fails to parse.
    Point2d read;
    if (in >> read.x >> read.y)
        p = read;
    return in;
}

std::ostream& operator<<(std::ostream& out, const Point3d& p) {
    ExactPrecision precision(out);
    return out << p.x << ' ' << p.y << ' ' << p.z;
}

std::istream& operator>>(std::istream& in, Point3d& p) {
    Point3d read;
    if (in >> read.x >> read.y >> read.z)
        p = read;
    return in;
}

} // namespace Geometry
