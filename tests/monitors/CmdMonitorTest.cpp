/*
 * Exercises the monitor command base through a small subclass that builds a real monitor and keeps
 * the object list it was handed. A command goes from selection to capture to CreateMonitor, and
 * the tests read the result back from the recorded inputs, the update hint and GetMonitor. The
 * capture is fixed once, so the order of selecting, extracting, changing the molecule and applying
 * decides what a test proves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "monitors/CmdMonitor.h"
#include "platform/model/annotation/Monitors.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdMonitor;

namespace {

// A monitor command that makes a plain monitor under the root over whatever it is handed,
// named from the base's generator, and records its inputs.
class ProbeMonitorCommand : public CmdMonitor {
public:
    ProbeMonitorCommand() = default;
    explicit ProbeMonitorCommand(const Common::Color& color) : CmdMonitor(color) {}
    ProbeMonitorCommand(const ProbeMonitorCommand& other) = default;

    Command* Copy() const override { return new ProbeMonitorCommand(*this); }
    CString GetName() const override { return "Probe Monitor"; }

    using CmdMonitor::ExtractObjects;
    using CmdMonitor::GetObjects;
    using CmdMonitor::SetObjects;
    using CmdMonitor::UpdateUpdateHint;

    // When set, CreateMonitor returns null, which stands for a subclass that cannot build its
    // monitor.
    bool refuse = false;
    std::vector<Object*> inputs;

protected:
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) override
    {
        // Recorded before the early return, so a refused run or one without a root still shows
        // what the base passed in, even an empty collection.
        inputs.assign(objects.begin(), objects.end());
        TreeRoot* root = doc.GetTreeRoot();
        if (refuse || !root) return nullptr;
        auto* monitor = new Monitor(root);
        monitor->AddMonitoredItems(objects);
        // Has to come after the construction: the generator counts the monitors under the root
        // with the new one among them, so the first label is Probe1.
        monitor->SetLabel(GenerateMonitorName(root, Monitor::classType, "Probe"));
        return monitor;
    }
};

struct MonitorCommandFixture : ::testing::Test {
    // Must stay the first member, since the root, the molecule and the atoms below are initialised
    // from it in declaration order.
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    Atom* h1 = Fixtures::FindAtom(water, "H1");
    Atom* h2 = Fixtures::FindAtom(water, "H2");

    static std::vector<Object*> Objects(std::initializer_list<Object*> list) { return list; }
};

TEST_F(MonitorCommandFixture, CapturesAtFirstRunAndReusesTheCapture)
{
    ProbeMonitorCommand command;
    h1->SetInvisible();   // the base captures the whole selection, hidden or not
    o->Select(false);
    h1->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.inputs, Objects({o, h1}));
    // A successful run clears the selection, and the hint gains HintSelection for that reason.
    // Compare FailedRunChangesNothing, where neither happens.
    EXPECT_FALSE(root->IsAnySelected());
    EXPECT_EQ(command.GetUpdateHint(), Command::HintContent | Command::HintSelection);

    h2->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(command));   // a redo: same objects whatever is selected
    EXPECT_EQ(command.inputs, Objects({o, h1}));
    // The copy has not been run itself, so getting O and H1 shows that the capture travels with
    // the copy constructor.
    std::unique_ptr<Command> copy(command.Copy());
    ASSERT_TRUE(doc.ApplyCommand(*copy));
    EXPECT_EQ(static_cast<ProbeMonitorCommand&>(*copy).inputs, Objects({o, h1}));

    // A capture that is replaced is used from then on.
    OrdCollection replacement;
    replacement.Add(h2);
    command.SetObjects(replacement);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.inputs, Objects({h2}));
}

TEST_F(MonitorCommandFixture, SkipsVanishedAndFlaggedInputs)
{
    ProbeMonitorCommand command;
    o->Select(false);
    h1->Select(false);
    h2->Select(false);
    // Captures now, ahead of the run, so that the flag and the deletion below hit objects the
    // command already holds.
    command.ExtractObjects(doc);
    h1->SetStateFlags(TreeNode::StateNoMonitorInput, true);
    delete h2;
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.inputs, Objects({o}));

    // Nothing left: the subclass is handed an empty collection and decides.
    delete o;
    // The probe would build a monitor even over an empty collection, so the refusal has to be
    // asked for.
    command.refuse = true;
    EXPECT_FALSE(doc.ApplyCommand(command));
    EXPECT_TRUE(command.inputs.empty());
}

TEST_F(MonitorCommandFixture, FailedRunChangesNothing)
{
    ProbeMonitorCommand command(Common::Color::Red());
    command.refuse = true;
    o->Select(false);
    EXPECT_FALSE(doc.ApplyCommand(command));
    EXPECT_TRUE(o->IsSelected());
    EXPECT_EQ(command.GetUpdateHint(), Command::HintContent);
    EXPECT_EQ(command.GetMonitor(root), nullptr);
    EXPECT_TRUE(command.GetErrorMessage().IsEmpty());
    EXPECT_FALSE(command.Do(nullptr));

    // A document without a root: the subclass gets nothing to work on.
    ChemDoc bare{ChemDoc::NoRoot()};
    // The first run recorded O, so an empty list afterwards shows that CreateMonitor was called
    // again, this time with nothing.
    EXPECT_FALSE(command.Do(&bare));
    EXPECT_TRUE(command.inputs.empty());
}

TEST_F(MonitorCommandFixture, ColoursNumbersAndRemembersTheMonitor)
{
    ProbeMonitorCommand plain;
    ProbeMonitorCommand red(Common::Color::Red());
    o->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(plain));
    // Selected again because the run of the first command cleared the selection.
    o->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(red));

    Monitor* first = plain.GetMonitor(root);
    Monitor* second = red.GetMonitor(root);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetColor(), Common::Color::Yellow());   // the model's own colour
    EXPECT_EQ(second->GetColor(), Common::Color::Red());
    EXPECT_EQ(first->GetLabel(), "Probe1");   // the new monitor counts itself
    EXPECT_EQ(second->GetLabel(), "Probe2");
    EXPECT_EQ(first->GetItem(0), o);

    EXPECT_EQ(plain.GetMonitor(nullptr), nullptr);
    // The command outlives its monitor here, so GetMonitor has to answer null and not a stale
    // pointer.
    delete first;
    EXPECT_EQ(plain.GetMonitor(root), nullptr);
}

TEST_F(MonitorCommandFixture, UpdateHintIsSetOrAddedTo)
{
    ProbeMonitorCommand command;
    command.UpdateUpdateHint(Command::HintColors, false);
    EXPECT_EQ(command.GetUpdateHint(), Command::HintContent | Command::HintColors);
    // With true the given bits replace the hint, with false they are added: HintContent gains
    // HintColors first, then both give way to HintVisibility.
    command.UpdateUpdateHint(Command::HintVisibility, true);
    EXPECT_EQ(command.GetUpdateHint(), Command::HintVisibility);
}

} // namespace
