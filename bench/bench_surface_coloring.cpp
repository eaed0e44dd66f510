// The surface colouring command by atom colour and by partial charge over the surface of ubiquitin
// (1UBQ) and of a synthetic 10^5-atom system, the vertex colours computed as a host that draws
// them asks for them. "Cold" runs a new command after the surface's colours were dropped (another
// scheme in between); "warm" runs the same command again. The floor: a bare loop over the vertex
// array writing the same colours from atoms resolved beforehand.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "coloring/CmdColorSurface.h"
#include "fixtures/Fixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/surfaces/SolidSurface.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

struct SurfaceSystem {
    ChemDoc doc;
    SolidSurface* surface = nullptr;
    std::vector<const Atom*> vertexAtoms;  // the atom of each vertex
    explicit SurfaceSystem(bool ubiquitin)
    {
        if (ubiquitin) {
            MoleculeIO io;
            io.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr);
        } else {
            Fixtures::AddSyntheticSystem(doc, 100000, 100);
        }
        OrdCollection atoms;
        int k = 0;
        for (Atom* atom : Descendants<Atom>(doc.GetTreeRoot())) {
            atom->SetPartialCharge(double(k++ % 7 - 3) / 3.0);
            atoms.Add(atom);
        }
        surface = new SolidSurface(doc.GetTreeRoot()->GetChild(0), atoms);
        surface->SetDisplayStyle(SolidSurface::StyleVDW, true);
        const Geometry::TagMesh& mesh = surface->GetMesh();
        for (int32_t tag : mesh.vertexTags)
            vertexAtoms.push_back(
                static_cast<const Atom*>(surface->GetMeshAtoms()[size_t(tag)].GetObjectA(doc.GetTreeRoot(), Atom::classType)));
    }
};

SurfaceSystem& SystemOf(bool ubiquitin)
{
    static std::unique_ptr<SurfaceSystem> systems[2];
    auto& s = systems[ubiquitin ? 1 : 0];
    if (!s) s = std::make_unique<SurfaceSystem>(ubiquitin);
    return *s;
}

std::unique_ptr<CmdColorSurface> MakeCommand(bool charge)
{
    if (charge)
        return std::make_unique<CmdColorSurface>("Atom Charge", Coloring::SpectrumBlueRed, 0, -1.0f, 1.0f, false, "");
    return std::make_unique<CmdColorSurface>(Coloring::SurfaceAtomColor, "");
}

void Run(benchmark::State& state, bool charge, bool cold)
{
    auto& sys = SystemOf(state.range(0) == 1);
    auto command = MakeCommand(charge);
    CmdColorSurface other(Coloring::SurfaceParentColor, "");
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            other.Do(&sys.doc);
            benchmark::DoNotOptimize(sys.surface->GetVertexColors().data());
            command = MakeCommand(charge);
            state.ResumeTiming();
        }
        command->Do(&sys.doc);
        benchmark::DoNotOptimize(sys.surface->GetVertexColors().data());
    }
    state.counters["vertices"] = double(sys.vertexAtoms.size());
    state.SetItemsProcessed(state.iterations() * int64_t(sys.vertexAtoms.size()));
}

void BM_ColorSurfaceAtomColorCold(benchmark::State& state) { Run(state, false, true); }
void BM_ColorSurfaceAtomColorWarm(benchmark::State& state) { Run(state, false, false); }
void BM_ColorSurfaceChargeCold(benchmark::State& state) { Run(state, true, true); }
void BM_ColorSurfaceChargeWarm(benchmark::State& state) { Run(state, true, false); }

// The floor: each vertex's colour from its atom (the atom colour, or the charge through the map).
void Floor(benchmark::State& state, bool charge)
{
    auto& sys = SystemOf(state.range(0) == 1);
    std::vector<Common::Color> colors(sys.vertexAtoms.size());
    const ColorMapParameters map("Blue-Red", false, -1.0, 1.0, 0);
    for (auto _ : state) {
        for (size_t v = 0; v < colors.size(); ++v) {
            if (charge) map.MapValue(sys.vertexAtoms[v]->GetPartialCharge(), colors[v]);
            else colors[v] = sys.vertexAtoms[v]->GetColor();
        }
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = double(sys.vertexAtoms.size());
    state.SetItemsProcessed(state.iterations() * int64_t(sys.vertexAtoms.size()));
}

void BM_BareVertexAtomColors(benchmark::State& state) { Floor(state, false); }
void BM_BareVertexChargeColors(benchmark::State& state) { Floor(state, true); }

} // namespace

// Argument 1: ubiquitin; 0: the synthetic system of 10^5 atoms.
#define SYSTEMS ->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ColorSurfaceAtomColorCold) SYSTEMS;
BENCHMARK(BM_ColorSurfaceAtomColorWarm) SYSTEMS;
BENCHMARK(BM_ColorSurfaceChargeCold) SYSTEMS;
BENCHMARK(BM_ColorSurfaceChargeWarm) SYSTEMS;
BENCHMARK(BM_BareVertexAtomColors) SYSTEMS;
BENCHMARK(BM_BareVertexChargeColors) SYSTEMS;
