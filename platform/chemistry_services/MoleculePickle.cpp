/*
 * Holds one RDKit copy of a subtree, made with its coordinates at construction, so that each
 * Pickle call serialises the same converted molecule.
 */
#include "platform/chemistry_services/MoleculePickle.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/MolPickler.h>
#include <GraphMol/RWMol.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

struct MoleculePickle::Data {
    explicit Data(const Object* subtree) : conversion(RDKitAdapter::MoleculeConversion::FromSubtree(subtree)) {}
    RDKitAdapter::MoleculeConversion conversion;
};

MoleculePickle::MoleculePickle(const Object* subtree) : data_(std::make_unique<Data>(subtree))
{
    data_->conversion.AddConformer();
}

// Defined here, where Data is complete, because the unique_ptr needs the full type to delete it.
MoleculePickle::~MoleculePickle() = default;

unsigned MoleculePickle::GetNumAtoms() const { return data_->conversion.GetNumAtoms(); }

std::string MoleculePickle::Pickle() const
{
    std::string bytes;
    RDKit::MolPickler::pickleMol(data_->conversion.GetMolecule(), bytes);
    return bytes;
}

int MoleculePickle::Unpickle(const std::string& bytes)
{
    try {
        RDKit::ROMol mol(bytes);
        return int(mol.getNumAtoms());
    } catch (const std::exception&) {
        // Kept apart from 0, which a readable pickle of a molecule without atoms gives.
        return -1;
    }
}

} // namespace Veltrane
