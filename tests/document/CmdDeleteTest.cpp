#include <gtest/gtest.h>

#include "document/CmdDelete.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/common/Vector.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/queries/Queries.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

typedef Common::StdVector<Ostrel::ObjectId> IdList;

int Count(const TreeRoot* root, uint16_t type) { return root->GetObjectCount(type); }

// An offline record under a loaded parent.
Ostrel::ObjectId AddRecord(ChemDoc& doc, const Object* parent, uint16_t type = ClassTypes::Molecule)
{
    return doc.GetTreeRoot()->GetObjectDatabase().AddOfflineObject(type, parent->GetObjectId(), "offline");
}

TEST(CmdDelete, AtomTakesItsSingleBondedHydrogensButNotABridgingOne)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    Atom* c1 = Fixtures::FindAtom(m, "C1");
    Atom* c2 = Fixtures::FindAtom(m, "C2");
    Atom* h4 = Fixtures::FindAtom(m, "H4");   // on C2, also bonded to C1 below
    c1->MakeBond(h4);
    c1->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(cmd.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(cmd.GetUpdateHint(), 0x21u);
    // C1, H1-H3 go; H4 keeps its bond to C2; the C1-C2 and C1-H4 bonds go with C1.
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 9 - 4);
    EXPECT_EQ(Fixtures::FindAtom(m, "C1"), nullptr);
    EXPECT_EQ(Fixtures::FindAtom(m, "H1"), nullptr);
    ASSERT_EQ(Fixtures::FindAtom(m, "H4"), h4);
    EXPECT_EQ(h4->GetNumBonds(), 1);
    EXPECT_EQ(h4->GetAttached(0), c2);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Bond), 4);   // C2-O, C2-H4, C2-H5, O-H6
}

TEST(CmdDelete, MoleculeWithOneOfItsAtomsSelectedGoesOnce)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc, {5, 0, 0});
    water->Select(true);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Molecule), 1);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 9);
}

TEST(CmdDelete, PartlySelectedResidueLosesOnlyItsSelectedAtomsAndEmptiedContainersGo)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddTripeptide(doc);
    auto* chain = static_cast<TreeNode*>(m->GetChild(0));
    auto* ala = chain->GetChild(0);
    auto* gly = chain->GetChild(1);
    // The residue reports selected with two of its five atoms.
    ala->Select(false);
    ala->GetChild(0)->Select(false);
    ala->GetChild(1)->Select(false);
    // Every atom of GLY selected (the residue itself not): it empties and is removed.
    for (TreeNode* child : gly->GetChildren())
        if (child->IsA(ClassTypes::Atom)) child->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(chain->GetNumChildren(ClassTypes::AminoAcid), 2);
    EXPECT_EQ(chain->GetChild(0), ala);
    EXPECT_EQ(ala->GetNumChildren(ClassTypes::Atom), 3);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 3 + 6);

    // Deleting the rest empties the chain and the molecule.
    doc.GetTreeRoot()->UnSelect(true);
    for (Atom* a : Fixtures::AtomsOf(m)) a->Select(false);
    CmdDelete again;
    ASSERT_TRUE(doc.ApplyCommand(again));
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
}

TEST(CmdDelete, ByClassTypeTakesSelectedOfThoseTypesElseAll)
{
    ChemDoc doc;
    Molecule* a = Fixtures::AddWater(doc);
    Fixtures::AddWater(doc, {4, 0, 0});
    Fixtures::AddBenzene(doc, {8, 0, 0});
    const unsigned short types[] = {ClassTypes::Bond};
    a->Select(true);
    CmdDelete selectedBonds(types, 1);
    ASSERT_TRUE(doc.ApplyCommand(selectedBonds));
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Bond), 2 + 12);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 3 + 3 + 12);   // atoms stay, molecule too

    doc.GetTreeRoot()->UnSelect(true);
    CmdDelete allBonds(ClassTypes::Bond);
    ASSERT_TRUE(doc.ApplyCommand(allBonds));
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Bond), 0);
    EXPECT_FALSE(allBonds.IsSuitable(&doc));
    EXPECT_FALSE(allBonds.Do(&doc));
    EXPECT_FALSE(CmdDelete(nullptr, 0).IsSuitable(&doc));
    // A class type the model does not know: nothing to delete, nothing changed.
    CmdDelete unknown(static_cast<unsigned short>(0xFFFF));
    EXPECT_FALSE(unknown.IsSuitable(&doc));
    EXPECT_FALSE(unknown.Do(&doc));
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 3 + 3 + 12);
}

TEST(CmdDelete, GivenObjectsIgnoreTheSelectionButSuitabilityAsksForOne)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {5, 0, 0});
    CmdDelete cmd(static_cast<Object*>(water));
    EXPECT_FALSE(cmd.IsSuitable(&doc));
    ethanol->Select(true);
    EXPECT_TRUE(cmd.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Molecule), 1);
    EXPECT_EQ(doc.GetTreeRoot()->GetChild(0), ethanol);
    // A second run finds its object gone.
    EXPECT_FALSE(cmd.Do(&doc));
    // The root itself is never deleted.
    CmdDelete root(static_cast<Object*>(doc.GetTreeRoot()));
    EXPECT_FALSE(root.Do(&doc));
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_FALSE(CmdDelete().Do(nullptr));
}

TEST(CmdDelete, NoReferenceSurvivesInMonitorsGroupsOrAnimations)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc, {5, 0, 0});
    Atom* c1 = Fixtures::FindAtom(m, "C1");
    Atom* o = Fixtures::FindAtom(m, "O");
    OrdCollection pair;
    pair.Add(c1);
    pair.Add(o);
    auto* monitor = new DistanceMonitor(doc.GetTreeRoot(), pair);
    auto* group = new NamedCollection(doc.GetTreeRoot(), "pair");
    group->Add(pair);
    OrdCollection frames;
    frames.Add(m);
    frames.Add(water);
    auto* animation = new Animation(doc.GetTreeRoot(), frames);
    c1->Select(false);
    water->Select(true);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(monitor->GetItem(0), nullptr);
    EXPECT_EQ(monitor->GetItem(1), o);
    EXPECT_EQ(group->GetNumMembers(), 1);
    EXPECT_EQ(group->GetFirstItem(), o);
    EXPECT_EQ(animation->GetNumFrames(), 1);
}

TEST(CmdDelete, QueryOperatorsGoWithTheirStandardFeatures)
{
    ChemDoc doc;
    auto* query = new Query(doc.GetTreeRoot());
    auto* refine = new QueryOp(query, 3);
    auto* first = new QueryOp(refine, 6);
    auto* acceptor = new AcceptorFeature(first);
    auto* second = new QueryOp(refine, 6);
    new DonorFeature(second);
    auto* other = new Query(doc.GetTreeRoot());
    auto* lone = new QueryOp(other, 6);
    auto* shape = new ShapeFeature(lone);
    acceptor->Select(false);
    shape->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    // The first child operator of a kind-3 operator takes its parent along, and the query left
    // without children goes; so does the other query once its only operator went.
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
}

TEST(CmdDelete, QueryOperatorThatIsNotFirstLeavesItsParent)
{
    ChemDoc doc;
    auto* query = new Query(doc.GetTreeRoot());
    auto* refine = new QueryOp(query, 3);
    auto* first = new QueryOp(refine, 6);
    new AcceptorFeature(first);
    auto* second = new QueryOp(refine, 6);
    auto* donor = new DonorFeature(second);
    donor->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    ASSERT_EQ(query->GetNumChildren(), 1);
    EXPECT_EQ(refine->GetNumChildren(), 1);
    EXPECT_EQ(refine->GetChild(0), first);
}

TEST(CmdDelete, EmptiedCellStaysWhileItHasOfflineChildren)
{
    ChemDoc doc;
    auto* kept = new Cell3d(doc.GetTreeRoot());
    auto* dropped = new Cell3d(doc.GetTreeRoot());
    Fixtures::AddWater(doc, {}, kept);
    Fixtures::AddWater(doc, {}, dropped);
    AddRecord(doc, kept, ClassTypes::Conformation);
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) a->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_EQ(doc.GetTreeRoot()->GetChild(0), kept);
    EXPECT_EQ(kept->GetNumChildren(), 0);
}

TEST(CmdDelete, SelectionWithOfflineObjectsAlsoDeletesThem)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {5, 0, 0});
    const Ostrel::ObjectId record = AddRecord(doc, ethanol, ClassTypes::Conformation);
    water->Select(true);
    CmdDelete plain;
    ASSERT_TRUE(doc.ApplyCommand(plain));
    EXPECT_EQ(plain.GetUpdateHint(), 0x21u);

    IdList ids;
    ids.Add(record);
    SelectOfflineObjects(ids, true);
    ethanol->Select(true);
    CmdDelete mixed;
    ASSERT_TRUE(mixed.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(mixed));
    EXPECT_EQ(mixed.GetUpdateHint(), 0x1000021u);
    EXPECT_FALSE(doc.GetTreeRoot()->GetObjectDatabase().Contains(record));
}

TEST(CmdDeleteOfflineObjects, StoredPositionsThatNoLongerResolveDeleteNothing)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    OstrelDatabase::ObjectDatabase& db = doc.GetTreeRoot()->GetObjectDatabase();
    const Ostrel::ObjectId a = AddRecord(doc, m, ClassTypes::Conformation);
    const Ostrel::ObjectId b = AddRecord(doc, m, ClassTypes::Conformation);
    OrdCollection frames;
    auto* animation = new Animation(doc.GetTreeRoot(), frames);
    EXPECT_EQ(animation->GetNumFrames(), 0);

    // All resolve.
    CmdDeleteOfflineObjects both(std::vector<Ostrel::ObjectId>{a, b});
    ASSERT_TRUE(doc.ApplyCommand(both));
    EXPECT_EQ(both.GetUpdateHint(), 0x1000021u);
    EXPECT_EQ(db.GetNumRecords(), 0);
    // None resolve (a redo after the records went): false and hint 0.
    EXPECT_FALSE(both.Do(&doc));
    EXPECT_EQ(both.GetUpdateHint(), 0u);
    // Some resolve: the positions of a and b now name the first record and nothing.
    const Ostrel::ObjectId c = AddRecord(doc, m, ClassTypes::Conformation);
    EXPECT_TRUE(both.Do(&doc));
    EXPECT_FALSE(db.Contains(c));

    // Nothing selected offline: false, hint 0.
    AddRecord(doc, m, ClassTypes::Conformation);
    CmdDeleteOfflineObjects selected;
    EXPECT_FALSE(selected.Do(&doc));
    EXPECT_EQ(selected.GetUpdateHint(), 0u);
    EXPECT_EQ(db.GetNumRecords(), 1);
}

TEST(CmdDeleteMixedObjects, SucceedsWhenEitherPartDid)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    const Ostrel::ObjectId record = AddRecord(doc, water, ClassTypes::Conformation);
    CmdDeleteMixedObjects cmd;
    EXPECT_FALSE(cmd.Do(&doc));
    EXPECT_EQ(cmd.GetUpdateHint(), 0u);
    IdList ids;
    ids.Add(record);
    SelectOfflineObjects(ids, true);
    ASSERT_TRUE(cmd.Do(&doc));
    EXPECT_EQ(cmd.GetUpdateHint(), 0x1000021u);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Molecule), 1);
    water->Select(true);
    ASSERT_TRUE(cmd.Do(&doc));
    EXPECT_EQ(cmd.GetUpdateHint(), 0x21u);
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
    EXPECT_EQ(cmd.GetName(), "Delete");
}

TEST(DeleteSubtrees, ManyChildrenOfOneParentAndTheirBonds)
{
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, 2000, 2000);
    auto* m = doc.GetTreeRoot()->GetChild(0);
    std::vector<TreeNode*> doomed;
    std::vector<Atom*> atoms = Fixtures::AtomsOf(m);
    for (size_t i = 0; i < atoms.size(); i += 2) doomed.push_back(atoms[i]);
    doomed.push_back(atoms[0]);   // listed twice
    doomed.push_back(doc.GetTreeRoot());
    const uint32_t gone = atoms[0]->GetOID();
    TreeNode::DeleteSubtrees(doomed);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Atom), 1000);
    EXPECT_EQ(Count(doc.GetTreeRoot(), ClassTypes::Bond), 0);   // every chain bond had an even end
    EXPECT_EQ(doc.GetTreeRoot()->FindObject(gone), nullptr);
    for (int i = 0; i < m->GetNumChildren(); ++i) EXPECT_EQ(m->GetChild(i)->GetIndex(), i);
}

// Bonds that hang elsewhere than their ends: one under the root between two molecules, one under
// an unrelated container between two atoms that stay, and a molecule listed with one of its
// atoms. Every bond list, child index, atom count, id and the selection follow.
TEST(DeleteSubtrees, BondsHangingAnywhereAndNodesListedUnderOthers)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc, {5, 0, 0});
    Molecule* benzene = Fixtures::AddBenzene(doc, {0, 5, 0});
    auto* holder = new Query(root);
    Atom* c1 = Fixtures::FindAtom(ethanol, "C1");
    Atom* ow = Fixtures::AtomsOf(water)[0];
    Atom* r0 = Fixtures::AtomsOf(benzene)[0];
    Atom* r1 = Fixtures::AtomsOf(benzene)[1];
    Bond* cross = c1->MakeBond(ow);   // under the root, the nearest container above both
    ASSERT_EQ(cross->GetParent(), root);
    auto* loose = new Bond(holder, r0, ow);   // both ends stay
    const int waterBonds = ow->GetNumBonds(), ringBonds = r0->GetNumBonds();
    ethanol->Select(true);
    r1->Select(false);
    ASSERT_TRUE(RingPerception(benzene).Perceive());
    ASSERT_TRUE(r0->IsInRing());
    const int atomsBefore = root->GetNumAtomsBelow();
    std::vector<uint32_t> gone{ethanol->GetOID(), c1->GetOID(), cross->GetOID(), loose->GetOID(), r1->GetOID()};
    for (Bond* b : r1->GetBonds()) gone.push_back(b->GetOID());

    TreeNode::DeleteSubtrees({c1, loose, ethanol, r1, c1});

    for (uint32_t number : gone) EXPECT_EQ(root->FindObject(number), nullptr) << number;
    EXPECT_EQ(ow->GetNumBonds(), waterBonds - 2);
    EXPECT_EQ(r0->GetNumBonds(), ringBonds - 2);   // the loose bond and the ring bond to r1
    for (Atom* a : {ow, r0})
        for (Bond* b : a->GetBonds()) EXPECT_NE(b->GetOther(a), nullptr);
    EXPECT_EQ(holder->GetNumChildren(), 0);
    EXPECT_EQ(root->GetNumAtomsBelow(), atomsBefore - 9 - 1);
    EXPECT_EQ(benzene->GetNumAtomsBelow(), 11);
    EXPECT_EQ(root->GetSelectionCount(0), 0);
    for (const TreeNode* parent : {static_cast<const TreeNode*>(root), static_cast<const TreeNode*>(benzene)})
        for (int i = 0; i < parent->GetNumChildren(); ++i) EXPECT_EQ(parent->GetChild(i)->GetIndex(), i);
    EXPECT_EQ(root->GetChild(0), water);
    // The ring is broken: no atom of the benzene is in a ring any more.
    for (Atom* a : Fixtures::AtomsOf(benzene)) EXPECT_FALSE(a->IsInRing());
}

// A query holding nothing but a bond between atoms elsewhere is emptied when an end goes, and is
// removed with the other emptied containers.
TEST(CmdDelete, QueryEmptiedByABondThatHungUnderItGoes)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* a = Fixtures::AddWater(doc);
    Molecule* b = Fixtures::AddWater(doc, {5, 0, 0});
    auto* query = new Query(root);
    auto* kept = new Query(root);
    new Bond(kept, Fixtures::AtomsOf(a)[1], Fixtures::AtomsOf(b)[1]);
    new Bond(query, Fixtures::AtomsOf(a)[0], Fixtures::AtomsOf(b)[0]);
    Fixtures::AtomsOf(a)[0]->Select(false);
    CmdDelete cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(Count(root, ClassTypes::Query), 1);
    EXPECT_EQ(root->FindObject(kept->GetOID()), kept);
    EXPECT_EQ(kept->GetNumChildren(), 1);
    // The first oxygen and the hydrogen bonded to it alone; the other hydrogen holds two bonds.
    EXPECT_EQ(Count(root, ClassTypes::Atom), 4);
    EXPECT_EQ(Fixtures::AtomsOf(b)[0]->GetNumBonds(), 2);
}

} // namespace
