/*
 * Checks the commands that select the parents of offline objects and that hide or show offline and
 * loaded objects. OfflineDoc supplies a document with one loaded ethanol and one water that was
 * taken offline and is known only by its record id. Hiding an offline object writes a property
 * into its record, while showing it brings the molecule back into the tree and uses up the record,
 * so the tests check the record, the molecule count and the update hint. Suitability is checked
 * apart from running, since Do can succeed where IsSuitable says no.
 */
#include <gtest/gtest.h>

#include "fixtures/Fixtures.h"
#include "platform/common/StringLoader.h"
#include "platform/database/Instantiation.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/OfflineTransfer.h"
#include "selection/CmdShowOffline.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

typedef Common::StdVector<Ostrel::ObjectId> IdList;

// The id is the handle to use, as the water's pointer is no longer valid once the molecule is
// offline.
struct OfflineDoc {
    ChemDoc doc;
    Molecule* kept;
    Ostrel::ObjectId record;
    OfflineDoc()
    {
        kept = Fixtures::AddEthanol(doc, {5, 0, 0});
        Molecule* gone = Fixtures::AddWater(doc);
        OfflineObject(gone);
        IdList ids;
        GetOfflineObjectIds(doc.GetTreeRootId(), ids);
        // Water is the only object taken offline, so the first id in the list is its record.
        record = ids.GetAt(0);
    }
    // Looked up afresh on each call, because the record disappears when the object is
    // instantiated.
    OstrelDatabase::OfflineRecord* Record() { return doc.GetTreeRoot()->GetObjectDatabase().FindRecord(record); }
    void SelectRecord()
    {
        IdList ids;
        ids.Add(record);
        SelectOfflineObjects(ids, true);
    }
};

TEST(CmdSelectOfflineParents, SelectsLoadedParentsButNeverTheRoot)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    OstrelDatabase::ObjectDatabase& db = doc.GetTreeRoot()->GetObjectDatabase();
    IdList ids;
    // One record has a loaded molecule as parent and the other the root, so a single run shows
    // both the selected and the skipped case.
    ids.Add(db.AddOfflineObject(ClassTypes::Conformation, m->GetObjectId(), "c1"));
    ids.Add(db.AddOfflineObject(ClassTypes::Molecule, doc.GetTreeRootId(), "m2"));
    CmdSelectOfflineParents cmd;
    EXPECT_FALSE(cmd.IsSuitable(&doc));
    // With no offline object selected the command is unsuitable, yet running it succeeds and
    // reports 0.
    ASSERT_TRUE(cmd.Do(&doc));
    EXPECT_EQ(cmd.GetUpdateHint(), 0u);
    SelectOfflineObjects(ids, true);
    ASSERT_TRUE(cmd.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(cmd.GetUpdateHint(), 0x1000008u);
    EXPECT_TRUE(m->IsSelected());
    EXPECT_TRUE(Fixtures::FindAtom(m, "O")->IsSelected());
    EXPECT_FALSE(doc.GetTreeRoot()->IsSelected());
    ASSERT_TRUE(cmd.Do(&doc));   // parents selected already
    EXPECT_EQ(cmd.GetUpdateHint(), 0u);
    EXPECT_EQ(cmd.GetName(), "Select Parents");
}

TEST(CmdShowOfflineObjects, HidingMarksAndShowingInstantiates)
{
    OfflineDoc d;
    const std::wstring property = LoadResourceString(Common::StringLoader::OfflineVisibilityId);
    ASSERT_FALSE(property.empty());
    CmdShowOfflineObjects hide(std::vector<Ostrel::ObjectId>{d.record}, false);
    ASSERT_TRUE(hide.Do(&d.doc));
    EXPECT_EQ(hide.GetUpdateHint(), 0x80u);
    EXPECT_EQ(hide.GetName(), "Hide");
    ASSERT_NE(d.Record(), nullptr);
    // Hiding keeps the object offline and stores false under the visibility property.
    EXPECT_EQ(d.Record()->properties.at(property), Common::AnyType(false));

    // Locked: neither marked nor instantiated.
    LockObjectVisibility(d.record);
    CmdShowOfflineObjects show(std::vector<Ostrel::ObjectId>{d.record}, true);
    ASSERT_TRUE(show.Do(&d.doc));
    EXPECT_EQ(d.Record()->properties.at(property), Common::AnyType(false));
    UnlockObjectVisibility(d.record);
    ASSERT_TRUE(show.Do(&d.doc));
    EXPECT_EQ(show.GetUpdateHint(), 0x80u);   // the first instantiating run reports no bits
    EXPECT_EQ(d.doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);
    EXPECT_FALSE(d.doc.GetTreeRoot()->CheckAnyOfflineExist());

    // A later run (a redo after the molecule went offline again) reports the instantiation.
    ASSERT_TRUE(OfflineObject(d.doc.GetTreeRoot()->GetChild(1)));
    ASSERT_TRUE(show.Do(&d.doc));
    // The value combines 0x80 with the 0x81000000 that an instantiating run reports.
    EXPECT_EQ(show.GetUpdateHint(), 0x81000080u);
}

TEST(CmdShowMixedObjects, ShowOnlyWithOnlyOfflineSelectedHidesTheRestFirst)
{
    OfflineDoc d;
    d.SelectRecord();
    LockObjectVisibility(d.record);   // the mixed command instantiates locked objects too
    CmdShowMixedObjects cmd(CmdShowMixedObjects::ShowOnly);
    EXPECT_EQ(cmd.GetName(), "Show Only");
    EXPECT_FALSE(cmd.IsSuitable(&d.doc));   // the only selected offline object is locked
    UnlockObjectVisibility(d.record);
    ASSERT_TRUE(cmd.IsSuitable(&d.doc));
    // Locked again on purpose: the lock affects suitability but doesn't stop the run.
    LockObjectVisibility(d.record);
    ASSERT_TRUE(d.doc.ApplyCommand(cmd));
    EXPECT_EQ(cmd.GetUpdateHint(), 0x81000080u);
    EXPECT_FALSE(d.kept->IsVisible());
    EXPECT_EQ(d.doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);
    EXPECT_FALSE(d.doc.GetTreeRoot()->CheckAnyOfflineExist());
}

TEST(CmdShowMixedObjects, OtherTypesAreNamedShowAndOnlyInstantiate)
{
    OfflineDoc d;
    d.kept->SetInvisible(true);
    d.SelectRecord();
    // A value outside the named types gets the name Show, instantiates the selected offline object
    // and leaves loaded molecules as they are, so ethanol stays hidden and the hint lacks 0x80.
    CmdShowMixedObjects odd(static_cast<CmdShowMixedObjects::CommandType>(7));
    EXPECT_EQ(odd.GetName(), "Show");
    ASSERT_TRUE(odd.IsSuitable(&d.doc));
    ASSERT_TRUE(odd.Do(&d.doc));
    EXPECT_EQ(odd.GetUpdateHint(), 0x81000000u);
    EXPECT_FALSE(d.kept->IsVisible());
    EXPECT_EQ(d.doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);

    CmdShowMixedObjects all(CmdShowMixedObjects::ShowAll);
    EXPECT_EQ(all.GetName(), "Show All");
    ASSERT_TRUE(all.Do(&d.doc));
    EXPECT_TRUE(d.kept->IsVisible());
    // Masked, so this check covers just the 0x80 bit.
    EXPECT_EQ(all.GetUpdateHint() & 0x80u, 0x80u);
}

} // namespace
