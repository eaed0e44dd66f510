#pragma once
// Contact monitors: monitors that search for atom pairs in contact rather than measure fixed
// items. Each is made over the whole tree (every atom under the tree root, as it stands when
// asked) or over a set of atoms (its items), and answers from the present coordinates on every
// request. The pair searches go through a cell list (Geometry::CellList), so a search is
// linear in the atoms; atoms whose coordinates are not finite are never in contact. Items that
// were deleted are simply no longer taken in.
//
// - Bumps: two atoms closer than a fraction (0.8 by default) of the sum of their van der Waals
//   radii (the element table's), neither bonded to each other nor both bonded to one atom.
// - Hydrogen bonds: donors and acceptors as RDKit's base feature set perceives them
//   (MoleculePerception). A hydrogen atom bonded to a donor D gives D-H...A when H...A is at
//   most 2.5 A, the angle D-H...A is at least 120 degrees and A is not D and not bonded to H.
//   A donor whose hydrogens are not atoms of the model (a structure without hydrogens) gives
//   D...A when the two heavy atoms are at most 3.5 A apart and neither bonded nor both bonded
//   to one atom.
// - Neighbours: atoms not among the items within 4 A of an item atom.
// - C-alpha contacts: C-alpha atoms (the "CA" atoms of amino acids) of different molecules at
//   most 8 A apart.
// "Intermolecular only" keeps the pairs whose atoms lie in different molecules (bumps) or in
// different molecules or chains (hydrogen bonds, neighbours).
//
// Over a set of atoms, the bump and C-alpha monitors by default take in the pairs between the
// set and the rest of the tree too (a ligand's bumps with its receptor); the hydrogen-bond
// monitor takes the pairs with at least one end in the set, those with both ends in it only when
// internal bonds are shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/model/annotation/Monitors.h"

namespace Veltrane {

class Atom;
class TreeRoot;

// One contact: two atoms (for a hydrogen bond the donor and the acceptor), the hydrogen of a
// hydrogen bond (null for the heavy-atom kind or another contact) and the distance measured
// (H...A for a hydrogen bond with its hydrogen, else between the two atoms).
struct AtomContact {
    Atom* first = nullptr;
    Atom* second = nullptr;
    Atom* hydrogen = nullptr;
    double distance = 0.0;
};

namespace detail {
struct ContactCache;
}

// What the contact monitors share: the atoms they search and the cached topology.
class ContactMonitor : public Monitor {
public:
    ~ContactMonitor() override;
    // Whether the monitor searches the whole tree rather than its items.
    bool IsWholeTree() const { return wholeTree_; }
    // Sets the scope (the stored form restores it on a monitor made over no atoms).
    void SetWholeTree(bool on);
    // The contacts as the atoms stand now, sorted by the tree order of their atoms.
    virtual void GetContacts(std::vector<AtomContact>& out) const = 0;
    int GetNumContacts() const;

protected:
    ContactMonitor(TreeNode* parent, const BaseCollection* atoms);
    // The atoms searched: every atom of the tree for a whole-tree monitor, else the item atoms
    // and (with `withSurroundings`) every other atom of the tree, flagged as outside the set.
    // Cached while the tree keeps its shape and the items stay.
    const detail::ContactCache& Atoms(bool withSurroundings) const;

    bool wholeTree_;
    mutable std::unique_ptr<detail::ContactCache> cache_;
};

class BumpMonitor : public ContactMonitor {
    VELTRANE_MODEL_CLASS(BumpMonitor)
public:
    // Over the whole tree under `root`.
    explicit BumpMonitor(TreeNode* root);
    // Over `atoms` (the atom members are kept); with `withSurroundings` the bumps between them
    // and the rest of the tree count as well.
    BumpMonitor(TreeNode* root, const BaseCollection& atoms, bool withSurroundings);
    ~BumpMonitor() override;

    void ShowIntermolecularBumpsOnly(bool on) { intermolecularOnly_ = on; }
    bool GetShowIntermolecularBumpsOnly() const { return intermolecularOnly_; }
    void SetBumpFraction(double fraction) { fraction_ = fraction; }
    double GetBumpFraction() const { return fraction_; }
    bool GetWithSurroundings() const { return withSurroundings_; }
    void SetWithSurroundings(bool on) { withSurroundings_ = on; }

    void GetContacts(std::vector<AtomContact>& out) const override;

private:
    double fraction_ = 0.8;
    bool withSurroundings_ = true;
    bool intermolecularOnly_ = false;
};

class HBondMonitor : public ContactMonitor {
    VELTRANE_MODEL_CLASS(HBondMonitor)
public:
    explicit HBondMonitor(TreeNode* root);
    // Over `atoms`; with `internalOnly` only the bonds with both ends among them count.
    HBondMonitor(TreeNode* root, const BaseCollection& atoms, bool internalOnly);
    ~HBondMonitor() override;

    void ShowIntermolecularOnly(bool on) { intermolecularOnly_ = on; }
    bool GetShowIntermolecularOnly() const { return intermolecularOnly_; }
    // Bonds with both ends in the set (a monitor over a set of atoms).
    void SetDisplayInternalHBonds(bool on) { displayInternal_ = on; }
    bool GetDisplayInternalHBonds() const { return displayInternal_; }
    bool GetInternalOnly() const { return internalOnly_; }
    void SetInternalOnly(bool on) { internalOnly_ = on; }

    static constexpr double MaxHydrogenAcceptor = 2.5;
    static constexpr double MaxDonorAcceptor = 3.5;
    static constexpr double MinDonorHydrogenAcceptorAngle = 120.0;

    // first: the donor, second: the acceptor.
    void GetContacts(std::vector<AtomContact>& out) const override;

private:
    bool internalOnly_ = false;
    bool intermolecularOnly_ = false;
    bool displayInternal_ = false;
};

class NeighborMonitor : public ContactMonitor {
    VELTRANE_MODEL_CLASS(NeighborMonitor)
public:
    NeighborMonitor(TreeNode* root, const BaseCollection& atoms);
    ~NeighborMonitor() override;
    void SetIntermolecularOnly(bool on) { intermolecularOnly_ = on; }
    bool GetIntermolecularOnly() const { return intermolecularOnly_; }
    void SetCutoff(double cutoff) { cutoff_ = cutoff; }
    double GetCutoff() const { return cutoff_; }
    // first: the item atom, second: its neighbour.
    void GetContacts(std::vector<AtomContact>& out) const override;
    // The neighbour atoms, each once, in tree order.
    void GetNeighbors(std::vector<Atom*>& out) const;

private:
    double cutoff_ = 4.0;
    bool intermolecularOnly_ = false;
};

class CAlphaMonitor : public ContactMonitor {
    VELTRANE_MODEL_CLASS(CAlphaMonitor)
public:
    explicit CAlphaMonitor(TreeNode* root);
    CAlphaMonitor(TreeNode* root, const BaseCollection& atoms, bool withSurroundings);
    ~CAlphaMonitor() override;
    void SetCutoff(double cutoff) { cutoff_ = cutoff; }
    double GetCutoff() const { return cutoff_; }
    bool GetWithSurroundings() const { return withSurroundings_; }
    void SetWithSurroundings(bool on) { withSurroundings_ = on; }
    void GetContacts(std::vector<AtomContact>& out) const override;

private:
    double cutoff_ = 8.0;
    bool withSurroundings_ = true;
};

} // namespace Veltrane
