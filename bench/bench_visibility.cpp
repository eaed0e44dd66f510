// Radius selection and whole-tree visibility on synthetic systems of 10^4 to 10^6 atoms, each
// against a floor that does only the work the result needs: a cell-list query over a packed
// coordinate array with the same selection writes, and a bare loop over the nodes writing the same
// visibility fields. "Cold" runs follow a change of the document (made outside the timing),
// "warm" runs repeat the command on the document it left.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/geometry/CellList.h"
#include "selection/CmdSelectByRadius.h"
#include "selection/CmdVisible.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// One radius for the command and its floor, so that both look for the same neighbourhood.
constexpr double kRadius = 5.0;

// Index i names the same atom in atoms and coordinates, and centres holds such indices. The
// vectors are filled once and point into doc's tree, so a benchmark may change selection and
// visibility but must not add, remove or move atoms.
struct System {
    ChemDoc doc;
    std::vector<TreeNode*> nodes;   // every node below the root, in tree order
    std::vector<Atom*> atoms;
    std::vector<Point3d> coordinates;   // the atoms' positions, packed
    std::vector<size_t> centres;        // 1% of the atoms, chosen with a fixed seed
    explicit System(int n)
    {
        Fixtures::AddSyntheticSystem(doc, n);
        const TreeRoot* root = doc.GetTreeRoot();
        // The walk starts at the root's successor, so the root itself is not in nodes and
        // SetAllShown makes no call on it.
        for (TreeNode* node = root->NextInTree(root); node; node = node->NextInTree(root)) nodes.push_back(node);
        atoms = Fixtures::AtomsOf(root);
        for (const Atom* a : atoms) coordinates.push_back(a->GetXYZ());
        std::mt19937 rng(42);
        std::uniform_int_distribution<size_t> pick(0, atoms.size() - 1);
        // For 10000 atoms this draws 100 indices. A draw can repeat, so there may be slightly
        // fewer distinct centres.
        for (size_t i = 0; i < atoms.size() / 100; ++i) centres.push_back(pick(rng));
    }
    // Clears the tree first, because the timed part of the last iteration selected further atoms,
    // which would otherwise act as centres for the command in the next one.
    void SelectCentres()
    {
        doc.GetTreeRoot()->UnSelect(true);
        for (size_t c : centres) atoms[c]->Select(true);
    }
    void SetAllShown(bool shown)
    {
        for (TreeNode* n : nodes) shown ? n->SetVisible(false) : n->SetInvisible(false);
    }
};

// Builds the system of a size at its first use and keeps it until the program ends. Benchmarks of
// one size therefore share a document and inherit the selection and visibility that the last one
// left, so each must set the state it depends on. The unique_ptr keeps a returned reference valid
// when the vector grows.
System& SystemOf(int n)
{
    static std::vector<std::unique_ptr<System>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) == n) return *s;
    systems.push_back(std::make_unique<System>(n));
    return *systems.back();
}

// ---- Select by radius, 1% of the atoms selected, 5 A ----

void BM_CmdSelectByRadius(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    CmdSelectByRadius command(false, kRadius, 0);
    for (auto _ : state) {
        state.PauseTiming();
        sys.SelectCentres();
        state.ResumeTiming();
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareSelectByRadius(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        sys.SelectCentres();
        state.ResumeTiming();
        // Collecting the centres and building the cell list are timed in each iteration, so the
        // floor pays for them too. The list holds the centres alone, and each atom then puts one
        // query to it.
        std::vector<Point3d> centres;
        centres.reserve(sys.centres.size());
        for (size_t c : sys.centres) centres.push_back(sys.coordinates[c]);
        const Geometry::CellList cells(centres, kRadius);
        for (size_t i = 0; i < sys.coordinates.size(); ++i)
            if (cells.AnyWithin(sys.coordinates[i], kRadius)) sys.atoms[i]->Select(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Show All, Hide All ----

template <class Cmd, bool shows>
void CommandOnTree(benchmark::State& state, bool cold)
{
    System& sys = SystemOf(int(state.range(0)));
    Cmd command;
    // Starts from the opposite of what the command produces. In a warm run only the first
    // iteration meets this state; the later ones find the tree as the command left it.
    sys.SetAllShown(!shows);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sys.SetAllShown(!shows);
            state.ResumeTiming();
        }
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    // Items are atoms, although the command deals with the whole tree, so rates can be compared
    // between benchmarks of one size.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <bool shows>
void BareOnTree(benchmark::State& state, bool cold)
{
    System& sys = SystemOf(int(state.range(0)));
    sys.SetAllShown(!shows);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sys.SetAllShown(!shows);
            state.ResumeTiming();
        }
        // Tests before writing, so once the nodes have the wanted state a warm iteration only
        // reads them.
        for (TreeNode* n : sys.nodes)
            if (n->IsVisible() != shows) shows ? n->SetVisible(false) : n->SetInvisible(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The bool must agree with the command, true for showing and false for hiding, since the starting
// state is its opposite.
void BM_CmdShowAllCold(benchmark::State& s) { CommandOnTree<CmdShowAll, true>(s, true); }
void BM_CmdShowAllWarm(benchmark::State& s) { CommandOnTree<CmdShowAll, true>(s, false); }
void BM_BareShowAllCold(benchmark::State& s) { BareOnTree<true>(s, true); }
void BM_BareShowAllWarm(benchmark::State& s) { BareOnTree<true>(s, false); }
void BM_CmdHideAllCold(benchmark::State& s) { CommandOnTree<CmdHideAll, false>(s, true); }
void BM_CmdHideAllWarm(benchmark::State& s) { CommandOnTree<CmdHideAll, false>(s, false); }
void BM_BareHideAllCold(benchmark::State& s) { BareOnTree<false>(s, true); }
void BM_BareHideAllWarm(benchmark::State& s) { BareOnTree<false>(s, false); }

// ---- CmdVisible with nothing selected: hide the tree, show every molecule with its subtree ----

void BM_CmdVisible(benchmark::State& state, bool cold)
{
    System& sys = SystemOf(int(state.range(0)));
    // The radius benchmarks leave atoms selected in the shared document, so the selection is
    // cleared here to get the case with nothing selected.
    sys.doc.GetTreeRoot()->UnSelect(true);
    CmdVisible command;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sys.SetAllShown(false);
            state.ResumeTiming();
        }
        command.Do(&sys.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same fields: every node hidden, then every node shown.
void BM_BareVisible(benchmark::State& state, bool cold)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sys.SetAllShown(false);
            state.ResumeTiming();
        }
        // Two passes, so a warm iteration writes each node twice: it hides what the last one
        // showed, then shows it again. In a cold iteration the nodes are hidden already, and only
        // the second pass writes.
        for (TreeNode* n : sys.nodes)
            if (n->IsVisible()) n->SetInvisible(false);
        for (TreeNode* n : sys.nodes)
            if (!n->IsVisible()) n->SetVisible(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CmdVisibleCold(benchmark::State& s) { BM_CmdVisible(s, true); }
void BM_CmdVisibleWarm(benchmark::State& s) { BM_CmdVisible(s, false); }
void BM_BareVisibleCold(benchmark::State& s) { BM_BareVisible(s, true); }
void BM_BareVisibleWarm(benchmark::State& s) { BM_BareVisible(s, false); }

} // namespace

// Begins with an arrow so that it continues the BENCHMARK expression before it. The sizes are
// 10000, 100000 and 1000000.
#define VELTRANE_SIZES ->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CmdSelectByRadius) VELTRANE_SIZES;
BENCHMARK(BM_BareSelectByRadius) VELTRANE_SIZES;
BENCHMARK(BM_CmdShowAllCold) VELTRANE_SIZES;
BENCHMARK(BM_BareShowAllCold) VELTRANE_SIZES;
BENCHMARK(BM_CmdShowAllWarm) VELTRANE_SIZES;
BENCHMARK(BM_BareShowAllWarm) VELTRANE_SIZES;
BENCHMARK(BM_CmdHideAllCold) VELTRANE_SIZES;
BENCHMARK(BM_BareHideAllCold) VELTRANE_SIZES;
BENCHMARK(BM_CmdHideAllWarm) VELTRANE_SIZES;
BENCHMARK(BM_BareHideAllWarm) VELTRANE_SIZES;
BENCHMARK(BM_CmdVisibleCold) VELTRANE_SIZES;
BENCHMARK(BM_BareVisibleCold) VELTRANE_SIZES;
BENCHMARK(BM_CmdVisibleWarm) VELTRANE_SIZES;
BENCHMARK(BM_BareVisibleWarm) VELTRANE_SIZES;
