#pragma once
#include <memory>
#include <vector>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"

namespace Fixtures {

// Builders of small documents made in code. Each adds its molecule under `parent` (the root
// when null) and returns it.
Veltrane::Molecule* AddWater(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {}, Veltrane::TreeNode* parent = nullptr);
Veltrane::Molecule* AddEthanol(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {}, Veltrane::TreeNode* parent = nullptr);
Veltrane::Molecule* AddBenzene(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {}, Veltrane::TreeNode* parent = nullptr);
// Ethane with exact staggered geometry: C1 at the origin, C2 on +x at 1.54 A; each carbon
// carries three hydrogens at 1.09 A (tetrahedral angles).
Veltrane::Molecule* AddEthane(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {}, Veltrane::TreeNode* parent = nullptr);
// Chain "A" with residues ALA 1, GLY 2, SER 3 (heavy atoms N, CA, C, O and side chains, no
// hydrogens), bonded along the backbone.
Veltrane::Molecule* AddTripeptide(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {}, Veltrane::TreeNode* parent = nullptr);
// A receptor: the tripeptide at `at` with a binding site of two points (labelled "Site"),
// at `at` + (1, 1, 1) and `at` + (3, 2, 1), under the molecule.
Veltrane::Molecule* AddReceptorWithSite(Veltrane::ChemDoc& doc, const Geometry::Point3d& at = {});
// A synthetic system of `atomCount` carbon atoms in molecules of `atomsPerMolecule` atoms,
// each molecule a bonded chain, laid on a cubic lattice 1.5 A apart.
void AddSyntheticSystem(Veltrane::ChemDoc& doc, int atomCount, int atomsPerMolecule = 100);

// Atoms and bonds of a subtree, in tree order.
std::vector<Veltrane::Atom*> AtomsOf(const Veltrane::Object* subtree);
std::vector<Veltrane::Bond*> BondsOf(const Veltrane::Object* subtree);
// The first atom with this label under `subtree`, or null.
Veltrane::Atom* FindAtom(const Veltrane::Object* subtree, const char* label);
// The hydrogens bonded to an atom, in the model's order.
std::vector<Veltrane::Atom*> HydrogensOf(const Veltrane::Atom* atom);
// The root's selection set, in its own order.
std::vector<Veltrane::Object*> SelectedObjects(const Veltrane::TreeRoot* root);

// The folder of tests/data.
std::string DataPath(const std::string& file);

} // namespace Fixtures
