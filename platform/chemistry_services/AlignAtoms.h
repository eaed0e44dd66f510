#pragma once
#include "platform/model/core/Collections.h"

namespace Veltrane {

// Rigid superposition along tethers. Each tether (any Monitor) ties its first item, the
// reference, to each of its other items. Every molecule that holds such other items is moved as
// one rigid body (all its 3D objects) so that the sum of squared distances between its items and
// their references is least: a translation for one or two pairs, a rotation and translation
// (RDKit's AlignPoints, no reflection) for three or more. Molecules are moved in the order their
// first pair comes; items that are gone, not 3D, or in no molecule are skipped, and so is a pair
// whose reference lies in the molecule being moved.
class AlignAtoms {
public:
    explicit AlignAtoms(bool flag = true) : flag_(flag) {}
    void SetApplyTo(const OrdCollection& tethers) { tethers_ = tethers; }
    // The number of molecules moved.
    int Align();
    bool GetFlag() const { return flag_; }

private:
    bool flag_;
    OrdCollection tethers_;
};

} // namespace Veltrane
