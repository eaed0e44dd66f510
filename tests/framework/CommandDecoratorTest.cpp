/*
 * Wraps test commands in decorators and checks what passes through. A decorator borrows its
 * command until the first run and then works on a copy of its own, which the tests show by
 * changing or destroying the original. Execute, Do and Revert run the wrapped command between
 * BeginCommand and EndCommand, and UpdateDecorator also sends the run's hint to the tree root
 * after a success. Copies of a ProbeCommand write to the same ProbeLog, so its counts cover the
 * original and its copies together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/CmdNull.h"
#include "framework/CommandDecorator.h"
#include "platform/model/core/TreeRoot.h"
#include "tests/framework/ProbeCommand.h"

using namespace FrameworkTest;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane_Commands::CommandDecorator;
using Veltrane_Commands::UpdateDecorator;

namespace FrameworkTest {

using Veltrane::Command;

// Merges a following command of its own class by adding its amount.
class AmountCommand : public Command {
    // Gives the class the runtime type that CanMerge asks for. It needs the matching
    // IMPLEMENT_DYNAMIC below, which defines the object behind RUNTIME_CLASS.
    DECLARE_DYNAMIC(AmountCommand)
public:
    explicit AmountCommand(int amount) : amount_(amount) {}
    int Amount() const { return amount_; }
    Command* Copy() const override { return new AmountCommand(*this); }
    bool Do(ChemDoc*) override { return true; }
    CString GetName() const override { return "Amount"; }
    bool CanMerge(const Command* other) const override
    {
        return other && other->IsKindOf(RUNTIME_CLASS(AmountCommand));
    }
    bool Merge(const Command* other) override
    {
        // This check also covers null and makes the static_cast below valid, so it has to come
        // first.
        if (!CanMerge(other)) return false;
        amount_ += static_cast<const AmountCommand*>(other)->amount_;
        return true;
    }

private:
    int amount_;
};

IMPLEMENT_DYNAMIC(AmountCommand, Command)

} // namespace FrameworkTest

namespace {

// Records the brackets of each run.
class CountingDecorator : public CommandDecorator {
public:
    explicit CountingDecorator(Command* command) : CommandDecorator(command) {}
    int begins = 0;
    int ends = 0;
    std::vector<bool> endResults;
    using CommandDecorator::GetDecoratedCommand;

protected:
    void BeginCommand(Command&, ChemDoc*) override { ++begins; }
    void EndCommand(Command&, ChemDoc*, bool ok) override
    {
        ++ends;
        endResults.push_back(ok);
    }
};

// A null command is replaced by one that is named "Nothing", has hint 0 and succeeds, so the
// decorator's other methods need no null case.
TEST(CommandDecorator, NullCommandBecomesAnOwnedNothing)
{
    ChemDoc doc;
    CommandDecorator decorator(nullptr);
    EXPECT_EQ(decorator.GetName(), "Nothing");
    EXPECT_EQ(decorator.GetUpdateHint(), 0u);
    EXPECT_TRUE(decorator.Execute(&doc));
    EXPECT_TRUE(doc.ApplyCommand(decorator));
    EXPECT_TRUE(decorator.Do(&doc));
}

TEST(CommandDecorator, FollowsTheBorrowedCommandUntilItsFirstRun)
{
    ChemDoc doc;
    ProbeLog log;
    // Held by a unique_ptr so that the test can destroy the command while the decorator lives on.
    auto command = std::make_unique<ProbeCommand>(Succeeds(0x8), &log);
    CommandDecorator decorator(command.get());

    // Changed after the decorator was built. The new hint shows through because the decorator asks
    // the live command until it has run.
    command->Settings().hint = 0x10;
    EXPECT_EQ(decorator.GetUpdateHint(), 0x10u);
    EXPECT_EQ(decorator.GetCommand(), command.get());

    ASSERT_TRUE(doc.ApplyCommand(decorator));
    command.reset();  // the decorator now runs its own copy

    // The second run yields 0x20, yet the decorator goes on reporting 0x10: the hint is saved at
    // the first run and later runs do not replace it.
    log.hintsOfNextRuns = {0x20};
    EXPECT_TRUE(decorator.Execute(&doc));
    EXPECT_EQ(decorator.GetUpdateHint(), 0x10u);  // the hint of the first run
    EXPECT_EQ(decorator.GetName(), "Probe");
    EXPECT_EQ(log.doCalls, 2);
}

TEST(CommandDecorator, FailedFirstRunAlsoTakesOwnership)
{
    ChemDoc doc;
    ProbeLog log;
    auto command = std::make_unique<ProbeCommand>(Fails(0x4), &log);
    CommandDecorator decorator(command.get());
    // Even a failed run ends the borrowing. Were the original still in use, the calls after the
    // reset would reach a destroyed command.
    EXPECT_FALSE(decorator.Do(&doc));
    command.reset();
    EXPECT_EQ(decorator.GetUpdateHint(), 0x4u);
    EXPECT_FALSE(decorator.Do(&doc));
    EXPECT_EQ(log.doCalls, 2);
}

TEST(CommandDecorator, BracketsEachRunOnce)
{
    ChemDoc doc;
    ProbeLog log;
    ProbeCommand command(Succeeds(0x8), &log);
    CountingDecorator decorator(&command);

    // A decorator whose Execute went through its own bracketed Do would count two begins here.
    ASSERT_TRUE(decorator.Execute(&doc));  // through Execute, as a composite runs it
    EXPECT_EQ(decorator.begins, 1);
    EXPECT_EQ(decorator.ends, 1);
    EXPECT_EQ(log.executeCalls, 1);

    ASSERT_TRUE(doc.ApplyCommand(decorator));  // the document calls Do, as a macro does
    EXPECT_EQ(decorator.begins, 2);
    EXPECT_EQ(decorator.ends, 2);
    // Still 1, because Do on the decorator calls the wrapped Do directly. The Do count reaches 2
    // since the probe's Execute leads to its Do as well.
    EXPECT_EQ(log.executeCalls, 1);

    // Undoing is bracketed like a run, but leaves the count of Do calls at 2.
    ASSERT_TRUE(decorator.Revert(&doc));
    EXPECT_EQ(decorator.begins, 3);
    EXPECT_EQ(decorator.ends, 3);
    EXPECT_EQ(log.revertCalls, 1);
    EXPECT_EQ(log.doCalls, 2);
}

// Throws from Execute once, then runs normally.
class ThrowOnceCommand : public Command {
public:
    bool thrown = false;
    Command* Copy() const override { return new ThrowOnceCommand(*this); }
    bool Execute(ChemDoc* doc) override
    {
        if (!thrown) {
            // Set before the throw, so that a second call gets past this branch.
            thrown = true;
            throw std::runtime_error("run failed");
        }
        return Do(doc);
    }
    bool Do(ChemDoc*) override { return true; }
    CString GetName() const override { return "Throw once"; }
};

TEST(CommandDecorator, AnExceptionFromARunLeavesLaterRunsBracketed)
{
    ChemDoc doc;
    ThrowOnceCommand command;
    CountingDecorator decorator(&command);
    EXPECT_THROW(decorator.Execute(&doc), std::runtime_error);
    EXPECT_EQ(decorator.begins, 1);
    // The exception skips EndCommand, so begins and ends differ by one from here on.
    EXPECT_EQ(decorator.ends, 0);
    // The run that threw is over: Do is bracketed again.
    EXPECT_TRUE(decorator.Do(&doc));
    // Were the decorator still marked as running after the throw, Do would pass for a nested call
    // and the counts would stay at 1 and 0.
    EXPECT_EQ(decorator.begins, 2);
    EXPECT_EQ(decorator.ends, 1);
}

TEST(CommandDecorator, EndCommandSeesTheRunsResult)
{
    ChemDoc doc;
    ProbeCommand command(Fails(0));
    CountingDecorator decorator(&command);
    EXPECT_FALSE(decorator.Execute(&doc));
    // The braces make a vector with one false element: EndCommand was called once and was told of
    // the failure.
    EXPECT_EQ(decorator.endResults, std::vector<bool>{false});
}

TEST(CommandDecorator, AnswersQueriesWithTheWrappedCommandsAnswers)
{
    ChemDoc doc;
    // The answers are set on the wrapped command alone, so finding them on the decorator shows
    // that it forwards the question.
    ProbeSettings settings;
    settings.name = "Wrapped";
    settings.checkpoint = Command::CheckpointWanted;
    settings.waitCursor = true;
    settings.suitable = false;
    settings.hasCheckpoint = true;
    settings.reversible = true;
    settings.undoable = false;
    ProbeCommand command(settings);
    CommandDecorator decorator(&command);

    EXPECT_EQ(decorator.GetName(), "Wrapped");
    EXPECT_EQ(decorator.WantsCheckpoint(), Command::CheckpointWanted);
    EXPECT_TRUE(decorator.DisplayWaitCursor(&doc));
    EXPECT_FALSE(decorator.IsSuitable(&doc));
    EXPECT_TRUE(decorator.HasCheckpoint());
    EXPECT_TRUE(decorator.IsReversible());
    EXPECT_FALSE(decorator.IsUndoable());
    EXPECT_FALSE(decorator.IsPrivate());
}

TEST(CommandDecorator, MergeQuestionsGoToTheWrappedCommands)
{
    AmountCommand first(1), second(2);
    CommandDecorator decorator(&first);
    CommandDecorator other(&second);
    ProbeCommand stranger;

    EXPECT_FALSE(decorator.CanMerge(nullptr));
    EXPECT_FALSE(decorator.Merge(nullptr));
    EXPECT_FALSE(decorator.CanMerge(&stranger));
    EXPECT_FALSE(decorator.Merge(&stranger));
    // The refused merges, null and a command of another class, must leave the amount as it was.
    EXPECT_EQ(first.Amount(), 1);

    EXPECT_TRUE(decorator.CanMerge(&other));  // the other decorator answers with its wrapped command
    EXPECT_TRUE(decorator.Merge(&other));
    EXPECT_TRUE(decorator.Merge(&second));
    // 1 + 2 + 2: one merge came through the other decorator and one from the bare command. The sum
    // lands in first itself, since the decorator has not run and still borrows it.
    EXPECT_EQ(first.Amount(), 5);
}

// A decorator that refuses to merge, so that Merge must not go past CanMerge.
class RefusingDecorator : public CommandDecorator {
public:
    using CommandDecorator::CommandDecorator;
    bool CanMerge(const Command*) const override { return false; }
};

TEST(CommandDecorator, MergeRefusesWhatCanMergeRefuses)
{
    AmountCommand first(1), second(2);
    RefusingDecorator decorator(&first);
    // The wrapped command would accept this merge, so the refusal can only come from Merge asking
    // the overridden CanMerge.
    EXPECT_FALSE(decorator.Merge(&second));
    EXPECT_EQ(first.Amount(), 1);
}

TEST(CommandDecorator, CopyOwnsACopyAndTakesTheSavedHint)
{
    ChemDoc doc;
    ProbeLog log;
    ProbeCommand command(Succeeds(0x8), &log);

    CommandDecorator neverRun(&command);
    std::unique_ptr<Command> copyOfNeverRun(neverRun.Copy());
    // The wrapped command's hint is 0x8, but a copy that owns its command answers with the saved
    // hint, which is 0 before a run.
    EXPECT_EQ(copyOfNeverRun->GetUpdateHint(), 0u);  // owned from the start, nothing saved yet

    CommandDecorator ran(&command);
    ASSERT_TRUE(ran.Execute(&doc));
    std::unique_ptr<Command> copy(ran.Copy());
    EXPECT_EQ(copy->GetUpdateHint(), 0x8u);
    EXPECT_NE(copy->GetCommand(), &command);
    EXPECT_TRUE(copy->Execute(&doc));
    // One run by ran and one by its copy; neverRun and its copy add nothing.
    EXPECT_EQ(log.doCalls, 2);
}

TEST(CommandDecorator, DecoratorsShareTheDecoratorRuntimeClass)
{
    ProbeCommand command;
    CommandDecorator decorator(&command);
    UpdateDecorator update(&command);
    std::unique_ptr<Command> copy(update.Copy());

    EXPECT_EQ(decorator.GetRuntimeClass(), RUNTIME_CLASS(CommandDecorator));
    EXPECT_EQ(update.GetRuntimeClass(), RUNTIME_CLASS(CommandDecorator));
    EXPECT_TRUE(update.IsKindOf(RUNTIME_CLASS(Command)));
    // The runtime class cannot tell the two decorators apart, so dynamic_cast checks that Copy
    // kept the derived type. A Copy inherited from the base would lose the broadcasting.
    EXPECT_NE(dynamic_cast<UpdateDecorator*>(copy.get()), nullptr);
}

struct BroadcastCase {
    const char* what;
    ProbeSettings wrapped;
    std::vector<unsigned> broadcasts;
};

TEST(UpdateDecorator, BroadcastsTheWrappedHintOnlyAfterSuccessWithAHint)
{
    const std::vector<BroadcastCase> cases = {
        {"success with hint", Succeeds(0x800), {0x800}},
        {"failure", Fails(0x800), {}},
        {"success with hint 0", Succeeds(0), {}},
    };
    for (const BroadcastCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChemDoc doc;
        ProbeCommand command(c.wrapped);
        UpdateDecorator decorator(&command);
        // The result is ignored because it differs between the cases; the history is what counts.
        doc.ApplyCommand(decorator);
        EXPECT_EQ(doc.GetTreeRoot()->GetBroadcastHistory(), c.broadcasts);
    }
}

TEST(UpdateDecorator, BroadcastsOnEveryRunWithThatRunsHint)
{
    ChemDoc doc;
    ProbeLog log;
    // The runs take these hints in order. Unlike GetUpdateHint, which keeps the first run's hint,
    // the broadcast has to use the latest one.
    log.hintsOfNextRuns = {0x8, 0x80};
    ProbeCommand command(Succeeds(0), &log);
    UpdateDecorator decorator(&command);
    ASSERT_TRUE(decorator.Execute(&doc));
    ASSERT_TRUE(decorator.Do(&doc));
    EXPECT_EQ(doc.GetTreeRoot()->GetBroadcastHistory(), (std::vector<unsigned>{0x8, 0x80}));
}

TEST(UpdateDecorator, DocumentWithoutRootIsLeftAlone)
{
    ChemDoc doc(ChemDoc::NoRoot{});
    ProbeLog log;
    ProbeCommand command(Succeeds(0x800), &log);
    UpdateDecorator decorator(&command);
    // With no root there is nowhere to broadcast, but the wrapped command has run and its success
    // is returned unchanged, also for a null document.
    EXPECT_TRUE(decorator.Execute(&doc));
    EXPECT_TRUE(decorator.Execute(nullptr));
    EXPECT_EQ(log.doCalls, 2);
}

} // namespace
