#pragma once
#include <vector>

#include "platform/model/core/Collections.h"

namespace Veltrane {

class Atom;
class Bondable;
class Object;

// Ring and aromaticity perception over the atoms of a molecule (or any subtree) and the bonds
// between them, written back into the model's ring and aromatic flags.
//
// - Apply perception (default on): write ring membership into every atom and bond taken in.
//   Membership is found by a linear pass over the bond graph of our own (RDKit's ring search
//   recurses along chains and overflows the stack on very long ones).
// - Smallest set of rings (default off): also list the rings (GetRings), found by RDKit on the
//   ring systems.
// - Apply aromaticity (default off): RDKit kekulizes the ring systems and perceives aromaticity,
//   written into the atoms and bonds of the scope (everything when the scope is empty):
//   aromatic bonds get the type Aromatic, bonds of that type that are not aromatic get their
//   Kekule type (single or double).
class RingPerception {
public:
    explicit RingPerception(Object* target);

    void SetApplyPerception(bool on) { applyPerception_ = on; }
    void SetFindSmallestSetOfRings(bool on) { smallestSetOfRings_ = on; }
    void SetApplyAromaticity(bool on) { applyAromaticity_ = on; }
    // Objects whose aromaticity is written: members and everything under them, and the bonds
    // between two such atoms.
    void SetAromaticityScope(const OrdCollection& scope) { scope_ = scope; }

    // False when there is nothing to perceive, or when aromaticity was asked for and the bond
    // types could not be made sense of (the ring flags are written all the same).
    bool Perceive();

    // The rings of the last run, each as its atoms in ring order (smallest set of rings only).
    const std::vector<std::vector<Atom*>>& GetRings() const { return rings_; }
    int GetNumRings() const { return int(rings_.size()); }

    // Brings the ring flags of every atom and bond reachable from `atom` through bonds up to
    // date (membership only). Linear in the size of that fragment.
    static void PerceiveFragment(Bondable* atom);
    // The same after ring bonds went: only the atoms reachable from `atom` through bonds still
    // flagged in a ring can lose their flags (removing bonds makes no ring), so the search stays
    // within those ring systems. Linear in their size; the flags must have been right before.
    static void PerceiveRingSystems(Bondable* atom);

private:
    Object* target_;
    OrdCollection scope_;
    std::vector<std::vector<Atom*>> rings_;
    bool applyPerception_ = true;
    bool smallestSetOfRings_ = false;
    bool applyAromaticity_ = false;
};

} // namespace Veltrane
