/*
 * Tests the distance, angle, dihedral and torsion commands on ethane and water: when they are
 * suitable, which atoms they capture, what they measure, and how they name and place the monitor.
 * Labels take their numbers from per-class counters that live as long as the process. The very
 * first labels are therefore read by a global environment before the tests run, and the tests
 * themselves compare numbers only relative to each other. A successful command clears the
 * selection and a failed one keeps it, which decides where a test must select or unselect again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitors/CmdDistanceMonitor.h"
#include "platform/model/annotation/Monitors.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// The ideal tetrahedral angle in degrees, arccos(-1/3), given with enough digits for the 1e-6
// tolerance it is compared with.
constexpr double Tetrahedral = 109.4712206;

// Selects the atoms with these labels, one by one.
void SelectAtoms(Molecule* molecule, const std::vector<const char*>& labels)
{
    for (const char* label : labels) Fixtures::FindAtom(molecule, label)->Select(false);
}

void SelectBond(Molecule* molecule, const char* a, const char* b)
{
    // The two atoms must be bonded, because the result of FindBond is used without a check.
    Fixtures::FindAtom(molecule, a)->FindBond(Fixtures::FindAtom(molecule, b))->Select(false);
}

// Null when the command has no monitor under this root or when the monitor is not a geometry
// monitor, because dynamic_cast passes null through.
GeometryMonitor* MonitorOf(const CmdMonitor& command, ChemDoc& doc)
{
    return dynamic_cast<GeometryMonitor*>(command.GetMonitor(doc.GetTreeRoot()));
}

// The number after `base` in a label such as "Distance12"; -1 when the label has another form.
int NumberIn(const CString& label, const char* base)
{
    const std::string text = label.str(), prefix = base;
    // A search limited to position 0 tests for a prefix. The size test rejects a bare "Distance"
    // with no number behind it.
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return -1;
    const std::string digits = text.substr(prefix.size());
    // Needed because atoi stops at the first character that is not a digit: "Distance12b" would
    // otherwise count as 12.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

// The labels of the first geometry monitors the process makes, taken before any test runs.
struct FirstLabels : ::testing::Environment {
    // Static, so that the test below can read the labels without access to the environment object,
    // which belongs to the test framework.
    static inline std::vector<CString> labels;

    void SetUp() override
    {
        ChemDoc doc;
        Molecule* ethane = Fixtures::AddEthane(doc);
        std::vector<std::unique_ptr<Command>> commands;
        commands.emplace_back(new CmdDistanceMonitor());
        commands.emplace_back(new CmdAngleMonitor());
        commands.emplace_back(new CmdDihedralMonitor());
        commands.emplace_back(new CmdTorsionMonitor());
        // One selection for each command above, in the same order. The last two are equal on
        // purpose, to show that dihedral and torsion count separately.
        const std::vector<std::vector<const char*>> selections = {
            {"C1", "C2"}, {"H1", "C1", "C2"}, {"H1", "C1", "C2", "H4"}, {"H1", "C1", "C2", "H4"}};
        for (size_t i = 0; i < commands.size(); ++i) {
            // No unselect is needed between rounds, as a successful run clears the selection.
            SelectAtoms(ethane, selections[i]);
            doc.ApplyCommand(*commands[i]);
            const Monitor* monitor = static_cast<CmdMonitor&>(*commands[i]).GetMonitor(doc.GetTreeRoot());
            // A command that made no monitor leaves "none" in its place, so the failure shows up
            // as a mismatch in the test and the other labels keep their positions.
            labels.push_back(monitor ? monitor->GetLabel() : CString("none"));
        }
    }
};

// The initialiser registers the environment before main starts the tests. The variable exists only
// to run it.
[[maybe_unused]] ::testing::Environment* const firstLabels = ::testing::AddGlobalTestEnvironment(new FirstLabels);

TEST(GeometryMonitorCounters, StartAtOneAndCountPerClass)
{
    // A torsion and a dihedral over the same atoms are numbered apart.
    EXPECT_EQ(FirstLabels::labels, (std::vector<CString>{"Distance1", "Angle1", "Dihedral1", "Torsion1"}));
}

struct EthaneCommandFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethane = Fixtures::AddEthane(doc);

    Atom* A(const char* label) { return Fixtures::FindAtom(ethane, label); }
};

TEST_F(EthaneCommandFixture, MeasuresNamesAndReports)
{
    struct Case {
        const char* what;
        // Makes a fresh command through the class's Create function. The cases pass an empty
        // string, some text and null, and none of these may change the result.
        std::function<Command*()> make;
        std::vector<const char*> atoms;
        const char* name;
        const char* base;
        uint16_t type;
        double value;
    };
    // Ethane is staggered: seen along the C-C bond, H5 lies opposite H1 at 180 degrees and H6 at
    // -60. The sign is checked as well as the size.
    const std::vector<Case> cases = {
        {"distance", [] { return CmdDistanceMonitor::Create(""); }, {"C1", "C2"}, "Distance Monitor", "Distance",
         DistanceMonitor::classType, 1.54},
        {"angle", [] { return CmdAngleMonitor::Create("ignored text"); }, {"H1", "C1", "C2"}, "Angle Monitor",
         "Angle", AngleMonitor::classType, Tetrahedral},
        {"dihedral", [] { return CmdDihedralMonitor::Create(nullptr); }, {"H1", "C1", "C2", "H6"},
         "Dihedral Monitor", "Dihedral", DihedralMonitor::classType, -60.0},
        {"torsion", [] { return CmdTorsionMonitor::Create("x"); }, {"H1", "C1", "C2", "H5"}, "Torsion Monitor",
         "Torsion", TorsionMonitor::classType, 180.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Command> command(c.make());
        EXPECT_EQ(command->GetName(), c.name);
        SelectAtoms(ethane, c.atoms);
        ASSERT_TRUE(command->IsSuitable(&doc));
        ASSERT_TRUE(doc.ApplyCommand(*command));
        EXPECT_EQ(command->GetUpdateHint(), 0x9u);
        EXPECT_EQ(command->WantsCheckpoint(), Command::NoCheckpoint);
        EXPECT_FALSE(root->IsAnySelected());

        GeometryMonitor* monitor = MonitorOf(static_cast<CmdMonitor&>(*command), doc);
        ASSERT_NE(monitor, nullptr);
        EXPECT_EQ(monitor->GetClassType(), c.type);
        // All the atoms belong to one molecule, so the monitor is placed under it.
        // MonitorsAcrossMoleculesLiveUnderTheRoot covers the other case.
        EXPECT_EQ(monitor->GetParent(), ethane);
        EXPECT_EQ(monitor->GetNumItemsMonitoring(), int(c.atoms.size()));
        EXPECT_NEAR(monitor->GetValue(), c.value, 1e-6);
        const int number = NumberIn(monitor->GetLabel(), c.base);
        EXPECT_GT(number, 1) << monitor->GetLabel();   // the environment made the first ones

        // The next monitor of the class, in another document, takes the next number.
        ChemDoc other;
        Molecule* second = Fixtures::AddEthane(other);
        SelectAtoms(second, c.atoms);
        std::unique_ptr<Command> next(c.make());
        ASSERT_TRUE(other.ApplyCommand(*next));
        // The second document is new and has no other monitors, so number + 1 proves that the
        // counter belongs to the process and not to the document.
        EXPECT_EQ(NumberIn(static_cast<CmdMonitor&>(*next).GetMonitor(other.GetTreeRoot())->GetLabel(), c.base),
                  number + 1);
    }
}

TEST_F(EthaneCommandFixture, SuitabilityFollowsTheCountsAndTheModel)
{
    enum Kind { Distance, Angle, Dihedral };
    struct Case {
        const char* what;
        Kind kind;
        std::vector<const char*> atoms;
        // Selected in addition to the atoms, not in their place.
        std::vector<std::pair<const char*, const char*>> bonds;
        std::vector<const char*> hidden;
        bool suitable;
    };
    // Suitability depends on the exact number of atoms, and selected bonds must fit them. The star
    // case has the right counts, four atoms and three bonds, but the bonds all meet at C1 and form
    // no chain, so there is no dihedral to measure.
    const std::vector<Case> cases = {
        {"distance, two atoms", Distance, {"C1", "C2"}, {}, {}, true},
        {"distance, a bond with its atoms", Distance, {"C1", "C2"}, {{"C1", "C2"}}, {}, true},
        {"distance, one atom", Distance, {"C1"}, {}, {}, false},
        {"distance, three atoms", Distance, {"C1", "C2", "H1"}, {}, {}, false},
        {"distance, nothing selected", Distance, {}, {}, {}, false},
        {"distance, two bonds", Distance, {"C1", "C2", "H1"}, {{"C1", "C2"}, {"C1", "H1"}}, {}, false},
        {"angle, three atoms", Angle, {"H1", "C1", "C2"}, {}, {}, true},
        {"angle, two bonds with their atoms", Angle, {"H1", "C1", "C2"}, {{"C1", "H1"}, {"C1", "C2"}}, {}, true},
        {"angle, two atoms", Angle, {"C1", "C2"}, {}, {}, false},
        {"angle, four atoms", Angle, {"H1", "C1", "C2", "H4"}, {}, {}, false},
        {"angle, one of three hidden", Angle, {"H1", "C1", "C2"}, {}, {"H1"}, false},
        {"dihedral, four atoms", Dihedral, {"H1", "C1", "C2", "H4"}, {}, {}, true},
        {"dihedral, three bonds with their atoms", Dihedral, {"H1", "C1", "C2", "H4"},
         {{"C1", "H1"}, {"C1", "C2"}, {"C2", "H4"}}, {}, true},
        {"dihedral, three bonds in a star", Dihedral, {"C1", "H1", "H2", "H3"},
         {{"C1", "H1"}, {"C1", "H2"}, {"C1", "H3"}}, {}, false},
        {"dihedral, three atoms", Dihedral, {"H1", "C1", "C2"}, {}, {}, false},
        {"dihedral, five atoms", Dihedral, {"H1", "C1", "C2", "H4", "H5"}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // IsSuitable does not run the command, so the selection and the hidden atoms of one case
        // would otherwise carry over to the next.
        root->UnSelect(true);
        ethane->SetVisible(true);
        SelectAtoms(ethane, c.atoms);
        for (const auto& [a, b] : c.bonds) SelectBond(ethane, a, b);
        for (const char* label : c.hidden) A(label)->SetInvisible();
        std::unique_ptr<Command> command;
        if (c.kind == Distance) command.reset(new CmdDistanceMonitor());
        if (c.kind == Angle) command.reset(new CmdAngleMonitor());
        if (c.kind == Dihedral) command.reset(new CmdDihedralMonitor());
        EXPECT_EQ(command->IsSuitable(&doc), c.suitable);
        if (c.kind == Dihedral) {
            // A torsion needs the same input as a dihedral, so each dihedral case is asked of
            // both.
            EXPECT_EQ(CmdTorsionMonitor().IsSuitable(&doc), c.suitable);
        }
    }
    // A document without a root, or no document at all, has to give a plain no.
    ChemDoc bare{ChemDoc::NoRoot()};
    EXPECT_FALSE(CmdDistanceMonitor().IsSuitable(&bare));
    EXPECT_FALSE(CmdAngleMonitor().IsSuitable(nullptr));
}

TEST_F(EthaneCommandFixture, CapturesTheVisibleSelectionAtConstruction)
{
    SelectAtoms(ethane, {"C1", "H1", "C2"});
    A("H1")->SetInvisible();
    // Given a document, the constructor captures at once. H1 is hidden by then and is left out, so
    // the capture is C1 and C2.
    CmdDistanceMonitor command(&doc, Common::Color::Red());
    EXPECT_FALSE(command.IsSuitable(&doc));   // three applicable atoms

    root->UnSelect(true);
    // A different pair is selected now. The items and the C-C length below prove that the run uses
    // the capture and ignores this selection.
    SelectAtoms(ethane, {"H4", "H5"});
    ASSERT_TRUE(doc.ApplyCommand(command));   // applied without asking, as a macro would
    GeometryMonitor* monitor = MonitorOf(command, doc);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetItem(0), A("C1"));
    EXPECT_EQ(monitor->GetItem(1), A("C2"));
    EXPECT_NEAR(monitor->GetValue(), 1.54, 1e-9);
    EXPECT_EQ(monitor->GetColor(), Common::Color::Red());
}

TEST_F(EthaneCommandFixture, RedoAndCopiesKeepTheName)
{
    SelectAtoms(ethane, {"C1", "H1"});
    CmdDistanceMonitor command;
    ASSERT_TRUE(doc.ApplyCommand(command));
    const CString name = MonitorOf(command, doc)->GetLabel();

    delete MonitorOf(command, doc);   // undo
    ASSERT_TRUE(doc.ApplyCommand(command));   // redo
    // The command keeps the name from its first run. Taking a new number on each redo would rename
    // the monitor under the user.
    EXPECT_EQ(MonitorOf(command, doc)->GetLabel(), name);
    // The C-H length shows that the redo measured the captured atoms, although the first run had
    // cleared the selection.
    EXPECT_NEAR(MonitorOf(command, doc)->GetValue(), 1.09, 1e-9);

    std::unique_ptr<Command> copy(command.Copy());
    ASSERT_TRUE(doc.ApplyCommand(*copy));
    EXPECT_EQ(MonitorOf(static_cast<CmdDistanceMonitor&>(*copy), doc)->GetLabel(), name);
    // Assignment has to carry over the captured atoms and the name just as copying does, since
    // nothing is selected for this command.
    CmdDistanceMonitor assigned;
    assigned = command;
    ASSERT_TRUE(doc.ApplyCommand(assigned));
    EXPECT_EQ(MonitorOf(assigned, doc)->GetLabel(), name);
    // One monitor each from the redo, the copy and the assigned command. The one deleted as undo
    // is gone, and the three share a label.
    EXPECT_EQ(root->GetObjectCount(DistanceMonitor::classType), 3);

    // The counter was not advanced by any of these.
    SelectAtoms(ethane, {"C1", "C2"});
    CmdDistanceMonitor fresh;
    ASSERT_TRUE(doc.ApplyCommand(fresh));
    // Four successful runs shared one number, so a new command takes the very next one.
    EXPECT_EQ(NumberIn(MonitorOf(fresh, doc)->GetLabel(), "Distance"), NumberIn(name, "Distance") + 1);
}

TEST_F(EthaneCommandFixture, UnusableInputsFailCleanly)
{
    struct Case {
        const char* what;
        // Damages an input between the capture and the run. It takes the fixture so that it can
        // reach the current ethane.
        std::function<void(EthaneCommandFixture&)> spoil;
    };
    const std::vector<Case> cases = {
        {"an input deleted since capture", [](EthaneCommandFixture& f) { delete f.A("H4"); }},
        {"an input marked as no monitor input",
         [](EthaneCommandFixture& f) { f.A("H4")->SetStateFlags(TreeNode::StateNoMonitorInput, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->UnSelect(true);   // a failed run leaves the selection as it was
        SelectAtoms(ethane, {"H1", "C1", "C2", "H4"});
        // The constructor captures all four atoms while they are still usable. The damage must
        // come after this line to test the run and not the capture.
        CmdDihedralMonitor command(&doc);
        c.spoil(*this);
        // Only three usable atoms remain, and the command has to give up rather than measure
        // something else.
        EXPECT_FALSE(doc.ApplyCommand(command));
        EXPECT_EQ(command.GetUpdateHint(), Command::HintContent);
        EXPECT_EQ(command.GetMonitor(root), nullptr);
        EXPECT_TRUE(command.GetErrorMessage().IsEmpty());
        // Nothing half-made may stay in the tree after a failure.
        EXPECT_EQ(root->GetObjectCount(DihedralMonitor::classType), 0);
        // The fixture's pointer moves on to the new molecule, so the label lookups of the next
        // case find undamaged atoms.
        ethane = Fixtures::AddEthane(doc);   // a whole molecule for the next case
    }

    // No counter number was used by the failures.
    CmdDihedralMonitor before, after;
    root->UnSelect(true);
    SelectAtoms(ethane, {"H1", "C1", "C2", "H4"});
    ASSERT_TRUE(doc.ApplyCommand(before));
    // The first command's run cleared the selection, and this one captures only when it is
    // applied.
    SelectAtoms(ethane, {"H1", "C1", "C2", "H4"});
    ASSERT_TRUE(doc.ApplyCommand(after));
    EXPECT_EQ(NumberIn(MonitorOf(after, doc)->GetLabel(), "Dihedral"),
              NumberIn(MonitorOf(before, doc)->GetLabel(), "Dihedral") + 1);
}

TEST_F(EthaneCommandFixture, WholeMoleculeSelectionGivesItsAngle)
{
    Molecule* water = Fixtures::AddWater(doc, Geometry::Point3d(0.0, 0.0, 5.0));
    // With true the selection reaches down to the atoms and bonds of the molecule.
    ethane->Select(true);
    EXPECT_FALSE(CmdDistanceMonitor().IsSuitable(&doc));   // eight atoms
    root->UnSelect(true);
    water->Select(true);   // the molecule, its three atoms and two bonds
    CmdAngleMonitor command;
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    GeometryMonitor* monitor = MonitorOf(command, doc);
    EXPECT_EQ(monitor->GetParent(), water);
    // The molecule, three atoms and two bonds all stay monitored items, though the angle comes
    // from the atoms alone.
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 6);
    // The hydrogens lie 0.7572 to either side of the bisector and 0.5858 along it, so half the
    // angle is atan(0.7572 / 0.5858), about 52.3 degrees, and the whole about 104.5.
    EXPECT_NEAR(monitor->GetValue(), 2.0 * std::atan(0.7572 / 0.5858) * 180.0 / M_PI, 1e-9);   // H-O-H
}

TEST_F(EthaneCommandFixture, MonitorsAcrossMoleculesLiveUnderTheRoot)
{
    Molecule* water = Fixtures::AddWater(doc, Geometry::Point3d(0.0, 0.0, 5.0));
    A("C1")->Select(false);
    Fixtures::FindAtom(water, "O")->Select(false);
    CmdDistanceMonitor command(&doc);
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The atoms belong to different molecules, so neither molecule can hold the monitor and it
    // goes under the root.
    EXPECT_EQ(MonitorOf(command, doc)->GetParent(), root);
    EXPECT_NEAR(MonitorOf(command, doc)->GetValue(), 5.0, 1e-9);
}

} // namespace
