#pragma once
// A document holding a synthetic system, with its atoms in tree order, for the benchmarks.
#include <vector>

#include "fixtures/Fixtures.h"

namespace Bench {

struct AtomSystem {
    Veltrane::ChemDoc doc;
    std::vector<Veltrane::Atom*> atoms;
    explicit AtomSystem(int n)
    {
        Fixtures::AddSyntheticSystem(doc, n);
        atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    }
};

} // namespace Bench
