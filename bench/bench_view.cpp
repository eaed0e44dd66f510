// Tiling molecules and fitting the view to a binding site on 10^2 to 10^4 molecules of 100 atoms,
// each against a bare loop over packed coordinates doing the work the result needs (the box and
// centre of each molecule; for tiling also the moved coordinates). "Cold" makes a new command
// after a change of the tree's selection; "warm" runs one command again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/model/molecules/BindingSite.h"
#include "view/CmdCamera.h"
#include "view/CmdRLXFitViewToInterest.h"
#include "view/CmdTileMolecules.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

constexpr int kAtomsPerMolecule = 100;

struct System {
    ChemDoc doc;
    std::vector<Atom*> atoms;
    std::vector<Point3d> packed;   // the coordinates, molecule after molecule
    explicit System(int molecules)
    {
        Fixtures::AddSyntheticSystem(doc, molecules * kAtomsPerMolecule, kAtomsPerMolecule);
        atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
        // A binding site of two points in the last molecule.
        TreeNode* last = doc.GetTreeRoot()->GetChildren().back();
        auto* site = new BindingSite(last);
        for (int i = 0; i < 2; ++i) (new BindingSitePoint(site))->SetXYZ(atoms.back()->GetXYZ() + Point3d(i, 0, 0));
        for (Atom* a : atoms) packed.push_back(a->GetXYZ());
    }
};

System& SystemOf(int molecules)
{
    static std::vector<std::pair<int, std::unique_ptr<System>>> systems;
    for (auto& [n, s] : systems)
        if (n == molecules) return *s;
    systems.emplace_back(molecules, std::make_unique<System>(molecules));
    return *systems.back().second;
}

// Moves the tree's generation on, so that nothing kept from the last run applies.
void TouchSelection(System& sys)
{
    sys.atoms.front()->Select(false);
    sys.atoms.front()->UnSelect(false);
}

template <class Cmd>
void RunCold(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TouchSelection(sys);
        state.ResumeTiming();
        Cmd command;
        benchmark::DoNotOptimize(command.Do(&sys.doc));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

template <class Cmd>
void RunWarm(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    Cmd command;
    for (auto _ : state) benchmark::DoNotOptimize(command.Do(&sys.doc));
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

void BM_TileMoleculesCold(benchmark::State& state) { RunCold<CmdTileMolecules>(state); }
void BM_TileMoleculesWarm(benchmark::State& state) { RunWarm<CmdTileMolecules>(state); }
void BM_FitViewToInterestCold(benchmark::State& state) { RunCold<CmdRLXFitViewToInterest>(state); }
void BM_FitViewToInterestWarm(benchmark::State& state) { RunWarm<CmdRLXFitViewToInterest>(state); }
void BM_HomeWarm(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    CmdHome home(true, true);
    for (auto _ : state) benchmark::DoNotOptimize(home.Do(&sys.doc));
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

// The floor of tiling: per molecule its box and centre, then every coordinate written moved
// onto its tile, over packed data.
void BM_BareTileLoop(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    std::vector<Point3d> coords = sys.packed;
    const size_t molecules = size_t(state.range(0));
    std::vector<Point3d> centres(molecules);
    for (auto _ : state) {
        double side = 0.0;
        for (size_t m = 0; m < molecules; ++m) {
            Point3d low = Point3d::Largest(), high = Point3d::Smallest(), sum;
            for (size_t i = m * kAtomsPerMolecule; i < (m + 1) * kAtomsPerMolecule; ++i) {
                low = Point3d::Min(low, coords[i]);
                high = Point3d::Max(high, coords[i]);
                sum += coords[i];
            }
            const Point3d size = high - low;
            side = std::max({side, size.x, size.y, size.z});
            centres[m] = sum / double(kAtomsPerMolecule);
        }
        const size_t columns = size_t(std::ceil(std::sqrt(double(molecules))));
        for (size_t m = 0; m < molecules; ++m) {
            const Point3d target(double(m % columns) * side, -double(m / columns) * side, 0.0);
            const Point3d shift = target - centres[m];
            for (size_t i = m * kAtomsPerMolecule; i < (m + 1) * kAtomsPerMolecule; ++i) coords[i] += shift;
        }
        benchmark::DoNotOptimize(coords.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

// The floor of fitting: one box over every coordinate.
void BM_BareBoxLoop(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        Point3d low = Point3d::Largest(), high = Point3d::Smallest();
        for (const Point3d& p : sys.packed) {
            low = Point3d::Min(low, p);
            high = Point3d::Max(high, p);
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

// The same box read through the atoms where the tree keeps them (one pointer each).
void BM_BareBoxLoopOverAtoms(benchmark::State& state)
{
    System& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        Point3d low = Point3d::Largest(), high = Point3d::Smallest();
        for (const Atom* a : sys.atoms) {
            const Point3d p = a->GetXYZ();
            low = Point3d::Min(low, p);
            high = Point3d::Max(high, p);
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kAtomsPerMolecule);
}

} // namespace

#define MOLECULES ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TileMoleculesCold) MOLECULES;
BENCHMARK(BM_TileMoleculesWarm) MOLECULES;
BENCHMARK(BM_BareTileLoop) MOLECULES;
BENCHMARK(BM_FitViewToInterestCold) MOLECULES;
BENCHMARK(BM_FitViewToInterestWarm) MOLECULES;
BENCHMARK(BM_HomeWarm) MOLECULES;
BENCHMARK(BM_BareBoxLoop) MOLECULES;
BENCHMARK(BM_BareBoxLoopOverAtoms) MOLECULES;
