#pragma once
// What RDKit perceives of a molecule's atoms for the monitors: hydrogen-bond roles, the average
// molecular mass and CIP labels of stereocentres. Each call copies the atoms (and the bonds
// among them) into RDKit, perceives them as RDKit perceives a structure (valences, implicit
// hydrogens on atoms that carry too few hydrogen atoms, aromaticity) and reads the answer back.
// A structure RDKit cannot sanitise is read from a partial perception (valences and rings).
#include <cstdint>
#include <utility>
#include <vector>

namespace Veltrane {

class Atom;
class Object;

// Hydrogen-bond roles of an atom, as bits.
enum HBondRole : uint8_t {
    HBondNone = 0,
    HBondDonor = 0x1,        // RDKit's base feature family "Donor"
    HBondAcceptor = 0x2,     // RDKit's base feature family "Acceptor"
    HBondImplicitH = 0x4,    // the atom carries hydrogens that are not atoms of the model
};

class MoleculePerception {
public:
    // The roles of every atom at or under `subtree` (each atom with its bits, tree order).
    // The donor and acceptor definitions are those of RDKit's base feature set (BaseFeatures.fdef,
    // its SingleAtomDonor and SingleAtomAcceptor features), matched as RDKit's feature factory
    // matches them. Empty for a subtree without atoms or one RDKit cannot perceive at all.
    static void PerceiveHBondRoles(const Object* subtree, std::vector<std::pair<Atom*, uint8_t>>& out);
    static void PerceiveHBondRoles(const std::vector<Atom*>& atoms, std::vector<std::pair<Atom*, uint8_t>>& out);

    // The average mass of the atoms (RDKit's atomic weights) and of the hydrogens RDKit puts on
    // atoms that carry fewer hydrogen atoms than their valence asks; 0 for none. Bonds to atoms
    // outside the list count as bonds to hydrogen for the valence.
    static double MolecularMass(const std::vector<Atom*>& atoms);
    // The number of those implicit hydrogens.
    static int ImplicitHydrogenCount(const std::vector<Atom*>& atoms);

    // The CIP label ('R' or 'S') of each stereocentre among the atoms at or under `subtree`,
    // from their 3D coordinates, in tree order.
    static void CipLabelsFrom3D(const Object* subtree, std::vector<std::pair<Atom*, char>>& out);
};

} // namespace Veltrane
