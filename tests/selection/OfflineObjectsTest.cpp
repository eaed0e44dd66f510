/*
 * Checks ids that stand for offline records, kept in a document's database instead of being loaded
 * as objects, and tree positions, which find an object again by its place. Every test starts from
 * a new document with one water molecule and three records beneath it. The tests read records
 * through their ids, select them through their loaded parent, move and remove them, and resolve
 * saved positions after the tree has changed.
 */
#include <gtest/gtest.h>

#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/TreePosition.h"
#include "selection/CmdSelect.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Ostrel::ObjectId;
using OstrelDatabase::TreePosition;

namespace {

typedef Common::StdVector<ObjectId> IdList;

struct OfflineFixture : ::testing::Test {
    ChemDoc doc;
    // Members are initialised in the order they are declared, and each one below reads an earlier
    // one, so moving a line up would use a member before it is set.
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    OstrelDatabase::ObjectDatabase& db = root->GetObjectDatabase();
    // Two offline children of the water molecule, the first with an offline child of its own.
    ObjectId first = db.AddOfflineObject(ClassTypes::Conformation, water->GetObjectId(), "first");
    ObjectId nested = db.AddOfflineObject(ClassTypes::Conformation, first, "nested");
    ObjectId second = db.AddOfflineObject(ClassTypes::Conformation, water->GetObjectId(), "second");
};

TEST_F(OfflineFixture, RecordsCarryTheOfflineBitAndTheirDocument)
{
    for (ObjectId id : {first, nested, second}) {
        EXPECT_TRUE(id.IsOffline());
        EXPECT_EQ(id.GetModelId(), doc.GetModelId());
        EXPECT_EQ(id.GetClassType(), ClassTypes::Conformation);
        EXPECT_EQ(GetOnlineZelObject(id), nullptr);
        EXPECT_EQ(Object::GetObjectA(ObjectId(id.GetValue() & ~ObjectId::OfflineBit)), nullptr)
            << "offline numbers come from the object counter, so no loaded object shares one";
    }
    EXPECT_EQ(GetOfflineObjectLabel(nested), "nested");
    EXPECT_EQ(GetAbstractParentId(nested), first);
    EXPECT_EQ(GetOnlineZelObject(GetAbstractParentId(first)), water);
    Ostrel::IObject::Ptr object = GetAbstractObject(nested);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetParent()->GetParent()->GetId().GetObjectNumber(), water->GetOID());
    // The lock is set through the id after the object was fetched, so the next check needs the
    // object to report the record's present state.
    EXPECT_TRUE(LockObjectVisibility(nested));
    EXPECT_TRUE(object->IsVisibilityLocked());
    EXPECT_TRUE(object->SetProperty(L"shown", Common::AnyType(true), true));
    // A list of ids is refused as a property value, while the bool before it is stored and read
    // back from the record below.
    EXPECT_FALSE(object->SetProperty(L"odd", Common::AnyType(IdList()), true));
    EXPECT_TRUE(db.FindRecord(nested)->properties.at(L"shown").Get<bool>());
}

TEST_F(OfflineFixture, SelectingAParentSelectsItsWholeOfflineSubtreeOnce)
{
    IdList parents;
    // One parent is expected: two records share the water, and `first`, though it has a child, is
    // offline itself.
    EXPECT_EQ(PropertyDatabaseUtilities::GetOfflineableParents(doc.GetTreeRootId(), parents), 1);
    IdList doubled, offline;
    // Listing the water twice must still give three records, not six, and in tree order: `nested`
    // comes before `second` because it lies under `first`.
    doubled.Add(water->GetObjectId());
    doubled.Add(water->GetObjectId());
    EXPECT_EQ(PropertyDatabaseUtilities::GetOfflineablesOptimized(doubled, offline), 3);
    EXPECT_EQ(offline.GetVector(), (std::vector<ObjectId>{first, nested, second}));

    CmdSelect select(Fixtures::FindAtom(water, "O"), false, false);
    ASSERT_TRUE(select.Do(&doc));
    EXPECT_FALSE(root->CheckAnyOfflineSelected()) << "an atom is not the records' parent";
    CmdSelect selectWater(water, false, false);
    ASSERT_TRUE(selectWater.Do(&doc));
    EXPECT_FALSE(root->CheckAnyOfflineDeselected());
}

TEST_F(OfflineFixture, RemovingAndReparentingKeepTheTreeOfRecordsSound)
{
    EXPECT_FALSE(db.SetParent(first, nested)) << "a record under its own descendant";
    ASSERT_TRUE(db.SetParent(second, root->GetObjectId(), 0));
    EXPECT_EQ(db.GetChild(root->GetObjectId(), 0), second);
    EXPECT_EQ(db.GetNumChildren(water->GetObjectId()), 1);

    // Removal takes the subtree along: of three records, `first` and `nested` go and `second`
    // remains, hence the count of 1.
    ASSERT_TRUE(db.RemoveObject(first));
    EXPECT_FALSE(db.Contains(nested));
    EXPECT_EQ(db.GetNumRecords(), 1);
    EXPECT_FALSE(db.RemoveObject(first));
    EXPECT_EQ(db.AddOfflineObject(ClassTypes::Molecule, first), ObjectId()) << "under a removed record";
}

TEST_F(OfflineFixture, TreePositionsFollowPlacesNotIds)
{
    Atom* h2 = Fixtures::FindAtom(water, "H2");
    // Positions are taken while the tree is intact, because the checks below resolve them after
    // objects have been deleted and replaced.
    const TreePosition atomPosition(h2->GetObjectId());
    const TreePosition offlinePosition(second);
    const TreePosition rootPosition(doc.GetTreeRootId());
    ASSERT_TRUE(atomPosition.IsValid());
    EXPECT_EQ(atomPosition.GetTreePositionObject(doc.GetTreeRootId()), h2->GetObjectId());
    EXPECT_EQ(offlinePosition.GetTreePositionObject(doc.GetTreeRootId()), second);
    EXPECT_EQ(rootPosition.GetTreePositionObject(doc.GetTreeRootId()), doc.GetTreeRootId());

    // The same place under a new object of the same class resolves to the new one; a place
    // now held by another class, or a root that is not this one, resolves to nothing.
    const int index = h2->GetIndex();
    // The index was read first, as h2 is gone after this; the replacement then takes exactly the
    // place the saved position describes.
    delete h2;
    auto* replacement = new Atom3d(nullptr, 1);
    ASSERT_TRUE(replacement->SetParentAt(water, index));
    EXPECT_EQ(atomPosition.GetTreePositionObject(doc.GetTreeRootId()), replacement->GetObjectId());
    delete replacement;
    auto* other = new Molecule(nullptr);
    ASSERT_TRUE(other->SetParentAt(water, index));
    EXPECT_EQ(atomPosition.GetTreePositionObject(doc.GetTreeRootId()), ObjectId());
    ChemDoc elsewhere;
    EXPECT_EQ(offlinePosition.GetTreePositionObject(elsewhere.GetTreeRootId()), ObjectId());

    EXPECT_FALSE(TreePosition(ObjectId()).IsValid());
    EXPECT_FALSE(TreePosition(ObjectId::Make(doc.GetModelId(), ClassTypes::Atom, 0xFFFFFFF0u)).IsValid());
}

} // namespace
