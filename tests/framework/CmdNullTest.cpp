/*
 * Runs small commands either through ChemDoc::ApplyCommand or by calling Do directly, then reads
 * back their result, name, update hint and undo answers. The tree root's broadcast history shows
 * which hints were really sent out. The event commands work on two nodes under the root and are
 * judged by the number of events registered there and by a global counter that the callback
 * raises. Documents without a root, null documents and deleted targets cover the failing runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/CmdEvent.h"
#include "framework/CmdNull.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Event;
using Veltrane::TreeNode;
using namespace Veltrane_Commands;

namespace {

struct FactoryCase {
    const char* what;
    // The returned command belongs to the caller, which is why the test puts it in a unique_ptr at
    // once.
    Command* (*create)(const char*);
    const char* text;
    const char* name;
    bool ok;
    unsigned hint;
    Command::HowBadly checkpoint;
};

TEST(FrameworkLeafCommands, TextFactoriesAndTheirRuns)
{
    // A null text gives the first two kinds an empty name, while the failing command falls back to
    // "FAIL" for null and for "" alike. Its text serves as the name.
    const std::vector<FactoryCase> cases = {
        {"null, no text", &CmdNull::Create, nullptr, "", true, 0x0, Command::NoCheckpoint},
        {"null, named", &CmdNull::Create, "Step one", "Step one", true, 0x0, Command::NoCheckpoint},
        {"checkpoint, no text", &CmdCheckpoint::Create, nullptr, "", true, 0x7FFFFF, Command::CheckpointWanted},
        {"checkpoint, named", &CmdCheckpoint::Create, "Before edit", "Before edit", true, 0x7FFFFF,
         Command::CheckpointWanted},
        {"fail, no text", &CmdFailWithCheckpoint::Create, nullptr, "FAIL", false, 0x7FFFFF,
         Command::CheckpointWanted},
        {"fail, empty text", &CmdFailWithCheckpoint::Create, "", "FAIL", false, 0x7FFFFF,
         Command::CheckpointWanted},
        {"fail, message", &CmdFailWithCheckpoint::Create, "Broken", "Broken", false, 0x7FFFFF,
         Command::CheckpointWanted},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChemDoc doc;
        std::unique_ptr<Command> command(c.create(c.text));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), c.name);
        EXPECT_TRUE(command->IsSuitable(&doc));
        EXPECT_EQ(doc.ApplyCommand(*command), c.ok);
        EXPECT_EQ(command->GetUpdateHint(), c.hint);
        EXPECT_EQ(command->WantsCheckpoint(), c.checkpoint);
        // This holds for the failing command too: its run returns false, but "Broken" is found in
        // GetName and not in the error message.
        EXPECT_TRUE(command->GetErrorMessage().IsEmpty());
        EXPECT_TRUE(command->IsUndoable());
        std::unique_ptr<Command> copy(command->Copy());
        EXPECT_EQ(copy->GetName(), c.name);
    }
}

TEST(FrameworkLeafCommands, AssignmentTakesTheSourcesParameters)
{
    CmdFailWithCheckpoint fail("");
    fail = CmdFailWithCheckpoint("Other");
    EXPECT_EQ(fail.GetName(), "Other");

    CmdUpdate update(0x1);
    update = CmdUpdate(0x800);
    EXPECT_EQ(update.GetUpdateHint(), 0x800u);
}

TEST(FrameworkLeafCommands, UpdateReportsItsHintAndLeavesNoUndoStep)
{
    ChemDoc doc;
    CmdUpdate update(0x4008);
    EXPECT_TRUE(doc.ApplyCommand(update));
    EXPECT_EQ(update.GetUpdateHint(), 0x4008u);
    EXPECT_FALSE(update.IsUndoable());
    EXPECT_EQ(update.GetName(), "Update");
    // The hint is only there to be asked for: running the command broadcasts nothing by itself.
    EXPECT_TRUE(doc.GetTreeRoot()->GetBroadcastHistory().empty());
}

// A subclass's own hint is the one broadcast.
class BroadcastSelection : public CmdBroadcastChange {
public:
    // The base gets 0x1 so that it differs from the overriding hint; a broadcast of 0x1 would show
    // that the stored value was used instead of the virtual call.
    BroadcastSelection() : CmdBroadcastChange(0x1) {}
    UpdateHint GetUpdateHint() const override { return HintSelection; }
};

TEST(FrameworkLeafCommands, BroadcastChangeNeedsATreeRoot)
{
    ChemDoc noRoot(ChemDoc::NoRoot{});
    CmdBroadcastChange broadcast(0x800);
    EXPECT_FALSE(broadcast.Do(&noRoot));
    EXPECT_FALSE(broadcast.Do(nullptr));

    ChemDoc doc;
    EXPECT_TRUE(doc.ApplyCommand(broadcast));
    EXPECT_EQ(broadcast.GetName(), "Broadcast Change command");
    EXPECT_EQ(broadcast.GetUpdateHint(), 0x800u);

    BroadcastSelection selection;
    EXPECT_TRUE(selection.Do(&doc));
    // One entry per successful run, in order: 0x800 from the plain command, then 0x8 from the
    // subclass.
    EXPECT_EQ(doc.GetTreeRoot()->GetBroadcastHistory(), (std::vector<unsigned>{0x800, 0x8}));
}

// The event takes a plain function, which cannot reach the fixture, so the count is global and
// SetUp has to reset it for each test.
int firedCount = 0;
void CountFired(Event&) { ++firedCount; }

class EventCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        firedCount = 0;
        root = doc.GetTreeRoot();
        // The fixture does not delete these nodes, and some tests delete them early to leave a
        // command with targets that are gone.
        first = new TreeNode(root);
        second = new TreeNode(root);
    }

    ChemDoc doc;
    Veltrane::TreeRoot* root = nullptr;
    TreeNode* first = nullptr;
    TreeNode* second = nullptr;
    Event event{7, Event::Selection, &CountFired, false, nullptr, "watch"};
};

TEST_F(EventCommands, AddRegistersOnEveryTargetAndRemoveTakesItOff)
{
    Veltrane::OrdCollection targets;
    targets.Add(first);
    targets.Add(second);
    CmdAddEvent add(targets, event);
    EXPECT_TRUE(doc.ApplyCommand(add));
    EXPECT_EQ(first->GetNumEvents(), 1);
    EXPECT_EQ(second->GetNumEvents(), 1);
    // Both nodes hold the event, but firing on one calls the callback once, not once per
    // registered node.
    first->FireEvent(Event::Selection);
    EXPECT_EQ(firedCount, 1);

    CmdRemoveEvent remove(*first, event);
    EXPECT_TRUE(doc.ApplyCommand(remove));
    EXPECT_EQ(first->GetNumEvents(), 0);
    EXPECT_EQ(second->GetNumEvents(), 1);
}

TEST_F(EventCommands, TargetsByIdAndByReference)
{
    Veltrane::OIDArray ids;
    ids.Add(first->GetOID());
    CmdAddEvent byId(ids, event);
    EXPECT_TRUE(byId.Do(&doc));
    EXPECT_EQ(first->GetNumEvents(), 1);

    Veltrane::OIV::Array refs;
    refs.Add(second);
    // The temporary command is gone after this statement, so the copy must carry its own targets
    // and event.
    std::unique_ptr<Command> copy(CmdRemoveEvent(refs, event).Copy());
    EXPECT_TRUE(copy->Do(&doc));  // the target resolved, though nothing was registered on it
    EXPECT_EQ(second->GetNumEvents(), 0);
}

TEST_F(EventCommands, DeletedTargetsRegisterNothing)
{
    Veltrane::OrdCollection targets;
    targets.Add(first);
    targets.Add(second);
    CmdAddEvent add(targets, event);
    // The command was built while the nodes lived. It has to notice that they are gone and report
    // failure, not reach through old pointers.
    delete first;
    delete second;
    EXPECT_FALSE(add.Do(&doc));
    EXPECT_FALSE(add.Do(nullptr));

    ChemDoc noRoot(ChemDoc::NoRoot{});
    EXPECT_FALSE(add.Do(&noRoot));
}

TEST_F(EventCommands, PartlyDeletedTargetsStillSucceed)
{
    Veltrane::OrdCollection targets;
    targets.Add(first);
    targets.Add(second);
    CmdAddEvent add(targets, event);
    delete first;
    // One target that still exists is enough for success; the deleted one is passed over.
    EXPECT_TRUE(add.Do(&doc));
    EXPECT_EQ(second->GetNumEvents(), 1);
}

TEST_F(EventCommands, EventCommandsArePrivateWithoutUndo)
{
    CmdAddEvent add(*first, event);
    CmdRemoveEvent remove(*first, event);
    EXPECT_TRUE(add.IsPrivate());
    EXPECT_TRUE(remove.IsPrivate());
    EXPECT_FALSE(add.IsUndoable());
    EXPECT_FALSE(remove.IsUndoable());
    EXPECT_EQ(add.GetUpdateHint(), 0u);
    EXPECT_EQ(remove.GetUpdateHint(), 0u);
    EXPECT_EQ(add.GetName(), "Add Event");
    EXPECT_EQ(remove.GetName(), "Remove Event");
    EXPECT_TRUE(add.IsKindOf(RUNTIME_CLASS(CmdAddEvent)));
    // The two event commands are siblings at runtime, so a type test for one must not accept the
    // other.
    EXPECT_FALSE(remove.IsKindOf(RUNTIME_CLASS(CmdAddEvent)));
    EXPECT_TRUE(remove.IsKindOf(RUNTIME_CLASS(CmdRemoveEvent)));
}

} // namespace
