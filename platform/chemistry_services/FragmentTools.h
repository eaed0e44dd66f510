#pragma once
// Moves of atoms and fragments: rigid transforms and inversion at a stereocentre.
#include "platform/geometry/Matrix4x4.h"

namespace Veltrane {

class Atom;
class BaseCollection;

class FragmentTools {
public:
    // Moves every 3D member of the collection by the matrix.
    static void TransformAtoms(const BaseCollection& atoms, const Geometry::Matrix4x4& matrix);
    // Inverts the atom's stereocentre: of its substituents that are not in a ring with it, the
    // two smallest (by atom count; the first in bond order on a tie) swap places by a half turn
    // about the line that bisects them, so that their own geometry (and any stereocentre in
    // them) is kept. Doing it twice gives the first coordinates back. False (nothing moved)
    // when the atom has fewer than three neighbours, fewer than two such substituents, or its
    // bonds point nowhere (coincident atoms).
    static bool InvertOneAtom(Atom* atom);
    // Cleans the atom and its first and second neighbours with the force field, the rest of the
    // structure held in place. False when the clean-up could not run.
    static bool CleanAroundAtom(Atom* atom);
};

} // namespace Veltrane
