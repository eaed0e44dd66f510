/*
 * Builds a four-atom monitor on each candidate bond that passes the rotatability tests. Do
 * resolves the captured objects, CreateMonitor narrows them to bonds and sends each through
 * IsBondRotatable and CreateRotatableBondMonitor, and Do then colours the results and clears the
 * selection. Ring membership is read from the bonds, so PerceiveRings has to run on a molecule
 * before its bonds are tested. The `watched` cache lasts for one call of Do and spares the
 * duplicate check a walk through the parent's subtree for every bond.
 */
#include "monitors/CmdAddRotatableBondMonitors.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;
using Veltrane::Atom;
using Veltrane::Bond;
using Veltrane::Bondable;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Monitor;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::RotatableBondMonitor;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Every atom that is not hydrogen, and only hydrogens.
const Veltrane::FilterElement kHeavyAtoms(1, Veltrane::Filter::Block);
const Veltrane::FilterElement kHydrogens(1, Veltrane::Filter::Pass);

constexpr int kOxygen = 8, kNitrogen = 7, kCarbon = 6;
// Atomic numbers index the table directly, so the usable indices are 0 to 117.
constexpr int kElementTableSize = 118;

// The smaller id goes into the high half, so both orders of a pair give one key: ids 5 and 3
// become (3 << 32) | 5 = 12884901893, as do 3 and 5. Keys are distinct as long as ids fit in 32
// bits.
uint64_t PairKey(const Object* a, const Object* b)
{
    uint64_t x = a->GetOID(), y = b->GetOID();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

void PerceiveRings(Molecule* molecule)
{
    // Nothing is returned: callers depend on the outcome being visible through Bond::IsInRing.
    Veltrane::RingPerception perception(molecule);
    perception.SetApplyPerception(true);
    perception.Perceive();
}

// The molecule's bonds depth first from its first bond, then (for further fragments) from the
// first bond not reached yet, each bond once.
std::vector<Bond*> BondsDepthFirst(const Molecule* molecule)
{
    std::vector<Bond*> all;
    for (Bond* bond : Descendants<Bond>(molecule)) all.push_back(bond);
    std::vector<Bond*> order;
    order.reserve(all.size());
    std::unordered_set<const Bond*> seen;
    std::vector<Bond*> stack;
    for (Bond* start : all) {
        if (seen.count(start)) continue;
        stack.push_back(start);
        // Marked when pushed, not when popped; otherwise a bond reachable from two sides could be
        // on the stack twice.
        seen.insert(start);
        while (!stack.empty()) {
            Bond* bond = stack.back();
            stack.pop_back();
            order.push_back(bond);
            // Ends and bonds are pushed in reverse because the stack hands back the last one
            // first. If atom 0 has further bonds p, q and atom 1 has r, the pushes are r, q, p and
            // the visits start with p.
            for (int end = 1; end >= 0; --end) {
                const Bondable* atom = bond->GetAtom(end);
                if (!atom) continue;
                const auto& bonds = atom->GetBonds();
                for (auto it = bonds.rbegin(); it != bonds.rend(); ++it) {
                    // A bond that shares an atom but lies outside this molecule's subtree is left
                    // out, and the walk does not continue through it.
                    if (seen.count(*it) || !(*it)->HasAncestor(molecule)) continue;
                    seen.insert(*it);
                    stack.push_back(*it);
                }
            }
        }
    }
    return order;
}

} // namespace

// For each parent, the keys of the middle atom pairs that already have a monitor below it. A
// parent's subtree is scanned on first request; after that the set is kept up to date by whoever
// adds a monitor.
struct CmdAddRotatableBondMonitors::WatchedBonds {
    std::unordered_map<const Object*, std::unordered_set<uint64_t>> byParent;

    std::unordered_set<uint64_t>& Below(Object* parent)
    {
        auto it = byParent.find(parent);
        if (it != byParent.end()) return it->second;
        // The reference stays valid when further parents are added, since unordered_map does not
        // move its elements. A parent that is no TreeNode keeps an empty set.
        std::unordered_set<uint64_t>& keys = byParent[parent];
        if (const auto* node = ModelCast<TreeNode>(parent))
            for (RotatableBondMonitor* monitor : Descendants<RotatableBondMonitor>(node)) {
                // Items 1 and 2 are the two middle atoms, counting from 0 in the constructor order
                // outerA, a, b, outerB.
                const Object* a = monitor->GetItem(1);
                const Object* b = monitor->GetItem(2);
                if (a && b) keys.insert(PairKey(a, b));
            }
        return keys;
    }
};

// Green is only stored here: with useDefaultColor set, Do leaves the monitors' own colour alone.
CmdAddRotatableBondMonitors::CmdAddRotatableBondMonitors() : color(Common::Color::Green()), useDefaultColor(true) {}

CmdAddRotatableBondMonitors::CmdAddRotatableBondMonitors(const Common::Color& monitorColor)
    : color(monitorColor), useDefaultColor(false)
{
}

// `watched` is not copied, so a copy starts without a cache and fills its own when run.
CmdAddRotatableBondMonitors::CmdAddRotatableBondMonitors(const CmdAddRotatableBondMonitors& other)
    : Command(other), objects(other.objects), color(other.color), useDefaultColor(other.useDefaultColor)
{
}

CmdAddRotatableBondMonitors::~CmdAddRotatableBondMonitors() = default;

CmdAddRotatableBondMonitors& CmdAddRotatableBondMonitors::operator=(const CmdAddRotatableBondMonitors& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    objects = other.objects;
    color = other.color;
    useDefaultColor = other.useDefaultColor;
    return *this;
}

CmdAddRotatableBondMonitors* CmdAddRotatableBondMonitors::Create(const char*)
{
    return new CmdAddRotatableBondMonitors();
}

CString CmdAddRotatableBondMonitors::GetErrorString(const char*) const { return "Error"; }

CString CmdAddRotatableBondMonitors::GetResultString(const char*) const { return "OK"; }

Command::UpdateHint CmdAddRotatableBondMonitors::GetUpdateHint() const
{
    // The selection hint is added because a successful run clears the selection.
    return Command::GetUpdateHint() | HintSelection;
}

// A quick test, weaker than IsBondRotatable: bond order, amides and CX3 groups are not looked at,
// and ring flags are taken as they stand. A true result therefore does not promise that Do makes a
// monitor.
bool CmdAddRotatableBondMonitors::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection bonds;
    root->GetApplicableObjects(bonds, Bond::classType, false);
    for (Object* object : bonds) {
        const auto* bond = ModelCast<Bond>(object);
        if (!bond || bond->IsInRing()) continue;
        const Bondable* a = bond->GetAtom(0);
        const Bondable* b = bond->GetAtom(1);
        if (a && b && a->GetNumAttached() != 1 && b->GetNumAttached() != 1) return true;
    }
    return false;
}

Command* CmdAddRotatableBondMonitors::Copy() const { return new CmdAddRotatableBondMonitors(*this); }

CString CmdAddRotatableBondMonitors::GetName() const { return "Create Rotatable Bonds"; }

bool CmdAddRotatableBondMonitors::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection candidates;
    GetCandidateObjects(*root, candidates);
    OrdCollection created;
    // A new cache for each run, because monitors may have been added or deleted since the last
    // one.
    watched = std::make_shared<WatchedBonds>();
    const int made = CreateMonitor(*root, candidates, created);
    watched.reset();
    // Zero also results when every rotatable bond already has a monitor, so repeating the command
    // on an unchanged molecule ends in the error below. The selection is then left as it was.
    if (made > 0) {
        for (Object* object : created) {
            auto* monitor = ModelCast<Monitor>(object);
            if (!monitor) continue;
            if (!useDefaultColor) monitor->SetColor(color);
            UpdateMonitor(*root, *monitor);
        }
        return true;
    }
    SetErrorMessage("Failed to create a monitor");
    return false;
}

// Reduces `candidates` to bonds in place. If none remain, as when only atoms are selected, all
// molecules in the tree are processed instead.
int CmdAddRotatableBondMonitors::CreateMonitor(TreeRoot& root, OrdCollection& candidates, OrdCollection& created) const
{
    candidates.ApplyFilter(Bond::classType, OrdCollection::KeepPassing);
    int count = 0;
    auto consider = [&](Molecule* molecule, Bond* bond) {
        if (!IsBondRotatable(bond)) return;
        if (RotatableBondMonitor* monitor = CreateRotatableBondMonitor(molecule, bond)) {
            created.Add(monitor);
            ++count;
        }
    };
    if (candidates.IsEmpty()) {
        // Molecules are listed before the first monitor is made, so no tree iterator is running
        // while nodes are added; BondsDepthFirst likewise returns a finished list.
        std::vector<Molecule*> molecules;
        for (Molecule* molecule : Descendants<Molecule>(&root)) molecules.push_back(molecule);
        for (Molecule* molecule : molecules) {
            PerceiveRings(molecule);
            for (Bond* bond : BondsDepthFirst(molecule)) consider(molecule, bond);
        }
        return count;
    }
    std::unordered_set<const Molecule*> perceived;
    for (Object* object : candidates) {
        auto* bond = ModelCast<Bond>(object);
        if (!bond) continue;
        Veltrane::AncestorIterator ancestors(bond, Molecule::classType);
        auto* molecule = ModelCast<Molecule>(ancestors.GetNext());
        if (!molecule) continue;
        // insert reports true only for a molecule not met before, so forty selected bonds of one
        // molecule cost one ring perception.
        if (perceived.insert(molecule).second) PerceiveRings(molecule);
        consider(molecule, bond);
    }
    return count;
}

// In butane the central bond passes, while an outer one fails because its end carbon either has
// one neighbour or carries three hydrogens. A terminal atom would leave no outer atom for the
// monitor.
bool CmdAddRotatableBondMonitors::IsBondRotatable(const Bond* bond) const
{
    if (!bond || bond->GetBondType() != Bond::Single || bond->IsInRing()) return false;
    const auto* a = ModelCast<Atom>(bond->GetAtom(0));
    const auto* b = ModelCast<Atom>(bond->GetAtom(1));
    if (!a || !b) return false;
    if (a->GetNumAttached() == 1 || b->GetNumAttached() == 1) return false;
    if (IsAmideBond(bond)) return false;
    return !IsCX3(a) && !IsCX3(b);
}

// Exactly one end must be nitrogen; N-N and C-C bonds leave at once. The search then looks around
// the other end for an oxygen held by a double or amide bond.
bool CmdAddRotatableBondMonitors::IsAmideBond(const Bond* bond) const
{
    if (!bond) return false;
    const auto* a = ModelCast<Atom>(bond->GetAtom(0));
    const auto* b = ModelCast<Atom>(bond->GetAtom(1));
    if (!a || !b) return false;
    const bool aN = a->GetElementType() == kNitrogen, bN = b->GetElementType() == kNitrogen;
    if (aN == bN) return false;
    const Atom* other = aN ? b : a;
    OrdCollection attached;
    other->GetAttached(attached, Veltrane::FilterType(Atom::classType));
    for (Object* object : attached) {
        const auto* neighbour = ModelCast<Atom>(object);
        if (!neighbour || neighbour->GetElementType() != kOxygen) continue;
        const Bond* carbonyl = other->FindBond(neighbour);
        // The carbonyl of an amide: typed as an amide bond, or as the double bond it is.
        if (carbonyl && (carbonyl->GetBondType() == Bond::Amide || carbonyl->GetBondType() == Bond::Double)) return true;
    }
    return false;
}

// Hydrogens are tested first, then neighbours other than carbon are tallied by element. CF3 brings
// counts[9] to 3 and returns true; CF2Cl stops at 2 and 1 and returns false; a tert-butyl carbon
// has its carbons filtered out. The centre may be any element, so a phosphorus with four oxygens
// returns true as well.
bool CmdAddRotatableBondMonitors::IsCX3(const Atom* atom) const
{
    if (!atom) return false;
    if (atom->GetNumHydrogens() >= 3) return true;
    OrdCollection others;
    atom->GetAttached(others, Veltrane::FilterElement(kCarbon, Veltrane::Filter::Block));
    if (others.GetSize() < 3) return false;
    int counts[kElementTableSize] = {};
    for (Object* object : others) {
        const auto* neighbour = ModelCast<Atom>(object);
        if (!neighbour) continue;
        const int z = neighbour->GetAtomicNumber();
        if (z < 0 || z >= kElementTableSize) continue;
        if (++counts[z] >= 3) return true;
    }
    return false;
}

// Returns null when the bond already has a monitor below `parent` or when an end has no free outer
// atom; the caller then counts nothing.
RotatableBondMonitor* CmdAddRotatableBondMonitors::CreateRotatableBondMonitor(Object* parent, Bond* bond) const
{
    if (!bond) return nullptr;
    auto* a = ModelCast<Atom>(bond->GetAtom(0));
    auto* b = ModelCast<Atom>(bond->GetAtom(1));
    if (!a || !b) return nullptr;
    // Starting with both bond atoms keeps either from being picked as an outer atom, and each pick
    // is added so that the two ends never share one.
    std::vector<const Object*> used{a, b};
    auto outerOf = [&](const Atom* atom) -> Atom* {
        // Heavy atoms are preferred and hydrogens are the fallback: for the C-O bond of ethanol
        // with explicit hydrogens, the carbon side takes the methyl carbon and the oxygen side its
        // hydrogen.
        for (const Veltrane::Filter* filter : {static_cast<const Veltrane::Filter*>(&kHeavyAtoms),
                                               static_cast<const Veltrane::Filter*>(&kHydrogens)}) {
            OrdCollection attached;
            atom->GetAttached(attached, *filter);
            for (Object* object : attached) {
                auto* candidate = ModelCast<Atom>(object);
                if (!candidate || std::find(used.begin(), used.end(), candidate) != used.end()) continue;
                used.insert(used.begin(), candidate);
                return candidate;
            }
        }
        return nullptr;
    };
    Atom* outerA = outerOf(a);
    Atom* outerB = outerOf(b);
    // Outside a run of Do there is no shared cache, so the subtree is scanned for this one call.
    WatchedBonds local;
    WatchedBonds& known = watched ? *watched : local;
    if (!parent) return nullptr;
    std::unordered_set<uint64_t>& keys = known.Below(parent);
    if (keys.count(PairKey(a, b))) return nullptr;
    if (!outerA || !outerB) return nullptr;
    auto* monitor = new RotatableBondMonitor(parent, outerA, a, b, outerB);
    // Recorded at once, so a bond listed twice among the candidates gets a single monitor.
    keys.insert(PairKey(a, b));
    return monitor;
}

// Acts on the root and ignores the monitor.
void CmdAddRotatableBondMonitors::UpdateMonitor(TreeRoot& root, Monitor&) const { root.UnSelect(true); }

void CmdAddRotatableBondMonitors::SetObjects(const Veltrane::BaseCollection& captured)
{
    objects.RemoveAll();
    objects.AddObjects(captured);
}

// Captures the selection whatever its types; CreateMonitor sorts out the bonds later.
void CmdAddRotatableBondMonitors::ExtractObjects(TreeRoot& root)
{
    OrdCollection selection;
    root.GetSelectionSet(selection, 0, false);
    SetObjects(selection);
}

void CmdAddRotatableBondMonitors::GetCandidateObjects(TreeRoot& root, OrdCollection& out)
{
    // Captured objects are reused on later runs even if the selection has changed. When nothing
    // was selected the array stays empty, and the next run looks at the selection again.
    if (objects.IsEmpty()) ExtractObjects(root);
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = Veltrane::GetObjectFromOIVArray(&root, objects, i);
        const auto* node = ModelCast<TreeNode>(object);
        // Skips entries that no longer resolve to an object and nodes flagged to stay out of
        // monitors. Objects that are not tree nodes have no such flag and pass.
        if (!object || (node && (node->GetStateFlags() & TreeNode::StateNoMonitorInput))) continue;
        out.Add(object);
    }
}

} // namespace Veltrane_Commands
