/*
 * Runs bond conversion, force-field minimisation and 2D layout directly on a temporary RDKit
 * molecule. Each function builds its own conversion from the subtree and drops it on return; only
 * ConvertWithToolkitOnly writes to the model. The other two turn RDKit exceptions into NaN or 0.
 */
#include "platform/chemistry_services/detail/ChemistryBaselines.h"

#include <cmath>
#include <exception>
#include <memory>

#include <ForceField/ForceField.h>
#include <GraphMol/Conformer.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/ForceFieldHelpers/MMFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/MMFF/Builder.h>
#include <GraphMol/MolOps.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

int ConvertWithToolkitOnly(Object* subtree)
{
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(subtree);
    const RDKit::RWMol& mol = conversion.GetMolecule();
    // Index i names the same bond on both sides, as the conversion adds them in step. The type
    // mapping is not one to one: an Amide bond goes out as SINGLE and returns as Single.
    for (unsigned i = 0; i < conversion.GetNumBonds(); ++i)
        conversion.GetBond(i)->SetBondType(RDKitAdapter::FromRDKitBondType(mol.getBondWithIdx(i)->getBondType()));
    return int(conversion.GetNumBonds());
}

double MinimizeWithToolkitOnly(Object* subtree, int iterations)
{
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(subtree);
    RDKit::RWMol& mol = conversion.GetMolecule();
    // The force field reads its starting positions from this conformer, so it has to exist before
    // constructForceField.
    conversion.AddConformer();
    try {
        RDKit::MolOps::sanitizeMol(mol);
        RDKit::MMFF::MMFFMolProperties properties(mol);
        if (!properties.isValid()) return NAN;
        // The final false keeps the interactions between separate fragments in the energy.
        std::unique_ptr<ForceFields::ForceField> field(RDKit::MMFF::constructForceField(mol, &properties, 100.0, -1, false));
        field->initialize();
        // The iteration limit may end the run before convergence; the energy reached is returned
        // either way.
        field->minimize(unsigned(iterations), 1e-4, 1e-6);
        return field->calcEnergy();
    } catch (const std::exception&) {
        return NAN;
    }
}

int DepictWithToolkitOnly(Object* subtree)
{
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(subtree);
    RDKit::RWMol& mol = conversion.GetMolecule();
    try {
        if (!mol.getRingInfo()->isInitialized()) RDKit::MolOps::findSSSR(mol);
        RDDepict::compute2DCoords(mol);
    } catch (...) {
        return 0;
    }
    return int(mol.getNumAtoms());
}

} // namespace Veltrane
