/*
 * Checks solvent-accessible areas at three levels: the raw sphere routine in SurfaceBuilder, the
 * SolventSurfaceArea engine that stores results on atoms and residues, and the command that runs
 * the calculation on a document. Expected values come from sphere geometry or from the external
 * freesasa program, which is fed a PDB file written from the same atoms and read back through a
 * pipe. The engine tests set parameters first, call Initialize, then read totals, properties and
 * the Buried and Exposed groups from the tree. The command tests instead look at which residues
 * gained a value, a colour or group membership.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/SolventSurfaceArea.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SurfaceBuilder.h"
#include "surfaces/CmdSolventSurfaceArea.h"

using namespace Veltrane;
using Geometry::Point3d;
using Veltrane_Commands::CmdSolventSurfaceArea;

namespace {

// The freesasa command lines below spell this radius out as text, so a change here has to be made
// there too.
constexpr double kProbe = 1.4;

// A missing value comes back as NaN, not zero. NaN fails EXPECT_NEAR and turns a sum into NaN, so
// an object that was not measured cannot pass as one with no exposed area.
double Sasa(const Object* object)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    return object->GetProperty(SolventSurfaceArea::kAtomProperty, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// Returns the first collection below the root whose label equals the given one, or null. The
// refusal test relies on the null to show that no group was created.
NamedCollection* Group(const TreeRoot* root, const char* label)
{
    for (NamedCollection* group : Descendants<NamedCollection>(root))
        if (group->GetLabel() == label) return group;
    return nullptr;
}

// A null group gives an empty list, so a missing group shows up as a wrong size and not as a
// crash.
std::vector<Object*> Members(const NamedCollection* group)
{
    OrdCollection members;
    if (group) group->GetMembers(members);
    return std::vector<Object*>(members.begin(), members.end());
}

// Takes the last child of the root once the import is done, so the molecule must be the last thing
// added there. Null means that the import failed or that this child is not a Molecule; callers
// assert on it before going on.
Molecule* Read1ubq(ChemDoc& doc)
{
    MoleculeIO reader;
    if (!reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) return nullptr;
    return ModelCast<Molecule>(doc.GetTreeRoot()->GetChild(doc.GetTreeRoot()->GetNumChildren() - 1));
}

// The atoms of `top` (waters left out) as a PDB file for FreeSASA, with this system's element
// radii in the occupancy column, at `name` in the test directory (one name per test: tests run in
// parallel); `spheres` gets the same atoms as the engine sees them.
std::string WriteReferencePdb(const TreeNode* top, const std::string& name, std::vector<SurfaceSphere>* spheres = nullptr)
{
    const std::string path = ::testing::TempDir() + name;
    // The stream is closed when the function returns, so the file is complete before a caller
    // starts freesasa on it.
    std::ofstream pdb(path);
    int serial = 0;
    for (Atom* atom : Descendants<Atom>(top)) {
        const auto* residue = ModelCast<Residue>(atom->GetParent());
        // An atom whose parent is not a residue is skipped as well, since the file format needs a
        // residue name and number.
        if (!residue || residue->GetLabel() == "HOH") continue;
        const Point3d p = atom->GetXYZ();
        const double radius = double(atom->GetElement()->GetVDWRadius());
        // Sphere and file line are added in the same pass and after the same filter, so entry i of
        // `spheres` is line i of the file. The atom by atom comparison depends on that order.
        if (spheres) spheres->push_back({p, radius});
        char line[100];
        // The widths follow the fixed PDB columns: coordinates in 31-54, the radius in 55-60 and a
        // zero temperature factor in 61-66. Coordinates are rounded to three decimals and radii to
        // two, so the reference works on slightly rounded input.
        std::snprintf(line, sizeof line, "ATOM  %5d %-4s %3s A%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s\n", ++serial,
                      atom->GetLabel().GetString(), residue->GetLabel().GetString(), residue->GetResidueNumber(), p.x, p.y,
                      p.z, radius, 0.0, atom->GetElement()->GetSymbol().GetString());
        pdb << line;
    }
    pdb << "END\n";
    return path;
}

// The total area FreeSASA gives for the atoms of `top`, Lee-Richards at a fine resolution.
double FreeSasaTotal(const TreeNode* top)
{
    const std::string command = "freesasa --radius-from-occupancy --lee-richards --resolution=100 --probe-radius=1.4 " +
                                WriteReferencePdb(top, "sasa_reference.pdb") + " 2>/dev/null";
    // Error output is discarded, so when the program is not installed popen still succeeds and
    // there is simply nothing to read.
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1.0;
    char buffer[256];
    // Stays -1 when the output has no Total line, which the caller's check for a positive
    // reference turns into a clear message.
    double total = -1.0;
    while (std::fgets(buffer, sizeof buffer, out))
        if (std::sscanf(buffer, "Total : %lf", &total) == 1) break;
    pclose(out);
    return total;
}

// FreeSASA's Shrake-Rupley area of each atom of `path` (its PDB output carries them in the
// temperature factor column, to 0.01 A^2), with `points` test points per atom.
std::vector<double> FreeSasaShrakeRupleyAtoms(const std::string& path, int points)
{
    const std::string command = "freesasa --radius-from-occupancy --shrake-rupley --resolution=" + std::to_string(points) +
                                " --probe-radius=1.4 --format=pdb " + path + " 2>/dev/null";
    // An empty or short list signals failure; the caller compares its size with the number of
    // spheres before indexing.
    std::vector<double> areas;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return areas;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        if (std::strncmp(buffer, "ATOM", 4) == 0 && std::strlen(buffer) >= 66)
            areas.push_back(std::atof(std::string(buffer + 60, 6).c_str()));
    pclose(out);
    return areas;
}

} // namespace

TEST(SolventSurfaceAreaEngine, AnalyticSpheres)
{
    const double r = 1.7 + kProbe;
    // A lone sphere keeps its whole area.
    const auto lone = SurfaceBuilder::ExposedAreas({{Point3d(0, 0, 0), 1.7}}, kProbe, 800);
    // With r = 3.1 the full area is about 120.76, and 800 test points must come within half a
    // percent of it.
    EXPECT_NEAR(lone[0], 4.0 * M_PI * r * r, 0.005 * 4.0 * M_PI * r * r);
    // Two grown spheres at distance d each lose a cap of height r - d/2.
    for (double d : {1.0, 3.0, 5.0}) {
        const auto pair = SurfaceBuilder::ExposedAreas({{Point3d(0, 0, 0), 1.7}, {Point3d(d, 0, 0), 1.7}}, kProbe, 800);
        // A cap of height h has area 2 pi r h. For d = 3 the height is 3.1 - 1.5 = 1.6, the cap
        // about 31.2 and the rest about 89.6. The three distances are below 2r = 6.2; beyond that
        // the spheres no longer meet and the formula does not apply.
        const double expected = 4.0 * M_PI * r * r - 2.0 * M_PI * r * (r - d / 2.0);
        EXPECT_NEAR(pair[0], expected, 0.01 * expected) << d;
        EXPECT_NEAR(pair[1], expected, 0.01 * expected) << d;
    }
    // Spheres without a usable centre or radius take no part; unmeasured ones still cover.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One flag per sphere, in the same order. Only the last one is switched off, and it is
    // otherwise a usable sphere.
    const std::vector<char> measure{1, 1, 1, 0};
    const auto mixed = SurfaceBuilder::ExposedAreas(
        {{Point3d(0, 0, 0), 1.7}, {Point3d(nan, 0, 0), 1.7}, {Point3d(1, 0, 0), 0.0}, {Point3d(0, 0, 0.5), 1.7}}, kProbe,
        800, &measure);
    EXPECT_GT(mixed[0], 0.0);
    // The unmeasured sphere sits 0.5 away and takes a cap of height 3.1 - 0.25 = 2.85, leaving 1 -
    // 2.85 / 6.2, about 54 percent. If it were dropped altogether the first sphere would keep its
    // full area and break the 60 percent limit.
    EXPECT_LT(mixed[0], 0.6 * 4.0 * M_PI * r * r);
    // Skipped spheres keep their slot with an area of zero, so results can be indexed like the
    // input.
    EXPECT_EQ(mixed[1], 0.0);
    EXPECT_EQ(mixed[2], 0.0);
    EXPECT_EQ(mixed[3], 0.0);
}

TEST(SolventSurfaceAreaEngine, UbiquitinAgreesWithFreeSasa)
{
    ChemDoc doc;
    Molecule* protein = Read1ubq(doc);
    ASSERT_NE(protein, nullptr);
    SolventSurfaceArea engine(protein, kProbe, false, true, true, 10.0, 75.0, true);
    // The calculation happens here; the total, the properties and the groups are read only
    // afterwards.
    ASSERT_TRUE(engine.Initialize());
    const double reference = FreeSasaTotal(protein);
    ASSERT_GT(reference, 0.0) << "the freesasa command is needed (scripts/setup.sh installs it)";
    EXPECT_NEAR(engine.GetTotalArea(), reference, 0.01 * reference);
    double sum = 0.0;
    // Waters carry no value, and Sasa would return NaN for them, so they are filtered out before
    // adding.
    for (Atom* atom : Descendants<Atom>(protein))
        if (atom->HasProperty(SolventSurfaceArea::kAtomProperty)) sum += Sasa(atom);
    EXPECT_NEAR(sum, engine.GetTotalArea(), 1e-6);
    // Residue totals, relative areas against the extended reference, groups by the thresholds.
    for (Residue* residue : Descendants<Residue>(protein)) {
        if (residue->GetLabel() == "HOH") {
            EXPECT_FALSE(residue->HasProperty(SolventSurfaceArea::kAtomProperty));
            continue;
        }
        double atoms = 0.0, relative = 0.0;
        // There is no such filter here: one unmeasured atom in a residue makes the sum NaN and
        // fails the next check.
        for (Atom* atom : Descendants<Atom>(residue)) atoms += Sasa(atom);
        EXPECT_NEAR(Sasa(residue), atoms, 1e-6);
        ASSERT_TRUE(residue->GetProperty(SolventSurfaceArea::kRelativeProperty, relative));
        // Relative area is a percentage of the reference for the residue's name. Half the
        // reference area gives 50, which lies between the thresholds and belongs to neither group.
        EXPECT_NEAR(relative, 100.0 * atoms / SolventSurfaceArea::GetReferenceArea(residue->GetLabel()), 1e-6);
        // Both limits are strict, so a residue at exactly 10 percent is not buried. The groups are
        // used without a null check and must therefore exist after a successful run.
        EXPECT_EQ(Group(doc.GetTreeRoot(), "Buried")->Contains(residue), relative < 10.0);
        EXPECT_EQ(Group(doc.GetTreeRoot(), "Exposed")->Contains(residue), relative > 75.0);
    }
}

// The same test points give the same atoms' areas as FreeSASA's Shrake-Rupley, atom by atom.
TEST(SolventSurfaceAreaEngine, UbiquitinAtomsMatchFreeSasaShrakeRupley)
{
    ChemDoc doc;
    Molecule* protein = Read1ubq(doc);
    ASSERT_NE(protein, nullptr);
    std::vector<SurfaceSphere> spheres;
    const std::string path = WriteReferencePdb(protein, "sasa_shrake_rupley.pdb", &spheres);
    // The file does not depend on the number of points, so one file serves both resolutions.
    for (int points : {200, 800}) {
        const std::vector<double> reference = FreeSasaShrakeRupleyAtoms(path, points);
        ASSERT_EQ(reference.size(), spheres.size()) << "the freesasa command is needed (scripts/setup.sh installs it)";
        const std::vector<double> areas = SurfaceBuilder::ExposedAreas(spheres, kProbe, points);
        // The reference is printed to 0.01, which allows 0.005 for rounding and leaves 0.001 for
        // real differences. At 800 points on a grown radius of 3.1, one point is worth about 0.15,
        // so a single point judged differently fails the test.
        for (size_t i = 0; i < spheres.size(); ++i) EXPECT_NEAR(areas[i], reference[i], 0.006) << points << " atom " << i;
    }
}

TEST(SolventSurfaceAreaEngine, RefusesUnusableParametersAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one parameter and keeps the others usable, so a refusal can be traced to
    // that parameter.
    struct Case {
        double probe;
        int grid;
        double buried;
    } cases[] = {{0.0, 20, 10}, {-1.0, 20, 10}, {nan, 20, 10}, {INFINITY, 20, 10}, {1.4, 0, 10}, {1.4, -5, 10}, {1.4, 20, nan}};
    for (const Case& c : cases) {
        ChemDoc doc;
        Molecule* peptide = Fixtures::AddTripeptide(doc);
        SolventSurfaceArea engine(peptide, c.probe, false, true, true, c.buried, 75.0, true);
        engine.SetNumberGrid(c.grid);
        EXPECT_FALSE(engine.Initialize());
        // Refusal has to come before the tree is touched: neither a group nor an atom value may be
        // left behind.
        EXPECT_EQ(Group(doc.GetTreeRoot(), "Buried"), nullptr);
        for (Atom* atom : Descendants<Atom>(peptide)) EXPECT_FALSE(atom->HasProperty(SolventSurfaceArea::kAtomProperty));
    }
    // A huge grid is capped rather than allocated; an atom with a NaN position gets no value.
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Atom* odd = Fixtures::FindAtom(peptide, "OG");
    static_cast<Atom3d*>(odd)->SetXYZ(Point3d(nan, 0, 0));
    SolventSurfaceArea engine(peptide, 1.4, false, true, true, 10.0, 75.0, true);
    engine.SetNumberGrid(1 << 30);
    EXPECT_TRUE(engine.Initialize());
    EXPECT_FALSE(odd->HasProperty(SolventSurfaceArea::kAtomProperty));
    // A NaN total would fail this comparison too, so it also shows that the misplaced atom did not
    // spoil the sum.
    EXPECT_GT(engine.GetTotalArea(), 0.0);
}

TEST(CmdSolventSurfaceArea, ComputesForEachVisibleMoleculeWithItsSelection)
{
    ChemDoc doc;
    Molecule* a = Fixtures::AddTripeptide(doc);
    Molecule* b = Fixtures::AddTripeptide(doc, Point3d(30, 0, 0));
    Molecule* hidden = Fixtures::AddTripeptide(doc, Point3d(60, 0, 0));
    hidden->SetInvisible();
    CmdSolventSurfaceArea command;
    EXPECT_TRUE(command.IsSuitable(&doc));
    EXPECT_EQ(command.GetName(), "Solvent Surface Area");
    EXPECT_EQ(command.GetUpdateHint(), 0x401u);
    EXPECT_EQ(command.WantsCheckpoint(), 1);

    // Residues selected in A only: A's unselected residues are not measured, B's all are.
    Residue* first = *Descendants<Residue>(a).begin();
    first->Select();
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The selection narrows the calculation only inside the molecule that holds it. Comparing
    // against `r == first` checks both sides at once: the selected residue has a value and its
    // neighbours have none.
    for (Residue* r : Descendants<Residue>(a)) EXPECT_EQ(r->HasProperty("SASA"), r == first) << r->GetLabel().GetString();
    for (Residue* r : Descendants<Residue>(b)) EXPECT_TRUE(r->HasProperty("SASA"));
    for (Residue* r : Descendants<Residue>(hidden)) EXPECT_FALSE(r->HasProperty("SASA"));

    // Nothing visible: false.
    ChemDoc empty;
    Fixtures::AddTripeptide(empty)->SetInvisible();
    CmdSolventSurfaceArea again;
    EXPECT_FALSE(empty.ApplyCommand(again));
    // Whole document: one computation over everything, the hidden molecule included.
    ChemDoc whole;
    Molecule* lone = Fixtures::AddTripeptide(whole);
    lone->SetInvisible();
    // A default-built command has just refused a document whose one molecule is hidden; with these
    // arguments the same situation is measured.
    CmdSolventSurfaceArea wholeCommand(20, 1.4, true, false, Common::Color(), 10.0, false, Common::Color(), 75.0, true, true);
    EXPECT_TRUE(whole.ApplyCommand(wholeCommand));
    for (Residue* r : Descendants<Residue>(lone)) EXPECT_TRUE(r->HasProperty("SASA"));
}

TEST(CmdSolventSurfaceArea, ColoursTheChosenGroups)
{
    const Common::Color red = Common::Color::FromBytes(255, 0, 0, 255), blue = Common::Color::FromBytes(0, 0, 255, 255);
    // Colouring works through the groups, so the third row asks for a colour without groups and
    // expects nothing to change.
    struct Case {
        bool groups, colorBuried, colorExposed;
        bool expectColored;
    } cases[] = {{true, true, false, true}, {true, false, true, true}, {false, true, true, false}, {true, false, false, false}};
    for (const Case& c : cases) {
        ChemDoc doc;
        Molecule* m = Fixtures::AddTripeptide(doc);
        // Thresholds that put every residue in both groups; a group labelled "buried" is no match.
        auto* other = new NamedCollection(doc.GetTreeRoot(), "buried");
        Residue* first = *Descendants<Residue>(m).begin();
        other->Add(first);
        // Must be read before the command runs, as it is the expected colour for the rows that
        // leave the residues alone.
        const Common::Color before = first->GetColor();
        // Relative areas are not negative, so a buried limit of 1000 and an exposed limit of -1
        // both accept each residue of the peptide.
        CmdSolventSurfaceArea command(20, 1.4, c.groups, c.colorBuried, red, 1000.0, c.colorExposed, blue, -1.0);
        ASSERT_TRUE(doc.ApplyCommand(command));
        // The hint gains the bit 0x800 when colours were changed, and only then.
        EXPECT_EQ(command.GetUpdateHint(), c.expectColored ? 0xC01u : 0x401u);
        for (Residue* r : Descendants<Residue>(m)) {
            const Common::Color expected = !c.expectColored ? before : c.colorExposed ? blue : red;
            EXPECT_EQ(r->GetColor().ToHex(), expected.ToHex());
            for (Atom* atom : Descendants<Atom>(r))
                if (c.expectColored) {
                    EXPECT_EQ(atom->GetColor().ToHex(), expected.ToHex());
                }
        }
        if (c.groups) {
            EXPECT_EQ(Members(Group(doc.GetTreeRoot(), "Buried")).size(), 3u);
            // A rerun replaces the residues' entries instead of adding them twice.
            ASSERT_TRUE(doc.ApplyCommand(command));
            EXPECT_EQ(Members(Group(doc.GetTreeRoot(), "Buried")).size(), 3u);
            EXPECT_EQ(command.GetUpdateHint(), c.expectColored ? 0xC01u : 0x401u);
        }
    }
}

TEST(CmdSolventSurfaceArea, RefusesAProbeOrGridTheEngineCannotUse)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddTripeptide(doc);
    // Elements of an initializer list are const, so each command is copied into a modifiable one
    // before it is applied.
    for (CmdSolventSurfaceArea command : {CmdSolventSurfaceArea(0), CmdSolventSurfaceArea(20, 0.0),
                                          CmdSolventSurfaceArea(20, std::numeric_limits<double>::quiet_NaN())}) {
        EXPECT_FALSE(doc.ApplyCommand(command));
        for (Atom* atom : Descendants<Atom>(m)) EXPECT_FALSE(atom->HasProperty("SASA"));
    }
    ChemDoc none;
    Fixtures::AddWater(none);
    EXPECT_FALSE(CmdSolventSurfaceArea().IsSuitable(&none));
}
