#pragma once
#include "monitors/CmdMonitor.h"

namespace Veltrane_Commands {

// Geometry monitors over the visible selected atoms and bonds. Each names its monitor from a
// process-wide per-class counter ("Distance1", "Angle7") at its first successful run and keeps
// the name, so a redo or a later copy recreates the monitor under the same name.

// A distance between two atoms, or along one bond.
class CmdDistanceMonitor : public CmdMonitor {
public:
    CmdDistanceMonitor();
    explicit CmdDistanceMonitor(const Common::Color& color);
    // Captures the visible selected objects of `doc` at once (when not null).
    explicit CmdDistanceMonitor(const Veltrane::ChemDoc* doc);
    CmdDistanceMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdDistanceMonitor() override;
    CmdDistanceMonitor& operator=(const CmdDistanceMonitor& other);

    // The text is ignored.
    static CmdDistanceMonitor* Create(const char* text);

    // Something selected, at most one applicable bond and two applicable atoms, and a distance
    // the model can make from the visible selection.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdDistanceMonitor(const CmdDistanceMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    // The objects that are both selected and visible.
    void DoExtractObjects(const Veltrane::TreeRoot& root, Veltrane::OrdCollection& out) const override;
};

// An angle over three atoms or two bonds.
class CmdAngleMonitor : public CmdMonitor {
public:
    CmdAngleMonitor();
    explicit CmdAngleMonitor(const Common::Color& color);
    explicit CmdAngleMonitor(const Veltrane::ChemDoc* doc);
    CmdAngleMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdAngleMonitor() override;

    // The text is ignored.
    static CmdAngleMonitor* Create(const char* text);

    // Something selected, at most two applicable bonds and three applicable atoms, and an
    // angle the model can make from the visible selection.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdAngleMonitor(const CmdAngleMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    void DoExtractObjects(const Veltrane::TreeRoot& root, Veltrane::OrdCollection& out) const override;

private:
    // Not assignable: copies nothing.
    CmdAngleMonitor& operator=(const CmdAngleMonitor& other);
};

// A dihedral angle over four atoms or three bonds.
class CmdDihedralMonitor : public CmdMonitor {
public:
    CmdDihedralMonitor();
    explicit CmdDihedralMonitor(const Common::Color& color);
    explicit CmdDihedralMonitor(const Veltrane::ChemDoc* doc);
    CmdDihedralMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdDihedralMonitor() override;

    // The text is ignored.
    static CmdDihedralMonitor* Create(const char* text);

    // Something selected, at most three applicable bonds and four applicable atoms, and a
    // dihedral the model can make from the visible selection.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdDihedralMonitor(const CmdDihedralMonitor& other);
    CmdDihedralMonitor& operator=(const CmdDihedralMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    void DoExtractObjects(const Veltrane::TreeRoot& root, Veltrane::OrdCollection& out) const override;
};

// The same selection as a dihedral, measured as a torsion monitor (numbered apart).
class CmdTorsionMonitor : public CmdDihedralMonitor {
public:
    CmdTorsionMonitor();
    explicit CmdTorsionMonitor(const Common::Color& color);
    explicit CmdTorsionMonitor(const Veltrane::ChemDoc* doc);
    CmdTorsionMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdTorsionMonitor() override;

    // The text is ignored.
    static CmdTorsionMonitor* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;

protected:
    CmdTorsionMonitor(const CmdTorsionMonitor& other);
    CmdTorsionMonitor& operator=(const CmdTorsionMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
};

} // namespace Veltrane_Commands
