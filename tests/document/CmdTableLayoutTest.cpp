/*
 * Runs the table commands against a document and checks the layout, selection or marks they leave
 * behind. Column commands find their column by name or by index and change the document's
 * TableLayout; a column that cannot be found makes them fail without a change. The later tests map
 * cells to objects and properties, select objects through table rows, and mark molecules in the
 * dynamic properties table, where loaded and offline molecules are both reached by id.
 */
#include <gtest/gtest.h>

#include <memory>

#include "document/CmdTableLayout.h"
#include "fixtures/Fixtures.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/database/PropertyDatabase.h"
#include "platform/model/conformations/Conformer.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Returns a reference into the document's own layout, so it shows the state at the time of the
// call. Page and column must both exist, because the lookups are dereferenced directly.
const TableColumn& ColumnOf(ChemDoc& doc, const char* page, const char* name)
{
    PageLayout* layout = doc.GetPageLayout(page, false);
    return *layout->GetColumn(layout->FindColumn(name));
}

TEST(TableLayout, HideAndShowByNameAndIndex)
{
    ChemDoc doc;
    CmdHideColumn hide("atoms", "ELEMENT");   // page and column names compare without case
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_TRUE(ColumnOf(doc, "Atoms", "Element").hidden);
    EXPECT_EQ(hide.GetUpdateHint(), 0x1000u);
    // A second run appends the index found by name again; the layout stays as it is.
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_EQ(hide.GetColumnIndices().GetSize(), 2);
    EXPECT_TRUE(ColumnOf(doc, "Atoms", "Element").hidden);

    // Shows by index the column that was hidden by name, so both ways of naming a column must lead
    // to the same one.
    CmdShowColumn show("Atoms", doc.GetPageLayout("Atoms", false)->FindColumn("Element"));
    ASSERT_TRUE(doc.ApplyCommand(show));
    EXPECT_FALSE(ColumnOf(doc, "Atoms", "Element").hidden);

    // A name the page does not know and no index: false, nothing changes.
    const TableLayout before = doc.GetTableLayout();
    CmdHideColumn unknown("Atoms", "No Such Column");
    EXPECT_FALSE(doc.ApplyCommand(unknown));
    CmdHideColumn negative("Atoms", -1);
    EXPECT_FALSE(doc.ApplyCommand(negative));
    EXPECT_TRUE(doc.GetTableLayout() == before);
    // Without a tree root nothing runs.
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    // Column 0 exists on this page in a normal document, so the refusal comes from the missing
    // root and not from the index.
    CmdHideColumn byIndex("Atoms", 0);
    EXPECT_FALSE(byIndex.Do(&noRoot));
}

TEST(TableLayout, MoveColumnAndWidth)
{
    ChemDoc doc;
    // Column 0 is "label" and column 1 is "Element". Taking "label" out and putting it in at 2
    // slides "Element" down to 0.
    CmdMoveColumn move("Atoms", 0, 2);
    ASSERT_TRUE(doc.ApplyCommand(move));
    const PageLayout* atoms = doc.GetPageLayout("Atoms", false);
    EXPECT_EQ(atoms->GetColumn(0)->name, "Element");
    EXPECT_EQ(atoms->GetColumn(2)->name, "label");
    CmdMoveColumn unset;
    // A command built without a page and columns refuses to run.
    EXPECT_FALSE(doc.ApplyCommand(unset));

    CmdSetColumnWidth byName("Atoms", "label", 140);
    ASSERT_TRUE(doc.ApplyCommand(byName));
    EXPECT_EQ(ColumnOf(doc, "Atoms", "label").width, 140);
    CmdSetColumnWidth byIndex("Atoms", 0, 33);
    ASSERT_TRUE(doc.ApplyCommand(byIndex));
    // The page pointer taken after the move still reads the live layout, so later commands show
    // through it.
    EXPECT_EQ(atoms->GetColumn(0)->width, 33);
    CmdSetColumnWidth negative("Atoms", 0, -1);
    EXPECT_FALSE(doc.ApplyCommand(negative));
    CmdSetColumnWidth unknown("Atoms", "nothing", 10);
    EXPECT_FALSE(doc.ApplyCommand(unknown));
    // Both refused commands leave the width of 33 from the last good one.
    EXPECT_EQ(atoms->GetColumn(0)->width, 33);
}

TEST(TableLayout, WidthCommandsMergeForOneColumnOnly)
{
    struct Case {
        CmdSetColumnWidth first, second;
        bool merges;
    };
    // Each case pairs an earlier command with a later one. Two commands merge when they name the
    // same page and the same column, by index or by name, ignoring case.
    const Case cases[] = {
        {{"Atoms", 5, 10}, {"ATOMS", 5, 20}, true},
        {{"Atoms", 5, 10}, {"Atoms", 6, 20}, false},
        {{"Atoms", "label", 10}, {"atoms", "LABEL", 20}, true},
        {{"Atoms", "label", 10}, {"Atoms", "Element", 20}, false},
        {{"Atoms", 5, 10}, {"Residues", 5, 20}, false},
    };
    for (const Case& c : cases) {
        // Merge changes the command it is called on, so each case works on a copy.
        CmdSetColumnWidth first = c.first;
        EXPECT_EQ(first.CanMerge(&c.second), c.merges);
        EXPECT_EQ(first.Merge(&c.second), c.merges);
        // A merge keeps the later width, 20; a refused merge leaves the first command at 10.
        EXPECT_EQ(first.GetWidth(), c.merges ? 20 : 10);
    }
    CmdSetDefaultLayout other;
    CmdSetColumnWidth width("Atoms", 1, 5);
    EXPECT_FALSE(width.CanMerge(&other));
}

TEST(TableLayout, CurrentPageRevertsAndDefaultLayoutRestores)
{
    ChemDoc doc;
    doc.SetCurrentPage("A");
    CmdSetCurrentPage toB("B");
    ASSERT_TRUE(doc.ApplyCommand(toB));
    EXPECT_EQ(doc.GetCurrentPage(), "B");
    // Revert goes back to the page that was current when the command ran, so Do has to note it
    // before switching.
    ASSERT_TRUE(toB.Revert(&doc));
    EXPECT_EQ(doc.GetCurrentPage(), "A");
    ASSERT_TRUE(doc.ApplyCommand(toB));   // redo
    EXPECT_EQ(doc.GetCurrentPage(), "B");
    EXPECT_FALSE(toB.IsSuitable(nullptr));

    CmdHideColumn hide("Molecules", 0);
    ASSERT_TRUE(doc.ApplyCommand(hide));
    CmdSetDefaultLayout reset;
    ASSERT_TRUE(doc.ApplyCommand(reset));
    // The reset is compared with a freshly built layout, which covers widths, order and hidden
    // columns together. The current page goes back to "Molecules" as well.
    EXPECT_TRUE(doc.GetTableLayout() == TableLayout());
    EXPECT_EQ(doc.GetCurrentPage(), "Molecules");
}

TEST(TableLayout, CellsMapToObjectsAndProperties)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc);
    const TableLayout& table = doc.GetTableLayout();
    TableCell cell;
    // Rows follow tree order, so row 0 is the water's first atom, its oxygen; column 1 is
    // "Element".
    ASSERT_TRUE(table.GetCell(doc.GetTreeRoot(), "Atoms", 0, 1, cell));
    EXPECT_EQ(cell.object, Fixtures::AtomsOf(water)[0]);
    EXPECT_EQ(cell.property, "Element");
    EXPECT_EQ(cell.text, "O");
    EXPECT_EQ(table.GetRows(doc.GetTreeRoot(), "Molecules").size(), 2u);
    EXPECT_EQ(table.GetRows(doc.GetTreeRoot(), "Atoms").size(), 3u + 9u);
    // The page has 3 + 9 = 12 rows, numbered 0 to 11, so row 12 is the first one past the end.
    EXPECT_FALSE(table.GetCell(doc.GetTreeRoot(), "Atoms", 12, 0, cell));
    EXPECT_FALSE(table.GetCell(doc.GetTreeRoot(), "Atoms", 0, 99, cell));
    EXPECT_FALSE(table.GetCell(doc.GetTreeRoot(), "Nothing", 0, 0, cell));
}

TEST(SelectTableContents, SelectsAfterDeselectingAndReportsTableSelection)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // Ethanol starts out selected, so the deselect list has something to undo.
    ethanol->Select(true);
    OIV::Array select, deselect;
    select.Add(water);
    deselect.Add(ethanol);
    deselect.Add(water);   // in both lists: ends selected
    CmdSelectTableContents command(select, deselect);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(water->IsSelected());
    // Selecting or deselecting a molecule reaches its atoms too, although only the molecules are
    // in the lists.
    EXPECT_TRUE(Fixtures::AtomsOf(water)[1]->IsSelected());
    EXPECT_FALSE(ethanol->IsSelected());
    EXPECT_FALSE(Fixtures::AtomsOf(ethanol)[0]->IsSelected());
    EXPECT_EQ(command.GetUpdateHint(), 0x4008u);
}

TEST(SelectTableContents, FailsWhenNothingResolves)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    OIV::Array select;
    select.Add(water);
    // The array was filled while the water still existed. After the deletion its entry resolves to
    // nothing, so the command fails with hint 0.
    TreeNode::DeleteSubtrees({water});
    CmdSelectTableContents gone(select, {});
    EXPECT_FALSE(doc.ApplyCommand(gone));
    EXPECT_EQ(gone.GetUpdateHint(), 0u);
    std::unique_ptr<Command> empty(CmdSelectTableContents::Create("anything"));
    EXPECT_FALSE(doc.ApplyCommand(*empty));
}

TEST(ColorRowsByActivity, MarksLoadedAndOfflineMoleculesAndRemovesMarks)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    const Ostrel::ObjectId waterId = water->GetObjectId();
    // Taking ethanol offline gives one molecule of each kind: a loaded one and a record. It is
    // also the only record, so record 0 below is ethanol's.
    ASSERT_TRUE(Veltrane::OfflineObject(ethanol));
    auto* db = OstrelDatabase::PropertyDatabaseV1::GetInstance(doc.GetModelId(), false);
    ASSERT_NE(db, nullptr);
    auto* table = db->GetDynamicPropertiesTable();
    const Ostrel::ObjectId offlineId = doc.GetTreeRoot()->GetObjectDatabase().GetRecord(0).id;

    // Starts as true so that the false below proves that CanExecute wrote the answer.
    bool marked = true;
    EXPECT_TRUE(CmdColorRowsByActivity::CanExecute(doc.GetTreeRootId(), marked));
    EXPECT_FALSE(marked);
    std::unique_ptr<Command> mark(CmdColorRowsByActivity::Create(""));
    ASSERT_TRUE(doc.ApplyCommand(*mark));
    Common::AnyType value;
    unsigned flags = 0;
    ASSERT_TRUE(table->Get(waterId, CmdColorRowsByActivity::ActivityPropertyName, value, &flags));
    // The type is tested first, so the value is read as bool only when it holds one.
    EXPECT_TRUE(value.Is<bool>() && value.Get<bool>());
    EXPECT_EQ(flags, 1u);
    EXPECT_EQ(table->Query(offlineId, CmdColorRowsByActivity::ActivityPropertyName),
              OstrelDatabase::DynamicPropertiesPropertyTableV1::Present);
    // Atoms are no rows of their own here: only molecules are marked.
    EXPECT_EQ(table->Query(Fixtures::AtomsOf(water)[0]->GetObjectId(), CmdColorRowsByActivity::ActivityPropertyName),
              OstrelDatabase::DynamicPropertiesPropertyTableV1::Missing);
    EXPECT_TRUE(CmdColorRowsByActivity::CanExecute(doc.GetTreeRootId(), marked));
    EXPECT_TRUE(marked);
    EXPECT_EQ(db->GetWriteLocks(), 0);   // the lock ended with the run

    // The constructor's flag chooses between marking and unmarking; false takes the property away
    // from both molecules and does not store a false value.
    CmdColorRowsByActivity unmark(false);
    ASSERT_TRUE(doc.ApplyCommand(unmark));
    EXPECT_EQ(table->Query(waterId, CmdColorRowsByActivity::ActivityPropertyName),
              OstrelDatabase::DynamicPropertiesPropertyTableV1::Missing);
    EXPECT_EQ(table->Query(offlineId, CmdColorRowsByActivity::ActivityPropertyName),
              OstrelDatabase::DynamicPropertiesPropertyTableV1::Missing);
}

TEST(ColorRowsByActivity, NotSuitableWithoutMolecules)
{
    ChemDoc doc;
    CmdColorRowsByActivity command(true);
    // One command object is asked before and after the water is added, so suitability must come
    // from the document at the time of the call.
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.IsSuitable(nullptr));
    Fixtures::AddWater(doc);
    EXPECT_TRUE(command.IsSuitable(&doc));
}

} // namespace
