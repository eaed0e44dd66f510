// Selection and view fitting on synthetic systems of 10^4 to 10^6 atoms, each against a bare
// loop over the same objects doing the same writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/CmdFitView.h"
#include "platform/model/core/Iterators.h"
#include "selection/CmdSelect.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

struct System {
    ChemDoc doc;
    std::vector<TreeNode*> nodes;   // every node below the root, in tree order
    std::vector<Atom*> atoms;
    OIV::Array atomRefs;
    explicit System(int n)
    {
        Fixtures::AddSyntheticSystem(doc, n);
        const TreeRoot* root = doc.GetTreeRoot();
        for (TreeNode* node = root->NextInTree(root); node; node = node->NextInTree(root)) nodes.push_back(node);
        atoms = Fixtures::AtomsOf(root);
        for (Atom* a : atoms) atomRefs.Add(a);
    }
};

// One system per size, kept across benchmarks (building 10^6 atoms is slow).
System& SystemOf(int n)
{
    static std::vector<std::unique_ptr<System>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) == n) return *s;
    systems.push_back(std::make_unique<System>(n));
    return *systems.back();
}

// The change before a cold call: nothing kept about selection (argument 1) or about the tree's
// shape (argument 2) serves; argument 0 runs warm.
void Change(System& sys, int temperature)
{
    if (temperature == 1) {
        sys.atoms.front()->Select(false);
        sys.atoms.front()->UnSelect(false);
    } else if (temperature == 2) {
        delete new TreeNode(sys.doc.GetTreeRoot());
    }
}

// Select all changes the selection itself, so every call after the first is a first call after
// a change of selection.
void BM_CmdSelectAll(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    CmdSelectAll command;
    for (auto _ : state) {
        Change(sys, int(state.range(1)));
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareSelectAll(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        for (TreeNode* n : sys.nodes) n->UnSelect(false);
        for (TreeNode* n : sys.nodes) n->Select(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CmdSelectTargets(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    CmdSelect command(sys.atomRefs, false, false);
    for (auto _ : state) {
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareSelectTargets(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        for (TreeNode* n : sys.nodes) n->UnSelect(false);
        for (Atom* a : sys.atoms) a->Select(true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CmdFitView(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    sys.doc.GetTreeRoot()->UnSelect(true);
    CmdFitView command;
    for (auto _ : state) {
        Change(sys, int(state.range(1)));
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The box of the atoms under the view matrix, the re-centred matrix and the view size: the same
// objects the command reads (every geometric node, here the atoms), from a packed array.
void BM_BareFitView(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        const Geometry::Matrix4x4& view = sys.doc.GetMatrix();
        Point3d lo = Point3d::Largest(), hi = Point3d::Smallest();
        for (const Atom* a : sys.atoms) {
            const Point3d p = view.Transform(a->GetXYZ());
            lo = Point3d::Min(lo, p);
            hi = Point3d::Max(hi, p);
        }
        Geometry::Matrix4x4 t;
        t.SetTranslation(-((lo + hi) * 0.5));
        sys.doc.SetMatrix(view * t);
        sys.doc.SetViewSize(std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) + 5.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

#define COMMAND_CASES ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})->ArgNames({"atoms", "cold"})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CmdSelectAll)->COMMAND_CASES;
BENCHMARK(BM_BareSelectAll)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmdSelectTargets)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSelectTargets)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmdFitView)->COMMAND_CASES;
BENCHMARK(BM_BareFitView)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
