/*
 * Builds an RDKit molecule from model atoms and keeps the way back to them. FromSubtree collects
 * atoms, FromAtoms adds them, and only then are bonds added, since a bond needs the indices of
 * both ends. Atom i and bond i of the fresh molecule correspond to atoms_[i] and bonds_[i], and
 * AddConformer and WriteRingFlags rely on this, so removing or reordering RDKit atoms or bonds
 * breaks them. AtomIndex is an open-addressing hash table from model atom to that index.
 */
#include "platform/chemistry_services/detail/RDKitAdapter.h"

#include <algorithm>
#include <cmath>

#include <GraphMol/Atom.h>
#include <GraphMol/Conformer.h>
#include <GraphMol/Bond.h>
#include <GraphMol/RingInfo.h>

#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {
namespace RDKitAdapter {

MoleculeConversion::MoleculeConversion() : molecule_(std::make_unique<RDKit::RWMol>()) {}

MoleculeConversion::~MoleculeConversion() = default;

MoleculeConversion MoleculeConversion::FromSubtree(const Object* subtree)
{
    std::vector<Atom*> atoms;
    // A null subtree gives an empty conversion with a valid molecule.
    if (!subtree) return FromAtoms(atoms);
    // The starting object is tested separately so that a single atom can be converted by itself.
    if (subtree->IsA(ClassTypes::Atom)) atoms.push_back(static_cast<Atom*>(const_cast<Object*>(subtree)));
    DescendentIterator it(subtree, ClassTypes::Atom);
    while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    return FromAtoms(atoms);
}

MoleculeConversion MoleculeConversion::FromAtoms(const std::vector<Atom*>& atoms)
{
    MoleculeConversion conversion;
    conversion.atomIndex_.Reserve(atoms.size());
    conversion.atoms_.reserve(atoms.size());
    for (Atom* atom : atoms)
        if (atom) conversion.AddAtom(atom);
    conversion.AddBondsAmongAtoms();
    return conversion;
}

// Probes linearly from the home slot. The first empty slot proves the atom absent, and the search
// ends because Insert keeps at least half of the slots empty. The mask works only because the
// capacity is a power of two.
int MoleculeConversion::AtomIndex::Find(const Bondable* atom) const
{
    if (slots.empty() || !atom) return -1;
    const size_t mask = slots.size() - 1;
    for (size_t i = Home(atom);; i = (i + 1) & mask) {
        if (slots[i].first == atom) return int(slots[i].second);
        if (!slots[i].first) return -1;
    }
}

// Returns false for an atom already present and keeps its first index. The table grows before
// probing: 16 slots take 8 atoms, and the ninth (18 > 16) leads to 32.
bool MoleculeConversion::AtomIndex::Insert(const Bondable* atom, unsigned index)
{
    if ((count + 1) * 2 > slots.size()) Reserve(std::max<size_t>(count + 1, count * 2));
    const size_t mask = slots.size() - 1;
    for (size_t i = Home(atom);; i = (i + 1) & mask) {
        if (slots[i].first == atom) return false;
        if (!slots[i].first) {
            slots[i] = {atom, index};
            ++count;
            return true;
        }
    }
}

// Chooses the smallest power of two, from 16 up, with at least two slots per atom: 100 atoms give
// 256 slots, bits 8 and shift 56. The table never shrinks.
void MoleculeConversion::AtomIndex::Reserve(size_t atoms)
{
    size_t capacity = 16;
    unsigned bits = 4;
    while (capacity < atoms * 2) {
        capacity *= 2;
        ++bits;
    }
    if (capacity <= slots.size()) return;
    std::vector<std::pair<const Bondable*, unsigned>> old(capacity, {nullptr, 0u});
    old.swap(slots);
    shift = 64 - bits;
    count = 0;
    // Entries are inserted anew because their slots depend on the capacity. The new shift and the
    // zeroed count must be in place first; the larger table has room, so Insert does not call back
    // into Reserve.
    for (const auto& slot : old)
        if (slot.first) Insert(slot.first, slot.second);
}

int MoleculeConversion::GetAtomIndex(const Atom* atom) const { return atomIndex_.Find(atom); }

void MoleculeConversion::AddAtom(Atom* atom)
{
    // A repeated atom stops here, before an RDKit atom is made, so the indices stay without gaps.
    if (!atomIndex_.Insert(atom, unsigned(atoms_.size()))) return;
    auto* rdAtom = new RDKit::Atom(atom->GetAtomicNumber());
    rdAtom->setFormalCharge(atom->GetFormalCharge());
    // The last argument hands ownership of rdAtom to the molecule.
    molecule_->addAtom(rdAtom, false, true);
    atoms_.push_back(atom);
}

// Each bond once: from the end with the lower index, to an end that is a converted atom (only
// atoms are in the index, so the look-up comes before anything reads the other end).
void MoleculeConversion::AddBondsAmongAtoms()
{
    for (unsigned i = 0; i < atoms_.size(); ++i) {
        for (Bond* bond : atoms_[i]->GetBonds()) {
            const int j = atomIndex_.Find(bond->GetOther(atoms_[i]));
            // One test covers two cases: -1 for an end outside the conversion, and the second
            // visit of a bond. A bond between atoms 3 and 7 is added at i = 3 and skipped at i =
            // 7.
            if (j <= int(i)) continue;
            const RDKit::Bond::BondType type = ToRDKitBondType(bond->GetBondType());
            // addBond returns the new number of bonds, so the bond just added has index count - 1.
            const unsigned count = molecule_->addBond(i, unsigned(j), type);
            // RDKit keeps the aromatic flags apart from the bond type, so the bond and both its
            // atoms are marked explicitly.
            if (type == RDKit::Bond::AROMATIC) {
                molecule_->getBondWithIdx(count - 1)->setIsAromatic(true);
                molecule_->getAtomWithIdx(i)->setIsAromatic(true);
                molecule_->getAtomWithIdx(unsigned(j))->setIsAromatic(true);
            }
            bonds_.push_back(bond);
        }
    }
}

// With finiteOnly, the first non-finite coordinate ends the call before the molecule is touched,
// and the unfinished conformer is freed. Otherwise such values are copied as they are.
bool MoleculeConversion::AddConformer(bool finiteOnly)
{
    auto conformer = std::make_unique<RDKit::Conformer>(GetNumAtoms());
    for (unsigned i = 0; i < GetNumAtoms(); ++i) {
        const Geometry::Point3d p = atoms_[i]->GetXYZ();
        if (finiteOnly && !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return false;
        conformer->setAtomPos(i, RDGeom::Point3D(p.x, p.y, p.z));
    }
    conformer->set3D(true);
    // The molecule takes ownership of the conformer, and true lets RDKit assign its ID.
    molecule_->addConformer(conformer.release(), true);
    return true;
}

void MoleculeConversion::WriteRingFlags() const
{
    const RDKit::RingInfo* rings = molecule_->getRingInfo();
    // Without a completed ring search the model's flags keep their earlier values rather than all
    // becoming false.
    if (!rings || !rings->isInitialized()) return;
    for (unsigned i = 0; i < atoms_.size(); ++i) atoms_[i]->SetInRing(rings->numAtomRings(i) > 0);
    for (unsigned i = 0; i < bonds_.size(); ++i) bonds_[i]->SetInRing(rings->numBondRings(i) > 0);
}

// Several model types share SINGLE, so the original type cannot be recovered from the RDKit bond
// alone.
RDKit::Bond::BondType ToRDKitBondType(int bondType)
{
    switch (bondType) {
    case Bond::Single: case Bond::Amide: case Bond::Delocalized: return RDKit::Bond::SINGLE;
    case Bond::Double: return RDKit::Bond::DOUBLE;
    case Bond::Triple: return RDKit::Bond::TRIPLE;
    case Bond::Aromatic: return RDKit::Bond::AROMATIC;
    case Bond::DonorMetal: return RDKit::Bond::DATIVE;
    case Bond::Pseudo: return RDKit::Bond::ZERO;
    default: return RDKit::Bond::UNSPECIFIED;
    }
}

// ZERO has no case here, so a Pseudo bond sent through both functions comes back as Unknown.
int FromRDKitBondType(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::SINGLE: return Bond::Single;
    case RDKit::Bond::DOUBLE: return Bond::Double;
    case RDKit::Bond::TRIPLE: return Bond::Triple;
    case RDKit::Bond::AROMATIC: return Bond::Aromatic;
    case RDKit::Bond::DATIVE: return Bond::DonorMetal;
    default: return Bond::Unknown;
    }
}

} // namespace RDKitAdapter
} // namespace Veltrane
