#pragma once
// The 3D pointer commands: creating, placing, hiding and removing the document's pointer,
// stepping it through the 3D labels and residues, and hiding or removing 3D labels.
#include <cstdint>
#include <memory>

#include "labels/Pointer3dState.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

namespace detail {

// A Pointer3dState held by pointer: every copy and every assignment target gets its own copy.
class OwnedPointer3dState {
public:
    OwnedPointer3dState() : state_(std::make_unique<Pointer3dState>()) {}
    OwnedPointer3dState(const OwnedPointer3dState& other)
        : state_(std::make_unique<Pointer3dState>(other.state_ ? *other.state_ : Pointer3dState()))
    {
    }
    OwnedPointer3dState& operator=(const OwnedPointer3dState& other)
    {
        if (this != &other) state_ = std::make_unique<Pointer3dState>(other.state_ ? *other.state_ : Pointer3dState());
        return *this;
    }
    Pointer3dState& operator*() const { return *state_; }
    Pointer3dState* operator->() const { return state_.get(); }

private:
    std::unique_ptr<Pointer3dState> state_;
};

} // namespace detail

// Shows the hidden pointer, or creates one at the model-space point the view maps to its
// origin. Fails when a visible pointer exists. The hint is assigned by each run: 0x80 after
// showing, 0x1 after creating.
class CmdCreate3dPointer : public Veltrane::Command {
public:
    CmdCreate3dPointer();
    CmdCreate3dPointer(const CmdCreate3dPointer& other);
    ~CmdCreate3dPointer() override;
    CmdCreate3dPointer& operator=(const CmdCreate3dPointer& other);

    UpdateHint GetUpdateHint() const override;
    // No pointer, or a hidden one (false without a tree root).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    int32_t updateHint_ = 0;
};

// Goes to the selected 3D label, else to the pointer's current label. Reports 0x3.
class CmdGoto3dLabel : public Veltrane::Command {
public:
    CmdGoto3dLabel();
    CmdGoto3dLabel(const CmdGoto3dLabel& other);
    ~CmdGoto3dLabel() override;
    CmdGoto3dLabel& operator=(const CmdGoto3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// The commands below own a Pointer3dState: its caches and its hint (which only grows) last from
// one run of the command object to the next, and GetUpdateHint reports the state's hint.

// Goes to the 3D label after the current one (wrapping to the first).
class CmdNext3dLabel : public Veltrane::Command {
public:
    CmdNext3dLabel();
    CmdNext3dLabel(const CmdNext3dLabel& other);
    ~CmdNext3dLabel() override;
    CmdNext3dLabel& operator=(const CmdNext3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    // A pointer with a current label.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Goes to the 3D label before the current one (wrapping to the last).
class CmdPrevious3dLabel : public Veltrane::Command {
public:
    CmdPrevious3dLabel();
    CmdPrevious3dLabel(const CmdPrevious3dLabel& other);
    ~CmdPrevious3dLabel() override;
    CmdPrevious3dLabel& operator=(const CmdPrevious3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    // A pointer with a current label.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Goes to the residue after the current one (wrapping to the first).
class CmdNext3dPointerResidue : public Veltrane::Command {
public:
    CmdNext3dPointerResidue();
    CmdNext3dPointerResidue(const CmdNext3dPointerResidue& other);
    ~CmdNext3dPointerResidue() override;
    CmdNext3dPointerResidue& operator=(const CmdNext3dPointerResidue& other);

    UpdateHint GetUpdateHint() const override;
    // A pointer with a current residue.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Goes to the residue before the current one (wrapping to the last).
class CmdPrevious3dPointerResidue : public Veltrane::Command {
public:
    CmdPrevious3dPointerResidue();
    CmdPrevious3dPointerResidue(const CmdPrevious3dPointerResidue& other);
    ~CmdPrevious3dPointerResidue() override;
    CmdPrevious3dPointerResidue& operator=(const CmdPrevious3dPointerResidue& other);

    UpdateHint GetUpdateHint() const override;
    // A pointer with a current residue.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Makes the selected 3D label current and goes to it, creating (at the centre of geometry) or
// showing the pointer first.
class CmdSetCurrent3dLabel : public Veltrane::Command {
public:
    CmdSetCurrent3dLabel();
    CmdSetCurrent3dLabel(const CmdSetCurrent3dLabel& other);
    ~CmdSetCurrent3dLabel() override;
    CmdSetCurrent3dLabel& operator=(const CmdSetCurrent3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    // A 3D label is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Makes the selected residue (else the first residue) current and puts the pointer on its
// anchor, creating or showing the pointer first. Neither sizes the pointer, nor moves the
// view, nor changes the selection.
class CmdSetCurrent3dPointerResidue : public Veltrane::Command {
public:
    CmdSetCurrent3dPointerResidue();
    CmdSetCurrent3dPointerResidue(const CmdSetCurrent3dPointerResidue& other);
    ~CmdSetCurrent3dPointerResidue() override;
    CmdSetCurrent3dPointerResidue& operator=(const CmdSetCurrent3dPointerResidue& other);

    UpdateHint GetUpdateHint() const override;
    // The document has a residue.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    detail::OwnedPointer3dState state_;
};

// Puts the pointer (created or shown first) on the anchor of the selected atoms with 1.5 times
// their size, makes a selected residue current, and fits the view. The hint only grows.
class CmdPlace3dPointerAtSelection : public Veltrane::Command {
public:
    CmdPlace3dPointerAtSelection();
    CmdPlace3dPointerAtSelection(const CmdPlace3dPointerAtSelection& other);
    ~CmdPlace3dPointerAtSelection() override;
    CmdPlace3dPointerAtSelection& operator=(const CmdPlace3dPointerAtSelection& other);

    UpdateHint GetUpdateHint() const override;
    // An atom is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    int32_t updateHint_ = 0;
};

// Deletes (remove) or hides the selected (selected only) or all 3D labels of the document.
class CmdRemove3dLabels : public Veltrane::Command {
public:
    CmdRemove3dLabels();
    explicit CmdRemove3dLabels(bool selectedOnly);
    CmdRemove3dLabels(bool selectedOnly, bool remove);
    CmdRemove3dLabels(const CmdRemove3dLabels& other);
    ~CmdRemove3dLabels() override;
    CmdRemove3dLabels& operator=(const CmdRemove3dLabels& other);

    // 0x21 when removing, 0x81 when hiding.
    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    // "Remove 3D Labels", or "Hide 3D Labels" when hiding.
    CString GetName() const override;

private:
    bool remove_ = true;
    bool selectedOnly_ = false;
};

// Deletes (remove) or hides the document's pointer. Deleting adds 0x21 to the hint; hiding
// assigns 0x80 and fails on a pointer that is already hidden.
class CmdRemove3dPointer : public Veltrane::Command {
public:
    explicit CmdRemove3dPointer(bool remove = true);
    CmdRemove3dPointer(const CmdRemove3dPointer& other);
    ~CmdRemove3dPointer() override;
    CmdRemove3dPointer& operator=(const CmdRemove3dPointer& other);

    UpdateHint GetUpdateHint() const override;
    // A pointer exists, and it is visible or is to be deleted (false without a tree root).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool remove_ = true;
    int32_t updateHint_ = 0;
};

} // namespace Veltrane_Commands
