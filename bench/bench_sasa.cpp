// Solvent-accessible areas (800 test points per atom, probe 1.4) over ubiquitin (1UBQ) and
// synthetic systems: the command on 1UBQ, the engine over the whole document (atom values
// stored), against the floor: the per-sphere measurement alone over packed spheres.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/SolventSurfaceArea.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SurfaceBuilder.h"
#include "surfaces/CmdSolventSurfaceArea.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// A positive count gives a synthetic system and 0 reads 1UBQ from the test data. A failed import
// gives a null pointer, so callers test the result before using it.
std::unique_ptr<ChemDoc> Document(int atoms)
{
    auto doc = std::make_unique<ChemDoc>();
    if (atoms > 0) {
        Fixtures::AddSyntheticSystem(*doc, atoms, 100);
        return doc;
    }
    MoleculeIO io;
    if (!io.ImportFile(doc.get(), Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) return nullptr;
    return doc;
}

// Copies centres and van der Waals radii into one contiguous array, so the floor measures without
// touching the tree. Atoms of residues labelled HOH are left out; an atom whose parent is not a
// residue is kept.
std::vector<SurfaceSphere> PackedSpheres(const ChemDoc& doc)
{
    std::vector<SurfaceSphere> spheres;
    for (Atom* atom : Descendants<Atom>(doc.GetTreeRoot())) {
        const auto* residue = ModelCast<Residue>(atom->GetParent());
        if (residue && residue->GetLabel() == "HOH") continue;
        spheres.push_back({atom->GetXYZ(), double(atom->GetElement()->GetVDWRadius())});
    }
    return spheres;
}

// range(0): atoms of the synthetic system, 0 for 1UBQ.
void BM_SasaEngine(benchmark::State& state)
{
    auto doc = Document(int(state.range(0)));
    if (!doc) return state.SkipWithError("tests/data/1ubq.pdb could not be read");
    double total = 0.0;
    int atoms = 0;
    for (auto _ : state) {
        // A new engine per iteration keeps one measurement from serving the next. Initialize must
        // run before the total and the atom count are read.
        SolventSurfaceArea engine(doc->GetTreeRoot(), 1.4, false, true, true, 10.0, 75.0, true);
        engine.Initialize();
        total = engine.GetTotalArea();
        atoms = engine.GetNumMeasuredAtoms();
    }
    state.counters["atoms"] = atoms;
    state.counters["area_A2"] = total;
    // Uses the engine's own count, because the benchmark argument is 0 for 1UBQ and would give a
    // rate of zero.
    state.SetItemsProcessed(state.iterations() * atoms);
}

void BM_SasaFloor(benchmark::State& state)
{
    auto doc = Document(int(state.range(0)));
    if (!doc) return state.SkipWithError("tests/data/1ubq.pdb could not be read");
    const std::vector<SurfaceSphere> spheres = PackedSpheres(*doc);
    double total = 0.0;
    for (auto _ : state) {
        // Reset on each pass, so the reported area is that of a single measurement and can be set
        // beside the engine's total, however many iterations run.
        total = 0.0;
        for (double a : SurfaceBuilder::ExposedAreas(spheres, 1.4, 800)) total += a;
        benchmark::DoNotOptimize(total);
    }
    state.counters["atoms"] = double(spheres.size());
    state.counters["area_A2"] = total;
    state.SetItemsProcessed(state.iterations() * int64_t(spheres.size()));
}

// The command on 1UBQ, groups made and the exposed residues coloured.
void BM_SasaCommandUbiquitin(benchmark::State& state)
{
    auto doc = Document(0);
    if (!doc) return state.SkipWithError("tests/data/1ubq.pdb could not be read");
    for (auto _ : state) {
        // The probe of 1.4 and the values 10.0 and 75.0 are the same as those passed to the engine
        // in BM_SasaEngine.
        CmdSolventSurfaceArea command(20, 1.4, true, false, Common::Color(), 10.0, true,
                                      Common::Color::FromBytes(0, 0, 255, 255), 75.0);
        // SkipWithError does not leave the loop by itself, so the return is what stops further
        // iterations after a failure.
        if (!doc->ApplyCommand(command)) return state.SkipWithError("command failed");
        // Drops the history after each command so that it does not pile up over the iterations;
        // the clearing is timed too.
        doc->ClearHistory();
    }
}

} // namespace

BENCHMARK(BM_SasaEngine)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SasaFloor)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Takes no argument, since the command benchmark reads only 1UBQ.
BENCHMARK(BM_SasaCommandUbiquitin)->Unit(benchmark::kMillisecond);

namespace {
// The floor at a given number of test points per atom, on 1UBQ: accuracy against time.
void BM_SasaPointsUbiquitin(benchmark::State& state)
{
    auto doc = Document(0);
    if (!doc) return state.SkipWithError("tests/data/1ubq.pdb could not be read");
    const std::vector<SurfaceSphere> spheres = PackedSpheres(*doc);
    double total = 0.0;
    for (auto _ : state) {
        total = 0.0;
        // Here the argument is the number of test points, not of atoms as in the benchmarks above.
        for (double a : SurfaceBuilder::ExposedAreas(spheres, 1.4, int(state.range(0)))) total += a;
        benchmark::DoNotOptimize(total);
    }
    state.counters["area_A2"] = total;
}
} // namespace
// The 800 case repeats the floor's setting on 1UBQ. Comparing its area_A2 with that of the 3200
// case shows how much the area still moves with four times the points.
BENCHMARK(BM_SasaPointsUbiquitin)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
