// Setting and reading a property of every atom through the object-path property commands, against a
// bare loop keeping the same values in a hash map keyed by object. "Cold" makes a new command
// (it identifies its objects on the first run); "warm" runs one command again.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchSystem.h"
#include "properties/CmdProperty.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Returns the system with n atoms, building it on first request and keeping it for the later
// benchmarks, so properties set by one remain on the atoms for the next. The unique_ptr keeps
// returned references valid when the vector grows. AtomSystem(n) must hold exactly n atoms, or the
// size test would miss it and build another on each call.
Bench::AtomSystem& SystemOf(int n)
{
    static std::vector<std::unique_ptr<Bench::AtomSystem>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) == n) return *s;
    systems.push_back(std::make_unique<Bench::AtomSystem>(n));
    return *systems.back();
}

// Builds the command inside the loop, so reading the path and finding the atoms are timed along
// with the writes. From the second iteration on, the atoms already carry 1.5 and the same value is
// set again.
void BM_SetPropertyCold(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        CmdSetProperty set("Atom:charge=1.5");
        set.Do(&sys.doc);
        benchmark::DoNotOptimize(set.GetChangeCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same with the tree's shape changed just before (children reordered in place), so that the
// document's indexes are built again.
void BM_SetPropertyColdReshaped(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    TreeNode* molecule = sys.atoms.front()->GetParent();
    // Holds the identity order, for example 0, 1, 2 for three children, so the reorder below
    // leaves each child in its place and the atoms stay the same from one iteration to the next.
    std::vector<int> order(size_t(molecule->GetNumChildren()));
    std::iota(order.begin(), order.end(), 0);
    for (auto _ : state) {
        // The reorder sits inside the timed loop, so its own cost is part of the result.
        molecule->ReorderChildren(order);
        CmdSetProperty set("Atom:charge=1.5");
        set.Do(&sys.doc);
        benchmark::DoNotOptimize(set.GetChangeCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SetPropertyWarm(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    CmdSetProperty set("Atom:charge=1.5");
    // This untimed run lets the command identify its objects before the loop starts; without it
    // the first timed iteration would be a cold one.
    set.Do(&sys.doc);
    for (auto _ : state) {
        set.Do(&sys.doc);
        benchmark::DoNotOptimize(set.GetChangeCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareSetInHashMap(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    std::unordered_map<const Object*, std::string> values;
    for (auto _ : state) {
        // Emptying the map makes each iteration insert every atom anew, which pairs this loop with
        // the cold command; the warm variant below leaves the entries in place.
        values.clear();
        for (const Atom* a : sys.atoms) values[a] = "1.5";
        benchmark::DoNotOptimize(values.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareSetInHashMapWarm(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    std::unordered_map<const Object*, std::string> values;
    // Puts every key in the map beforehand, so the timed loop only finds entries and assigns over
    // their values, with no insertions.
    for (const Atom* a : sys.atoms) values[a] = "0";
    for (auto _ : state) {
        for (const Atom* a : sys.atoms) values[a] = "1.5";
        benchmark::DoNotOptimize(values.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GetPropertyCold(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    // Sets the charge outside the timing, so the read has a value to find on each atom even when
    // this benchmark runs alone.
    CmdSetProperty("Atom:charge=1.5").Do(&sys.doc);
    for (auto _ : state) {
        CmdGetProperty get("Atom:charge", true);
        get.Do(&sys.doc);
        benchmark::DoNotOptimize(get.GetPropertyList().GetSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareGetFromHashMap(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    std::unordered_map<const Object*, std::string> values;
    for (const Atom* a : sys.atoms) values[a] = "1.5";
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> list;
        // Builds the identity text of each atom and copies its value, so the floor also pays for
        // the strings of a result list. The lookup finds an existing key, since the map was filled
        // from the same atoms.
        for (const Atom* a : sys.atoms) list.emplace_back(CmdGetProperty::GetIdentity(*a).str(), values[a]);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Starts with an arrow because it continues the expression that BENCHMARK yields; the semicolon is
// left to each use.
#define SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SetPropertyCold) SIZES;
BENCHMARK(BM_SetPropertyColdReshaped) SIZES;
BENCHMARK(BM_SetPropertyWarm) SIZES;
BENCHMARK(BM_BareSetInHashMap) SIZES;
BENCHMARK(BM_BareSetInHashMapWarm) SIZES;
BENCHMARK(BM_GetPropertyCold) SIZES;
BENCHMARK(BM_BareGetFromHashMap) SIZES;
