// The surface command over every atom of a synthetic system and of ubiquitin (1UBQ): Gasteiger
// charges, the triangulated surface and its vertex colours, as a host that draws it pays for
// them. Against the floor: the surface engine alone over the same spheres.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceBuilder.h"
#include "surfaces/CmdSurface.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Indexed by the benchmarks' style argument. The engine benchmark casts the same number to
// SurfaceKind, so the order here has to agree with that enumeration for the two timings to be
// comparable. Entry 0 is not registered below.
const char* const kStyleWords[] = {"none", "solvent 1.4", "soft", "vdw"};

std::unique_ptr<ChemDoc> SyntheticDocument(int atoms)
{
    auto doc = std::make_unique<ChemDoc>();
    Fixtures::AddSyntheticSystem(*doc, atoms, 100);
    return doc;
}

std::unique_ptr<ChemDoc> UbiquitinDocument()
{
    auto doc = std::make_unique<ChemDoc>();
    MoleculeIO io;
    // A failed import gives a null pointer, which the caller must test before it dereferences the
    // document.
    if (!io.ImportFile(doc.get(), Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) return nullptr;
    return doc;
}

int CountAtoms(const ChemDoc& doc)
{
    int n = 0;
    DescendentIterator it(doc.GetTreeRoot(), Atom::classType);
    while (it.GetNext()) ++n;
    return n;
}

void RunSurfaceCommand(benchmark::State& state, ChemDoc& doc, int style)
{
    double area = 0.0;
    size_t triangles = 0;
    for (auto _ : state) {
        // Style 1, for example, gives the text "closed solvent 1.4". The command is built anew in
        // each iteration, so parsing that text is part of the time.
        std::unique_ptr<CmdSurface> command(CmdSurface::Create((std::string("closed ") + kStyleWords[style]).c_str()));
        if (!command->IsSuitable(&doc) || !doc.ApplyCommand(*command)) {
            state.SkipWithError("surface command failed");
            return;
        }
        auto* surface = static_cast<SolidSurface*>(command->GetMonitor(doc.GetTreeRoot()));
        // Area and triangle count are copied out here because the surface is deleted before the
        // iteration ends; the counters report the last run.
        area = surface->GetArea();
        triangles = surface->GetMesh().triangles.size();
        // Asking for the colours inside the loop puts their cost in the measured time.
        benchmark::DoNotOptimize(surface->GetVertexColors().data());
        // The surface goes before the next run, so surfaces do not pile up in the document. The
        // timer is not paused, so this clean-up is timed too.
        delete surface;
        doc.ClearHistory();
    }
    state.counters["atoms"] = CountAtoms(doc);
    state.counters["area_A2"] = area;
    state.counters["triangles"] = double(triangles);
    // Items are atoms, not triangles: 10 iterations over 1000 atoms count as 10000.
    state.SetItemsProcessed(state.iterations() * CountAtoms(doc));
}

void BM_SurfaceCommandSynthetic(benchmark::State& state)
{
    auto doc = SyntheticDocument(int(state.range(0)));
    RunSurfaceCommand(state, *doc, int(state.range(1)));
}

void BM_SurfaceCommandUbiquitin(benchmark::State& state)
{
    auto doc = UbiquitinDocument();
    if (!doc) {
        state.SkipWithError("tests/data/1ubq.pdb could not be read");
        return;
    }
    // The style is argument 0 here, but argument 1 in the synthetic cases, where the atom count
    // comes first.
    RunSurfaceCommand(state, *doc, int(state.range(0)));
}

// The floor: the engine over the same spheres, without charges, tree walks or colours.
void BM_SurfaceEngineSynthetic(benchmark::State& state)
{
    auto doc = SyntheticDocument(int(state.range(0)));
    std::vector<SurfaceSphere> spheres;
    DescendentIterator it(doc->GetTreeRoot(), Atom::classType);
    // The spheres are gathered before the timed loop, so the tree walk stays out of the floor.
    while (Object* o = it.GetNext()) {
        const auto* atom = static_cast<const Atom*>(o);
        spheres.push_back({atom->GetXYZ(), atom->GetElement()->GetVDWRadius()});
    }
    SurfaceParameters parameters;
    parameters.kind = SurfaceKind(state.range(1));
    Geometry::TagMesh mesh;
    for (auto _ : state) {
        SurfaceBuilder::Build(spheres, parameters, mesh);
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(spheres.size()));
}

void SyntheticSizes(benchmark::internal::Benchmark* b)
{
    // Nine pairs, from {1000, 1} to {100000, 3}; atoms must come first, since the benchmarks read
    // them from range(0).
    for (int style : {1, 2, 3})
        for (int atoms : {1000, 10000, 100000}) b->Args({atoms, style});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_SurfaceCommandSynthetic)->Apply(SyntheticSizes);
BENCHMARK(BM_SurfaceEngineSynthetic)->Apply(SyntheticSizes);
BENCHMARK(BM_SurfaceCommandUbiquitin)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
