/*
 * Covers commands that pick their objects by filters, commands that lock display, and the one that
 * selects parent conformers. A filtered command collects its filters through AddFilter, applies
 * them to the tree when run, and also reaches offline records if its filters can be judged without
 * loading the objects. The fixture therefore keeps two offline molecules with opposite selection
 * states next to three loaded ones, one of them hidden. Many tests run several commands in a row,
 * so each step starts from the selection and visibility the previous one left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/Fixtures.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdFiltered.h"
#include "selection/CmdLockDisplay.h"
#include "selection/CmdSelectParentConformer.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Fixtures::FindAtom;
using Ostrel::ObjectId;

namespace {

// Water, a hidden ethanol and a tripeptide, with two offline molecules ("stored", selected, and
// "kept").
struct FilteredFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {6, 0, 0});
    Molecule* peptide = Fixtures::AddTripeptide(doc, {0, 6, 0});
    OstrelDatabase::ObjectDatabase& db = root->GetObjectDatabase();
    // Both records are molecules under the root and differ only in label and selection, which lets
    // a test tell a match by type from a match by label.
    ObjectId stored = db.AddOfflineObject(ClassTypes::Molecule, root->GetObjectId(), "stored");
    ObjectId kept = db.AddOfflineObject(ClassTypes::Molecule, root->GetObjectId(), "kept");

    FilteredFixture()
    {
        ethanol->SetInvisible(true);
        db.FindRecord(stored)->selected = true;
    }
    static bool Offline(ObjectId id) { return CheckAbstractObjectSelected(id); }
};

// The using declarations make these two members callable from the tests.
struct TestFilteredCommand : CmdSelectFiltered {
    using CmdFiltered::GetLabelFilterIndex;
    using CmdFiltered::IsOfflineable;
};

} // namespace

TEST(CmdFiltered, WhichFilterListsOfflineObjectsCanBeMatchedAgainst)
{
    // The filters are held as plain pointers to the locals below, which must outlive the table. A
    // label index of -1 means that none was found.
    struct Case {
        const char* name;
        std::vector<const Filter*> filters;
        bool offlineable;
        int labelIndex;
    };
    const FilterType molecule(ClassTypes::Molecule), atom(ClassTypes::Atom);
    const FilterType blockMolecule(ClassTypes::Molecule, Filter::Block);
    const FilterLabel label("stored"), label2("kept");
    const FilterProperty name("Name", "stored"), other("Colour", "red");
    const FilterRadius radius(std::vector<Geometry::Point3d>{}, 1.0);
    // The two results are independent. Two labels rule out offline matching but still give the
    // index of the first one, 1, and a property other than the name gives index 0 while not being
    // offlineable. In the last row the radius filter comes first and the label behind it is not
    // reported.
    const std::vector<Case> cases = {
        {"none", {}, true, -1},
        {"molecule then label", {&molecule, &label}, true, 1},
        {"two labels", {&molecule, &label, &label2}, false, 1},
        {"atom type", {&atom}, false, -1},
        {"blocking molecule type", {&blockMolecule}, false, -1},
        {"name property", {&name}, true, 0},
        {"other property", {&other}, false, 0},
        {"radius", {&radius, &label}, false, -1},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure message inside the loop.
        SCOPED_TRACE(c.name);
        TestFilteredCommand command;
        for (const Filter* f : c.filters) command.AddFilter(*f);
        EXPECT_EQ(command.IsOfflineable(), c.offlineable);
        EXPECT_EQ(command.GetLabelFilterIndex(), c.labelIndex);
        EXPECT_EQ(command.GetNumFilters(), int(c.filters.size()));
        // Copies carry clones of the filters and the same state.
        TestFilteredCommand copy(command);
        EXPECT_EQ(copy.IsOfflineable(), c.offlineable);
        EXPECT_EQ(copy.GetNumFilters(), command.GetNumFilters());
        // Assigning to itself must not drop the filters before they are cloned.
        copy = copy;
        EXPECT_EQ(copy.GetNumFilters(), command.GetNumFilters());
    }
}

TEST_F(FilteredFixture, SelectsByTypeAndLabelWithContents)
{
    CmdSelectFiltered command;
    // A node has to pass both filters, so of all residues only the one labelled GLY is a hit.
    command.AddFilter(FilterType(ClassTypes::Residue));
    command.AddFilter(FilterLabel("GLY"));
    ASSERT_TRUE(doc.ApplyCommand(command));
    const Object* gly = peptide->FindDescendent(CString("GLY"), ClassTypes::Residue);
    // An atom must be selected exactly when its parent is that residue, which checks both the
    // contents brought along and that nothing else came in.
    for (const Atom* a : Fixtures::AtomsOf(peptide)) EXPECT_EQ(a->IsSelected(), a->GetParent() == gly);
    EXPECT_FALSE(water->IsSelected());
    // Plain 8, since these filters leave offline objects out of the run.
    EXPECT_EQ(command.GetUpdateHint(), 0x8u);
    EXPECT_EQ(command.GetName(), CString("Select"));
    // The residue filter is not offlineable: offline selections stay.
    EXPECT_TRUE(Offline(stored));
    EXPECT_FALSE(Offline(kept));

    // Nothing matches: not replacing, the run fails and changes nothing.
    CmdSelectFiltered none;
    none.AddFilter(FilterType(ClassTypes::Residue));
    none.AddFilter(FilterLabel("TRP"));
    EXPECT_FALSE(none.Do(&doc));
    EXPECT_FALSE(none.Do(nullptr));
}

// Offline objects: by type, selecting takes the unselected ones and deselecting the selected
// ones; by label only the matching ones; never when hidden molecules are left out.
TEST_F(FilteredFixture, OfflineObjectsFollowTheFilters)
{
    // One record starts selected and the other not. Both must end selected, so the one already
    // selected must not be toggled off.
    CmdSelectFiltered select(true);
    select.AddFilter(FilterType(ClassTypes::Molecule));
    ASSERT_TRUE(doc.ApplyCommand(select));
    EXPECT_TRUE(Offline(stored));
    EXPECT_TRUE(Offline(kept));
    EXPECT_TRUE(water->IsSelected());
    EXPECT_TRUE(ethanol->IsSelected());

    CmdSelectFiltered deselect(false);
    deselect.AddFilter(FilterType(ClassTypes::Molecule));
    ASSERT_TRUE(doc.ApplyCommand(deselect));
    EXPECT_FALSE(Offline(stored));
    EXPECT_FALSE(Offline(kept));
    EXPECT_FALSE(water->IsSelected());

    // The previous step deselected both records, so a run that ignored the label would show up as
    // a selected "stored".
    CmdSelectFiltered byLabel(true);
    byLabel.AddFilter(FilterType(ClassTypes::Molecule));
    byLabel.AddFilter(FilterLabel("kept"));
    ASSERT_TRUE(doc.ApplyCommand(byLabel));
    EXPECT_TRUE(Offline(kept));
    EXPECT_FALSE(Offline(stored));

    CmdSelectFiltered leaveHidden(true);
    // The type filter alone would take in "stored" and the hidden ethanol; this setting keeps both
    // out.
    leaveHidden.SetIncludeHiddenMolecules(false);
    leaveHidden.AddFilter(FilterType(ClassTypes::Molecule));
    root->UnSelect(true);
    ASSERT_TRUE(doc.ApplyCommand(leaveHidden));
    EXPECT_FALSE(Offline(stored));
    EXPECT_TRUE(water->IsSelected());
    EXPECT_FALSE(ethanol->IsSelected());
    for (const Atom* a : Fixtures::AtomsOf(ethanol)) EXPECT_FALSE(a->IsSelected());
}

// Replacing: the hits are narrowed to those not selected before the selection is cleared, so a
// match that was already selected ends deselected (as the command is written).
TEST_F(FilteredFixture, ReplaceSelectsTheUnselectedMatches)
{
    Atom* o = FindAtom(water, "O");
    // This oxygen matches the filters but is already selected, so it is not among the hits and the
    // clearing turns it off.
    o->Select(true);
    FindAtom(peptide, "CA")->Select(true);
    CmdSelectFiltered command;
    command.ReplaceSelection(true);
    // Together the two filters match atoms with atomic number 8.
    command.AddFilter(FilterType(ClassTypes::Atom));
    command.AddFilter(FilterElement(8));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_FALSE(o->IsSelected());
    EXPECT_FALSE(FindAtom(peptide, "CA")->IsSelected());
    int selectedOxygens = 0;
    for (const Atom* a : Fixtures::AtomsOf(root)) {
        EXPECT_TRUE(!a->IsSelected() || a->GetAtomicNumber() == 8);
        // The flag adds 0 or 1. The total is needed because the check above would also pass if
        // nothing had been selected.
        selectedOxygens += a->IsSelected();
    }
    EXPECT_GT(selectedOxygens, 0);
}

TEST_F(FilteredFixture, NamedGroupHitsSelectThroughTheGroupAndBringTheirMembers)
{
    auto* group = new NamedCollection(root, "pair");
    // Water doesn't pass the type filter itself; it can become selected only as a member of the
    // group.
    group->Add(water);
    CmdSelectFiltered command;
    command.AddFilter(FilterType(ClassTypes::NamedCollection));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(group->IsSelected());
    EXPECT_TRUE(water->IsSelected());
    for (const Atom* a : Fixtures::AtomsOf(water)) EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(peptide->IsSelected());

    // No filters: every descendant of the root.
    root->UnSelect(true);
    CmdSelectFiltered everything;
    ASSERT_TRUE(everything.Do(&doc));
    // Comparing the two counts covers nodes of every class, the hidden ethanol included.
    EXPECT_EQ(root->GetSelectionCount(ClassTypes::TreeNode), root->GetObjectCount(ClassTypes::TreeNode));
}

TEST_F(FilteredFixture, VisibleFilteredShowsAndHidesEachPassingNode)
{
    CmdVisibleFiltered hide(false);
    // Atomic number 1 matches the hydrogens, so water keeps its oxygen visible.
    hide.AddFilter(FilterElement(1));
    EXPECT_EQ(hide.GetName(), CString("Set Visibility"));
    ASSERT_TRUE(doc.ApplyCommand(hide));
    for (const Atom* a : Fixtures::AtomsOf(water)) EXPECT_EQ(a->IsVisible(), a->GetAtomicNumber() != 1);
    CmdVisibleFiltered show(true);
    // Only atoms pass this filter. The atoms of ethanol become visible again, but the molecule
    // node is not a hit and stays hidden.
    show.AddFilter(FilterType(ClassTypes::Atom));
    ASSERT_TRUE(doc.ApplyCommand(show));
    for (const Atom* a : Fixtures::AtomsOf(root)) EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(ethanol->IsVisible());
}

// Offline display locks: the offline part locks the selected offline objects, the mixed command
// runs whichever part is suitable and keeps its bits.
TEST_F(FilteredFixture, OfflineAndMixedLocks)
{
    // The flag reads as unlock: false locks and true unlocks.
    CmdLockOfflineObjectsDisplay lockOffline(false);
    EXPECT_EQ(lockOffline.GetUpdateHint(), 0x1000280u);
    ASSERT_TRUE(lockOffline.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(lockOffline));
    EXPECT_TRUE(db.FindRecord(stored)->visibilityLocked);
    EXPECT_FALSE(db.FindRecord(kept)->visibilityLocked);
    // The one selected record is now locked, so there is nothing left for this command to lock.
    EXPECT_FALSE(lockOffline.IsSuitable(&doc));

    // No loaded object is selected yet, so only the offline part has work to do here.
    CmdLockMixedObjectsDisplay unlockMixed(true);
    EXPECT_EQ(unlockMixed.GetName(), CString("Unlock Display"));
    ASSERT_TRUE(unlockMixed.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(unlockMixed));
    EXPECT_EQ(unlockMixed.GetUpdateHint(), 0x1000280u);
    EXPECT_FALSE(db.FindRecord(stored)->visibilityLocked);

    CmdLockMixedObjectsDisplay lockMixed(false);
    // Now a loaded molecule is selected as well as the record, and a single run must lock both.
    water->Select(true);
    ASSERT_TRUE(doc.ApplyCommand(lockMixed));
    EXPECT_EQ(lockMixed.GetUpdateHint(), 0x1000280u);
    EXPECT_TRUE(water->IsVisibilityLocked());
    EXPECT_TRUE(db.FindRecord(stored)->visibilityLocked);

    // Tree and offline selections are emptied separately. With neither part suitable, the mixed
    // command fails and its hint is 0.
    db.FindRecord(stored)->selected = false;
    root->UnSelect(true);
    CmdLockMixedObjectsDisplay nothing(false);
    EXPECT_FALSE(nothing.IsSuitable(&doc));
    EXPECT_FALSE(nothing.Do(&doc));
    EXPECT_EQ(nothing.GetUpdateHint(), 0u);
}

// Parent conformers: three atoms of one residue give the residue; an atom of a conformer gives
// the conformer with its atoms and bonds.
TEST_F(FilteredFixture, SelectParentConformer)
{
    // Built without objects, the command works from the current selection. It is empty here, so
    // the command is unsuitable and the run fails, although the hint is already set.
    CmdSelectParentConformer command;
    EXPECT_EQ(command.GetName(), CString("Select Parent Conformer"));
    EXPECT_EQ(command.GetUpdateHint(), 0x8u);
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.Do(&doc));

    Residue* gly = static_cast<Residue*>(peptide->FindDescendent(CString("GLY"), ClassTypes::Residue));
    // The atoms are selected without their residue. The oxygen is left out so that its selection
    // below can only come from the residue being selected with its contents.
    for (const char* name : {"N", "CA", "C"}) FindAtom(gly, name)->Select(false);
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(gly->IsSelected());
    EXPECT_TRUE(FindAtom(gly, "O")->IsSelected());
    EXPECT_FALSE(gly->GetParent()->IsSelected());

    // A conformer model over the water's atoms and bonds.
    OrdCollection atoms, bonds;
    for (Atom* a : Fixtures::AtomsOf(water)) atoms.Add(a);
    for (Bond* b : Fixtures::BondsOf(water)) bonds.Add(b);
    auto* model = new ConformerModel(water, atoms, bonds);
    EXPECT_FALSE(FindAtom(water, "O")->HasConformers());   // no conformer yet
    // The model alone doesn't give the atoms a conformer; from this call on, the lookups by atom
    // and by bond must both find it.
    Conformer* conformer = model->CreateNewConformer();
    ASSERT_TRUE(FindAtom(water, "O")->HasConformers());
    EXPECT_EQ(Conformer::FindAtomConformer(FindAtom(water, "O")), conformer);
    EXPECT_EQ(Conformer::FindBondConformer(Fixtures::BondsOf(water)[0]), conformer);

    // Clears the residue selected earlier, so it can't be mistaken for a result of the next run.
    root->UnSelect(true);
    CmdSelectParentConformer fromAtom(FindAtom(water, "O"), false, false);
    EXPECT_FALSE(fromAtom.IsSuitable(&doc));   // judged by the selection
    ASSERT_TRUE(doc.ApplyCommand(fromAtom));
    EXPECT_TRUE(conformer->IsSelected());
    for (const Atom* a : Fixtures::AtomsOf(water)) EXPECT_TRUE(a->IsSelected());
    for (const Bond* b : Fixtures::BondsOf(water)) EXPECT_TRUE(b->IsSelected());
    // Selection stops at the conformer and its atoms and bonds; the molecule holding them is not
    // included.
    EXPECT_FALSE(water->IsSelected());
    EXPECT_FALSE(gly->IsSelected());

    // Built from objects, the run ignores the selection.
    root->UnSelect(true);
    // An atom of another residue is selected as a distraction. The command must still answer for
    // the water atom it was built from.
    FindAtom(gly, "N")->Select(true);
    ASSERT_TRUE(doc.ApplyCommand(fromAtom));
    EXPECT_FALSE(gly->IsSelected());
    EXPECT_TRUE(conformer->IsSelected());
}
