#pragma once
#include "monitors/CmdMonitor.h"

namespace Veltrane_Commands {

// Contact monitors over the selected atoms, or over the whole tree when too few atoms are
// selected. Each labels its monitor with the number of such monitors in the document
// ("Bump Monitor1"). The contact criteria are the model's (platform/model/annotation/ContactMonitors.h).

// Steric bumps.
class CmdBumpMonitor : public CmdMonitor {
public:
    // `withSurroundings` goes to the monitor over a set of atoms (bumps with the rest of the tree).
    explicit CmdBumpMonitor(bool intermolecularOnly = false, bool withSurroundings = true);
    CmdBumpMonitor(const Common::Color& color, bool intermolecularOnly = false, bool withSurroundings = true);
    ~CmdBumpMonitor() override;
    CmdBumpMonitor& operator=(const CmdBumpMonitor& other);

    // The text is ignored.
    static CmdBumpMonitor* Create(const char* text);

    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // Two atoms exist (and two molecules for intermolecular bumps).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdBumpMonitor(const CmdBumpMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;

private:
    bool intermolecularOnly;
    bool collectionFlag;
};

// Hydrogen bonds.
class CmdHBondMonitor : public CmdMonitor {
public:
    explicit CmdHBondMonitor(bool intermolecularOnly = false);
    CmdHBondMonitor(const Common::Color& color, bool intermolecularOnly = false);
    ~CmdHBondMonitor() override;
    CmdHBondMonitor& operator=(const CmdHBondMonitor& other);

    // The text is ignored.
    static CmdHBondMonitor* Create(const char* text);

    // Two atoms exist (and two molecules or two chains for intermolecular bonds only).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

    virtual bool GetDisplayInternalHBonds() const;
    virtual void SetDisplayInternalHBonds(bool on);
    virtual bool GetDisplayInterMolecularHBondsOnly() const;
    virtual void SetDisplayInterMolecularHBondsOnly(bool on);

protected:
    CmdHBondMonitor(const CmdHBondMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;

private:
    bool displayInternal;
    bool displayInterMolecular;
    bool displayIntraMolecular;
};

// Neighbouring atoms of the selected atoms.
class CmdNeighborMonitor : public CmdMonitor {
public:
    explicit CmdNeighborMonitor(bool intermolecularOnly = false);
    CmdNeighborMonitor(const Common::Color& color, bool intermolecularOnly = false);
    ~CmdNeighborMonitor() override;
    CmdNeighborMonitor& operator=(const CmdNeighborMonitor& other);

    // The text is ignored.
    static CmdNeighborMonitor* Create(const char* text);

    // Two atoms exist, one is selected (and two molecules or chains for intermolecular only).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdNeighborMonitor(const CmdNeighborMonitor& other);
    // Null when no 3D atom is among the objects.
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;

private:
    bool intermolecularOnly;
};

// C-alpha atoms of different molecules. The selection is left as it was.
class CmdCAlphaMonitor : public CmdMonitor {
public:
    explicit CmdCAlphaMonitor(bool withSurroundings = true, const CString& name = CString());
    CmdCAlphaMonitor(const Common::Color& color, bool withSurroundings = true, const CString& name = CString());
    ~CmdCAlphaMonitor() override;
    CmdCAlphaMonitor& operator=(const CmdCAlphaMonitor& other);

    // The text is ignored.
    static CmdCAlphaMonitor* Create(const char* text);

    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // Two atoms and two molecules exist, and the selected atoms (if any) lie in two molecules.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

    // Works on every 3D atom of these molecules, whatever is selected.
    void SetMolecules(const Veltrane::OrdCollection& molecules);

protected:
    CmdCAlphaMonitor(const CmdCAlphaMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    // Keeps the selection.
    void UpdateMonitor(Veltrane::ChemDoc& doc, Veltrane::Monitor& monitor) override;

private:
    bool collectionFlag;
    CString fixedName;
};

} // namespace Veltrane_Commands
