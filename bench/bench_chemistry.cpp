// Bond perception from 3D and force-field clean-up, each against the toolkit's own work.
//
// Bond perception (CmdCalculateBonds3D): on ubiquitin (1UBQ, argument 0) and on synthetic
// proteins of about 10^4 and 10^5 atoms (copies of 1UBQ's molecule 60 A apart, each a molecule
// of its own). "Cold" runs start with every bond deleted (bonds from distances, then orders);
// "warm" runs perceive again on the bonds the last run left. The floor converts the same atoms
// and bonds to an RDKit molecule and writes each bond's type back (the adapter cost).
//
// Clean-up: cetirizine (52 atoms with hydrogens, ETKDG coordinates from the SMILES reader)
// minimised for 200 iterations by CleanAtoms ("cold": from the embedded geometry, "warm": again
// on the cleaned one) against RDKit's MMFF94 minimisation of the same molecule for the same
// number of steps in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chemistry/CmdCalcGasteiger.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/chemistry_services/Clean3d.h"
#include "platform/chemistry_services/detail/ChemistryBaselines.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace {

constexpr int kCleanIterations = 200;

// A document with `copies` copies of 1UBQ, 60 A apart.
std::unique_ptr<ChemDoc> Proteins(int copies)
{
    auto doc = std::make_unique<ChemDoc>();
    const std::string text = Fixtures::ReadFileText(Fixtures::DataPath("1ubq.pdb"));
    for (int c = 0; c < copies; ++c) {
        MoleculeIO io;
        io.ImportText(doc->GetTreeRoot(), text, "pdb", "1ubq", nullptr);
    }
    int c = 0;
    for (Molecule* m : Descendants<Molecule>(doc->GetTreeRoot())) {
        const Geometry::Point3d shift((c % 8) * 60.0, ((c / 8) % 8) * 60.0, (c / 64) * 60.0);
        for (Atom* a : Descendants<Atom>(m)) a->SetXYZ(a->GetXYZ() + shift);
        ++c;
    }
    return doc;
}

int CopiesFor(int64_t argument) { return argument == 0 ? 1 : int(argument / 660); }

void DeleteBonds(ChemDoc& doc)
{
    for (Bond* b : Fixtures::BondsOf(doc.GetTreeRoot())) delete b;
}

void BM_BondsFrom3DCold(benchmark::State& state)
{
    auto doc = Proteins(CopiesFor(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DeleteBonds(*doc);
        state.ResumeTiming();
        Veltrane_Commands::CmdCalculateBonds3D command;
        benchmark::DoNotOptimize(command.Do(doc.get()));
    }
    state.counters["atoms"] = double(Fixtures::AtomsOf(doc->GetTreeRoot()).size());
    state.counters["bonds"] = double(Fixtures::BondsOf(doc->GetTreeRoot()).size());
}

void BM_BondsFrom3DWarm(benchmark::State& state)
{
    auto doc = Proteins(CopiesFor(state.range(0)));
    Veltrane_Commands::CmdCalculateBonds3D first;
    first.Do(doc.get());
    for (auto _ : state) {
        Veltrane_Commands::CmdCalculateBonds3D command;
        benchmark::DoNotOptimize(command.Do(doc.get()));
    }
}

void BM_FloorToolkitConversion(benchmark::State& state)
{
    auto doc = Proteins(CopiesFor(state.range(0)));
    for (auto _ : state)
        for (Molecule* m : Descendants<Molecule>(doc->GetTreeRoot())) benchmark::DoNotOptimize(ConvertWithToolkitOnly(m));
}

std::unique_ptr<ChemDoc> Cetirizine()
{
    auto doc = std::make_unique<ChemDoc>();
    MoleculeIO io;
    io.ImportText(doc->GetTreeRoot(), "Clc1ccc(cc1)C(c1ccccc1)N1CCN(CCOCC(=O)O)CC1 cetirizine\n", "smi", "cetirizine", nullptr);
    return doc;
}

std::vector<Geometry::Point3d> Positions(const ChemDoc& doc)
{
    std::vector<Geometry::Point3d> out;
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) out.push_back(a->GetXYZ());
    return out;
}

void Restore(ChemDoc& doc, const std::vector<Geometry::Point3d>& positions)
{
    size_t i = 0;
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) a->SetXYZ(positions[i++]);
}

void BM_CleanCold(benchmark::State& state)
{
    auto doc = Cetirizine();
    const std::vector<Geometry::Point3d> start = Positions(*doc);
    Molecule* molecule = *Descendants<Molecule>(doc->GetTreeRoot()).begin();
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(*doc, start);
        state.ResumeTiming();
        CleanAtoms clean;
        clean.SetApplyTo(molecule);
        clean.SetNumberOfIterations(kCleanIterations);
        benchmark::DoNotOptimize(clean.Clean(nullptr));
        iterations = clean.GetIterationsDone();
    }
    state.counters["atoms"] = double(start.size());
    state.counters["iterations"] = iterations;
}

void BM_CleanWarm(benchmark::State& state)
{
    auto doc = Cetirizine();
    Molecule* molecule = *Descendants<Molecule>(doc->GetTreeRoot()).begin();
    CleanAtoms first;
    first.SetApplyTo(molecule);
    first.Clean(nullptr);
    for (auto _ : state) {
        CleanAtoms clean;
        clean.SetApplyTo(molecule);
        clean.SetNumberOfIterations(kCleanIterations);
        benchmark::DoNotOptimize(clean.Clean(nullptr));
    }
}

void BM_FloorToolkitMinimisation(benchmark::State& state)
{
    auto doc = Cetirizine();
    Molecule* molecule = *Descendants<Molecule>(doc->GetTreeRoot()).begin();
    for (auto _ : state) benchmark::DoNotOptimize(MinimizeWithToolkitOnly(molecule, kCleanIterations));
}

} // namespace

BENCHMARK(BM_BondsFrom3DCold)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BondsFrom3DWarm)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorToolkitConversion)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorToolkitMinimisation)->Unit(benchmark::kMillisecond);
