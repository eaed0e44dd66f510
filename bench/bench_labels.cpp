// Hiding and showing every 3D label of a document, and stepping the 3D pointer to the next
// residue, against bare loops over the same objects doing the same writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "labels/CmdAnnotation3d.h"
#include "labels/Pointer3dState.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Labels.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Keeps a pointer to each created label beside the document, so the bare loop reaches labels
// straight from a vector while the command gets only the document. Label i stands at (i, 0, 0), so
// labels 0, 1 and 2 lie one unit apart on x.
struct LabelledDocument {
    ChemDoc doc;
    std::vector<Annotation3d*> labels;
    explicit LabelledDocument(int n)
    {
        labels.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            labels.push_back(Annotation3d::Create(doc.GetTreeRoot(), "L", Common::Color::White(), Font::DefaultFont,
                                                  {double(i), 0.0, 0.0}));
    }
};

// Each iteration hides and then shows, so it ends with the labels shown and the next hide has work
// to do. The item count takes each label once although two commands run: 10000 labels count as
// 10000 items per iteration, not 20000.
void BM_Display3dLabelsHideShow(benchmark::State& state)
{
    LabelledDocument d(int(state.range(0)));
    for (auto _ : state) {
        // Both commands are built inside the loop, so their construction is timed and no command
        // object carries over to the next iteration.
        CmdDisplay3dLabels hide(false);
        CmdDisplay3dLabels show(true);
        hide.Do(&d.doc);
        show.Do(&d.doc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoopHideShowLabels(benchmark::State& state)
{
    LabelledDocument d(int(state.range(0)));
    for (auto _ : state) {
        for (Annotation3d* label : d.labels)
            if (label->IsVisible()) label->SetInvisible(false);
        for (Annotation3d* label : d.labels) {
            // The visibility and style tests come before the writes, so a label already in the
            // wanted state costs only the reads.
            if (!label->IsVisible()) label->SetVisible(true);
            if (label->GetDisplayStyle() == 0) label->SetDisplayStyle(1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A synthetic system with one residue per molecule; the pointer's current residue is the last
// one, so that the next one is found only after a walk over the whole tree (and wraps).
struct ResidueDocument {
    ChemDoc doc;
    std::vector<Residue*> residues;
    PointCursor* pointer;
    explicit ResidueDocument(int atoms)
    {
        Fixtures::AddSyntheticSystem(doc, atoms, 10);
        // The iterator walks the root's children while each new residue gets a molecule as its
        // parent. The vector follows molecule order, so its back is the residue of the last
        // molecule.
        ChildIterator molecules(doc.GetTreeRoot(), Molecule::classType);
        while (Object* molecule = molecules.GetNext()) {
            auto* residue = new Residue(static_cast<TreeNode*>(molecule));
            residues.push_back(residue);
        }
        pointer = Pointer3dUtils::CreatePointer(&doc, doc.GetTreeRoot());
        // Needs at least one molecule, since back() on an empty vector is undefined; the sizes
        // registered below start at 10000 atoms.
        Pointer3dUtils::SetCurrentResidue(residues.back(), pointer);
    }
};

void BM_ResidueAfterCurrent(benchmark::State& state)
{
    ResidueDocument d(int(state.range(0)));
    Pointer3dState pointerState;
    // The loop does not make the returned residue current, so each iteration asks again from the
    // pointer set up in the constructor.
    for (auto _ : state) benchmark::DoNotOptimize(pointerState.GetResidueAfterCurrent(d.doc.GetTreeRoot(), d.pointer));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareWalkToLastResidue(benchmark::State& state)
{
    ResidueDocument d(int(state.range(0)));
    for (auto _ : state) {
        DescendentIterator it(d.doc.GetTreeRoot(), Residue::classType);
        Object* last = nullptr;
        while (Object* residue = it.GetNext()) last = residue;
        benchmark::DoNotOptimize(last);
    }
    // The rate is in atoms of the synthetic system, not in residues visited, so it compares
    // directly with the pointer benchmark above.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The multiplier must be set before Range, which uses it to fill in the sizes: 10000, 100000 and
// 1000000.
BENCHMARK(BM_Display3dLabelsHideShow)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopHideShowLabels)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidueAfterCurrent)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWalkToLastResidue)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
