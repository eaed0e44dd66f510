#pragma once
// Preparing molecules for merging one structure into another, and cleaning up afterwards. A
// prepared molecule carries the merge flag ("1"); its structural objects (atoms, bonds,
// residues, chains, molecules) carry the source id, the object id of the object they stand for
// (the object itself, or the node of the molecule a copy was made from).
#include <string>

namespace Veltrane {
class Molecule;
class Object;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands::Merging {

// The two property names (string resources of the common library).
const std::string& MergeFlagPropertyName();
const std::string& MergeSourceIdPropertyName();

void PrepareMoleculeForMerging(Veltrane::Molecule* molecule, bool deep);
void UnprepareMoleculeForMerging(Veltrane::Molecule* molecule, bool deep);
// Ties the copy node by node to the source; false when either is missing, both are one, or the
// two differ in shape (properties written before the difference stay).
bool PrepareMoleculeCopyForMerging(const Veltrane::Molecule* source, Veltrane::Molecule* copy);
// Whether the two hierarchies have the same shape (class types and child counts).
bool CompareHierarchies(const Veltrane::Object* first, const Veltrane::Object* second);
// With the named option "outputOBJECTID" on: unprepares every molecule of the document, the
// offline ones in one batch.
void UnprepareForMerging(Veltrane::TreeRoot* root);

} // namespace Veltrane_Commands::Merging
