/*
 * Changes crystal cells in place: one command turns a tiled cell into a larger P1 cell, one brings
 * symmetry maps up to date, one removes cells while moving their children up, and one adds an atom
 * at a fractional position. Each finds its cells from the document's root on every run. The steps
 * that restructure a cell first switch its symmetry map off. Where several cells are deleted,
 * handles are gathered first and resolved again one by one.
 */
#include "crystal/CmdCellMakeP1.h"

#include <vector>

#include "crystal/detail/ResultText.h"
#include "framework/detail/CommandSupport.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/Collections.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

namespace {
const CString& P1Group()
{
    static const CString group = [] {
        CString text;
        // The number is padded to three places and followed by two spaces, which gives "1    P1".
        // The text is built once, on first use.
        text.Format("%-3d  %s", 1, "P1");
        return text;
    }();
    return group;
}
const CString& P1Qualifier()
{
    static const CString qualifier("Origin-1 Choice: 1");
    return qualifier;
}

std::vector<Cell3d*> ApplicableCells(Veltrane::TreeRoot* root)
{
    Veltrane::OrdCollection applicable;
    root->GetApplicableObjects(applicable, Cell3d::classType, false);
    std::vector<Cell3d*> cells;
    for (int i = 0; i < applicable.GetSize(); ++i)
        if (auto* cell = detail::ModelCast<Cell3d>(applicable.GetAt(i))) cells.push_back(cell);
    return cells;
}
} // namespace

// ---- CmdCellMakeP1 ----

CmdCellMakeP1* CmdCellMakeP1::Create(const char*) { return new CmdCellMakeP1(); }

bool CmdCellMakeP1::Do(Veltrane::ChemDoc* doc)
{
    Cell3d* cell = GetCell(detail::RootOf(doc));
    // Without a single clear cell there is nothing to convert, and that counts as success.
    if (!cell) return true;
    // `info` is a local value; the changed tile reaches the cell only through SetBuildInfo at the
    // end, so a failed run leaves the stored build information alone.
    Cell3d::BuildInfo info = cell->GetBuildInfo();
    const int counts[3] = {info.GetTile().GetAt(0), info.GetTile().GetAt(1), info.GetTile().GetAt(2)};
    // Counts below 1 would shrink or fold the cell: nothing changes.
    if (counts[0] < 1 || counts[1] < 1 || counts[2] < 1) return false;
    const double before[3] = {cell->GetA(), cell->GetB(), cell->GetC()};
    // The map stays off while lengths and space group disagree with each other; both the success
    // path and `restore` switch it on again.
    cell->EnableSymmetryMap(false);
    // A failure puts the lengths back, so the cell is never left stretched.
    auto restore = [&] {
        cell->SetA(before[0]);
        cell->SetB(before[1]);
        cell->SetC(before[2]);
        cell->EnableSymmetryMap(true);
        return false;
    };
    // Each length grows by its tile count: lengths 5, 6, 7 with a tile of 2, 1, 3 become 10, 6,
    // 21. A count of 1 needs no call.
    if (counts[0] != 1 && !cell->SetA(cell->GetA() * counts[0])) return restore();
    if (counts[1] != 1 && !cell->SetB(cell->GetB() * counts[1])) return restore();
    if (counts[2] != 1 && !cell->SetC(cell->GetC() * counts[2])) return restore();
    if (!cell->AttachSpaceGroup(P1Group(), P1Qualifier())) return restore();
    // The lengths now contain the tile, so it goes back to 1, 1, 1. Left at 2, a second run would
    // stretch 5 to 10 and then to 20.
    for (int i = 0; i < 3; ++i) info.GetTile().SetAt(i, 1);
    cell->SetBuildInfo(info);
    cell->EnableSymmetryMap(true);
    return true;
}

// ---- CmdCellUpdate ----

CmdCellUpdate* CmdCellUpdate::Create(const char*) { return new CmdCellUpdate(); }

bool CmdCellUpdate::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Cell3d::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdCellUpdate::Do(Veltrane::ChemDoc* doc)
{
    updated_ = false;
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const std::vector<Cell3d*> cells = ApplicableCells(root);
    if (cells.empty()) {
        SetErrorMessage("No cell selected or available");
        return false;
    }
    bool anyMap = false;
    for (Cell3d* cell : cells) {
        Veltrane::SymmetryMap* map = cell->GetSymmetryMap();
        // Cells without a symmetry map are passed over; if no cell has one, the command fails.
        if (!map) continue;
        anyMap = true;
        if (map->IsDirty()) {
            map->Update();
            updated_ = true;
        }
    }
    // Success means that a map was found, even if none was dirty; updated_ tells whether one was
    // really updated.
    return anyMap;
}

CString CmdCellUpdate::GetResultString(const char* separator) const { return detail::ResultText(GetName(), {}, separator); }

// ---- CmdRemoveCell ----

CmdRemoveCell* CmdRemoveCell::Create(const char*) { return new CmdRemoveCell(); }

bool CmdRemoveCell::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Cell3d::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdRemoveCell::Do(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Only top-level cells, chosen before any is deleted.
    std::vector<uint32_t> handles;
    for (Cell3d* cell : ApplicableCells(root))
        if (!cell->HasAncestor(Cell3d::classType)) handles.push_back(cell->GetOID());
    bool deleted = false;
    for (uint32_t handle : handles) {
        auto* cell = detail::ModelCast<Cell3d>(Veltrane::Base::GetObjectA(handle));
        // An earlier deletion may have changed the tree, so a handle that is no longer a cell
        // under this root is skipped.
        if (!cell || cell->GetRoot() != root) continue;
        const Ostrel::ObjectId id = cell->GetObjectId();
        if (Veltrane::GetAbstractChildCount(id, true) > 0) {
            const Ostrel::ObjectId parent = Veltrane::GetAbstractParentId(id);
            if (!parent.IsNull()) {
                cell->EnableSymmetryMap(false);
                // Children move to the cell's parent before the deletion, because DeleteSubtrees
                // takes whatever still lies under the cell. The map is switched off before they
                // leave.
                Veltrane::ReparentAbstractChildren(id, parent, true);
            }
        }
        Veltrane::TreeNode::DeleteSubtrees({cell});
        deleted = true;
    }
    return deleted;
}

// ---- CmdCellAddAtom ----

CmdCellAddAtom* CmdCellAddAtom::Create(const char*) { return new CmdCellAddAtom(); }

bool CmdCellAddAtom::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Cell3d::classType, 1, 1, 0);
}

bool CmdCellAddAtom::Do(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Cell3d* cell = nullptr;
    // Takes the first cell in tree order and stops there.
    for (Cell3d* found : detail::Descendants<Cell3d>(root)) {
        cell = found;
        break;
    }
    if (!cell) return false;
    Veltrane::Molecule* molecule = nullptr;
    for (Veltrane::Molecule* found : detail::Descendants<Veltrane::Molecule>(cell)) {
        molecule = found;
        break;
    }
    // An existing molecule of the cell is reused, so repeated runs put their atoms into the same
    // one.
    if (!molecule) {
        molecule = new Veltrane::Molecule(cell);
        molecule->SetLabel("Crystal");
    }
    Geometry::Matrix3x3 fracToCart;
    cell->GetFracToCart(fracToCart);
    auto* atom = new Veltrane::Atom3d(molecule, element_);
    // position_ is in fractions of the cell edges and must be converted: in a right-angled cell of
    // 10, 20, 30 the position (0.5, 0.5, 0.5) becomes (5, 10, 15).
    atom->SetXYZ(fracToCart.Transform(position_));
    return true;
}

} // namespace Veltrane_Commands
