// Attachment markers and metal coordination templates: positions and angles against analytic
// values.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/CmdAddMarker.h"
#include "editing/CmdChangeElement.h"
#include "editing/CmdCreateMetalTemplate.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/TemplateBuilder.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

class MarkerFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
};

// Angle between two vectors, neither of which may have zero length. Rounding can push the cosine
// of opposite vectors slightly below -1, where acos gives NaN, so it is clamped first; this
// matters for the 180 degree templates.
double AngleDegrees(const Point3d& u, const Point3d& v)
{
    return std::acos(std::clamp(u.Dot(v) / u.Length() / v.Length(), -1.0, 1.0)) * 180.0 / M_PI;
}

} // namespace

// ------------------------------------------------------------------ CmdAddMarker

TEST_F(MarkerFixture, TerminalAtomBecomesAMarkerAlongTheOldBond)
{
    doc.SetUpdateHydrogens(false);
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Atom* h = Fixtures::HydrogensOf(c1).front();
    // A style set by hand, to see that the marker takes it over from the atom it replaces.
    h->SetDisplayStyle(Atom::StyleCPK);
    // The old bond direction has to be saved now, since the command replaces the hydrogen.
    const Point3d towards = h->GetXYZ() - c1->GetXYZ();
    h->Select(false);
    CmdAddMarker add(CmdAddMarker::TailMarker);
    EXPECT_TRUE(add.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(add));
    auto* tail = static_cast<Atom*>(ethane->FindDescendent(FilterType(Tail::classType, Filter::Pass)));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->GetParent(), ethane);
    EXPECT_EQ(tail->GetDisplayStyle(), Atom::StyleCPK);
    ASSERT_EQ(tail->GetNumBonds(), 1);
    EXPECT_EQ(tail->GetAttached(0), c1);
    EXPECT_EQ(tail->GetBond(0)->GetBondType(), Bond::Single);
    const Point3d d = tail->GetXYZ() - c1->GetXYZ();
    // The marker stands 1.55 from the carbon but in the hydrogen's direction: only the length of
    // the bond changes, not where it points.
    EXPECT_NEAR(d.Length(), 1.55, 1e-9);
    EXPECT_NEAR(AngleDegrees(d, towards), 0.0, 1e-4);
    // Ethane has 2 + 6 = 8 atoms, and the marker counts as an atom in place of the hydrogen.
    EXPECT_EQ(Fixtures::AtomsOf(ethane).size(), 8u);
    EXPECT_EQ(add.GetUpdateHint(), 0x21u);
    EXPECT_EQ(add.GetName(), "Add Tail Marker");

    // The marker goes back to a real atom with the element change.
    root->UnSelect(true);
    tail->Select(false);
    CmdChangeElement real("Cl");
    ASSERT_TRUE(doc.ApplyCommand(real));
    EXPECT_EQ(root->GetNumDescendents(Tail::classType), 0);
}

TEST_F(MarkerFixture, MarkerKindsFromText)
{
    // Letter case does not matter for the known words. Everything else, including empty text and
    // null, falls back to the RGroup marker, so the factory returns a command for each of them.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"tAiL", "Add Tail Marker"}, {"HEAD", "Add Head Marker"}, {"RGroup", "Add RGroup(s)"}, {"", "Add RGroup(s)"},
        {"other", "Add RGroup(s)"}, {static_cast<const char*>(nullptr), "Add RGroup(s)"},
    };
    for (const auto& [text, name] : cases) {
        std::unique_ptr<CmdAddMarker> add(CmdAddMarker::Create(text));
        ASSERT_NE(add, nullptr);
        // Null is replaced by a word here because streaming a null character pointer is undefined.
        EXPECT_EQ(add->GetName(), name) << (text ? text : "null");
    }
}

TEST_F(MarkerFixture, InnerAndIsolatedAtoms)
{
    doc.SetUpdateHydrogens(false);
    Molecule* ethane = Fixtures::AddEthane(doc);
    Fixtures::FindAtom(ethane, "C1")->Select(false);
    CmdAddMarker inner(CmdAddMarker::HeadMarker);
    EXPECT_FALSE(doc.ApplyCommand(inner));   // four neighbours: left alone
    EXPECT_EQ(root->GetNumDescendents(Head::classType), 0);

    root->UnSelect(true);
    // An atom without neighbours has no bond to set a direction, so its marker takes exactly its
    // position and gets no bond. The command that just failed is used again and must work on the
    // new selection.
    auto* lone = new Atom3d(ethane, 8);
    lone->SetXYZ(Point3d(9, 9, 9));
    lone->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(inner));
    auto* head = static_cast<Atom*>(ethane->FindDescendent(FilterType(Head::classType, Filter::Pass)));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetXYZ(), Point3d(9, 9, 9));
    EXPECT_EQ(head->GetNumBonds(), 0);
}

// ------------------------------------------------------------------ CmdCreateMetalTemplate

TEST_F(MarkerFixture, EveryTemplateHasItsIdealAngles)
{
    // One row for each geometry: the label its molecule gets, the number of ligands and the angles
    // allowed between them. An empty list means that the angles are not compared with a list; the
    // trigonal prism has its own check instead.
    struct Case {
        CmdCreateMetalTemplate::Geometry geometry;
        const char* name;
        int ligands;
        std::vector<double> angles;   // every ligand-metal-ligand angle is one of these
    };
    // The tetrahedral angle, acos(-1/3). The bent and pyramidal templates use it too, being a
    // tetrahedron with two or one corners left out.
    const double td = 109.4712206;
    const Case cases[] = {
        {CmdCreateMetalTemplate::Bent, "2-C2v Bent", 2, {td}},
        {CmdCreateMetalTemplate::Linear, "2-Dih Linear", 2, {180}},
        {CmdCreateMetalTemplate::Pyramidal, "3-C3v Pyramidal", 3, {td}},
        {CmdCreateMetalTemplate::Trigonal, "3-D3h Trigonal", 3, {120}},
        {CmdCreateMetalTemplate::SquarePlanar, "4-D4h Square planar", 4, {90, 180}},
        {CmdCreateMetalTemplate::Tetrahedral, "4-Td Tetrahedral", 4, {td}},
        {CmdCreateMetalTemplate::TrigonalBipyramidal, "5-D3h Trigonal bipyramidal", 5, {90, 120, 180}},
        {CmdCreateMetalTemplate::SquarePyramidal, "5-D4h Square pyramidal", 5, {90, 180}},
        {CmdCreateMetalTemplate::TrigonalAntiprismatic, "6-D3d Trigonal antiprismatic", 6, {}},
        {CmdCreateMetalTemplate::TrigonalPrismatic, "6-D3h Trigonal prismatic", 6, {}},
        {CmdCreateMetalTemplate::Octahedral, "6-Oh Octahedral", 6, {90, 180}},
        {CmdCreateMetalTemplate::PentagonalBipyramidal, "7-D5h Pentagonal bipyramidal", 7, {72, 90, 144, 180}},
    };
    for (const Case& k : cases) {
        // A new document for each geometry, so that its only child is the template just built.
        ChemDoc one;
        CmdCreateMetalTemplate build(26, k.geometry, Atom::StyleBallAndStick);
        ASSERT_TRUE(one.ApplyCommand(build)) << k.name;
        ASSERT_EQ(one.GetTreeRoot()->GetNumChildren(), 1);
        auto* molecule = static_cast<Molecule*>(one.GetTreeRoot()->GetChild(0));
        EXPECT_EQ(molecule->GetLabel(), k.name);
        const std::vector<Atom*> atoms = Fixtures::AtomsOf(molecule);
        ASSERT_EQ(int(atoms.size()), k.ligands + 1) << k.name;
        // The metal is expected as the first atom and the ligands after it, hence the loop from 1.
        Atom* fe = atoms.front();
        EXPECT_EQ(fe->GetElementType(), 26);
        // Gives 2.03 for every ligand, since all of them are placeholders measured as if they were
        // nitrogen.
        const double distance = 1.32 + 0.71;   // iron's covalent radius and nitrogen's
        std::vector<Point3d> d;
        for (size_t i = 1; i < atoms.size(); ++i) {
            EXPECT_TRUE(atoms[i]->IsA(RGroup::classType));
            EXPECT_EQ(atoms[i]->GetDisplayStyle(), Atom::StyleBallAndStick);
            EXPECT_TRUE(atoms[i]->IsBonded(fe));
            d.push_back(atoms[i]->GetXYZ() - fe->GetXYZ());
            EXPECT_NEAR(d.back().Length(), distance, 1e-6) << k.name;
        }
        if (k.geometry == CmdCreateMetalTemplate::TrigonalPrismatic) {
            // Equal edges: the shortest ligand-ligand distances (triangle sides and heights) agree.
            double shortest = 1e9;
            for (size_t i = 0; i < d.size(); ++i)
                for (size_t j = i + 1; j < d.size(); ++j) shortest = std::min(shortest, (d[i] - d[j]).Length());
            int edges = 0;
            for (size_t i = 0; i < d.size(); ++i)
                for (size_t j = i + 1; j < d.size(); ++j) edges += std::fabs((d[i] - d[j]).Length() - shortest) < 1e-6;
            // Two triangles with three sides each and three edges joining them: 2 * 3 + 3 = 9.
            EXPECT_EQ(edges, 9);
            // Angle between the prism's axis and a metal-ligand bond. With edge a, a corner lies a
            // / sqrt(3) from the axis and a / 2 above the centre, so the tangent is 2 / sqrt(3),
            // about 49.1 degrees.
            const double theta = std::atan(2.0 / std::sqrt(3.0));
            // Two corners of a triangle are 120 degrees apart around the axis, so the cosine
            // between their bonds is -0.5 sin^2 + cos^2 = -2/7 + 3/7 = 1/7, an angle of about 81.8
            // degrees.
            const double withinTriangle = std::acos(-0.5 * std::pow(std::sin(theta), 2) + std::pow(std::cos(theta), 2));
            EXPECT_NEAR(AngleDegrees(d[0], d[1]), withinTriangle * 180.0 / M_PI, 0.5);
            continue;
        }
        for (size_t i = 0; i < d.size(); ++i)
            for (size_t j = i + 1; j < d.size(); ++j) {
                const double a = AngleDegrees(d[i], d[j]);
                if (k.angles.empty()) continue;
                double nearest = 1e9;
                // Distance to the closest allowed angle. In the pentagonal bipyramid, neighbours
                // in the ring are 72 degrees apart and the next ones 144, while an axial ligand
                // makes 90 with the ring and 180 with the other axial one.
                for (double ideal : k.angles) nearest = std::min(nearest, std::fabs(a - ideal));
                EXPECT_LT(nearest, 0.5) << k.name << " " << a;
            }
    }
}

TEST_F(MarkerFixture, TemplateTextAndLists)
{
    // The element may be given as symbol, atomic number or name, followed by the geometry's label
    // in quotes; text after the closing quote is ignored.
    std::unique_ptr<CmdCreateMetalTemplate> bySymbol(CmdCreateMetalTemplate::Create("Fe \"6-Oh Octahedral\""));
    std::unique_ptr<CmdCreateMetalTemplate> byNumber(CmdCreateMetalTemplate::Create("26 \"6-Oh Octahedral\""));
    std::unique_ptr<CmdCreateMetalTemplate> byName(CmdCreateMetalTemplate::Create("Iron \"4-Td Tetrahedral\" more"));
    ASSERT_NE(bySymbol, nullptr);
    ASSERT_NE(byNumber, nullptr);
    ASSERT_NE(byName, nullptr);
    // The geometry label must match in letter case. A missing geometry, an unknown element,
    // element 0, empty text and null also give no command.
    for (const char* bad : std::initializer_list<const char*>{"Fe \"6-oh octahedral\"", "Fe", "Qq \"6-Oh Octahedral\"", "0 \"6-Oh Octahedral\"", "", nullptr})
        EXPECT_EQ(CmdCreateMetalTemplate::Create(bad), nullptr) << (bad ? bad : "null");
    ASSERT_TRUE(doc.ApplyCommand(*bySymbol));
    EXPECT_EQ(root->GetChild(0)->GetLabel(), "6-Oh Octahedral");
    EXPECT_EQ(Fixtures::AtomsOf(root).front()->GetElementType(), 26);
    EXPECT_EQ(bySymbol->GetName(), "Create Metal Template");

    CStringArray values;
    // The two entries put in beforehand show how each list function treats its argument. The
    // element values are appended: a and b stay, and the ten from Sc to Zn fill indices 2 to 11.
    values.Add("a");
    values.Add("b");
    CmdCreateMetalTemplate::GetElementValues(values);
    ASSERT_EQ(values.GetSize(), 12);
    EXPECT_EQ(values[2], "Sc");
    EXPECT_EQ(values[11], "Zn");
    // This one starts the array afresh: its first label is at index 0 and the size is again 12,
    // not 24.
    CmdCreateMetalTemplate::GetGeometryValues(values);
    ASSERT_EQ(values.GetSize(), 12);
    EXPECT_EQ(values[0], "2-C2v Bent");
    EXPECT_EQ(values[11], "7-D5h Pentagonal bipyramidal");
}

TEST_F(MarkerFixture, TemplateWithoutAGeometryBuildsNothing)
{
    CmdCreateMetalTemplate none(26, CmdCreateMetalTemplate::Geometry(-1));
    EXPECT_FALSE(doc.ApplyCommand(none));
    // Like -1 above, 12 names no geometry. The cast lets such a value reach the constructor, and
    // the command refuses it when applied.
    CmdCreateMetalTemplate beyond(26, CmdCreateMetalTemplate::Geometry(12));
    EXPECT_FALSE(doc.ApplyCommand(beyond));
    // A valid geometry does not help without an element.
    CmdCreateMetalTemplate noElement(0, CmdCreateMetalTemplate::Octahedral);
    EXPECT_FALSE(doc.ApplyCommand(noElement));
    // The three refusals leave no empty molecule in the document.
    EXPECT_EQ(root->GetNumChildren(), 0);
}
