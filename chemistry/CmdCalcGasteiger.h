#pragma once
// Commands that hand whole molecules, chains or the element table to a chemistry service:
// Gasteiger charges, bonds and bond orders from 3D, hydrogen names and element radii.
#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Gasteiger partial charges for every molecule that holds an applicable atom, each once.
class CmdCalcGasteiger : public Veltrane::Command {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

// Bonds and bond orders from the 3D coordinates of the molecules of the applicable atoms: the
// selected residues, else every residue, else the molecule as a whole. A molecule whose
// perception fails is left as far as it got; the others are still treated.
class CmdCalculateBonds3D : public Veltrane::Command {
public:
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

// Standard names for the hydrogens of the protein chains of visible molecules.
class CmdNameHydrogens : public Veltrane::Command {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

// Sets the van der Waals radius of one element in the process-wide element table. Not undoable;
// a radius that is negative or no finite number is refused.
class CmdSetElementVDWRadius : public CommandWithUpdateHint {
public:
    CmdSetElementVDWRadius(int element, float radius);
    CmdSetElementVDWRadius(const CmdSetElementVDWRadius& other) = default;
    CmdSetElementVDWRadius& operator=(const CmdSetElementVDWRadius& other);

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsUndoable() const override;

    int GetElement() const { return element_; }
    float GetRadius() const { return radius_; }

private:
    CmdSetElementVDWRadius();

    int32_t element_;
    float radius_;
};

} // namespace Veltrane_Commands
