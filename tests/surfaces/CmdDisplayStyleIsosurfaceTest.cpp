/*
 * Checks the isosurface display command from its helpers up to its effect on a document. The
 * histogram and grammar tests work on bare values and texts, while the run tests use a fixture
 * with two isosurfaces that share one grid. There a command is created from text, given further
 * settings through its setters and applied through the document, after which both the objects and
 * the command's own state are examined. Selection matters: with nothing selected a command reaches
 * all isosurfaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/surfaces/IsosurfaceDisplay.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "styles/CmdDisplayStyleIsosurface.h"

using namespace Veltrane;
using Geometry::Point3d;
using Veltrane_Commands::CmdDisplayStyleIsosurface;
using Veltrane_Commands::GetVolumeHistogram;

namespace {

// NaN compares false with everything, so a minimum search that simply starts from the first value
// would never leave it; the "NaN first" row relies on this.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Lays the values along x with one point in y and z, so the grid has exactly as many points as the
// list; an empty list gives a grid without points.
std::shared_ptr<VolumeGrid> GridOf(const std::vector<float>& values)
{
    auto grid = std::make_shared<VolumeGrid>(int(values.size()), 1, 1, Point3d(), Point3d(1, 1, 1));
    for (size_t i = 0; i < values.size(); ++i) grid->SetValue(int(i), 0, 0, values[i]);
    return grid;
}

TEST(VolumeHistogramTest, CountsFiniteValuesInsideTheBins)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        int bins;
        float min, max;
        std::vector<int> counts;
    };
    // The maximum belongs to the last bin: values 0 to 3 in two bins of width 1.5 give {2, 2}. A
    // value on an inner edge goes to the upper bin, so in the "extremes" row 0 joins the maximum
    // and the counts are {1, 2}; the range there, 6.8e38, is too large for a float. Equal values
    // have no width to divide and leave all 32 bins at zero.
    const Case cases[] = {
        {"four values, two bins", {0, 1, 2, 3}, 2, 0, 3, {2, 2}},
        {"all equal", std::vector<float>(10, 5.0f), 32, 5, 5, std::vector<int>(32, 0)},
        {"no points", {}, 32, 0, 0, {}},
        {"NaN first", {kNan, 1, 2, 3}, 2, 1, 3, {1, 2}},
        {"infinities", {kInf, -kInf, 1, 2}, 2, 1, 2, {1, 1}},
        {"all NaN", {kNan, kNan}, 4, 0, 0, {0, 0, 0, 0}},
        {"no bins", {0, 1}, 0, 0, 1, {}},
        {"extremes", {-3.4e38f, 3.4e38f, 0}, 2, -3.4e38f, 3.4e38f, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float min = 0.0f, max = 0.0f;
        Common::LegacyArray<int> counts;
        GetVolumeHistogram(*GridOf(c.values), 0, min, max, c.bins, counts);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(counts.GetVector(), c.counts);
    }
    // The 7 is a marker: for a component the grid does not have, the minimum must stay as it was
    // and the counts empty.
    float min = 7.0f, max = 7.0f;
    Common::LegacyArray<int> counts;
    GetVolumeHistogram(*GridOf({1, 2}), 3, min, max, 4, counts);  // no such component
    EXPECT_EQ(min, 7.0f);
    EXPECT_TRUE(counts.IsEmpty());
}

TEST(CmdDisplayStyleIsosurfaceGrammarTest, StyleWordsAndSchemeClauses)
{
    struct Case {
        const char* text;
        bool styleDefined;
        int style;
        const char* scheme;
        const char* grid;
        bool mapping;
    };
    // Declared before the table because a row keeps only the pointer from c_str(), so the string
    // must outlive the loop.
    const std::string longWord(5000, 'z');
    // Off, solid, triangle mesh, quad mesh and volume map to 0 to 4 in any case. Blank text, or
    // ColorScheme with no name, selects style 2, while an unknown word still yields a command,
    // only without a style. A colour mapping needs a spectrum: the last row has Min and Max but no
    // Spectrum and defines none.
    const Case cases[] = {
        {"", true, 2, nullptr, "", false},
        {"   ", true, 2, nullptr, "", false},
        {"off", true, 0, nullptr, "", false},
        {"SOLID", true, 1, nullptr, "", false},
        {"TriangleMesh", true, 2, nullptr, "", false},
        {"quadmesh", true, 3, nullptr, "", false},
        {"Volume Bands 3", true, 4, nullptr, "", false},
        {"Banana", false, 0, nullptr, "", false},
        {longWord.c_str(), false, 0, nullptr, "", false},
        {"ColorScheme", true, 2, nullptr, "", false},
        {"ColorScheme Grid density Spectrum RedBlue Min -1 Max 1", false, 0, "Grid", "density", true},
        {"ColorScheme Grid density Min -1 Max 1", false, 0, "Grid", "density", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 40));
        std::unique_ptr<CmdDisplayStyleIsosurface> command(CmdDisplayStyleIsosurface::Create(c.text));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->IsStyleDefined(), c.styleDefined);
        // The style number is compared only if one is defined; in the other rows the 0 is a
        // filler.
        if (c.styleDefined) {
            EXPECT_EQ(command->GetStyle(), c.style);
        }
        EXPECT_EQ(command->IsSchemeDefined(), c.scheme != nullptr);
        EXPECT_EQ(command->GetGrid(), c.grid);
        // Naming a grid in the text stores the name, yet the grid does not count as defined, even
        // in the rows where a name is given.
        EXPECT_FALSE(command->IsGridDefined());
        EXPECT_EQ(command->IsColorMappingDefined(), c.mapping);
        EXPECT_FALSE(command->GetAutoMinMax());
    }
    std::unique_ptr<CmdDisplayStyleIsosurface> mapped(
        CmdDisplayStyleIsosurface::Create("ColorScheme Grid density Spectrum RedBlue Min -1 Max 1"));
    // The text has no Bands clause, so the 4 must come from the default.
    EXPECT_EQ(mapped->GetColorMapParameters(), ColorMapParameters("RedBlue", false, -1.0, 1.0, 4));
}

// A new fixture object is made for each test, so the document and its isosurfaces start fresh.
class CmdDisplayStyleIsosurfaceRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        density = GridOf({-1, 0, 2, 4});
        // Kept out of the tree here; the test that needs a second grid adds an isosurface for it.
        other = GridOf({10, 20});
        first = new IsosurfaceObject(doc.GetTreeRoot(), density);
        first->SetLabel("density");
        second = new IsosurfaceObject(doc.GetTreeRoot(), density);
        second->SetLabel("density 2");
    }
    TreeRoot& Root() { return *doc.GetTreeRoot(); }

    ChemDoc doc;
    std::shared_ptr<VolumeGrid> density, other;
    IsosurfaceObject* first = nullptr;
    IsosurfaceObject* second = nullptr;
};

TEST_F(CmdDisplayStyleIsosurfaceRunTest, AppliesOnlyDefinedSettings)
{
    // Values that differ from what the next commands set, so an untouched setting can be told from
    // an overwritten one.
    first->DisplaySettings().lineWidth = 3.0f;
    first->SetDisplayStyle(3);
    std::unique_ptr<CmdDisplayStyleIsosurface> nothing(CmdDisplayStyleIsosurface::Create("Banana"));
    ASSERT_TRUE(nothing->IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(*nothing));
    EXPECT_EQ(first->GetDisplayStyle(), 3);
    EXPECT_EQ(first->GetDisplaySettings().lineWidth, 3.0f);
    // Even a command that changes nothing asks for the basic update 0x1.
    EXPECT_EQ(nothing->GetUpdateHint(), 0x1u);

    std::unique_ptr<CmdDisplayStyleIsosurface> solid(CmdDisplayStyleIsosurface::Create("Solid"));
    solid->SetLineWidth(2.0f);
    solid->SetIsovalue(0.5f);
    solid->SetBoundary(true);
    solid->SetTransparencyLevel(0.25f);
    solid->SetBackSideColorEnabled(true);
    solid->SetBackSideColor(Common::Color::Red());
    solid->SetVolumetricDisplayProperties(1.0f, 2.0f, true, Common::ColorArray(), 0.25f, {true, false});
    solid->SetColor(Common::Color::Blue());
    ASSERT_TRUE(doc.ApplyCommand(*solid));
    // Nothing is selected, so both isosurfaces must have taken every setting.
    for (IsosurfaceObject* iso : {first, second}) {
        const IsosurfaceDisplay d = iso->GetDisplaySettings();
        EXPECT_EQ(iso->GetDisplayStyle(), 1);
        EXPECT_EQ(d.lineWidth, 2.0f);
        EXPECT_EQ(d.isovalue, 0.5f);
        EXPECT_TRUE(d.boundary);
        EXPECT_EQ(d.transparencyLevel, 0.25f);
        EXPECT_EQ(d.backSideColor, Common::Color::Red());
        EXPECT_EQ(d.volumetric.switches, std::vector<bool>({true, false}));
        EXPECT_EQ(iso->GetColor(), Common::Color::Blue());
    }
    // This is 0x1 plus the bit 0x800, which the empty command did not have.
    EXPECT_EQ(solid->GetUpdateHint(), 0x801u);
}

TEST_F(CmdDisplayStyleIsosurfaceRunTest, GridColoursFillTheColourMapUnlessOneWasGiven)
{
    // The unknown word leaves the style undefined, so the grid colours are the only thing this
    // command applies.
    std::unique_ptr<CmdDisplayStyleIsosurface> command(CmdDisplayStyleIsosurface::Create("Banana"));
    command->UseGridColors("density", ColorMapParameters());
    first->Select();
    ASSERT_TRUE(doc.ApplyCommand(*command));
    EXPECT_TRUE(first->IsColorSchemeA(GridColorScheme::classType));
    // No colour map was set, so the run takes the range from the density values, -1 to 4, and
    // stores it in the command.
    EXPECT_FLOAT_EQ(command->GetColorMap().GetBegin(), -1.0f);
    EXPECT_FLOAT_EQ(command->GetColorMap().GetEnd(), 4.0f);
    EXPECT_EQ(command->GetUpdateHint(), 0x801u);

    GraphicsCore::ColorMap given;
    given.SetBeginEnd(100.0, 200.0);
    // A map set by the caller must survive the next run of the same command instead of being
    // replaced by the grid's range.
    command->SetColorMap(given);
    ASSERT_TRUE(doc.ApplyCommand(*command));
    EXPECT_EQ(command->GetColorMap().GetBegin(), 100.0);
    // After the copy constructor and Copy(), the run fills the map from the grid again and begins
    // at -1, not 100, so the given map is not carried along.
    const CmdDisplayStyleIsosurface copy(*command);
    std::unique_ptr<Command> run(copy.Copy());
    ASSERT_TRUE(doc.ApplyCommand(*run));
    EXPECT_FLOAT_EQ(static_cast<CmdDisplayStyleIsosurface*>(run.get())->GetColorMap().GetBegin(), -1.0f);

    std::unique_ptr<CmdDisplayStyleIsosurface> missing(CmdDisplayStyleIsosurface::Create("Banana"));
    missing->UseGridColors("nowhere", ColorMapParameters());
    // An unknown grid name is no failure: the command runs and its colour map stays at the
    // default.
    ASSERT_TRUE(doc.ApplyCommand(*missing));
    EXPECT_EQ(missing->GetUpdateHint(), 0x801u);  // added whether or not the grid was found
    EXPECT_EQ(missing->GetColorMap(), GraphicsCore::ColorMap());

    // Filling works on the map passed in, whatever the command holds. A constant grid gives an
    // empty range at its value, and the same map is reused so that the grid without points has to
    // overwrite 3 with 0.
    GraphicsCore::ColorMap flat;
    command->FillColorMap(VolumeWrapper(GridOf({3, 3, 3})), flat);
    EXPECT_EQ(flat.GetBegin(), 3.0);
    EXPECT_EQ(flat.GetEnd(), 3.0);
    command->FillColorMap(VolumeWrapper(GridOf({})), flat);
    EXPECT_EQ(flat.GetBegin(), 0.0);
    EXPECT_EQ(flat.GetEnd(), 0.0);
}

TEST_F(CmdDisplayStyleIsosurfaceRunTest, InitialValuesOfOneAndOfSeveralIsosurfaces)
{
    first->DisplaySettings().lineWidth = 2.0f;
    first->DisplaySettings().volumetric.transparencyLevel = 0.3f;
    (new IsosurfaceObject(&Root(), other))->SetLabel("other");
    // With exactly one isosurface selected, the command can take its starting values from that
    // object.
    first->Select();
    CmdDisplayStyleIsosurface one;
    one.SetInitialValues(&Root());
    EXPECT_TRUE(one.IsLineWidthDefined());
    EXPECT_EQ(one.GetLineWidth(), 2.0f);
    ASSERT_TRUE(one.IsHistogramDefined());
    Common::LegacyArray<int> counts;
    float min = 0, max = 0;
    one.GetHistogramProperties(counts, min, max);
    // The histogram taken for the dialog values has 100 bins and spans the selected object's grid,
    // -1 to 4.
    EXPECT_EQ(counts.GetSize(), 100);
    EXPECT_EQ(min, -1.0f);
    EXPECT_EQ(max, 4.0f);
    EXPECT_TRUE(one.IsVolumetricDisplayDefined());
    EXPECT_FLOAT_EQ(one.GetTransparencyLevel(), 0.3f);
    // The other isosurface on the same grid is left out; the one on another grid is offered.
    ASSERT_EQ(one.GetGridList().GetSize(), 1);
    EXPECT_EQ(one.GetGridList()[0], "other");
    EXPECT_TRUE(one.IsGridValid());

    // Clearing the selection brings all three isosurfaces into play, so none of the values read
    // from a single object may be offered.
    Root().UnSelect();
    CmdDisplayStyleIsosurface several;
    several.SetInitialValues(&Root());
    EXPECT_FALSE(several.IsLineWidthDefined());
    EXPECT_FALSE(several.IsHistogramDefined());
    EXPECT_FALSE(several.IsVolumetricDisplayDefined());
    EXPECT_FALSE(several.IsGridValid());  // every isosurface is chosen: no other grid
}

} // namespace
