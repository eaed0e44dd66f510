// Crystal builds of 1UBQ (660 atoms, P 21 21 21): tiles of 1, 2 and 3 cells per axis (3x3x3 makes
// 71,280 atoms) and a zone of 10 A around the whole asymmetric unit.
//
// "cold" is the first build of a freshly loaded cell, "warm" the build (or zone) repeated on a cell
// reset to its asymmetric unit (the reset untimed); BM_CellRebuildOneCell times the rebuild with its reset,
// BM_CellReset the reset alone. Floors: BM_FloorApplyOperators applies the same
// operator and lattice images to packed fractional coordinates and writes Cartesian points (the
// arithmetic the result needs), BM_FloorCopyTree makes as many plain copies of the asymmetric unit
// with the platform's tree copy (the objects the result needs), BM_FloorNewAtoms makes as many
// bare atoms (the least object work per atom), BM_FloorZone applies the zone's
// images and tests each against a cell list of the centres.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "crystal/Family.h"
#include "fixtures/CrystalFixtures.h"
#include "fixtures/Fixtures.h"
#include "platform/geometry/CellList.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/TreeCopy.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

struct Crystal {
    ChemDoc doc;
    Cell3d* cell = nullptr;
    Crystal()
    {
        MoleculeIO reader;
        reader.ImportFile(&doc, CString(Fixtures::DataPath("1ubq.pdb").c_str()), nullptr);
        Fixtures::AddCrystalCells(doc);
        cell = ModelCast<Cell3d>(doc.GetTreeRoot()->GetChild(0));
    }
    std::vector<Point3d> Fractional() const
    {
        std::vector<Point3d> out;
        for (Atom* atom : Descendants<Atom>(cell)) out.push_back(cell->ToFractional(atom->GetXYZ()));
        return out;
    }
};

double Ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int CountAtoms(const Cell3d* cell)
{
    int n = 0;
    for ([[maybe_unused]] Atom* atom : Descendants<Atom>(cell)) ++n;
    return n;
}

// cold: the first build of a freshly loaded cell; warm: the build repeated on the same cell, with
// the reset to its asymmetric unit (deleting what the last build made) left out of the timing.
void BM_CellBuildOneCell(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmdCellBuildParameters params;
    params.SetParameters(0, 0, 0, n, n, n, 0.001, false);
    double cold = 0.0;
    {
        Crystal crystal;
        CmdCellBuildOneCell build(params);
        const auto start = std::chrono::steady_clock::now();
        crystal.doc.ApplyCommand(build);
        cold = Ms(start);
    }
    Crystal crystal;
    CmdCellBuildOneCell build(params);
    crystal.doc.ApplyCommand(build);
    for (auto _ : state) {
        state.PauseTiming();
        crystal.cell->ResetToAsymmetricUnit();
        state.ResumeTiming();
        benchmark::DoNotOptimize(crystal.doc.ApplyCommand(build));
    }
    state.counters["cold_ms"] = cold;
    state.counters["atoms"] = CountAtoms(crystal.cell);
    state.counters["ns_per_atom"] =
        benchmark::Counter(double(CountAtoms(crystal.cell)), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellBuildOneCell)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A rebuild as the user runs it: the build first deletes what the last build made.
void BM_CellRebuildOneCell(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmdCellBuildParameters params;
    params.SetParameters(0, 0, 0, n, n, n, 0.001, false);
    Crystal crystal;
    CmdCellBuildOneCell build(params);
    crystal.doc.ApplyCommand(build);
    for (auto _ : state) benchmark::DoNotOptimize(crystal.doc.ApplyCommand(build));
    state.counters["atoms"] = CountAtoms(crystal.cell);
}
BENCHMARK(BM_CellRebuildOneCell)->Arg(3)->Unit(benchmark::kMillisecond);

// Deleting a build of 1, 2 or 3 cells per axis (what a rebuild does before it builds); the floor
// is deleting as many bare atoms (BM_FloorDeleteAtoms, 3x3x3).
void BM_CellReset(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmdCellBuildParameters params;
    params.SetParameters(0, 0, 0, n, n, n, 0.001, false);
    Crystal crystal;
    CmdCellBuildOneCell build(params);
    for (auto _ : state) {
        state.PauseTiming();
        crystal.doc.ApplyCommand(build);
        state.ResumeTiming();
        crystal.cell->ResetToAsymmetricUnit();
    }
    state.counters["ns_per_atom"] = benchmark::Counter(double(crystal.Fractional().size()) * 4 * n * n * n,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellReset)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FloorApplyOperators(benchmark::State& state)
{
    const int n = int(state.range(0));
    Crystal crystal;
    const std::vector<Point3d> frac = crystal.Fractional();
    const std::vector<SymmetryOperator>& ops = crystal.cell->GetSymmetry()->GetOperators();
    Geometry::Matrix3x3 f2c;
    crystal.cell->GetFracToCart(f2c);
    std::vector<Point3d> out(frac.size() * ops.size() * size_t(n * n * n));
    for (auto _ : state) {
        size_t w = 0;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    for (const SymmetryOperator& op : ops)
                        for (const Point3d& f : frac) out[w++] = f2c.Transform(op.Apply(f) + Point3d(x, y, z));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["atoms"] = double(out.size());
}
BENCHMARK(BM_FloorApplyOperators)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FloorCopyTree(benchmark::State& state)
{
    const int n = int(state.range(0));
    Crystal crystal;
    TreeNode* unit = crystal.cell->GetChild(0);
    const int copies = 4 * n * n * n - 1;
    for (auto _ : state) {
        auto* holder = new TreeNode(crystal.doc.GetTreeRoot());
        for (int i = 0; i < copies; ++i) CopySubtree(unit, 0, nullptr)->SetParent(holder);
        TreeNode::DeleteSubtrees({holder});
    }
    state.counters["copies"] = copies;
}
BENCHMARK(BM_FloorCopyTree)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The least a build can do per atom: make that many bare atoms at packed positions and attach
// them to the document (deleting them again is not timed).
void BM_FloorNewAtoms(benchmark::State& state)
{
    const int n = int(state.range(0));
    Crystal crystal;
    const size_t count = crystal.Fractional().size() * 4 * size_t(n * n * n);
    std::vector<Point3d> points(count, Point3d(1.0, 2.0, 3.0));
    for (auto _ : state) {
        auto* molecule = new Molecule(nullptr);
        for (const Point3d& p : points) (new Atom3d(molecule, 6))->SetXYZ(p);
        molecule->SetParent(crystal.doc.GetTreeRoot());
        state.PauseTiming();
        TreeNode::DeleteSubtrees({molecule});
        state.ResumeTiming();
    }
    state.counters["atoms"] = double(count);
}
BENCHMARK(BM_FloorNewAtoms)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FloorDeleteAtoms(benchmark::State& state)
{
    Crystal crystal;
    const size_t count = crystal.Fractional().size() * 4 * 27;
    for (auto _ : state) {
        state.PauseTiming();
        auto* molecule = new Molecule(crystal.doc.GetTreeRoot());
        for (size_t i = 0; i < count; ++i) (new Atom3d(molecule, 6))->SetXYZ(Point3d(1.0, 2.0, 3.0));
        state.ResumeTiming();
        TreeNode::DeleteSubtrees({molecule});
    }
    state.counters["atoms"] = double(count);
}
BENCHMARK(BM_FloorDeleteAtoms)->Unit(benchmark::kMillisecond);

void BM_ZoneWholeUnit(benchmark::State& state)
{
    double cold = 0.0;
    {
        Crystal crystal;
        CmdCellBuildZoneDisplay zone(10.0, false);
        const auto start = std::chrono::steady_clock::now();
        crystal.doc.ApplyCommand(zone);
        cold = Ms(start);
    }
    Crystal crystal;
    CmdCellBuildZoneDisplay zone(10.0, false);
    crystal.doc.ApplyCommand(zone);
    for (auto _ : state) {
        state.PauseTiming();
        crystal.cell->ResetToAsymmetricUnit();
        state.ResumeTiming();
        benchmark::DoNotOptimize(crystal.doc.ApplyCommand(zone));
    }
    state.counters["cold_ms"] = cold;
    state.counters["atoms"] = CountAtoms(crystal.cell);
}
BENCHMARK(BM_ZoneWholeUnit)->Unit(benchmark::kMillisecond);

void BM_FloorZone(benchmark::State& state)
{
    Crystal crystal;
    const std::vector<Point3d> frac = crystal.Fractional();
    std::vector<Point3d> centres;
    for (Atom* atom : Descendants<Atom>(crystal.cell)) centres.push_back(atom->GetXYZ());
    const std::vector<SymmetryOperator>& ops = crystal.cell->GetSymmetry()->GetOperators();
    Geometry::Matrix3x3 f2c;
    crystal.cell->GetFracToCart(f2c);
    // The same lattice points the zone examines: those whose image box meets the widened centres.
    const Geometry::CellList list(centres, 10.0);
    size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const SymmetryOperator& op : ops)
            for (int z = -2; z <= 2; ++z)
                for (int y = -2; y <= 2; ++y)
                    for (int x = -2; x <= 2; ++x)
                        for (const Point3d& f : frac)
                            kept += list.AnyWithin(f2c.Transform(op.Apply(f) + Point3d(x, y, z)), 10.0);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["images_within"] = double(kept);
}
BENCHMARK(BM_FloorZone)->Unit(benchmark::kMillisecond);

} // namespace
