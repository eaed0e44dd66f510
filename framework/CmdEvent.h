/*
 * Declares a pair of commands with the same shape, one adding an event handler to model objects
 * and one removing it. Each takes its event and targets when it is built and touches the model
 * only in Do, so it can be stored or copied before it runs.
 */
#pragma once
// The commands that register and unregister event handlers on model objects.
#include "platform/mfc/Object.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Event.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// Registers an event handler on each target that still exists.
class CmdAddEvent : public Veltrane::Command {
    // Pairs with IMPLEMENT_DYNAMIC in the source file and gives the class its MFC run-time type
    // information.
    DECLARE_DYNAMIC(CmdAddEvent)
public:
    CmdAddEvent(const Veltrane::Object& target, const Veltrane::Event& event);
    CmdAddEvent(const Veltrane::BaseCollection& targets, const Veltrane::Event& event);
    CmdAddEvent(const Veltrane::OIDArray& targets, const Veltrane::Event& event);
    CmdAddEvent(const Veltrane::OIV::Array& targets, const Veltrane::Event& event);
    CmdAddEvent(const CmdAddEvent& other);
    ~CmdAddEvent() override;
    CmdAddEvent& operator=(const CmdAddEvent& other);

    UpdateHint GetUpdateHint() const override;
    bool IsPrivate() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    // Returns false when the document has no tree root or no target resolves, and true otherwise.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    // The command's own Event object, copied from the constructor argument.
    Veltrane::Event event_;
    // The targets in the one form that all four constructors end in; Do resolves them on each run.
    Veltrane::OIV::Array targets_;
};

// Unregisters an event handler from each target that still exists.
class CmdRemoveEvent : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdRemoveEvent)
public:
    CmdRemoveEvent(const Veltrane::Object& target, const Veltrane::Event& event);
    CmdRemoveEvent(const Veltrane::BaseCollection& targets, const Veltrane::Event& event);
    CmdRemoveEvent(const Veltrane::OIDArray& targets, const Veltrane::Event& event);
    CmdRemoveEvent(const Veltrane::OIV::Array& targets, const Veltrane::Event& event);
    CmdRemoveEvent(const CmdRemoveEvent& other);
    ~CmdRemoveEvent() override;
    CmdRemoveEvent& operator=(const CmdRemoveEvent& other);

    UpdateHint GetUpdateHint() const override;
    bool IsPrivate() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::Event event_;
    Veltrane::OIV::Array targets_;
};

} // namespace Veltrane_Commands
