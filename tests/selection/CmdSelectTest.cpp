/*
 * Runs the selection commands against a small document and reads the result back from two places:
 * the selected flags of the tree nodes and the selected marks of the offline database records. The
 * fixture builds a fresh document for each test, so a test first sets up an earlier selection,
 * then runs a command through ApplyCommand or directly through Do, and checks both places and
 * often the update hint. Several tests run the same command again, or run it after objects were
 * deleted or rebuilt, because the commands keep references that are resolved at each run. The last
 * test covers documents without a root.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "selection/CmdSelect.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Fixtures::AtomsOf;
using Fixtures::FindAtom;
using Ostrel::ObjectId;

namespace {

// A conformation node (the model has the class type; conformation work adds the class).
class TestConformation : public TreeNode {
    VELTRANE_MODEL_CLASS(Conformation)
public:
    // The parent passed here takes the node into its tree, so tests create it with new and don't
    // delete it.
    explicit TestConformation(TreeNode* parent) : TreeNode(parent) {}
};

typedef Common::StdVector<ObjectId> IdList;

// Water (shown), ethanol (hidden) and a tripeptide, with two offline records: a conformation
// under the water molecule and a molecule under the root.
struct SelectionFixture : ::testing::Test {
    // Declaration order matters: members are initialised from top to bottom, and each one below
    // uses doc, root or a molecule already built.
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {6, 0, 0});
    Molecule* peptide = Fixtures::AddTripeptide(doc, {0, 6, 0});
    OstrelDatabase::ObjectDatabase& db = root->GetObjectDatabase();
    // The two records differ in their parent. Selecting water reaches the conformation below it,
    // while the stored molecule hangs from the root and stays out of such a run.
    ObjectId offlineConformation = db.AddOfflineObject(ClassTypes::Conformation, water->GetObjectId(), "conf 2");
    ObjectId offlineMolecule = db.AddOfflineObject(ClassTypes::Molecule, root->GetObjectId(), "stored");

    // True hides the atoms along with the molecule; with false only the molecule node itself
    // changes.
    SelectionFixture() { ethanol->SetInvisible(true); }

    // The default type matches nodes of every class, so the count takes in atoms and bonds as well
    // as molecules.
    int Selected(uint16_t type = ClassTypes::TreeNode) const { return root->GetSelectionCount(type); }
    static bool OfflineSelected(ObjectId id) { return CheckAbstractObjectSelected(id); }
    Residue* ResidueOf(const char* name) const
    {
        return static_cast<Residue*>(peptide->FindDescendent(CString(name), ClassTypes::Residue));
    }
    // The top node is tested on its own because the walk starts at the node after it. NextInTree
    // gets the same subtree at each step as its limit and ends with null.
    static bool AllSelected(const TreeNode* subtree)
    {
        if (!subtree->IsSelected()) return false;
        for (const TreeNode* n = subtree->NextInTree(subtree); n; n = n->NextInTree(subtree))
            if (!n->IsSelected()) return false;
        return true;
    }
};

TEST_F(SelectionFixture, ReplaceSelectsTargetsWithSubtreesAndTheOfflineObjectsBelowThem)
{
    // Two earlier selections outside water, one in the tree and one offline. Both must be gone
    // after a replacing run.
    FindAtom(peptide, "CA")->Select(true);
    db.FindRecord(offlineMolecule)->selected = true;

    // The flags are extend and then propagate up.
    CmdSelect select(water, false, false);
    ASSERT_TRUE(doc.ApplyCommand(select));

    EXPECT_TRUE(AllSelected(water));
    // For water with its three atoms this is 1 + 3 + 2 = 6, so a leftover atom in the peptide
    // would show up here.
    EXPECT_EQ(Selected(), 1 + int(AtomsOf(water).size()) + 2);   // molecule, atoms, bonds
    EXPECT_TRUE(OfflineSelected(offlineConformation));
    EXPECT_FALSE(OfflineSelected(offlineMolecule));
    // This is 8 plus 0x1000000. The upper bit goes with runs that cover offline objects; a run
    // that leaves out hidden molecules reports 8 alone.
    EXPECT_EQ(select.GetUpdateHint(), 0x1000008u);
    EXPECT_EQ(select.WantsCheckpoint(), Command::CheckpointInteractive);
    EXPECT_TRUE(select.IsUndoable());
}

TEST_F(SelectionFixture, EmptyTargetListClearsTreeAndOfflineSelection)
{
    // Everything is selected in the tree and offline first, so each of the two checks below can
    // fail.
    root->Select(true);
    SelectAllOfflineObjects(doc.GetTreeRootId());
    CmdSelect clear;
    EXPECT_EQ(clear.GetUpdateHint(), 8u);   // before the first run: the constructor's hint
    ASSERT_TRUE(clear.Do(&doc));
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(root->CheckAnyOfflineSelected());
    EXPECT_EQ(clear.GetUpdateHint(), 0x1000008u);
}

TEST_F(SelectionFixture, ExtendTogglesEachTargetOnceAgainstTheStateBeforeTheRun)
{
    Residue* ala = ResidueOf("ALA");
    Atom* ca = FindAtom(ala, "CA");
    Atom* gly = FindAtom(ResidueOf("GLY"), "CA");
    // Only this atom of ALA is selected beforehand, so the atom and its residue must toggle in
    // opposite directions.
    ca->Select(true);
    gly->Select(true);

    OIV::Array targets;
    // The order and the repeat are deliberate. Toggling at once while walking the list would turn
    // the atom off, the residue on with its atoms, and then all of it off again. The casts give
    // the braced list a single element type, which the loop needs.
    for (Object* o : {static_cast<Object*>(ca), static_cast<Object*>(ala), static_cast<Object*>(ala)}) targets.Add(o);
    CmdSelect select(targets, true, false);
    ASSERT_TRUE(select.Do(&doc));

    // The residue is selected with its atoms, then the atom that was selected is deselected.
    EXPECT_TRUE(ala->IsSelected());
    EXPECT_FALSE(ca->IsSelected());
    // The atom that was toggled off is the one exception; its siblings came in with the residue.
    for (Atom* a : AtomsOf(ala)) EXPECT_TRUE(a == ca || a->IsSelected()) << a->GetLabel();
    EXPECT_TRUE(gly->IsSelected());   // extend keeps the rest

    // A second run selects the atom, then deselects the residue with its subtree: the atom too.
    ASSERT_TRUE(select.Do(&doc));
    EXPECT_FALSE(ala->IsSelected());
    EXPECT_FALSE(ca->IsSelected());
    EXPECT_TRUE(gly->IsSelected());
}

TEST_F(SelectionFixture, LeavingOutHiddenMoleculesSkipsThemAndTheOfflineSelection)
{
    auto* cell = new Cell(root);
    // This hidden water makes the cell itself a target to skip, although the cell was not hidden.
    Molecule* inCell = Fixtures::AddWater(doc, {0, 0, 9}, cell);
    inCell->SetInvisible(true);
    auto* conformation = new TestConformation(water);
    // Selected beforehand, since a replacing run that covered offline objects would clear it.
    db.FindRecord(offlineMolecule)->selected = true;

    OIV::Array targets;
    // Of the four targets, three fall out: an atom in a hidden molecule, a cell holding one, and
    // the hidden molecule itself. The oxygen of the shown water is left, hence the count of 1.
    for (Object* o : {static_cast<Object*>(FindAtom(ethanol, "O")), static_cast<Object*>(cell),
                      static_cast<Object*>(ethanol), static_cast<Object*>(FindAtom(water, "O"))})
        targets.Add(o);
    CmdSelect select(targets, false, false);
    select.SetIncludeHiddenMolecules(false);
    ASSERT_TRUE(select.Do(&doc));
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(FindAtom(water, "O")->IsSelected());
    EXPECT_TRUE(OfflineSelected(offlineMolecule));   // offline selection untouched
    EXPECT_FALSE(OfflineSelected(offlineConformation));
    EXPECT_EQ(select.GetUpdateHint(), 8u);

    // With a conformation among the targets the hint gains 1, so 8 becomes 9.
    targets.Add(conformation);
    CmdSelect withConformation(targets, false, false);
    withConformation.SetIncludeHiddenMolecules(false);
    ASSERT_TRUE(withConformation.Do(&doc));
    EXPECT_EQ(withConformation.GetUpdateHint(), 9u);
}

TEST(HiddenMoleculeRule, DecidesByTheMoleculeTheObjectIsInHoldsOrIs)
{
    ChemDoc doc;
    Molecule* shown = Fixtures::AddWater(doc);
    Molecule* hidden = Fixtures::AddWater(doc, {4, 0, 0});
    // Since the oxygen keeps its own flag, its row in the table passes only if the rule asks the
    // molecule and not the atom.
    hidden->SetInvisible(false);   // the molecule node alone: its atoms keep their own flag
    auto* emptyCell = new Cell(doc.GetTreeRoot());
    auto* cell = new Cell(doc.GetTreeRoot());
    // One shown and one hidden water in the same cell: a single hidden molecule is enough to
    // exclude the container.
    Fixtures::AddWater(doc, {}, cell);
    Fixtures::AddWater(doc, {}, cell)->SetInvisible(true);
    // A node with no molecule above or below it, which the rule must not exclude.
    auto* loose = new Geometric3d(doc.GetTreeRoot());

    const struct {
        const Object* object;
        bool excluded;
    } cases[] = {{shown, false}, {hidden, true},        {FindAtom(hidden, "O"), true}, {FindAtom(shown, "O"), false},
                 {cell, true},   {emptyCell, false},    {loose, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CmdSelectCore::IsInExcludedHiddenMolecule(c.object, false), c.excluded) << c.object->GetCommonName();
        // With hidden molecules included, the answer is false for each row, whatever the first
        // check gave.
        EXPECT_FALSE(CmdSelectCore::IsInExcludedHiddenMolecule(c.object, true));
    }
}

TEST_F(SelectionFixture, PropagateUpSelectsContainersWhoseChildrenAreAllSelected)
{
    OrdCollection members;
    // Starting at the node after water collects its atoms and bonds but not water itself, so water
    // can become selected only through propagation.
    for (TreeNode* n = water->NextInTree(water); n; n = n->NextInTree(water)) members.Add(n);
    CmdSelect select(members, false, true);
    ASSERT_TRUE(select.Do(&doc));
    EXPECT_TRUE(water->IsSelected());
    // Offline objects follow the targets, not the containers selected by propagation.
    EXPECT_FALSE(OfflineSelected(offlineConformation));
}

TEST_F(SelectionFixture, ReferencesSurviveUnrelatedEditsAndDropOutWithTheirObject)
{
    Atom* o = FindAtom(water, "O");
    Atom* n = FindAtom(peptide, "N");
    OIV::Array targets;
    targets.Add(o);
    targets.Add(n);
    CmdSelect select(targets, false, false);
    // Only the copy is run below, so the targets must have been carried over by Copy.
    std::unique_ptr<Command> copy(select.Copy());

    // Ethanol was created between the two target molecules. Removing it and adding another changes
    // the tree around both references, which must still find their atoms.
    delete ethanol;
    Fixtures::AddEthanol(doc, {6, 0, 0});
    ASSERT_TRUE(copy->Do(&doc));
    EXPECT_TRUE(o->IsSelected());
    EXPECT_TRUE(n->IsSelected());
    EXPECT_EQ(Selected(), 2);

    // The pointers water and o dangle from here on and must not be read. The run still succeeds
    // with the one reference that resolves.
    delete water;   // takes the atom
    ASSERT_TRUE(copy->Do(&doc));
    EXPECT_TRUE(n->IsSelected());
    EXPECT_EQ(Selected(), 1);
}

TEST_F(SelectionFixture, SelectAllAndUnSelectAllCoverTreeAndOfflineObjects)
{
    CmdSelectAll all;
    ASSERT_TRUE(doc.ApplyCommand(all));
    // The hidden ethanol is part of this walk too, because hidden molecules are included by
    // default.
    EXPECT_TRUE(AllSelected(root));
    EXPECT_FALSE(root->CheckAnyOfflineDeselected());
    EXPECT_EQ(all.GetUpdateHint(), 0x1000008u);
    EXPECT_EQ(all.GetName(), "Select All");
    EXPECT_TRUE(all.GetIncludeHiddenMolecules());   // cleared for the inner run only

    CmdUnSelectAll none;
    ASSERT_TRUE(doc.ApplyCommand(none));
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(root->CheckAnyOfflineSelected());
    EXPECT_EQ(none.GetUpdateHint(), 0x1000008u);
    EXPECT_EQ(none.GetName(), "Deselect All");

    // Leaving out hidden molecules leaves the offline objects alone (and the hint at 8).
    CmdSelectAll treeOnly;
    treeOnly.SetIncludeHiddenMolecules(false);
    ASSERT_TRUE(treeOnly.Do(&doc));
    EXPECT_FALSE(root->CheckAnyOfflineSelected());
    EXPECT_EQ(treeOnly.GetUpdateHint(), 8u);

    // Text factories ignore their text.
    std::unique_ptr<Command> made(CmdUnSelectAll::Create("anything at all"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->Do(&doc));
    EXPECT_EQ(Selected(), 0);
}

TEST_F(SelectionFixture, ToggleSelectMakesOneObjectTheSelectionOrDeselectsIt)
{
    Atom* o = FindAtom(water, "O");
    o->Select(true);
    // A second selected atom shows that deselecting one object also clears the rest: the count
    // goes from 2 to 0.
    FindAtom(peptide, "N")->Select(true);

    CmdToggleSelect toggle(o);   // built while selected: deselects
    ASSERT_TRUE(toggle.Do(&doc));
    EXPECT_EQ(Selected(), 0);

    // The explicit flag replaces the reading of the atom's current state.
    CmdToggleSelect select(o, true);
    std::unique_ptr<Command> copy(select.Copy());
    ASSERT_TRUE(copy->Do(&doc));
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(o->IsSelected());

    delete water;
    // This selection must outlive the failed run, so the command has to find its object before it
    // clears anything.
    FindAtom(peptide, "N")->Select(true);
    EXPECT_FALSE(copy->Do(&doc));   // gone: nothing changes
    EXPECT_EQ(Selected(), 1);

    // Without an object the command clears the selection, and its hint is HintAll rather than one
    // of the narrow values.
    CmdToggleSelect clear;
    ASSERT_TRUE(clear.Do(&doc));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(clear.GetUpdateHint(), Command::HintAll);
}

TEST_F(SelectionFixture, InvertSwapsSelectedAndUnselectedNodesAndOfflineObjects)
{
    Residue* ser = ResidueOf("SER");
    // Selecting with the subtree makes the residue and its atoms one selected block, which the
    // inversion must turn off as a whole.
    ser->Select(true);
    db.FindRecord(offlineMolecule)->selected = true;
    Atom* hiddenAtom = FindAtom(ethanol, "O");

    CmdInvertSelection invert;
    ASSERT_TRUE(invert.Do(&doc));
    // Unlike AllSelected, this loop starts at the residue itself, so the top node is checked too.
    for (const TreeNode* n = ser; n; n = n->NextInTree(ser)) EXPECT_FALSE(n->IsSelected());
    EXPECT_TRUE(water->IsSelected());
    EXPECT_TRUE(FindAtom(ResidueOf("ALA"), "CA")->IsSelected());
    EXPECT_TRUE(hiddenAtom->IsSelected());
    EXPECT_FALSE(OfflineSelected(offlineMolecule));
    EXPECT_TRUE(OfflineSelected(offlineConformation));

    // Leaving out hidden molecules: the hidden one and the offline objects keep their state.
    CmdInvertSelection treeOnly;
    // The second run starts from the inverted state. The serine residue comes back and water goes
    // off, while the ethanol oxygen keeps the selection it got in the first run.
    treeOnly.SetIncludeHiddenMolecules(false);
    ASSERT_TRUE(treeOnly.Do(&doc));
    EXPECT_TRUE(ser->IsSelected());
    EXPECT_FALSE(water->IsSelected());
    EXPECT_TRUE(hiddenAtom->IsSelected());
    EXPECT_TRUE(OfflineSelected(offlineConformation));
    EXPECT_EQ(treeOnly.GetUpdateHint(), 8u);
}

TEST_F(SelectionFixture, InvertSelectsANamedGroupThroughItsOwnOperation)
{
    auto* group = new NamedCollection(root, "site");
    group->Add(FindAtom(water, "O"));
    // With the whole tree selected and the group then taken out, the inversion has the group to
    // select and H1 to deselect.
    root->Select(true);
    group->UnSelect(false);

    CmdInvertSelection invert;
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_TRUE(group->IsSelected());
    EXPECT_TRUE(FindAtom(water, "O")->IsSelected()) << "the group's member comes with it";
    EXPECT_FALSE(FindAtom(water, "H1")->IsSelected());
}

TEST_F(SelectionFixture, SelectParentFromSelectionKeepsDuplicatesFromReferencesDoesNot)
{
    Residue* gly = ResidueOf("GLY");
    Atom* n = FindAtom(gly, "N");
    Atom* ca = FindAtom(gly, "CA");
    // Selected without their residue, so the parent has to be looked up from each atom.
    n->Select(false);
    ca->Select(false);

    // The flag is extend. Two atoms of one residue give that residue twice, but an extending run
    // still toggles it once.
    std::unique_ptr<CmdSelect> fromSelection(CmdSelect::CreateSelectParent(&doc, true));
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(fromSelection->GetTargets().GetSize(), 2);
    EXPECT_EQ(fromSelection->GetTargets()[0].GetObjectA(root), gly);
    EXPECT_EQ(fromSelection->GetTargets()[1].GetObjectA(root), gly);
    EXPECT_TRUE(fromSelection->GetExtend());
    EXPECT_FALSE(fromSelection->GetPropagateUp());

    OIV::Array refs;
    refs.Add(n);
    refs.Add(ca);
    refs.Add(root);   // no parent: adds nothing
    // The same two atoms passed as references yield their shared parent once, and the root
    // contributes nothing, which leaves one target.
    std::unique_ptr<CmdSelect> fromRefs(CmdSelect::CreateSelectParent(&doc, refs, false));
    ASSERT_EQ(fromRefs->GetTargets().GetSize(), 1);
    EXPECT_EQ(fromRefs->GetTargets()[0].GetObjectA(root), gly);

    ASSERT_TRUE(fromRefs->Do(&doc));
    EXPECT_TRUE(AllSelected(gly));
}

TEST_F(SelectionFixture, CreateInvertSelectionSelectsTheUnselectedAtomsAndBondsWhenRun)
{
    Atom* o = FindAtom(water, "O");
    o->Select(false);
    std::unique_ptr<CmdSelect> invert(CmdSelect::CreateInvertSelection(&doc));
    ASSERT_TRUE(invert->Do(&doc));
    EXPECT_FALSE(o->IsSelected());
    EXPECT_TRUE(FindAtom(water, "H1")->IsSelected());
    EXPECT_TRUE(FindAtom(peptide, "CA")->IsSelected());
    // The oxygen was the one selected node, so all atoms but one are expected. The total is taken
    // over the root and therefore includes the atoms of the hidden ethanol.
    EXPECT_EQ(Selected(ClassTypes::Atom), root->GetObjectCount(ClassTypes::Atom) - 1);
    EXPECT_EQ(Selected(ClassTypes::Bond), root->GetObjectCount(ClassTypes::Bond));
}

TEST_F(SelectionFixture, OfflineSelectionByPositionSurvivesTheRecordBeingRebuilt)
{
    // Built while the record still exists, so that its position can be taken.
    CmdSelectOfflineObjects select(std::vector<ObjectId>{offlineMolecule}, true);
    EXPECT_EQ(select.GetUpdateHint(), 0x1000008u);
    EXPECT_EQ(select.GetName(), "Select");

    // The record is rebuilt at the same place with a new id (as an undo restores it).
    db.RemoveObject(offlineMolecule);
    const ObjectId rebuilt = db.AddOfflineObject(ClassTypes::Molecule, root->GetObjectId(), "stored");
    // If the new id equalled the old one, a lookup by id would pass as well and the test would
    // prove nothing.
    ASSERT_NE(rebuilt, offlineMolecule);
    ASSERT_TRUE(select.Do(&doc));
    EXPECT_TRUE(OfflineSelected(rebuilt));
    EXPECT_FALSE(OfflineSelected(offlineConformation));

    // Positions that resolve to nothing: a failed run, not a run over every offline object.
    db.RemoveObject(rebuilt);
    // Cleared explicitly, so that a run falling back to all offline objects would be seen in the
    // last check.
    db.FindRecord(offlineConformation)->selected = false;
    EXPECT_FALSE(select.Do(&doc));
    EXPECT_FALSE(OfflineSelected(offlineConformation));
}

TEST_F(SelectionFixture, OfflineSelectionWithoutPositionsActsOnAllAndReportsNoHint)
{
    CmdSelectOfflineObjects all(true);
    IdList none;
    // An empty list counts as no list at all: the command then acts on every offline object, here
    // deselecting what the first command selected.
    CmdSelectOfflineObjects fromEmptyList(none, false);
    EXPECT_EQ(all.GetUpdateHint(), 0u);
    EXPECT_EQ(fromEmptyList.GetUpdateHint(), 0u);
    EXPECT_EQ(fromEmptyList.GetName(), "Deselect");

    ASSERT_TRUE(all.Do(&doc));
    EXPECT_FALSE(root->CheckAnyOfflineDeselected());
    ASSERT_TRUE(fromEmptyList.Do(&doc));
    EXPECT_FALSE(root->CheckAnyOfflineSelected());
}

TEST(SelectionWithoutRoot, EveryCommandFailsAndIsNotSuitable)
{
    // A document built without a tree root; each command must return false for it just as for a
    // null document.
    ChemDoc noRoot{ChemDoc::NoRoot()};
    std::vector<std::unique_ptr<Command>> commands;
    commands.emplace_back(new CmdSelect());
    commands.emplace_back(new CmdSelectAll());
    commands.emplace_back(new CmdUnSelectAll());
    commands.emplace_back(new CmdToggleSelect());
    commands.emplace_back(new CmdInvertSelection());
    commands.emplace_back(new CmdSelectOfflineObjects(true));
    for (auto& c : commands) {
        EXPECT_FALSE(c->Do(&noRoot)) << c->GetName();
        EXPECT_FALSE(c->Do(nullptr)) << c->GetName();
    }
    EXPECT_FALSE(CmdToggleSelect().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdInvertSelection().IsSuitable(nullptr));
    // This document has a root but nothing below it, so there is nothing to invert.
    ChemDoc empty;
    EXPECT_FALSE(CmdInvertSelection().IsSuitable(&empty));
    // The factory still returns a command here, one without targets, so callers need not expect
    // null.
    std::unique_ptr<CmdSelect> parents(CmdSelect::CreateSelectParent(&noRoot, false));
    EXPECT_TRUE(parents->GetTargets().IsEmpty());
}

} // namespace
