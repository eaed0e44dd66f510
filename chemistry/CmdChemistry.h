#pragma once
// The chemistry tool commands: aromaticity, protons, electrons and hybridization of atoms in
// place.
#include <cstdint>

#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// The base of the five commands that treat every applicable atom; suitable when there is one.
class CmdChemistryOnApplicableAtoms : public CommandWithUpdateHint {
public:
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

// Perceives rings and aromaticity molecule by molecule, each scoped to its applicable atoms.
class CmdChemistryAromatize : public CmdChemistryOnApplicableAtoms {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Adds a proton to every applicable heavy atom that takes one.
class CmdChemistryProtonate : public CmdChemistryOnApplicableAtoms {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Takes a proton from every applicable heavy atom that gives one.
class CmdChemistryDeprotonate : public CmdChemistryOnApplicableAtoms {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Removes an electron from every applicable atom, hydrogens included.
class CmdChemistryOxidize : public CmdChemistryOnApplicableAtoms {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Adds an electron to every applicable atom, hydrogens included.
class CmdChemistryReduce : public CmdChemistryOnApplicableAtoms {
public:
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Sets the oxidation state of the selected atoms and labels each atom it changed.
class CmdChangeOxidationState : public Veltrane::Command {
public:
    explicit CmdChangeOxidationState(int state);
    CmdChangeOxidationState(const CmdChangeOxidationState& other) = default;
    CmdChangeOxidationState& operator=(const CmdChangeOxidationState& other) = default;

    // The first word is the state; a word that is no integer gives 0. Null for an empty text.
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    int GetOxidationState() const { return state_; }

private:
    static bool IsValidOxidationState(int state);

    int32_t state_;
};

// Sets the hybridization of the selected atoms (12: perceive again), regenerating the hydrogens
// of atoms that carry or carried them. An atom with more heavy neighbours than the
// hybridization holds is skipped.
class CmdHybridization : public Veltrane::Command {
public:
    CmdHybridization();
    explicit CmdHybridization(int hybridization);
    CmdHybridization(const CmdHybridization& other) = default;
    CmdHybridization& operator=(const CmdHybridization& other) = default;

    // The whole text is the hybridization (Atom::HybridizationFromString); null when unknown.
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    int GetHybridization() const { return hybridization_; }

private:
    int32_t hybridization_;
};

} // namespace Veltrane_Commands
