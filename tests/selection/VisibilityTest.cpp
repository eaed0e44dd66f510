/*
 * Drives the show, hide and lock commands over a small tree and reads back the visibility flags of
 * its nodes. The flag belongs to the single node: an atom can be flagged visible while its
 * molecule is hidden, so many checks look at a node and its descendants separately. A test sets a
 * starting state, selects objects or passes targets, runs the command on the document and compares
 * flags. Since commands can depend on the selection, on hidden nodes and on locks, the loops reset
 * the state that their next case relies on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdFiltered.h"
#include "selection/CmdLockDisplay.h"
#include "selection/CmdSelectByRadius.h"
#include "selection/CmdVisible.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Fixtures::FindAtom;

namespace {

// Water and a tripeptide (chain A: ALA, GLY, SER).
struct VisibilityFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc, {20, 0, 0});
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Residue* gly = static_cast<Residue*>(peptide->FindDescendent(CString("GLY"), ClassTypes::Residue));
    Atom* glyCA = FindAtom(gly, "CA");
    Atom* waterO = FindAtom(water, "O");

    // Collects the nodes once, in walk order; returning true from the callback keeps the walk
    // going. The list holds bare pointers, so it is usable only while the tree keeps its nodes.
    std::vector<TreeNode*> AllNodes() const
    {
        std::vector<TreeNode*> nodes;
        ForEachNodeBelow(root, [&](TreeNode* n) {
            nodes.push_back(n);
            return true;
        });
        return nodes;
    }
    // Entry i belongs to nodes[i], so two results can be compared only when both come from the
    // same list.
    std::vector<bool> VisibilityOf(const std::vector<TreeNode*>& nodes) const
    {
        std::vector<bool> v;
        for (const TreeNode* n : nodes) v.push_back(n->IsVisible());
        return v;
    }
    // The walk stops at the first node that differs, because the callback returns false there and
    // `same` keeps that answer. A node without descendants is judged by its own flag alone.
    static bool AllVisible(const TreeNode* top, bool visible)
    {
        if (top->IsVisible() != visible) return false;
        bool same = true;
        ForEachNodeBelow(top, [&](const TreeNode* n) {
            same = n->IsVisible() == visible;
            return same;
        });
        return same;
    }
};

} // namespace

TEST(VisibleFactory, ExtendWords)
{
    struct Case {
        const char* text;
        bool extend;
    };
    // The whole text must match a known word, whatever its letter case: a trailing space or a
    // second word turns extend off instead of failing.
    for (const Case& c : {Case{"YES", true}, Case{"Extend", true}, Case{"true", true}, Case{"on", false},
                          Case{"", false}, Case{"true ", false}, Case{nullptr, false}, Case{"extend more", false}}) {
        std::unique_ptr<CmdVisible> show(CmdVisible::Create(c.text));
        std::unique_ptr<CmdInVisible> hide(CmdInVisible::Create(c.text));
        ASSERT_TRUE(show && hide);
        EXPECT_EQ(show->GetExtend(), c.extend) << (c.text ? c.text : "(null)");
        EXPECT_EQ(hide->GetExtend(), c.extend);
        EXPECT_TRUE(show->GetTargets().IsEmpty());
    }
    // These factories fix extend themselves: "x" gives an extending command although it is no
    // known word, and "true" has no effect on CreateShowOnly.
    EXPECT_TRUE(std::unique_ptr<CmdVisible>(CmdVisible::CreateShow("x"))->GetExtend());
    EXPECT_FALSE(std::unique_ptr<CmdVisible>(CmdVisible::CreateShowOnly("true"))->GetExtend());
    EXPECT_TRUE(std::unique_ptr<CmdInVisible>(CmdInVisible::CreateHide(nullptr))->GetExtend());
    EXPECT_EQ(CmdVisible().GetName(), CString("Show"));
    EXPECT_EQ(CmdInVisible().GetName(), CString("Hide"));
    EXPECT_EQ(CmdVisibleAll().GetName(), CString("Show All"));
    EXPECT_EQ(CmdInVisibleAll().GetName(), CString("Hide All"));
    EXPECT_EQ(CmdVisible().GetUpdateHint(), 0x80u);
    EXPECT_EQ(CmdVisible().WantsCheckpoint(), 3);
}

// Without extend, V1 shows the atom, the molecule holding it (as a node) and the root; V2 the
// atom and the root only.
TEST_F(VisibilityFixture, ShowOnlyOneAtomByEachAlgorithm)
{
    for (CmdVisible::Algorithm algorithm : {CmdVisible::AlgorithmV1, CmdVisible::AlgorithmV2}) {
        SCOPED_TRACE(int(algorithm));
        // The first algorithm hides most of the tree, so the second needs everything shown again.
        root->SetVisible(true);
        CmdVisible command(glyCA, false);
        command.SetAlgorithm(algorithm);
        ASSERT_TRUE(doc.ApplyCommand(command));
        EXPECT_TRUE(glyCA->IsVisible());
        EXPECT_TRUE(root->IsVisible());
        // The one difference between the algorithms here; the residue between atom and molecule
        // stays hidden in both.
        EXPECT_EQ(peptide->IsVisible(), algorithm == CmdVisible::AlgorithmV1);
        EXPECT_FALSE(gly->IsVisible());
        EXPECT_FALSE(FindAtom(gly, "N")->IsVisible());
        EXPECT_FALSE(water->IsVisible());
        EXPECT_FALSE(waterO->IsVisible());
    }
}

// With extend, V1 toggles a residue's subtree once when the residue comes before its atom (the
// atom is not toggled back); with the atom first, the atom is hidden and then hidden again with
// the residue's subtree.
TEST_F(VisibilityFixture, ExtendTogglesEachSubtreeOnce)
{
    struct Case {
        bool residueFirst;
        bool atomVisible;
    };
    for (const Case& c : {Case{true, false}, Case{false, false}}) {
        root->SetVisible(true);
        OIV::Array targets;
        if (c.residueFirst) targets.Add(gly);
        targets.Add(glyCA);
        if (!c.residueFirst) targets.Add(gly);
        CmdVisible command(targets, true);
        ASSERT_TRUE(doc.ApplyCommand(command));
        EXPECT_FALSE(gly->IsVisible());
        EXPECT_FALSE(FindAtom(gly, "N")->IsVisible());
        EXPECT_EQ(glyCA->IsVisible(), c.atomVisible);
        // Water is no target, so with extend it keeps its state, where a run without extend would
        // have hidden it.
        EXPECT_TRUE(waterO->IsVisible());
    }
    // V2 compresses the targets: the atom under the residue is dropped, the residue toggled once.
    root->SetVisible(true);
    OIV::Array targets;
    targets.Add(glyCA);
    targets.Add(gly);
    // The residue is listed twice on purpose: toggled twice, it would be shown again. The three
    // entries shrink to one, which is seen in the command's own targets after the run.
    targets.Add(gly);
    CmdVisible v2(targets, true);
    v2.SetAlgorithm(CmdVisible::AlgorithmV2);
    ASSERT_TRUE(doc.ApplyCommand(v2));
    EXPECT_EQ(v2.GetTargets().GetSize(), 1);
    EXPECT_TRUE(AllVisible(gly, false));
}

// Without targets the command keeps the objects applicable at its first run.
TEST_F(VisibilityFixture, EmptyTargetsTakeTheFirstRunsApplicableObjects)
{
    // The residue becomes the command's target in the first run. Before the second the selection
    // changes to waterO, yet the outcome is the same, so a command object that is kept and run
    // again does not follow the selection.
    gly->Select(true);
    CmdVisible command;
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(AllVisible(gly, true));
    EXPECT_FALSE(waterO->IsVisible());
    root->UnSelect(true);
    waterO->Select(true);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(AllVisible(gly, true));
    EXPECT_FALSE(waterO->IsVisible());
}

// The hide commands hide their targets, with and without extend, and change nothing else.
TEST_F(VisibilityFixture, HideHidesTargetsOnly)
{
    // Two extend values, three starting states and two algorithms give 12 runs. Hidden and Mixed
    // are there because a command that toggled its targets would show the nodes that were already
    // hidden.
    enum Start { Visible, Hidden, Mixed };
    for (bool extend : {false, true})
        for (Start start : {Visible, Hidden, Mixed})
            for (CmdVisible::Algorithm algorithm : {CmdVisible::AlgorithmV1, CmdVisible::AlgorithmV2}) {
                SCOPED_TRACE(std::to_string(extend) + " " + std::to_string(start) + " " + std::to_string(algorithm));
                root->SetVisible(true);
                if (start == Hidden) gly->SetInvisible(true);
                if (start == Mixed) glyCA->SetInvisible(true);
                const std::vector<TreeNode*> nodes = AllNodes();
                // The expected list begins as the state just before the command, and the residue
                // and its descendants are then set to false, without extend too. Comparing the
                // full list also catches a change to a node outside the residue.
                std::vector<bool> expected = VisibilityOf(nodes);
                for (size_t i = 0; i < nodes.size(); ++i)
                    if (nodes[i] == gly || nodes[i]->HasAncestor(gly)) expected[i] = false;
                CmdInVisible command(gly, extend);
                command.SetAlgorithm(algorithm);
                ASSERT_TRUE(doc.ApplyCommand(command));
                EXPECT_EQ(VisibilityOf(nodes), expected);
            }
    // Hide All hides everything, the selection included.
    root->SetVisible(true);
    gly->Select(true);
    CmdInVisibleAll hideAll;
    ASSERT_TRUE(hideAll.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(hideAll));
    EXPECT_TRUE(AllVisible(root, false));
    CmdVisibleAll showAll;
    ASSERT_TRUE(showAll.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(showAll));
    EXPECT_TRUE(AllVisible(root, true));
    EXPECT_FALSE(showAll.IsSuitable(&doc));
}

// Show Only on an atom: everything hidden, then the atom and its residue, chain and molecule as
// nodes (the atom's siblings stay hidden).
TEST_F(VisibilityFixture, ShowOnlyRevealsAncestorsAsNodes)
{
    glyCA->Select(true);
    CmdShowOnly command;
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(glyCA->IsVisible());
    EXPECT_TRUE(gly->IsVisible());
    EXPECT_TRUE(gly->GetParent()->IsVisible());
    EXPECT_TRUE(peptide->IsVisible());
    EXPECT_FALSE(FindAtom(gly, "N")->IsVisible());
    EXPECT_FALSE(water->IsVisible());
    EXPECT_EQ(command.GetUpdateHint(), 0x80u);
    EXPECT_EQ(command.WantsCheckpoint(), 3);
}

// Show and Hide act on every selected node; a selected group goes through its members, and
// hiding reveals no ancestor.
TEST_F(VisibilityFixture, ShowAndHideTheSelection)
{
    gly->Select(true);
    CmdHide hide;
    ASSERT_TRUE(hide.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_TRUE(AllVisible(gly, false));
    EXPECT_TRUE(peptide->IsVisible());
    // The residue is still selected but already hidden, so hiding has nothing left to do; the same
    // selection then serves Show.
    EXPECT_FALSE(hide.IsSuitable(&doc));
    CmdShow show;
    ASSERT_TRUE(show.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(show));
    EXPECT_TRUE(AllVisible(gly, true));

    root->UnSelect(true);
    auto* group = new NamedCollection(root, "group");
    group->Add(waterO);
    // Only the group node is selected, so waterO can be hidden only through its membership. Water,
    // the atom's parent, must keep its own flag.
    group->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_FALSE(group->IsVisible());
    EXPECT_FALSE(waterO->IsVisible());
    EXPECT_TRUE(water->IsVisible());
    for (const Atom* a : Fixtures::AtomsOf(water)) EXPECT_EQ(a->IsVisible(), a != waterO);
}

// Showing objects with keepContents: a molecule without an active visible descendant is shown
// whole, one with such a descendant as a node only; hiding with keepContents hides molecules as
// nodes but other objects with their subtrees.
TEST_F(VisibilityFixture, ShowAndHideObjectsKeepContents)
{
    Molecule* other = Fixtures::AddWater(doc, {30, 0, 0});
    water->SetInvisible(true);
    other->SetInvisible(true);
    FindAtom(other, "O")->SetVisible(false);
    // Both list orders are tried, as the result for one molecule must not depend on the other
    // being handled before it. The starting state is rebuilt in each pass because the previous one
    // has shown both molecules.
    for (bool reversed : {false, true}) {
        OrdCollection molecules;
        molecules.Add(reversed ? other : water);
        molecules.Add(reversed ? water : other);
        water->SetInvisible(true);
        other->SetInvisible(true);
        // Only the oxygen's flag is set, inside a hidden molecule: this makes `other` the molecule
        // with a visible descendant.
        FindAtom(other, "O")->SetVisible(false);
        CmdShowObjects show(molecules, true);
        ASSERT_TRUE(doc.ApplyCommand(show));
        EXPECT_TRUE(AllVisible(water, true));
        EXPECT_TRUE(other->IsVisible());
        EXPECT_TRUE(FindAtom(other, "O")->IsVisible());
        int shownAtoms = 0;
        for (const Atom* a : Fixtures::AtomsOf(other)) shownAtoms += a->IsVisible();
        EXPECT_EQ(shownAtoms, 1);
    }
    OrdCollection objects;
    objects.Add(water);
    // A molecule and a residue go through the same command to show both rules: waterO stays shown
    // under its hidden molecule, while the residue's atoms are hidden.
    objects.Add(gly);
    CmdHideObjects hide(objects, true);
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_FALSE(water->IsVisible());
    EXPECT_TRUE(waterO->IsVisible());
    EXPECT_TRUE(AllVisible(gly, false));
}

// A locked object keeps its visibility through every show and hide command; unlocked ones in
// the same run change as usual.
TEST_F(VisibilityFixture, LockedObjectsKeepTheirVisibilityThroughEveryCommand)
{
    // A command is built in each pass from the fixture, after the tree has been prepared, because
    // some commands take objects from it.
    typedef std::function<Command*(VisibilityFixture&)> Make;
    struct Case {
        const char* name;
        Make make;
        // When true, the whole tree is selected before the run; when false, a single atom is, the
        // first N found in the peptide.
        bool selectAll;
    };
    auto all = [](VisibilityFixture& f) {
        OrdCollection c;
        c.Add(f.root);
        return c;
    };
    const std::vector<Case> cases = {
        {"Visible", [](VisibilityFixture&) { return CmdVisible::Create(""); }, true},
        {"VisibleShow", [](VisibilityFixture&) { return CmdVisible::CreateShow(""); }, true},
        {"VisibleV2",
         [](VisibilityFixture&) {
             auto* c = CmdVisible::Create("");
             c->SetAlgorithm(CmdVisible::AlgorithmV2);
             return c;
         },
         true},
        {"InVisible", [](VisibilityFixture&) { return CmdInVisible::Create(""); }, true},
        {"InVisibleHide", [](VisibilityFixture&) { return CmdInVisible::CreateHide(""); }, true},
        {"VisibleAll", [](VisibilityFixture&) { return new CmdVisibleAll(); }, false},
        {"InVisibleAll", [](VisibilityFixture&) { return new CmdInVisibleAll(); }, false},
        {"Show", [](VisibilityFixture&) { return new CmdShow(); }, true},
        {"Hide", [](VisibilityFixture&) { return new CmdHide(); }, true},
        {"ShowAll", [](VisibilityFixture&) { return new CmdShowAll(); }, false},
        {"HideAll", [](VisibilityFixture&) { return new CmdHideAll(); }, false},
        {"ShowOnly", [](VisibilityFixture&) { return new CmdShowOnly(); }, true},
        {"ShowObjects", [all](VisibilityFixture& f) { return new CmdShowObjects(all(f), false); }, false},
        {"HideObjects", [all](VisibilityFixture& f) { return new CmdHideObjects(all(f), false); }, false},
        {"VisibleFilteredShow",
         [](VisibilityFixture&) {
             auto* c = new CmdVisibleFiltered(true);
             c->AddFilter(FilterType(ClassTypes::Atom));
             return c;
         },
         false},
        {"VisibleFilteredHide",
         [](VisibilityFixture&) {
             auto* c = new CmdVisibleFiltered(false);
             c->AddFilter(FilterType(ClassTypes::Atom));
             return c;
         },
         false},
        {"ShowByRadius", [](VisibilityFixture&) { return new CmdShowByRadius(0.5); }, true},
    };
    for (const Case& c : cases)
        for (bool lockedVisible : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lockedVisible ? " locked shown" : " locked hidden"));
            // Locks are removed before anything else, so that those of the previous pass cannot
            // carry over into the new starting state.
            root->UnlockVisibility(true, true);
            root->SetVisible(true);
            root->UnSelect(true);
            // Half the nodes hidden, so that every command has something to change.
            bool flip = false;
            for (TreeNode* n : AllNodes()) {
                // The first node of the walk stays shown, the second is hidden, the third stays
                // shown, and so on; only the node's own flag is set, which keeps the pattern
                // independent of the tree's shape.
                if (flip) n->SetInvisible(false);
                flip = !flip;
            }
            // The locked ones: the glycine's atoms, all shown or all hidden.
            for (Atom* a : Fixtures::AtomsOf(gly)) {
                // The flag is set before the lock, which then holds whichever state the pass asks
                // for; this overrides the alternating pattern on these atoms.
                if (lockedVisible)
                    a->SetVisible(false);
                else
                    a->SetInvisible(false);
                a->LockVisibility(true, true);
            }
            if (c.selectAll)
                root->Select(true);
            else
                FindAtom(peptide, "N")->Select(true);
            const std::vector<TreeNode*> nodes = AllNodes();
            const std::vector<bool> before = VisibilityOf(nodes);
            std::unique_ptr<Command> command(c.make(*this));
            command->Do(&doc);
            const std::vector<bool> after = VisibilityOf(nodes);
            int changed = 0;
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i]->IsVisibilityLocked())
                    EXPECT_EQ(after[i], before[i]) << nodes[i]->GetLabel();
                else
                    changed += after[i] != before[i];
            }
            // Without this a command that does nothing would pass, since locked nodes would keep
            // their state anyway.
            EXPECT_GT(changed, 0);
        }
}

// Lock then unlock reaches the whole subtree; locking under a locked parent is not suitable.
TEST_F(VisibilityFixture, LockAndUnlockDisplay)
{
    struct Case {
        const char* text;
        bool made;
        bool unlock;
    };
    // Null, empty and "false" mean lock, "TRUE" means unlock, and the other texts give no command.
    for (const Case& c : {Case{nullptr, true, false}, Case{"", true, false}, Case{"false", true, false},
                          Case{"TRUE", true, true}, Case{"maybe", false, false}, Case{"1", false, false}}) {
        std::unique_ptr<CmdLockDisplay> command(CmdLockDisplay::Create(c.text));
        ASSERT_EQ(command != nullptr, c.made) << (c.text ? c.text : "(null)");
        if (command) {
            EXPECT_EQ(command->GetName(), CString(c.unlock ? "Unlock Display" : "Lock Display"));
        }
    }
    // The named factories ignore the text: "false" still yields an unlock and "true" still yields
    // a lock.
    EXPECT_TRUE(std::unique_ptr<CmdLockDisplay>(CmdLockDisplay::CreateUnlockCommand("false"))->GetUnlock());
    EXPECT_FALSE(std::unique_ptr<CmdLockDisplay>(CmdLockDisplay::CreateLockCommand("true"))->GetUnlock());
    EXPECT_EQ(CmdLockDisplay().GetUpdateHint(), 0x280u);

    CmdLockDisplay lock(false), unlock(true);
    EXPECT_FALSE(lock.IsSuitable(&doc));
    EXPECT_FALSE(lock.Do(&doc));
    peptide->Select(true);
    ASSERT_TRUE(lock.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(lock));
    EXPECT_TRUE(glyCA->IsVisibilityLocked());
    EXPECT_TRUE(peptide->IsVisibilityLocked());
    EXPECT_FALSE(waterO->IsVisibilityLocked());
    EXPECT_FALSE(lock.IsSuitable(&doc));
    root->UnSelect(true);
    glyCA->Select(true);
    EXPECT_FALSE(lock.IsSuitable(&doc));   // under a locked parent
    // Unlocking is refused as well: the lock has to come off at the locked parent, which is why
    // the peptide is selected next.
    EXPECT_FALSE(unlock.IsSuitable(&doc));
    root->UnSelect(true);
    peptide->Select(true);
    ASSERT_TRUE(unlock.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(unlock));
    bool anyLocked = false;
    ForEachNodeBelow(root, [&](const TreeNode* n) {
        anyLocked = anyLocked || n->IsVisibilityLocked();
        return true;
    });
    EXPECT_FALSE(anyLocked);
    root->UnSelect(true);
    glyCA->Select(true);
    EXPECT_TRUE(lock.IsSuitable(&doc));   // an unlocked child of an unlocked parent
}

TEST_F(VisibilityFixture, InvertVisibility)
{
    // Everything is visible at the start, and inverting is then not suitable; hiding one residue
    // makes it so.
    EXPECT_FALSE(CmdVisible::IsInvertVisibilitySuitable(&doc));
    gly->SetInvisible(true);
    EXPECT_TRUE(CmdVisible::IsInvertVisibilitySuitable(&doc));
    std::unique_ptr<CmdVisible> invert(CmdVisible::CreateInvertVisibility(&doc));
    ASSERT_TRUE(doc.ApplyCommand(*invert));
    // The two sides swap: the hidden residue's atoms appear, while atoms elsewhere disappear,
    // including an N in the same peptide.
    for (const Atom* a : Fixtures::AtomsOf(gly)) EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(waterO->IsVisible());
    EXPECT_FALSE(FindAtom(peptide, "N")->IsVisible());
}

// A molecule under a hidden container: showing it reveals the hidden ancestors as nodes (up to
// the root), hiding reveals nothing. Atoms of hidden molecules are not applicable and do not count
// as visible for Hide All.
TEST_F(VisibilityFixture, MoleculesUnderHiddenAncestorsAndHiddenMolecules)
{
    auto* group = new TreeNode(root);
    auto* inner = new TreeNode(group);
    // The path becomes root, group, inner, water, so hiding the group with its subtree hides three
    // levels above the atoms.
    water->SetParent(inner);
    group->SetInvisible(true);
    OrdCollection objects;
    objects.Add(water);
    CmdShowObjects show(objects, false);
    ASSERT_TRUE(doc.ApplyCommand(show));
    EXPECT_TRUE(AllVisible(water, true));
    EXPECT_TRUE(inner->IsVisible());
    EXPECT_TRUE(group->IsVisible());
    CmdHideObjects hide(objects, false);
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_TRUE(AllVisible(water, false));
    EXPECT_TRUE(inner->IsVisible());

    peptide->SetInvisible(false);   // the molecule node only: its atoms stay shown
    root->UnSelect(true);
    OrdCollection applicable;
    root->GetApplicableObjects(applicable, ClassTypes::Atom, false, 0);
    // Both molecules are hidden by now, the water by the hide command, so no atom is applicable
    // even though the peptide's atoms are still flagged visible.
    EXPECT_TRUE(applicable.IsEmpty());
    CmdHideAll hideAll;
    EXPECT_TRUE(hideAll.IsSuitable(&doc));   // the two empty nodes above the water are shown
    inner->SetInvisible(false);
    group->SetInvisible(false);
    // Once both plain nodes are hidden, what is still flagged visible is the peptide's contents,
    // and under a hidden molecule they do not count.
    EXPECT_FALSE(hideAll.IsSuitable(&doc));
    EXPECT_TRUE(CmdShowAll().IsSuitable(&doc));
}
