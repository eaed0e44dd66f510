// Contouring a density grid of N^3 nodes (64, 128, 192): a periodic field with a blob every 16
// nodes on each axis, so that the surface, like the work, grows with the grid points.
//   Cold:  the contour after the level changed (copy into the lattice, marching cubes, scaling).
//   Warm:  the drawn contour of an unchanged level (extent test and Cartesian vertices).
//   Command: the add-contour command on the selected map, then its contour.
//   Floor: the bare marching-cubes call on the packed lattice, filled once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/geometry/MarchingCubes.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/Surfaces.h"
#include "surfaces/CmdIsosurfaceAddContour.h"

using namespace Veltrane;

namespace {

constexpr double kLevel = 0.5;

std::shared_ptr<VolumeGrid> PeriodicGrid(int n)
{
    auto grid = std::make_shared<VolumeGrid>(n, n, n, Geometry::Point3d(), Geometry::Point3d(0.5, 0.5, 0.5));
    std::vector<float>& values = grid->GetComponent(0);
    const double w = 2.0 * std::numbers::pi / 16.0;
    size_t at = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) values[at++] = float(std::cos(w * i) + std::cos(w * j) + std::cos(w * k));
    return grid;
}

void Report(benchmark::State& state, size_t triangles)
{
    const double points = std::pow(double(state.range(0)), 3);
    state.counters["grid_points"] = points;
    state.counters["triangles"] = double(triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(double(triangles) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(int64_t(points) * state.iterations());
}

void BM_ContourCold(benchmark::State& state)
{
    IsosurfaceObject iso(nullptr, PeriodicGrid(int(state.range(0))));
    size_t triangles = 0;
    bool flip = false;
    for (auto _ : state) {
        iso.SetIsoValue(flip ? kLevel + 1e-4 : kLevel);  // the change that makes the contour stale
        flip = !flip;
        triangles = iso.GetContour().triangles.size();
        benchmark::DoNotOptimize(triangles);
    }
    Report(state, triangles);
}

void BM_ContourWarm(benchmark::State& state)
{
    IsosurfaceObject iso(nullptr, PeriodicGrid(int(state.range(0))));
    iso.SetIsoValue(kLevel);
    Geometry::TagMesh drawn;
    iso.GetDisplayedContour(drawn);
    for (auto _ : state) {
        iso.GetDisplayedContour(drawn);
        benchmark::DoNotOptimize(drawn.vertices.data());
    }
    Report(state, drawn.triangles.size());
}

void BM_ContourCommand(benchmark::State& state)
{
    ChemDoc doc;
    auto* map = new DensityMap(doc.GetTreeRoot(), PeriodicGrid(int(state.range(0))));
    map->SetLabel("Density");
    size_t triangles = 0;
    for (auto _ : state) {
        doc.GetTreeRoot()->UnSelect(true);
        map->Select(false);
        Veltrane_Commands::CmdIsosurfaceAddContour command(kLevel);
        if (!doc.ApplyCommand(command)) {
            state.SkipWithError("add contour failed");
            return;
        }
        OrdCollection selected;
        doc.GetTreeRoot()->GetSelectionSet(selected, IsosurfaceObject::classType, 0, true);
        auto* contour = static_cast<IsosurfaceObject*>(selected.GetAt(0));
        triangles = contour->GetContour().triangles.size();
        state.PauseTiming();
        delete contour;
        doc.ClearHistory();
        state.ResumeTiming();
    }
    Report(state, triangles);
}

void BM_ContourFloor(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto grid = PeriodicGrid(n);
    Geometry::SparseScalarGrid lattice(1.0, -1e30f);
    lattice.SetDenseValues(n, n, n, grid->GetComponent(0).data());
    Geometry::TagMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        Geometry::ExtractLevelSurface(lattice, float(kLevel), mesh);
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    Report(state, mesh.triangles.size());
}

} // namespace

BENCHMARK(BM_ContourCold)->Arg(64)->Arg(128)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourWarm)->Arg(64)->Arg(128)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourCommand)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourFloor)->Arg(64)->Arg(128)->Arg(192)->Unit(benchmark::kMillisecond);
