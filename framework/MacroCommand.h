#pragma once
#include <memory>
#include <vector>

#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// An ordered list of commands applied as one named step. The macro owns copies of the commands
// added to it and runs them through their Do, one after the other; a failed command does not
// stop the run, only CheckContinue does.
class MacroCommand : public Veltrane::Command {
public:
    MacroCommand();
    explicit MacroCommand(const CString& name);
    MacroCommand(const MacroCommand& other);
    ~MacroCommand() override;
    MacroCommand& operator=(const MacroCommand& other);

    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    bool HasCheckpoint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // Stores a copy of the command (a command whose Copy gives null is left out).
    virtual void AddCommand(const Veltrane::Command& command);
    // Deletes the stored commands; the checkpoint flag, hint and wait-cursor cache stay.
    virtual void ClearCommands();
    virtual int GetCommandCount() const;

protected:
    // Asked after each command, failed or not; false ends the run.
    virtual bool CheckContinue(Veltrane::ChemDoc* doc);
    // Called once after the loop, also after an early stop; false makes Do fail.
    virtual bool Cleanup(Veltrane::ChemDoc* doc);
    // Runs one command through its Do and ORs its hint into the macro's on success.
    virtual bool DoCommand(Veltrane::Command& command, Veltrane::ChemDoc* doc);
    // Called first; false makes Do fail at once.
    virtual bool Setup(Veltrane::ChemDoc* doc);

private:
    enum WaitCursorCache { WaitCursorUnknown = -1, WaitCursorNo = 0, WaitCursorYes = 1 };

    void AddCopiesOf(const MacroCommand& other);

    int checkpointFlag_ = 0;
    std::vector<std::unique_ptr<Veltrane::Command>> commands_;
    CString name_;
    unsigned updateHint_ = 0;
    int waitCursorCache_ = WaitCursorUnknown;
};

} // namespace Veltrane_Commands
