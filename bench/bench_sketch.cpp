// Sketching a bond into a molecule of N atoms: the molecule merge and the ring update must grow
// no worse than linearly. Each case is set against a bare loop over the same objects doing the
// same writes (re-parenting every child, writing every ring flag).
#include <benchmark/benchmark.h>

#include "editing/CmdSketchAtom.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdSketchBond;

namespace {

// One molecule: a bonded chain of n carbons, without hydrogens; automatic hydrogens off.
struct ChainDocument {
    ChemDoc doc;
    std::vector<Atom*> atoms;
    explicit ChainDocument(int n)
    {
        doc.SetUpdateHydrogens(false);
        Fixtures::AddSyntheticSystem(doc, n, n);
        atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    }
    Molecule* ChainMolecule() const { return static_cast<Molecule*>(atoms.front()->GetParent()); }
};

Atom3d* LoneAtom(ChemDoc& doc)
{
    auto* molecule = new Molecule(doc.GetTreeRoot());
    auto* atom = new Atom3d(molecule, 6);
    atom->SetXYZ(Geometry::Point3d(-1.5, 0, 0));
    return atom;
}

// Join: the first atom's molecule (the chain) moves into a new lone atom's molecule. The run
// leaves one molecule of n + k atoms behind, so iterations need no rebuilding.
void BM_SketchBondJoin(benchmark::State& state)
{
    ChainDocument chain(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Atom3d* lone = LoneAtom(chain.doc);
        CmdSketchBond bond(static_cast<Atom3d*>(chain.atoms.front()), lone, Bond::Single);
        state.ResumeTiming();
        benchmark::DoNotOptimize(chain.doc.ApplyCommand(bond));
    }
    state.SetComplexityN(state.range(0));
}

// The bare loop of the join: every child of the molecule re-parented one by one.
void BM_BareMoveChildren(benchmark::State& state)
{
    ChainDocument chain(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TreeNode* from = chain.ChainMolecule();
        auto* to = new Molecule(chain.doc.GetTreeRoot());
        state.ResumeTiming();
        while (from->GetNumChildren() > 0) from->GetChild(from->GetNumChildren() - 1)->SetParent(to);
        state.PauseTiming();
        delete from;
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Ring closure: a bond that closes a six-ring (or, for the macrocycle, joins the chain's two
// ends) inside the molecule; its ring update perceives the whole fragment. The bond is deleted
// again outside the timing.
void RunClosure(benchmark::State& state, bool macrocycle)
{
    ChainDocument chain(int(state.range(0)));
    auto* first = static_cast<Atom3d*>(chain.atoms.front());
    auto* second = static_cast<Atom3d*>(macrocycle ? chain.atoms.back() : chain.atoms[5]);
    for (auto _ : state) {
        CmdSketchBond bond(first, second, Bond::Single);
        benchmark::DoNotOptimize(chain.doc.ApplyCommand(bond));
        state.PauseTiming();
        delete first->FindBond(second);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SketchBondSixRing(benchmark::State& state) { RunClosure(state, false); }
void BM_SketchBondMacrocycle(benchmark::State& state) { RunClosure(state, true); }

// The bare loop of the ring update: every atom and bond of the fragment gets its ring flag.
void BM_BareRingFlags(benchmark::State& state)
{
    ChainDocument chain(int(state.range(0)));
    for (auto _ : state) {
        DescendentIterator it(chain.ChainMolecule());
        while (Object* o = it.GetNext()) {
            if (o->IsA(Atom::classType)) static_cast<Atom*>(o)->SetInRing(true);
            else if (o->IsA(Bond::classType)) static_cast<Bond*>(o)->SetInRing(true);
        }
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

#define SKETCH_SIZES RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN)

BENCHMARK(BM_SketchBondJoin)->SKETCH_SIZES;
BENCHMARK(BM_BareMoveChildren)->SKETCH_SIZES;
BENCHMARK(BM_SketchBondSixRing)->SKETCH_SIZES;
BENCHMARK(BM_SketchBondMacrocycle)->SKETCH_SIZES;
BENCHMARK(BM_BareRingFlags)->SKETCH_SIZES;

} // namespace
