#pragma once
// Small chemistry operations on single atoms: protons, electrons and the heavy atoms of a set.
namespace Veltrane {

class Atom;
class BaseCollection;

class ChemistryTools {
public:
    // Adds a proton: an atom with a free pair (N, O, S, P, or any atom with a negative charge)
    // whose charge is below +1 takes one more charge and, when it is a 3D atom, one more
    // hydrogen. True when the atom changed.
    static bool ProtonateAtom(Atom* atom);
    // Takes a proton away: an N, O, S or P atom (or any positively charged atom) that carries a
    // hydrogen and whose charge is above -1 loses one charge and one hydrogen.
    static bool DeprotonateAtom(Atom* atom);
    // Removes an electron: the charge and the oxidation state rise by one (charges up to +3,
    // oxidation states up to +8). True when the atom changed.
    static bool OxidizeAtom(Atom* atom);
    // Adds an electron: the charge and the oxidation state fall by one (down to -3 and -4).
    static bool ReduceAtom(Atom* atom);
};

class HydrogenTools {
public:
    // Adds every member of `source` that is an atom other than hydrogen to `target`, in order.
    static void GetHeavyAtoms(const BaseCollection& source, BaseCollection& target);
};

} // namespace Veltrane
