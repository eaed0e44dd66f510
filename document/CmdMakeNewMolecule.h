#pragma once
// Small tree edits: a new molecule from copies of objects, a molecule replaced by a fresh copy of
// another document's molecule, and one label for every selected object.
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Molecule;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Builds a molecule "Extracted Molecule N" under the tree root from copies of the objects.
class CmdMakeNewMolecule : public Veltrane::Command {
public:
    explicit CmdMakeNewMolecule(const Veltrane::OrdCollection& objects);
    explicit CmdMakeNewMolecule(const Veltrane::OIV::Array& objects);
    CmdMakeNewMolecule& operator=(const CmdMakeNewMolecule& other) = default;
    ~CmdMakeNewMolecule() override;

    // The molecule the last run made (owned by the tree; valid right after Do), or null.
    Veltrane::Molecule* GetMolecule() const { return molecule_; }
    // The children of that molecule; writes them to the diagnostics stream (standard error).
    Veltrane::SetCollection GetContents() const;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintContent | HintViewTransform; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsUndoable() const override { return true; }
    bool Do(Veltrane::ChemDoc* doc) override;

protected:
    CmdMakeNewMolecule(const CmdMakeNewMolecule& other) = default;

private:
    Veltrane::OIV::Array objects_;
    Veltrane::Molecule* molecule_ = nullptr;
};

// Replaces the molecule found by label ("label" or "name") or property value with a fresh copy
// of the molecule found the same way in a source document when the command was made.
class CmdReplaceMolecule : public Veltrane::Command {
public:
    CmdReplaceMolecule();
    CmdReplaceMolecule(const Veltrane::ChemDoc& source, const CString& key, const CString& value);
    CmdReplaceMolecule(const CmdReplaceMolecule& other);
    ~CmdReplaceMolecule() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool Do(Veltrane::ChemDoc* doc) override;

protected:
    virtual Veltrane::Molecule* FindMolecule(const Veltrane::TreeRoot& root, const CString& key,
                                             const CString& value) const;

private:
    CmdReplaceMolecule& operator=(const CmdReplaceMolecule&) { return *this; }
    void TakeCopyOf(const Veltrane::Molecule* molecule);

    Veltrane::Molecule* replacement_ = nullptr;  // owned, detached
    CString key_;
    CString value_;
};

// Gives every selected object the same label.
class CmdSetLabel : public Veltrane::Command {
public:
    explicit CmdSetLabel(const CString& label);
    CmdSetLabel(const CmdSetLabel&) = default;
    CmdSetLabel& operator=(const CmdSetLabel&) = default;
    ~CmdSetLabel() override;
    // The whole text is the label (also when empty); never null.
    static CmdSetLabel* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CmdSetLabel() : label_("?") {}
    CString label_;
};

} // namespace Veltrane_Commands
