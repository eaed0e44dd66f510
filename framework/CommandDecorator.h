#pragma once
#include <memory>

#include "platform/mfc/Object.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Wraps a command so that work can be added before and after each of its runs, and answers
// every query with the wrapped command's answer. It borrows the command it is given until the
// first run and then owns a copy of it, so that a stored step does not depend on the caller.
class CommandDecorator : public Veltrane::Command {
    DECLARE_DYNAMIC(CommandDecorator)
public:
    // Borrows the command; a null command is replaced by an owned CmdNull "Nothing".
    explicit CommandDecorator(Veltrane::Command* command);
    // The copy owns a copy of the source's wrapped command.
    CommandDecorator(const CommandDecorator& other);
    ~CommandDecorator() override;

    bool CanMerge(const Veltrane::Command* other) const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool Execute(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    bool HasCheckpoint() const override;
    bool IsReversible() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool IsUndoable() const override;
    bool Merge(const Veltrane::Command* other) override;
    bool Revert(Veltrane::ChemDoc* doc) override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    const Veltrane::Command* GetCommand() const override;
    CString GetName() const override;

protected:
    // Called before the wrapped command runs.
    virtual void BeginCommand(Veltrane::Command& command, Veltrane::ChemDoc* doc);
    // Called after it ran, with its result.
    virtual void EndCommand(Veltrane::Command& command, Veltrane::ChemDoc* doc, bool ok);

    Veltrane::Command* GetDecoratedCommand() const { return command_; }

private:
    CommandDecorator& operator=(const CommandDecorator&);
    // Takes ownership of a copy of a borrowed command, keeping the hint of the run just made.
    void DoneWithCommand();
    bool RunBracketed(Veltrane::ChemDoc* doc, bool (Veltrane::Command::*run)(Veltrane::ChemDoc*));

    // The command run: the owned one, or the caller's until the first run has copied it.
    std::unique_ptr<Veltrane::Command> owned_;
    Veltrane::Command* command_;
    bool busy_ = false;
    unsigned savedUpdateHint_ = 0;
};

// Tells the document's observers the wrapped command's hint after each successful run.
class UpdateDecorator : public CommandDecorator {
public:
    explicit UpdateDecorator(Veltrane::Command* command);
    UpdateDecorator(const UpdateDecorator& other);
    ~UpdateDecorator() override;

    Veltrane::Command* Copy() const override;

protected:
    void EndCommand(Veltrane::Command& command, Veltrane::ChemDoc* doc, bool ok) override;
};

} // namespace Veltrane_Commands
