/*
 * Tests how a macro runs a list of commands and combines their answers. Probe commands with
 * configured answers go into a macro, and a log shared by their copies counts what the macro asked
 * of them. HookedMacro overrides the set-up, continue and clean-up steps to show where they stand
 * around the loop. The tests cover merged results and hints, checkpoint and wait cursor answers,
 * early stops, and ownership of the commands after copying.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/MacroCommand.h"
#include "tests/framework/ProbeCommand.h"

using namespace FrameworkTest;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane_Commands::MacroCommand;

namespace {

// AddCommand receives a temporary, so the macro has to keep a copy of its own. Only the address of
// the log is passed on, so the log must outlive the macro and its copies.
MacroCommand MacroOf(const std::vector<ProbeSettings>& commands, ProbeLog* log = nullptr)
{
    MacroCommand macro("Macro");
    for (const ProbeSettings& settings : commands) macro.AddCommand(ProbeCommand(settings, log));
    return macro;
}

// Counts the hooks and can stop the run or fail its set-up or clean-up.
class HookedMacro : public MacroCommand {
public:
    // The defaults let a run pass through unhindered; a test switches a result to false to make
    // that step stop or fail the run.
    bool continueAfterEach = true;
    bool setupResult = true;
    bool cleanupResult = true;
    int checkContinueCalls = 0;
    int cleanupCalls = 0;

protected:
    bool Setup(ChemDoc*) override { return setupResult; }
    bool CheckContinue(ChemDoc*) override
    {
        // Counted after a command has run, failed or not, so a run stopped by the first answer
        // shows one Do call and one call here.
        ++checkContinueCalls;
        return continueAfterEach;
    }
    bool Cleanup(ChemDoc*) override
    {
        ++cleanupCalls;
        return cleanupResult;
    }
};

TEST(MacroCommand, EmptyMacroIsNotSuitableAndFails)
{
    ChemDoc doc;
    MacroCommand macro("Empty");
    // With no command to say yes, the any-of questions answer no, and Do fails because nothing
    // succeeded.
    EXPECT_FALSE(macro.IsSuitable(&doc));
    EXPECT_FALSE(macro.HasCheckpoint());
    EXPECT_FALSE(macro.DisplayWaitCursor(&doc));
    EXPECT_EQ(macro.WantsCheckpoint(), Command::NoCheckpoint);
    EXPECT_FALSE(macro.Do(&doc));
    EXPECT_EQ(macro.GetUpdateHint(), 0u);
    EXPECT_EQ(macro.GetName(), "Empty");
}

// One table row: ok and hint are what the whole macro should give, and the text names the row when
// a check fails.
struct RunCase {
    const char* what;
    std::vector<ProbeSettings> commands;
    bool ok;
    unsigned hint;
};

// The macro succeeds when any command did, and its hint is the OR of the successful ones.
TEST(MacroCommand, SucceedsWhenAnyCommandSucceedsAndOrsTheirHints)
{
    // In the second row 0x1 | 0x800 gives 0x801, without the 0x2 of the failed command. The last
    // row shows that success is judged by the result of Do, not by a nonzero hint.
    const std::vector<RunCase> cases = {
        {"first fails, second succeeds", {Fails(0x1), Succeeds(0x8)}, true, 0x8},
        {"hints of failures left out", {Succeeds(0x1), Fails(0x2), Succeeds(0x800)}, true, 0x801},
        {"all fail", {Fails(0x1), Fails(0x2)}, false, 0x0},
        {"success with hint 0", {Succeeds(0x0)}, true, 0x0},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChemDoc doc;
        ProbeLog log;
        MacroCommand macro = MacroOf(c.commands, &log);
        EXPECT_EQ(macro.Do(&doc), c.ok);
        EXPECT_EQ(macro.GetUpdateHint(), c.hint);
        // A failure does not end the run: each command is called whatever the ones before it
        // returned.
        EXPECT_EQ(log.doCalls, int(c.commands.size()));
    }
}

TEST(MacroCommand, CallsDoOfItsCommandsNotExecuteAndResetsTheHintEachRun)
{
    ChemDoc doc;
    ProbeLog log;
    // The one probe reports 0x8 on the first run and 0x800 on the second. A macro that kept its
    // old hint would end at 0x808.
    log.hintsOfNextRuns = {0x8, 0x800};
    MacroCommand macro = MacroOf({Succeeds(0)}, &log);

    EXPECT_TRUE(macro.Do(&doc));
    EXPECT_EQ(macro.GetUpdateHint(), 0x8u);
    EXPECT_TRUE(doc.ApplyCommand(macro));
    EXPECT_EQ(macro.GetUpdateHint(), 0x800u);
    EXPECT_EQ(log.doCalls, 2);
    // Even when the macro itself is applied through the document, its commands get Do directly.
    EXPECT_EQ(log.executeCalls, 0);
}

TEST(MacroCommand, CheckpointFlagFollowsCommandsThatWantTwo)
{
    ProbeSettings wantsTwo, wantsThree, wantsOne;
    wantsTwo.checkpoint = Command::CheckpointWanted;
    wantsThree.checkpoint = Command::CheckpointInteractive;
    wantsOne.checkpoint = Command::CheckpointIfCostly;

    // The other two levels are not passed on; only CheckpointWanted raises the macro's flag.
    EXPECT_EQ(MacroOf({wantsThree, wantsOne}).WantsCheckpoint(), Command::NoCheckpoint);

    MacroCommand macro = MacroOf({wantsThree, wantsTwo});
    EXPECT_EQ(macro.WantsCheckpoint(), Command::CheckpointWanted);

    macro.ClearCommands();  // the flag stays
    // The list is empty but the answer is not recomputed, so it can outlast the command that
    // caused it.
    EXPECT_EQ(macro.GetCommandCount(), 0);
    EXPECT_EQ(macro.WantsCheckpoint(), Command::CheckpointWanted);

    macro = MacroOf({wantsOne});  // assignment recomputes it from the copied commands
    EXPECT_EQ(macro.WantsCheckpoint(), Command::NoCheckpoint);
    EXPECT_EQ(macro.GetCommandCount(), 1);
}

TEST(MacroCommand, SuitableAndCheckpointWhenAnyCommandSays)
{
    ChemDoc doc;
    ProbeSettings unsuitable, marked;
    unsuitable.suitable = false;
    marked.hasCheckpoint = true;

    EXPECT_FALSE(MacroOf({unsuitable, unsuitable}).IsSuitable(&doc));
    // One suitable command is enough, even beside an unsuitable one.
    EXPECT_TRUE(MacroOf({unsuitable, Succeeds(0)}).IsSuitable(&doc));
    EXPECT_FALSE(MacroOf({Succeeds(0)}).HasCheckpoint());
    EXPECT_TRUE(MacroOf({Succeeds(0), marked}).HasCheckpoint());
}

TEST(MacroCommand, WaitCursorAnswerIsCachedUntilACommandIsAdded)
{
    ChemDoc doc;
    ProbeLog log;
    MacroCommand macro = MacroOf({Succeeds(0), Succeeds(0)}, &log);

    EXPECT_FALSE(macro.DisplayWaitCursor(&doc));
    EXPECT_FALSE(macro.DisplayWaitCursor(&doc));
    EXPECT_EQ(log.waitCursorQueries, 2);  // both commands, asked once

    ProbeSettings busy;
    busy.waitCursor = true;
    macro.AddCommand(ProbeCommand(busy, &log));
    EXPECT_TRUE(macro.DisplayWaitCursor(&doc));
    // Adding a command drops the cached no, so all three are asked: 2 + 3 = 5. The busy command
    // comes last, so stopping at the first yes would give the same count.
    EXPECT_EQ(log.waitCursorQueries, 5);

    macro.AddCommand(ProbeCommand(Succeeds(0), &log));  // a cached yes stays
    EXPECT_TRUE(macro.DisplayWaitCursor(&doc));
    EXPECT_EQ(log.waitCursorQueries, 5);
}

TEST(MacroCommand, CheckContinueStopsTheRunAndCleanupStillRuns)
{
    ChemDoc doc;
    ProbeLog log;
    HookedMacro macro;
    macro.AddCommand(ProbeCommand(Fails(0x1), &log));
    macro.AddCommand(ProbeCommand(Succeeds(0x8), &log));
    // Stops the run before the second command, whose success would have made the macro succeed.
    macro.continueAfterEach = false;

    EXPECT_FALSE(macro.Do(&doc));  // only the failing first command ran
    EXPECT_EQ(log.doCalls, 1);
    EXPECT_EQ(macro.checkContinueCalls, 1);
    EXPECT_EQ(macro.cleanupCalls, 1);
}

TEST(MacroCommand, SetupAndCleanupFailuresFailTheRun)
{
    ChemDoc doc;
    ProbeLog log;
    HookedMacro macro;
    macro.AddCommand(ProbeCommand(Succeeds(0x8), &log));
    ASSERT_TRUE(macro.Do(&doc));
    ASSERT_EQ(macro.GetUpdateHint(), 0x8u);

    macro.cleanupResult = false;
    // The command ran and succeeded, yet the failed clean-up decides the result.
    EXPECT_FALSE(macro.Do(&doc));
    EXPECT_EQ(log.doCalls, 2);

    // Set-up comes before the hint is reset and before the commands. Failing there leaves the 0x8
    // of the earlier run and skips clean-up, whose count stays at 2 from the first two runs.
    macro.setupResult = false;
    EXPECT_FALSE(macro.Do(&doc));
    EXPECT_EQ(log.doCalls, 2);                 // nothing ran
    EXPECT_EQ(macro.GetUpdateHint(), 0x8u);    // the hint is left as it was
    EXPECT_EQ(macro.cleanupCalls, 2);
}

TEST(MacroCommand, CopiesOwnIndependentCommands)
{
    ChemDoc doc;
    ProbeLog log;
    // Held by pointer so that it can be destroyed before its copies run. A copy that shared the
    // commands would then use freed objects.
    auto original = std::make_unique<MacroCommand>(MacroOf({Succeeds(0x8)}, &log));
    ASSERT_TRUE(original->Do(&doc));

    std::unique_ptr<Command> copy(original->Copy());
    MacroCommand assigned;
    assigned = *original;
    original.reset();  // the copies keep their own commands

    EXPECT_EQ(copy->GetName(), "Macro");
    EXPECT_EQ(copy->GetUpdateHint(), 0x8u);
    EXPECT_EQ(assigned.GetName(), "Macro");
    EXPECT_EQ(assigned.GetCommandCount(), 1);
    EXPECT_TRUE(copy->Do(&doc));
    EXPECT_TRUE(assigned.Do(&doc));
    // One run each of the original, the copy and the assigned macro, all counted in the same log.
    EXPECT_EQ(log.doCalls, 3);
}

TEST(MacroCommand, SelfAssignmentKeepsTheCommands)
{
    ChemDoc doc;
    MacroCommand macro = MacroOf({Succeeds(0x8)});
    MacroCommand& same = macro;
    // An assignment that freed its commands before copying them would have nothing left to copy,
    // and Do would fail as it does for an empty macro.
    macro = same;
    EXPECT_EQ(macro.GetCommandCount(), 1);
    EXPECT_TRUE(macro.Do(&doc));
}

} // namespace
