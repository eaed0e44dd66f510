/*
 * Works out tether distances, paired residue ranges and a bond torsion from the items' present
 * positions, so nothing measured is cached except the tether targets. Each target is recorded
 * once, as its item joins, and sits at that item's index, with index 0 holding NaN. The
 * constructors do not repeat the CanCreate checks, so a caller runs those first. NaN stands for a
 * value that cannot be measured.
 */
#include "platform/model/annotation/Tethers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// The search starts at the parent, so an object is never reported as its own molecule; the nearest
// enclosing one wins.
const Molecule* MoleculeOf(const Object* object)
{
    for (const TreeNode* node = object ? object->GetParent() : nullptr; node; node = node->GetParent())
        if (const auto* molecule = ModelCast<Molecule>(node)) return molecule;
    return nullptr;
}

double DistanceBetween(const Object* a, const Object* b)
{
    const auto* first = ModelCast<Geometric>(a);
    const auto* second = ModelCast<Geometric>(b);
    if (!first || !second) return Nan;
    return DistanceMonitor::Distance(first->GetXYZ(), second->GetXYZ());
}

// The residues an item reaches: an atom its residue, a residue itself, a chain its residues.
void ResiduesOf(Object* item, std::vector<Residue*>& out)
{
    if (auto* residue = ModelCast<Residue>(item)) {
        out.push_back(residue);
    } else if (auto* chain = ModelCast<Chain>(item)) {
        for (Residue* r : Descendants<Residue>(chain)) out.push_back(r);
    } else if (item && item->IsA(ClassTypes::Atom)) {
        // Only an atom lying directly under a residue contributes. Duplicates are left in here;
        // GetResidueRanges removes them.
        if (auto* r = ModelCast<Residue>(item->GetParent())) out.push_back(r);
    }
}

} // namespace

// --- TupleMonitor

TupleMonitor::TupleMonitor(Object* parent, const BaseCollection& items) : Monitor(ModelCast<TreeNode>(parent))
{
    // Runs in the body, when targets_ is already constructed and virtual calls reach
    // TupleMonitor's OnItemAdded.
    AddMonitoredItems(items);
}

TupleMonitor::~TupleMonitor() = default;

bool TupleMonitor::CanCreate(const BaseCollection& items)
{
    std::vector<const Molecule*> molecules;
    int count = 0;
    for (int i = 0, n = items.GetSize(); i < n; ++i) {
        const Object* item = items.GetAt(i);
        // Null entries are skipped and do not count towards the two items needed.
        if (!item) continue;
        const Molecule* molecule = MoleculeOf(item);
        if (!item->IsA(ClassTypes::Geometric) || !molecule) return false;
        for (const Molecule* m : molecules)
            if (m == molecule) return false;
        molecules.push_back(molecule);
        ++count;
    }
    return count >= 2;
}

// Expects the item to be in the list already, as the last one. For a second item 3.0 away from the
// first, index is 1 and targets_ becomes {NaN, 3.0}.
void TupleMonitor::OnItemAdded(Object* item)
{
    const int index = GetNumItemsMonitoring() - 1;
    targets_.resize(size_t(index + 1), Nan);
    targets_[size_t(index)] = index == 0 ? Nan : DistanceBetween(GetItem(0), item);
}

double TupleMonitor::GetDistance(int i) const
{
    if (i <= 0 || i >= GetNumItemsMonitoring()) return Nan;
    return DistanceBetween(GetItem(0), GetItem(i));
}

double TupleMonitor::GetTarget(int i) const
{
    if (i <= 0 || i >= GetNumItemsMonitoring() || !GetItem(i) || !GetItem(0)) return Nan;
    // The index holds because OnItemAdded and RestoreTargets both size the list to the item count.
    return targets_[size_t(i)];
}

// Call it after the items are added: the list is cut or padded with NaN to the present item count,
// so restoring earlier would lose the targets.
void TupleMonitor::RestoreTargets(std::vector<double> targets)
{
    targets.resize(size_t(GetNumItemsMonitoring()), Nan);
    targets_ = std::move(targets);
}

// --- ProteinTetherMonitor

ProteinTetherMonitor::ProteinTetherMonitor(Object* parent, const BaseCollection& items) : TupleMonitor(parent, items) {}

bool ProteinTetherMonitor::CanCreate(const BaseCollection& items)
{
    std::vector<const Molecule*> molecules;
    for (int i = 0, n = items.GetSize(); i < n; ++i) {
        const Object* item = items.GetAt(i);
        if (!item) continue;
        const Molecule* molecule = MoleculeOf(item);
        const bool kind = item->IsA(ClassTypes::Atom) || item->IsA(ClassTypes::Residue) || item->IsA(ClassTypes::Chain);
        if (!kind || !molecule) return false;
        // Unlike in a plain tether, several items may share a molecule: two chains of one and a
        // residue of another count as 2 molecules.
        if (std::find(molecules.begin(), molecules.end(), molecule) == molecules.end()) molecules.push_back(molecule);
    }
    return molecules.size() >= 2;
}

bool ProteinTetherMonitor::GetResidueRanges(const Molecule* first, const Molecule* second, OrdCollection& firstResidues,
                                            OrdCollection& secondResidues) const
{
    // Cleared before any check, so every false return leaves both outputs empty.
    firstResidues.RemoveAll();
    secondResidues.RemoveAll();
    if (!first || !second || first == second) return false;
    OrdCollection items;
    GetItems(items);
    std::vector<Residue*> a, b;
    for (Object* item : items) {
        // Items of a third molecule, or of none, match neither side and are ignored.
        const Molecule* molecule = MoleculeOf(item);
        if (molecule == first) ResiduesOf(item, a);
        else if (molecule == second) ResiduesOf(item, b);
    }
    // Each residue once, in tree order.
    auto inTreeOrder = [](const Molecule* molecule, const std::vector<Residue*>& reached) {
        // Walking the molecule and testing membership gives tree order and drops repeats in one
        // pass, for instance when both a chain and one of its residues are items.
        std::vector<Residue*> ordered;
        for (Residue* r : Descendants<Residue>(molecule))
            if (std::find(reached.begin(), reached.end(), r) != reached.end()) ordered.push_back(r);
        return ordered;
    };
    const std::vector<Residue*> ra = inTreeOrder(first, a), rb = inTreeOrder(second, b);
    if (ra.empty() || rb.empty()) return false;
    // With 5 and 3 residues, three pairs are made and the last two of the longer list are left
    // out.
    for (size_t k = 0; k < std::min(ra.size(), rb.size()); ++k) {
        firstResidues.Add(ra[k]);
        secondResidues.Add(rb[k]);
    }
    return true;
}

// --- RotatableBondMonitor

RotatableBondMonitor::RotatableBondMonitor(Object* parent, Atom* outer1, Atom* a, Atom* b, Atom* outer2)
    : Monitor(ModelCast<TreeNode>(parent))
{
    // The order fixes the torsion's meaning, since GetValue reads the items by index.
    for (Object* item : {static_cast<Object*>(outer1), static_cast<Object*>(a), static_cast<Object*>(b),
                         static_cast<Object*>(outer2)})
        AddMonitoredItem(item);
}

double RotatableBondMonitor::GetValue() const
{
    if (GetNumItemsMonitoring() != 4) return Nan;
    Geometry::Point3d p[4];
    for (int i = 0; i < 4; ++i) {
        const auto* atom = ModelCast<Geometric>(GetItem(i));
        if (!atom) return Nan;
        p[i] = atom->GetXYZ();
    }
    return DihedralMonitor::Dihedral(p[0], p[1], p[2], p[3]);
}

} // namespace Veltrane
