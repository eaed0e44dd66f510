// A torsion of half of a synthetic system (10^4 to 10^6 atoms): the command resolves each
// persistent reference, reads the position, turns it and writes it back. The floor turns the
// same number of points held in one packed array with the same matrix. "first_ms" is the first
// run of a new command on a new document (cold); the benchmark's own time is the repeated run.
// BM_TorsionFirstRun repeats the cold run: a new command each time, which resolves its references.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchSystem.h"
#include "editing/CmdTorsion.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/model/core/OIV.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

const Point3d kAxis(0.3, 1.0, -0.2), kPoint(1.0, 2.0, 3.0);

void BM_TorsionHalf(benchmark::State& state)
{
    Bench::AtomSystem system(int(state.range(0)));
    OIV::Array half;
    for (size_t i = 0; i < system.atoms.size() / 2; ++i) half.Add(system.atoms[i]);
    Veltrane_Commands::CmdTorsion torsion(kAxis, kPoint, half, 0.5);
    const auto start = std::chrono::steady_clock::now();
    torsion.Do(&system.doc);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) torsion.Do(&system.doc);
    state.SetItemsProcessed(int64_t(state.iterations()) * half.GetSize());
}

void BM_TorsionFirstRun(benchmark::State& state)
{
    Bench::AtomSystem system(int(state.range(0)));
    OIV::Array half;
    for (size_t i = 0; i < system.atoms.size() / 2; ++i) half.Add(system.atoms[i]);
    for (auto _ : state) {
        Veltrane_Commands::CmdTorsion torsion(kAxis, kPoint, half, 0.5);
        torsion.Do(&system.doc);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * half.GetSize());
}

void BM_TorsionFloor(benchmark::State& state)
{
    Bench::AtomSystem system(int(state.range(0)));
    std::vector<Point3d> points;
    for (size_t i = 0; i < system.atoms.size() / 2; ++i) points.push_back(system.atoms[i]->GetXYZ());
    Geometry::Matrix4x4 rotation;
    rotation.SetRotation(kAxis, kPoint, 0.5);
    for (auto _ : state) {
        for (Point3d& p : points) p = rotation.Transform(p);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}

} // namespace

BENCHMARK(BM_TorsionHalf)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TorsionFirstRun)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TorsionFloor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
