#pragma once
// Geometry clean-up of the visible, selected or applicable structure with the force field.
#include <cstdint>
#include <memory>

#include "framework/CommandWithMultipleResults.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class Clean3d;
class Feedback;
} // namespace Veltrane

namespace Veltrane_Commands {

// Makes the clean-up's own feedback objects (Veltrane::Clean3dFeedback).
class Clean3dFeedbackContext : public FeedbackContext {
public:
    Clean3dFeedbackContext() = default;
    ~Clean3dFeedbackContext() override;
    Veltrane::Feedback* CreateFeedback() const override;
    FeedbackContext* Copy() const override;
};

class CmdClean : public Veltrane::Command {
public:
    explicit CmdClean(int iterations = 1000, bool visibleAsWhole = true, bool atomLevel = true,
                      bool perceiveAromaticity = false, bool regenerateHydrogens = false);
    CmdClean(const CmdClean& other);
    CmdClean& operator=(const CmdClean& other);
    ~CmdClean() override;

    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    HowBadly WantsCheckpoint() const override;

    virtual int GetWaitThreshold() const;
    // Holds a copy of the context (the caller keeps its own); null clears it.
    void AttachFeedbackContext(const FeedbackContext* context);
    int GetNumberOfIterations() const { return iterations_; }
    const FeedbackContext* GetFeedbackContext() const { return context_.get(); }

protected:
    // The ordinary schedule: a 50-iteration pre-pass without non-bonded and torsion terms when
    // asked, then the full run unless interrupted.
    virtual void CleanIt(Veltrane::Clean3d& clean, bool prePass, Veltrane::Feedback* feedback);
    // After a failed clean-up: ten rounds with and without torsions, then the full run.
    virtual void CleanItAgain(Veltrane::Clean3d& clean, Veltrane::Feedback* feedback);

private:
    int32_t iterations_;
    bool visibleAsWhole_;
    bool atomLevel_;
    bool perceiveAromaticity_;
    bool regenerateHydrogens_;
    std::unique_ptr<FeedbackContext> context_;
};

} // namespace Veltrane_Commands
