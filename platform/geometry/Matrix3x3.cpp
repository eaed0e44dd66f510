/*
 * Arithmetic for 3x3 matrices acting on row vectors, their text form, and an eigen-solver for
 * symmetric input. Products, transposes, inverses and stream reads are built in a local matrix and
 * handed over when complete, so no step reads an element that was already overwritten. Exact and
 * tolerant comparison share IsEqual, and Invert uses Determinant both to detect singularity and as
 * its divisor. SymmetricEigen stands apart: it works on plain arrays and touches no Matrix3x3.
 */
#include "platform/geometry/Matrix3x3.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

namespace Geometry {

Matrix3x3::Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                     double m21, double m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

void Matrix3x3::SetIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = (r == c) ? 1.0 : 0.0;
}

bool Matrix3x3::IsIdentity() const { return *this == Matrix3x3(); }

Point3d Matrix3x3::Transform(const Point3d& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
}

Matrix3x3 Matrix3x3::operator*(const Matrix3x3& o) const {
    Matrix3x3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c];
    return result;
}

bool Matrix3x3::operator==(const Matrix3x3& o) const { return IsEqual(o, 0.0); }

// The negated <= makes a NaN difference count as unequal. A matrix holding a NaN or an infinity
// therefore differs from itself, even with a large eps.
bool Matrix3x3::IsEqual(const Matrix3x3& o, double eps) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(m[r][c] - o.m[r][c]) <= eps))
                return false;
    return true;
}

Matrix3x3 Matrix3x3::Transpose() const {
    Matrix3x3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = m[c][r];
    return result;
}

double Matrix3x3::Determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool Matrix3x3::Invert() {
    // The determinant sums products of three entries, so the threshold uses the largest entry
    // cubed. 1e-5 times the identity has determinant 1e-15 against a limit near 1.4e-29 and still
    // inverts.
    double scale = 0.0;
    for (const auto& row : m)
        for (double v : row)
            scale = std::fmax(scale, std::fabs(v));
    const double det = Determinant();
    // Singular when the determinant vanishes relative to the size of the entries.
    if (scale == 0.0 || !std::isfinite(det) ||
        std::fabs(det) <= 64 * std::numeric_limits<double>::epsilon() * scale * scale * scale)
        return false;
    Matrix3x3 inverse;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cofactor of m[c][r], divided by the determinant.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // Cyclic indices carry the cofactor's sign. For r = 0, c = 1 this is m[2][1] * m[0][2]
            // - m[2][2] * m[0][1], already negated.
            inverse.m[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    }
    *this = inverse;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix3x3& matrix) {
    // 17 significant digits let a finite double survive writing and reading back; the caller's
    // precision is restored afterwards.
    const std::streamsize saved = out.precision(std::numeric_limits<double>::max_digits10);
    for (int i = 0; i < 9; ++i)
        out << (i ? " " : "") << matrix.m[i / 3][i % 3];
    out.precision(saved);
    return out;
}

std::istream& operator>>(std::istream& in, Matrix3x3& matrix) {
    Matrix3x3 read;
    for (int i = 0; i < 9 && in; ++i)
        in >> read.m[i / 3][i % 3];
    if (in)
        matrix = read;
    return in;
}

// Eigen-decomposition of a symmetric 3x3 matrix by Jacobi rotations: eigenvalues ascending,
// eigenvectors as the columns of `vectors` in the same order.
void SymmetricEigen(std::array<std::array<double, 3>, 3> a, std::array<double, 3>& values,
                    std::array<Point3d, 3>& vectors)
{
    // Collects the rotations; its columns end up as the eigenvectors.
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        // The limit is absolute, so with large entries rounding can keep the sum above it; the
        // sweep cap then ends the loop.
        if (off < 1e-30) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the turn within
                // 45 degrees. Diagonal entries 2 and 2 with 1 between them give theta = 0, t = 1
                // and the new diagonal 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Columns first, then rows: together they form J^T * A * J, which keeps the matrix
                // symmetric and clears a[p][q].
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // Sorts positions instead of values, so each eigenvalue keeps its own column of v.
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int i, int j) { return a[i][i] < a[j][j]; });
    for (int i = 0; i < 3; ++i) {
        values[i] = a[order[i]][order[i]];
        vectors[i] = Point3d(v[0][order[i]], v[1][order[i]], v[2][order[i]]);
    }
}

} // namespace Geometry
