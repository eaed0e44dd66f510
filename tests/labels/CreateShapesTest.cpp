/*
 * Checks the commands that add a sphere or a cylinder to a document, the boxes and setters of both
 * shapes, and the stored form of a cylinder. The command tests apply a command and read the new
 * object back from the tree under the root, along with the selection. The geometry tests hold
 * calculated boxes against a box sampled point by point, so the two sides share no formula. The
 * storage test goes from object to bytes to a second document, then repeats the read with bytes
 * cut off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "labels/CmdCreateShapes.h"
#include "platform/database/SubtreeArchive.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/Iterators.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

void ExpectNear(const Point3d& actual, const Point3d& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The box of a cylinder found by sampling its two end circles densely.
void SampledBox(const Point3d& e1, const Point3d& e2, double r, Point3d& min, Point3d& max)
{
    // The ends must differ, since this divides by their distance. That is why the cylinder of
    // length 0 is compared with a sphere further down and not with a sampled box.
    const Point3d axis = (e2 - e1) * (1.0 / (e2 - e1).Length());
    // Two unit vectors perpendicular to the axis.
    Point3d helper = std::fabs(axis.x) < 0.9 ? Point3d(1, 0, 0) : Point3d(0, 1, 0);
    // Takes away the helper's part along the axis, which leaves a perpendicular vector. The 0.9
    // limit above keeps the helper well away from parallel, where the remainder would be close to
    // zero and could not be scaled to length 1.
    Point3d u = helper - axis * helper.Dot(axis);
    u = u * (1.0 / u.Length());
    // Cross product of axis and u. Both have length 1 and are perpendicular, so v needs no
    // scaling.
    const Point3d v(axis.y * u.z - axis.z * u.y, axis.z * u.x - axis.x * u.z, axis.x * u.y - axis.y * u.x);
    const double inf = std::numeric_limits<double>::infinity();
    min = Point3d(inf, inf, inf);
    max = Point3d(-inf, -inf, -inf);
    for (const Point3d& end : {e1, e2}) {
        // Neighbouring samples are about 3.1e-4 radians apart, so an extreme is missed by at most
        // half of that. The box is then too small by about r * 1.2e-8, which is 2.5e-8 for radius
        // 2 and well inside the 1e-6 the callers allow.
        for (int k = 0; k < 20000; ++k) {
            const double t = 2.0 * M_PI * k / 20000.0;
            const Point3d p = end + u * (r * std::cos(t)) + v * (r * std::sin(t));
            min = Point3d(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Point3d(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
}

} // namespace

TEST(CreateShapesTest, SphereAndCylinderStartWithTheirFixedGeometryUnderTheRoot)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    // Selects the whole tree first, so that the later check also shows that the command clears the
    // old selection.
    doc.GetTreeRoot()->Select(true);

    std::unique_ptr<CmdCreateSphere> sphereCommand(CmdCreateSphere::Create("Site marker"));
    EXPECT_EQ(sphereCommand->GetName(), "Create Sphere");
    EXPECT_TRUE(sphereCommand->GetUpdateHint() & Command::HintSelection);
    ASSERT_TRUE(sphereCommand->IsSuitable(&doc) && doc.ApplyCommand(*sphereCommand));
    // A new object is expected behind the existing children, so the last child is the one to
    // inspect.
    auto* sphere = ModelCast<SphereObject>(doc.GetTreeRoot()->GetChild(doc.GetTreeRoot()->GetNumChildren() - 1));
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->GetLabel(), "Site marker");  // blanks kept
    EXPECT_EQ(sphere->GetColor(), Common::Color::Blue());
    EXPECT_DOUBLE_EQ(sphere->GetRadius(), 1.0);
    ExpectNear(sphere->GetXYZ(), Point3d());
    EXPECT_EQ(Fixtures::SelectedObjects(doc.GetTreeRoot()), (std::vector<Object*>{sphere}));

    std::unique_ptr<CmdCreateCylinder> cylinderCommand(CmdCreateCylinder::Create(""));
    EXPECT_EQ(cylinderCommand->GetName(), "Create Cylinder");
    ASSERT_TRUE(cylinderCommand->IsSuitable(&doc) && doc.ApplyCommand(*cylinderCommand));
    auto* cylinder = ModelCast<CylinderObject>(doc.GetTreeRoot()->GetChild(doc.GetTreeRoot()->GetNumChildren() - 1));
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(cylinder->GetLabel(), CylinderObject().GetLabel());  // the default label stays
    EXPECT_EQ(cylinder->GetColor1(), Common::Color::Red());
    EXPECT_EQ(cylinder->GetColor2(), Common::Color::Red());
    ExpectNear(cylinder->GetEnd1(), Point3d(-1, -1, 0));
    ExpectNear(cylinder->GetEnd2(), Point3d(1, 1, 0));
    EXPECT_DOUBLE_EQ(cylinder->GetRadius(), 1.0);
    // The ends differ by (2, 2, 0), which gives the square root of 8.
    EXPECT_DOUBLE_EQ(cylinder->GetLength(), 2.0 * std::sqrt(2.0));
    EXPECT_EQ(Fixtures::SelectedObjects(doc.GetTreeRoot()), (std::vector<Object*>{cylinder}));
    EXPECT_TRUE(cylinderCommand->GetErrorMessage().IsEmpty());
}

TEST(CreateShapesTest, RunTwiceMakesTwoLikeNamedObjectsAndSelectsTheSecond)
{
    ChemDoc doc;
    CmdCreateCylinder command("Axis");
    // Copied before either command has run, so both start from the same state.
    std::unique_ptr<Command> copy(command.Copy());
    ASSERT_TRUE(doc.ApplyCommand(command));
    ASSERT_TRUE(doc.ApplyCommand(*copy));
    std::vector<Object*> cylinders;
    for (CylinderObject* c : Descendants<CylinderObject>(doc.GetTreeRoot())) {
        EXPECT_EQ(c->GetLabel(), "Axis");
        cylinders.push_back(c);
    }
    ASSERT_EQ(cylinders.size(), 2u);
    // The walk meets the objects in tree order and the second one is added behind the first, so
    // index 1 is the copy's cylinder.
    EXPECT_EQ(Fixtures::SelectedObjects(doc.GetTreeRoot()), (std::vector<Object*>{cylinders[1]}));
    // Null text and no document.
    std::unique_ptr<CmdCreateSphere> unnamed(CmdCreateSphere::Create(nullptr));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FALSE(unnamed->Do(nullptr));
    EXPECT_FALSE(command.Do(nullptr));
}

TEST(ShapeGeometryTest, BoxesMatchTheSampledSurfaceAndBadValuesAreRefused)
{
    struct Case {
        Point3d e1, e2;
        double r;
    };
    // A diagonal, an upright and a skew axis. Along each coordinate the box reaches r * sqrt(1 - a
    // * a) beyond the ends, a being that component of the unit axis. The upright case therefore
    // spans (-2, -2, 0) to (2, 2, 5), with nothing added in z.
    for (const Case& c : {Case{{-1, -1, 0}, {1, 1, 0}, 1.0}, Case{{0, 0, 0}, {0, 0, 5}, 2.0},
                          Case{{1, 2, 3}, {-4, 0.5, 7}, 0.75}}) {
        CylinderObject cylinder;
        cylinder.SetEnd1(c.e1);
        cylinder.SetEnd2(c.e2);
        // The setter takes a float; 1, 2 and 0.75 convert exactly, so no rounding enters the
        // comparison.
        cylinder.SetRadius(float(c.r));
        Point3d min, max, sampledMin, sampledMax;
        cylinder.CalculateExtents(min, max);
        SampledBox(c.e1, c.e2, c.r, sampledMin, sampledMax);
        ExpectNear(min, sampledMin, 1e-6);
        ExpectNear(max, sampledMax, 1e-6);
        ExpectNear(cylinder.GetXYZ(), (c.e1 + c.e2) * 0.5);
    }

    // Moving the cylinder moves both ends; bad ends and radii are refused or clamped.
    CylinderObject cylinder;
    cylinder.SetEnd1(Point3d(-1, -1, 0));
    cylinder.SetEnd2(Point3d(1, 1, 0));
    cylinder.Translate(Point3d(0, 0, 2));
    ExpectNear(cylinder.GetEnd1(), Point3d(-1, -1, 2));
    ExpectNear(cylinder.GetEnd2(), Point3d(1, 1, 2));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN and a huge coordinate must leave the ends as the move put them, at z = 2.
    cylinder.SetEnd1(Point3d(nan, 0, 0));
    cylinder.SetEnd2(Point3d(0, 1e300, 0));
    ExpectNear(cylinder.GetEnd1(), Point3d(-1, -1, 2));
    ExpectNear(cylinder.GetEnd2(), Point3d(1, 1, 2));
    cylinder.SetRadius(-2.0f);
    EXPECT_EQ(cylinder.GetRadius(), 0.0);
    cylinder.SetRadius(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(cylinder.GetRadius(), 0.0);

    // A cylinder of length 0 reaches its radius on every side, as a sphere does.
    CylinderObject flat;
    flat.SetEnd1(Point3d(1, 2, 3));
    flat.SetEnd2(Point3d(1, 2, 3));
    flat.SetRadius(0.5f);
    SphereObject sphere;
    sphere.SetXYZ(Point3d(1, 2, 3));
    sphere.SetRadius(0.5f);
    Point3d fMin, fMax, sMin, sMax;
    flat.CalculateExtents(fMin, fMax);
    sphere.CalculateExtents(sMin, sMax);
    // Both boxes should run from (0.5, 1.5, 2.5) to (1.5, 2.5, 3.5).
    ExpectNear(fMin, sMin);
    ExpectNear(fMax, sMax);
    sphere.SetRadius(-1.0f);
    EXPECT_EQ(sphere.GetRadius(), 0.0);
}

TEST(ShapeGeometryTest, ACylinderSurvivesTheStoredSubtreeFormWholeOrNotAtAll)
{
    ChemDoc doc;
    auto* cylinder = new CylinderObject(doc.GetTreeRoot());
    cylinder->SetLabel("Axis");
    cylinder->SetEnd1(Point3d(1.5, -2, 3));
    cylinder->SetEnd2(Point3d(4, 5, -6.25));
    cylinder->SetRadius(0.8f);
    cylinder->SetColor1(Common::Color::Red());
    // Differs from the first colour, so that swapped colours would be noticed after reading.
    cylinder->SetColor2(Common::Color::FromBytes(10, 20, 30, 255));
    std::string bytes;
    ASSERT_TRUE(OstrelDatabase::SubtreeArchive::Write(*cylinder, bytes));

    ChemDoc other;
    auto* copy = ModelCast<CylinderObject>(OstrelDatabase::SubtreeArchive::Read(bytes, other.GetTreeRoot(), 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLabel(), "Axis");
    ExpectNear(copy->GetEnd1(), cylinder->GetEnd1());
    ExpectNear(copy->GetEnd2(), cylinder->GetEnd2());
    // Compared with the source's radius and not with 0.8, which a float cannot hold exactly.
    EXPECT_DOUBLE_EQ(copy->GetRadius(), cylinder->GetRadius());
    EXPECT_EQ(copy->GetColor1(), Common::Color::Red());
    EXPECT_EQ(copy->GetColor2(), cylinder->GetColor2());

    // Even one lost byte must make the read fail, and the root must then be left without a
    // half-built child. A new document for each cut keeps the child counts independent.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 4, bytes.size() - 20}) {
        ChemDoc target;
        EXPECT_EQ(OstrelDatabase::SubtreeArchive::Read(bytes.substr(0, cut), target.GetTreeRoot(), 0), nullptr);
        EXPECT_EQ(target.GetTreeRoot()->GetNumChildren(), 0);
    }
}
