/*
 * Pins down the conventions of the matrix, point and box classes. Points are row vectors, so in a
 * product the left matrix acts first, and the translation lies in the last row. Positive angles
 * turn counter-clockwise about their axis. Results that pick up rounding go through ExpectNear,
 * while the others are compared with the classes' own equality.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/geometry/BoundingBox.h"
#include "platform/geometry/Matrix3x3.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point3d.h"

using Geometry::Matrix3x3;
using Geometry::Matrix4x4;
using Geometry::Point3d;

namespace {

constexpr double kEps = 1e-12;

// Compares each coordinate by itself, so a failure names the one that is off.
void ExpectNear(const Point3d& actual, const Point3d& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

TEST(Matrix4x4Test, PositiveAnglesTurnCounterClockwiseAboutEachAxis) {
    struct Case {
        int axis;
        double degrees;
        Point3d from;
        Point3d to;
    };
    // Axes 0, 1 and 2 are x, y and z. A positive quarter turn follows the cycle x to y, y to z, z
    // to x. 450 degrees is a full turn plus 90, so it must act like 90.
    const Case cases[] = {
        {2, 90, Point3d::iVector, Point3d::jVector},  {0, 90, Point3d::jVector, Point3d::kVector},
        {1, 90, Point3d::kVector, Point3d::iVector},  {2, -90, Point3d::iVector, -Point3d::jVector},
        {2, 450, Point3d::iVector, Point3d::jVector}, {2, 180, Point3d(1, 2, 3), Point3d(-1, -2, 3)},
    };
    for (const Case& c : cases) {
        Matrix4x4 rotation;
        rotation.SetRotation(c.axis, c.degrees);
        EXPECT_EQ(rotation.Transform(c.from), c.to) << "axis " << c.axis << " angle " << c.degrees;
    }

    Matrix4x4 thirty;
    thirty.SetRotation(2, 30);
    // Turning the x axis by 30 degrees gives (cos 30, sin 30, 0), which is (0.866..., 0.5, 0).
    ExpectNear(thirty.Transform(Point3d::iVector), Point3d(std::sqrt(3.0) / 2, 0.5, 0));
}

TEST(Matrix4x4Test, RotationsAboutLinesFixTheLine) {
    const Point3d centre(1, 1, 0);
    const Matrix4x4 aboutCentre(Point3d::kVector * 5.0, centre, 90);  // the axis length does not matter
    ExpectNear(aboutCentre.Transform(centre), centre);
    // The point lies one unit along x from the centre, so a quarter turn puts it one unit along y
    // from the centre.
    ExpectNear(aboutCentre.Transform(Point3d(2, 1, 0)), Point3d(1, 2, 0));

    Matrix4x4 torsion;
    // Both points lie on the axis, unlike the constructor above, which takes a direction and a
    // centre. The line runs up the z axis, so the point keeps its height of 7.
    torsion.SetRotationAboutLine(Point3d(0, 0, 1), Point3d(0, 0, 3), 90);
    ExpectNear(torsion.Transform(Point3d(1, 0, 7)), Point3d(0, 1, 7));

    // A zero vector gives no direction to turn about, so the result is the identity whatever the
    // angle.
    Matrix4x4 zeroAxis;
    zeroAxis.SetRotation(Point3d(), centre, 45);
    EXPECT_TRUE(zeroAxis.IsIdentity());
}

TEST(Matrix4x4Test, RotationFromOneDirectionOntoAnother) {
    // The lengths differ within the pairs because only direction counts. For opposite or aligned
    // vectors the cross product is zero and gives no axis, so these are the special cases of the
    // calculation.
    const Point3d pairs[][2] = {
        {Point3d(1, 0, 0), Point3d(0, 2, 0)},
        {Point3d(1, 1, 1), Point3d(-1, 0, 2)},
        {Point3d(0, 0, 3), Point3d(0, 0, -1)},  // opposite
        {Point3d(2, 0, 0), Point3d(1, 0, 0)},   // already aligned
    };
    for (const auto& pair : pairs) {
        Matrix4x4 rotation;
        rotation.SetRotation(pair[0], pair[1]);
        Point3d from = pair[0], to = pair[1];
        from.Normalize();
        to.Normalize();
        ExpectNear(rotation.Transform(from), to);
        // A determinant of 1 rules out a reflection, which could also carry one direction onto the
        // other.
        EXPECT_NEAR(rotation.GetRotation().Determinant(), 1.0, kEps);
    }
}

TEST(Matrix4x4Test, InvertRoundTripsAndRefusesSingularMatrices) {
    Matrix4x4 transform(Point3d(1, 2, -1), Point3d(3, -4, 5), 37);
    transform.Translate(Point3d(10, 0, -2));
    const Point3d p(0.3, -7, 2);

    // Works on a copy because Invert overwrites its matrix, and the original is needed for the
    // round trip.
    Matrix4x4 inverse = transform;
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(inverse.Transform(transform.Transform(p)), p);
    EXPECT_TRUE((transform * inverse).IsIdentity(kEps));

    Matrix4x4 singular;
    singular.m[1][0] = 2;
    singular.m[1][1] = 0;  // row 1 = 2 * row 0
    const Matrix4x4 before = singular;
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, before);
    // Starts true so that the later check proves Inverse wrote the flag. On failure it returns the
    // matrix unchanged, so the flag is the way to notice.
    bool ok = true;
    EXPECT_EQ(before.Inverse(&ok), before);
    EXPECT_FALSE(ok);
}

TEST(Matrix4x4Test, TransformAddsTranslationRotateDoesNot) {
    Matrix4x4 m;
    m.SetRotation(2, 90);
    m.SetTranslation(Point3d(10, 20, 30));
    EXPECT_EQ(m.GetTranslation(), Point3d(10, 20, 30));
    // The flat index runs row by row: 12 = 3 * 4 + 0 is the first entry of the last row, the x
    // translation.
    EXPECT_EQ(m[12], 10);
    EXPECT_EQ(m.Transform(Point3d::iVector), Point3d(10, 21, 30));
    EXPECT_EQ(m.Rotate(Point3d::iVector), Point3d::jVector);

    // p * (A * B) = (p * A) * B: the left factor acts first.
    Matrix4x4 a, b;
    a.SetRotation(2, 90);
    b.SetTranslation(Point3d(5, 0, 0));
    // Turning first takes (1, 0, 0) to (0, 1, 0), and the shift then gives (5, 1, 0). In the other
    // order the result would be (0, 6, 0).
    EXPECT_EQ((a * b).Transform(Point3d::iVector), Point3d(5, 1, 0));
    Matrix4x4 translated = a;
    translated.Translate(Point3d(5, 0, 0));
    EXPECT_EQ(translated, a * b);

    std::stringstream text;
    Matrix4x4 read;
    text << translated;
    text >> read;
    EXPECT_EQ(read, translated);
}

TEST(Matrix3x3Test, InvertAndDeterminant) {
    Matrix3x3 m(2, 0, 1, 1, 3, 0, 0, 1, 4);
    // Along the first row: 2 * (3 * 4 - 0 * 1) + 1 * (1 * 1 - 3 * 0) = 24 + 1 = 25.
    EXPECT_DOUBLE_EQ(m.Determinant(), 25);
    Matrix3x3 inverse = m;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_TRUE((m * inverse).IsEqual(Matrix3x3(), kEps));
    // Row 1 is twice row 0, so the determinant is zero.
    Matrix3x3 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(m.Transform(Point3d(1, 0, 0)), Point3d(2, 0, 1));  // row vector picks row 0
}

TEST(PointTest, NormalizeLeavesTheZeroVector) {
    Point3d zero;
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero, Point3d::origin);
    Point3d d(3, 0, 4);
    // The length is 5, so reaching 10 doubles every coordinate.
    EXPECT_TRUE(d.ChangeLength(10));
    EXPECT_EQ(d, Point3d(6, 0, 8));
    EXPECT_EQ(Geometry::Distance(Point3d(1, 1, 1), Point3d(1, 4, 5)), 5);

    Geometry::Box3d box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.Size(), Point3d());
    box.Add(Point3d(-1, 2, 0));
    EXPECT_FALSE(box.IsEmpty());
    // The corners are now (-1, 0, 0) and (3, 2, 0). The centre is their mean and the size their
    // difference.
    box.Add(Point3d(3, 0, 0));
    EXPECT_EQ(box.Center(), Point3d(1, 1, 0));
    EXPECT_EQ(box.Size(), Point3d(4, 2, 0));
}

} // namespace
