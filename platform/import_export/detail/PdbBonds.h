#pragma once
// Bonds of a PDB model: those its CONECT records give, those the distances between atoms
// imply (covalent radii, found through a cell list), and the double bonds of the standard
// residues. Internal to the PDB reader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Veltrane::ImportExport {

// One atom of a model as the bond perception sees it (its position is kept apart, in the
// packed array the cell list reads).
struct PdbBondAtom {
    int atomicNumber = 0;
    int residue = 0;       // index of its residue in the model
    char altloc = '\0';    // '\0' when the atom has no alternate location
    std::string_view name; // its PDB name, trimmed
};

struct PdbBondResidue {
    std::string name;
    bool hetero = false;
};

struct PdbBond {
    uint32_t first, second;
    int type;   // Bond::BondType
};

// A bond a CONECT record lists, by atom index; `count` is how often the pair is listed from
// one of its ends (2 and 3 give double and triple bonds).
struct PdbConectBond {
    uint32_t first, second;
    int count;
};

// The bonds of the model, CONECT bonds first, each pair once. Distance bonds join atoms more
// than 0.4 A and at most the sum of their covalent radii plus 0.45 A apart, where
//  - atoms of different residues are joined only when neither is a water nor an element other
//    than B, C, N, O, Si, P, S, Ge, As, Se, Sb or Te;
//  - two hydrogens are never joined, and a hydrogen keeps only its nearest neighbour
//    (preferring one of its own residue);
//  - atoms of different alternate locations are never joined.
// Single bonds of a standard (non-hetero) residue that its Kekule structure makes double
// become double bonds, unless an end already has one.
// `positions` holds the atoms' positions, one per entry of `atoms`.
std::vector<PdbBond> PerceivePdbBonds(const std::vector<Geometry::Point3d>& positions, const std::vector<PdbBondAtom>& atoms,
                                      const std::vector<PdbBondResidue>& residues, const std::vector<PdbConectBond>& conect);

} // namespace Veltrane::ImportExport
