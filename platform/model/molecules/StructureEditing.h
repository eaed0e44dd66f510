#pragma once
// Structure-building operations of the document model: element lookup from sketch texts,
// container moves for merging molecules and chains. The atom, hydrogen and bond operations are
// members of Bondable, Atom, Atom3d and Bond (Molecule.h) and are defined in StructureEditing.cpp.
#include "platform/mfc/CString.h"

namespace Veltrane {

class Element;
class Molecule;
class Object;
class TreeNode;

// The element a sketch text names: a symbol (any case) or an atomic number (0 to 118, blanks
// around it allowed). Null for anything else.
Element* FindElementFromText(const CString& text);

// The nearest Molecule at or above `object`, or null.
Molecule* FindMolecule(const Object* object);

// Moves every child of `from` under `to`, keeping their order, after the children `to` already
// has; `from` is left empty. Linear in the children moved and in those of `to`. Nothing moves
// (false) when either is null, they are the same node, or one lies under the other.
bool MoveChildren(TreeNode* from, TreeNode* to);

namespace AtomUtils {
// The nearest Molecule at or above `object`, or null.
Molecule* FindParentMolecule(const Object* object);
// The number of atoms below the molecule (0 for null).
int GetMoleculeAtomCount(const Molecule* molecule);
} // namespace AtomUtils

} // namespace Veltrane
