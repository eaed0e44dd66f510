// Selecting every atom of a synthetic system by a tree walk, against a bare loop over the same
// atoms that writes the same flag.
#include <benchmark/benchmark.h>

#include "bench/BenchSystem.h"
#include "platform/model/core/Iterators.h"

using namespace Veltrane;

namespace {

using System = Bench::AtomSystem;

void BM_TreeWalkSelectAtoms(benchmark::State& state)
{
    System sys(int(state.range(0)));
    for (auto _ : state) {
        DescendentIterator it(sys.doc.GetTreeRoot(), Atom::classType);
        while (Object* o = it.GetNext()) static_cast<Atom*>(o)->Select(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoopSelectAtoms(benchmark::State& state)
{
    System sys(int(state.range(0)));
    for (auto _ : state) {
        for (Atom* a : sys.atoms) a->Select(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_TreeWalkSelectAtoms)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopSelectAtoms)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
