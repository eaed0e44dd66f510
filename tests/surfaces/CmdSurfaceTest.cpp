/*
 * Checks a command that builds a molecular surface over selected or shown atoms: how text becomes
 * its settings, how copies keep them, and what a run leaves in the document. The run tests share a
 * document with a water and an ethanol, and set selection and visibility before applying the
 * command, because those decide which atoms are used. After a successful run the command itself
 * hands back the surface it built, and the tests inspect its atoms, parent, area and colours. The
 * last test needs no document and checks the colour range taken from a grid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/core/TreeRoot.h"
#include "surfaces/CmdSurface.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleSurface;
using Veltrane_Commands::CmdSurface;

namespace {

// Exposes the protected parts a test looks at.
class TestableSurface : public CmdSurface {
public:
    using CmdSurface::CmdSurface;
    using CmdSurface::Copy;
    using CmdSurface::FillColorMap;
    using CmdSurface::ModifiesDocument;
};

// The custom colour expected wherever neither a text nor a constructor argument supplies one.
const Common::Color kGreen = Common::Color::FromBytes(0, 255, 0, 255);

TEST(CmdSurfaceCreateTest, GrammarTable)
{
    // When created is false the remaining fields are fillers: the loop moves on before reading
    // them.
    struct Case {
        const char* text;
        bool created;
        int style;
        double probe;
        const char* scheme;
        Common::Color custom;
        int rendering;
        bool open;
    };
    const std::string longWord(10000, 'x');
    // Words are read in any case and a later one overrides an earlier one, so "vdw none" gives
    // style 0 and "closed TRUE" is open. "solvent" must be followed by a positive number, whereas
    // the other style words stand alone. "color" needs three whole numbers, which are clamped, so
    // 300 -5 128 becomes 255 0 128, and it selects the scheme "Custom". Unknown words are skipped,
    // but a missing or malformed argument yields no command.
    const Case cases[] = {
        {"", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"   \t ", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"solvent 1.6", true, 1, 1.6, "Interpolated Charge", kGreen, 0, true},
        {"SOLVENT 2e0 closed", true, 1, 2.0, "Interpolated Charge", kGreen, 0, false},
        {"solvent 0", false, 0, 0, "", kGreen, 0, true},
        {"solvent -1", false, 0, 0, "", kGreen, 0, true},
        {"solvent nan", false, 0, 0, "", kGreen, 0, true},
        {"solvent abc", false, 0, 0, "", kGreen, 0, true},
        {"solvent", false, 0, 0, "", kGreen, 0, true},
        {"color 300 -5 128", true, 2, 1.4, "Custom", Common::Color::FromBytes(255, 0, 128, 255), 0, true},
        {"color 1 2", false, 0, 0, "", kGreen, 0, true},
        {"color 1 2 x", false, 0, 0, "", kGreen, 0, true},
        {"color 1.5 2 3", false, 0, 0, "", kGreen, 0, true},
        {"colorscheme \"Atom Color\" vdw", true, 3, 1.4, "Atom Color", kGreen, 0, true},
        {"colorscheme Parent", true, 2, 1.4, "Parent", kGreen, 0, true},
        {"colorscheme", false, 0, 0, "", kGreen, 0, true},
        {"colorscheme    ", false, 0, 0, "", kGreen, 0, true},
        {"colorscheme \"\"", false, 0, 0, "", kGreen, 0, true},
        {"soft banana", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"vdw none", true, 0, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"false", true, 2, 1.4, "Interpolated Charge", kGreen, 0, false},
        {"closed TRUE", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"closed open", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {"transparent", true, 2, 1.4, "Interpolated Charge", kGreen, 1, true},
        {"Mesh", true, 2, 1.4, "Interpolated Charge", kGreen, 2, true},
        {"wiremesh solid", true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
        {longWord.c_str(), true, 2, 1.4, "Interpolated Charge", kGreen, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 40));
        std::unique_ptr<CmdSurface> command(CmdSurface::Create(c.text));
        ASSERT_EQ(command != nullptr, c.created);
        if (!command) continue;
        EXPECT_EQ(command->GetSurfaceStyle(), c.style);
        EXPECT_DOUBLE_EQ(command->GetProbeRadius(), c.probe);
        EXPECT_EQ(command->GetColorScheme(), c.scheme);
        EXPECT_EQ(command->GetCustomColor(), c.custom);
        // The back side colour mirrors the custom colour until it is set. The two applied flags
        // below stay false, since a text has no words for the back side.
        EXPECT_EQ(command->GetBackSideColor(), c.custom);
        EXPECT_EQ(command->GetRenderingStyle(), c.rendering);
        EXPECT_EQ(command->GetOpenSurface(), c.open);
        EXPECT_FLOAT_EQ(command->GetTransparencyLevel(), 1.0f);
        EXPECT_FLOAT_EQ(command->GetBackSideTransparency(), 0.5f);
        EXPECT_FALSE(command->IsBackSideColorApplied());
        EXPECT_FALSE(command->IsBackSideTransparencyApplied());
    }
    // A null text behaves like an empty one and gives the default command.
    std::unique_ptr<CmdSurface> fromNull(CmdSurface::Create(nullptr));
    ASSERT_TRUE(fromNull);
    EXPECT_EQ(fromNull->GetColorScheme(), "Interpolated Charge");
}

TEST(CmdSurfaceCreateTest, ConstructorsAndCopies)
{
    // This constructor takes a scheme enumerator and stores its name. It also uses the one
    // transparency level for both sides, 0.3 here, whereas a command from text has 1.0 in front
    // and 0.5 behind.
    const CmdSurface byScheme(SolidSurface::StyleVDW, false, CmdSurface::Transparent, CmdDisplayStyleSurface::AtomColor,
                              2.0, 0.3f);
    EXPECT_EQ(byScheme.GetColorScheme(), "Atom Color");
    EXPECT_FLOAT_EQ(byScheme.GetTransparencyLevel(), 0.3f);
    EXPECT_FLOAT_EQ(byScheme.GetBackSideTransparency(), 0.3f);
    EXPECT_EQ(byScheme.GetCustomColor(), kGreen);
    // The enumerator 7 is outside the four known schemes, so the name is empty while the
    // construction itself succeeds.
    EXPECT_EQ(CmdSurface(SolidSurface::StyleVDW, false, CmdSurface::Solid, CmdDisplayStyleSurface::ColorScheme(7), 1.0, 1.0f)
                  .GetColorScheme(),
              "");

    TestableSurface original(SolidSurface::StyleSolvent, 1.8, "Custom", Common::Color::Red(), CmdSurface::Mesh, false, 0.7f);
    // Calling the two setters is what marks the back side values as applied. The copy must carry
    // these flags along with the values.
    original.SetBackSideColor(Common::Color::Blue());
    original.SetBackSideTransparency(0.2f);
    original.SetGridData("density", ColorMapParameters("RedBlue", true, -1.0, 1.0, 3));
    // Copy returns the base type, so a cast is needed to reach the settings. Most values set here
    // differ from the defaults, so a member left out of the copy would show.
    std::unique_ptr<Command> copy(original.Copy());
    auto* c = dynamic_cast<CmdSurface*>(copy.get());
    ASSERT_TRUE(c);
    CString grid;
    ColorMapParameters params;
    c->GetGridData(grid, params);
    EXPECT_EQ(grid, "density");
    EXPECT_EQ(params, ColorMapParameters("RedBlue", true, -1.0, 1.0, 3));
    EXPECT_TRUE(c->IsBackSideColorApplied());
    EXPECT_TRUE(c->IsBackSideTransparencyApplied());
    EXPECT_EQ(c->GetBackSideColor(), Common::Color::Blue());
    EXPECT_EQ(c->GetCustomColor(), Common::Color::Red());
    EXPECT_EQ(c->GetRenderingStyle(), CmdSurface::Mesh);
    // Assigning from the copy, not from the original, checks both operations in a row.
    CmdSurface assigned;
    assigned = *c;
    EXPECT_DOUBLE_EQ(assigned.GetProbeRadius(), 1.8);
    EXPECT_FALSE(assigned.GetOpenSurface());
    EXPECT_EQ(assigned.GetName(), "Surface");
    EXPECT_TRUE(assigned.DisplayWaitCursor(nullptr));
    EXPECT_EQ(assigned.WantsCheckpoint(), 1);
    EXPECT_TRUE(original.ModifiesDocument());
}

class CmdSurfaceRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The molecules are placed 8 apart along x.
        water = Fixtures::AddWater(doc, {0, 0, 0});
        ethanol = Fixtures::AddEthanol(doc, {8, 0, 0});
    }
    TreeRoot& Root() { return *doc.GetTreeRoot(); }
    std::unique_ptr<CmdSurface> Make(const char* text) { return std::unique_ptr<CmdSurface>(CmdSurface::Create(text)); }
    SolidSurface* Run(CmdSurface& command)
    {
        // Returns null both when the command fails and when what it reports is not a solid
        // surface. The surface is looked up through the command, so no search of the document is
        // needed.
        if (!doc.ApplyCommand(command)) return nullptr;
        return dynamic_cast<SolidSurface*>(command.GetMonitor(&Root()));
    }
    int AtomCount() const { return int(Fixtures::AtomsOf(doc.GetTreeRoot()).size()); }

    ChemDoc doc;
    Molecule* water = nullptr;
    Molecule* ethanol = nullptr;
};

TEST_F(CmdSurfaceRunTest, SuitabilityFollowsSelectionAndOpenness)
{
    EXPECT_FALSE(Make("")->IsSuitable(&doc));  // open, nothing selected
    EXPECT_TRUE(Make("closed")->IsSuitable(&doc));
    // With one atom selected there is a patch to cut out and a remainder to cut it from, so open
    // and closed are both possible.
    Fixtures::AtomsOf(water)[0]->Select();
    EXPECT_TRUE(Make("")->IsSuitable(&doc));
    EXPECT_TRUE(Make("closed")->IsSuitable(&doc));
    Root().Select();
    EXPECT_FALSE(Make("")->IsSuitable(&doc));  // every atom selected: a closed surface only
    EXPECT_TRUE(Make("closed")->IsSuitable(&doc));
    // Without atoms not even a closed surface can be built, and a null document is refused in the
    // same way.
    ChemDoc empty;
    EXPECT_FALSE(Make("closed")->IsSuitable(&empty));
    EXPECT_FALSE(Make("closed")->IsSuitable(nullptr));
}

TEST_F(CmdSurfaceRunTest, ClosedSurfaceOverAllShownAtoms)
{
    auto command = Make("closed vdw");
    SolidSurface* surface = Run(*command);
    ASSERT_TRUE(surface);
    // Nothing is selected, so the shown atoms of both molecules are used. They have no single
    // molecule as owner, which puts the surface under the root.
    EXPECT_EQ(surface->GetParent(), &Root());
    EXPECT_FALSE(surface->IsOpen());
    OrdCollection atoms;
    surface->GetContextAtoms(atoms);
    EXPECT_EQ(atoms.GetSize(), AtomCount());
    EXPECT_EQ(surface->GetDisplayStyle(), SolidSurface::StyleVDW);
    EXPECT_GT(surface->GetArea(), 0.0);
    // A successful run raises the hint to this value, while a failed one leaves it at 0x1, as the
    // test on hidden input shows.
    EXPECT_EQ(command->GetUpdateHint(), 0x800001u);
    EXPECT_EQ(surface->GetColorSchemeWrapper().GetColorSchemeName(), "Interpolated Charge");
    // Gasteiger charges were computed for both molecules.
    EXPECT_LT(Fixtures::AtomsOf(water)[0]->GetPartialCharge(), 0.0);
    EXPECT_LT(Fixtures::FindAtom(ethanol, "O")->GetPartialCharge(), 0.0);
}

TEST_F(CmdSurfaceRunTest, SelectedAtomsGiveAnOpenOrClosedSurfaceAndKeepTheSelection)
{
    Atom* oxygen = Fixtures::AtomsOf(water)[0];
    oxygen->Select();
    auto open = Make("vdw");
    SolidSurface* patch = Run(*open);
    ASSERT_TRUE(patch);
    EXPECT_TRUE(oxygen->IsSelected());
    // All atoms used belong to the water, so the surface is placed under it and not under the
    // root.
    EXPECT_EQ(patch->GetParent(), water);
    EXPECT_TRUE(patch->IsOpen());
    OrdCollection given, shown;
    patch->GetContextAtoms(given);
    patch->GetSurroundingAtoms(shown);
    // The surface is built for the one selected atom, yet the surroundings include all atoms of
    // both molecules, since these can cover part of it.
    EXPECT_EQ(given.GetSize(), 1);
    EXPECT_EQ(shown.GetSize(), AtomCount());

    // Relies on the oxygen still being selected after the first run.
    auto closed = Make("vdw closed");
    SolidSurface* alone = Run(*closed);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->IsOpen());
    // The closed surface treats the oxygen as if it stood alone. The open patch loses the parts
    // covered by the bonded hydrogens, so its area is smaller.
    EXPECT_GT(alone->GetArea(), patch->GetArea());
    EXPECT_EQ(open->GetUpdateHint(), 0x800001u);
}

TEST_F(CmdSurfaceRunTest, HiddenOrUnusableInputGivesNoSurface)
{
    Atom* oxygen = Fixtures::AtomsOf(water)[0];
    oxygen->Select();
    // SetInvisible hides despite its false argument. A hidden molecule rules out its atoms even
    // though they are visible themselves.
    water->SetInvisible(false);  // the molecule alone: its atoms stay visible
    auto command = Make("closed");
    EXPECT_FALSE(doc.ApplyCommand(*command));
    EXPECT_EQ(command->GetUpdateHint(), 0x1u);

    // The reverse case: the molecule is shown again and the selected atom is hidden.
    water->SetVisible(false);
    oxygen->SetInvisible(false);
    auto hiddenAtom = Make("closed");
    EXPECT_FALSE(doc.ApplyCommand(*hiddenAtom));  // no usable atom is left: no owner

    oxygen->SetVisible(false);
    // The oxygen is visible and still selected, but this flag bars it from being used as input.
    // With a second atom selected the command succeeds and takes that one alone.
    oxygen->SetStateFlags(TreeNode::StateNoMonitorInput, true);
    Fixtures::AtomsOf(water)[1]->Select();
    auto flagged = Make("closed");
    SolidSurface* surface = Run(*flagged);
    ASSERT_TRUE(surface);
    OrdCollection atoms;
    surface->GetContextAtoms(atoms);
    ASSERT_EQ(atoms.GetSize(), 1);
    EXPECT_EQ(atoms.GetAt(0), Fixtures::AtomsOf(water)[1]);
}

TEST_F(CmdSurfaceRunTest, ColoursAndRenderingReachTheSurface)
{
    auto custom = Make("closed color 255 0 0 transparent");
    // Set through the command, as the text cannot express them. Each setter also enables its side
    // of the setting on the finished surface.
    custom->SetBackSideColor(Common::Color::Blue());
    custom->SetBackSideTransparency(0.25f);
    SolidSurface* red = Run(*custom);
    ASSERT_TRUE(red);
    for (const Common::Color& c : red->GetVertexColors()) ASSERT_EQ(c, Common::Color::Red());
    EXPECT_TRUE(red->GetTransparent());
    EXPECT_FLOAT_EQ(red->GetTransparencyLevel(), 1.0f);  // the level a text gives
    EXPECT_TRUE(red->GetBackSideColorEnabled());
    EXPECT_EQ(red->GetBackSideColor(), Common::Color::Blue());
    EXPECT_TRUE(red->GetBackSideTransparencyEnabled());
    EXPECT_FLOAT_EQ(red->GetBackSideTransparencyLevel(), 0.25f);

    // Each run adds a new surface, so the transparency of the red one must not carry over to this
    // one.
    auto mesh = Make("closed mesh colorscheme \"atom color\"");
    SolidSurface* meshed = Run(*mesh);
    ASSERT_TRUE(meshed);
    EXPECT_TRUE(meshed->GetDisplayAsWireMesh());
    EXPECT_FALSE(meshed->GetTransparent());
    EXPECT_EQ(meshed->GetColorSchemeWrapper().GetColorSchemeName(), "Atom Color");

    // An unknown scheme name is accepted by the parser and does not stop the run. The surface is
    // built but has no valid colour scheme.
    auto unknown = Make("closed colorscheme Nothing");
    SolidSurface* plain = Run(*unknown);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->HasValidColorScheme());
}

TEST_F(CmdSurfaceRunTest, GridSchemeNeedsTheNamedGrid)
{
    auto grid = std::make_shared<VolumeGrid>(4, 4, 4, Geometry::Point3d(-2, -2, -2), Geometry::Point3d(1, 1, 1));
    (new IsosurfaceObject(&Root(), grid))->SetLabel("density");
    // With the wrong name the surface is still built and has one colour per vertex, but it does
    // not get the grid scheme.
    for (const char* name : {"density", "missing"}) {
        auto command = Make("closed colorscheme grid");
        // The text can name the grid scheme but not the grid, so the grid name has to be supplied
        // here.
        command->SetGridData(name, ColorMapParameters());
        SolidSurface* surface = Run(*command);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->IsColorSchemeA(GridColorScheme::classType), std::string(name) == "density");
        EXPECT_EQ(surface->GetVertexColors().size(), surface->GetMesh().vertices.size());
    }
}

TEST_F(CmdSurfaceRunTest, ARepeatedRunRebuildsOverTheCapturedAtoms)
{
    Atom* oxygen = Fixtures::AtomsOf(water)[0];
    oxygen->Select();
    auto command = Make("closed vdw");
    SolidSurface* first = Run(*command);
    ASSERT_TRUE(first);
    const double area = first->GetArea();
    // Moves the selection to the other molecule between the runs. The command must ignore this and
    // use the atoms captured the first time, hence the same area and the water as parent.
    Root().UnSelect();
    Fixtures::AtomsOf(ethanol)[0]->Select();
    SolidSurface* second = Run(*command);
    ASSERT_TRUE(second);
    // A repeat creates another surface instead of reusing the first.
    EXPECT_NE(first, second);
    EXPECT_DOUBLE_EQ(second->GetArea(), area);
    EXPECT_EQ(second->GetParent(), water);
}

TEST(CmdSurfaceMapTest, FillColorMapSpansTheGrid)
{
    auto grid = std::make_shared<VolumeGrid>(2, 2, 1, Geometry::Point3d(), Geometry::Point3d(1, 1, 1));
    // The two values set here are the lowest and highest in the grid, so they must become the ends
    // of the map, with red at the low end and blue at the high end.
    grid->SetValue(0, 0, 0, -3.0f);
    grid->SetValue(1, 1, 0, 5.0f);
    const TestableSurface command;
    GraphicsCore::ColorMap map;
    command.FillColorMap(VolumeWrapper(grid), map);
    EXPECT_FLOAT_EQ(map.GetBegin(), -3.0f);
    EXPECT_FLOAT_EQ(map.GetEnd(), 5.0f);
    EXPECT_EQ(map.GetLowColor(), Common::Color::Red());
    EXPECT_EQ(map.GetMiddleColor(), Common::Color::White());
    EXPECT_EQ(map.GetHighColor(), Common::Color::Blue());
    // The same map is passed in again on purpose: an empty volume must overwrite the old range of
    // -3 to 5 with 0 to 0, not leave it in place.
    command.FillColorMap(VolumeWrapper(), map);
    EXPECT_EQ(map.GetBegin(), 0.0);
    EXPECT_EQ(map.GetEnd(), 0.0);
}

} // namespace
