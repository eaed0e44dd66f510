// The protein display style ("Tube": the style on every chain and amino acid and the colours by
// secondary structure) and the protein colouring by secondary structure, over synthetic proteins
// in chains of 200 residues, against a bare loop over the same amino acids writing the same
// fields (style, colour from the structure property, scheme holder). "Cold" runs a new command
// after the selection changed; "warm" runs the same command again. Then the secondary-structure
// assignment from the backbone, per residue, against building the CA cell list alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "coloring/CmdColorAminoAcidChain.h"
#include "fixtures/Fixtures.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "styles/CmdDisplayStyleAminoAcidChain.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

struct ProteinSystem {
    ChemDoc doc;
    std::vector<AminoAcid*> residues;
    std::vector<AminoAcidChain*> chains;
    explicit ProteinSystem(int n)
    {
        Fixtures::AddSyntheticProtein(doc, n);
        for (AminoAcid* a : Descendants<AminoAcid>(doc.GetTreeRoot())) residues.push_back(a);
        for (AminoAcidChain* c : Descendants<AminoAcidChain>(doc.GetTreeRoot())) chains.push_back(c);
        const char* kinds[] = {"Helix", "Helix", "Sheet", "Turn", nullptr};
        for (size_t i = 0; i < residues.size(); ++i)
            if (const char* kind = kinds[(i / 7) % 5]) residues[i]->SetProperty(kSecondaryStructureProperty, kind);
    }
};

ProteinSystem& SystemOf(int n)
{
    static std::vector<std::unique_ptr<ProteinSystem>> systems;
    for (auto& s : systems)
        if (int(s->residues.size()) == n) return *s;
    systems.push_back(std::make_unique<ProteinSystem>(n));
    return *systems.back();
}

std::unique_ptr<Command> MakeCommand(bool style)
{
    if (style) return std::unique_ptr<Command>(CmdDisplayStyleAminoAcidChain::Create("Tube"));
    return std::make_unique<CmdColorAminoAcidChain>(Coloring::AminoAcidChainSecondaryType);
}

void Cold(benchmark::State& state, bool style)
{
    auto& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        sys.residues[0]->Select(false);  // a change: kept query answers are dropped
        sys.residues[0]->UnSelect(false);
        auto command = MakeCommand(style);
        state.ResumeTiming();
        benchmark::DoNotOptimize(command->Do(&sys.doc));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Warm(benchmark::State& state, bool style)
{
    auto& sys = SystemOf(int(state.range(0)));
    auto command = MakeCommand(style);
    command->Do(&sys.doc);
    for (auto _ : state) benchmark::DoNotOptimize(command->Do(&sys.doc));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ProteinStyleTubeCold(benchmark::State& state) { Cold(state, true); }
void BM_ProteinStyleTubeWarm(benchmark::State& state) { Warm(state, true); }
void BM_ColorProteinSecondaryCold(benchmark::State& state) { Cold(state, false); }
void BM_ColorProteinSecondaryWarm(benchmark::State& state) { Warm(state, false); }

// The floor: style, colour by the structure property and the scheme holder on each residue, and
// the style and holder on each chain.
void BM_BareResidueLoop(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    const ColorSchemeWrapper holder{SecondaryColorScheme()};
    for (auto _ : state) {
        for (AminoAcidChain* c : sys.chains) {
            c->TreeNode::SetDisplayStyle(AminoAcidChain::StyleTube);
            c->SetColorSchemeWrapper(holder);
        }
        for (AminoAcid* a : sys.residues) {
            a->SetDisplayStyle(AminoAcidChain::StyleTube);
            CString kind;
            a->GetProperty(kSecondaryStructureProperty, kind);
            a->SetColor(SecondaryColorScheme::GetSecondaryColor(kind));
            a->SetColorSchemeWrapper(holder);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Secondary structure from the backbone: gathering the backbone atoms, H-bonds over a CA cell
// list, helices and ladders, and writing the property.
void BM_AssignSecondaryStructure(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AssignSecondaryStructure(sys.doc.GetTreeRoot()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor of the assignment's neighbour search: the CA cell list and its pairs within 9 A.
void BM_CAPairsFloor(benchmark::State& state)
{
    auto& sys = SystemOf(int(state.range(0)));
    std::vector<Geometry::Point3d> cas;
    for (AminoAcid* a : sys.residues) cas.push_back(a->GetCAlpha()->GetXYZ());
    for (auto _ : state) {
        const Geometry::CellList cells(cas, 9.0);
        size_t pairs = 0;
        cells.ForEachPairWithin(9.0, [&](size_t, size_t, double) { ++pairs; });
        benchmark::DoNotOptimize(pairs);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ProteinStyleTubeCold) SIZES;
BENCHMARK(BM_ProteinStyleTubeWarm) SIZES;
BENCHMARK(BM_ColorProteinSecondaryCold) SIZES;
BENCHMARK(BM_ColorProteinSecondaryWarm) SIZES;
BENCHMARK(BM_BareResidueLoop) SIZES;
BENCHMARK(BM_AssignSecondaryStructure) SIZES;
BENCHMARK(BM_CAPairsFloor) SIZES;
