/*
 * Expands atom selections, splits a structure at a bond and merges two molecules. Selection and
 * splitting share one breadth-first walk over bonds: selection uses it for atoms that no molecule
 * holds, and the split uses it with one bond barred. Sets of visited atoms keep the results free
 * of duplicates and end the walk in rings. The merge works on the object tree instead and does not
 * look at bonds.
 */
#include "platform/model/molecules/MoleculeTools.h"

#include <unordered_set>

#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"

namespace Veltrane::MoleculeTools {

namespace {

// The atoms bonded to `start`, directly or through others, `start` first; never through the
// bond between `start` and `blocked` when one is given.
std::vector<Atom*> Fragment(Atom* start, const Atom* blocked, std::unordered_set<const Atom*>& seen)
{
    std::vector<Atom*> atoms;
    if (!seen.insert(start).second) return atoms;
    atoms.push_back(start);
    // The list is also the queue: atoms found are appended and visited in turn. The loop goes by
    // index because appending can move the storage.
    for (size_t next = 0; next < atoms.size(); ++next)
        for (Bond* bond : atoms[next]->GetBonds()) {
            auto* other = ModelCast<Atom>(bond->GetOther(atoms[next]));
            if (!other || (atoms[next] == start && other == blocked)) continue;
            if (seen.insert(other).second) atoms.push_back(other);
        }
    return atoms;
}

} // namespace

void ExpandAtomSelection(const BaseCollection& atoms, BaseCollection& out, int depth)
{
    std::unordered_set<const Atom*> seen;
    std::unordered_set<const Object*> molecules;
    auto add = [&](Atom* atom) {
        if (seen.insert(atom).second) out.Add(atom);
    };
    for (int i = 0; i < atoms.GetSize(); ++i) {
        auto* atom = ModelCast<Atom>(atoms.GetAt(i));
        if (!atom) continue;
        if (depth <= 0) {
            add(atom);
            continue;
        }
        if (depth == 1) {
            add(atom);
            for (Bond* bond : atom->GetBonds())
                if (auto* h = ModelCast<Atom>(bond->GetOther(atom)); h && h->IsHydrogen()) add(h);
            continue;
        }
        AncestorIterator up(atom, Molecule::classType);
        if (Object* molecule = up.GetNext()) {
            if (!molecules.insert(molecule).second) continue;
            DescendentIterator it(molecule, Atom::classType);
            while (Object* o = it.GetNext()) add(static_cast<Atom*>(o));
            continue;
        }
        if (seen.count(atom)) continue;
        // A separate set is needed: sharing `seen` would stop the walk at atoms added earlier and
        // lose what lies behind them.
        std::unordered_set<const Atom*> walked;
        for (Atom* member : Fragment(atom, nullptr, walked)) add(member);
    }
}

std::vector<Atom*> AtomsBeyondBond(const Atom* near, Atom* far)
{
    if (!near || !far || !near->IsBonded(far)) return {};
    std::unordered_set<const Atom*> seen;
    std::vector<Atom*> side = Fragment(far, near, seen);
    // Only the direct step from `far` to `near` is barred, so `near` still turns up when a ring
    // joins the two sides.
    if (seen.count(near)) return {};
    return side;
}

bool MergeMolecules(const Object* first, const Object* second)
{
    Molecule* keep = FindMolecule(first);
    Molecule* gone = FindMolecule(second);
    if (!keep || !gone || keep == gone || keep->HasAncestor(gone) || gone->HasAncestor(keep)) return false;
    if (!MoveChildren(gone, keep)) return false;
    delete gone;
    return true;
}

} // namespace Veltrane::MoleculeTools
