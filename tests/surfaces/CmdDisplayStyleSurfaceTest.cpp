/*
 * Exercises a command that restyles the molecular surfaces of a document, along three paths:
 * parsing it from text, applying it to surfaces, and filling it from surfaces that already exist.
 * The grammar tests need no document and read the parsed values straight from the command. The run
 * tests use a water with two surfaces over the same atoms, pass the command to ApplyCommand, then
 * read the result from the surfaces and the update hint from the command. Settings made on a
 * command must therefore come before ApplyCommand, and hint checks after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/core/TreeRoot.h"
#include "styles/CmdDisplayStyleSurface.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleSurface;

namespace {

// Takes ownership of the raw pointer that Create returns, so the command is freed when the test
// scope ends. A null text is passed on unchanged.
std::unique_ptr<CmdDisplayStyleSurface> Make(const char* text)
{
    return std::unique_ptr<CmdDisplayStyleSurface>(CmdDisplayStyleSurface::Create(text));
}

TEST(CmdDisplayStyleSurfaceGrammarTest, StyleWordsAndSchemeClauses)
{
    // The expected parse of one text. With a null scheme the name itself is not compared, just the
    // fact that no scheme is defined.
    struct Case {
        const char* text;
        int style;
        const char* scheme;  // null: no scheme defined
        const char* grid;
        bool autoMinMax;
        bool mapping;
    };
    // An unknown word of 5000 characters must end in the same fallback, style 1, as the short
    // unknown word "Banana".
    const std::string longWord(5000, 'q');
    // Style words match in any case, and a missing or unknown one gives style 1. Spectrum counts
    // as a colour mapping inside a ColorScheme clause but not after a bare style word. The
    // automatic range goes off when both ends are given: "Min 0" alone keeps it on, "Min 0 Max 2"
    // turns it off, even for Hydropathy, which has no Spectrum and so no mapping.
    const Case cases[] = {
        {"", 1, nullptr, "", false, false},
        {"None", 0, nullptr, "", false, false},
        {"solvent", 1, nullptr, "", false, false},
        {"SOFT", 2, nullptr, "", false, false},
        {"vdw Spectrum BlueRed", 3, nullptr, "", false, false},
        {"Banana", 1, nullptr, "", false, false},
        {longWord.c_str(), 1, nullptr, "", false, false},
        {"ColorScheme", 1, nullptr, "", false, false},
        {"ColorScheme \"Atom Charge\"", 1, "Atom Charge", "", true, false},
        {"ColorScheme Grid density Spectrum BlueRed Min 0", 1, "Grid", "density", true, true},
        {"ColorScheme Grid density Spectrum BlueRed Min 0 Max 2", 1, "Grid", "density", false, true},
        {"ColorScheme Hydropathy Min 0 Max 2", 1, "Hydropathy", "", false, false},
    };
    for (const Case& c : cases) {
        // The trace is cut to 40 characters so that a failure on the long word does not flood the
        // log.
        SCOPED_TRACE(std::string(c.text).substr(0, 40));
        auto command = Make(c.text);
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->IsStyleDefined());
        EXPECT_EQ(command->GetStyle(), c.style);
        EXPECT_EQ(command->IsSchemeDefined(), c.scheme != nullptr);
        if (c.scheme) {
            EXPECT_EQ(command->GetSchemeName(), c.scheme);
        }
        EXPECT_EQ(command->GetGrid(), c.grid);
        // Parsing "Grid density" stores the name but does not mark the grid as defined. That takes
        // SetGrid or the constructor with a grid name, which is why the grid tests below call
        // SetGrid after Make.
        EXPECT_FALSE(command->IsGridDefined());
        EXPECT_EQ(command->GetAutoMinMax(), c.autoMinMax);
        EXPECT_EQ(command->IsColorMappingDefined(), c.mapping);
        EXPECT_FALSE(command->IsProbeRadiusDefined());
        EXPECT_FALSE(command->IsDisplayLegendDefined());
    }
    EXPECT_TRUE(Make(nullptr));
}

TEST(CmdDisplayStyleSurfaceGrammarTest, SchemeNamesAndProbeRadiusLimits)
{
    const char* names[] = {"Atom Charge", "Atom Color", "Interpolated Charge", "Parent Color"};
    // The cast ties the numeric order of the enumerators to the names: 0 is "Atom Charge" and 3 is
    // "Parent Color". Reordering the enum breaks this check.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CmdDisplayStyleSurface::GetColorSchemeName(CmdDisplayStyleSurface::ColorScheme(i)), names[i]);
    // One past the last enumerator and one before the first both give an empty name.
    EXPECT_EQ(CmdDisplayStyleSurface::GetColorSchemeName(CmdDisplayStyleSurface::ColorScheme(4)), "");
    EXPECT_EQ(CmdDisplayStyleSurface::GetColorSchemeName(CmdDisplayStyleSurface::ColorScheme(-1)), "");

    // Both limits are inclusive: 0.1 and 5.0 pass, 0.09 and 5.01 do not. NaN has its own row
    // because it compares false with everything, so a check written as "below minimum or above
    // maximum" would let it through.
    const std::pair<double, bool> radii[] = {{0.1, true},  {5.0, true},  {1.4, true},         {0.09, false},
                                             {5.01, false}, {-1.0, false}, {std::nan(""), false}, {INFINITY, false}};
    for (const auto& [radius, valid] : radii) EXPECT_EQ(CmdDisplayStyleSurface::ValidateProbeRadius(radius), valid) << radius;
    EXPECT_EQ(CmdDisplayStyleSurface::GetProbeRadiusMinimum(), 0.1);
    EXPECT_EQ(CmdDisplayStyleSurface::GetProbeRadiusMaximum(), 5.0);

    // A command built from a scheme falls back to style 1, as a text without a style word does,
    // but here the grid name counts as defined.
    const CmdDisplayStyleSurface byScheme(CmdDisplayStyleSurface::ParentColor, "density");
    EXPECT_EQ(byScheme.GetStyle(), 1);
    EXPECT_TRUE(byScheme.IsGridDefined());
    EXPECT_EQ(CmdDisplayStyleSurface(SolidSurface::StyleSoft).GetStyle(), 2);
}

class CmdDisplayStyleSurfaceRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        water = Fixtures::AddWater(doc);
        OrdCollection atoms;
        for (Atom* a : Fixtures::AtomsOf(water)) atoms.Add(a);
        // Two surfaces over the same atoms let the tests tell "applied to the first surface" from
        // "applied to both". They start as VDW, a style that none of the commands applied below
        // sets, so a changed style is visible.
        first = new SolidSurface(water, atoms);
        second = new SolidSurface(water, atoms);
        first->SetDisplayStyle(SolidSurface::StyleVDW, true);
        second->SetDisplayStyle(SolidSurface::StyleVDW, true);
    }
    TreeRoot& Root() { return *doc.GetTreeRoot(); }

    ChemDoc doc;
    Molecule* water = nullptr;
    SolidSurface* first = nullptr;
    SolidSurface* second = nullptr;
};

TEST_F(CmdDisplayStyleSurfaceRunTest, AppliesSettingsToEverySurface)
{
    // Legend and transparency are switched on for one surface beforehand. The command mentions
    // neither, yet both must be off afterwards, because a run writes the command's own values for
    // them too.
    first->SetDisplayLegend(true);
    first->SetTransparent(true);
    auto command = Make("soft");
    ASSERT_TRUE(command->IsSuitable(&doc));
    command->SetWireMesh(true);
    command->SetProbeRadius(7.0);  // out of the dialog's range, still applied
    command->SetBackSideColorEnabled(true);
    command->SetBackSideColor(Common::Color::Red());
    command->SetBackSideTransparencyEnabled(true);
    command->SetBackSideTransparency(0.3f);
    ASSERT_TRUE(doc.ApplyCommand(*command));
    for (SolidSurface* s : {first, second}) {
        EXPECT_EQ(s->GetDisplayStyle(), SolidSurface::StyleSoft);
        EXPECT_FALSE(s->GetDisplayLegend());
        EXPECT_FALSE(s->GetTransparent());
        EXPECT_FLOAT_EQ(s->GetTransparencyLevel(), 0.5f);
        EXPECT_TRUE(s->GetDisplayAsWireMesh());
        EXPECT_EQ(s->GetProbeRadius(), 7.0);
        EXPECT_EQ(s->GetBackSideColor(), Common::Color::Red());
        EXPECT_FLOAT_EQ(s->GetBackSideTransparencyLevel(), 0.3f);
    }
    // A back side colour does not add to the hint. The runs below that set a main colour or a
    // scheme expect 0x801 instead.
    EXPECT_EQ(command->GetUpdateHint(), 0x1u);
    EXPECT_EQ(command->WantsCheckpoint(), 1);
}

TEST_F(CmdDisplayStyleSurfaceRunTest, ProbeRadiusThatIsNoPositiveNumberIsNotApplied)
{
    // A bad radius does not fail the command: the run succeeds and just the radius is skipped. The
    // surface still holds the default because the fixture sets no radius. Compare 7.0 above, which
    // is outside the validated range but positive and finite, and is applied.
    for (double bad : {std::nan(""), -1.0, 0.0, double(INFINITY)}) {
        auto command = Make("solvent");
        command->SetProbeRadius(bad);
        ASSERT_TRUE(doc.ApplyCommand(*command));
        EXPECT_EQ(first->GetProbeRadius(), SolidSurface::kDefaultProbeRadius);
    }
}

TEST_F(CmdDisplayStyleSurfaceRunTest, SurfaceWithoutItemsKeepsItsStyleButTakesColours)
{
    // This surface has no atoms. It starts as VDW so that a skipped style change can be told from
    // an applied "soft", while the colour must still arrive.
    auto* empty = new SolidSurface(water, OrdCollection());
    empty->SetDisplayStyle(SolidSurface::StyleVDW, true);
    auto command = Make("soft");
    command->SetColor(Common::Color::Blue());
    ASSERT_TRUE(doc.ApplyCommand(*command));
    EXPECT_EQ(empty->GetDisplayStyle(), SolidSurface::StyleVDW);
    EXPECT_EQ(empty->GetColor(), Common::Color::Blue());
    EXPECT_EQ(first->GetDisplayStyle(), SolidSurface::StyleSoft);
    EXPECT_EQ(command->GetUpdateHint(), 0x801u);
}

TEST_F(CmdDisplayStyleSurfaceRunTest, SchemeNamesSelectSurfaceSchemesInAnyCase)
{
    auto plain = Make("ColorScheme \"atom charge\"");
    ASSERT_TRUE(doc.ApplyCommand(*plain));
    const ColorScheme* held = first->GetColorSchemeWrapper().GetColorScheme();
    // The class is checked before the static_cast below, which performs no check of its own.
    // Without a Spectrum clause the scheme carries no mapping parameters.
    ASSERT_TRUE(held && held->GetClassType() == ColorSchemeAtomCharge::classType);
    EXPECT_FALSE(static_cast<const ColorSchemeAtomCharge*>(held)->HasParameters());
    EXPECT_EQ(plain->GetUpdateHint(), 0x801u);

    auto mapped = Make("ColorScheme \"ATOM CHARGE\" Spectrum RedBlue Min -1 Max 1");
    ASSERT_TRUE(doc.ApplyCommand(*mapped));
    const auto* scheme = static_cast<const ColorSchemeAtomCharge*>(first->GetColorSchemeWrapper().GetColorScheme());
    ASSERT_TRUE(scheme && scheme->HasParameters());
    // Palette, -1 and 1 come from the text, and giving both ends turns the automatic range off.
    // The final 4 is not in the text, so it is a value supplied by the code.
    EXPECT_EQ(scheme->GetColorMapParameters(), ColorMapParameters("RedBlue", false, -1.0, 1.0, 4));
    EXPECT_EQ(first->GetDisplayStyle(), SolidSurface::StyleSolvent);  // a scheme text keeps the style defined

    for (const char* name : {"Atom Color", "Parent Color", "Interpolated Charge"}) {
        auto command = Make((std::string("ColorScheme \"") + name + "\"").c_str());
        ASSERT_TRUE(doc.ApplyCommand(*command));
        // Reads the name back from the second surface, which shows that the scheme reaches more
        // than the first one found.
        EXPECT_EQ(second->GetColorSchemeWrapper().GetColorSchemeName(), name);
    }
}

TEST_F(CmdDisplayStyleSurfaceRunTest, PropertyAndGridColouring)
{
    // Hydrogens get 1 and the oxygen 5, so the automatic range of the mapping must come out as 1
    // to 5.
    for (Atom* a : Fixtures::AtomsOf(water)) a->SetProperty("Depth", a->IsHydrogen() ? 1.0 : 5.0);
    // "Depth" is not one of the built-in scheme names, so it is taken as the name of an atom
    // property.
    auto byProperty = Make("ColorScheme Depth");
    ASSERT_TRUE(doc.ApplyCommand(*byProperty));
    ASSERT_TRUE(first->IsColorSchemeA(AtomicColorScheme::classType));
    EXPECT_FLOAT_EQ(byProperty->GetColorMapParameters().GetMin(), 1.0f);  // automatic range
    EXPECT_FLOAT_EQ(byProperty->GetColorMapParameters().GetMax(), 5.0f);
    const auto& colours = first->GetVertexColors();
    const auto& tags = first->GetMesh().vertexTags;
    // Vertices that share the tag of vertex 0 must share its colour exactly, with no blending
    // towards neighbours. Colours and tags are parallel arrays, indexed by vertex.
    for (size_t v = 1; v < colours.size(); ++v)
        if (tags[v] == tags[0]) {
            ASSERT_EQ(colours[v], colours[0]);
        }

    // Four nodes per axis from -3 in steps of 2 reach +3, so the grid encloses the water. The two
    // values set below become the ends of the colour map, -2 and 6.
    auto grid = std::make_shared<VolumeGrid>(4, 4, 4, Geometry::Point3d(-3, -3, -3), Geometry::Point3d(2, 2, 2));
    grid->SetValue(0, 0, 0, -2.0f);
    grid->SetValue(3, 3, 3, 6.0f);
    (new IsosurfaceObject(&Root(), grid))->SetLabel("esp");
    auto byGrid = Make("ColorScheme Grid esp");
    byGrid->SetGrid("esp");
    ASSERT_TRUE(doc.ApplyCommand(*byGrid));
    EXPECT_EQ(GridColorSchemes::GetGridName(first), "esp");
    EXPECT_FLOAT_EQ(byGrid->GetColorMap().GetBegin(), -2.0f);
    EXPECT_FLOAT_EQ(byGrid->GetColorMap().GetEnd(), 6.0f);
    EXPECT_EQ(byGrid->GetUpdateHint(), 0x801u);

    // A grid name that is not found does not fail the command. The surface keeps the grid scheme
    // from the previous run.
    auto missing = Make("ColorScheme Grid nowhere");
    missing->SetGrid("nowhere");
    ASSERT_TRUE(doc.ApplyCommand(*missing));
    EXPECT_EQ(GridColorSchemes::GetGridName(first), "esp");  // unchanged
}

TEST_F(CmdDisplayStyleSurfaceRunTest, InitialValuesTakeWhatAllSurfacesShare)
{
    // The two surfaces now differ in legend and probe radius and agree on transparency. A mixed
    // legend is reported as defined and off, a mixed radius as undefined, and the shared 0.4 is
    // taken over.
    first->SetDisplayLegend(true);
    first->SetProbeRadius(1.2);
    second->SetProbeRadius(1.6);
    first->SetTransparencyLevel(0.4f);
    second->SetTransparencyLevel(0.4f);
    CmdDisplayStyleSurface command;
    command.SetInitialValues(&Root());
    EXPECT_TRUE(command.IsDisplayLegendDefined());
    EXPECT_FALSE(command.GetDisplayLegend());
    EXPECT_FALSE(command.IsProbeRadiusDefined());
    EXPECT_FLOAT_EQ(command.GetTransparencyLevel(), 0.4f);
    EXPECT_TRUE(command.IsStyleDefined());
    EXPECT_EQ(command.GetStyle(), SolidSurface::StyleVDW);
    EXPECT_FALSE(command.IsGridValid());  // no grid in the document
    EXPECT_TRUE(command.IsDisplayStyleValid());

    // Makes the radii equal and gives both surfaces one scheme, so that a second command can find
    // shared values. The extra surface without atoms has the same radius, so 1.2 stays shared, but
    // the style, scheme and radius choices become invalid.
    second->SetProbeRadius(1.2);
    ColorSchemeSurfaceParentColor().ApplyScheme(first, true);
    ColorSchemeSurfaceParentColor().ApplyScheme(second, true);
    (new IsosurfaceObject(&Root(), std::make_shared<VolumeGrid>(2, 2, 2, Geometry::Point3d(), Geometry::Point3d(1, 1, 1))))
        ->SetLabel("esp");
    (new SolidSurface(water, OrdCollection()))->SetProbeRadius(1.2);  // monitors nothing
    CmdDisplayStyleSurface again;
    again.SetInitialValues(&Root());
    EXPECT_TRUE(again.IsProbeRadiusDefined());
    EXPECT_EQ(again.GetProbeRadius(), 1.2);
    EXPECT_TRUE(again.IsGridValid());
    ASSERT_EQ(again.GetGridList().GetSize(), 1);
    EXPECT_FALSE(again.IsDisplayStyleValid());
    EXPECT_FALSE(again.IsColorSchemeValid());
    EXPECT_FALSE(again.IsProbeRadiusValid());

    // Copying keeps the grid list but not the validity flags: they return to their initial values,
    // the opposite of what the source holds for grid and style.
    const CmdDisplayStyleSurface copy(again);
    EXPECT_FALSE(copy.IsGridValid());
    EXPECT_TRUE(copy.IsDisplayStyleValid());
    EXPECT_EQ(copy.GetGridList().GetSize(), 1);
}

TEST_F(CmdDisplayStyleSurfaceRunTest, SharedSchemeBecomesTheSchemeName)
{
    ColorSchemeSurfaceParentColor().ApplyScheme(first, true);
    ColorSchemeSurfaceParentColor().ApplyScheme(second, true);
    CmdDisplayStyleSurface command;
    command.SetInitialValues(&Root());
    EXPECT_EQ(command.GetSchemeName(), "Parent Color");

    // Once the two schemes differ, no scheme is reported, rather than that of the first surface.
    ColorSchemeSurfaceAtomColor().ApplyScheme(second, true);
    CmdDisplayStyleSurface differing;
    differing.SetInitialValues(&Root());
    EXPECT_FALSE(differing.IsSchemeDefined());
}

} // namespace
