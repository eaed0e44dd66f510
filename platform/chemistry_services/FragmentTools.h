#pragma once
// Moves of atoms and fragments: rigid transforms and inversion at a stereocentre; fragment
// queries and coordinates.
#include <vector>

#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point3d.h"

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

    // Whether the atoms all lie in one fragment (bonded to one another directly or through others).
    static bool IsSingleFragment(const BaseCollection& atoms);
    // The whole fragment of the atoms, added to `out`; false (nothing added) when they lie in more
    // than one fragment or there are none.
    static bool ExpandSingleFragment(const BaseCollection& atoms, BaseCollection& out);
    // Positions of the atom members, and their centre (the origin for none).
    static std::vector<Geometry::Point3d> GetCoordinates(const BaseCollection& atoms);
    static Geometry::Point3d GetCenterOfCoordinates(const BaseCollection& atoms);
};

} // namespace Veltrane
