/*
 * Moves the display extents of isosurfaces and density maps onto target atoms and compares the new
 * corners in grid coordinates. A command without a size keeps the width of each extent and shifts
 * it, while one with a size builds a new extent, snapped to grid nodes and kept inside the grid.
 * The selection narrows both the targets and the surfaces, and a flag can limit the run to density
 * maps. The last tests cover when the command is offered and what a copy or an assignment carries
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/CmdIsosurfaceCenter.h"
#include "platform/model/surfaces/Surfaces.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// An 11 x 11 x 11 grid of unit spacing from the origin, cell angles as given.
std::shared_ptr<VolumeGrid> MakeGrid(double gamma = 90.0)
{
    // 11 nodes at unit spacing give grid coordinates from 0 to 10 on each axis, the limits that
    // the clamped results below run into.
    auto grid = std::make_shared<VolumeGrid>(11, 11, 11, Point3d(0, 0, 0), Point3d(1, 1, 1));
    EXPECT_TRUE(grid->SetCellAngles(90.0, 90.0, gamma));
    return grid;
}

Atom3d* AddAtomAt(ChemDoc& doc, const Point3d& p)
{
    auto* atom = new Atom3d(doc.GetTreeRoot(), 6);
    atom->SetXYZ(p);
    return atom;
}

void ExpectExtent(const IsosurfaceObject* iso, const Point3d& min, const Point3d& max)
{
    Point3d lo, hi;
    iso->GetDisplayExtent(lo, hi);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], min[axis], 1e-9) << "min axis " << axis;
        EXPECT_NEAR(hi[axis], max[axis], 1e-9) << "max axis " << axis;
    }
}

TEST(CmdIsosurfaceCenter, WithoutSizeShiftsTheExtentOntoTheTargets)
{
    ChemDoc doc;
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
    iso->SetDisplayExtent({0, 0, 0}, {10, 10, 10});
    AddAtomAt(doc, {19, -1, 0});
    AddAtomAt(doc, {21, 1, 0});

    CmdIsosurfaceCenter center;
    ASSERT_TRUE(doc.ApplyCommand(center));
    // The targets average to (20, 0, 0) and the extent is 10 wide, so it runs 5 to each side.
    // Without a size nothing is clamped: 15 to 25 lies wholly outside the grid's 0 to 10.
    ExpectExtent(iso, {15, -5, -5}, {25, 5, 5});
    EXPECT_EQ(center.GetUpdateHint(), 1u);
    EXPECT_EQ(center.GetName(), "Center Isosurface");
}

TEST(CmdIsosurfaceCenter, SizeSnapsToNodesAndClampsInsideTheGrid)
{
    const struct {
        const char* what;
        Point3d target;
        Point3d size;
        Point3d min, max;
    } cases[] = {
        {"inside, between nodes", {3.5, 4.5, 5.5}, {4, 4, 4}, {1, 2, 3}, {5, 6, 7}},
        {"larger than the grid", {5, 5, 5}, {40, 40, 40}, {0, 0, 0}, {10, 10, 10}},
        {"below the origin truncates toward zero", {0, 0, 0}, {3, 3, 3}, {0, 0, 0}, {1, 1, 1}},
        // Coordinates far beyond the int range saturate before they are clamped.
        {"huge coordinates", {1e300, -1e300, 0}, {2, 2, 2}, {10, 0, 0}, {10, 0, 1}},
    };
    // Half the size is taken off and added, the fraction is dropped, and the result is clamped to
    // 0 to 10. For centre 3.5 and size 4 the ends 1.5 and 5.5 become 1 and 5; for centre 0 and
    // size 3 the ends -1.5 and 1.5 become 0 and 1, so an extent may end up narrower than asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChemDoc doc;
        auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
        AddAtomAt(doc, c.target);
        CmdIsosurfaceCenter center(c.size);
        ASSERT_TRUE(center.Do(&doc));
        ExpectExtent(iso, c.min, c.max);
    }
}

TEST(CmdIsosurfaceCenter, SkewedGridMapsTheCentreIntoGridCoordinates)
{
    // gamma 60: the b axis is (cos 60, sin 60, 0); grid point (3.5, 4.5, 5.5) lies here.
    const Point3d inGrid(3.5, 4.5, 5.5);
    // This is about (5.75, 3.897, 5.5). Using it directly as a grid position would give wrong x
    // and y, so the command has to undo the skew of the axes first.
    const Point3d cartesian(3.5 + 4.5 * 0.5, 4.5 * std::sqrt(3.0) / 2.0, 5.5);

    ChemDoc doc;
    auto* sized = new DensityMap(doc.GetTreeRoot(), MakeGrid(60.0));
    auto* moved = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid(60.0));
    moved->SetDisplayExtent({0, 0, 0}, {2, 2, 2});
    AddAtomAt(doc, cartesian);

    CmdIsosurfaceCenter withSize(Point3d(4, 4, 4));
    ASSERT_TRUE(withSize.Do(&doc));
    ExpectExtent(sized, {1, 2, 3}, {5, 6, 7});
    ExpectExtent(moved, {1, 2, 3}, {5, 6, 7});

    // The extent is put back so that a move by the next command would show; that command is
    // limited to density maps and must pass this surface by.
    moved->SetDisplayExtent({0, 0, 0}, {2, 2, 2});
    CmdIsosurfaceCenter densityOnly(true);
    ASSERT_TRUE(densityOnly.Do(&doc));
    ExpectExtent(moved, {0, 0, 0}, {2, 2, 2});   // not a density map
    // No size was given, so the width of 4 from the previous run is kept and the centre is not
    // snapped: x runs from 1.5 to 5.5 rather than from 1 to 5.
    ExpectExtent(sized, inGrid - Point3d(2, 2, 2), inGrid + Point3d(2, 2, 2));
}

TEST(CmdIsosurfaceCenter, SelectionChoosesTargetsAndIsosurfaces)
{
    ChemDoc doc;
    auto* chosen = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
    auto* other = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
    chosen->SetDisplayExtent({0, 0, 0}, {2, 2, 2});
    other->SetDisplayExtent({0, 0, 0}, {2, 2, 2});
    Atom3d* target = AddAtomAt(doc, {5, 5, 5});
    AddAtomAt(doc, {9, 9, 9});
    // With one atom and one surface selected, the unselected ones drop out. If both atoms counted,
    // their mean of (7, 7, 7) would put the extent at 6 to 8 instead of 4 to 6.
    target->Select(false);
    chosen->Select(false);

    ASSERT_TRUE(CmdIsosurfaceCenter().Do(&doc));
    ExpectExtent(chosen, {4, 4, 4}, {6, 6, 6});
    ExpectExtent(other, {0, 0, 0}, {2, 2, 2});
}

TEST(CmdIsosurfaceCenter, ExtentStaysWhenNoTargetGivesAPosition)
{
    ChemDoc doc;
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
    iso->SetDisplayExtent({1, 1, 1}, {3, 3, 3});
    new Molecule(doc.GetTreeRoot());   // a container only: no position
    // Both ways of computing the extent are tried, without and with a size. Finding no position is
    // not a failure: Do returns true and must not centre on a default point such as the origin.
    for (auto* command : {new CmdIsosurfaceCenter(), new CmdIsosurfaceCenter(Point3d(4, 4, 4))}) {
        std::unique_ptr<CmdIsosurfaceCenter> owned(command);
        EXPECT_TRUE(owned->Do(&doc));
        ExpectExtent(iso, {1, 1, 1}, {3, 3, 3});
    }
}

TEST(CmdIsosurfaceCenter, SuitableWithGeometryAnIsosurfaceAndAFittingSelection)
{
    ChemDoc noRoot{ChemDoc::NoRoot()};
    EXPECT_FALSE(CmdIsosurfaceCenter().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdIsosurfaceCenter().Do(&noRoot));
    EXPECT_FALSE(CmdIsosurfaceCenter().IsSuitable(nullptr));

    ChemDoc doc;
    CmdIsosurfaceCenter center;
    Atom3d* atom = AddAtomAt(doc, {1, 1, 1});
    EXPECT_FALSE(center.IsSuitable(&doc));   // no isosurface
    new IsosurfaceObject(doc.GetTreeRoot(), MakeGrid());
    EXPECT_TRUE(center.IsSuitable(&doc));    // nothing selected
    auto* molecule = new Molecule(doc.GetTreeRoot());
    molecule->Select(false);
    EXPECT_FALSE(center.IsSuitable(&doc));   // only a non-geometric object selected
    // The molecule stays selected, so one geometric object in the selection is enough to make the
    // command suitable again.
    atom->Select(false);
    EXPECT_TRUE(center.IsSuitable(&doc));
}

TEST(CmdIsosurfaceCenter, CopyKeepsTheSizeAssignmentDoesNot)
{
    CmdIsosurfaceCenter sized(Point3d(1, 2, 3));
    std::unique_ptr<Command> copy(sized.Copy());
    EXPECT_TRUE(static_cast<CmdIsosurfaceCenter*>(copy.get())->GetSizeGiven());

    CmdIsosurfaceCenter plain(true);
    // Assignment leaves the target's own settings in place, both the missing size and the
    // density-only flag. Code that needs a duplicate with the size has to use Copy, whose result
    // the caller owns.
    plain = sized;
    EXPECT_FALSE(plain.GetSizeGiven());
    EXPECT_TRUE(plain.GetDensityMapsOnly());
    std::unique_ptr<CmdIsosurfaceCenter> made(CmdIsosurfaceCenter::Create("ignored"));
    EXPECT_FALSE(made->GetSizeGiven());
    EXPECT_FALSE(made->GetDensityMapsOnly());
}

} // namespace
