#pragma once
// Puts the contents of the applicable cells into a fixed order: the residues of each chain by ID
// (then the chain's bonds, then the rest), and the children of each residue and molecule by kind
// (sequences, chains, residues, atoms, bonds, others), each kind by ID. Every sort is stable and
// only reorders children.
#include "platform/model/core/Command.h"

namespace Veltrane {
class Cell3d;
class Object;
class TreeNode;
} // namespace Veltrane

namespace Veltrane_Commands {

// One child being sorted: its key (the ID of a chain's residue, or the kind of a residue's or a
// molecule's child) and its place before the sort.
struct CellSortRecord {
    CellSortRecord() = default;
    // A residue of a chain: key is its ID.
    CellSortRecord(Veltrane::Object* object, int id, int index);
    // A child of a residue or molecule: key is its kind (1 to 6).
    CellSortRecord(Veltrane::Object* object, int index);
    static int KindOf(const Veltrane::Object* object);

    bool operator<(const CellSortRecord& o) const { return key < o.key; }
    bool operator>(const CellSortRecord& o) const { return key > o.key; }
    bool operator==(const CellSortRecord& o) const { return key == o.key; }
    bool operator!=(const CellSortRecord& o) const { return key != o.key; }
    bool SameObject(const CellSortRecord& o) const { return object == o.object; }

    Veltrane::Object* object = nullptr;
    int key = -1;
    int index = -1;
};

// True when `a` goes before `b` among the children of a residue or molecule.
bool CompareCellSortRecords(const CellSortRecord& a, const CellSortRecord& b);

class CmdCellSortObjects : public Veltrane::Command {
public:
    CmdCellSortObjects() = default;
    static CmdCellSortObjects* Create(const char* text);

    Command* Copy() const override { return new CmdCellSortObjects(); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Sort Objects"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // A cell exists (the run itself needs an applicable one).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

    static void SortCellObjects(Veltrane::Cell3d& cell);
    static void SortChildrenByKind(Veltrane::TreeNode& node);
    static void SortMoleculeChildren(Veltrane::Cell3d& cell);
};

} // namespace Veltrane_Commands
