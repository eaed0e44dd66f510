// Sprouting one atom or one ring on a molecule of N atoms (10^3 to 10^5): the cost must stay with
// the residue and fragment the new atoms join, not the molecule. The molecule is a protein-like
// chain of ten-carbon residues bonded end to end (one fragment); automatic hydrogens are off, so
// that only the structure work is timed. Each case is set against a floor that makes the same
// atoms and bonds in the same residue by hand. Every run changes the structure, so each timed
// call is a first call after a change; what it made is deleted again outside the timing. The
// cold case times the one sprout on a molecule just built; the run of N sprouts in a row shows
// that sprouting N atoms costs the atoms made, against a floor that makes them by hand.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/CmdSprout.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Point3d;
using Veltrane_Commands::CmdSproutAtom;
using Veltrane_Commands::CmdSproutRing;

namespace {

constexpr int ResidueSize = 10;

struct ProteinDocument {
    ChemDoc doc;
    std::vector<Atom3d*> atoms;
    Residue* middle = nullptr;
    explicit ProteinDocument(int n)
    {
        doc.SetUpdateHydrogens(false);
        auto* molecule = new Molecule(doc.GetTreeRoot());
        auto* chain = new Chain(molecule);
        Residue* residue = nullptr;
        for (int i = 0; i < n; ++i) {
            if (i % ResidueSize == 0) residue = new Residue(chain);
            auto* a = new Atom3d(residue, 6);
            a->SetXYZ(Point3d(1.3 * i, (i % 2) * 0.8, 0.0));
            if (!atoms.empty()) atoms.back()->MakeBond(a, Bond::Single, false);
            atoms.push_back(a);
        }
        middle = static_cast<Residue*>(atoms[size_t(n / 2)]->GetParent());
    }
    Atom3d* MiddleAtom() const { return atoms[atoms.size() / 2 + 1]; }
    // Deletes every atom of the middle residue that the run added.
    void DropAddedAtoms(size_t keep)
    {
        std::vector<TreeNode*> added;
        for (int i = 0; i < middle->GetNumChildren(); ++i)
            if (TreeNode* c = middle->GetChild(i); c->IsA(Atom::classType) && size_t(i) >= keep) added.push_back(c);
        TreeNode::DeleteSubtrees(added);
    }
};

void BM_SproutAtom(benchmark::State& state)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    for (auto _ : state) {
        CmdSproutAtom sprout(protein.MiddleAtom(), "C", Bond::Single);
        benchmark::DoNotOptimize(protein.doc.ApplyCommand(sprout));
        state.PauseTiming();
        protein.DropAddedAtoms(keep);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Floor of the atom: one new atom and its bond in the same residue.
void BM_BareAtom(benchmark::State& state)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    for (auto _ : state) {
        auto* a = new Atom3d(protein.middle, 6);
        a->SetXYZ(protein.MiddleAtom()->GetXYZ() + Point3d(0, 0, 1.54));
        benchmark::DoNotOptimize(protein.MiddleAtom()->MakeBond(a, Bond::Single, false));
        state.PauseTiming();
        protein.DropAddedAtoms(keep);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void RunRing(benchmark::State& state, bool onBond)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    Atom3d* atom = protein.MiddleAtom();
    Object* from = onBond ? static_cast<Object*>(atom->GetBond(0)) : atom;
    for (auto _ : state) {
        OrdCollection none;
        CmdSproutRing ring(from, none, Point3d(), Point3d(1, 0, 0), 6, 1, 1);
        benchmark::DoNotOptimize(protein.doc.ApplyCommand(ring));
        state.PauseTiming();
        protein.DropAddedAtoms(keep);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SproutRingOnBond(benchmark::State& state) { RunRing(state, true); }
void BM_SproutRingOnAtom(benchmark::State& state) { RunRing(state, false); }

// Floor of the ring: six atoms and six bonds made by hand in the same residue.
void BM_BareRing(benchmark::State& state)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    for (auto _ : state) {
        std::vector<Atom3d*> ring;
        for (int i = 0; i < 6; ++i) {
            auto* a = new Atom3d(protein.middle, 6);
            a->SetXYZ(Point3d(i, 5, 0));
            ring.push_back(a);
        }
        for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(ring[size_t(i)]->MakeBond(ring[size_t((i + 1) % 6)], 1, false));
        state.PauseTiming();
        protein.DropAddedAtoms(keep);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Deleting the ring sprouted on a bond (the clean-up of the ring cases, timed here): the ring
// flags are perceived again over the ring system the deleted bonds leave, not the fragment.
// Floor: deleting the same atoms and bonds made by hand (no ring flags, nothing to perceive).
void BM_DeleteSproutedRing(benchmark::State& state)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    Object* from = protein.MiddleAtom()->GetBond(0);
    for (auto _ : state) {
        state.PauseTiming();
        OrdCollection none;
        CmdSproutRing ring(from, none, Point3d(), Point3d(1, 0, 0), 6, 1, 1);
        protein.doc.ApplyCommand(ring);
        state.ResumeTiming();
        protein.DropAddedAtoms(keep);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteBareRing(benchmark::State& state)
{
    ProteinDocument protein(int(state.range(0)));
    const size_t keep = size_t(protein.middle->GetNumChildren());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Atom3d*> ring{protein.MiddleAtom(), protein.atoms[protein.atoms.size() / 2]};
        for (int i = 0; i < 4; ++i) {
            auto* a = new Atom3d(protein.middle, 6);
            a->SetXYZ(Point3d(i, 5, 0));
            ring.push_back(a);
        }
        for (int i = 1; i < 6; ++i) ring[size_t(i)]->MakeBond(ring[size_t((i + 1) % 6)], 1, false);
        state.ResumeTiming();
        protein.DropAddedAtoms(keep);
    }
    state.SetComplexityN(state.range(0));
}

#define SPROUT_SIZES RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity()

BENCHMARK(BM_SproutAtom)->SPROUT_SIZES;
BENCHMARK(BM_BareAtom)->SPROUT_SIZES;
BENCHMARK(BM_SproutRingOnBond)->SPROUT_SIZES;
BENCHMARK(BM_SproutRingOnAtom)->SPROUT_SIZES;
BENCHMARK(BM_BareRing)->SPROUT_SIZES;
BENCHMARK(BM_DeleteSproutedRing)->SPROUT_SIZES;
BENCHMARK(BM_DeleteBareRing)->SPROUT_SIZES;

// Sprouting N atoms one after another, each from the one made before, on a molecule of 1000
// atoms: the run costs the atoms it makes (linear in N), never the molecule once per atom.
// Floor: the same atoms and bonds made by hand.
void BM_SproutAtoms(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto protein = std::make_unique<ProteinDocument>(1000);
        Atom3d* from = protein->atoms.back();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            CmdSproutAtom sprout(from, "C", Bond::Single);
            protein->doc.ApplyCommand(sprout);
            from = static_cast<Atom3d*>(from->GetAttached(from->GetNumBonds() - 1));
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(from);
        protein.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_BareAtoms(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto protein = std::make_unique<ProteinDocument>(1000);
        Atom3d* from = protein->atoms.back();
        TreeNode* parent = from->GetParent();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto* a = new Atom3d(parent, 6);
            a->SetXYZ(from->GetXYZ() + Point3d(1.54, 0, 0));
            from->MakeBond(a, Bond::Single, false);
            from = a;
        }
        state.PauseTiming();
        protein.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Cold: the first sprout on a molecule of N atoms just built (nothing done on it before).
void BM_SproutAtomCold(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto protein = std::make_unique<ProteinDocument>(int(state.range(0)));
        state.ResumeTiming();
        CmdSproutAtom sprout(protein->MiddleAtom(), "C", Bond::Single);
        benchmark::DoNotOptimize(protein->doc.ApplyCommand(sprout));
        state.PauseTiming();
        protein.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SproutAtomCold)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(20)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_SproutAtoms)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BareAtoms)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
