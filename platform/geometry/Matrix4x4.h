#pragma once
// Geometry::Matrix4x4: an affine transform for row vectors.
//
// Points are row vectors (x, y, z, 1) and transform as p' = p * M; the translation lies in row 3
// (m[3][0..2]), so the flat index of an element is 4 * row + column and 12..14 hold the
// translation. A product applies its left factor first: p * (A * B) = (p * A) * B.
//
// Angles are in degrees. A positive angle turns counter-clockwise when looking down the axis
// towards the origin (the right-hand rule): SetRotation(2, 90) maps (1, 0, 0) to (0, 1, 0).
// Every SetRotation overload replaces the whole matrix. Multiples of 90 degrees give exact
// sines and cosines.
#include <iosfwd>

#include "platform/geometry/Matrix3x3.h"
#include "platform/geometry/Point3d.h"

namespace Geometry {

class Matrix4x4 {
public:
    Matrix4x4() { SetIdentity(); }
    // The rotation by angleDegrees about the line along `axis` through `centre`.
    Matrix4x4(const Point3d& axis, const Point3d& centre, double angleDegrees);

    void SetIdentity();
    bool IsIdentity(double eps = 0.0) const;

    // Rotation about the x (0), y (1) or z (2) axis through the origin; another axis gives the
    // identity.
    void SetRotation(int axis, double angleDegrees);
    // Rotation about the line along the direction `axis` through the point `centre`. A zero axis
    // gives the identity.
    void SetRotation(const Point3d& axis, const Point3d& centre, double angleDegrees);
    // The rotation about the origin that turns the direction `from` onto the direction `to`
    // (the shortest one; opposite directions turn by 180 degrees about a perpendicular axis).
    // A zero vector gives the identity.
    void SetRotation(const Point3d& from, const Point3d& to);
    // Rotation about the line through the points p1 and p2, positive by the right-hand rule
    // around the direction p2 - p1. Same as SetRotation(p2 - p1, p1, angleDegrees).
    void SetRotationAboutLine(const Point3d& p1, const Point3d& p2, double angleDegrees);

    // Sets row 3 and keeps the rest.
    void SetTranslation(const Point3d& t);
    void SetTranslation(double x, double y, double z) { SetTranslation(Point3d(x, y, z)); }
    Point3d GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    // this = this * translation(t): the translation applies after this transform.
    void Translate(const Point3d& t);

    // General inverse; false (and unchanged) when the matrix is singular.
    bool Invert();
    // An inverted copy; a singular matrix is returned unchanged, with *ok set to false.
    [[nodiscard]] Matrix4x4 Inverse(bool* ok = nullptr) const;
    [[nodiscard]] Matrix4x4 Transpose() const;

    // The point p * M (affine: column 3 is not used).
    [[nodiscard]] Point3d Transform(const Point3d& p) const;
    // The vector v times the upper-left 3x3 part (no translation).
    [[nodiscard]] Point3d Rotate(const Point3d& v) const;
    // The upper-left 3x3 part.
    Matrix3x3 GetRotation() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Matrix4x4& operator*=(const Matrix4x4& o) { return *this = *this * o; }
    bool operator==(const Matrix4x4& o) const { return IsEqual(o, 0.0); }
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
    // Every element within eps.
    bool IsEqual(const Matrix4x4& o, double eps) const;

    double& operator()(int row, int column) { return m[row][column]; }
    double operator()(int row, int column) const { return m[row][column]; }
    // Flat index 4 * row + column (0..15); another index throws std::out_of_range.
    double& operator[](int index);
    double operator[](int index) const;

    double m[4][4];

private:
    void SetAxisRotation(const Point3d& unitAxis, double cosine, double sine);
};

// Text form: the 16 elements row by row, separated by blanks, with full precision.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);
std::istream& operator>>(std::istream& in, Matrix4x4& matrix);

} // namespace Geometry
