#include "platform/chemistry_services/detail/RDKitAdapter.h"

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
    MoleculeConversion conversion;
    if (!subtree) return conversion;
    if (subtree->IsA(ClassTypes::Atom)) conversion.AddAtom(static_cast<Atom*>(const_cast<Object*>(subtree)));
    DescendentIterator it(subtree, ClassTypes::Atom);
    while (Object* o = it.GetNext()) conversion.AddAtom(static_cast<Atom*>(o));
    conversion.AddBondsAmongAtoms();
    return conversion;
}

MoleculeConversion MoleculeConversion::FromAtoms(const std::vector<Atom*>& atoms)
{
    MoleculeConversion conversion;
    for (Atom* atom : atoms)
        if (atom) conversion.AddAtom(atom);
    conversion.AddBondsAmongAtoms();
    return conversion;
}

int MoleculeConversion::GetAtomIndex(const Atom* atom) const
{
    auto it = atomIndex_.find(atom);
    return it == atomIndex_.end() ? -1 : int(it->second);
}

void MoleculeConversion::AddAtom(Atom* atom)
{
    if (atomIndex_.count(atom)) return;
    auto* rdAtom = new RDKit::Atom(atom->GetAtomicNumber());
    rdAtom->setFormalCharge(atom->GetFormalCharge());
    const unsigned index = molecule_->addAtom(rdAtom, false, true);
    atomIndex_.emplace(atom, index);
    atoms_.push_back(atom);
}

// Each bond once: from the end with the lower index, to an end that is a converted atom.
void MoleculeConversion::AddBondsAmongAtoms()
{
    for (unsigned i = 0; i < atoms_.size(); ++i) {
        for (Bond* bond : atoms_[i]->GetBonds()) {
            Bondable* other = bond->GetOther(atoms_[i]);
            if (!other || !other->IsA(ClassTypes::Atom)) continue;
            const int j = GetAtomIndex(static_cast<Atom*>(other));
            if (j <= int(i)) continue;
            const RDKit::Bond::BondType type = ToRDKitBondType(bond->GetBondType());
            const unsigned count = molecule_->addBond(i, unsigned(j), type);
            if (type == RDKit::Bond::AROMATIC) {
                molecule_->getBondWithIdx(count - 1)->setIsAromatic(true);
                molecule_->getAtomWithIdx(i)->setIsAromatic(true);
                molecule_->getAtomWithIdx(unsigned(j))->setIsAromatic(true);
            }
            bonds_.push_back(bond);
        }
    }
}

bool MoleculeConversion::AddConformer(bool finiteOnly)
{
    auto conformer = std::make_unique<RDKit::Conformer>(GetNumAtoms());
    for (unsigned i = 0; i < GetNumAtoms(); ++i) {
        const Geometry::Point3d p = atoms_[i]->GetXYZ();
        if (finiteOnly && !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return false;
        conformer->setAtomPos(i, RDGeom::Point3D(p.x, p.y, p.z));
    }
    conformer->set3D(true);
    molecule_->addConformer(conformer.release(), true);
    return true;
}

void MoleculeConversion::WriteRingFlags() const
{
    const RDKit::RingInfo* rings = molecule_->getRingInfo();
    if (!rings || !rings->isInitialized()) return;
    for (unsigned i = 0; i < atoms_.size(); ++i) atoms_[i]->SetInRing(rings->numAtomRings(i) > 0);
    for (unsigned i = 0; i < bonds_.size(); ++i) bonds_[i]->SetInRing(rings->numBondRings(i) > 0);
}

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
