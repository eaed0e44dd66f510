/*
 * Builds, combines, inverts and streams 4x4 transforms for row vectors. The rotation setters end
 * in SetAxisRotation, which needs a unit axis with a cosine and sine: the angle overloads take
 * these from SinCosDegrees, the from/to overload from a dot and a cross product. SetAxisRotation
 * resets the whole matrix, so a translation has to be set after it. Unusable axes fall back to the
 * identity, a singular matrix is reported by a bool, and a bad flat index throws.
 */
#include "platform/geometry/Matrix4x4.h"

#include <cmath>
#include <istream>
#include <limits>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace Geometry {

namespace {

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double degrees, double& sine, double& cosine) {
    // fmod keeps the sign, so reduced lies between -360 and 360 and the index below must be
    // wrapped: -90 gives quarter -1, index 3, sine -1 and cosine 0. An infinite or NaN angle
    // becomes NaN, fails the equality test and never reaches the integer cast.
    const double reduced = std::fmod(degrees, 360.0);
    const double quarter = reduced / 90.0;
    if (quarter == std::floor(quarter)) {
        static const double sines[] = {0.0, 1.0, 0.0, -1.0};
        const int index = ((static_cast<int>(quarter) % 4) + 4) % 4;
        sine = sines[index];
        cosine = sines[(index + 1) % 4];
        return;
    }
    const double radians = reduced * std::numbers::pi / 180.0;
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

} // namespace

Matrix4x4::Matrix4x4(const Point3d& axis, const Point3d& centre, double angleDegrees) {
    SetRotation(axis, centre, angleDegrees);
}

void Matrix4x4::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = (r == c) ? 1.0 : 0.0;
}

bool Matrix4x4::IsIdentity(double eps) const { return IsEqual(Matrix4x4(), eps); }

// k must have length 1, or the result also scales. The signs of the s terms fix the direction: k =
// (0, 0, 1), c = 0, s = 1 gives m[0][1] = 1 and m[1][0] = -1, turning x onto y.
void Matrix4x4::SetAxisRotation(const Point3d& k, double c, double s) {
    // With row vectors the matrix is the transpose of the column-vector rotation:
    // M = c I + (1 - c) k k^T - s [k]x.
    const double t = 1.0 - c;
    SetIdentity();
    m[0][0] = c + t * k.x * k.x;
    m[0][1] = t * k.x * k.y + s * k.z;
    m[0][2] = t * k.x * k.z - s * k.y;
    m[1][0] = t * k.y * k.x - s * k.z;
    m[1][1] = c + t * k.y * k.y;
    m[1][2] = t * k.y * k.z + s * k.x;
    m[2][0] = t * k.z * k.x + s * k.y;
    m[2][1] = t * k.z * k.y - s * k.x;
    m[2][2] = c + t * k.z * k.z;
}

void Matrix4x4::SetRotation(int axis, double angleDegrees) {
    static const Point3d axes[] = {Point3d::iVector, Point3d::jVector, Point3d::kVector};
    if (axis < 0 || axis > 2) {
        SetIdentity();
        return;
    }
    double s, c;
    SinCosDegrees(angleDegrees, s, c);
    SetAxisRotation(axes[axis], c, s);
}

void Matrix4x4::SetRotation(const Point3d& axis, const Point3d& centre, double angleDegrees) {
    Point3d unit = axis;
    if (!unit.Normalize()) {
        SetIdentity();
        return;
    }
    double s, c;
    SinCosDegrees(angleDegrees, s, c);
    // Has to precede the translation: it clears row 3, and Rotate below reads the new 3x3 part.
    // Half a turn about z through (1, 0, 0) rotates the centre to (-1, 0, 0), so the translation
    // becomes (2, 0, 0).
    SetAxisRotation(unit, c, s);
    // Fixes the centre: p' = (p - centre) R + centre.
    SetTranslation(centre - Rotate(centre));
}

void Matrix4x4::SetRotation(const Point3d& from, const Point3d& to) {
    Point3d f = from, t = to;
    if (!f.Normalize() || !t.Normalize()) {
        SetIdentity();
        return;
    }
    // For unit vectors the cross product's length is the sine and the dot product the cosine, so
    // no angle is computed.
    Point3d axis = f.Cross(t);
    const double sine = axis.Length();
    const double cosine = f.Dot(t);
    // Below this limit the vectors are nearly parallel and the cross product is too short to give
    // a reliable axis; the sign of the cosine then separates same from opposite.
    if (sine > 1e-12) {
        axis /= sine;
        SetAxisRotation(axis, cosine, sine);
        return;
    }
    if (cosine > 0.0) {
        SetIdentity();
        return;
    }
    // Opposite directions: half a turn about any axis perpendicular to `from`.
    const Point3d helper = std::fabs(f.x) < 0.9 ? Point3d::iVector : Point3d::jVector;
    // Crossing with x fails when f lies along x, hence the switch to y. Either way the product is
    // at least about 0.43 long, so it can be normalized.
    axis = f.Cross(helper);
    axis.Normalize();
    SetAxisRotation(axis, -1.0, 0.0);
}

void Matrix4x4::SetRotationAboutLine(const Point3d& p1, const Point3d& p2, double angleDegrees) {
    SetRotation(p2 - p1, p1, angleDegrees);
}

void Matrix4x4::SetTranslation(const Point3d& t) {
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
}

void Matrix4x4::Translate(const Point3d& t) {
    // With column 3 at (0, 0, 0, 1) the product just adds t to row 3; otherwise each row gains t
    // times its own column 3 element.
    Matrix4x4 translation;
    translation.SetTranslation(t);
    *this *= translation;
}

bool Matrix4x4::Invert() {
    // Left half a copy of m, right half the identity. Row operations that turn the left into the
    // identity turn the right into the inverse; m is not written until every pivot has passed.
    double a[4][8];
    double scale = 0.0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = (r == c) ? 1.0 : 0.0;
            scale = std::fmax(scale, std::fabs(m[r][c]));
        }
    }
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    // Relative to the largest entry, so a uniformly small matrix is not mistaken for a singular
    // one.
    const double tiny = 64 * std::numeric_limits<double>::epsilon() * scale;
    // Gauss-Jordan elimination with partial pivoting.
    for (int col = 0; col < 4; ++col) {
        // Taking the largest remaining entry limits rounding error and handles a zero on the
        // diagonal: a quarter turn about z has m[0][0] = 0 and needs rows 0 and 1 swapped.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (!(std::fabs(a[pivot][col]) > tiny))
            return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        // Saved first because the loop overwrites a[col][col]; factor below is saved for the same
        // reason.
        const double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = a[r][c + 4];
    return true;
}

Matrix4x4 Matrix4x4::Inverse(bool* ok) const {
    Matrix4x4 result(*this);
    const bool inverted = result.Invert();
    if (ok != nullptr)
        *ok = inverted;
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[c][r];
    return result;
}

Point3d Matrix4x4::Transform(const Point3d& p) const { return Rotate(p) + GetTranslation(); }

Point3d Matrix4x4::Rotate(const Point3d& v) const {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

Matrix3x3 Matrix4x4::GetRotation() const {
    return Matrix3x3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] + m[r][3] * o.m[3][c];
    return result;
}

// A NaN difference fails the negated test, so IsIdentity and operator== are false for a matrix
// containing NaN, whatever the tolerance.
bool Matrix4x4::IsEqual(const Matrix4x4& o, double eps) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(m[r][c] - o.m[r][c]) <= eps))
                return false;
    return true;
}

double& Matrix4x4::operator[](int index) {
    // Checked before the split into row and column: 13 becomes m[3][1], the y translation.
    if (index < 0 || index > 15)
        throw std::out_of_range("Matrix4x4 index");
    return m[index / 4][index % 4];
}

// Borrows the range check of the non-const overload; the element is returned by value, so nothing
// is modified.
double Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    const std::streamsize saved = out.precision(std::numeric_limits<double>::max_digits10);
    for (int i = 0; i < 16; ++i)
        out << (i ? " " : "") << matrix.m[i / 4][i % 4];
    out.precision(saved);
    return out;
}

std::istream& operator>>(std::istream& in, Matrix4x4& matrix) {
    // Input that ends or turns non-numeric after, say, ten values leaves the caller's matrix as it
    // was, with the stream in a failed state.
    Matrix4x4 read;
    for (int i = 0; i < 16 && in; ++i)
        in >> read.m[i / 4][i % 4];
    if (in)
        matrix = read;
    return in;
}

} // namespace Geometry
