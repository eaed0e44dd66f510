// Deleting half the atoms of synthetic systems of 10^4 to 10^6 atoms, and taking a molecule
// offline and back, each against a floor.
//
// Delete: every run is a first run on a freshly built system (deleting cannot be repeated on the
// same objects), with every other atom selected. Two layouts: molecules of 100 atoms, and one
// molecule holding every atom (all deletions from one parent: a per-child erase would be
// quadratic there); and molecules of 100 atoms again with the caches emptied before the command.
// Floors: a bare erase-remove over packed arrays of the same atoms and bonds, and the same atoms
// deleted one by one with no command (object destruction alone).
//
// Offline: a molecule of N atoms stored and loaded back, against building the same molecule with
// the fixture builder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/CmdDelete.h"
#include "fixtures/Fixtures.h"
#include "platform/common/Vector.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/model/core/Iterators.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

void SelectEveryOtherAtom(ChemDoc& doc)
{
    bool take = true;
    for (Atom* a : Descendants<Atom>(doc.GetTreeRoot())) {
        if (take) a->Select(false);
        take = !take;
    }
}

// Writes over more memory than the caches hold, so that what the timed part reads comes from
// main memory at every size, as it does anyway for the large systems.
void EvictCaches()
{
    static std::vector<uint64_t> sweep(size_t(96) << 17);   // 96 MB
    for (size_t i = 0; i < sweep.size(); i += 8) sweep[i] += i;
    benchmark::DoNotOptimize(sweep.data());
}

void DeleteHalf(benchmark::State& state, int atomsPerMolecule, bool evict = false)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<ChemDoc>();
        Fixtures::AddSyntheticSystem(*doc, n, atomsPerMolecule > 0 ? atomsPerMolecule : n);
        SelectEveryOtherAtom(*doc);
        CmdDelete command;
        if (evict) EvictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(command.Do(doc.get()));
        state.PauseTiming();
        if (doc->GetTreeRoot()->GetObjectCount(ClassTypes::Atom) != n - (n + 1) / 2) state.SkipWithError("wrong count");
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CmdDeleteHalf(benchmark::State& state) { DeleteHalf(state, 100); }
void BM_CmdDeleteHalfOneParent(benchmark::State& state) { DeleteHalf(state, 0); }
// The same with the caches emptied before the command: the system just built sits in the cache at
// 10^4 atoms but not beyond, and this variant shows the cost per atom once that difference is gone.
void BM_CmdDeleteHalfFromMemory(benchmark::State& state) { DeleteHalf(state, 100, true); }

// The same atoms and bonds as packed arrays: position, element, parent; bond ends.
struct PackedAtom {
    double x, y, z;
    int element;
    int parent;
    bool selected;
};
struct PackedBond {
    int first, second;
};

void BM_BareEraseRemoveHalf(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PackedAtom> atoms(static_cast<size_t>(n));
        std::vector<PackedBond> bonds;
        bonds.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            atoms[size_t(i)] = {1.5 * i, 0.0, 0.0, 6, i / 100, i % 2 == 0};
            if (i % 100 != 0) bonds.push_back({i - 1, i});
        }
        state.ResumeTiming();
        // Bonds with a deleted end go, then the deleted atoms.
        bonds.erase(std::remove_if(bonds.begin(), bonds.end(),
                                   [&](const PackedBond& b) {
                                       return atoms[size_t(b.first)].selected || atoms[size_t(b.second)].selected;
                                   }),
                    bonds.end());
        atoms.erase(std::remove_if(atoms.begin(), atoms.end(), [](const PackedAtom& a) { return a.selected; }), atoms.end());
        benchmark::DoNotOptimize(atoms.data());
        benchmark::DoNotOptimize(bonds.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What deleting the same tree objects costs with no command at all: every other atom deleted
// with its bonds by its destructor, last first (so that each leaves the end of its parent's
// children). The least any deletion of tree objects does: destroy, unlink, free.
void BM_BareDeleteNodesHalf(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<ChemDoc>();
        Fixtures::AddSyntheticSystem(*doc, n, 100);
        std::vector<Atom*> doomed;
        bool take = true;
        for (Atom* a : Descendants<Atom>(doc->GetTreeRoot())) {
            if (take) doomed.push_back(a);
            take = !take;
        }
        state.ResumeTiming();
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OfflineAndInstantiate(benchmark::State& state)
{
    const int n = int(state.range(0));
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, n, n);
    TreeNode* molecule = doc.GetTreeRoot()->GetChild(0);
    for (auto _ : state) {
        if (!OfflineObject(molecule)) state.SkipWithError("offline failed");
        Common::StdVector<Ostrel::ObjectId> ids;
        GetOfflineObjectIds(doc.GetTreeRootId(), ids);
        molecule = InstantiateOfflineObject(ids.GetAt(0));
        if (!molecule) state.SkipWithError("instantiate failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference for the round trip: building the same molecule with the fixture builder.
void BM_BuildMoleculeWithFixture(benchmark::State& state)
{
    const int n = int(state.range(0));
    ChemDoc doc;
    for (auto _ : state) {
        Fixtures::AddSyntheticSystem(doc, n, n);
        state.PauseTiming();
        TreeNode::DeleteSubtrees({doc.GetTreeRoot()->GetChild(0)});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CmdDeleteHalf)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmdDeleteHalfFromMemory)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmdDeleteHalfOneParent)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEraseRemoveHalf)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDeleteNodesHalf)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfflineAndInstantiate)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMoleculeWithFixture)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
