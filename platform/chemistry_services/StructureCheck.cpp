/*
 * Answers questions about a structure by converting it to an RDKit molecule and sanitising that
 * copy. Both public functions go through Convert, and the exceptions caught from RDKit become a
 * false result or an empty string.
 */
#include "platform/chemistry_services/StructureCheck.h"

#include <exception>

#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"

namespace Veltrane {
namespace StructureCheck {

namespace {

// The structure as RDKit sees it, sanitised; false (with the reason) when it does not sanitise.
bool Convert(const Object* subtree, RDKit::RWMol& out, CString* message)
{
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(subtree);
    out = conversion.GetMolecule();
    // Must come before sanitizeMol, or RDKit could fill open valences with implicit hydrogens and
    // accept an incomplete structure.
    for (RDKit::Atom* atom : out.atoms()) atom->setNoImplicit(true);
    try {
        RDKit::MolOps::sanitizeMol(out);
    } catch (const std::exception& e) {
        if (message) *message = e.what();
        return false;
    }
    return true;
}

} // namespace

bool Sanitizes(const Object* subtree, CString* message)
{
    RDKit::RWMol molecule;
    return Convert(subtree, molecule, message);
}

CString CanonicalSmiles(const Object* subtree)
{
    RDKit::RWMol molecule;
    if (!Convert(subtree, molecule, nullptr)) return CString();
    try {
        // Follows sanitisation, so the valence check still sees the hydrogens as atoms.
        RDKit::MolOps::removeHs(molecule);
        return CString(RDKit::MolToSmiles(molecule).c_str());
    } catch (const std::exception&) {
        return CString();
    }
}

} // namespace StructureCheck
} // namespace Veltrane
