#pragma once
#include "monitors/CmdMonitor.h"

namespace Veltrane_Commands {

// Monitors of a property of atoms, chains or molecules. The four CmdMonitor kinds make their
// monitor from the selection and label it with the number of such monitors in the document;
// the dipole command makes one unlabelled monitor per applicable molecule.

// The centroid of the selected atoms.
class CmdCentroidMonitor : public CmdMonitor {
public:
    CmdCentroidMonitor();
    explicit CmdCentroidMonitor(const Common::Color& color);
    // Captures the selection of `doc` at once (when not null).
    explicit CmdCentroidMonitor(const Veltrane::ChemDoc* doc);
    CmdCentroidMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdCentroidMonitor() override;

    // The text is ignored.
    static CmdCentroidMonitor* Create(const char* text);

    // At least two atoms are selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdCentroidMonitor(const CmdCentroidMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;

private:
    // Not assignable: copies nothing.
    CmdCentroidMonitor& operator=(const CmdCentroidMonitor& other);
};

// The chirality of atoms: one monitor per molecule of the selected atoms, or one over the whole
// tree when no atom is selected. Only the last monitor made gets the command's colour and is
// the one GetMonitor gives.
class CmdChiralityMonitor : public CmdMonitor {
public:
    CmdChiralityMonitor();
    explicit CmdChiralityMonitor(const Common::Color& color);
    ~CmdChiralityMonitor() override;
    CmdChiralityMonitor& operator=(const CmdChiralityMonitor& other);

    // The text is ignored.
    static CmdChiralityMonitor* Create(const char* text);

    // At least one atom exists.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdChiralityMonitor(const CmdChiralityMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
};

// Hydrophobic moments of the selected amino-acid chains, or of every chain.
class CmdHydrophobicMomentsMonitor : public CmdMonitor {
public:
    CmdHydrophobicMomentsMonitor();
    explicit CmdHydrophobicMomentsMonitor(const Common::Color& color);
    ~CmdHydrophobicMomentsMonitor() override;
    CmdHydrophobicMomentsMonitor& operator=(const CmdHydrophobicMomentsMonitor& other);

    // The text is ignored.
    static CmdHydrophobicMomentsMonitor* Create(const char* text);

    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // At least one amino-acid chain exists.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdHydrophobicMomentsMonitor(const CmdHydrophobicMomentsMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
};

// Structure properties (mass, charges, formula) of the selected atoms, or of the whole tree.
class CmdStructureMonitor : public CmdMonitor {
public:
    CmdStructureMonitor();
    explicit CmdStructureMonitor(const Common::Color& color);
    ~CmdStructureMonitor() override;
    CmdStructureMonitor& operator=(const CmdStructureMonitor& other);

    // The text is ignored.
    static CmdStructureMonitor* Create(const char* text);

    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // At least one atom exists.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdStructureMonitor(const CmdStructureMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
};

// One dipole-moment monitor under each applicable molecule; every run makes new ones.
class CmdDipoleMomentMonitor : public Veltrane::Command {
public:
    CmdDipoleMomentMonitor();
    ~CmdDipoleMomentMonitor() override;

    // The text is ignored.
    static CmdDipoleMomentMonitor* Create(const char* text);

    // At least one molecule is applicable.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // False without a tree root or without an applicable molecule.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    CmdDipoleMomentMonitor(const CmdDipoleMomentMonitor& other);
};

} // namespace Veltrane_Commands
