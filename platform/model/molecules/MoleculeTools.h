#pragma once
// Structure-level helpers over atoms and molecules.
#include <vector>

namespace Veltrane {

class Atom;
class BaseCollection;
class Object;

namespace MoleculeTools {

// Appends to `out`, once each and in the order first met, the atoms that a selection of `atoms`
// stands for at the given depth: 0 the atoms themselves; 1 the atoms and the hydrogens bonded to
// them; 2 (and more) every atom of the molecules that hold them (an atom outside any molecule
// brings the atoms bonded to it, directly or through others). Objects that are not atoms are
// skipped. Costs the atoms and what they expand to.
void ExpandAtomSelection(const BaseCollection& atoms, BaseCollection& out, int depth);

// The atoms on the side of `far` of the bond between `near` and `far`: `far` and every atom
// reached from it through bonds without crossing that bond, in the order met. Empty when the
// two atoms are not bonded or when the bond lies in a ring (both sides are joined).
std::vector<Atom*> AtomsBeyondBond(const Atom* near, Atom* far);

// Moves every child of `second`'s molecule into `first`'s and deletes the emptied molecule, so
// that the two can be bonded; false (nothing moves) when either lies in no molecule or both lie
// in the same one.
bool MergeMolecules(const Object* first, const Object* second);

} // namespace MoleculeTools
} // namespace Veltrane
