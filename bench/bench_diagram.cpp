// Drawing a 2D interaction diagram: benzene inside a synthetic protein (ALA helices, 5 atoms a
// residue), so that the environment search meets every atom of the document once.
//
// Cold: the ligand was moved before the call (new contacts). Warm: the same call again. The
// diagram made is deleted after each call, outside the timing.
// Floor: RDKit's 2D depiction of the benzene (the conversion included) plus a bare loop of the
// document's atoms, packed beforehand, against a cell list of the ligand's atoms (the closest
// ligand atom within 4 A).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/detail/ChemistryBaselines.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/TwoDView.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

struct Scene {
    ChemDoc doc;
    Molecule* ligand;
    explicit Scene(int residues)
    {
        Fixtures::AddSyntheticProtein(doc, residues, 200);
        ligand = Fixtures::AddBenzene(doc, {6.0, 0.0, 10.0});
    }
    void MoveLigand(double dz)
    {
        for (Atom* atom : Fixtures::AtomsOf(ligand)) atom->SetXYZ(atom->GetXYZ() + Point3d(0, 0, dz));
    }
};

void Draw(benchmark::State& state, bool cold)
{
    Scene scene(int(state.range(0)));
    double dz = 0.25;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            scene.MoveLigand(dz);
            dz = -dz;
            state.ResumeTiming();
        }
        TwoDView* view = TwoDView::Create(scene.doc.GetTreeRoot(), scene.ligand);
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 5);
}

void BM_DiagramCold(benchmark::State& state) { Draw(state, true); }
void BM_DiagramWarm(benchmark::State& state) { Draw(state, false); }

void BM_DiagramFloor(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    std::vector<Point3d> ligand, others;
    for (Atom* atom : Fixtures::AtomsOf(scene.ligand)) ligand.push_back(atom->GetXYZ());
    for (Atom* atom : Fixtures::AtomsOf(scene.doc.GetTreeRoot())) others.push_back(atom->GetXYZ());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DepictWithToolkitOnly(scene.ligand));
        const Geometry::CellList cells(ligand, 4.0);
        int near = 0;
        for (const Point3d& p : others) {
            double best = -1.0;
            cells.ForEachWithin(p, 4.0, [&](size_t i) {
                const double d2 = (ligand[i] - p).LengthSquared();
                if (best < 0.0 || d2 < best) best = d2;
                return true;
            });
            near += best >= 0.0;
        }
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 5);
}

} // namespace

BENCHMARK(BM_DiagramCold)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiagramWarm)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiagramFloor)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
