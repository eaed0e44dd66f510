/*
 * Puts the children of chains, residues and molecules inside the applicable cells into a
 * repeatable order. Each sort copies children into records that remember their old index, sorts
 * the records and turns them into a positions array for ReorderChildren, so nodes keep their
 * parent. Do runs SortCellObjects on each applicable cell, which handles the chains and their
 * residues before it passes the cell to SortMoleculeChildren. A record's key is a residue ID in
 * the chain sort and a kind elsewhere, so the two sorts need different comparisons.
 */
#include "crystal/CmdCellSortObjects.h"

#include <algorithm>
#include <vector>

#include "crystal/detail/ResultText.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/Sequences.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;
using Veltrane::TreeNode;

CellSortRecord::CellSortRecord(Veltrane::Object* object_, int id, int index_)
    : object(object_), key(object_ ? id : -1), index(object_ ? index_ : -1)
{
}

CellSortRecord::CellSortRecord(Veltrane::Object* object_, int index_)
    : object(object_), key(object_ ? KindOf(object_) : 0), index(object_ ? index_ : -1)
{
}

int CellSortRecord::KindOf(const Veltrane::Object* object)
{
    if (!object) return 0;
    // The first match decides. The numbers are the sort order, and CompareCellSortRecords tests
    // for 4 and 5 directly, so both places must change together.
    if (object->IsA(Veltrane::ClassTypes::ProteinSequence)) return 1;
    if (object->IsA(Veltrane::ClassTypes::Chain)) return 2;
    if (object->IsA(Veltrane::ClassTypes::Residue)) return 3;
    if (object->IsA(Veltrane::ClassTypes::Atom)) return 4;
    if (object->IsA(Veltrane::ClassTypes::Bond)) return 5;
    return 6;
}

bool CompareCellSortRecords(const CellSortRecord& a, const CellSortRecord& b)
{
    if (a.key != b.key) return a.key < b.key;
    if (!a.object || !b.object) return false;
    if (a.key == 4) {
        // Atoms without a proper ID (below 1) go after the numbered ones, in their order.
        const int ia = a.object->GetID(), ib = b.object->GetID();
        // Testing a first keeps the order strict: two unnumbered atoms compare as equal both ways,
        // and the stable sort leaves them as they were. The IDs 0, 3, 1 come out as 1, 3, 0.
        if (ia < 1) return false;
        if (ib < 1) return true;
        return ia < ib;
    }
    if (a.key == 5) {
        const auto* ba = static_cast<const Veltrane::Bond*>(a.object);
        const auto* bb = static_cast<const Veltrane::Bond*>(b.object);
        // The larger atom ID leads and the smaller breaks ties, so the direction of a bond does
        // not matter: 5-2 gives (5, 2) and goes after 3-4, which gives (4, 3). A missing atom
        // counts as ID 0.
        const auto ids = [](const Veltrane::Bond* bond) {
            const int i = bond->GetAtom(0) ? bond->GetAtom(0)->GetID() : 0;
            const int j = bond->GetAtom(1) ? bond->GetAtom(1)->GetID() : 0;
            return std::pair<int, int>(std::max(i, j), std::min(i, j));
        };
        return ids(ba) < ids(bb);
    }
    return a.object->GetID() < b.object->GetID();
}

void CmdCellSortObjects::SortChildrenByKind(TreeNode& node)
{
    const auto& children = node.GetChildren();
    std::vector<CellSortRecord> records;
    records.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) records.emplace_back(children[i], int(i));
    std::stable_sort(records.begin(), records.end(), CompareCellSortRecords);
    // Indexed by old place and holding the new one, the inverse of the sorted list. Children atom
    // 2, bond, atom 1 sort to atom 1, atom 2, bond, which gives the positions 1, 2, 0.
    std::vector<int> positions(records.size());
    for (size_t k = 0; k < records.size(); ++k) positions[size_t(records[k].index)] = int(k);
    node.ReorderChildren(positions);
}

void CmdCellSortObjects::SortCellObjects(Cell3d& cell)
{
    std::vector<TreeNode*> chains;
    for (Veltrane::Chain* chain : detail::Descendants<Veltrane::Chain>(&cell)) chains.push_back(chain);
    for (TreeNode* chain : chains) {
        const auto& children = chain->GetChildren();
        std::vector<CellSortRecord> residues;
        residues.reserve(children.size());
        int bonds = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->IsA(Veltrane::ClassTypes::Residue)) residues.emplace_back(children[i], children[i]->GetID(), int(i));
            else if (children[i]->IsA(Veltrane::ClassTypes::Bond)) ++bonds;
        }
        // The key here is a residue ID. CompareCellSortRecords would read it as a kind and treat a
        // residue with ID 5 as a bond.
        std::stable_sort(residues.begin(), residues.end(),
                         [](const CellSortRecord& a, const CellSortRecord& b) { return a.key < b.key; });
        // Residues first in their sorted order, then the bonds, then the rest, each as before.
        std::vector<int> positions(children.size());
        // For the children bond, residue 7, other, residue 3 the residues take places 0 and 1,
        // bonds start at 2 and others at 3, so the positions are 2, 1, 3, 0.
        for (size_t k = 0; k < residues.size(); ++k) positions[size_t(residues[k].index)] = int(k);
        int nextBond = int(residues.size()), nextOther = int(residues.size()) + bonds;
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->IsA(Veltrane::ClassTypes::Residue)) continue;
            positions[i] = children[i]->IsA(Veltrane::ClassTypes::Bond) ? nextBond++ : nextOther++;
        }
        chain->ReorderChildren(positions);
        std::vector<TreeNode*> sorted;
        for (TreeNode* child : chain->GetChildren())
            if (child->IsA(Veltrane::ClassTypes::Residue)) sorted.push_back(child);
        for (TreeNode* residue : sorted) SortChildrenByKind(*residue);
    }
    SortMoleculeChildren(cell);
}

void CmdCellSortObjects::SortMoleculeChildren(Cell3d& cell)
{
    std::vector<TreeNode*> molecules;
    for (Veltrane::Molecule* molecule : detail::Descendants<Veltrane::Molecule>(&cell)) molecules.push_back(molecule);
    for (TreeNode* molecule : molecules) SortChildrenByKind(*molecule);
}

CmdCellSortObjects* CmdCellSortObjects::Create(const char*) { return new CmdCellSortObjects(); }

bool CmdCellSortObjects::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Cell3d::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdCellSortObjects::Do(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Veltrane::OrdCollection applicable;
    root->GetApplicableObjects(applicable, Cell3d::classType, false);
    // Records that a cell was found, not that its order changed, so a cell already in order also
    // counts as success.
    bool sorted = false;
    for (int i = 0; i < applicable.GetSize(); ++i) {
        if (auto* cell = detail::ModelCast<Cell3d>(applicable.GetAt(i))) {
            SortCellObjects(*cell);
            sorted = true;
        }
    }
    if (!sorted) {
        SetErrorMessage("No cell selected or available");
        return false;
    }
    return true;
}

CString CmdCellSortObjects::GetResultString(const char* separator) const
{
    return detail::ResultText(GetName(), {}, separator);
}

} // namespace Veltrane_Commands
