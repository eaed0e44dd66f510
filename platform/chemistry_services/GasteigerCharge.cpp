/*
 * Charges a molecule by way of an RDKit copy: the atoms are converted, perceived as far as RDKit
 * manages, charged, and the results written back by conversion index. Values are gathered in a
 * local vector first, so a failure at any step leaves both the atoms and the stored charges of the
 * previous run as they were.
 */
#include "platform/chemistry_services/GasteigerCharge.h"

#include <cmath>
#include <exception>

#include <GraphMol/MolOps.h>
#include <GraphMol/PartialCharges/GasteigerCharges.h>
#include <GraphMol/RWMol.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// Full sanitisation, or valences and hybridization alone when that fails.
bool Perceive(RDKit::RWMol& mol)
{
    try {
        RDKit::MolOps::sanitizeMol(mol);
        return true;
    } catch (const std::exception&) {
    }
    try {
        // Non-strict, so that an impossible valence, a common reason for sanitisation to fail,
        // does not throw again here.
        mol.updatePropertyCache(false);
        RDKit::MolOps::fastFindRings(mol);
        RDKit::MolOps::setHybridization(mol);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool GasteigerCharge::CalculateCharges(Molecule* molecule, bool foldHydrogens)
{
    if (!molecule) return false;
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(molecule);
    if (conversion.GetNumAtoms() == 0) return false;
    RDKit::RWMol& mol = conversion.GetMolecule();
    if (!Perceive(mol)) return false;

    std::vector<double> charges;
    try {
        RDKit::computeGasteigerCharges(mol, 12, false);
    } catch (const std::exception&) {
        return false;
    }
    charges.resize(conversion.GetNumAtoms(), 0.0);
    for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) {
        const RDKit::Atom* atom = mol.getAtomWithIdx(i);
        double q = 0.0, hq = 0.0;
        atom->getPropIfPresent(RDKit::common_properties::_GasteigerCharge, q);
        // The hydrogen share is tested on its own so that a non-finite one cannot spoil a good
        // atom charge: -0.06 with 0.09 on its hydrogens gives 0.03, with NaN it stays -0.06.
        if (foldHydrogens && atom->getPropIfPresent(RDKit::common_properties::_GasteigerHCharge, hq) && std::isfinite(hq))
            q += hq;
        charges[i] = std::isfinite(q) ? q : 0.0;
    }
    for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) conversion.GetAtom(i)->SetPartialCharge(charges[i]);
    charges_ = std::move(charges);
    return true;
}

} // namespace Veltrane
