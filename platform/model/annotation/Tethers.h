#pragma once
// Tethers and rotatable-bond monitors.
//
// A tether (TupleMonitor) ties objects of different molecules together: each item after the
// first is held at its target, its distance to the first item when it joined the tether. The
// tether reports the present distances and their targets; its lines (drawn from the first item
// to each other one) are off until switched on.
//
// A protein tether ties residue ranges of protein chains: its items are atoms, residues or
// chains of two or more molecules. The residue ranges between two molecules are the residues
// of each molecule that the items reach (an atom its residue, a residue itself, a chain its
// residues), each once in tree order, paired by position up to the shorter of the two lists.
//
// A rotatable-bond monitor watches the torsion o1-a-b-o2 about the bond a-b (items 0 to 3; items
// 1 and 2 are the bond's atoms) and measures it as a dihedral in degrees.
#include <limits>
#include <vector>

#include "platform/model/annotation/Monitors.h"

namespace Veltrane {

class Atom;
class Molecule;

class TupleMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(TupleMonitor)
public:
    TupleMonitor(Object* parent, const BaseCollection& items);
    ~TupleMonitor() override;
    // At least two items, every item a Geometric object inside a molecule, and no two in one
    // molecule.
    static bool CanCreate(const BaseCollection& items);

    bool GetDisplayLines() const { return displayLines_; }
    void SetDisplayLines(bool on) { displayLines_ = on; }

    // Item i's distance to item 0 now, and its target; NaN when either is gone (and for i 0).
    double GetDistance(int i) const;
    double GetTarget(int i) const;
    // The target recorded for item i as it stands (NaN when none), and the whole list restored
    // in item order (the stored form: entries beyond the items are dropped).
    double GetStoredTarget(int i) const { return i >= 0 && size_t(i) < targets_.size() ? targets_[size_t(i)] : kNoTarget; }
    void RestoreTargets(std::vector<double> targets);
    static constexpr double kNoTarget = std::numeric_limits<double>::quiet_NaN();

protected:
    void OnItemAdded(Object* item) override;

private:
    std::vector<double> targets_;
    bool displayLines_ = false;
};

// Not a TupleMonitor by class type: the tether commands and toggles tell the two kinds apart.
class ProteinTetherMonitor : public TupleMonitor {
    VELTRANE_MODEL_CLASS(ProteinTetherMonitor)
public:
    ProteinTetherMonitor(Object* parent, const BaseCollection& items);
    // Items that are atoms, residues or chains inside molecules, from at least two molecules.
    static bool CanCreate(const BaseCollection& items);
    // The paired residue ranges between the two molecules (see the file comment); false, with
    // both outputs left empty, when either molecule has no residue among them.
    bool GetResidueRanges(const Molecule* first, const Molecule* second, OrdCollection& firstResidues,
                          OrdCollection& secondResidues) const;
};

class RotatableBondMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(RotatableBondMonitor)
public:
    RotatableBondMonitor(Object* parent, Atom* outer1, Atom* a, Atom* b, Atom* outer2);
    // The torsion in degrees, (-180, 180]; NaN when an atom is gone or the torsion is undefined.
    double GetValue() const;
};

} // namespace Veltrane
