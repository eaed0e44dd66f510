#pragma once
#include <vector>

#include "platform/model/core/OIV.h"

namespace Veltrane {

class BaseCollection;

// References sorted by object number. Compress drops duplicates, references that no longer
// resolve, and references to objects that lie under another listed object (the listed ancestor
// stands for its subtree), so that acting on each remaining object with its subtree touches
// every node once.
class SortedOIVArray {
public:
    explicit SortedOIVArray(const OIV::Array& references);
    // Returns how many references were dropped.
    int Compress();
    void GetOIVArray(OIV::Array& out) const;
    int GetSize() const { return int(refs_.size()); }

private:
    std::vector<OIV> refs_;
};

// The molecules that are or contain the referenced objects, each once, in the order first met;
// returns how many were added.
int FindAncestorMolecules(const TreeRoot* root, const OIV::Array& objects, BaseCollection& molecules);

} // namespace Veltrane
