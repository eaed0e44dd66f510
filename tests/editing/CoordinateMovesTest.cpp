// Coordinate moves: rotation about the view's axes through the selection's centre, translation in
// 3D and in the diagram plane, and baking the view into the coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editing/CmdRotateSelection.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Matrix4x4;
using Geometry::Point3d;
using Veltrane_Commands::CmdApplyMatrix;
using Veltrane_Commands::CmdRotateSelection;
using Veltrane_Commands::CmdTranslateSelection;

namespace {

// Each component is checked on its own with a non-fatal EXPECT, so one bad point reports every
// axis that is off and the test goes on.
void ExpectNear(const Point3d& a, const Point3d& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The points are copies, so a snapshot taken before a command keeps its values when the atoms
// move. Two snapshots of one molecule can be compared index by index as long as no atom is added
// or removed in between.
std::vector<Point3d> Positions(const Object* under)
{
    std::vector<Point3d> out;
    for (Atom* atom : Fixtures::AtomsOf(under)) out.push_back(atom->GetXYZ());
    return out;
}

// The plain mean, in which every atom counts the same whatever its element. The list must not be
// empty: the division by its size would turn the result into NaN.
Point3d Centre(const std::vector<Point3d>& points)
{
    Point3d sum;
    for (const Point3d& p : points) sum = sum + p;
    return sum * (1.0 / double(points.size()));
}

// p turned by `degrees` about the x axis through `centre` (right-hand rule).
Point3d AboutX(const Point3d& p, const Point3d& centre, double degrees)
{
    // The offsets are taken from the centre first, so only they turn and x passes through. At 90
    // degrees an offset of (y 1, z 0) becomes (y 0, z 1).
    const double r = degrees * M_PI / 180.0, y = p.y - centre.y, z = p.z - centre.z;
    return {p.x, centre.y + y * std::cos(r) - z * std::sin(r), centre.z + y * std::sin(r) + z * std::cos(r)};
}

} // namespace

TEST(CmdRotateSelection, TheFactoryReducesAnglesAndReadsBadWordsAsZero)
{
    // Whole turns are dropped and the sign is kept: 370 - 360 = 10 and -725 + 720 = -5. Words that
    // are missing, not numbers or not finite give 0, and 720 reduces to 0 as well.
    const struct {
        const char* text;
        Point3d angles;
    } cases[] = {{"370 -725 abc", {10, -5, 0}}, {"", {0, 0, 0}}, {"45", {45, 0, 0}}, {"nan inf 720", {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<CmdRotateSelection> command(CmdRotateSelection::Create(c.text));
        ASSERT_NE(command, nullptr);
        ExpectNear(command->GetAngles(), c.angles);
    }
    // A bad word still takes up its place: "x" gives 0 for the second component and -2 stays the
    // third.
    std::unique_ptr<CmdTranslateSelection> move(CmdTranslateSelection::Create("1.5 x -2"));
    ExpectNear(move->GetOffset(), {1.5, 0, -2});
}

TEST(CmdRotateSelection, TurnsTheSelectionAboutTheViewAxesThroughItsCentre)
{
    // The second pass is the one that tells view axes from model axes: with the view turned by 90
    // degrees about another axis, a turn about the model's own x axis would no longer match the
    // expected points.
    for (bool turnedView : {false, true}) {
        SCOPED_TRACE(turnedView);
        ChemDoc doc;
        Molecule* ethanol = Fixtures::AddEthanol(doc, {3.0, -1.0, 2.0});
        Molecule* water = Fixtures::AddWater(doc, {-5.0, 0.0, 0.0});
        Matrix4x4 view;
        if (turnedView) {
            view.SetRotation(1, 90.0);
            view.SetTranslation(4.0, 1.0, -2.0);
        }
        doc.SetMatrix(view);
        const std::vector<Point3d> before = Positions(ethanol), waterBefore = Positions(water);
        ethanol->Select(true);

        // The angles add up before the command runs, 10 + 20 = 30, so the single run below has to
        // give the whole 30 degree turn.
        CmdRotateSelection ten(10.0f, 0.0f, 0.0f), twenty(20.0f, 0.0f, 0.0f);
        ASSERT_TRUE(ten.Merge(&twenty));
        ExpectNear(ten.GetAngles(), {30, 0, 0});
        ASSERT_TRUE(doc.ApplyCommand(ten));

        // In view space the molecule turned by 30 degrees about the horizontal axis through its centre.
        std::vector<Point3d> seenBefore;
        // The expected result is worked out in view space. The view only rotates and shifts, so
        // the mean of the transformed points is also the transformed centre of the molecule.
        for (const Point3d& p : before) seenBefore.push_back(view.Transform(p));
        const Point3d centre = Centre(seenBefore);
        const std::vector<Point3d> after = Positions(ethanol);
        for (size_t i = 0; i < after.size(); ++i) ExpectNear(view.Transform(after[i]), AboutX(seenBefore[i], centre, 30.0));
        EXPECT_EQ(Positions(water), waterBefore);
        EXPECT_EQ(ten.GetUpdateHint(), 0x800001u);
        EXPECT_EQ(ten.WantsCheckpoint(), 3);
    }
}

TEST(CmdRotateSelection, ASelectedAtomStandsForItsMolecule)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc, {8.0, 0.0, 0.0});
    const std::vector<Point3d> waterBefore = Positions(water);
    // One atom is selected, yet the checks below expect each atom of ethanol to move by the full
    // offset and water to stay exactly where it was.
    Fixtures::AtomsOf(ethanol)[0]->Select(false);
    const std::vector<Point3d> before = Positions(ethanol);
    CmdTranslateSelection move(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(doc.ApplyCommand(move));
    const std::vector<Point3d> after = Positions(ethanol);
    for (size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], before[i] + Point3d(1, 2, 3));
    EXPECT_EQ(Positions(water), waterBefore);

    CmdRotateSelection turn(0.0f, 0.0f, 90.0f);
    ASSERT_TRUE(doc.ApplyCommand(turn));
    OrdCollection turned;
    // The command reports the objects it works on: the single selected atom has grown to as many
    // objects as ethanol has atoms, with none from water.
    turn.GetSelection(turned, &doc);
    EXPECT_EQ(turned.GetSize(), int(after.size()));
    EXPECT_EQ(Positions(water), waterBefore);
}

TEST(CmdRotateSelection, WithNothingToTurnOrNothingActiveItFailsAndMovesNothing)
{
    ChemDoc empty;
    CmdRotateSelection turn(10.0f, 0.0f, 0.0f);
    EXPECT_FALSE(empty.ApplyCommand(turn));

    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    const std::vector<Point3d> before = Positions(water);
    // The atoms are handed over directly instead of being selected in the document. As all of them
    // are inactive, nothing is left to turn and the command reports failure.
    OrdCollection given;
    for (Atom* atom : Fixtures::AtomsOf(water)) {
        atom->Deactivate();
        given.Add(atom);
    }
    turn.SetSelection(given);
    EXPECT_FALSE(doc.ApplyCommand(turn));
    EXPECT_EQ(Positions(water), before);

    // Nothing selected: the molecules' objects turn, of which the last one's stay.
    ChemDoc two;
    Molecule* first = Fixtures::AddWater(two);
    Molecule* last = Fixtures::AddEthanol(two, {5.0, 0.0, 0.0});
    const std::vector<Point3d> firstBefore = Positions(first), lastBefore = Positions(last);
    CmdRotateSelection fallback(0.0f, 90.0f, 0.0f);
    ASSERT_TRUE(two.ApplyCommand(fallback));
    // Water was added first and keeps its exact coordinates; ethanol was added last and is the
    // molecule that turns.
    EXPECT_EQ(Positions(first), firstBefore);
    EXPECT_NE(Positions(last), lastBefore);
}

TEST(CmdTranslateSelection, DiagramObjectsFollowTheTwoDimensionalOffset)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    auto* box = new TextBoxAnnotation(root);
    box->SetBoxWidth(20.0f);
    box->SetXY({1.0, 1.0});
    auto* shape = new Geometric2d(root);
    auto* oldNote = new ScreenAnnotation(root);
    oldNote->SetIsOldAnnotation(true);
    auto* newNote = new ScreenAnnotation(root);
    // Passing false adds to the selection instead of replacing it: all four objects respond to the
    // commands below.
    for (TreeNode* node : std::vector<TreeNode*>{box, shape, oldNote, newNote}) node->Select(false);

    CmdTranslateSelection widen(0.0f, 0.0f, 0.0f);
    // With the flag set, the box takes the horizontal part as extra width, 20 + 5 = 25, and keeps
    // its position, while the shape is moved by (5, 3).
    widen.Set2DTranslation({5.0, 3.0}, {0.0, 0.0}, true);
    ASSERT_TRUE(doc.ApplyCommand(widen));
    EXPECT_FLOAT_EQ(box->GetBoxWidth(), 25.0f);
    EXPECT_EQ(box->GetXY().x, 1.0);
    ExpectNear(shape->GetXYZ(), {5.0, 3.0, 0.0});

    CmdTranslateSelection move(1.0f, 2.0f, 3.0f);
    move.Set2DTranslation(4.0f, 6.0f);
    ASSERT_TRUE(doc.ApplyCommand(move));
    // The box moves from (1, 1) by (4, 6). The old-style note ignores the 2D offset and takes the
    // 3D one; the new note does the opposite, (5, 3) + (4, 6) = (9, 9).
    ExpectNear(box->GetXYZ(), {5.0, 7.0, 0.0});
    ExpectNear(oldNote->GetXYZ(), {1.0, 2.0, 3.0});
    ExpectNear(newNote->GetXYZ(), {9.0, 9.0, 0.0});   // it followed the first 2D offset too

    // A widening and a move do not merge; like moves add up.
    EXPECT_FALSE(move.Merge(&widen));
    // The refused merge must have left the offsets of the move alone, as these sums start from its
    // own values: 3D (1, 2, 3) + (1, 1, 1), and 2D (4 + 1, 6 - 1) = (5, 5).
    CmdTranslateSelection more(1.0f, 1.0f, 1.0f);
    more.Set2DTranslation(1.0f, -1.0f);
    ASSERT_TRUE(move.Merge(&more));
    ExpectNear(move.GetOffset(), {2, 3, 4});
    EXPECT_EQ(move.Get2DOffset().x, 5.0);
    EXPECT_EQ(move.Get2DOffset().y, 5.0);
}

TEST(CmdApplyMatrix, BakesTheViewIntoTheCoordinates)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Matrix4x4 view;
    view.SetRotation(0, 30.0);
    view.SetTranslation(1.0, -2.0, 0.5);
    doc.SetMatrix(view);
    const std::vector<Point3d> before = Positions(ethanol);
    CmdApplyMatrix apply;
    ASSERT_TRUE(apply.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(apply));
    const std::vector<Point3d> after = Positions(ethanol);
    // The local copy of the view is used because the document's matrix has been reset by now. Both
    // changes belong together: new coordinates under an identity matrix look the same as before,
    // whereas keeping the old matrix would apply the view twice.
    for (size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], view.Transform(before[i]));
    EXPECT_TRUE(doc.GetMatrix().IsIdentity());
    EXPECT_EQ(apply.GetUpdateHint(), 0x402u);
    EXPECT_EQ(apply.GetName(), "Apply Matrix");
    ChemDoc empty;
    EXPECT_FALSE(apply.IsSuitable(&empty));
}
