// The atom display style and an atom colour scheme applied to a synthetic system, each against
// a bare loop over the same atoms that writes the same fields.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSystem.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "styles/CmdDisplayStyleAtom.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleAtom;

namespace {

using System = Bench::AtomSystem;

void RunCommand(benchmark::State& state, const char* text)
{
    System sys(int(state.range(0)));
    std::unique_ptr<CmdDisplayStyleAtom> command(CmdDisplayStyleAtom::Create(text));
    for (auto _ : state) {
        benchmark::DoNotOptimize(command->Do(&sys.doc));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AtomStyleCommand(benchmark::State& state) { RunCommand(state, "BallandStick"); }

// The platform's target query alone (applicable atoms), which both commands make once per run.
void BM_ApplicableAtomsQuery(benchmark::State& state)
{
    System sys(int(state.range(0)));
    for (auto _ : state) {
        OrdCollection targets;
        sys.doc.GetTreeRoot()->GetApplicableObjects(targets, Atom::classType, false);
        benchmark::DoNotOptimize(targets.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoopAtomStyle(benchmark::State& state)
{
    System sys(int(state.range(0)));
    for (auto _ : state) {
        for (Atom* a : sys.atoms) a->SetDisplayStyle(Atom::StyleBallAndStick);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ElementSchemeCommand(benchmark::State& state) { RunCommand(state, "ColorScheme Element"); }

void BM_BareLoopElementColors(benchmark::State& state)
{
    System sys(int(state.range(0)));
    const ColorSchemeWrapper holder(ColorSchemeElement{});
    for (auto _ : state) {
        for (Atom* a : sys.atoms) {
            a->SetColor(a->GetElement()->GetColor());
            a->SetColorSchemeWrapper(holder);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AtomStyleCommand)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopAtomStyle)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplicableAtomsQuery)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementSchemeCommand)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopElementColors)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
