/*
 * Checks molecular surfaces built over a few atoms, along with the partial charges and colour maps
 * used to colour them. Areas are compared with exact spheres or with each other as the style,
 * probe radius and atoms change. Colouring runs from values on atoms or on a grid, through a
 * scheme, to one colour per vertex, and vertex tags tell which atom a vertex belongs to. Charges
 * are calculated before the charge schemes are applied, and deleting an atom or a named grid is
 * followed by an explicit request to rebuild or recolour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/graphics/ColorMap.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

double SphereArea(double r) { return 4.0 * std::numbers::pi * r * r; }

OrdCollection Collect(const std::vector<Atom*>& atoms)
{
    OrdCollection c;
    for (Atom* a : atoms) c.Add(a);
    return c;
}

class SolidSurfaceTest : public ::testing::Test {
protected:
    Molecule* AddAtoms(std::initializer_list<std::pair<const char*, Point3d>> atoms)
    {
        auto* m = new Molecule(doc.GetTreeRoot());
        for (const auto& [element, at] : atoms) (new Atom3d(m, CString(element)))->SetXYZ(at);
        return m;
    }
    SolidSurface* MakeSurface(Molecule* m, int style)
    {
        auto* s = new SolidSurface(m, Collect(Fixtures::AtomsOf(m)));
        s->SetDisplayStyle(style, true);
        return s;
    }

    ChemDoc doc;
};

TEST_F(SolidSurfaceTest, LoneAtomVanDerWaalsAreaIsWithinTwoPercent)
{
    for (const char* element : {"H", "C", "O", "S"}) {
        // All four molecules stay in the document at the same position. Each surface is given only
        // its own molecule's atom, so the spheres do not cut into one another.
        Molecule* m = AddAtoms({{element, {1.0, -2.0, 0.5}}});
        const double r = ElementFactory::GetElementFactory()->FindElement(element)->GetVDWRadius();
        SolidSurface* s = MakeSurface(m, SolidSurface::StyleVDW);
        SCOPED_TRACE(element);
        // Flat triangles only approximate the sphere, hence the 2 percent: for a radius of 1.7 the
        // area must be 36.3 give or take 0.7.
        EXPECT_NEAR(s->GetArea(), SphereArea(r), 0.02 * SphereArea(r));
    }
}

TEST_F(SolidSurfaceTest, OverlapShrinksAndTheProbeGrowsTheSurface)
{
    // At 1.54 apart, spheres of radius 1.7 overlap deeply. Each keeps 2 pi * 1.7 * (1.7 + 0.77) =
    // 26.4 of its 36.3, so the exact area is 52.8, between one sphere (36.3) and two (72.6).
    Molecule* pair = AddAtoms({{"C", {0, 0, 0}}, {"C", {1.54, 0, 0}}});
    const double carbon = SphereArea(1.7);
    SolidSurface* s = MakeSurface(pair, SolidSurface::StyleVDW);
    const double vdw = s->GetArea();
    EXPECT_LT(vdw, 2.0 * carbon);
    EXPECT_GT(vdw, carbon);

    s->SetDisplayStyle(SolidSurface::StyleSolvent, true);
    const double sas = s->GetArea();
    EXPECT_GT(sas, vdw);
    s->SetProbeRadius(2.0);
    EXPECT_GT(s->GetArea(), sas);
    // Zero, negative, NaN and infinite radii are ignored, and the last good value stays in force.
    for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        s->SetProbeRadius(bad);
        EXPECT_EQ(s->GetProbeRadius(), 2.0);
    }

    s->SetDisplayStyle(SolidSurface::StyleNone, true);
    EXPECT_EQ(s->GetNumTriangles(), 0);
    // The area must come back unchanged although the probe radius is now 2: the van der Waals
    // style does not depend on the probe, and passing through the empty style loses nothing.
    s->SetDisplayStyle(SolidSurface::StyleVDW, true);
    EXPECT_DOUBLE_EQ(s->GetArea(), vdw);
}

TEST_F(SolidSurfaceTest, RebuildsOverTheAtomsThatStillExist)
{
    Molecule* pair = AddAtoms({{"C", {0, 0, 0}}, {"C", {1.54, 0, 0}}});
    SolidSurface* s = MakeSurface(pair, SolidSurface::StyleVDW);
    const double both = s->GetArea();
    delete Fixtures::AtomsOf(pair)[1];
    // Some vertices of the old mesh belonged to the deleted atom, yet there must still be one
    // colour per vertex.
    EXPECT_EQ(s->GetVertexColors().size(), s->GetMesh().vertices.size());  // old mesh, no crash
    // After this request the next read builds over the remaining atom. Its sphere is whole again,
    // 36.3, because no neighbour cuts into it.
    s->SetRegenerate();
    EXPECT_NEAR(s->GetArea(), SphereArea(1.7), 0.02 * SphereArea(1.7));
    EXPECT_LT(s->GetArea(), both);
    EXPECT_EQ(s->GetNumItemsMonitoring(), 2);
}

TEST_F(SolidSurfaceTest, OpenSurfaceCoversOnlyTheGivenAtomsWithinTheShownOnes)
{
    Molecule* water = Fixtures::AddWater(doc);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(water);
    OrdCollection oxygen;
    oxygen.Add(atoms[0]);
    auto* closed = new SolidSurface(water, Collect(atoms));
    // The second argument gives the atoms that shape the surface, the third those it covers. The
    // area is below that of the closed surface, which adds the hydrogens' patches, and below that
    // of the lone oxygen, whose sphere no hydrogen cuts.
    auto* open = new SolidSurface(water, Collect(atoms), oxygen);
    auto* alone = new SolidSurface(water, oxygen);
    for (SolidSurface* s : {closed, open, alone}) s->SetDisplayStyle(SolidSurface::StyleVDW, true);
    EXPECT_TRUE(open->IsOpen());
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_LT(open->GetArea(), closed->GetArea());
    EXPECT_LT(open->GetArea(), alone->GetArea());
    OrdCollection context, surroundings;
    open->GetContextAtoms(context);
    open->GetSurroundingAtoms(surroundings);
    EXPECT_EQ(context.GetSize(), 1);
    EXPECT_EQ(surroundings.GetSize(), 3);
    // A tag is an index into GetMeshAtoms, and here each one must lead to the oxygen.
    for (int32_t tag : open->GetMesh().vertexTags) EXPECT_EQ(open->GetMeshAtoms()[size_t(tag)], OIV(atoms[0]));
}

TEST_F(SolidSurfaceTest, GasteigerChargesArePolarAndNeutralOverall)
{
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    for (Molecule* m : {water, peptide}) {
        GasteigerCharge charges;
        ASSERT_TRUE(charges.CalculateCharges(m, true));
        double total = 0.0;
        for (Atom* a : Fixtures::AtomsOf(m)) total += a->GetPartialCharge();
        // Charge only moves between the atoms, so the sum for a neutral molecule stays at 0 apart
        // from rounding.
        EXPECT_NEAR(total, 0.0, 1e-6);
    }
    const std::vector<Atom*> w = Fixtures::AtomsOf(water);
    // Atom 0 is the oxygen, which draws negative charge from the hydrogens.
    EXPECT_LT(w[0]->GetPartialCharge(), -0.2);
    EXPECT_GT(w[1]->GetPartialCharge(), 0.1);
    // A null molecule and one without atoms are both refused with false.
    EXPECT_FALSE(GasteigerCharge().CalculateCharges(nullptr, true));
    EXPECT_FALSE(GasteigerCharge().CalculateCharges(new Molecule(doc.GetTreeRoot()), true));
}

TEST_F(SolidSurfaceTest, SchemesColourTheVerticesOfTheirAtoms)
{
    Molecule* water = Fixtures::AddWater(doc);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(water);
    // Atoms and molecule get four different colours, so a vertex that takes its colour from the
    // wrong one shows up.
    atoms[0]->SetColor(Common::Color::Red());
    atoms[1]->SetColor(Common::Color::White());
    atoms[2]->SetColor(Common::Color::Blue());
    water->SetColor(Common::Color::Yellow());
    // The charge schemes below colour by the partial charges, so these must be in place first.
    ASSERT_TRUE(GasteigerCharge().CalculateCharges(water, true));
    SolidSurface* s = MakeSurface(water, SolidSurface::StyleVDW);
    const auto& tags = s->GetMesh().vertexTags;
    // A tag can index atoms directly because the surface was given the atoms in this same order.
    // The tags are fetched once, so the test also counts on recolouring to keep the vertex order.
    auto colourOfAtom = [&](size_t v) { return atoms[size_t(tags[v])]->GetColor(); };

    ColorSchemeSurfaceAtomColor(Ostrel::NullObjectId).ApplyScheme(s, true);
    EXPECT_EQ(s->GetColorSchemeWrapper().GetColorSchemeName(), "Atom Color");
    for (size_t v = 0; v < tags.size(); ++v) ASSERT_EQ(s->GetVertexColors()[v], colourOfAtom(v));

    ColorSchemeSurfaceParentColor(Ostrel::NullObjectId).ApplyScheme(s, true);
    for (const Common::Color& c : s->GetVertexColors()) ASSERT_EQ(c, Common::Color::Yellow());

    // Oxygen is negative (towards red), the hydrogens positive (towards blue).
    for (bool interpolated : {false, true}) {
        if (interpolated)
            ColorSchemeElectrostaticPotential(Ostrel::NullObjectId).ApplyScheme(s, true);
        else
            ColorSchemeAtomCharge(Ostrel::NullObjectId).ApplyScheme(s, true);
        const auto& colours = s->GetVertexColors();
        // Only the atom charge scheme is checked vertex by vertex. With interpolation a vertex can
        // be influenced by atoms other than its own, so the sign of its own atom does not settle
        // the colour.
        for (size_t v = 0; v < tags.size() && !interpolated; ++v) {
            const Common::Color& c = colours[v];
            if (tags[v] == 0) {
                ASSERT_GT(c.GetRedByte(), c.GetBlueByte());
            } else {
                ASSERT_GT(c.GetBlueByte(), c.GetRedByte());
            }
        }
        // Out here the oxygen should dominate under both schemes, so the nearest vertex must be
        // more red than blue. The search starts from vertex 0 and needs a mesh that is not empty.
        const Point3d farSideOfOxygen(0.0, -1.52, 0.0);
        size_t nearest = 0;
        for (size_t v = 0; v < tags.size(); ++v)
            if (Point3d::Distance(s->GetMesh().vertices[v], farSideOfOxygen) <
                Point3d::Distance(s->GetMesh().vertices[nearest], farSideOfOxygen))
                nearest = v;
        EXPECT_GT(colours[nearest].GetRedByte(), colours[nearest].GetBlueByte());
    }

    // A plain colour drops the scheme and repaints the whole surface.
    s->SetColor(Common::Color::Green());
    EXPECT_FALSE(s->HasValidColorScheme());
    for (const Common::Color& c : s->GetVertexColors()) ASSERT_EQ(c, Common::Color::Green());
}

TEST_F(SolidSurfaceTest, GridSchemeSamplesTheNamedGridWhereverItLies)
{
    Molecule* m = AddAtoms({{"C", {0, 0, 0}}});
    SolidSurface* s = MakeSurface(m, SolidSurface::StyleVDW);
    // A grid over x from -1 to 1 only, with values equal to x.
    auto grid = std::make_shared<VolumeGrid>(3, 5, 5, Point3d(-1, -2, -2), Point3d(1, 1, 1));
    // The value i - 1 equals x at the nodes -1, 0 and 1, and linear interpolation keeps it equal
    // to x in between. The expected colour then follows from the vertex position alone.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 5; ++k) grid->SetValue(i, j, k, float(i - 1));
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), grid);
    iso->SetLabel("potential");

    VolumeWrapper found;
    // Names are matched with case, so the capital P finds nothing.
    EXPECT_FALSE(GridColorSchemes::FindNamedGrid(doc.GetTreeRoot(), "Potential", found));
    ASSERT_TRUE(GridColorSchemes::FindNamedGrid(doc.GetTreeRoot(), "potential", found));
    EXPECT_EQ(found.GetVolume(), grid.get());
    CStringArray names;
    GridColorSchemes::GetGridNameList(doc.GetTreeRoot(), names);
    ASSERT_EQ(names.GetSize(), 1);

    // Green has to be set before the scheme, since a plain colour drops any scheme. It then serves
    // as the fallback for vertices the grid does not reach.
    s->SetColor(Common::Color::Green());
    const ColorMapParameters params("Blue-Green-Red", false, -1.0, 1.0, 0);
    s->SetColorSchemeWrapper(ColorSchemeWrapper(GridColorScheme(params, "potential")), true);
    s->SetRecolorMesh(true);
    EXPECT_EQ(GridColorSchemes::GetGridName(s), "potential");
    const auto& colours = s->GetVertexColors();
    for (size_t v = 0; v < colours.size(); ++v) {
        const Point3d& p = s->GetMesh().vertices[v];
        // The carbon sphere reaches 1.7, so y and z stay within the grid's 2, and it is the caps
        // with x beyond 1 that fall outside.
        if (std::abs(p.y) > 2.0 || std::abs(p.z) > 2.0 || std::abs(p.x) > 1.0) {
            ASSERT_EQ(colours[v], Common::Color::Green());  // outside the grid
        } else {
            Common::Color expected;
            ASSERT_TRUE(params.MapValue(p.x, expected));
            // Two byte levels of slack allow for rounding in the sampled value and the colour.
            ASSERT_NEAR(colours[v].GetRedByte(), expected.GetRedByte(), 2);
            ASSERT_NEAR(colours[v].GetGreenByte(), expected.GetGreenByte(), 2);
            ASSERT_NEAR(colours[v].GetBlueByte(), expected.GetBlueByte(), 2);
        }
    }
    // The local pointer still holds the grid itself. What goes is the object that gave it a name,
    // so the scheme no longer finds it and the whole surface falls back to green.
    delete iso;
    s->SetRecolorMesh(true);
    for (const Common::Color& c : s->GetVertexColors()) ASSERT_EQ(c, Common::Color::Green());
}

TEST(ColorMapTest, ThreeColourRampOverItsRange)
{
    GraphicsCore::ColorMap map;
    map.SetBeginEnd(-2.0, 2.0);
    map.Ramp(Common::Color::Red(), Common::Color::White(), Common::Color::Blue(), true);
    EXPECT_EQ(map.GetColor(-2.0), Common::Color::Red());
    EXPECT_EQ(map.GetColor(-5.0), Common::Color::Red());
    EXPECT_EQ(map.GetColor(0.0), Common::Color::White());
    EXPECT_EQ(map.GetColor(2.0), Common::Color::Blue());
    // Values past an end take the end colour, even infinity, while NaN takes the middle one.
    EXPECT_EQ(map.GetColor(INFINITY), Common::Color::Blue());
    EXPECT_EQ(map.GetColor(std::nan("")), Common::Color::White());
    // -1 is halfway from red at -2 to white at 0, which gives (1, 0.5, 0.5).
    EXPECT_EQ(map.GetColor(-1.0), Common::Color(1.0, 0.5, 0.5));
    // A range of zero width leaves nothing to scale by, and the middle colour is expected.
    map.SetBeginEnd(3.0, 3.0);
    EXPECT_EQ(map.GetColor(3.0), Common::Color::White());
    map.SetBeginEnd(-2.0, 2.0);
    // Without blending, -1 is plain red rather than pink. Equal thirds of the range would meet at
    // about -0.67 and 0.67, and the three values probed lie in a different third each.
    map.Ramp(Common::Color::Red(), Common::Color::White(), Common::Color::Blue(), false);
    EXPECT_EQ(map.GetColor(-1.0), Common::Color::Red());
    EXPECT_EQ(map.GetColor(0.5), Common::Color::White());
    EXPECT_EQ(map.GetColor(1.5), Common::Color::Blue());
}

} // namespace
