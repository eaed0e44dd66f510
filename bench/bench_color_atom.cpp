// The atom colouring command by element and by a property colour map over every atom, against a
// bare loop over the same atoms computing the same colours and writing them with the scheme.
// "Cold" runs a new command after the selection changed (the applicable atoms are found again);
// "warm" runs the same command again on the unchanged document. The floor of the element colours
// is BM_BareLoopElementColors of bench_atom_style.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSystem.h"
#include "coloring/CmdColorAtom.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

Bench::AtomSystem& SystemOf(int n)
{
    static std::vector<std::unique_ptr<Bench::AtomSystem>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) == n) return *s;
    systems.push_back(std::make_unique<Bench::AtomSystem>(n));
    for (size_t i = 0; i < systems.back()->atoms.size(); ++i)
        systems.back()->atoms[i]->SetProperty("score", double(i % 100));
    return *systems.back();
}

std::unique_ptr<CmdColorAtom> MakeCommand(bool byProperty)
{
    if (byProperty) return std::make_unique<CmdColorAtom>("score", Coloring::SpectrumBlueRed, 0, 0.0f, 99.0f, false);
    return std::make_unique<CmdColorAtom>(Coloring::AtomElement);
}

void Cold(benchmark::State& state, bool byProperty)
{
    auto& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        sys.atoms[0]->Select(false);  // a change: kept query answers are dropped
        sys.atoms[0]->UnSelect(false);
        auto command = MakeCommand(byProperty);
        state.ResumeTiming();
        benchmark::DoNotOptimize(command->Do(&sys.doc));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Warm(benchmark::State& state, bool byProperty)
{
    auto& sys = SystemOf(int(state.range(0)));
    auto command = MakeCommand(byProperty);
    command->Do(&sys.doc);
    for (auto _ : state) benchmark::DoNotOptimize(command->Do(&sys.doc));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ColorAtomElementCold(benchmark::State& state) { Cold(state, false); }
void BM_ColorAtomElementWarm(benchmark::State& state) { Warm(state, false); }
void BM_ColorAtomPropertyCold(benchmark::State& state) { Cold(state, true); }
void BM_ColorAtomPropertyWarm(benchmark::State& state) { Warm(state, true); }

void BM_BarePropertyColors(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    const ColorMapParameters map("Blue-Red", false, 0.0, 99.0, 0);
    const ColorSchemeWrapper holder(ColorMapColorScheme("score", map));
    for (auto _ : state) {
        for (Atom* a : sys.atoms) {
            double v = 0;
            Common::Color c;
            if (a->GetProperty("score", v)) map.MapValue(v, c);
            a->SetColor(c);
            a->SetColorSchemeWrapper(holder);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ColorAtomElementCold) SIZES;
BENCHMARK(BM_ColorAtomElementWarm) SIZES;
BENCHMARK(BM_ColorAtomPropertyCold) SIZES;
BENCHMARK(BM_ColorAtomPropertyWarm) SIZES;
BENCHMARK(BM_BarePropertyColors) SIZES;
