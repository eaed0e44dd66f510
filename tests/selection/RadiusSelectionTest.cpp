/*
 * Compares selecting and showing atoms by distance with results worked out independently in the
 * tests. A cloud of random atoms carries the geometric checks, where a plain loop over atoms and
 * centres gives the expected set; a protein file and two tripeptides carry the checks on residue
 * completion and hidden molecules. The atoms already selected act as the centres, so a test must
 * set the selection before it applies a command. The parsing of command texts is checked without a
 * document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdSelectByRadius.h"

#include <memory>

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

double Dist(const Point3d& a, const Point3d& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// 1000 atoms at random in a 30 A box, in ten molecules, with ten of them selected.
struct RandomCloud : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<Atom*> atoms;
    std::vector<Atom*> centres;

    RandomCloud()
    {
        // The seed is fixed so that a build meets the same cloud on each run; the expectations are
        // computed from the atoms themselves, so no particular coordinates are needed.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> u(0.0, 30.0);
        Molecule* m = nullptr;
        for (int i = 0; i < 1000; ++i) {
            // A new molecule starts at i = 0, 100, ... 900, so m is set before the first atom uses
            // it.
            if (i % 100 == 0) m = new Molecule(root);
            auto* a = new Atom3d(m, 6);
            a->SetXYZ(Point3d(u(rng), u(rng), u(rng)));
            atoms.push_back(a);
        }
        for (int i = 0; i < 1000; i += 100) {
            // Atoms 7, 107, ... 907 become centres, one in each molecule.
            atoms[size_t(i + 7)]->Select(true);
            centres.push_back(atoms[size_t(i + 7)]);
        }
    }

    // The atoms a brute-force distance check selects: the centres, and the atoms within (or,
    // outside, beyond) the radius of the nearest centre.
    std::set<Atom*> Expected(double radius, bool outside) const
    {
        // The centres go in first because the test below would drop them in an outside run: their
        // nearest distance is 0, yet they are expected to stay selected.
        std::set<Atom*> out(centres.begin(), centres.end());
        for (Atom* a : atoms) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const Atom* c : centres) nearest = std::min(nearest, Dist(a->GetXYZ(), c->GetXYZ()));
            // The boundary counts as inside. With radius 5, an atom at 3 gives true and is taken
            // when outside is false; one at 7 gives false and is taken when outside is true.
            if ((nearest <= radius) != outside) out.insert(a);
        }
        return out;
    }
    std::set<Atom*> SelectedAtoms() const
    {
        std::set<Atom*> out;
        for (Atom* a : atoms)
            if (a->IsSelected()) out.insert(a);
        return out;
    }
};

} // namespace

TEST_F(RandomCloud, InsideAndOutsideEqualBruteForce)
{
    struct Case {
        const char* text;
        double radius;
        bool outside;
    };
    for (const Case& c : {Case{"5", 5.0, false}, Case{"inside 5", 5.0, false}, Case{"outside 5", 5.0, true},
                          Case{"2.5 Atom", 2.5, false}, Case{"OUTSIDE 8 Atom3d", 8.0, true}, Case{"0", 0.0, false}}) {
        SCOPED_TRACE(c.text);
        // A run adds to the current selection, so the atoms selected by the case before are
        // cleared and the ten centres put back.
        root->UnSelect(true);
        for (Atom* a : centres) a->Select(true);
        std::unique_ptr<CmdSelectByRadius> command(CmdSelectByRadius::Create(c.text));
        ASSERT_TRUE(command);
        ASSERT_TRUE(command->IsSuitable(&doc));
        EXPECT_TRUE(doc.ApplyCommand(*command));
        EXPECT_EQ(SelectedAtoms(), Expected(c.radius, c.outside));
        // Containers never pass a radius test: no molecule is selected by it.
        EXPECT_EQ(root->GetSelectionCount(ClassTypes::Molecule), 0);
    }
}

// Residue completion on 1UBQ: around one atom, the residues with any atom within the radius are
// selected whole, and no other atom.
TEST(RadiusSelection, PostProcessCompletesResiduesOn1UBQ)
{
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, CString(Fixtures::DataPath("1ubq.pdb").c_str()), nullptr));
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<Atom*> atoms = Fixtures::AtomsOf(root);
    // Guards the fixed index 400 used for the centre.
    ASSERT_GT(atoms.size(), 600u);
    Atom* centre = atoms[400];
    centre->Select(true);
    const Point3d c = centre->GetXYZ();

    CmdSelectByRadius command(false, 6.0, ClassTypes::Atom);
    command.SetPostProcess(true);
    ASSERT_TRUE(command.IsPostProcessingRequired());
    ASSERT_TRUE(doc.ApplyCommand(command));

    std::set<const Object*> expectedResidues;
    for (const Atom* a : atoms)
        if (Dist(a->GetXYZ(), c) <= 6.0 && a->GetParent()->IsA(ClassTypes::SubUnit)) expectedResidues.insert(a->GetParent());
    // With more than three residues expected, selecting only the centre's own residue cannot pass.
    ASSERT_GT(expectedResidues.size(), 3u);
    int selectedResidues = 0;
    for (const Residue* r : Descendants<Residue>(root)) {
        EXPECT_EQ(r->IsSelected(), expectedResidues.count(r) == 1) << r->GetLabel();
        selectedResidues += r->IsSelected();
    }
    // The loop above sees only Residue nodes; matching the totals also catches an expected parent
    // that is not among them.
    EXPECT_EQ(selectedResidues, int(expectedResidues.size()));
    for (const Atom* a : atoms) EXPECT_EQ(a->IsSelected(), expectedResidues.count(a->GetParent()) == 1);
}

// With hidden molecules left out, post-processing skips their atoms; the radius run itself
// never selects in them.
TEST(RadiusSelection, HiddenMoleculesLeftOutWhenAsked)
{
    ChemDoc doc;
    Molecule* shown = Fixtures::AddTripeptide(doc);
    Molecule* hidden = Fixtures::AddTripeptide(doc, {0, 0, 1.0});
    hidden->SetInvisible(true);
    Fixtures::FindAtom(shown, "CA")->Select(true);
    // The order matters: the selection is not cleared between the passes, so running with true
    // first would leave hidden atoms selected and the pass with false would fail.
    for (bool include : {false, true}) {
        SCOPED_TRACE(include);
        CmdSelectByRadius command(false, 1.5, 0);
        command.SetPostProcess(true);
        command.SetIncludeHiddenMolecules(include);
        ASSERT_TRUE(doc.ApplyCommand(command));
        bool anyHidden = false;
        for (const Atom* a : Fixtures::AtomsOf(hidden)) anyHidden = anyHidden || a->IsSelected();
        EXPECT_EQ(anyHidden, include);
    }
}

TEST(RadiusSelection, FactoryTextsAndBadInput)
{
    struct Case {
        const char* text;
        bool made;
        bool outside;
        double radius;
        uint16_t type;
    };
    // Rejected texts give no command at all, among them an unknown class, a negative radius, a
    // number too large for a double such as 1e400, and letters joined to the number. Words after a
    // valid class name are ignored.
    const Case cases[] = {
        {"5", true, false, 5, 0},          {"inside 5", true, false, 5, 0},  {"INSIDE 5", true, false, 5, 0},
        {"outside 3.5 Residue", true, true, 3.5, ClassTypes::Residue},     {"0", true, false, 0, 0},
        {"5 Atom trailing words", true, false, 5, ClassTypes::Atom},
        {nullptr, false, false, 0, 0}, {"", false, false, 0, 0}, {"   ", false, false, 0, 0},
        {"-1", false, false, 0, 0}, {"inside", false, false, 0, 0}, {"around 5", false, false, 0, 0},
        {"5 Nothing", false, false, 0, 0}, {"nan", false, false, 0, 0}, {"inf", false, false, 0, 0},
        {"1e400", false, false, 0, 0}, {"outside -0.5", false, false, 0, 0}, {"5x", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        std::unique_ptr<CmdSelectByRadius> command(CmdSelectByRadius::Create(c.text));
        ASSERT_EQ(command != nullptr, c.made);
        if (!command) continue;
        EXPECT_EQ(command->IsOutside(), c.outside);
        EXPECT_EQ(command->GetRadius(), c.radius);
        EXPECT_EQ(command->GetTargetClassType(), c.type);
        EXPECT_EQ(command->GetName(), CString("Select"));
        EXPECT_EQ(command->GetUpdateHint(), 0x8u);
    }
    EXPECT_EQ(CmdSelectByRadius(2.0, "Atom", false).GetTargetClassType(), ClassTypes::Atom);
    // Unlike the factory, which refuses an unknown class, this constructor falls back to type 0.
    EXPECT_EQ(CmdSelectByRadius(2.0, "NoSuchClass", false).GetTargetClassType(), 0);

    struct ShowCase {
        const char* text;
        double radius;
    };
    // The show factory is more lenient: it reads a leading number and ignores what follows,
    // accepts a negative one, and uses 7.0 where no finite number can be read.
    for (const ShowCase& c : {ShowCase{"12.5 more", 12.5}, ShowCase{"abc", 7.0}, ShowCase{"", 7.0},
                              ShowCase{nullptr, 7.0}, ShowCase{"nan", 7.0}, ShowCase{"inf", 7.0},
                              ShowCase{"-3", -3.0}, ShowCase{"4abc", 4.0}}) {
        std::unique_ptr<CmdShowByRadius> command(CmdShowByRadius::Create(c.text));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->GetRadius(), c.radius) << (c.text ? c.text : "(null)");
    }
}

// Nothing selected: neither command is suitable, the radius selection fails and nothing changes.
TEST_F(RandomCloud, NothingSelectedChangesNothing)
{
    // The fixture's constructor selects ten centres, so they have to be cleared first.
    root->UnSelect(true);
    CmdSelectByRadius select(false, 5.0, 0);
    EXPECT_FALSE(select.IsSuitable(&doc));
    EXPECT_FALSE(select.Do(&doc));
    EXPECT_TRUE(SelectedAtoms().empty());
    CmdShowByRadius show(5.0);
    EXPECT_FALSE(show.IsSuitable(&doc));
    EXPECT_FALSE(select.Do(nullptr));
    EXPECT_FALSE(show.Do(nullptr));
}

// Show by radius: near atoms shown with their subtrees, far ones hidden as nodes, hidden
// molecules untouched; the hint keeps its bits over runs.
TEST_F(RandomCloud, ShowByRadiusShowsNearAtomsAndHidesFarOnes)
{
    Molecule* hiddenMolecule = static_cast<Molecule*>(root->GetChild(9));
    hiddenMolecule->SetInvisible(true);
    // Atoms start hidden, so the ones visible afterwards are the work of the command.
    for (Atom* a : atoms) a->SetInvisible(false);
    for (Atom* a : centres) a->Select(true);
    CmdShowByRadius command(4.0);
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0x80u);
    // The expected set uses all ten centres, the one in the hidden molecule included: being hidden
    // does not stop a selected atom from being a centre.
    const std::set<Atom*> near = Expected(4.0, false);
    for (Atom* a : atoms) {
        if (a->GetParent() == hiddenMolecule)
            EXPECT_FALSE(a->IsVisible());   // left as it was
        else
            EXPECT_EQ(a->IsVisible(), near.count(a) == 1);
    }
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0x80u);
}
