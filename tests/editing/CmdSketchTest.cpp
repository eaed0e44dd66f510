// The sketch base: update hint, hydrogen bookkeeping and the new-molecule factory.
#include <gtest/gtest.h>

#include "editing/CmdSketch.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdSketch;

namespace {

// Opens the protected operations of the base.
class ProbeSketch : public CmdSketch {
public:
    using CmdSketch::UpdateHydrogenInfo;
    using CmdSketch::UpdateHydrogens;
    using CmdSketch::UpdateUpdateHint;
    // Copy(), Do() and GetName() are there just to make the class concrete. Do() succeeds without
    // changing anything, so whatever the tests see comes from the opened base operations.
    Command* Copy() const override { return new ProbeSketch(*this); }
    bool Do(ChemDoc*) override { return true; }
    CString GetName() const override { return "Probe"; }
};

// A carbon with `hydrogens` hydrogens, of which the first `shown` are active.
struct Methyl {
    Molecule* molecule;
    Atom3d* carbon;
    std::vector<Atom3d*> hydrogens;
};

// Builds the hydrogens by hand, so any number is possible, including too few for carbon. The
// positions 1, 2, 3 and so on along x merely keep them apart. The returned vector is in creation
// order, and hydrogens from index shown onwards are deactivated once.
Methyl AddCarbon(ChemDoc& doc, int hydrogens, int shown)
{
    Methyl m{new Molecule(doc.GetTreeRoot()), nullptr, {}};
    m.carbon = new Atom3d(m.molecule, 6);
    for (int i = 0; i < hydrogens; ++i) {
        auto* h = new Atom3d(m.molecule, 1);
        h->SetXYZ(Geometry::Point3d(1.0 * (i + 1), 0.0, 0.0));
        m.carbon->MakeBond(h);
        if (i >= shown) h->Deactivate(false);
        m.hydrogens.push_back(h);
    }
    return m;
}

int CountActive(const std::vector<Atom*>& atoms)
{
    int n = 0;
    for (Atom* a : atoms) n += a->IsActive();
    return n;
}

using Fixtures::HydrogensOf;

} // namespace

TEST(CmdSketchHint, StartsAtContentAndRisesOnlyFromTreeAndSelectionEvents)
{
    ProbeSketch sketch;
    EXPECT_EQ(sketch.GetUpdateHint(), 0x1u);
    // The hint collects bits: 0x1 at the start, plus 0x20 for a tree event gives 0x21, plus 0x8
    // for a selection event gives 0x29. The third event, of another kind, adds nothing.
    Event tree(0, Event::TreeStructure, nullptr), selection(0, Event::Selection, nullptr), other(0, 8, nullptr);
    sketch.UpdateUpdateHint(tree);
    EXPECT_EQ(sketch.GetUpdateHint(), 0x21u);
    sketch.UpdateUpdateHint(selection);
    EXPECT_EQ(sketch.GetUpdateHint(), 0x29u);
    sketch.UpdateUpdateHint(other);
    EXPECT_EQ(sketch.GetUpdateHint(), 0x29u);

    ProbeSketch copy(sketch);
    EXPECT_EQ(copy.GetUpdateHint(), 0x29u);
    ProbeSketch assigned;
    assigned = sketch;   // assignment keeps the target's own hint
    EXPECT_EQ(assigned.GetUpdateHint(), 0x1u);
}

TEST(CmdSketchHydrogenInfo, FlagsOnlyRiseAndFollowActivation)
{
    struct Case {
        const char* name;
        int hydrogens, shown;
        bool askHydrogenItself;    // ask about the first hydrogen instead of the carbon
        bool hasBefore, shownBefore;
        bool hasAfter, shownAfter;
    };
    // In the first row shown is already true, so the call returns with has still false although
    // the carbon carries four hydrogens. The last row shows that a true flag stays true even when
    // the carbon has none.
    const Case cases[] = {
        {"shown already set: nothing looked at", 4, 4, false, false, true, false, true},
        {"shown hydrogen atom", 1, 1, true, false, false, true, true},
        {"hidden hydrogen atom", 1, 0, true, false, false, true, false},
        {"carbon, three hidden and one shown", 4, 1, false, false, false, true, true},
        {"carbon, all four hidden", 4, 0, false, false, false, true, false},
        {"carbon without hydrogens", 0, 0, false, false, false, false, false},
        {"flags never fall", 0, 0, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc doc;
        Methyl m = AddCarbon(doc, c.hydrogens, c.shown);
        // "three hidden and one shown": make the shown one the last in bond order.
        if (c.hydrogens == 4 && c.shown == 1) {
            // AddCarbon leaves the first hydrogen active. Moving the active one to the end means a
            // search that stopped at the first hidden hydrogen would miss it.
            m.hydrogens[0]->Deactivate(false);
            m.hydrogens[3]->Activate();
        }
        bool has = c.hasBefore, shown = c.shownBefore;
        // Both flags are passed by reference and updated in place, so the values set just before
        // are input as well as output.
        ProbeSketch().UpdateHydrogenInfo(c.askHydrogenItself ? m.hydrogens[0] : m.carbon, has, shown);
        EXPECT_EQ(has, c.hasAfter);
        EXPECT_EQ(shown, c.shownAfter);
    }
}

TEST(CmdSketchUpdateHydrogens, WithoutUpdateNothingIsTouched)
{
    ChemDoc doc;
    Methyl m = AddCarbon(doc, 2, 1);   // two hydrogens short of methane
    // The first flag is false, so the request to show hydrogens in the second one has no effect:
    // the count stays 2 and the hidden one stays hidden.
    ProbeSketch().UpdateHydrogens(m.carbon, false, true);
    EXPECT_EQ(m.carbon->GetNumHydrogens(), 2);
    EXPECT_FALSE(m.hydrogens[1]->IsActive());
}

TEST(CmdSketchUpdateHydrogens, RegeneratesThenShowsAllOrHidesTheShownOnes)
{
    ChemDoc doc;
    // Starts with one shown and one hidden hydrogen. The update fills up to four and hides them;
    // the one hidden before must keep a deactivation count of 1, or a single Activate() would no
    // longer bring it back.
    Methyl hide = AddCarbon(doc, 2, 1);
    ProbeSketch().UpdateHydrogens(hide.carbon, true, false);
    std::vector<Atom*> hs = HydrogensOf(hide.carbon);
    ASSERT_EQ(hs.size(), 4u);
    EXPECT_EQ(CountActive(hs), 0);
    EXPECT_EQ(hide.hydrogens[1]->GetDeactivationCount(), 1);   // hidden ones are not hidden twice

    Methyl show = AddCarbon(doc, 4, 1);
    ProbeSketch().UpdateHydrogens(show.carbon, true, true);
    hs = HydrogensOf(show.carbon);
    ASSERT_EQ(hs.size(), 4u);
    EXPECT_EQ(CountActive(hs), 4);
}

TEST(CmdSketchCreateMolecule, LabelsFromTheNumberOfMoleculesUnderTheParent)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Fixtures::AddWater(doc)->SetLabel("Molecule 1");
    new TreeNode(root);   // another kind of child is not counted
    Fixtures::AddWater(doc)->SetLabel("Molecule 3");
    root->SetInvisible(true);

    // Two molecules are under the parent, so the new one becomes number 3 although that label is
    // taken. The parent was made invisible first, which shows that the new molecule does not take
    // over that state.
    Molecule* made = CmdSketch::CreateMolecule(root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), root);
    EXPECT_EQ(made->GetLabel(), "Molecule 3");   // counts, so it may repeat a label
    EXPECT_TRUE(made->IsVisible());
    EXPECT_FALSE(made->IsSelected());
    EXPECT_EQ(CmdSketch::CreateMolecule(nullptr), nullptr);
}
