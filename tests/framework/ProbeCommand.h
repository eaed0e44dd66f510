/*
 * Supplies a configurable command for the framework tests. Its answers come from a settings struct
 * held by value, so changing one copy leaves the others alone. Do, Execute, Revert and the wait
 * cursor question are also counted in an optional log, which is not owned and must outlive the
 * commands that point to it. Two helper functions build the usual settings for success and
 * failure.
 */
#pragma once
// Test commands that answer as configured and log what was asked of them. Copies share the
// log, so a test sees the runs of the copies that macros and decorators keep.
#include <deque>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Command.h"

namespace FrameworkTest {

struct ProbeLog {
    int doCalls = 0;
    int executeCalls = 0;
    int revertCalls = 0;
    int waitCursorQueries = 0;
    // Shared by all commands on the log, so hints are handed out in the order of the runs, not per
    // command.
    std::deque<unsigned> hintsOfNextRuns;  // each run takes the front one as its hint
};

// The defaults describe a suitable, undoable command that succeeds without a hint, so a test sets
// only the fields it is about.
struct ProbeSettings {
    bool ok = true;
    unsigned hint = 0;
    Veltrane::Command::HowBadly checkpoint = Veltrane::Command::NoCheckpoint;
    bool waitCursor = false;
    bool suitable = true;
    bool hasCheckpoint = false;
    bool reversible = false;
    bool undoable = true;
    const char* name = "Probe";
};

class ProbeCommand : public Veltrane::Command {
public:
    explicit ProbeCommand(ProbeSettings settings = {}, ProbeLog* log = nullptr) : settings_(settings), log_(log) {}

    // Changes reach this object and copies made later, not copies already taken, such as those a
    // macro keeps.
    ProbeSettings& Settings() { return settings_; }

    Veltrane::Command* Copy() const override { return new ProbeCommand(*this); }
    bool Do(Veltrane::ChemDoc*) override
    {
        if (log_) {
            ++log_->doCalls;
            if (!log_->hintsOfNextRuns.empty()) {
                // Overwrites the stored setting, so GetUpdateHint keeps returning it after the
                // queue runs empty. The front entry is used up even when the command is set to
                // fail.
                settings_.hint = log_->hintsOfNextRuns.front();
                log_->hintsOfNextRuns.pop_front();
            }
        }
        return settings_.ok;
    }
    bool Execute(Veltrane::ChemDoc* doc) override
    {
        if (log_) ++log_->executeCalls;
        // Goes on to the base class, so counting does not change how the command executes.
        return Command::Execute(doc);
    }
    bool Revert(Veltrane::ChemDoc*) override
    {
        if (log_) ++log_->revertCalls;
        return settings_.ok;
    }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override
    {
        if (log_) ++log_->waitCursorQueries;
        return settings_.waitCursor;
    }
    CString GetName() const override { return settings_.name; }
    UpdateHint GetUpdateHint() const override { return settings_.hint; }
    HowBadly WantsCheckpoint() const override { return settings_.checkpoint; }
    bool IsSuitable(const Veltrane::ChemDoc*) const override { return settings_.suitable; }
    bool HasCheckpoint() const override { return settings_.hasCheckpoint; }
    bool IsReversible() const override { return settings_.reversible; }
    bool IsUndoable() const override { return settings_.undoable; }

private:
    ProbeSettings settings_;
    ProbeLog* log_;
};

inline ProbeSettings Succeeds(unsigned hint)
{
    ProbeSettings s;
    s.hint = hint;
    return s;
}

inline ProbeSettings Fails(unsigned hint)
{
    ProbeSettings s;
    s.ok = false;
    // Kept on a failing command so that tests can check that its hint is left out.
    s.hint = hint;
    return s;
}

} // namespace FrameworkTest
