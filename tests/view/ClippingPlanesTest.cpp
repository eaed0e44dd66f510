/*
 * Checks how display options, the near and far clip adjustments and slicing planes reach a
 * document. Each test builds a ChemDoc in memory, applies commands to it and reads the document
 * back, in several tests along with the command's update hint. CustomiseOptions first moves a
 * document off the default values, so a test can tell a value the command wrote from one it left
 * alone. The display quality of Chain and Surface is static and outlives a document, so the test
 * that changes it sets it again before it ends.
 */
#include <gtest/gtest.h>

#include "fixtures/Fixtures.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/PlaneObject.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "view/CmdClippingPlanes.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Matrix4x4;
using Geometry::Point3d;

namespace {

// A document whose options differ from the defaults in every group and in its camera.
void CustomiseOptions(ChemDoc& doc)
{
    // Works on a copy: the edits reach the document through UpdateOptions below, while the matrix
    // and the view size are set on the document itself afterwards.
    DataModelOptions options = doc.GetOptions();
    options.SetBackgroundColor(Common::Color::White());
    options.SetProjectionMode(0);
    options.SetLineWidth(3.0);
    options.SetMaterialProperty(5);
    options.SetLightEnabled(2, true);
    options.SetShadowLevel(0.5);
    options.UpdateOptions(&doc);
    Matrix4x4 turned;
    turned.SetRotation(0, 35.0);
    doc.SetMatrix(turned);
    doc.SetViewSize(42.0);
}

} // namespace

TEST(CmdOptions, MaskZeroKeepsEveryGroupButAppliesItsViewTransformation)
{
    ChemDoc doc;
    CustomiseOptions(doc);
    const DataModelOptions before = doc.GetOptions();
    // Braces matter here: with parentheses this line would declare a function instead of an
    // object.
    DataModelOptions own{Ostrel::ObjectId()};
    own.SetBackgroundColor(Common::Color::Red());
    own.SetMaterialProperty(9);
    // Opposite to the document, where light 0 is lit, so a lighting group applied by mistake would
    // show.
    own.SetLightEnabled(0, false);
    own.SetViewSize(7.0);
    own.SetZNearAdj(1.25);

    // A null name falls back to "Set Options". Mask 0 selects no group, so the red background,
    // material 9 and the dark light 0 above must not arrive.
    CmdOptions options(own, nullptr, 0);
    EXPECT_EQ(options.GetName(), "Set Options");
    ASSERT_TRUE(doc.ApplyCommand(options));
    EXPECT_EQ(options.GetUpdateHint(), 0x4u);
    const DataModelOptions after = doc.GetOptions();
    EXPECT_EQ(after.GetBackgroundColor(), Common::Color::White());
    EXPECT_EQ(after.GetProjectionMode(), 0);
    EXPECT_EQ(after.GetLineWidth(), 3.0);
    EXPECT_EQ(after.GetMaterialProperty(), 5);
    EXPECT_TRUE(after.GetLightEnabled(0));
    EXPECT_TRUE(after.GetLightEnabled(2));
    EXPECT_EQ(after.GetShadowLevel(), 0.5);
    // The view transformation is the command's own.
    EXPECT_TRUE(doc.GetMatrix().IsIdentity());
    EXPECT_EQ(doc.GetViewSize(), 7.0);
    EXPECT_EQ(after.GetZNearAdj(), 1.25);
    // The command's set took over the document's groups for later runs.
    EXPECT_EQ(options.GetOptions().GetMaterialProperty(), 5);
    // The groups checked above are unchanged, so the difference has to come from the view part.
    EXPECT_NE(before, after);
}

// The flags say whether a group ends at its default value. With mask 0x1 the background and line
// width return to the defaults, while material 5, light 2 and shadow level 0.5 stay as
// CustomiseOptions left them; 0x7 resets all three groups. This works only while the customised
// values differ from the defaults.
TEST(CmdOptions, EachGroupBitAppliesItsGroup)
{
    const struct {
        unsigned mask;
        bool scene, material, lighting;
    } cases[] = {{0x1, true, false, false}, {0x2, false, true, false}, {0x4, false, false, true}, {0x7, true, true, true}};
    for (const auto& c : cases) {
        ChemDoc doc;
        CustomiseOptions(doc);
        CmdOptions options(DataModelOptions(Ostrel::ObjectId()), "Mine", c.mask);
        ASSERT_TRUE(doc.ApplyCommand(options));
        const DataModelOptions after = doc.GetOptions();
        const DataModelOptions defaults;
        // Comparing the equality with the flag checks both directions: a selected group must reach
        // the default, and an unselected one must stay off it.
        EXPECT_EQ(after.GetBackgroundColor() == defaults.GetBackgroundColor(), c.scene) << c.mask;
        EXPECT_EQ(after.GetLineWidth() == defaults.GetLineWidth(), c.scene) << c.mask;
        EXPECT_EQ(after.GetMaterialProperty() == defaults.GetMaterialProperty(), c.material) << c.mask;
        EXPECT_EQ(after.GetLightEnabled(2) == defaults.GetLightEnabled(2), c.lighting) << c.mask;
        EXPECT_EQ(after.GetShadowLevel() == defaults.GetShadowLevel(), c.lighting) << c.mask;
        EXPECT_EQ(options.GetName(), "Mine");
    }
}

// Several commands share one document here and their order counts, because a hint depends on the
// quality and the surfaces left by the steps before.
TEST(CmdOptions, KeepViewTransformationAndQualityHints)
{
    ChemDoc doc;
    CustomiseOptions(doc);
    const Camera camera = doc.GetCamera();
    CmdOptions keep(nullptr, 0);
    keep.SetKeepViewTransformation(true);
    ASSERT_TRUE(doc.ApplyCommand(keep));
    EXPECT_EQ(keep.GetUpdateHint(), 0x6u);
    EXPECT_EQ(doc.GetCamera(), camera);

    // A new graphics quality without surfaces leaves the hint; with a surface it asks for all.
    DataModelOptions fine{Ostrel::ObjectId()};
    fine.SetGraphicsQuality(2);
    CmdOptions quality(fine, nullptr, 7);
    quality.SetKeepViewTransformation(true);
    ASSERT_TRUE(doc.ApplyCommand(quality));
    EXPECT_EQ(quality.GetUpdateHint(), 0x6u);
    // Applying the options also sets the static quality of both classes, which is why the end of
    // this test has to set it again.
    EXPECT_EQ(Chain::GetDisplayQuality(), 2);
    EXPECT_EQ(Surface::GetDisplayQuality(), 2);

    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection atoms;
    for (Atom* atom : Fixtures::AtomsOf(water)) atoms.Add(atom);
    new SolidSurface(doc.GetTreeRoot(), atoms);
    DataModelOptions draft{Ostrel::ObjectId()};
    // Quality 0 differs from the 2 set before; that change, together with the surface, widens the
    // hint.
    draft.SetGraphicsQuality(0);
    CmdOptions coarse(draft, nullptr, 7);
    ASSERT_TRUE(doc.ApplyCommand(coarse));
    EXPECT_EQ(coarse.GetUpdateHint(), 0x7FFFFFu);
    // Running again accumulates bits and never clears them.
    ASSERT_TRUE(doc.ApplyCommand(quality));
    // The first rerun moves the quality from 0 back to 2 and widens the hint from 0x6; this second
    // one changes nothing, yet the wide hint has to stay.
    ASSERT_TRUE(doc.ApplyCommand(quality));
    EXPECT_EQ(quality.GetUpdateHint(), 0x7FFFFFu);
    // Static values would otherwise carry over into tests that run later in the same process.
    Chain::SetDisplayQuality(1);
    Surface::SetDisplayQuality(1);
}

// Merging copies the near and far adjustments from the later command and leaves the background
// alone: blue survives, while -3.0 and 4.5 replace 1.0 and 2.0.
TEST(CmdClippingPlanes, MergeTakesOnlyTheZAdjustments)
{
    DataModelOptions firstSet{Ostrel::ObjectId()}, secondSet{Ostrel::ObjectId()};
    firstSet.SetBackgroundColor(Common::Color::Blue());
    firstSet.SetZNearAdj(1.0);
    firstSet.SetZFarAdj(2.0);
    secondSet.SetBackgroundColor(Common::Color::Red());
    secondSet.SetZNearAdj(-3.0);
    secondSet.SetZFarAdj(4.5);
    CmdClippingPlanes first(firstSet), second(secondSet);
    EXPECT_TRUE(first.CanMerge(&second));
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_EQ(first.GetOptions().GetBackgroundColor(), Common::Color::Blue());
    EXPECT_EQ(first.GetOptions().GetZNearAdj(), -3.0);
    EXPECT_EQ(first.GetOptions().GetZFarAdj(), 4.5);
    // A command of another type is refused by both calls.
    CmdOptions options;
    EXPECT_FALSE(first.CanMerge(&options));
    EXPECT_FALSE(first.Merge(&options));

    ChemDoc doc;
    ASSERT_TRUE(doc.ApplyCommand(first));
    // 4.5 rather than 2.0 shows that the refused merge left the earlier one in place.
    EXPECT_EQ(doc.GetOptions().GetZFarAdj(), 4.5);
    EXPECT_EQ(first.GetName(), "Set Clip Planes");
    EXPECT_EQ(first.GetUpdateHint(), 0x4u);
    EXPECT_FALSE(first.Do(nullptr));
}

// An index from 1 to 8 sets bit index - 1 in the target's mask: 3 gives 1 << 2 = 0x04. Index 0 and
// the indices above 8 add no bit. The large ones matter because a shift by the width of the type
// or more is undefined in C++ and may wrap around on the processor, so the range has to be settled
// before shifting.
TEST(CmdSlicingPlanes, PlaneBitsByIndex)
{
    const struct {
        unsigned index;
        uint8_t added;
    } cases[] = {{1, 0x01}, {3, 0x04}, {8, 0x80}, {0, 0x00}, {9, 0x00}, {32, 0x00}, {33, 0x00}, {0xFFFFFFFF, 0x00}};
    for (const auto& c : cases) {
        ChemDoc doc;
        Molecule* water = Fixtures::AddWater(doc);
        Molecule* other = Fixtures::AddEthanol(doc);
        // A bit set beforehand shows that the command adds to the mask: for index 3 the result is
        // 0x40 | 0x04 = 0x44.
        water->SetClippingPlaneMask(0x40);
        OrdCollection targets;
        targets.Add(water);
        CmdSlicingPlanes slice(c.index, Point3d(1, 2, 3), Point3d(0, 0, 1), targets);
        ASSERT_TRUE(doc.ApplyCommand(slice)) << c.index;
        EXPECT_EQ(water->GetClippingPlaneMask(), uint8_t(0x40 | c.added)) << c.index;
        EXPECT_EQ(other->GetClippingPlaneMask(), 0) << c.index;
        // The plane object is created even when the index is out of range and no bit is set.
        ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(PlaneObject::classType), 1) << c.index;
        // The cast is unchecked and relies on the new plane being the last child of the root.
        auto* plane = static_cast<PlaneObject*>(doc.GetTreeRoot()->GetChildren().back());
        EXPECT_EQ(plane->GetXYZ(), Point3d(1, 2, 3));
        EXPECT_EQ(plane->GetNormal(), Point3d(0, 0, 1));
        EXPECT_EQ(plane->GetColor(), Common::Color::Green());
        const auto& active = doc.GetViewState().GetClipPlanes();
        if (c.added) {
            ASSERT_EQ(active.size(), 1u);
            EXPECT_EQ(active[0].index, c.index);
            // Only the water was a target, so the ethanol is not counted.
            EXPECT_EQ(active[0].clippedObjects, 1);
        } else {
            // Index 7's bit (0x40) has no plane object.
            EXPECT_TRUE(active.empty()) << c.index;
        }
    }
}

TEST(CmdSlicingPlanes, MergeCopiesAndAMissingRootFails)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection targets;
    targets.Add(water);
    CmdSlicingPlanes first;
    CmdSlicingPlanes second(2, Point3d(0, 0, -1), Point3d(0, 1, 0), targets);
    // first starts without targets and takes index and targets from second, as bit 1 << 1 = 0x02
    // on the water shows.
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_EQ(first.GetIndex(), 2u);
    ASSERT_TRUE(doc.ApplyCommand(first));
    EXPECT_EQ(water->GetClippingPlaneMask(), 0x02);
    // A deleted target is skipped.
    OrdCollection doomed;
    doomed.Add(water);
    // first still refers to the water after this, so running it again meets a deleted target. The
    // pointer water must not be used from here on.
    doomed.DeleteObjects();
    EXPECT_TRUE(doc.ApplyCommand(first));

    // The same index moves its plane; another index adds one.
    CmdSlicingPlanes moved(2, Point3d(5, 5, 5), Point3d(1, 0, 0), OrdCollection());
    ASSERT_TRUE(doc.ApplyCommand(moved));
    CmdSlicingPlanes third(3, Point3d(0, 0, 0), Point3d(0, 0, 1), OrdCollection());
    ASSERT_TRUE(doc.ApplyCommand(third));
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(PlaneObject::classType), 2);
    const auto& active = doc.GetViewState().GetClipPlanes();
    // Both planes are listed although the water is gone and neither of the later commands had
    // targets.
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].position, Point3d(5, 5, 5));
    EXPECT_EQ(active[0].normal, Point3d(1, 0, 0));

    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(first.Do(&noRoot));
    EXPECT_FALSE(first.Do(nullptr));
}
