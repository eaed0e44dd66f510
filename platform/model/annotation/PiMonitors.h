#pragma once
// Pi-interaction monitors: contacts between aromatic rings and other groups, searched from the
// present coordinates on every request. A monitor is made over a set of atoms (its items) and
// reports the interactions that have at least one side among them and whose two sides lie in
// different molecules (a ligand's interactions with its receptor).
//
// Aromatic rings: the rings of the smallest set of rings of five or six atoms of C, N, O or S
// that are flat (every atom within 0.15 A of the best plane through them) or whose ring bonds are
// all aromatic. A ring counts as among the items when one of its atoms is.
//
// - Pi-pi stacking: two rings whose centroids are at most 5.5 A apart, whose planes are parallel
//   (within 30 degrees) or perpendicular (within 30 degrees of 90), and where one centroid lies
//   within 2.0 A of the other ring's normal line through its centroid (the offset).
// - Pi-cation: a cation (an atom with a positive formal charge, the NZ of lysine, the NE, NH1
//   and NH2 of arginine) at most 6.0 A from a ring's centroid, with an offset of at most 2.0 A.
// - Pi-sigma (C-H...pi): a hydrogen on a carbon at most 3.0 A from a ring's centroid with an
//   offset of at most 2.0 A and a C-H...centroid angle of at least 120 degrees; a carbon that
//   carries no hydrogen atoms in the model counts itself, at most 4.0 A from the centroid with an
//   offset of at most 2.0 A. Carbons of aromatic rings take no part.
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/annotation/Monitors.h"

namespace Veltrane {

class Atom;

struct AromaticRing {
    std::vector<Atom*> atoms;  // in ring order
    Geometry::Point3d centroid;
    Geometry::Point3d normal;  // unit length
};

// One interaction: a ring and its partner, either another ring (pi-pi) or an atom (the cation,
// or the hydrogen or carbon of a pi-sigma contact), with the distance from the ring's centroid
// to the partner (its centroid for a ring).
struct PiContact {
    AromaticRing ring;
    AromaticRing otherRing;  // pi-pi only
    Atom* atom = nullptr;    // pi-cation and pi-sigma
    double distance = 0.0;
};

class PiInteractionMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(PiInteractionMonitor)
public:
    ~PiInteractionMonitor() override;
    // The interactions as the atoms stand now.
    virtual void GetContacts(std::vector<PiContact>& out) const = 0;
    int GetNumContacts() const;

    // The aromatic rings of the atoms at or under `top`, in the order of the smallest set.
    static void FindAromaticRings(Object* top, std::vector<AromaticRing>& out);

protected:
    PiInteractionMonitor(TreeNode* parent, const BaseCollection& atoms);
    // Every atom of the monitor's tree, with whether it is among the items and its molecule.
    struct Scene {
        std::vector<Atom*> atoms;
        std::vector<char> inSet;
        std::vector<const TreeNode*> molecule;
        std::vector<AromaticRing> rings;
        std::vector<char> ringInSet;
        std::vector<const TreeNode*> ringMolecule;
    };
    void BuildScene(Scene& scene) const;
};

class PiPiMonitor : public PiInteractionMonitor {
    VELTRANE_MODEL_CLASS(PiPiMonitor)
public:
    PiPiMonitor(TreeNode* parent, const BaseCollection& atoms) : PiInteractionMonitor(parent, atoms) {}
    static constexpr double MaxDistance = 5.5, MaxAngleDeviation = 30.0, MaxOffset = 2.0;
    void GetContacts(std::vector<PiContact>& out) const override;
};

class PiCationMonitor : public PiInteractionMonitor {
    VELTRANE_MODEL_CLASS(PiCationMonitor)
public:
    PiCationMonitor(TreeNode* parent, const BaseCollection& atoms) : PiInteractionMonitor(parent, atoms) {}
    static constexpr double MaxDistance = 6.0, MaxOffset = 2.0;
    void GetContacts(std::vector<PiContact>& out) const override;
};

class PiSigmaMonitor : public PiInteractionMonitor {
    VELTRANE_MODEL_CLASS(PiSigmaMonitor)
public:
    PiSigmaMonitor(TreeNode* parent, const BaseCollection& atoms) : PiInteractionMonitor(parent, atoms) {}
    static constexpr double MaxHydrogenDistance = 3.0, MaxCarbonDistance = 4.0, MaxOffset = 2.0,
                            MinAngle = 120.0;
    void GetContacts(std::vector<PiContact>& out) const override;
};

} // namespace Veltrane
