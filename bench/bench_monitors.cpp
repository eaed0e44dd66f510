// Asking and applying a distance monitor over two selected atoms of a large document. The cost
// must be that of the selection: the floor reads the two atoms, makes the monitor over them and
// clears their flags, O(1) whatever the document.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/Fixtures.h"
#include "monitors/CmdDistanceMonitor.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Iterators.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

struct MeasuredDocument {
    ChemDoc doc;
    Atom* first;
    Atom* second;
    explicit MeasuredDocument(int atoms)
    {
        Fixtures::AddSyntheticSystem(doc, atoms, 100);
        DescendentIterator it(doc.GetTreeRoot(), Atom::classType);
        first = static_cast<Atom*>(it.GetNext());
        second = static_cast<Atom*>(it.GetNext());
    }
    void SelectPair()
    {
        first->Select(false);
        second->Select(false);
    }
};

MeasuredDocument& DocumentOf(int n)
{
    static std::vector<std::unique_ptr<MeasuredDocument>> documents;
    for (auto& d : documents)
        if (d->doc.GetTreeRoot()->GetObjectCount(Atom::classType) == n) return *d;
    documents.push_back(std::make_unique<MeasuredDocument>(n));
    return *documents.back();
}

// Cold: the pair is selected again before each question, so nothing kept serves.
void BM_DistanceMonitorSuitableCold(benchmark::State& state)
{
    MeasuredDocument& d = DocumentOf(int(state.range(0)));
    CmdDistanceMonitor command;
    for (auto _ : state) {
        d.SelectPair();
        benchmark::DoNotOptimize(command.IsSuitable(&d.doc));
    }
    d.doc.GetTreeRoot()->UnSelect(true);
}

// Warm: the same question again on an unchanged document.
void BM_DistanceMonitorSuitableWarm(benchmark::State& state)
{
    MeasuredDocument& d = DocumentOf(int(state.range(0)));
    d.SelectPair();
    CmdDistanceMonitor command;
    for (auto _ : state) benchmark::DoNotOptimize(command.IsSuitable(&d.doc));
    d.doc.GetTreeRoot()->UnSelect(true);
}

// Select the pair, ask, apply (the run clears the selection) and undo by deleting the monitor.
void BM_DistanceMonitorSuitableAndApplied(benchmark::State& state)
{
    MeasuredDocument& d = DocumentOf(int(state.range(0)));
    for (auto _ : state) {
        d.SelectPair();
        CmdDistanceMonitor command;
        if (command.IsSuitable(&d.doc) && d.doc.ApplyCommand(command)) delete command.GetMonitor(d.doc.GetTreeRoot());
        d.doc.ClearHistory();
        benchmark::ClobberMemory();
    }
}

// The floor: the two selected atoms are checked, the monitor made over them and deleted, their
// flags cleared.
void BM_FloorDistanceMonitor(benchmark::State& state)
{
    MeasuredDocument& d = DocumentOf(int(state.range(0)));
    for (auto _ : state) {
        d.SelectPair();
        OrdCollection picked;
        for (Atom* a : {d.first, d.second})
            if (a->IsSelected() && a->IsVisible()) picked.Add(a);
        if (DistanceMonitor::CanCreate(picked)) {
            auto* monitor = new DistanceMonitor(picked.FindCommonAncestor(), picked);
            d.first->UnSelect(false);
            d.second->UnSelect(false);
            delete monitor;
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

#define MONITOR_SIZES RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_DistanceMonitorSuitableCold)->MONITOR_SIZES;
BENCHMARK(BM_DistanceMonitorSuitableWarm)->MONITOR_SIZES;
BENCHMARK(BM_DistanceMonitorSuitableAndApplied)->MONITOR_SIZES;
BENCHMARK(BM_FloorDistanceMonitor)->MONITOR_SIZES;
