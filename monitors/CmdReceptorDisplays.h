#pragma once
// Displays of the interactions between the receptor (ReceptorUtils::GetCurrentReceptor) and the
// other molecules: monitors added to the document, each marked with a tag property so that the
// host can tell that the display is on. A run adds a new set; nothing is removed.
#include <string>
#include <vector>

#include "platform/model/core/Command.h"

namespace Veltrane {
class Molecule;
}

namespace Veltrane_Commands {

// A hydrogen-bond monitor over the receptor's atoms, tagged "RLX_HBondMonitorTag".
class CmdShowHBonds : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdShowHBonds)
public:
    CmdShowHBonds() = default;
    CmdShowHBonds(const CmdShowHBonds&) = default;
    CmdShowHBonds& operator=(const CmdShowHBonds&) = default;
    static CmdShowHBonds* Create(const char* text);
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsUndoable() const override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    bool IsMonitorEnabled(const Veltrane::ChemDoc* doc) const;
};

// A bump monitor over the receptor's atoms, intermolecular bumps only, tagged "RLX_BumpMonitorTag".
class CmdShowBumps : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdShowBumps)
public:
    CmdShowBumps() = default;
    CmdShowBumps(const CmdShowBumps&) = default;
    CmdShowBumps& operator=(const CmdShowBumps&) = default;
    static CmdShowBumps* Create(const char* text);
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsUndoable() const override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    bool IsMonitorEnabled(const Veltrane::ChemDoc* doc) const;
};

// Pi-pi, pi-sigma and pi-cation monitors over every atom outside the receptor, each tagged
// "RLX_PiMonitorTag".
class CmdShowPiInteractions : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdShowPiInteractions)
public:
    CmdShowPiInteractions() = default;
    CmdShowPiInteractions(const CmdShowPiInteractions&) = default;
    CmdShowPiInteractions& operator=(const CmdShowPiInteractions&) = default;
    static CmdShowPiInteractions* Create(const char* text);
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsUndoable() const override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    bool IsMonitorEnabled(const Veltrane::ChemDoc* doc) const;
};

// The hydrogen bonds listed in the text property "PelvoHBond" of each visible ligand: one per
// line (line breaks, or backslash-n pairs), read as `WORD INT WORD RECEPTOR ! WORD LIGAND ! REAL
// REAL`, the two numbers counting the 3D atoms of the receptor and of the ligand from 1. Each
// bond is a point at the receptor atom (labelled "PelvoHBond", display style 2) and a distance
// monitor from the ligand atom to it (tagged "RLX_PelvoHBondMonitorTag"), both under the ligand
// with the bond's line position as their ID.
class CmdShowPelvoHBonds : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdShowPelvoHBonds)
public:
    CmdShowPelvoHBonds() = default;
    CmdShowPelvoHBonds(const CmdShowPelvoHBonds&) = default;
    CmdShowPelvoHBonds& operator=(const CmdShowPelvoHBonds&) = default;
    static CmdShowPelvoHBonds* Create(const char* text);
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsUndoable() const override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    bool IsMonitorEnabled(const Veltrane::ChemDoc* doc) const;

    // The receptor and ligand numbers of one line; a number the line does not give stays as it
    // was (the caller starts both at -1). Words of any length are read.
    static void GetPelvoReceptorLigandDataPairs(const std::string& line, int& receptor, int& ligand);

private:
    void GetPelvoHBondData(Veltrane::Molecule* receptor, Veltrane::Molecule* ligand);
    void AddPelvoInteractions(Veltrane::Molecule* receptor, Veltrane::Molecule* ligand,
                              const std::vector<int>& receptorNumbers, const std::vector<int>& ligandNumbers);
    bool ShowPelvoHBonds(Veltrane::Molecule* molecule, bool show);
};

} // namespace Veltrane_Commands
