/*
 * Checks the commands that switch view updating, synchronised views, stereo and tiling, and the
 * one that sets the camera. The switches can be made from text by a static Create, so the tests
 * also cover which words count as on or off. The states depend on one another: a synchronised view
 * follows the camera only while updating is on, and stereo and tiling rule each other out. The
 * order of the commands within a test therefore matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures/Fixtures.h"
#include "view/CmdCamera.h"
#include "view/CmdViewState.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Matrix4x4;

// The whole word off, in upper or lower case, gives 0; the other texts here give 1, so "maybe" and
// "off now" switch updating on. Switching off asks for no refresh.
TEST(CmdSetUpdateView, WordsValuesAndHints)
{
    const struct {
        const char* text;
        int value;
        unsigned hint;
    } cases[] = {{"OFF", 0, 0u}, {"off", 0, 0u}, {"On", 1, 0x7FFFFFu}, {"maybe", 1, 0x7FFFFFu}, {"", 1, 0x7FFFFFu},
                 {"off now", 1, 0x7FFFFFu}};
    for (const auto& c : cases) {
        std::unique_ptr<CmdSetUpdateView> command(CmdSetUpdateView::Create(c.text));
        EXPECT_EQ(command->GetValue(), c.value) << c.text;
        EXPECT_EQ(command->GetUpdateHint(), c.hint) << c.text;
    }
    // A negative value switches updating on and asks for no refresh.
    ChemDoc doc;
    // Off beforehand, so that the check below can see -1 switch it on.
    doc.SetUpdateView(false);
    CmdSetUpdateView negative(-1);
    ASSERT_TRUE(doc.ApplyCommand(negative));
    EXPECT_TRUE(doc.GetUpdateView());
    EXPECT_EQ(negative.GetUpdateHint(), 0u);
    EXPECT_FALSE(negative.IsUndoable());
    EXPECT_EQ(negative.WantsCheckpoint(), Command::NoCheckpoint);
}

TEST(CmdSetSyncedView, SynchronisedViewsFollowTheCameraWhileUpdating)
{
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    const int other = doc.OpenView();
    std::unique_ptr<CmdSetSyncedView> on(CmdSetSyncedView::Create("ON"));
    ASSERT_TRUE(doc.ApplyCommand(*on));
    EXPECT_TRUE(doc.GetSyncronizedViews());
    CmdZoom zoom(8.0f);
    ASSERT_TRUE(doc.ApplyCommand(zoom));
    // The zoom acts on the document's camera; the second view gets size 8 by being synchronised.
    EXPECT_EQ(doc.GetViewState().GetView(other).size, 8.0);

    CmdSetUpdateView off(0);
    ASSERT_TRUE(doc.ApplyCommand(off));
    CmdRotate turn(0.0f, 0.0f, 45.0f, 0);
    ASSERT_TRUE(doc.ApplyCommand(turn));
    // With updating off the turn stays in the document's own camera.
    EXPECT_TRUE(doc.GetViewState().GetView(other).matrix.IsIdentity());
    CmdSetUpdateView again(1);
    ASSERT_TRUE(doc.ApplyCommand(again));
    // Switching updating on again brings the second view level with the camera, the missed turn
    // included.
    EXPECT_EQ(doc.GetViewState().GetView(other), doc.GetCamera());

    std::unique_ptr<CmdSetSyncedView> stop(CmdSetSyncedView::Create("Off"));
    ASSERT_TRUE(doc.ApplyCommand(*stop));
    CmdZoom unseen(50.0f);
    ASSERT_TRUE(doc.ApplyCommand(unseen));
    // No longer synchronised, the second view keeps size 8 from the earlier zoom and does not take
    // over 50.
    EXPECT_EQ(doc.GetViewState().GetView(other).size, 8.0);
}

TEST(CmdSyncView, MergedStepsEndAtTheLastCamera)
{
    Matrix4x4 first, last;
    first.SetRotation(0, 30.0);
    last.SetRotation(1, -60.0);
    last.SetTranslation(1, 2, 3);
    CmdSyncView step(first, 10.0f);
    CmdSyncView next(last, 25.0f);
    EXPECT_TRUE(step.CanMerge(&next));
    EXPECT_FALSE(step.CanMerge(nullptr));
    // The merged step goes straight to the last camera; the rotation in first and the size 10 are
    // dropped, not combined.
    ASSERT_TRUE(step.Merge(&next));
    ChemDoc doc;
    ASSERT_TRUE(doc.ApplyCommand(step));
    EXPECT_EQ(doc.GetMatrix(), last);
    EXPECT_EQ(doc.GetViewSize(), 25.0);
    EXPECT_EQ(step.GetUpdateHint(), 0x2u);

    Matrix4x4 poisoned;
    // One NaN element makes the whole command fail, and the document keeps its matrix. NaN
    // compares unequal even to itself, so a stored one would spoil later comparisons.
    poisoned(3, 0) = std::numeric_limits<double>::quiet_NaN();
    CmdSyncView bad(poisoned, 5.0f);
    EXPECT_FALSE(doc.ApplyCommand(bad));
    EXPECT_EQ(doc.GetMatrix(), last);
}

TEST(CmdStereoAndTileView, ExcludeEachOther)
{
    ChemDoc doc;
    EXPECT_FALSE(CmdStereo().IsSuitable(&doc));
    Fixtures::AddWater(doc);
    // One tileable molecule is not enough to tile.
    EXPECT_FALSE(CmdTileView().IsSuitable(&doc));
    Fixtures::AddEthanol(doc);
    EXPECT_TRUE(CmdTileView().IsSuitable(&doc));
    EXPECT_TRUE(CmdStereo().IsSuitable(&doc));

    CmdTileView tile(true, false);
    ASSERT_TRUE(doc.ApplyCommand(tile));
    EXPECT_TRUE(doc.GetTileView());
    EXPECT_FALSE(doc.GetOverViewTile());
    EXPECT_EQ(tile.GetUpdateHint(), 0x5u);
    EXPECT_FALSE(CmdStereo().IsSuitable(&doc));

    // Tiling is switched off first, as stereo is unsuitable while it is on.
    CmdTileView untile(false, false);
    ASSERT_TRUE(doc.ApplyCommand(untile));
    std::unique_ptr<CmdStereo> stereo(CmdStereo::Create("TRUE"));
    ASSERT_TRUE(doc.ApplyCommand(*stereo));
    EXPECT_TRUE(doc.GetStereo());
    EXPECT_EQ(stereo->GetUpdateHint(), 0x4u);
    EXPECT_FALSE(CmdTileView().IsSuitable(&doc));
    // "yes" does not count as true, so this command switches stereo off.
    std::unique_ptr<CmdStereo> other(CmdStereo::Create("yes"));
    ASSERT_TRUE(doc.ApplyCommand(*other));
    EXPECT_FALSE(doc.GetStereo());

    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(CmdStereo().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdTileView().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdTileView().Do(nullptr));
}

// The first word sets tiling and the second the overview. A word counts when it reads true, in
// upper or lower case, so "yes true" gives false and true; a missing second word gives false.
TEST(CmdTileView, TextGivesTwoBooleans)
{
    const struct {
        const char* text;
        bool tile, overview;
    } cases[] = {{"true", true, false}, {"TRUE true", true, true}, {"false true", false, true},
                 {"yes true", false, true}, {"", false, false}};
    for (const auto& c : cases) {
        std::unique_ptr<CmdTileView> command(CmdTileView::Create(c.text));
        // A new document for each text, so no flag carries over from the case before.
        ChemDoc doc;
        ASSERT_TRUE(doc.ApplyCommand(*command));
        EXPECT_EQ(doc.GetTileView(), c.tile) << c.text;
        EXPECT_EQ(doc.GetOverViewTile(), c.overview) << c.text;
    }
}
