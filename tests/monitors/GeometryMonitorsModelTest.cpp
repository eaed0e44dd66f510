/*
 * Checks monitors that measure distances, angles and dihedrals over atoms and bonds of an ethane
 * molecule, along with the static functions that compute angles and dihedrals from bare points.
 * Monitor items may come in an order other than the chain's; GeometryMonitor::ExtractObjects turns
 * them into an ordered run of points. The monitors read live coordinates, so moving or deleting an
 * atom shows in the next GetValue. Undefined geometry or a vanished atom gives NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/model/annotation/Monitors.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

// The angle whose cosine is -1/3, in degrees. Seven decimals leave an error below 1e-7, inside the
// 1e-6 tolerance used with it.
constexpr double Tetrahedral = 109.4712206;

// Members initialise in declaration order, so doc must stay ahead of root and ethane, which are
// built from it.
struct EthaneFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethane = Fixtures::AddEthane(doc);

    Atom* A(const char* label) { return Fixtures::FindAtom(ethane, label); }
    Bond* B(const char* a, const char* b) { return A(a)->FindBond(A(b)); }
    // Keeps the given order and passes nullptr through, which the test of vanished items relies
    // on.
    OrdCollection Items(std::initializer_list<Object*> objects)
    {
        OrdCollection items;
        for (Object* o : objects) items.Add(o);
        return items;
    }
};

// Values over atoms given in an order that is not the chain order, and over bonds.
TEST_F(EthaneFixture, MeasuresEthaneGeometry)
{
    struct Case {
        const char* what;
        GeometryMonitor* monitor;
        double value;
    };
    // Bonding decides the chain, not the listing. For H1, C2, C1 the vertex is C1, bonded to both
    // others; taking the middle item C2 instead would give about 28 degrees. Likewise H6, C2, C1,
    // H1 is read along the chain and keeps its -60.
    const std::vector<Case> cases = {
        {"C-C distance", new DistanceMonitor(ethane, Items({A("C1"), A("C2")})), 1.54},
        {"C-H distance along a bond", new DistanceMonitor(ethane, Items({B("C1", "H1")})), 1.09},
        {"H-C-C angle, vertex last", new AngleMonitor(ethane, Items({A("H1"), A("C2"), A("C1")})), Tetrahedral},
        {"H-C-H angle over two bonds", new AngleMonitor(ethane, Items({B("C1", "H1"), B("C1", "H2")})), Tetrahedral},
        {"H1-C1-C2-H4 gauche", new DihedralMonitor(ethane, Items({A("C2"), A("H4"), A("C1"), A("H1")})), 60.0},
        {"H1-C1-C2-H5 anti", new DihedralMonitor(ethane, Items({A("H1"), A("C1"), A("C2"), A("H5")})), 180.0},
        {"H1-C1-C2-H6 gauche minus", new DihedralMonitor(ethane, Items({A("H6"), A("C2"), A("C1"), A("H1")})), -60.0},
        {"dihedral over three bonds",
         new DihedralMonitor(ethane, Items({B("C2", "H4"), B("C1", "H1"), B("C1", "C2")})), 60.0},
        {"torsion as the dihedral", new TorsionMonitor(ethane, Items({A("H1"), A("C1"), A("C2"), A("H6")})), -60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.monitor->GetValue(), c.value, 1e-6);
        EXPECT_EQ(c.monitor->GetParent(), ethane);
    }
}

TEST(DihedralSign, FollowsIupacConvention)
{
    // Looking from b (origin) to c (on +z), a lies on +x.
    const Point3d a(1, 0, 0), b(0, 0, 0), c(0, 0, 1);
    struct Case {
        const char* what;
        Point3d d;
        double value;
    };
    // Results lie above -180 and up to +180. In the last case atan2(-1e-300, -1) alone would give
    // -180, which misses the expected 180 by 360, as the comparison does not wrap around.
    const std::vector<Case> cases = {
        {"rear bond clockwise from the front bond", {0, 1, 1}, 90.0},
        {"anticlockwise", {0, -1, 1}, -90.0},
        {"cis", {1, 0, 1}, 0.0},
        {"trans is +180, never -180", {-1, 0, 1}, 180.0},
        {"trans with a tiny negative tilt", {-1, -1e-300, 1}, 180.0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        EXPECT_NEAR(DihedralMonitor::Dihedral(a, b, c, cs.d), cs.value, 1e-9);
        EXPECT_NEAR(DihedralMonitor::Dihedral(cs.d, c, b, a), cs.value, 1e-9);   // reversal keeps the sign
    }
}

TEST(DegenerateGeometry, GivesNaN)
{
    const Point3d o(0, 0, 0), x(1, 0, 0), x2(2, 0, 0), y(0, 1, 0);
    // The second argument is the vertex; here one arm has zero length, so no angle exists.
    EXPECT_TRUE(std::isnan(AngleMonitor::Angle(x, o, o)));
    EXPECT_TRUE(std::isnan(DihedralMonitor::Dihedral(o, x, x2, y)));   // first three collinear
    EXPECT_TRUE(std::isnan(DihedralMonitor::Dihedral(y, o, o, x)));     // no axis
    // Parallel and opposite arms are still valid angles. A NaN from a cosine rounded past 1 or -1
    // would fail here.
    EXPECT_NEAR(AngleMonitor::Angle(x, o, x2), 0.0, 1e-12);
    EXPECT_NEAR(AngleMonitor::Angle(x, o, -x), 180.0, 1e-12);
}

TEST_F(EthaneFixture, ExtractsPointsInChainOrder)
{
    struct Case {
        const char* what;
        OrdCollection items;
        // Number of points asked for; with 0 the two atoms are accepted without a required number.
        int count;
        std::vector<const char*> points;   // empty: refused
    };
    // Repeated atoms count once: C1, the C1-C2 bond and C2 make two points. The star of three
    // bonds also holds four atoms, but no path runs through them all, so it is refused. H1-C1 and
    // C2-H4 do form a path, since C1 and C2 are bonded.
    const std::vector<Case> cases = {
        {"two atoms", Items({A("H1"), A("C2")}), 0, {"H1", "C2"}},
        {"one bond", Items({B("C1", "C2")}), 2, {"C1", "C2"}},
        {"a bond with its own atoms", Items({A("C1"), B("C1", "C2"), A("C2")}), 2, {"C1", "C2"}},
        {"containers are ignored", Items({ethane, A("C1"), A("C2")}), 2, {"C1", "C2"}},
        {"three atoms for a distance", Items({A("C1"), A("C2"), A("H1")}), 2, {}},
        {"one atom", Items({A("C1")}), 2, {}},
        {"nothing", Items({}), 2, {}},
        {"vertex found by bonding", Items({A("C1"), A("H1"), A("H2")}), 3, {"H1", "C1", "H2"}},
        {"two bonds meet at the vertex", Items({B("C1", "H1"), B("C1", "C2")}), 3, {"H1", "C1", "C2"}},
        {"a bond and an atom bonded to it", Items({B("C1", "C2"), A("H4")}), 3, {"C1", "C2", "H4"}},
        {"two bonds apart for an angle", Items({B("C1", "H1"), B("C2", "H4")}), 3, {}},
        {"two bonds apart for a dihedral", Items({B("C1", "H1"), B("C2", "H4")}), 4, {"H1", "C1", "C2", "H4"}},
        {"three bonds in a star", Items({B("C1", "H1"), B("C1", "H2"), B("C1", "H3")}), 4, {}},
        {"unbonded atoms keep their order", Items({A("H1"), A("H4"), A("H2"), A("H5")}), 4, {"H1", "H4", "H2", "H5"}},
        {"more than four points", Items({A("C1"), A("C2")}), 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrdCollection out;
        out.Add(ethane);   // left alone on refusal, appended to on success
        const bool ok = GeometryMonitor::ExtractObjects(c.items, out, c.count);
        ASSERT_EQ(ok, !c.points.empty());
        // Must stop the test on a mismatch, since std::equal below takes no end for its second
        // range. The 1 is the ethane added beforehand.
        ASSERT_EQ(out.GetSize(), 1 + int(c.points.size()));
        std::vector<const char*> reversed(c.points.rbegin(), c.points.rend());
        // CString makes std::equal compare text; two const char* would compare addresses.
        std::vector<CString> got;
        for (int i = 1; i < out.GetSize(); ++i) got.push_back(out.GetAt(i)->GetLabel());
        // A chain measures the same read either way.
        const bool asGiven = std::equal(got.begin(), got.end(), c.points.begin());
        const bool backwards = std::equal(got.begin(), got.end(), reversed.begin());
        EXPECT_TRUE(asGiven || backwards) << "unexpected order";
    }
    EXPECT_TRUE(DistanceMonitor::CanCreate(Items({A("C1"), A("C2")})));
    EXPECT_FALSE(AngleMonitor::CanCreate(Items({A("C1"), A("C2")})));
    EXPECT_TRUE(TorsionMonitor::CanCreate(Items({A("H1"), A("C1"), A("C2"), A("H4")})));
}

TEST_F(EthaneFixture, StaysCurrentWhenCoordinatesMove)
{
    auto* distance = new DistanceMonitor(ethane, Items({A("C1"), A("C2")}));
    auto* dihedral = new DihedralMonitor(ethane, Items({A("H1"), A("C1"), A("C2"), A("H4")}));
    A("C2")->SetXYZ(Point3d(2.0, 0.0, 0.0));
    EXPECT_NEAR(distance->GetValue(), 2.0, 1e-12);
    // Swing H4 to eclipse H1: the dihedral follows.
    const Point3d h1 = A("H1")->GetXYZ();
    // Mirrors H1 in the plane x = 1, halfway between C1 at the origin and C2 at x = 2. Equal y and
    // z put both hydrogens on the same side of the axis, hence 0.
    A("H4")->SetXYZ(Point3d(2.0 - h1.x, h1.y, h1.z));
    EXPECT_NEAR(dihedral->GetValue(), 0.0, 1e-9);
}

TEST_F(EthaneFixture, VanishedItemsStopResolving)
{
    Atom* h1 = A("H1");
    auto* distance = new DistanceMonitor(ethane, Items({A("C1"), h1, nullptr}));
    ASSERT_EQ(distance->GetNumItemsMonitoring(), 2);   // null is not an item
    EXPECT_EQ(distance->GetItem(1), h1);
    EXPECT_EQ(distance->GetItem(2), nullptr);
    EXPECT_EQ(distance->GetItem(-1), nullptr);
    delete h1;
    // A deleted atom leaves its slot behind, so the count stays and later indexes do not shift;
    // GetItems returns just the survivors.
    EXPECT_EQ(distance->GetNumItemsMonitoring(), 2);
    EXPECT_EQ(distance->GetItem(1), nullptr);
    EXPECT_TRUE(std::isnan(distance->GetValue()));
    OrdCollection left;
    distance->GetItems(left);
    EXPECT_EQ(left.GetSize(), 1);

    distance->AddMonitoredItem(nullptr);
    // The slots are now C1, the empty one and H2, which makes 3; the value comes from the two live
    // atoms, a C-H bond of 1.09.
    distance->AddMonitoredItem(A("H2"));
    EXPECT_EQ(distance->GetNumItemsMonitoring(), 3);
    EXPECT_NEAR(distance->GetValue(), 1.09, 1e-9);
}

TEST_F(EthaneFixture, ClassesAndParents)
{
    auto* dihedral = new DihedralMonitor(ethane, Items({A("H1"), A("C1"), A("C2"), A("H4")}));
    auto* torsion = new TorsionMonitor(ethane, Items({A("H1"), A("C1"), A("C2"), A("H4")}));
    EXPECT_TRUE(torsion->IsA(GeometryMonitor::classType));
    EXPECT_TRUE(torsion->IsA(Monitor::classType));
    EXPECT_FALSE(torsion->IsA(DihedralMonitor::classType));
    EXPECT_FALSE(dihedral->IsA(TorsionMonitor::classType));
    EXPECT_EQ(torsion->GetColor(), Common::Color::Yellow());
    // The torsion monitor is a sibling of the dihedral one, not a subclass, so it counts only
    // under their shared base.
    EXPECT_EQ(root->GetObjectCount(DihedralMonitor::classType), 1);
    EXPECT_EQ(root->GetObjectCount(GeometryMonitor::classType), 2);

    Molecule* water = Fixtures::AddWater(doc);
    // Atoms of one molecule give that molecule as parent, atoms of two give the tree root, and no
    // items give null.
    EXPECT_EQ(DihedralMonitor::ExtractParent(Items({A("H1"), A("C1"), A("C2"), A("H4")})), ethane);
    EXPECT_EQ(DihedralMonitor::ExtractParent(Items({A("H1"), A("C1"), A("C2"), Fixtures::FindAtom(water, "O")})),
              root);
    EXPECT_EQ(DihedralMonitor::ExtractParent(Items({})), nullptr);
}

} // namespace
