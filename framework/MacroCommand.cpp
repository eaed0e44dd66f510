/*
 * Runs a list of owned commands as one step. AddCommand stores copies, and Do runs them in order
 * between Setup and Cleanup, passing each through DoCommand and asking CheckContinue after it;
 * subclasses can hook in at these points. One success is enough for the whole step, and the update
 * hint is gathered from the commands that succeeded.
 */
#include "framework/MacroCommand.h"

namespace Veltrane_Commands {

MacroCommand::MacroCommand() = default;

MacroCommand::MacroCommand(const CString& name) : name_(name) {}

MacroCommand::MacroCommand(const MacroCommand& other)
    : Command(other), name_(other.name_), updateHint_(other.updateHint_)
{
    AddCopiesOf(other);
    // Has to follow AddCopiesOf, because AddCommand turns a cached "no" back into "unknown".
    waitCursorCache_ = other.waitCursorCache_;
}

MacroCommand::~MacroCommand() = default;

// The base command's state is not assigned.
MacroCommand& MacroCommand::operator=(const MacroCommand& other)
{
    if (this == &other) return *this;
    // Cleared before the copies are added, since AddCommand only ever sets this flag.
    checkpointFlag_ = 0;
    commands_.clear();
    AddCopiesOf(other);
    name_ = other.name_;
    updateHint_ = other.updateHint_;
    waitCursorCache_ = other.waitCursorCache_;
    return *this;
}

void MacroCommand::AddCopiesOf(const MacroCommand& other)
{
    for (const auto& command : other.commands_)
        if (command) AddCommand(*command);
}

void MacroCommand::AddCommand(const Veltrane::Command& command)
{
    std::unique_ptr<Veltrane::Command> copy(command.Copy());
    // A command that cannot be copied is left out silently; GetCommandCount shows whether it was
    // added.
    if (!copy) return;
    if (copy->WantsCheckpoint() == CheckpointWanted) checkpointFlag_ = 1;
    // Only a "no" is forgotten: one more command can turn it into a "yes", but never the reverse.
    if (waitCursorCache_ == WaitCursorNo) waitCursorCache_ = WaitCursorUnknown;
    commands_.push_back(std::move(copy));
}

void MacroCommand::ClearCommands()
{
    commands_.clear();
}

int MacroCommand::GetCommandCount() const
{
    return int(commands_.size());
}

bool MacroCommand::CheckContinue(Veltrane::ChemDoc*)
{
    return true;
}

bool MacroCommand::Cleanup(Veltrane::ChemDoc*)
{
    return true;
}

bool MacroCommand::DoCommand(Veltrane::Command& command, Veltrane::ChemDoc* doc)
{
    const bool ok = command.Do(doc);
    // Read after Do, since a command may work out its hint while it runs. Successful hints of 1
    // and 4 combine to 5; a failed command adds nothing.
    if (ok) updateHint_ |= command.GetUpdateHint();
    return ok;
}

bool MacroCommand::Setup(Veltrane::ChemDoc*)
{
    return true;
}

bool MacroCommand::Do(Veltrane::ChemDoc* doc)
{
    // A refused Setup skips Cleanup as well and leaves the hint of the previous run in place.
    if (!Setup(doc)) return false;
    updateHint_ = 0;
    // Commands that a subclass adds during the run wait for the next run.
    const size_t count = commands_.size();
    int successes = 0;
    for (size_t i = 0; i < count && i < commands_.size(); ++i) {
        // Stays valid if the vector grows during the call, because the command itself lives on the
        // heap.
        Veltrane::Command* command = commands_[i].get();
        if (command && DoCommand(*command, doc)) ++successes;
        if (!CheckContinue(doc)) break;
    }
    const bool cleanedUp = Cleanup(doc);
    // With three commands of which the second fails, the result is true; an empty macro gives
    // false. Cleanup runs even when nothing succeeded or the loop stopped early.
    return cleanedUp && successes > 0;
}

// One suitable command is enough, and an empty macro is never suitable.
bool MacroCommand::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    for (const auto& command : commands_)
        if (command && command->IsSuitable(doc)) return true;
    return false;
}

bool MacroCommand::HasCheckpoint() const
{
    for (const auto& command : commands_)
        if (command && command->HasCheckpoint()) return true;
    return false;
}

// Filled with the document of the first call and kept until a command is added.
bool MacroCommand::DisplayWaitCursor(Veltrane::ChemDoc* doc)
{
    if (waitCursorCache_ < 0) {
        waitCursorCache_ = WaitCursorNo;
        for (const auto& command : commands_) {
            if (command && command->DisplayWaitCursor(doc)) {
                waitCursorCache_ = WaitCursorYes;
                break;
            }
        }
    }
    return waitCursorCache_ >= WaitCursorYes;
}

Veltrane::Command::HowBadly MacroCommand::WantsCheckpoint() const
{
    return checkpointFlag_ ? CheckpointWanted : NoCheckpoint;
}

Veltrane::Command::UpdateHint MacroCommand::GetUpdateHint() const
{
    return updateHint_;
}

CString MacroCommand::GetName() const
{
    return name_;
}

Veltrane::Command* MacroCommand::Copy() const
{
    return new MacroCommand(*this);
}

} // namespace Veltrane_Commands
