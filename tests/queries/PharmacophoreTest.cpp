// Pharmacophore features: their geometry against analytic values, donors and acceptors against
// RDKit's own feature factory, and the feature command's parameter reading, query choice,
// placement, selection and annotations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"
#include "queries/CmdCreateFeature.h"
#include "tests/chemistry/RdkitReference.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// The comparison is absolute and made axis by axis, so it suits both positions and unit
// directions. A mismatch is recorded without stopping the test, and the other axes are still
// checked.
void ExpectNear(const Point3d& a, const Point3d& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Copies the walk over the tree into a vector, so a test can count the objects and index them. The
// result is a snapshot: objects made by a later command are not in it, and the pointers stay owned
// by the document.
template <class T>
std::vector<T*> All(const TreeNode* root)
{
    // The order of the walk is kept. Tests rely on it when they take index 0 for the object
    // created first and index 1 for the second.
    std::vector<T*> out;
    for (T* o : Descendants<T>(root)) out.push_back(o);
    return out;
}

// Keeps the order of the atoms, which carries meaning for the features: it sets the sense of a
// ring's normal, the start of an offset and the middle atom of an angle.
OrdCollection Collect(const std::vector<Atom*>& atoms)
{
    OrdCollection c;
    for (Atom* a : atoms) c.Add(a);
    return c;
}

// Drops the hydrogens and keeps the remaining order of AtomsOf, so benzene yields its six ring
// atoms in sequence.
std::vector<Atom*> Carbons(const Object* molecule)
{
    std::vector<Atom*> out;
    for (Atom* a : Fixtures::AtomsOf(molecule))
        if (a->GetAtomicNumber() == 6) out.push_back(a);
    return out;
}

// Runs a command text through the factory and the document, the same two steps for each feature.
// The command is owned here and dies on return, so its error text is copied out first. The message
// is written on success too.
bool RunFeature(ChemDoc& doc, const char* text, CString* message = nullptr)
{
    std::unique_ptr<Command> cmd(CmdCreateFeature::Create(text));
    const bool ok = doc.ApplyCommand(*cmd);
    if (message) *message = cmd->GetErrorMessage();
    return ok;
}

// The old selection has to go first, because a successful command may leave its new feature
// selected. Without the clearing, that feature would count as input for the next command.
void SelectOnly(ChemDoc& doc, const std::vector<Atom*>& atoms)
{
    doc.GetTreeRoot()->UnSelect(true);
    // Passing false adds to the selection, so the atoms pile up one after the other instead of
    // replacing each other.
    for (Atom* a : atoms) a->Select(false);
}

} // namespace

// ---- Geometry ----

TEST(FeatureGeometry, BenzeneRingCentroidAndNormal)
{
    ChemDoc doc;
    // The centre lies off the origin on all three axes, so a centroid that lost an offset or
    // swapped two axes would show.
    const Point3d at(1.0, -2.0, 3.0);
    Molecule* benzene = Fixtures::AddBenzene(doc, at);
    auto* query = new Query(doc.GetTreeRoot());
    // The feature hangs under an operator, and the operator under the query. Passing the parent to
    // the constructor is what places each one in the tree.
    auto* ring = new RingAromaticFeature(new QueryOp(query), Collect(Carbons(benzene)));
    ExpectNear(ring->GetCenter(), at);
    // The carbons run anticlockwise about +z.
    ExpectNear(ring->GetDirection(), Point3d(0, 0, 1));
    // The ring follows its atoms: tilt the whole molecule 90 degrees about x.
    for (Atom* a : Fixtures::AtomsOf(benzene)) {
        // The rotation has to be taken about the ring's centre, hence the subtraction here and the
        // addition on the next line.
        const Point3d p = a->GetXYZ() - at;
        // Maps (x, y, z) to (x, -z, y): an offset of (0, 1, 0) becomes (0, 0, 1), and the old
        // normal (0, 0, 1) becomes (0, -1, 0).
        a->SetXYZ(at + Point3d(p.x, -p.z, p.y));
    }
    // The same feature object is asked again without being rebuilt, so the direction must come
    // from the atoms' present positions and not from a value kept at construction.
    ExpectNear(ring->GetDirection(), Point3d(0, -1, 0));
}

TEST(FeatureGeometry, PlaneAndLineFitsOnTiltedPoints)
{
    // A regular pentagon in the plane with normal (1, 1, 1) / sqrt 3, centred at c.
    const Point3d c(0.5, 1.5, -2.0);
    // The vector u is perpendicular to n, since 1 - 1 + 0 = 0, so it can serve as the first axis
    // in the plane.
    Point3d n(1, 1, 1), u(1, -1, 0);
    n.Normalize();
    u.Normalize();
    // With n and u of unit length and perpendicular, v has unit length too, and u x v gives n
    // back. Points that turn from u towards v therefore run anticlockwise about n.
    const Point3d v = n.Cross(u);
    std::vector<Point3d> pentagon;
    for (int i = 0; i < 5; ++i) {
        const double a = 2.0 * M_PI * i / 5.0;
        // Places the corners on a circle of radius 2 about c, 72 degrees apart. Their mean is c
        // itself, because the cosines and the sines each sum to zero.
        pentagon.push_back(c + u * (2.0 * std::cos(a)) + v * (2.0 * std::sin(a)));
    }
    Point3d centre, normal;
    // An assertion rather than an expectation, as the centre and normal checked next mean nothing
    // if the fit fails.
    ASSERT_TRUE(FeatureGeometry::FitPlane(pentagon, centre, normal));
    ExpectNear(centre, c);
    ExpectNear(normal, n);
    // Reversed order, opposite normal.
    std::vector<Point3d> reversed(pentagon.rbegin(), pentagon.rend());
    ASSERT_TRUE(FeatureGeometry::FitPlane(reversed, centre, normal));
    // The five points are the same, only their order differs. The sign of the normal is thus a
    // matter of the winding, which callers can rely on.
    ExpectNear(normal, -n);
    // Points on one line give no plane, and a line through them.
    const std::vector<Point3d> line = {c, c + u, c + u * 3.0};
    EXPECT_FALSE(FeatureGeometry::FitPlane(line, centre, normal));
    Point3d direction;
    ASSERT_TRUE(FeatureGeometry::FitLine(line, centre, direction));
    // The direction runs from the first point towards the last, so u and not -u is expected.
    ExpectNear(direction, u);
    ExpectNear(centre, c + u * (4.0 / 3.0));
    // Two equal points span no direction, and the fit reports this by returning false.
    EXPECT_FALSE(FeatureGeometry::FitLine({c, c}, centre, direction));
}

TEST(FeatureGeometry, PointOffsetAndRangeFeatures)
{
    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    auto* query = new Query(doc.GetTreeRoot());
    const std::vector<Atom*> cc = Carbons(ethane);
    // Read as a percentage, 50 means half of the 1.54 between the carbons, measured from the
    // first: 0.77. Both offset features live on the stack and are declared after the document, so
    // they are destroyed before it.
    PointOffsetFeature half(query, Collect(cc), 50.0f, true);
    ExpectNear(half.GetCenter(), Point3d(0.77, 0, 0), 1e-6);
    // Read as a plain distance, 2.0 is measured from the first carbon through the second. It is
    // not cut off at the second atom, which lies at 1.54.
    PointOffsetFeature beyond(query, Collect(cc), 2.0f, false);
    ExpectNear(beyond.GetCenter(), Point3d(2.0, 0, 0), 1e-6);
    ExpectNear(beyond.GetDirection(), Point3d(1, 0, 0));

    // Limits of 0 and 0 stand for no range given, and the minimum then becomes the measured
    // distance.
    DistanceFeature* d = DistanceFeature::Create(query, Collect(cc), 0.0f, 0.0f);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetValue(), 1.54, 1e-9);
    EXPECT_NEAR(d->GetMinimum(), 1.54, 1e-9);
    // The vertex is the middle entry, so the angle is H-C-C at the first carbon. The tetrahedral
    // value is arccos(-1/3), about 109.4712 degrees.
    std::vector<Atom*> hcc = {Fixtures::HydrogensOf(cc[0])[0], cc[0], cc[1]};
    AngleFeature* angle = AngleFeature::Create(query, Collect(hcc), 100.0f, 120.0f);
    ASSERT_NE(angle, nullptr);
    EXPECT_NEAR(angle->GetValue(), 109.4712206, 1e-6);
    // The property shows the limits that were asked for, with two decimals, and not the measured
    // angle.
    EXPECT_EQ(angle->GetPropertyAsString("Range"), "100.00-120.00");
    // A dihedral cannot be built from two atoms. Create answers with null instead of making a
    // partial feature.
    EXPECT_EQ(DihedralFeature::Create(query, Collect(cc), 0.0f, 0.0f), nullptr);
}

// ---- Donors and acceptors against RDKit ----

TEST(HBondFeatures, DonorsAndAcceptorsAreThoseOfRdkitsBaseFeatures)
{
    // The request is a heading line followed by one name and SMILES per line. The ten molecules
    // cover ring nitrogens with and without hydrogen, an amide-free amine, a nitrile, a charged
    // oxygen, and fluorine and sulphur.
    const std::string answer = ChemistryTests::AskRdkit(
        "features\npyridine c1ccncc1\nserine NC(CO)C(=O)O\naniline Nc1ccccc1\nacetonitrile CC#N\n"
        "imidazole c1cnc[nH]1\nfluoromethane CF\ntrimethylamine CN(C)C\nfuran c1ccoc1\n"
        "acetate CC(=O)[O-]\nthiol CS\n");
    ASSERT_FALSE(answer.empty()) << "RDKit's Python module (python3-rdkit) is needed";
    std::istringstream in(answer);
    std::string tag;
    int molecules = 0;
    // Each record reads as the tag, name, SMILES, atom count, bond count, then the atoms, the
    // bonds and two index lists. Reading stops at the first token that is not the tag, so a broken
    // answer ends the loop early.
    while (in >> tag && tag == "MOL") {
        ChemistryTests::Embedded e;
        size_t n = 0, m = 0;
        in >> e.name >> e.smiles >> n >> m;
        // Charges are kept beside the embedded molecule and put on the atoms after it is built.
        std::vector<int> charges;
        for (size_t i = 0; i < n; ++i) {
            int z, q;
            Point3d p;
            in >> z >> q >> p.x >> p.y >> p.z;
            e.elements.push_back(z);
            charges.push_back(q);
            e.positions.push_back(p);
        }
        for (size_t i = 0; i < m; ++i) {
            std::array<int, 3> b{};
            in >> b[0] >> b[1] >> b[2];
            e.bonds.push_back(b);
        }
        // The first set holds the donors and the second the acceptors. The label before each list
        // is read but not compared, so the assignment rests on the order in the answer.
        std::set<size_t> expected[2];
        for (auto& set : expected) {
            std::string label;
            size_t k = 0;
            in >> label >> k;
            for (size_t i = 0; i < k; ++i) {
                size_t index;
                in >> index;
                set.insert(index);
            }
        }
        // A fresh document for each molecule keeps atoms of earlier ones out of the tree.
        ChemDoc doc;
        Molecule* molecule = ChemistryTests::Build(doc.GetTreeRoot(), e, true);
        const std::vector<Atom*> atoms = Fixtures::AtomsOf(molecule);
        // This must come before the checks, since acetate's charged oxygen would otherwise be
        // judged as neutral. It also relies on the built atoms keeping RDKit's order, as do the
        // index lookups below.
        for (size_t i = 0; i < atoms.size(); ++i) atoms[i]->SetFormalCharge(charges[i]);
        for (size_t i = 0; i < atoms.size(); ++i) {
            // Atoms are offered one at a time. With the whole molecule, one fitting atom would be
            // enough for a yes and would hide a wrong verdict on another.
            OrdCollection one;
            one.Add(atoms[i]);
            EXPECT_EQ(DonorFeature::CanCreate(one, true), expected[0].count(i) == 1) << e.name << " atom " << i;
            EXPECT_EQ(AcceptorFeature::CanCreate(one, true), expected[1].count(i) == 1) << e.name << " atom " << i;
        }
        ++molecules;
    }
    // Guards against a silent pass: an answer that stops early would leave the loop with fewer
    // molecules checked and no failure.
    EXPECT_EQ(molecules, 10);
}

TEST(HBondFeatures, DirectionsPointAwayFromTheHeavyNeighboursOrToTheHydrogens)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    auto* op = new QueryOp(new Query(doc.GetTreeRoot()));
    // The whole ethanol is handed over, carbons and hydrogens included, so Create has to pick out
    // the oxygen itself.
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(ethanol)) atoms.Add(a);
    AcceptorFeature* acceptor = AcceptorFeature::Create(op, atoms, true);
    DonorFeature* donor = DonorFeature::Create(op, atoms, true);
    AcceptorFeature* plain = AcceptorFeature::Create(op, atoms, false);
    ASSERT_TRUE(acceptor && donor && plain);
    const Point3d o(1.2, -0.2, 0.0), c2(0.0, 0.6, 0.0), h(1.9, 0.4, 0.0);
    ExpectNear(acceptor->GetCenter(), o);
    // A donor points along its O-H bond: h - o = (0.7, 0.6, 0), which becomes about (0.759, 0.651,
    // 0) at unit length.
    ExpectNear(donor->GetDirection(), (h - o) / (h - o).Length());
    // An acceptor points away from its heavy neighbour: o - c2 = (1.2, -0.8, 0), which becomes
    // about (0.832, -0.555, 0).
    ExpectNear(acceptor->GetDirection(), (o - c2) / (o - c2).Length());
    // Created with false, the acceptor has no direction, and the zero vector says so.
    ExpectNear(plain->GetDirection(), Point3d());
    // Water's oxygen is neither (two hydrogens, no heavy neighbour), nor is an empty selection.
    OrdCollection water;
    for (Atom* a : Fixtures::AtomsOf(Fixtures::AddWater(doc, Point3d(9, 0, 0)))) water.Add(a);
    EXPECT_EQ(DonorFeature::Create(op, water, true), nullptr);
    EXPECT_FALSE(AcceptorFeature::CanCreate(water, true));
    EXPECT_EQ(DonorFeature::Create(op, OrdCollection(), true), nullptr);
}

// ---- The command ----

TEST(CmdCreateFeature, ParameterTexts)
{
    struct Case {
        const char* text;
        // A 0 also stands for a number that is missing or unusable, so callers cannot tell it from
        // a typed 0. In "2.0 -4.5" the dash separates and gives 4.5, while in "-60 - -30" the
        // second dash after the separator is a sign and gives -30.
        float first, second;
        // Set only if a number precedes the sign: "50 %" counts as a percentage, a lone "%" does
        // not.
        bool percent;
    } cases[] = {
        {" 2.0-4.5", 2.0f, 4.5f, false}, {"2.0 - 4.5", 2.0f, 4.5f, false}, {"2.0 4.5", 2.0f, 4.5f, false},
        {"2.0 -4.5", 2.0f, 4.5f, false}, {" 3.0", 3.0f, 0.0f, false},     {"50%", 50.0f, 0.0f, true},
        {"50 %", 50.0f, 0.0f, true},      {"-20", -20.0f, 0.0f, false},    {"5-", 5.0f, 0.0f, false},
        {"%", 0.0f, 0.0f, false},         {"1e999", 0.0f, 0.0f, false},   {"2 1e999", 2.0f, 0.0f, false},
        {"abc", 0.0f, 0.0f, false},       {"", 0.0f, 0.0f, false},        {"nan", 0.0f, 0.0f, false},
        {"1e3", 1000.0f, 0.0f, false},    {"-60 - -30", -60.0f, -30.0f, false},
    };
    for (const Case& c : cases) {
        const auto v = CmdCreateFeature::ParseFeatureValue(c.text);
        // Exact comparison is sound here, because the expected values, such as 4.5 or 1000, are
        // represented exactly in a float.
        EXPECT_EQ(v.first, c.first) << '"' << c.text << '"';
        EXPECT_EQ(v.second, c.second) << '"' << c.text << '"';
        EXPECT_EQ(v.percent, c.percent) << '"' << c.text << '"';
    }
}

TEST(CmdCreateFeature, FactorySplitsAtTheFirstBlank)
{
    std::unique_ptr<CmdCreateFeature> location(static_cast<CmdCreateFeature*>(CmdCreateFeature::Create("Location 2.0")));
    EXPECT_EQ(location->GetName(), "Location");
    // The blank stays at the front of the parameter, which is why the parser has to accept leading
    // blanks.
    EXPECT_EQ(location->GetParameter(), " 2.0");
    EXPECT_TRUE(location->GetLabel().IsEmpty());
    std::unique_ptr<CmdCreateFeature> point(static_cast<CmdCreateFeature*>(CmdCreateFeature::Create("point")));
    EXPECT_EQ(point->GetName(), "point");
    EXPECT_TRUE(point->GetParameter().IsEmpty());
    // A null text still yields a command object, so the caller need not test the pointer before
    // asking for its hint.
    std::unique_ptr<Command> none(CmdCreateFeature::Create(nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetUpdateHint(), Command::HintAll | Command::HintSelection);
}

TEST(CmdCreateFeature, RingAromaticMakesAQueryOrLeavesNone)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethane = Fixtures::AddEthane(doc);
    Molecule* benzene = Fixtures::AddBenzene(doc, Point3d(5, 0, 0));
    // Ethane has no sp2 ring atoms, so the first run has to fail even though a suitable benzene is
    // present but not selected.
    SelectOnly(doc, Fixtures::AtomsOf(ethane));
    CString message;
    EXPECT_FALSE(RunFeature(doc, "RingAromatic", &message));
    EXPECT_EQ(message, "At least 2 sp2-hybridized ring atoms have to be selected\nto create a RingAromatic feature");
    // The failed run must not leave an empty query behind, since a later command would pick it up
    // as the existing one.
    EXPECT_TRUE(All<Query>(root).empty());

    SelectOnly(doc, Fixtures::AtomsOf(benzene));
    ASSERT_TRUE(RunFeature(doc, "RingAromatic"));
    const auto queries = All<Query>(root);
    ASSERT_EQ(queries.size(), 1u);
    double factor = 0;
    // The query made by the command carries this property from the start; the test never sets it.
    ASSERT_TRUE(queries[0]->GetProperty("XVol Factor", factor));
    EXPECT_NEAR(factor, 0.85, 1e-6);
    const auto rings = All<RingAromaticFeature>(root);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->GetParent()->GetClassType(), QueryOp::classType);
    EXPECT_EQ(rings[0]->GetNumItemsMonitoring(), 6);   // the hydrogens left out
    ExpectNear(rings[0]->GetCenter(), Point3d(5, 0, 0));
    // The new feature replaces the atoms as the selection. A test that runs a second command
    // therefore has to select its atoms again.
    EXPECT_EQ(Fixtures::SelectedObjects(root), std::vector<Object*>{rings[0]});
    EXPECT_EQ(All<AnnotationProperty>(rings[0]).size(), 1u);
    // A ring feature only watches its atoms, and the molecule keeps its place under the root.
    // Plane and QueryAtom behave differently and move it.
    EXPECT_EQ(benzene->GetParent(), root);
}

TEST(CmdCreateFeature, RadiiOfLocationAndExclusionSpheres)
{
    struct Case {
        const char* text;
        // A zero, missing or overflowing number gives 1.6. The entry -20 ends at the upper limit
        // of 15 and is neither refused nor replaced by the default.
        double radius;
    } locations[] = {{"Location 2.0", 2.0}, {"Location 0", 1.6}, {"Location -20", 15.0}, {"Location 1e999", 1.6},
                     {"Location %", 1.6},   {"Location", 1.6}};
    for (const Case& c : locations) {
        // Each text gets its own document, so exactly one sphere is expected every time.
        ChemDoc doc;
        Molecule* water = Fixtures::AddWater(doc);
        SelectOnly(doc, {Fixtures::FindAtom(water, "O")});
        ASSERT_TRUE(RunFeature(doc, c.text)) << c.text;
        const auto spheres = All<LocationFeature>(doc.GetTreeRoot());
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_NEAR(spheres[0]->GetRadius(), c.radius, 1e-6) << c.text;
        EXPECT_TRUE(All<AnnotationProperty>(doc.GetTreeRoot()).empty());   // label kind "None"
    }
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    SelectOnly(doc, {o});
    ASSERT_TRUE(RunFeature(doc, "ExclusionSphere 0"));
    // The oxygen has to be selected afresh, as SelectOnly also drops whatever the first command
    // left selected.
    SelectOnly(doc, {o});
    ASSERT_TRUE(RunFeature(doc, "ExclusionSphere 40"));
    const auto spheres = All<ExclusionFeature>(doc.GetTreeRoot());
    ASSERT_EQ(spheres.size(), 2u);
    // A radius of 0 is the atom's own van der Waals radius in the model.
    EXPECT_NEAR(spheres[0]->GetRadius(), o->GetElement()->GetVDWRadius(), 1e-6);
    // The request for 40 is held at 15, the same upper limit as for locations.
    EXPECT_NEAR(spheres[1]->GetRadius(), 15.0, 1e-6);
}

TEST(CmdCreateFeature, RangesAnnotationsAndLabels)
{
    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    const std::vector<Atom*> cc = Carbons(ethane);
    SelectOnly(doc, cc);
    // Built directly and not through the factory, because this constructor also takes the label.
    // The parameter here has no leading blank, and both forms parse alike.
    std::unique_ptr<Command> cmd(new CmdCreateFeature("Distance", "2.0-4.5", "CC"));
    ASSERT_TRUE(doc.ApplyCommand(*cmd));
    SelectOnly(doc, cc);
    // The lower-case name finds the same feature, so names are matched without regard to case.
    ASSERT_TRUE(RunFeature(doc, "distance 3.0"));
    const auto distances = All<DistanceFeature>(doc.GetTreeRoot());
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_EQ(distances[0]->GetLabel(), "CC");
    EXPECT_EQ(distances[0]->GetMinimum(), 2.0);
    EXPECT_EQ(distances[0]->GetMaximum(), 4.5);
    // A single number becomes the minimum of the range.
    EXPECT_EQ(distances[1]->GetMinimum(), 3.0);
    const auto labels = All<AnnotationProperty>(distances[0]);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetPropertyName(), "Range");
    EXPECT_EQ(labels[0]->GetLabel(), "2.00-4.50");
    // The annotation sits halfway between the two carbons, at 1.54 / 2 = 0.77.
    ExpectNear(labels[0]->GetXYZ(), Point3d(0.77, 0, 0), 1e-9);

    SelectOnly(doc, {cc[0]});
    // For a point, the parameter is taken as its type and not read as a number. The annotation
    // then shows that type.
    ASSERT_TRUE(RunFeature(doc, "Point Hydrophobic"));
    const auto points = All<PointFeature>(doc.GetTreeRoot());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetPropertyAsString("Type"), "Hydrophobic");
    EXPECT_EQ(All<AnnotationProperty>(points[0])[0]->GetLabel(), "Hydrophobic");
}

TEST(CmdCreateFeature, QueryChoice)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    // The order of creation matters: this query comes first under the root and is the one used
    // when none is selected.
    auto* first = new Query(root);
    auto* second = new Query(root);
    // No query selected: the first under the root.
    SelectOnly(doc, {o});
    ASSERT_TRUE(RunFeature(doc, "Location"));
    EXPECT_EQ(All<LocationFeature>(first).size(), 1u);
    // One selected: that one.
    SelectOnly(doc, {o});
    // Adds the query to the selection without dropping the oxygen, which the command still needs
    // as its input.
    second->Select(false);
    ASSERT_TRUE(RunFeature(doc, "Location"));
    EXPECT_EQ(All<LocationFeature>(second).size(), 1u);
    // Two selected: nothing.
    SelectOnly(doc, {o});
    first->Select(false);
    second->Select(false);
    EXPECT_FALSE(RunFeature(doc, "Location"));
    // Still the two spheres of the earlier runs: with an ambiguous choice the command adds nothing
    // anywhere.
    EXPECT_EQ(All<LocationFeature>(root).size(), 2u);
    // A type no row names, and a feature the selection cannot give: false, no new query.
    for (const char* text : {"Banana", "Centroid", "Plane", "Line", "PointOffset 50%", "Vector", "Distance"}) {
        ChemDoc empty;
        Fixtures::AddWater(empty);
        SelectOnly(empty, {Fixtures::FindAtom(empty.GetTreeRoot(), "O")});
        EXPECT_FALSE(RunFeature(empty, text)) << text;
        EXPECT_TRUE(All<Query>(empty.GetTreeRoot()).empty()) << text;
        EXPECT_TRUE(All<Feature>(empty.GetTreeRoot()).empty()) << text;
    }
    // A "Normal" that gets no plane fails but keeps its origin point, and so its new query.
    ChemDoc one;
    Fixtures::AddWater(one);
    SelectOnly(one, {Fixtures::FindAtom(one.GetTreeRoot(), "O")});
    EXPECT_FALSE(RunFeature(one, "Normal"));
    const auto points = All<PointFeature>(one.GetTreeRoot());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetLabel(), "origin");
}

TEST(CmdCreateFeature, NormalBuildsPointsVectorAndPlane)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* benzene = Fixtures::AddBenzene(doc, Point3d(0, 0, 2));
    SelectOnly(doc, Carbons(benzene));
    // The number sets the radius of the plane only. The vector's end point below is one unit along
    // the normal from the centre, at z = 2 + 1 = 3, and does not move with it.
    ASSERT_TRUE(RunFeature(doc, "Normal 3"));
    const auto planes = All<PlaneFeature>(root);
    ASSERT_EQ(planes.size(), 1u);
    ExpectNear(planes[0]->GetCenter(), Point3d(0, 0, 2));
    ExpectNear(planes[0]->GetDirection(), Point3d(0, 0, 1));
    EXPECT_EQ(planes[0]->GetRadius(), 3.0);
    const auto vectors = All<VectorFeature>(root);
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0]->GetLabel(), "PlaneVector");
    // Both ends must exist before they are dereferenced below, so this stops the test on a null
    // pointer.
    ASSERT_TRUE(vectors[0]->GetStartPointFeature() && vectors[0]->GetEndPointFeature());
    EXPECT_EQ(vectors[0]->GetStartPointFeature()->GetLabel(), "origin");
    ExpectNear(vectors[0]->GetEndPointFeature()->GetCenter(), Point3d(0, 0, 3));
    EXPECT_EQ(Fixtures::SelectedObjects(root), std::vector<Object*>{planes[0]});
    EXPECT_TRUE(All<AnnotationProperty>(root).empty());
    // With the vector selected, the plane is made from it.
    root->UnSelect(true);
    vectors[0]->Select(false);
    ASSERT_TRUE(RunFeature(doc, "Normal"));
    EXPECT_EQ(All<PlaneFeature>(root).size(), 2u);
    // The count of points is unchanged: the second plane reuses the selected vector with its two
    // end points, and adds only itself.
    EXPECT_EQ(All<PointFeature>(root).size(), 2u);
}

TEST(CmdCreateFeature, PlaneAndQueryAtomsBringTheirMoleculeUnderTheQuery)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* benzene = Fixtures::AddBenzene(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, Point3d(8, 0, 0));
    SelectOnly(doc, Carbons(benzene));
    ASSERT_TRUE(RunFeature(doc, "Plane"));
    const auto queries = All<Query>(root);
    ASSERT_EQ(queries.size(), 1u);
    // The whole molecule moves under the new query, although only its carbons were selected.
    EXPECT_EQ(benzene->GetParent(), queries[0]);

    SelectOnly(doc, Fixtures::AtomsOf(ethanol));
    ASSERT_TRUE(RunFeature(doc, "QueryAtom C,N"));
    EXPECT_EQ(ethanol->GetParent(), queries[0]);
    const auto queryAtoms = All<QueryAtom>(root);
    // One for each atom of ethanol, hydrogens included: 2 C + 6 H + 1 O = 9. They go into the
    // query made by the plane, as no second one is needed.
    ASSERT_EQ(queryAtoms.size(), 9u);
    EXPECT_EQ(queryAtoms[0]->GetPropertyAsString("List"), "C,N");
    EXPECT_EQ(All<AnnotationProperty>(queryAtoms[0])[0]->GetPropertyName(), "List");
    // Atoms that carry a query atom get no second one.
    SelectOnly(doc, Fixtures::AtomsOf(ethanol));
    // With every selected atom already taken there is nothing to create, and the command reports
    // failure instead of an empty success.
    EXPECT_FALSE(RunFeature(doc, "QueryAtom"));
    EXPECT_EQ(All<QueryAtom>(root).size(), 9u);
}

TEST(CmdCreateFeature, ShapeTakesTheSelectionIntoTheExistingShape)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethane = Fixtures::AddEthane(doc, Point3d(4, 0, 0));
    SelectOnly(doc, Fixtures::AtomsOf(water));
    ASSERT_TRUE(RunFeature(doc, "Shape"));
    SelectOnly(doc, Fixtures::AtomsOf(ethane));
    ASSERT_TRUE(RunFeature(doc, "Shape"));
    const auto shapes = All<ShapeFeature>(root);
    ASSERT_EQ(shapes.size(), 1u);
    // The second run adds to the first shape: 3 atoms of water and 8 of ethane make 11.
    EXPECT_EQ(shapes[0]->GetNumItemsMonitoring(), 11);
    // Unlike a ring or a plane, a shape is not left selected, and the atoms taken in are
    // unselected as well.
    EXPECT_TRUE(Fixtures::SelectedObjects(root).empty());
}

TEST(CmdCreateFeature, AcceptorAndDonorUnderTheirOwnOperators)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethane = Fixtures::AddEthane(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, Point3d(5, 0, 0));
    SelectOnly(doc, Fixtures::AtomsOf(ethane));
    EXPECT_FALSE(RunFeature(doc, "Acceptor"));
    // Ethane offers no acceptor, and the failure leaves no empty query for the next run to find.
    EXPECT_TRUE(All<Query>(root).empty());
    SelectOnly(doc, Fixtures::AtomsOf(ethanol));
    ASSERT_TRUE(RunFeature(doc, "Acceptor"));
    SelectOnly(doc, Fixtures::AtomsOf(ethanol));
    ASSERT_TRUE(RunFeature(doc, "DONOR"));
    // Each feature gets an operator of its own; the donor does not join the acceptor's.
    EXPECT_EQ(All<QueryOp>(root).size(), 2u);
    const auto donors = All<DonorFeature>(root);
    ASSERT_EQ(donors.size(), 1u);
    // All nine atoms were selected, but the feature's first item is the oxygen that carries the
    // hydrogen.
    EXPECT_EQ(donors[0]->GetItem(0), Fixtures::FindAtom(ethanol, "O"));
}
