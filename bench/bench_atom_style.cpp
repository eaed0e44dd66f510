// The atom display style and an atom colour scheme applied to a synthetic system, each against
// a bare loop over the same atoms that writes the same fields.
//
// Each command is timed three ways: warm (the same call again on an unchanged document, so kept
// answers serve), cold (the first call after a change of selection: one atom selected and
// deselected again, so nothing kept about the selection serves) and cold after a change of shape
// (a node added and deleted, so the root's dense index of atoms is rebuilt too).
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

enum Temperature { Warm = 0, Cold = 1, ColdShape = 2 };

System& SystemOf(int n)
{
    static std::vector<std::unique_ptr<System>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) == n) return *s;
    systems.push_back(std::make_unique<System>(n));
    return *systems.back();
}

// The change before a cold call.
void Change(System& sys, int temperature)
{
    if (temperature == Cold) {
        sys.atoms.front()->Select(false);
        sys.atoms.front()->UnSelect(false);
    } else if (temperature == ColdShape) {
        delete new TreeNode(sys.doc.GetTreeRoot());
    }
}

void RunCommand(benchmark::State& state, const char* text)
{
    System& sys = SystemOf(int(state.range(0)));
    const int temperature = int(state.range(1));
    std::unique_ptr<CmdDisplayStyleAtom> command(CmdDisplayStyleAtom::Create(text));
    command->Do(&sys.doc);
    for (auto _ : state) {
        Change(sys, temperature);
        benchmark::DoNotOptimize(command->Do(&sys.doc));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AtomStyleCommand(benchmark::State& state) { RunCommand(state, "BallandStick"); }
void BM_ElementSchemeCommand(benchmark::State& state) { RunCommand(state, "ColorScheme Element"); }

// The platform's target query alone (applicable atoms), which both commands make once per run.
void BM_ApplicableAtomsQuery(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    const int temperature = int(state.range(1));
    for (auto _ : state) {
        Change(sys, temperature);
        OrdCollection targets;
        sys.doc.GetTreeRoot()->GetApplicableObjects(targets, Atom::classType, false);
        benchmark::DoNotOptimize(targets.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor of the query: the same atoms gathered from a packed array.
void BM_BareLoopApplicableAtoms(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        OrdCollection targets;
        targets.Reserve(sys.atoms.size());
        for (Atom* a : sys.atoms) targets.Add(a);
        benchmark::DoNotOptimize(targets.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoopAtomStyle(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        for (Atom* a : sys.atoms) a->SetDisplayStyle(Atom::StyleBallAndStick);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoopElementColors(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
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

#define COMMAND_CASES ArgsProduct({{10000, 100000, 1000000}, {Warm, Cold, ColdShape}})->ArgNames({"atoms", "cold"})->Unit(benchmark::kMillisecond)
#define FLOOR_CASES RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_AtomStyleCommand)->COMMAND_CASES;
BENCHMARK(BM_BareLoopAtomStyle)->FLOOR_CASES;
BENCHMARK(BM_ElementSchemeCommand)->COMMAND_CASES;
BENCHMARK(BM_BareLoopElementColors)->FLOOR_CASES;
BENCHMARK(BM_ApplicableAtomsQuery)->COMMAND_CASES;
BENCHMARK(BM_BareLoopApplicableAtoms)->FLOOR_CASES;
