#pragma once
// The cell life cycle: expansion to P1, bringing symmetry copies up to date, removing cells and
// adding an atom at a fractional position.
#include "crystal/CmdCellBase.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"

namespace Veltrane_Commands {

// Turns the tiled cell into one cell of space group P 1 whose asymmetric unit is everything the
// cell holds.
class CmdCellMakeP1 : public CmdCellBase {
public:
    CmdCellMakeP1() = default;
    CmdCellMakeP1(const CmdCellMakeP1&) = default;
    CmdCellMakeP1& operator=(const CmdCellMakeP1&) = default;
    ~CmdCellMakeP1() override = default;

    static CmdCellMakeP1* Create(const char* text);
    // A copy finds its cell itself.
    Command* Copy() const override { return new CmdCellMakeP1(); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Make P1"; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
};

class CmdCellUpdate : public Veltrane::Command {
public:
    CmdCellUpdate() = default;
    CmdCellUpdate(const CmdCellUpdate& other) : Command(other) {}
    CmdCellUpdate& operator=(const CmdCellUpdate&) = default;
    ~CmdCellUpdate() override = default;

    static CmdCellUpdate* Create(const char* text);
    bool WasUpdated() const { return updated_; }

    Command* Copy() const override { return new CmdCellUpdate(); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Update"; }
    // HintContent after a run that updated a map, else 0.
    UpdateHint GetUpdateHint() const override { return updated_ ? HintContent : HintNone; }
    HowBadly WantsCheckpoint() const override { return updated_ ? CheckpointWanted : NoCheckpoint; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

private:
    bool updated_ = false;
};

// Deletes the applicable top-level cells, handing their children to each cell's parent first.
class CmdRemoveCell : public Veltrane::Command {
public:
    CmdRemoveCell() = default;
    static CmdRemoveCell* Create(const char* text);
    Command* Copy() const override { return new CmdRemoveCell(); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Remove Cell"; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

// Adds one atom at a fractional position of the first cell, in its first molecule (a new
// molecule "Crystal" when it has none).
class CmdCellAddAtom : public Veltrane::Command {
public:
    CmdCellAddAtom() = default;
    CmdCellAddAtom(const CString& element, const Geometry::Point3d& position) : element_(element), position_(position) {}
    CmdCellAddAtom(const CmdCellAddAtom&) = default;
    CmdCellAddAtom& operator=(const CmdCellAddAtom&) = default;
    ~CmdCellAddAtom() override = default;

    static CmdCellAddAtom* Create(const char* text);
    Command* Copy() const override { return new CmdCellAddAtom(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Add Atom"; }
    // Exactly one cell in the document.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

private:
    CString element_ = "C";
    Geometry::Point3d position_;
};

} // namespace Veltrane_Commands
