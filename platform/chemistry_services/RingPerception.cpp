#include "platform/chemistry_services/RingPerception.h"

#include <unordered_set>

#include <GraphMol/MolOps.h>
#include <GraphMol/SanitException.h>
#include <RDGeneral/RDLog.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using RDKitAdapter::MoleculeConversion;

namespace {

// ---------------------------------------------------------------- ring membership
//
// A bond lies in a ring when it is no bridge of the bond graph, and an atom when one of its
// bonds does. RDKit's own ring searches recurse once per atom along a chain, which overflows
// the stack on chains of some 10^5 atoms, so membership is found here by an iterative
// depth-first search (bridges by low-link values), linear in atoms and bonds. RDKit then only
// sees the ring systems, for the smallest set of rings and for aromaticity.

class RingMembership {
public:
    // The atoms taken into account; bonds count when both ends are among them.
    // The atoms are indexed through the objects' walk slots, so no other walk may run while the
    // membership is in use.
    explicit RingMembership(const std::vector<Bondable*>& atoms) : walk_(Bondable::NewWalk())
    {
        atoms_.reserve(atoms.size());
        for (Bondable* a : atoms)
            if (a->GetWalkIndex(walk_) < 0) {
                a->SetWalkIndex(walk_, int(atoms_.size()));
                atoms_.push_back(a);
            }
        ringAtom_.assign(atoms_.size(), 0);
        FindRingBonds();
    }

    bool IsRingAtom(const Bondable* atom) const
    {
        const int i = atom->GetWalkIndex(walk_);
        return i >= 0 && ringAtom_[size_t(i)];
    }
    bool Among(const Bondable* atom) const { return atom && atom->GetWalkIndex(walk_) >= 0; }
    const std::vector<Bondable*>& GetAtoms() const { return atoms_; }

    void Write() const
    {
        for (size_t i = 0; i < atoms_.size(); ++i) {
            atoms_[i]->SetInRing(ringAtom_[i] != 0);
            for (Bond* bond : atoms_[i]->GetBonds())
                if (Among(bond->GetOther(atoms_[i]))) bond->SetInRing(false);
        }
        for (Bond* bond : ringBonds_) bond->SetInRing(true);
    }

private:
    struct Frame {
        int atom;
        const Bond* via;   // the bond the search came in by
        size_t nextBond;
    };

    void MarkRing(Bond* bond, int a, int b)
    {
        ringBonds_.push_back(bond);
        ringAtom_[size_t(a)] = ringAtom_[size_t(b)] = 1;
    }

    // Depth-first with an explicit stack. A back edge closes a ring; a tree bond lies in a ring
    // unless nothing below it reaches above it (then it is a bridge).
    void FindRingBonds()
    {
        const size_t n = atoms_.size();
        std::vector<int> order(n, -1), low(n, 0);
        int counter = 0;
        std::vector<Frame> stack;
        for (size_t root = 0; root < n; ++root) {
            if (order[root] >= 0) continue;
            order[root] = low[root] = counter++;
            stack.push_back({int(root), nullptr, 0});
            while (!stack.empty()) {
                Frame& top = stack.back();
                const size_t here = size_t(top.atom);
                const auto& bonds = atoms_[here]->GetBonds();
                if (top.nextBond < bonds.size()) {
                    Bond* bond = bonds[top.nextBond++];
                    if (bond == top.via) continue;
                    const Bondable* other = bond->GetOther(atoms_[here]);
                    const int next = other ? other->GetWalkIndex(walk_) : -1;
                    if (next < 0) continue;
                    if (order[size_t(next)] < 0) {
                        order[size_t(next)] = low[size_t(next)] = counter++;
                        stack.push_back({next, bond, 0});
                    } else if (order[size_t(next)] < order[here]) {
                        MarkRing(bond, int(here), next);
                        low[here] = std::min(low[here], order[size_t(next)]);
                    }
                } else {
                    const Frame done = top;
                    stack.pop_back();
                    if (stack.empty()) continue;
                    const size_t parent = size_t(stack.back().atom);
                    low[parent] = std::min(low[parent], low[size_t(done.atom)]);
                    if (low[size_t(done.atom)] <= order[parent]) MarkRing(const_cast<Bond*>(done.via), int(parent), done.atom);
                }
            }
        }
    }

    std::vector<Bondable*> atoms_;
    uint32_t walk_;
    std::vector<char> ringAtom_;
    std::vector<Bond*> ringBonds_;
};

// The atoms of ring systems and their direct neighbours (which aromaticity needs for valences).
std::vector<Atom*> RingSystemsWithNeighbours(const RingMembership& rings)
{
    std::unordered_set<const Bondable*> taken;
    std::vector<Atom*> atoms;
    auto take = [&](Bondable* b) {
        if (b && b->IsA(ClassTypes::Atom) && rings.Among(b) && taken.insert(b).second) atoms.push_back(static_cast<Atom*>(b));
    };
    for (Bondable* a : rings.GetAtoms()) {
        if (!rings.IsRingAtom(a)) continue;
        take(a);
        for (Bond* bond : a->GetBonds()) take(bond->GetOther(a));
    }
    return atoms;
}

// ---------------------------------------------------------------- aromaticity

// Whether the object or one of its ancestors is a member of the scope (an empty scope holds all).
bool InScope(const Object* object, const std::unordered_set<const Object*>& scope)
{
    if (scope.empty()) return true;
    for (const Object* o = object; o; o = o->GetParent())
        if (scope.count(o)) return true;
    return false;
}

// Kekulizes and perceives aromaticity on the copy; false when RDKit cannot make sense of the
// bond types. `kekuleTypes` receives each bond's Kekule type.
bool PerceiveAromaticity(MoleculeConversion& conversion, std::vector<RDKit::Bond::BondType>& kekuleTypes)
{
    RDKit::RWMol& mol = conversion.GetMolecule();
    RDLog::LogStateSetter quiet;   // RDKit reports kekulisation problems itself; we return false
    try {
        mol.updatePropertyCache(false);
        RDKit::MolOps::Kekulize(mol, true);
        kekuleTypes.clear();
        for (unsigned i = 0; i < mol.getNumBonds(); ++i) kekuleTypes.push_back(mol.getBondWithIdx(i)->getBondType());
        RDKit::MolOps::setAromaticity(mol);
    } catch (const RDKit::MolSanitizeException&) {
        return false;
    }
    return true;
}

void WriteAromaticity(const MoleculeConversion& conversion, const std::vector<RDKit::Bond::BondType>& kekuleTypes,
                      const std::unordered_set<const Object*>& scope)
{
    const RDKit::RWMol& mol = conversion.GetMolecule();
    for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) {
        Atom* atom = conversion.GetAtom(i);
        if (InScope(atom, scope)) atom->SetAromatic(mol.getAtomWithIdx(i)->getIsAromatic());
    }
    for (unsigned i = 0; i < conversion.GetNumBonds(); ++i) {
        Bond* bond = conversion.GetBond(i);
        // A bond counts when it lies in the scope or both its atoms do.
        if (!InScope(bond, scope) && !(InScope(bond->GetAtom(0), scope) && InScope(bond->GetAtom(1), scope))) continue;
        const bool aromatic = mol.getBondWithIdx(i)->getIsAromatic();
        bond->SetAromatic(aromatic);
        if (aromatic && bond->GetBondType() != Bond::Aromatic)
            bond->SetBondType(Bond::Aromatic);
        else if (!aromatic && bond->GetBondType() == Bond::Aromatic)
            bond->SetBondType(RDKitAdapter::FromRDKitBondType(kekuleTypes[i]));
    }
}

std::vector<Bondable*> AtomsOf(const Object* target)
{
    std::vector<Bondable*> atoms;
    if (!target) return atoms;
    if (target->IsA(ClassTypes::Atom)) atoms.push_back(static_cast<Atom*>(const_cast<Object*>(target)));
    DescendentIterator it(target, ClassTypes::Atom);
    while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    return atoms;
}

} // namespace

RingPerception::RingPerception(Object* target) : target_(target) {}

bool RingPerception::Perceive()
{
    rings_.clear();
    const RingMembership membership(AtomsOf(target_));
    if (membership.GetAtoms().empty()) return false;
    if (applyPerception_) membership.Write();
    if (!smallestSetOfRings_ && !applyAromaticity_) return true;

    // Only ring systems (with their neighbours) reach RDKit: chains never do.
    MoleculeConversion conversion = MoleculeConversion::FromAtoms(RingSystemsWithNeighbours(membership));
    if (conversion.GetNumAtoms() == 0) return true;
    RDKit::RWMol& mol = conversion.GetMolecule();
    std::vector<std::vector<int>> atomRings;
    RDKit::MolOps::findSSSR(mol, atomRings);
    if (smallestSetOfRings_)
        for (const auto& ring : atomRings) {
            std::vector<Atom*> atoms;
            for (int index : ring) atoms.push_back(conversion.GetAtom(unsigned(index)));
            rings_.push_back(std::move(atoms));
        }
    if (!applyAromaticity_) return true;

    std::vector<RDKit::Bond::BondType> kekuleTypes;
    if (!PerceiveAromaticity(conversion, kekuleTypes)) return false;
    std::unordered_set<const Object*> scope;
    for (Object* o : scope_)
        if (o) scope.insert(o);
    WriteAromaticity(conversion, kekuleTypes, scope);
    return true;
}

// The same search as RingMembership, over the fragment it discovers from `start`, writing the
// flags as it goes: one pass over the atoms and bonds.
void RingPerception::PerceiveFragment(Bondable* start)
{
    if (!start) return;
    struct Frame {
        Bondable* atom;
        Bond* via;
        size_t nextBond;
    };
    const uint32_t walk = Bondable::NewWalk();
    std::vector<int> order, low;
    auto discover = [&](Bondable* atom) {
        atom->SetWalkIndex(walk, int(order.size()));
        atom->SetInRing(false);
        order.push_back(int(order.size()));
        low.push_back(order.back());
    };
    auto markRing = [](Bond* bond, Bondable* a, Bondable* b) {
        bond->SetInRing(true);
        a->SetInRing(true);
        b->SetInRing(true);
    };
    std::vector<Frame> stack;
    discover(start);
    stack.push_back({start, nullptr, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const size_t here = size_t(top.atom->GetWalkIndex(walk));
        const auto& bonds = top.atom->GetBonds();
        if (top.nextBond < bonds.size()) {
            Bond* bond = bonds[top.nextBond++];
            Bondable* other = bond->GetOther(top.atom);
            if (bond == top.via || !other) continue;
            const int next = other->GetWalkIndex(walk);
            if (next < 0) {
                bond->SetInRing(false);
                discover(other);
                stack.push_back({other, bond, 0});
            } else if (order[size_t(next)] < order[here]) {
                markRing(bond, top.atom, other);
                low[here] = std::min(low[here], order[size_t(next)]);
            }
        } else {
            const Frame done = top;
            stack.pop_back();
            if (stack.empty()) continue;
            const size_t child = here;
            const size_t parent = size_t(stack.back().atom->GetWalkIndex(walk));
            low[parent] = std::min(low[parent], low[child]);
            if (low[child] <= order[parent]) markRing(done.via, stack.back().atom, done.atom);
        }
    }
}

void RingPerception::PerceiveRingSystems(Bondable* start)
{
    if (!start) return;
    // Every ring left runs over bonds flagged before, so the flagged bonds reachable from the
    // start hold all the rings that the removed bonds could have touched.
    std::vector<Bondable*> atoms{start};
    const uint32_t walk = Bondable::NewWalk();
    start->SetWalkIndex(walk, 0);
    for (size_t i = 0; i < atoms.size(); ++i)
        for (Bond* bond : atoms[i]->GetBonds()) {
            Bondable* other = bond->GetOther(atoms[i]);
            if (!bond->IsInRing() || !other || other->GetWalkIndex(walk) >= 0) continue;
            other->SetWalkIndex(walk, int(atoms.size()));
            atoms.push_back(other);
        }
    RingMembership(atoms).Write();
}

} // namespace Veltrane
