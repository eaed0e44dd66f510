/*
 * Runs a wrapped command between two hooks, BeginCommand and EndCommand, and forwards the queries
 * to it. Execute and Revert go through RunBracketed, while Do places the hooks itself unless busy_
 * shows that a bracketed run is under way. Each of these paths ends in DoneWithCommand, which on
 * the first run swaps the caller's command for an owned copy. command_ is therefore never null,
 * and once owned_ is set it points to that object. UpdateDecorator uses the closing hook to
 * broadcast the hint of a successful run.
 */
#include "framework/CommandDecorator.h"

#include "framework/CmdNull.h"
#include "framework/detail/Guards.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

const char* const NothingName = "Nothing";

// Never returns null: a null command, or one whose Copy gives null, is replaced by a CmdNull. The
// copy constructor relies on this, as the forwarding methods use command_ without a check.
std::unique_ptr<Command> OwnedCopyOf(const Command* command)
{
    std::unique_ptr<Command> copy(command ? command->Copy() : nullptr);
    return copy ? std::move(copy) : std::make_unique<CmdNull>(NothingName);
}

} // namespace

// --- CommandDecorator

IMPLEMENT_DYNAMIC(CommandDecorator, Command)

CommandDecorator::CommandDecorator(Command* command) : command_(command)
{
    if (!command_) {
        owned_ = std::make_unique<CmdNull>(NothingName);
        command_ = owned_.get();
    }
}

// owned_ is declared before command_ in the class and so is initialized first; swapping the
// declarations would make command_ read an owned_ that does not exist yet.
CommandDecorator::CommandDecorator(const CommandDecorator& other)
    : Command(other), owned_(OwnedCopyOf(other.command_)), command_(owned_.get()),
      savedUpdateHint_(other.savedUpdateHint_)
{
}

CommandDecorator::~CommandDecorator() = default;

// Decorators are not assigned.
CommandDecorator& CommandDecorator::operator=(const CommandDecorator&)
{
    return *this;
}

void CommandDecorator::DoneWithCommand()
{
    if (owned_) return;
    std::unique_ptr<Command> copy(command_->Copy());
    if (!copy) return;  // a command that cannot be copied stays borrowed
    // Read from the command that has just run, before command_ is pointed at the copy, because a
    // copy need not carry the hint its source worked out.
    savedUpdateHint_ = command_->GetUpdateHint();
    owned_ = std::move(copy);
    command_ = owned_.get();
}

void CommandDecorator::BeginCommand(Command&, ChemDoc*) {}

void CommandDecorator::EndCommand(Command&, ChemDoc*, bool) {}

// Brackets one run of the wrapped command; the Do it reaches meanwhile is not bracketed again.
bool CommandDecorator::RunBracketed(ChemDoc* doc, bool (Command::*run)(ChemDoc*))
{
    BeginCommand(*command_, doc);
    bool ok = false;
    {
        const detail::FlagGuard busy(busy_);
        ok = (command_->*run)(doc);
    }
    // The hook gets the command that really ran, and only then is it copied. The copy thus
    // includes what the run stored in the command, such as the state a later Revert needs.
    EndCommand(*command_, doc, ok);
    DoneWithCommand();
    return ok;
}

bool CommandDecorator::Execute(ChemDoc* doc) { return RunBracketed(doc, &Command::Execute); }

bool CommandDecorator::Revert(ChemDoc* doc) { return RunBracketed(doc, &Command::Revert); }

// A run that reaches Do from inside Execute or Revert is already bracketed.
bool CommandDecorator::Do(ChemDoc* doc)
{
    const bool bracket = !busy_;
    if (bracket) BeginCommand(*command_, doc);
    const bool ok = command_->Do(doc);
    if (bracket) EndCommand(*command_, doc, ok);
    DoneWithCommand();
    return ok;
}

Command::UpdateHint CommandDecorator::GetUpdateHint() const
{
    return owned_ ? savedUpdateHint_ : command_->GetUpdateHint();
}

// Compares wrapped command with wrapped command: the other side is unwrapped through GetCommand,
// so the inner command never has to deal with a decorator around its partner.
bool CommandDecorator::CanMerge(const Command* other) const
{
    return other && command_->CanMerge(other->GetCommand());
}

bool CommandDecorator::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    return command_->Merge(other->GetCommand());
}

// Asks the wrapped command in turn, so nested decorators are peeled off down to the innermost
// command.
const Command* CommandDecorator::GetCommand() const { return command_->GetCommand(); }
bool CommandDecorator::DisplayWaitCursor(ChemDoc* doc) { return command_->DisplayWaitCursor(doc); }
bool CommandDecorator::HasCheckpoint() const { return command_->HasCheckpoint(); }
bool CommandDecorator::IsReversible() const { return command_->IsReversible(); }
bool CommandDecorator::IsSuitable(const ChemDoc* doc) const { return command_->IsSuitable(doc); }
bool CommandDecorator::IsUndoable() const { return command_->IsUndoable(); }
Command::HowBadly CommandDecorator::WantsCheckpoint() const { return command_->WantsCheckpoint(); }
CString CommandDecorator::GetName() const { return command_->GetName(); }
// A subclass has to override this, as UpdateDecorator does; otherwise its copies would be plain
// decorators without its hooks.
Command* CommandDecorator::Copy() const { return new CommandDecorator(*this); }

// --- UpdateDecorator

UpdateDecorator::UpdateDecorator(Command* command) : CommandDecorator(command) {}
UpdateDecorator::UpdateDecorator(const UpdateDecorator& other) : CommandDecorator(other) {}
UpdateDecorator::~UpdateDecorator() = default;

Command* UpdateDecorator::Copy() const { return new UpdateDecorator(*this); }

void UpdateDecorator::EndCommand(Command& command, ChemDoc* doc, bool ok)
{
    // A failed run is not announced, and neither is a zero hint. The hint comes from the command
    // that ran, which EndCommand receives before DoneWithCommand replaces it.
    if (!ok || !doc) return;
    Veltrane::TreeRoot* root = doc->GetTreeRoot();
    const UpdateHint hint = command.GetUpdateHint();
    if (root && hint != 0) root->BroadcastChange(hint);
}

} // namespace Veltrane_Commands
