#pragma once
// Property monitors: monitors that show a property of their atoms, chains or molecules,
// computed from the present state on every request.
//
// - Centroid: the mean position of the points among its items (atoms and point objects, a bond
//   giving its two atoms).
// - Chirality: the CIP label (R or S) of every stereocentre of its molecule, or of every
//   molecule of the tree, from the 3D coordinates (RDKit's perception).
// - Hydrophobic moments: per amino-acid chain, the sum over its residues of the residue's
//   hydrophobicity (Eisenberg's consensus scale) times the vector from the chain's centre to
//   the residue's C-alpha atom (residues without one, or of another kind, add nothing).
// - Structure: over its atoms (or every atom of the tree): the number of atoms, the average
//   molecular mass (RDKit's atomic weights, with the hydrogens that atoms without enough
//   hydrogen atoms carry implicitly), the sums of formal and of partial charges, and the
//   molecular formula in Hill order.
// - Dipole moment: sum over the molecule's atoms of q_i (r_i - c), q the atoms' partial
//   charges and c the centre of the atoms, in e*A (and in debye).
#include <utility>
#include <vector>

#include "platform/model/annotation/Monitors.h"

namespace Veltrane {

class Atom;
class Chain;
class Molecule;

class CentroidMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(CentroidMonitor)
public:
    CentroidMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId id = Ostrel::NullObjectId);
    // Whether the items give at least two points.
    static bool CanCreate(const BaseCollection& items);
    // The centroid now; false (out unchanged) when no point with finite coordinates is left.
    bool GetCentroid(Geometry::Point3d& out) const;
};

class ChiralityMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(ChiralityMonitor)
public:
    // Over the molecule given, or over every molecule when given the tree root (or another
    // node that is no molecule: the molecules under it).
    explicit ChiralityMonitor(Object* rootOrMolecule);
    // The stereocentres and their labels, in tree order.
    void GetChiralCenters(std::vector<std::pair<Atom*, char>>& out) const;
    // Whether the monitor covers the whole tree rather than its molecule or items.
    bool IsWholeTree() const { return wholeTree_; }
    void SetWholeTree(bool on) { wholeTree_ = on; }

private:
    bool wholeTree_;
};

class HydrophobicMomentsMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(HydrophobicMomentsMonitor)
public:
    // Over every amino-acid chain of the tree.
    explicit HydrophobicMomentsMonitor(TreeNode* root);
    // Over the chains given (other items are ignored).
    HydrophobicMomentsMonitor(TreeNode* root, const BaseCollection& chains);
    // Each chain with its moment vector, in the monitor's order.
    void GetMoments(std::vector<std::pair<Chain*, Geometry::Point3d>>& out) const;
    // Eisenberg's consensus hydrophobicity of a residue name ("ALA", ...); 0 for others.
    static double Hydrophobicity(const CString& residueName);
    // Whether the monitor covers the whole tree rather than its molecule or items.
    bool IsWholeTree() const { return wholeTree_; }
    void SetWholeTree(bool on) { wholeTree_ = on; }

private:
    bool wholeTree_;
};

struct StructureSummary {
    int atoms = 0;
    double mass = 0.0;
    int formalCharge = 0;
    double partialCharge = 0.0;
    CString formula;
};

class StructureMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(StructureMonitor)
public:
    explicit StructureMonitor(TreeNode* root);
    StructureMonitor(TreeNode* root, const BaseCollection& atoms);
    StructureSummary GetSummary() const;
    // Whether the monitor covers the whole tree rather than its molecule or items.
    bool IsWholeTree() const { return wholeTree_; }
    void SetWholeTree(bool on) { wholeTree_ = on; }

private:
    bool wholeTree_;
};

class DipoleMomentMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(DipoleMomentMonitor)
public:
    // Under the molecule, over its atoms. When the molecule asks for computed charges
    // (Molecule::GetAutoCalculateCharges) its Gasteiger charges are computed first.
    explicit DipoleMomentMonitor(Molecule* molecule);
    // The dipole vector in e*A; false (out unchanged) without atoms or with a coordinate or
    // charge that is not finite.
    bool GetDipole(Geometry::Point3d& out) const;
    // Its length in debye (1 e*A = 4.80320 D); NaN when undefined.
    double GetDebye() const;
    static constexpr double DebyePerElectronAngstrom = 4.80320;
};

} // namespace Veltrane
