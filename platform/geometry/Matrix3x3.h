#pragma once
// Geometry::Matrix3x3: a 3x3 matrix for row vectors (p' = p * M).
#include <array>
#include <iosfwd>

#include "platform/geometry/Point3d.h"

namespace Geometry {

class Matrix3x3 {
public:
    Matrix3x3() { SetIdentity(); }
    // Row-major values: m[0][0], m[0][1], m[0][2], m[1][0], ...
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
              double m22);

    void SetIdentity();
    bool IsIdentity() const;

    double& operator()(int row, int column) { return m[row][column]; }
    double operator()(int row, int column) const { return m[row][column]; }

    // The row vector p times this matrix.
    [[nodiscard]] Point3d Transform(const Point3d& p) const;

    Matrix3x3 operator*(const Matrix3x3& o) const;
    Matrix3x3& operator*=(const Matrix3x3& o) { return *this = *this * o; }
    bool operator==(const Matrix3x3& o) const;
    bool operator!=(const Matrix3x3& o) const { return !(*this == o); }
    bool IsEqual(const Matrix3x3& o, double eps) const;

    [[nodiscard]] Matrix3x3 Transpose() const;
    double Determinant() const;
    // Inverts in place; false (and unchanged) when the matrix is singular.
    bool Invert();

    double m[3][3];
};

std::ostream& operator<<(std::ostream& out, const Matrix3x3& matrix);
std::istream& operator>>(std::istream& in, Matrix3x3& matrix);

// Eigen-decomposition of a symmetric 3x3 matrix by Jacobi rotations: eigenvalues ascending,
// the unit eigenvectors in the same order.
void SymmetricEigen(std::array<std::array<double, 3>, 3> a, std::array<double, 3>& values,
                    std::array<Point3d, 3>& vectors);

} // namespace Geometry
