// Asking and applying a distance monitor over two selected atoms of a large document, against
// a bare loop over the same objects doing the same reads and writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "monitors/CmdDistanceMonitor.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Monitors.h"
#include "fixtures/Fixtures.h"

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

void BM_DistanceMonitorSuitableAndApplied(benchmark::State& state)
{
    MeasuredDocument d(int(state.range(0)));
    for (auto _ : state) {
        d.SelectPair();
        CmdDistanceMonitor command;
        if (command.IsSuitable(&d.doc) && d.doc.ApplyCommand(command)) delete command.GetMonitor(d.doc.GetTreeRoot());
        d.doc.ClearHistory();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One walk counts the selected atoms and bonds and collects the visible selection; the monitor
// is made over it; one more walk clears the selection.
void BM_BareLoopDistanceMonitor(benchmark::State& state)
{
    MeasuredDocument d(int(state.range(0)));
    TreeRoot* root = d.doc.GetTreeRoot();
    for (auto _ : state) {
        d.SelectPair();
        int atoms = 0, bonds = 0;
        OrdCollection picked;
        for (TreeNode* n = root->NextInTree(root); n; n = n->NextInTree(root)) {
            if (!n->IsSelected()) continue;
            if (n->IsA(Atom::classType)) ++atoms;
            if (n->IsA(Bond::classType)) ++bonds;
            if (n->IsVisible()) picked.Add(n);
        }
        if (atoms <= 2 && bonds <= 1 && DistanceMonitor::CanCreate(picked)) {
            auto* monitor = new DistanceMonitor(picked.FindCommonAncestor(), picked);
            for (TreeNode* n = root->NextInTree(root); n; n = n->NextInTree(root)) n->UnSelect(false);
            delete monitor;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DistanceMonitorSuitableAndApplied)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopDistanceMonitor)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
