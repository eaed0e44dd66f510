// Colouring binding sites, cells, labels, isosurfaces and molecular surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "coloring/CmdColorBindingSite.h"
#include "coloring/CmdColorIsosurface.h"
#include "coloring/CmdColorSurface.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/Surfaces.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Runs colouring commands on small documents built in memory, then checks the result of the call,
// the update hint and the colours or settings left on the objects. The surface tests share one
// two-atom fixture and compare each vertex colour with the atom that its mesh tag leads to. Other
// checks apply nothing: they look at which settings a command counts as defined after its setters,
// UndefineAll or SetInitialValues, which reads values from the document's objects into the
// command.
const Common::Color kRed = Common::Color::FromBytes(255, 0, 0, 255);
const Common::Color kBlue = Common::Color::FromBytes(0, 0, 255, 255);

template <class T>
std::vector<T*> All(const ChemDoc& doc)
{
    // Plain pointers gathered once, so a test can walk them again or index them. They are good
    // only while the document's objects exist.
    std::vector<T*> out;
    for (T* object : Descendants<T>(doc.GetTreeRoot())) out.push_back(object);
    return out;
}

// An oxygen and a carbon 6 A apart (two separate spheres) and the surface around both.
struct TwoAtoms {
    // The raw pointers below refer to objects created under this document's tree; the struct
    // itself never deletes them, so a test that deletes one must also clear its pointer.
    ChemDoc doc;
    Atom3d* o = nullptr;
    Atom3d* c = nullptr;
    SolidSurface* surface = nullptr;
    TwoAtoms()
    {
        auto* m = new Molecule(doc.GetTreeRoot());
        o = new Atom3d(m, CString("O"));
        c = new Atom3d(m, CString("C"));
        // Only the carbon is moved. The oxygen keeps the position it was created with, which the 6
        // A distance relies on.
        c->SetXYZ({6.0, 0.0, 0.0});
        // Colour, charge and score all differ between the two atoms, so each test can tell from
        // the value alone which atom a vertex was coloured from.
        o->SetColor(kRed);
        c->SetColor(kBlue);
        o->SetPartialCharge(-0.5);
        c->SetPartialCharge(0.5);
        o->SetProperty("score", 1.0);
        c->SetProperty("score", 3.0);
        OrdCollection atoms;
        atoms.Add(o);
        atoms.Add(c);
        surface = new SolidSurface(m, atoms);
        // Van der Waals radii are about 1.5 A for oxygen and 1.7 A for carbon. Their sum of 3.2 A
        // is well under 6 A, so the spheres don't touch and a vertex belongs clearly to one atom.
        surface->SetDisplayStyle(SolidSurface::StyleVDW, true);
    }
    // The atom a vertex belongs to.
    const Atom* AtomOf(size_t vertex) const
    {
        // A vertex tag is an index into the surface's list of mesh atoms, not an atom id. It must
        // not be negative, because it is cast to size_t for the lookup.
        const int tag = surface->GetMesh().vertexTags[vertex];
        // The list entry is looked up through the tree root and not kept as a pointer, so the
        // result can be null once the atom is deleted. Callers have to allow for that.
        return static_cast<const Atom*>(surface->GetMeshAtoms()[size_t(tag)].GetObjectA(doc.GetTreeRoot(), Atom::classType));
    }
};

} // namespace

TEST(SurfaceColoring, EachVertexTakesTheColourOfItsAtom)
{
    TwoAtoms two;
    CmdColorSurface command(Coloring::SurfaceAtomColor, "");
    ASSERT_TRUE(command.IsSuitable(&two.doc));
    ASSERT_TRUE(two.doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0x800u);
    const std::vector<Common::Color>& colors = two.surface->GetVertexColors();
    ASSERT_EQ(colors.size(), two.surface->GetMesh().vertices.size());
    // Keeps the loop below from passing on an empty or nearly empty mesh.
    ASSERT_GT(colors.size(), 100u);
    int red = 0, blue = 0;
    for (size_t v = 0; v < colors.size(); ++v) {
        const Atom* atom = two.AtomOf(v);
        // Must be an ASSERT, since the next line dereferences the atom.
        ASSERT_TRUE(atom);
        EXPECT_EQ(colors[v], atom->GetColor());
        // A comparison adds 0 or 1, so these count the vertices of each colour.
        red += colors[v] == kRed;
        blue += colors[v] == kBlue;
    }
    // The loop would also pass if every tag led to the same atom. Needing both colours proves that
    // both atoms own part of the surface.
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

TEST(SurfaceColoring, ChargeAndPropertyMapsGiveEachVertexItsAtomsValue)
{
    TwoAtoms two;
    // Charges -0.5 and 0.5 over a Blue-Red map from -0.5 to 0.5: the two ends.
    CmdColorSurface charge("Atom Charge", Coloring::SpectrumBlueRed, 0, -0.5f, 0.5f, false, "");
    ASSERT_TRUE(two.doc.ApplyCommand(charge));
    // The expected colours come from a map with the same name, range and settings as the command,
    // so the test depends on no fixed colour values at the ends.
    const ColorMapParameters map("Blue-Red", false, -0.5, 0.5, 0);
    for (size_t v = 0; v < two.surface->GetVertexColors().size(); ++v) {
        Common::Color expected;
        map.MapValue(two.AtomOf(v)->GetPartialCharge(), expected);
        // Stops at the first vertex that differs and prints its index.
        ASSERT_EQ(two.surface->GetVertexColors()[v], expected) << v;
    }
    // The property "score" (1 and 3) over 1 to 3.
    CmdColorSurface score("score", Coloring::SpectrumBlueRed, 0, 1.0f, 3.0f, false, "");
    // Applied to the surface that the charge command has just coloured. The oxygen's 1 is the low
    // end of this range and the carbon's 3 the high end.
    ASSERT_TRUE(two.doc.ApplyCommand(score));
    const ColorMapParameters scoreMap("Blue-Red", false, 1.0, 3.0, 0);
    for (size_t v = 0; v < two.surface->GetVertexColors().size(); ++v) {
        double value = 0;
        // The return value tells whether the atom has the property; the number itself comes back
        // through the second argument.
        ASSERT_TRUE(two.AtomOf(v)->GetProperty("score", value));
        Common::Color expected;
        scoreMap.MapValue(value, expected);
        ASSERT_EQ(two.surface->GetVertexColors()[v], expected) << v;
    }
}

TEST(SurfaceColoring, MessagesTransparencyAndDeletedAtoms)
{
    ChemDoc water;
    Fixtures::AddWater(water);
    // This command has neither a surface to work on nor a setting to apply. The message is about
    // the objects, so that lack is the one reported.
    CmdColorSurface none;
    EXPECT_FALSE(none.IsSuitable(&water));
    EXPECT_FALSE(water.ApplyCommand(none));
    EXPECT_EQ(none.GetErrorMessage(), "No objects specified");

    TwoAtoms two;
    CmdColorSurface reverse;
    // A reverse side colour alone doesn't count as a change, although the document has a surface
    // to apply it to.
    reverse.SetReverseSideColor(kRed);
    EXPECT_FALSE(two.doc.ApplyCommand(reverse));
    EXPECT_EQ(reverse.GetErrorMessage(), "No changes specified");
    CmdColorSurface level;
    // In contrast, a transparency level alone is enough for the command to run.
    level.SetTransparencyLevel(0.25f);
    ASSERT_TRUE(two.doc.ApplyCommand(level));
    EXPECT_EQ(level.GetUpdateHint(), 0x800u);
    EXPECT_FLOAT_EQ(two.surface->GetTransparencyLevel(), 0.25f);
    CmdColorSurface unknown;
    // A scheme name that isn't known ends in the same message as no setting at all.
    unknown.SetScheme("No Such Scheme");
    EXPECT_FALSE(two.doc.ApplyCommand(unknown));
    EXPECT_EQ(unknown.GetErrorMessage(), "No changes specified");

    // Stored surfaces that are gone fall back to the applicable ones.
    CmdColorSurface stored(Coloring::SurfaceAtomColor, "");
    OrdCollection gone;
    {
        // The inner block destroys this document and its surface before the command runs, so the
        // stored entry no longer leads to a living object.
        TwoAtoms other;
        gone.Add(other.surface);
        stored.SetSurfacesToColor(gone);
    }
    // Succeeds only because the command turns to the surface in the document it is applied to.
    ASSERT_TRUE(two.doc.ApplyCommand(stored));

    // A deleted atom: its vertices are no longer read from it.
    delete two.c;
    two.c = nullptr;
    CmdColorSurface again(Coloring::SurfaceAtomColor, "");
    // The result isn't checked, because the test is only about the colours of the vertices whose
    // atom still exists.
    two.doc.ApplyCommand(again);
    for (size_t v = 0; v < two.surface->GetVertexColors().size(); ++v) {
        // Null for vertices that belonged to the deleted carbon; these are skipped.
        if (const Atom* atom = two.AtomOf(v)) {
            EXPECT_EQ(two.surface->GetVertexColors()[v], atom->GetColor());
        }
    }
}

TEST(SurfaceColoring, FreshValuesAndInitialValues)
{
    CmdColorSurface fresh;
    EXPECT_FLOAT_EQ(fresh.GetTransparencyLevel(), 0.5f);
    EXPECT_FLOAT_EQ(fresh.GetReverseSideTransparencyLevel(), 0.0f);
    EXPECT_EQ(fresh.GetReverseSideColor(), Common::Color::LightGrey());
    EXPECT_TRUE(fresh.IsColorSchemeValid());
    EXPECT_FALSE(fresh.IsDisplayAsWireMeshStyle());
    // An empty grid name is no grid to colour by, so the scheme is left undefined.
    fresh.UseGridColors("", ColorMapParameters());
    EXPECT_FALSE(fresh.IsSchemeDefined());
    fresh.DefineDisplayLegend(true);
    fresh.DefineReverseSideColor(kRed);
    // UndefineAll doesn't reach the legend and the reverse side colour; both flags set just above
    // survive it.
    fresh.UndefineAll();
    EXPECT_TRUE(fresh.IsDisplayLegendDefined());
    EXPECT_TRUE(fresh.IsReverseSideColorDefined());

    TwoAtoms two;
    // The surface's 0.7 differs from the command's 0.2, so the check below shows which one won.
    two.surface->SetTransparencyLevel(0.7f);
    CmdColorSurface read;
    read.SetTransparencyLevel(0.2f);
    read.SetInitialValues(two.doc.GetTreeRoot());
    EXPECT_FLOAT_EQ(read.GetTransparencyLevel(), 0.2f);  // the host's value stays
    EXPECT_TRUE(read.IsTransparentDefined());
    two.surface->SetDisplayAsWireMesh(true);
    // A new command with no level of its own: it picks up the wire mesh style, while the level
    // stays undefined although the surface still holds 0.7.
    CmdColorSurface wire;
    wire.SetInitialValues(two.doc.GetTreeRoot());
    EXPECT_TRUE(wire.IsDisplayAsWireMeshStyle());
    EXPECT_FALSE(wire.IsTransparencyLevelDefined());
}

TEST(IsosurfaceColoring, GridRulesAndVolumetricDisplay)
{
    // One command serves most of this test and its settings add up, so the order of the steps
    // matters.
    CmdColorIsosurface command;
    EXPECT_EQ(command.GetReverseSideColor(), Common::Color::LightGrey());
    EXPECT_FLOAT_EQ(command.GetTransparencyLevel(), 0.5f);
    EXPECT_FALSE(command.IsSolidStyle());
    command.DefineGrid("density");
    // Setting an empty name clears the grid defined on the line before. Defining an empty name,
    // further down, leaves it undefined too.
    command.SetGrid("");
    EXPECT_FALSE(command.IsGridDefined());
    EXPECT_TRUE(command.GetGrid().IsEmpty());
    command.DefineGrid("");
    EXPECT_FALSE(command.IsGridDefined());
    command.UseGridColors("", ColorMapParameters());
    EXPECT_FALSE(command.IsSchemeDefined());

    ChemDoc doc, water;
    Fixtures::AddWater(water);
    EXPECT_FALSE(command.IsSuitable(&water));
    EXPECT_FALSE(water.ApplyCommand(command));
    // Until here doc has no isosurface; this object is what makes the command suitable for it.
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot());
    ASSERT_TRUE(command.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(command));  // nothing defined
    EXPECT_EQ(command.GetUpdateHint(), 0u);
    Coloring::VolumetricDisplayData volumetric;
    volumetric.value1 = 2.5f;
    volumetric.switches = {true, false};
    command.SetVolumetricDisplay(volumetric);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0x800u);
    EXPECT_FLOAT_EQ(iso->GetDisplaySettings().volumetric.value1, 2.5f);
    EXPECT_EQ(iso->GetDisplaySettings().volumetric.switches.size(), 2u);

    command.SetColor(kRed);
    // The volumetric settings from the previous step are still defined and are applied again along
    // with the colour.
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(iso->GetColor(), kRed);

    command.DefineReverseSideColor(kBlue);
    // As with surfaces, the reverse side colour outlives UndefineAll, but the volumetric display
    // doesn't.
    command.UndefineAll();
    EXPECT_TRUE(command.IsReverseSideColorDefined());
    EXPECT_FALSE(command.IsVolumetricDisplayDefined());

    iso->DisplaySettings().transparencyLevel = 0.7f;
    CmdColorIsosurface read;
    read.SetTransparencyLevel(0.2f);
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FLOAT_EQ(read.GetTransparencyLevel(), 0.2f);
    // The command was given no colour; the red was read from the isosurface, which got it from the
    // earlier command.
    EXPECT_TRUE(read.IsColorDefined());
    EXPECT_EQ(read.GetColor(), kRed);
}

TEST(BindingSiteColoring, PartitioningSchemesAndPartitionNames)
{
    CmdColorBindingSite fresh;
    EXPECT_EQ(fresh.GetName(), "Color Binding Sites");
    EXPECT_EQ(fresh.GetScheme(), "Points");
    // -1 stands for no partitioning chosen, in line with the undefined flag.
    EXPECT_EQ(fresh.GetColorPartitioning(), -1);
    EXPECT_FALSE(fresh.IsColorPartitioningDefined());

    ChemDoc doc;
    Fixtures::AddReceptorWithSite(doc);
    Fixtures::AddReceptorWithSite(doc, {20, 0, 0});
    std::vector<BindingSite*> sites = All<BindingSite>(doc);
    CmdColorBindingSite nothing;
    // A new command already carries the "Points" scheme, so it has to be emptied before it has
    // nothing to apply.
    nothing.UndefineAll();
    EXPECT_FALSE(doc.ApplyCommand(nothing));
    EXPECT_EQ(nothing.GetUpdateHint(), 0u);
    CmdColorBindingSite parts;
    // Without the scheme, the partitioning is the one setting applied, and it must reach both
    // sites.
    parts.UndefineScheme();
    parts.SetColorPartitioning(2);
    ASSERT_TRUE(doc.ApplyCommand(parts));
    for (BindingSite* site : sites) EXPECT_EQ(site->GetColorPartitioning(), 2);

    for (BindingSite* site : sites) site->SetPropertyCount(3);
    CmdColorBindingSite share;
    // Both sites have 3 properties, so the count is shared and gives three names. They are
    // numbered from 1, so index 2 is "Partition 3".
    share.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(share.IsPropertyCountDefined());
    ASSERT_EQ(share.GetColorPartitionList().GetSize(), 3);
    EXPECT_EQ(share.GetColorPartitionList()[2], "Partition 3");
    // With counts of 3 and 4 there is no common value, so the command keeps no count and lists no
    // partitions.
    sites[1]->SetPropertyCount(4);
    CmdColorBindingSite differ;
    differ.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(differ.IsPropertyCountDefined());
    EXPECT_EQ(differ.GetColorPartitionList().GetSize(), 0);
    // CompareNoCase returns 0 on a match, so this demands that no scheme is called "partition" in
    // any letter case.
    for (const CString& name : differ.GetSchemeList()) EXPECT_NE(name.CompareNoCase("partition"), 0);
}

TEST(CellAndLabelColoring, CustomColoursAndTheDefaultLabelScheme)
{
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    CmdColorCell cells;
    ASSERT_TRUE(cells.IsSuitable(&doc));
    // Differs from the surface and isosurface commands, which return false when nothing is
    // defined.
    EXPECT_TRUE(doc.ApplyCommand(cells));  // nothing defined: true, hint 0
    EXPECT_EQ(cells.GetUpdateHint(), 0u);
    cells.SetColor(kRed);
    ASSERT_TRUE(doc.ApplyCommand(cells));
    EXPECT_EQ(cell->GetColor(), kRed);
    CmdColorCell read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_EQ(read.GetColor(), kRed);

    Annotation3d* a = Annotation3d::Create(doc.GetTreeRoot(), "a", kBlue, Font(), {0, 0, 0});
    Annotation3d* b = Annotation3d::Create(doc.GetTreeRoot(), "b", kBlue, Font(), {1, 0, 0});
    auto* text = new TextStringAnnotation(doc.GetTreeRoot());
    text->SetColor(kRed);
    // A colour is taken over only if all labels agree, and both kinds of annotation count as
    // labels.
    CmdColorLabel labels;
    labels.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(labels.IsColorDefined());  // two blue, one red
    text->SetColor(kBlue);
    CmdColorLabel blue;
    blue.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(blue.IsColorDefined());

    CmdColorLabel byDefault;
    byDefault.SetScheme("Other");
    // Switching to the default scheme doesn't overwrite the stored name, and switching back leaves
    // the scheme defined.
    byDefault.SetUseDefaultScheme(true);
    EXPECT_EQ(byDefault.GetScheme(), "Other");
    byDefault.SetUseDefaultScheme(false);
    EXPECT_TRUE(byDefault.IsSchemeDefined());
    CmdColorLabel useDefault;
    useDefault.SetUseDefaultScheme(true);
    ASSERT_TRUE(doc.ApplyCommand(useDefault));
    // The casts give the braced list one element type; the pointers are of two different classes.
    for (Annotation* label : {static_cast<Annotation*>(a), static_cast<Annotation*>(b), static_cast<Annotation*>(text)})
        EXPECT_EQ(label->GetColor(), label->GetDefaultColor());
    EXPECT_EQ(useDefault.GetUpdateHint(), 0x800u);
}
