/*
 * Takes molecules out of the loaded tree into offline records, brings them back, and checks that
 * what returns equals what left. Dump turns a subtree into one line of text per node, taken before
 * the molecule goes and compared with the dump of the node that comes back. A molecule's old
 * pointer is not used once it has gone offline, so ids, indices and text are what the tests carry
 * across. OfflineObject or CmdOffline makes the record, GetOfflineObjectIds finds its id, and
 * CmdInstantiateObjects or InstantiateOfflineObject loads it again. The other tests cover
 * refusals, update hints and how OfflineablesHelper picks ids.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CmdOffline.h"
#include "fixtures/Fixtures.h"
#include "platform/database/Instantiation.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/database/SubtreeArchive.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

typedef Common::StdVector<Ostrel::ObjectId> IdList;

// One line per node in tree order with everything a user sees of it; references (bond ends,
// group members) by tree-order index, so that two trees with different object numbers compare.
std::vector<std::string> Dump(const TreeNode* top)
{
    // The walk covers only nodes below top, so top is put in by hand and gets index 0.
    std::vector<const TreeNode*> nodes{top};
    ForEachNodeBelow(top, [&](TreeNode* n) {
        nodes.push_back(n);
        return true;
    });
    // The index must be complete before the first line is written: a bond can come ahead of its
    // atoms in tree order, and at() throws for an object that is not in the map yet.
    std::unordered_map<const Object*, size_t> index;
    for (size_t i = 0; i < nodes.size(); ++i) index[nodes[i]] = i;
    std::vector<std::string> lines;
    for (const TreeNode* n : nodes) {
        std::ostringstream line;
        // Seventeen significant digits tell two different doubles apart, so equal text means equal
        // coordinates and charges, not merely close ones.
        line.precision(17);
        // The parent of top lies outside the dump, so it is written as -1 instead of being looked
        // up.
        line << n->GetCommonName() << " parent=" << (n == top ? -1 : long(index.at(n->GetParent()))) << " label="
             << n->GetLabel().GetString() << " id=" << n->GetID() << " style=" << n->GetDisplayStyle() << " colour="
             << int(n->GetColor().GetRedByte()) << "," << int(n->GetColor().GetGreenByte()) << ","
             << int(n->GetColor().GetBlueByte()) << " sel=" << n->IsSelected() << " vis=" << n->IsVisible()
             << " lock=" << n->IsVisibilityLocked() << " active=" << n->IsActive();
        // The index of the held alternative goes in beside the text, so a property that comes back
        // with the same text but another value type still differs.
        for (const Property& p : n->GetProperties()) line << " prop:" << p.name.GetString() << "=" << p.value.index() << ":"
                                                          << n->GetPropertyAsString(p.name).GetString();
        if (const auto* g = ModelCast<Geometric>(n)) line << " xyz=" << g->GetXYZ().x << "," << g->GetXYZ().y << "," << g->GetXYZ().z;
        if (const auto* a = ModelCast<Atom>(n))
            line << " z=" << a->GetAtomicNumber() << " q=" << a->GetFormalCharge() << " pq=" << a->GetPartialCharge();
        if (const auto* r = ModelCast<Residue>(n)) line << " resno=" << r->GetResidueNumber() << r->GetInsertionCode();
        // Both bond ends must lie in the dumped subtree; at() throws if one does not, which fails
        // the test.
        if (const auto* b = ModelCast<Bond>(n))
            line << " ends=" << index.at(b->GetAtom(0)) << "-" << index.at(b->GetAtom(1)) << " type=" << b->GetBondType();
        if (const auto* group = ModelCast<NamedCollection>(n)) {
            OrdCollection members;
            group->GetMembers(members);
            line << " members=";
            // Unlike a bond end, a group member may lie outside the subtree and is then written as
            // -1. Members keep the order GetMembers gives them, so a changed order also shows as a
            // difference.
            for (const Object* m : members) line << (index.count(m) ? long(index.at(m)) : -1) << ",";
        }
        lines.push_back(line.str());
    }
    return lines;
}

Molecule* Read1ubq(ChemDoc& doc)
{
    MoleculeIO reader;
    if (!reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) return nullptr;
    // The imported molecule is taken to be the root's last child, so this must run directly after
    // the import. A last child that is not a Molecule gives null, just as a failed import does.
    return ModelCast<Molecule>(doc.GetTreeRoot()->GetChild(doc.GetTreeRoot()->GetNumChildren() - 1));
}

TEST(OfflineRoundTrip, UbiquitinComesBackEqual)
{
    // The protein gets a neighbour added before it and one after it, so a return to the wrong
    // place among the root's children would be caught by the lookup at the saved index.
    ChemDoc doc;
    Fixtures::AddWater(doc);
    Molecule* protein = Read1ubq(doc);
    ASSERT_NE(protein, nullptr);
    Fixtures::AddEthanol(doc, {40, 0, 0});
    // Some state beyond what the file gives.
    std::vector<Atom*> atoms = Fixtures::AtomsOf(protein);
    // Each kind of state goes on a different atom, so a setting that gets lost shows up in a dump
    // line of its own.
    atoms[3]->Select(false);
    atoms[5]->SetInvisible(false);
    atoms[7]->SetColor(Common::Color::FromBytes(10, 20, 30));
    atoms[9]->SetProperty("B-factor", 12.5);
    atoms[9]->SetProperty("Note", CString("kept"));
    protein->SetProperty("Resolution", 1.8);
    atoms[11]->Deactivate(false);
    // Dump, index and atom count are saved now because the molecule is looked up afresh by index
    // after its return.
    const std::vector<std::string> before = Dump(protein);
    const int index = protein->GetIndex();
    const int atomsBefore = int(atoms.size());

    CmdOffline offline(protein);
    ASSERT_TRUE(doc.ApplyCommand(offline));
    EXPECT_EQ(offline.GetUpdateHint(), 0x1000021u);
    // Only the 3 water atoms and 9 ethanol atoms are still loaded; the protein's atoms have left
    // the tree.
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Atom), 3 + 9);
    IdList ids;
    ASSERT_EQ(GetOfflineObjectIds(doc.GetTreeRootId(), ids), 1);
    const Ostrel::ObjectId record = ids.GetAt(0);
    EXPECT_TRUE(record.IsOffline());
    EXPECT_EQ(GetOfflineObjectLabel(record), CString("1UBQ"));

    CmdInstantiateObjects show(record, true, false, false);
    ASSERT_TRUE(doc.ApplyCommand(show));
    EXPECT_EQ(show.GetUpdateHint(), 0x81000000u);   // two molecules besides: no fit
    // Loading the molecule uses up its record. This has to hold before the child at the saved
    // index can be taken for the returned protein.
    ASSERT_FALSE(doc.GetTreeRoot()->CheckAnyOfflineExist());
    auto* back = ModelCast<Molecule>(doc.GetTreeRoot()->GetChild(index));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(int(Fixtures::AtomsOf(back).size()), atomsBefore);
    EXPECT_EQ(Dump(back), before);
}

TEST(OfflineRoundTrip, LargeSyntheticMoleculeAndForwardBonds)
{
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, 3000, 3000);
    auto* m = static_cast<Molecule*>(doc.GetTreeRoot()->GetChild(0));
    // A bond placed before both of its ends in tree order.
    auto* early = new Atom3d(m, 8);
    auto* late = new Atom3d(m, 7);
    Bond* forward = early->MakeBond(late);
    // Position 0 puts the bond ahead of both atoms, so a reader working through the nodes in order
    // meets ends it has not built yet and has to connect them later.
    forward->SetParentAt(m, 0);
    const std::vector<std::string> before = Dump(m);
    ASSERT_TRUE(OfflineObject(m));
    IdList ids;
    GetOfflineObjectIds(doc.GetTreeRootId(), ids);
    TreeNode* back = InstantiateOfflineObject(ids.GetAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Dump(back), before);
    // The record is gone: its id no longer instantiates.
    EXPECT_EQ(InstantiateOfflineObject(ids.GetAt(0)), nullptr);
}

TEST(OfflineRoundTrip, StoredFormRefusesWhatItCannotKeepAndBadBytes)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    std::string bytes;
    ASSERT_TRUE(OstrelDatabase::SubtreeArchive::Write(*m, bytes));
    // Every truncation, and a flipped class type, is refused with nothing built.
    const int children = doc.GetTreeRoot()->GetNumChildren();
    // The step of 7 tries prefix lengths 0, 7, 14 and so on, starting with empty input; the
    // streamed cut names the length that failed.
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_EQ(OstrelDatabase::SubtreeArchive::Read(bytes.substr(0, cut), doc.GetTreeRoot(), -1), nullptr) << cut;
    std::string wrongClass = bytes;
    // Offset 9 here and offsets 5 to 7 below are fixed places in the stored bytes. If the layout
    // at the start of the archive changes, these two cases damage something else and need new
    // offsets.
    wrongClass[9] = char(0xEE);
    EXPECT_EQ(OstrelDatabase::SubtreeArchive::Read(wrongClass, doc.GetTreeRoot(), -1), nullptr);
    std::string hugeCount = bytes;
    hugeCount[5] = hugeCount[6] = hugeCount[7] = char(0x7F);
    EXPECT_EQ(OstrelDatabase::SubtreeArchive::Read(hugeCount, doc.GetTreeRoot(), -1), nullptr);
    // The child count is compared before the good read below, which adds a molecule. That last
    // read uses the same root and position, so it shows that the refusals came from the damaged
    // bytes and not from the arguments.
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), children);
    EXPECT_NE(OstrelDatabase::SubtreeArchive::Read(bytes, doc.GetTreeRoot(), -1), nullptr);

    // A molecule holding a node of a class the stored form does not keep (a bare base class)
    // stays loaded.
    Molecule* water = Fixtures::AddWater(doc, {5, 0, 0});
    new Geometric3d(water);
    EXPECT_FALSE(OfflineObject(water));
    // The refused molecule is still attached to the root, so a refusal does not leave it half
    // removed.
    EXPECT_EQ(water->GetParent(), doc.GetTreeRoot());
    // Not offlineable: an atom, the root, a molecule marked so.
    EXPECT_FALSE(OfflineObject(Fixtures::FindAtom(m, "O")));
    EXPECT_FALSE(OfflineObject(doc.GetTreeRoot()));
    // The command below gets no target and works from the selection. IsSuitable says yes although
    // the molecule is marked as not offlineable and Do then refuses it, so a suitable command can
    // still fail; its hint stays 0.
    doc.GetTreeRoot()->GetObjectDatabase().SetOfflineable(*m, false);
    m->Select(true);
    CmdOffline cmd;
    ASSERT_TRUE(cmd.IsSuitable(&doc));
    EXPECT_FALSE(cmd.Do(&doc));
    EXPECT_EQ(cmd.GetUpdateHint(), 0u);
    EXPECT_FALSE(doc.GetTreeRoot()->CheckAnyOfflineExist());
}

TEST(CmdInstantiateObjects, ListFunctionReportsOnlyWithItsFlag)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc, {5, 0, 0});
    ASSERT_TRUE(OfflineObject(m));
    auto ids = boost::make_shared<IdList>();
    GetOfflineObjectIds(doc.GetTreeRootId(), *ids);
    ZelSignalBroadcaster::Ptr broadcaster = ZelSignalBroadcaster::GetGlobalBroadcaster();
    // The broadcaster is global, so requests left by earlier work must be cleared before this test
    // counts its own.
    broadcaster->ClearRequests();
    // A null parent id and an empty list both give 0 and send no request.
    EXPECT_EQ(CmdInstantiateObjects::InstantiateObjectList(Ostrel::ObjectId(), ids, true), 0u);
    EXPECT_EQ(CmdInstantiateObjects::InstantiateObjectList(doc.GetTreeRootId(), boost::make_shared<IdList>(), true), 0u);
    EXPECT_TRUE(broadcaster->GetRequests().empty());
    // With the flag false the return value is 0 as well, but the request is sent and the molecule
    // is loaded: the count below is 2, water beside ethanol. A result of 0 therefore does not mean
    // that nothing happened.
    EXPECT_EQ(CmdInstantiateObjects::InstantiateObjectList(doc.GetTreeRootId(), ids, false), 0u);
    ASSERT_EQ(broadcaster->GetRequests().size(), 1u);
    EXPECT_FALSE(broadcaster->GetRequests()[0].report);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);
}

TEST(CmdInstantiateObjects, HintsFollowTheFlagsAndTheMoleculeCount)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    ASSERT_TRUE(OfflineObject(m));
    IdList ids;
    GetOfflineObjectIds(doc.GetTreeRootId(), ids);
    const Ostrel::ObjectId record = ids.GetAt(0);

    // First bool false: a first run that instantiates reports nothing (no fit either).
    CmdInstantiateObjects quiet(ids, false, false, false);
    // The same command object is run three times because its state matters: the first run loads
    // quietly, the second finds nothing to do, and the third reports like a redo.
    ASSERT_TRUE(quiet.Do(&doc));
    EXPECT_EQ(quiet.GetUpdateHint(), 0u);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 1);
    // Nothing offline at its position: a run finds nothing to send.
    EXPECT_FALSE(quiet.Do(&doc));
    // Undo takes the molecule offline again; the redo sends it with the flag now set, reports,
    // and fits the view to the single molecule.
    ASSERT_TRUE(OfflineObject(doc.GetTreeRoot()->GetChild(0)));
    ASSERT_TRUE(quiet.Do(&doc));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 1);
    // The 0x2 bit is the view fit. With a single molecule the hint is 0x81000000 | 0x2 =
    // 0x81000002, while the ubiquitin test, with three molecules loaded, gets 0x81000000.
    EXPECT_EQ(quiet.GetUpdateHint(), 0x81000002u);

    // Already instantiated: the first run only records the result and sends nothing.
    ZelSignalBroadcaster::GetGlobalBroadcaster()->ClearRequests();
    // The second flag is true here and adds 0x40000000 to the hint. The id still names the record,
    // although its molecule is loaded by now.
    CmdInstantiateObjects recorded(record, true, true, false);
    ASSERT_TRUE(recorded.Do(&doc));
    EXPECT_EQ(recorded.GetUpdateHint(), 0x81000000u | 0x40000000u | 0x2u);
    EXPECT_TRUE(ZelSignalBroadcaster::GetGlobalBroadcaster()->GetRequests().empty());

    // A conformation never fits the view; nothing resolving gives false.
    CmdInstantiateObjects conformation(Ostrel::ObjectId::Make(doc.GetModelId(), ClassTypes::Conformation, 999999, true),
                                       true, true, false);
    // The id with number 999999 matches nothing in the document, yet the first run gives true and
    // only the second gives false. The 0x2 bit is missing although a single molecule is loaded,
    // which is the case that fitted the view above.
    ASSERT_TRUE(conformation.Do(&doc));
    EXPECT_EQ(conformation.GetUpdateHint(), 0x81000000u | 0x40000000u);
    EXPECT_FALSE(conformation.Do(&doc));
    EXPECT_EQ(conformation.GetName(), "Show");
}

TEST(CmdInstantiateObjects, HiddenAncestorsAreShown)
{
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    Molecule* m = Fixtures::AddWater(doc, {}, cell);
    Fixtures::AddEthanol(doc, {5, 0, 0});
    ASSERT_TRUE(OfflineObject(m));
    // The cell is hidden only after its molecule has gone offline, so it is the instantiation that
    // has to make the ancestor visible again.
    cell->SetInvisible(false);
    IdList ids;
    GetOfflineObjectIds(doc.GetTreeRootId(), ids);
    CmdInstantiateObjects show(ids, true, false, false);
    ASSERT_TRUE(show.Do(&doc));
    EXPECT_TRUE(cell->IsVisible());
    // The molecule comes back below the cell it came from and not directly below the root.
    EXPECT_EQ(cell->GetNumChildren(), 1);
}

TEST(OfflineablesHelper, DropsOtherClassTypesAndFallsBackToAll)
{
    ChemDoc doc;
    Molecule* a = Fixtures::AddWater(doc);
    Molecule* b = Fixtures::AddEthanol(doc, {5, 0, 0});
    OstrelDatabase::ObjectDatabase& db = doc.GetTreeRoot()->GetObjectDatabase();
    // This record belongs to ethanol but has another class type, so the molecule queries below
    // must leave it out.
    const Ostrel::ObjectId conformation = db.AddOfflineObject(ClassTypes::Conformation, b->GetObjectId(), "c1");
    ASSERT_TRUE(OfflineObject(a));
    std::vector<Ostrel::ObjectId> out;
    // Nothing is selected, so the helper falls back to the whole set of records: water passes the
    // class filter and the conformation does not. SelectedOfflineables has no such fallback and
    // gives 0.
    EXPECT_EQ(OfflineablesHelper(OfflineablesHelper::SelectedOrAllOfflineables)
                  .GetObjects(doc.GetTreeRoot(), ClassTypes::Molecule, out),
              1u);
    EXPECT_EQ(out[0].GetClassType(), ClassTypes::Molecule);
    EXPECT_TRUE(out[0].IsOffline());
    out.clear();
    EXPECT_EQ(OfflineablesHelper(OfflineablesHelper::SelectedOfflineables).GetObjects(doc.GetTreeRoot(), ClassTypes::Molecule, out), 0u);
    b->Select(true);
    // Once ethanol is selected the fallback is off, so the offline water is left out and the
    // loaded ethanol's own id is returned.
    EXPECT_EQ(OfflineablesHelper(OfflineablesHelper::SelectedOrAllOfflineables)
                  .GetObjects(doc.GetTreeRoot(), ClassTypes::Molecule, out),
              1u);
    EXPECT_EQ(out[0], b->GetObjectId());
    out.clear();
    // From a fixed list of three ids, the null id and the molecule are dropped and only the
    // conformation passes. With a null root the call gives 0 and leaves the one entry already in
    // out alone.
    OfflineablesHelper fixed(std::vector<Ostrel::ObjectId>{conformation, Ostrel::ObjectId(), b->GetObjectId()});
    EXPECT_EQ(fixed.GetObjects(doc.GetTreeRoot(), ClassTypes::Conformation, out), 1u);
    EXPECT_EQ(out[0], conformation);
    EXPECT_EQ(fixed.GetObjects(nullptr, ClassTypes::Conformation, out), 0u);
    EXPECT_EQ(out.size(), 1u);
}

} // namespace
