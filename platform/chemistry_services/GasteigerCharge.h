#pragma once
// Gasteiger-Marsili partial charges of a molecule's atoms, computed through RDKit.
//
// The molecule's atoms and the bonds among them are copied, perceived as RDKit perceives a
// structure (valences, implicit hydrogens on atoms that carry no hydrogen atoms, aromaticity,
// hybridization) and charged by twelve rounds of electronegativity equalisation. A structure that
// RDKit cannot sanitise is charged from a partial perception (valences and hybridization without
// aromaticity). Implicit hydrogens take part in the equalisation, and with `foldHydrogens` their
// charge is added to the atom that carries them, so that the atom stands for its group.
#include <vector>

namespace Veltrane {

class Molecule;

class GasteigerCharge {
public:
    GasteigerCharge() = default;

    // Sets the partial charge of every atom of the molecule; an atom whose charge comes out as
    // no number gets 0. False (nothing changed) for a null molecule, one without atoms, or a
    // structure that RDKit cannot charge at all.
    bool CalculateCharges(Molecule* molecule, bool foldHydrogens = true);

    // The charges of the last successful calculation, in the order of the molecule's atoms.
    const std::vector<double>& GetCharges() const { return charges_; }

private:
    std::vector<double> charges_;
};

} // namespace Veltrane
