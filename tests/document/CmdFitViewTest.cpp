/*
 * Builds small documents of atoms and 2D shapes, runs the fit command on them, and reads back what
 * it changed: the view matrix, the view size, the 2D positions and the update hint. Selection and
 * visibility flags are set on the nodes before the run, since they decide which objects make up
 * the box and which ones move. 3D objects are centred through the matrix and keep their own
 * coordinates, while 2D objects have their coordinates shifted. The expected numbers follow from
 * the box: its middle goes to the origin and its largest side sets the size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/CmdFitView.h"
#include "platform/model/surfaces/Surfaces.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Matrix4x4;
using Geometry::Point2d;
using Geometry::Point3d;

namespace {

Atom3d* AddAtomAt(ChemDoc& doc, const Point3d& p, TreeNode* parent = nullptr)
{
    auto* atom = new Atom3d(parent ? parent : doc.GetTreeRoot(), 6);
    atom->SetXYZ(p);
    return atom;
}

Geometric2d* Add2dAt(ChemDoc& doc, const Point2d& p)
{
    auto* shape = new Geometric2d(doc.GetTreeRoot());
    shape->SetXY(p);
    return shape;
}

void ExpectNear(const Point3d& actual, const Point3d& expected, double eps = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

void ExpectNear(const Point2d& actual, const Point2d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(CmdFitView, ViewSizeFollowsTheLargestSide)
{
    // A largest side below 1 gives the fixed size 10; from 1 upward the size is the side plus 5.
    // So 0.5 gives 10, 1.0 gives 1 + 5 = 6 and 12.0 gives 17, which means the size drops as the
    // side reaches 1.
    const struct {
        double side;
        double viewSize;
    } cases[] = {{0.0, 10.0}, {0.5, 10.0}, {1.0, 6.0}, {12.0, 17.0}};
    for (const auto& c : cases) {
        ChemDoc doc;
        AddAtomAt(doc, {3, 4, 5});
        AddAtomAt(doc, {3, 4 + c.side, 5});
        CmdFitView fit;
        ASSERT_TRUE(fit.Do(&doc));
        EXPECT_DOUBLE_EQ(doc.GetViewSize(), c.viewSize) << "side " << c.side;
    }
}

TEST(CmdFitView, MoleculeOffCentreEndsCentredUnderARotatedView)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc, {10, 20, 30});
    Matrix4x4 rotated;
    // A quarter turn about z carries model x onto view y, so the centring below has to work with a
    // matrix that is not the identity.
    rotated.SetRotation(2, 90.0);
    doc.SetMatrix(rotated);

    CmdFitView fit;
    ASSERT_TRUE(fit.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fit));
    EXPECT_EQ(fit.GetUpdateHint(), 2u);

    // The box of the atoms, taken in view coordinates, now has its middle at the origin.
    Point3d min = Point3d::Largest(), max = Point3d::Smallest();
    for (Atom* a : Fixtures::AtomsOf(ethanol)) {
        const Point3d p = doc.GetMatrix().Transform(a->GetXYZ());
        min = Point3d::Min(min, p);
        max = Point3d::Max(max, p);
    }
    ExpectNear((min + max) * 0.5, Point3d());
    // Ethanol spans 4.0 along x (view y after the rotation): 4 < 1 is false, so 4 + 5.
    EXPECT_NEAR(doc.GetViewSize(), float(max.y - min.y) + 5.0, 1e-6);
    EXPECT_NEAR(max.y - min.y, 4.0, 1e-9);
}

// The two selected atoms give a box from x = 0 to 2, so the middle is (1, 0, 0) and the size 2 + 5
// = 7. Had the atom at x = 100 counted, the size would be 105.
TEST(CmdFitView, SelectedAtomsAloneDecideTheFit)
{
    ChemDoc doc;
    Atom3d* a = AddAtomAt(doc, {0, 0, 0});
    Atom3d* b = AddAtomAt(doc, {2, 0, 0});
    AddAtomAt(doc, {100, 0, 0});
    Geometric2d* shape = Add2dAt(doc, {7, 7});
    a->Select(false);
    b->Select(false);

    ASSERT_TRUE(CmdFitView().Do(&doc));
    ExpectNear(doc.GetMatrix().Transform({1, 0, 0}), Point3d());
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 7.0);
    ExpectNear(shape->GetXY(), {7, 7});   // 2D objects stay when only 3D ones are selected
}

// The selected shapes span (2, 2) to (6, 4), with the middle at (4, 3). That middle is subtracted
// from the unselected shape too: (100, 100) becomes (96, 97). The selection thus decides the box
// here, but not which visible shapes move.
TEST(CmdFitView, Only2dSelectedMovesEveryVisible2dObjectAndKeepsTheMatrix)
{
    ChemDoc doc;
    AddAtomAt(doc, {50, 50, 50});
    Geometric2d* first = Add2dAt(doc, {2, 2});
    Geometric2d* second = Add2dAt(doc, {6, 4});
    Geometric2d* unselected = Add2dAt(doc, {100, 100});
    Geometric2d* hidden = Add2dAt(doc, {-1, -1});
    // The argument is not the visibility: after this call the shape counts as hidden, so it must
    // neither widen the box nor move.
    hidden->SetInvisible(false);
    first->Select(false);
    second->Select(false);
    const Matrix4x4 before = doc.GetMatrix();

    ASSERT_TRUE(CmdFitView().Do(&doc));
    EXPECT_EQ(doc.GetMatrix(), before);
    ExpectNear(first->GetXY(), {-2, -1});
    ExpectNear(second->GetXY(), {2, 1});
    ExpectNear(unselected->GetXY(), {96, 97});
    ExpectNear(hidden->GetXY(), {-1, -1});
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 9.0);   // larger side 4
}

TEST(CmdFitView, Both3dAnd2dSelectedFitTogetherAndMoveOnlyTheSelected2dObjects)
{
    ChemDoc doc;
    AddAtomAt(doc, {0, 0, 0})->Select(false);
    AddAtomAt(doc, {4, 0, 2})->Select(false);
    Geometric2d* selected = Add2dAt(doc, {8, 6});
    Geometric2d* other = Add2dAt(doc, {1, 1});
    // With 3D objects in the selection as well, the shift of 2D shapes is limited to selected
    // ones: this shape goes from (8, 6) to (4, 3) and the other stays at (1, 1). The largest side
    // is 8, hence the size 13.
    selected->Select(false);

    ASSERT_TRUE(CmdFitView().Do(&doc));
    // The box runs from (0, 0, 0) to (8, 6, 2): its middle (4, 3, 1) goes to the origin.
    ExpectNear(doc.GetMatrix().Transform({4, 3, 1}), Point3d());
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 13.0);
    ExpectNear(selected->GetXY(), {4, 3});
    ExpectNear(other->GetXY(), {1, 1});
}

TEST(CmdFitView, IgnoringTheSelectionFitsEverythingAndLeavesDensityMapsAlone)
{
    ChemDoc doc;
    Atom3d* atom = AddAtomAt(doc, {0, 0, 0});
    AddAtomAt(doc, {10, 0, 0});
    Geometric2d* shape = Add2dAt(doc, {2, 2});
    // 21 nodes at unit spacing span 20. The expected size of 15 comes from the atoms' 10 alone, so
    // the map's grid must not enter the box.
    auto grid = std::make_shared<VolumeGrid>(21, 21, 21, Point3d(0, 0, 0), Point3d(1, 1, 1));
    auto* map = new DensityMap(doc.GetTreeRoot(), grid);
    map->SetDisplayExtent({0, 0, 0}, {2, 2, 2});
    atom->Select(false);

    CmdFitView ignoring;
    ignoring.SetIgnoreSelection(true);
    ASSERT_TRUE(ignoring.Do(&doc));
    EXPECT_EQ(ignoring.GetUpdateHint(), 2u);
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 15.0);
    ExpectNear(shape->GetXY(), {-3, 1});   // moved by the x, y middle of the whole box (5, 1)
    Point3d lo, hi;
    map->GetDisplayExtent(lo, hi);
    ExpectNear(lo, {0, 0, 0});

    // Heeding the selection: the selected atom re-centres the density map, hint 3.
    CmdFitView heeding;
    // The atom is still selected, and its own coordinates are still (0, 0, 0) because the first
    // run moved the view and not the atom. The extent keeps its width of 2 and is centred there,
    // from -1 to 1.
    ASSERT_TRUE(heeding.Do(&doc));
    EXPECT_EQ(heeding.GetUpdateHint(), 3u);
    map->GetDisplayExtent(lo, hi);
    ExpectNear(lo, {-1, -1, -1});
    ExpectNear(hi, {1, 1, 1});
}

TEST(CmdFitView, BoundingBoxesOfMixedAndMissingDots)
{
    ChemDoc doc;
    Point2d min2, max2;
    // With no 2D objects the corners come back as zero points, whereas the 3D call below leaves
    // them inverted, min at the largest and max at the smallest value. Code that uses the 3D
    // corners has to check for that before taking a side or a middle.
    EXPECT_EQ(CmdFitView::GetBoundingBox2d(&doc, min2, max2, false), Point2d());
    EXPECT_EQ(min2, Point2d());
    EXPECT_EQ(max2, Point2d());

    Point3d min, max;
    const Point3d empty = CmdFitView::GetBoundingBox3d(&doc, min, max, false);
    EXPECT_EQ(empty, Point3d());
    EXPECT_EQ(min, Point3d::Largest());
    EXPECT_EQ(max, Point3d::Smallest());

    AddAtomAt(doc, {0, 0, 0});
    AddAtomAt(doc, {2, 0, 0});
    Add2dAt(doc, {4, 4});
    // Two 3D dots with mean (1, 0, 0) and one 2D dot: the count-weighted mean of all three.
    ExpectNear(CmdFitView::GetBoundingBox(&doc, min, max, false), {2.0, 4.0 / 3.0, 0.0});
    ExpectNear(min, {0, 0, 0});
    ExpectNear(max, {4, 4, 0});
    ExpectNear(CmdFitView::GetBoundingBox2d(&doc, min2, max2, false), {4, 4});
}

TEST(CmdFitView, EmptyDocumentGetsAFiniteViewAndNoRootFails)
{
    ChemDoc doc;
    const Matrix4x4 before = doc.GetMatrix();
    CmdFitView fit;
    EXPECT_FALSE(fit.IsSuitable(&doc));
    // Do does not depend on IsSuitable: with a root but nothing to draw it still succeeds, sets
    // the size to 10 and leaves the matrix as it was. It returns false without a root or a
    // document.
    ASSERT_TRUE(fit.Do(&doc));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 10.0);
    EXPECT_TRUE(std::isfinite(doc.GetViewSize()));
    EXPECT_EQ(doc.GetMatrix(), before);

    // Only hidden objects draw nothing either.
    AddAtomAt(doc, {30, 30, 30})->SetInvisible(false);
    ASSERT_TRUE(fit.Do(&doc));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 10.0);
    EXPECT_EQ(doc.GetMatrix(), before);

    ChemDoc noRoot{ChemDoc::NoRoot()};
    EXPECT_FALSE(fit.IsSuitable(&noRoot));
    EXPECT_FALSE(fit.Do(&noRoot));
    EXPECT_FALSE(fit.Do(nullptr));
}

TEST(CmdFitView, CopiesCarryTheIgnoreFlagAndTheFactoryIgnoresItsText)
{
    CmdFitView fit;
    fit.SetIgnoreSelection(true);
    std::unique_ptr<Command> copy(fit.Copy());
    EXPECT_TRUE(static_cast<CmdFitView*>(copy.get())->GetIgnoreSelection());
    CmdFitView assigned;
    assigned = fit;
    EXPECT_TRUE(assigned.GetIgnoreSelection());
    // Create hands over a new command that the caller must delete, and its text does not switch
    // the ignore flag on.
    std::unique_ptr<CmdFitView> made(CmdFitView::Create("whatever"));
    EXPECT_FALSE(made->GetIgnoreSelection());
    EXPECT_EQ(made->GetName(), "Fit to Screen");
    EXPECT_EQ(made->GetUpdateHint(), 2u);
    EXPECT_EQ(made->WantsCheckpoint(), Command::NoCheckpoint);
}

} // namespace

// Extents that overflow (atoms near the largest doubles) give no NaN in the view: the view
// keeps finite numbers, and the document refuses a matrix or size that is not finite.
TEST(CmdFitView, TheViewNeverStoresANaN)
{
    ChemDoc doc;
    // The x side is 3.4e308, beyond the largest double of about 1.8e308, so a plain subtraction
    // gives infinity, and later arithmetic on that could give NaN.
    AddAtomAt(doc, {-1.7e308, 0, 0});
    AddAtomAt(doc, {1.7e308, 1e308, -1e308});
    CmdFitView fit;
    // The result is left unchecked on purpose of the test's scope: whether the fit succeeds or
    // not, the stored matrix and size must be finite.
    fit.Do(&doc);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_TRUE(std::isfinite(doc.GetMatrix()(row, col))) << row << col;
    EXPECT_TRUE(std::isfinite(doc.GetViewSize()));

    const Matrix4x4 before = doc.GetMatrix();
    Matrix4x4 bad;
    // One bad cell is enough for the whole matrix to be refused, both when it is set and when it
    // is multiplied in. The comparisons below are exact because the old values must remain
    // untouched.
    bad(3, 0) = NAN;
    doc.SetMatrix(bad);
    doc.MultiplyMatrix(bad);
    const double size = doc.GetViewSize();
    doc.SetViewSize(INFINITY);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(doc.GetMatrix()(row, col), before(row, col));
    EXPECT_EQ(doc.GetViewSize(), size);
}
