#pragma once
// Ligand groups: the ligands of a molecule, each gathered into a group of its own so that they
// can be selected one after the other.
//
// A ligand is a set of residues of the molecule that are neither amino acids nor nucleic acids
// (the hetero residues a structure file holds apart from its chains), joined into one ligand
// when bonds link them. Each ligand becomes a named collection under the molecule, labelled
// "Ligand N" (N from 1, in tree order of the ligands' first residues), holding its residues and
// carrying the property "Ligand Group". See docs/pharmacophore.md.
#include "platform/mfc/CString.h"

namespace Veltrane {

class Molecule;
class NamedCollection;
class TreeRoot;

class LigandTools {
public:
    // The property that marks a ligand group.
    static const char* const GroupProperty;

    // Replaces the molecule's ligand groups by new ones: ligands of at most `maxAtoms` atoms,
    // leaving out waters (HOH, WAT, DOD, H2O) when `skipWater` and single-atom residues (ions)
    // when `skipIons`. Returns how many groups were made.
    static int CreateLigandGroups(Molecule* molecule, unsigned maxAtoms = 200, bool skipWater = true,
                                  bool skipIons = true);
    // Deletes the molecule's ligand groups (the residues stay); returns how many went.
    static int RemoveLigandGroups(Molecule* molecule);
    // Selects the members of the ligand group after the one that is now selected (all its
    // members selected), the first when none is or after the last; the rest of the selection is
    // cleared. Null, changing nothing, when the document has no ligand group.
    static NamedCollection* SelectLigandGroup(TreeRoot* root);
    static bool HasLigandGroups(const TreeRoot* root);
    static bool HasLigandGroups(const Molecule* molecule);
};

} // namespace Veltrane
