/*
 * Moves nodes to new parents and checks what has to follow them: chains and residues made for
 * loose atoms, bonds hung at the common ancestor of their ends or cut, sequences merged or
 * dropped, and group memberships carried along. Most tests go through Move, which runs a
 * CmdSetParent on the document; a few keep the command itself to repeat it or to read its error
 * message and hint. The refusal test checks that a failed move leaves parents, groups and bond
 * counts as they were. The last test covers CmdSetOfflineParent, which works on ids because an
 * offline child has no node in the tree.
 */
#include <gtest/gtest.h>

#include "document/CmdSetParent.h"
#include "fixtures/Fixtures.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/Sequences.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

bool Move(ChemDoc& doc, Object* child, Object* parent)
{
    // The command takes the parent first and the child second, the reverse of this helper's own
    // arguments.
    CmdSetParent cmd{OIV(parent), OIV(child)};
    return doc.ApplyCommand(cmd);
}

// Every bond hangs at or below the nearest common ancestor of its atoms... and at or above it.
void ExpectBondsAtCommonAncestors(const TreeNode* top)
{
    // The parent must equal the common ancestor exactly, so a bond left too high after a merge
    // fails just like one hung too low.
    for (Bond* b : Descendants<Bond>(top))
        EXPECT_EQ(b->GetParent(), Object::FindCommonAncestor(b->GetAtom(0), b->GetAtom(1))) << b->GetOID();
}

TEST(CmdSetParent, MoleculesOfLooseAtomsMergeAsTwoNewChains)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc, {5, 0, 0});
    ASSERT_TRUE(Move(doc, water, ethanol));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 1);
    std::vector<TreeNode*> chains;
    // Chains are picked out by class because the molecule may have other children, such as bonds,
    // between them.
    for (TreeNode* c : ethanol->GetChildren())
        if (c->IsA(ClassTypes::Chain)) chains.push_back(c);
    ASSERT_EQ(chains.size(), 2u);
    TreeNode* first = chains[0];
    TreeNode* second = chains[1];
    EXPECT_EQ(second->GetIndex(), first->GetIndex() + 1);
    // The receiving molecule is restructured too: its 9 loose atoms now sit in the first child of
    // a new chain, and the water follows in a second chain with its old molecule label on the
    // residue.
    EXPECT_EQ(first->GetChild(0)->GetNumChildren(ClassTypes::Atom), 9);
    TreeNode* waterResidue = second->GetChild(0);
    EXPECT_TRUE(waterResidue->IsA(ClassTypes::Residue));
    EXPECT_EQ(waterResidue->GetLabel(), CString("Water"));
    EXPECT_EQ(waterResidue->GetNumChildren(ClassTypes::Atom), 3);
    // Ethanol's 8 bonds and water's 2 survive the merge, so regrouping the atoms cuts nothing.
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Bond), 8 + 2);
}

TEST(CmdSetParent, ProteinMoleculeBringsItsChainsAndGroups)
{
    ChemDoc doc;
    Molecule* parent = Fixtures::AddTripeptide(doc);
    new ProteinSequence(parent);
    Molecule* child = Fixtures::AddTripeptide(doc, {0, 10, 0});
    // The chain labels are made different so that the checks below can tell which chain came from
    // which molecule.
    child->GetChild(0)->SetLabel("B");
    new ProteinSequence(child);
    // The assembly is created in the child only to show that it does not survive the merge: its
    // count is 0 afterwards, while the user's own group "Site" is kept.
    NamedCollections::FindProteinGroupAssembly(child, true);
    auto* site = new NamedCollection(child, "Site");
    site->Add(Fixtures::FindAtom(child, "CA"));
    ASSERT_TRUE(Move(doc, child, parent));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 1);
    ASSERT_EQ(parent->GetNumChildren(ClassTypes::Chain), 2);
    EXPECT_EQ(parent->GetChild(0)->GetLabel(), CString("A"));
    EXPECT_EQ(parent->GetChild(1)->GetLabel(), CString("B"));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::ProteinSequence), 1);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::GeneralAssembly), 0);
    // The group node itself moves, so the old pointer stays good and its one member is still in
    // it.
    EXPECT_EQ(site->GetParent(), parent);
    EXPECT_EQ(site->GetNumMembers(), 1);
    // The two chains hold places 0 and 1, so the sequence is child 2. It now covers both
    // tripeptides, 3 + 3 = 6 residues.
    EXPECT_EQ(static_cast<ProteinSequence*>(parent->GetChild(2))->GetNumberOfResidues(), 6);
}

TEST(CmdSetParent, ChainOntoTheRootBecomesAMoleculeAndCutsItsBonds)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddTripeptide(doc);
    auto* sequence = new ProteinSequence(m);
    auto* other = new Chain(m);
    other->SetLabel("L");
    Atom* ligand = new Atom3d(other, 6);
    // This bond joins chain A to the ligand in chain L. Once chain A has a molecule of its own the
    // bond would span two molecules, so the move cuts it and the ligand ends with 0 bonds.
    Fixtures::FindAtom(m, "OG")->MakeBond(ligand);
    TreeNode* chainA = m->GetChild(0);
    CmdSetParent toRoot{OIV(doc.GetTreeRoot()), OIV(chainA)};
    ASSERT_TRUE(doc.ApplyCommand(toRoot));
    ASSERT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);
    // The root does not take the chain directly; a new molecule is put between them, and it is
    // reached here through the chain's parent.
    auto* made = ModelCast<Molecule>(chainA->GetParent());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), doc.GetTreeRoot());
    EXPECT_TRUE(made->HasChild(ClassTypes::ProteinSequence));
    EXPECT_EQ(ligand->GetNumBonds(), 0);
    // The old molecule's sequence lost all its residues and went.
    EXPECT_FALSE(m->HasChild(ClassTypes::ProteinSequence));
    (void)sequence;
    // Repeating the step (a redo after the chain came back) makes a molecule of the same label.
    const CString label = made->GetLabel();
    // The chain must be back in its old molecule before the step can be repeated. The same command
    // object is then run again, because the label has to match between two runs of one command.
    ASSERT_TRUE(Move(doc, chainA, m));
    ASSERT_TRUE(toRoot.Do(&doc));
    EXPECT_EQ(chainA->GetParent()->GetLabel(), label);
    EXPECT_NE(chainA->GetParent(), m);
}

TEST(CmdSetParent, ChainIntoChainOfTheSameMoleculeKeepsBondsAndMovesThemDown)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddTripeptide(doc);
    auto* chainA = static_cast<TreeNode*>(m->GetChild(0));
    auto* chainB = new AminoAcidChain(m);
    // Move the last residue into chain B: its peptide bond then joins two chains, under m.
    auto* ser = static_cast<TreeNode*>(chainA->FindDescendent(CString("SER"), ClassTypes::AminoAcid));
    // The bond is taken from the serine nitrogen before any move, so the same bond can be placed
    // by hand afterwards.
    Bond* peptide = Fixtures::FindAtom(ser, "N")->GetBond(0);
    ASSERT_TRUE(Move(doc, ser, chainB));
    // Sets the starting state explicitly: the bond's ends are now in different chains, so its
    // place is under the molecule. After the merge both ends are in chain A and the bond has to
    // move down again.
    peptide->SetParent(m);
    const int bonds = doc.GetTreeRoot()->GetObjectCount(ClassTypes::Bond);
    ASSERT_TRUE(Move(doc, chainB, chainA));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Bond), bonds);
    EXPECT_EQ(m->GetNumChildren(ClassTypes::Chain), 1);
    EXPECT_EQ(chainA->GetNumChildren(ClassTypes::AminoAcid), 3);
    ExpectBondsAtCommonAncestors(m);
}

TEST(CmdSetParent, GroupMembershipsFollowTheMovedAtom)
{
    ChemDoc doc;
    Molecule* from = Fixtures::AddEthanol(doc);
    Molecule* to = Fixtures::AddWater(doc, {5, 0, 0});
    Atom* o = Fixtures::FindAtom(from, "O");
    auto* old = new NamedCollection(from, "Polar");
    old->Add(o);
    // The oxygen is the group's only member, so the group leaves with it: "Polar" is found under
    // the water and no longer under ethanol. It is looked up by label because the old group
    // pointer may not be the one that was carried over.
    ASSERT_TRUE(Move(doc, o, to));
    EXPECT_EQ(o->GetParent(), to);
    auto* carried = static_cast<NamedCollection*>(to->FindDescendent(CString("Polar"), ClassTypes::NamedCollection));
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetFirstItem(), o);
    EXPECT_EQ(from->FindDescendent(CString("Polar"), ClassTypes::NamedCollection), nullptr);
}

TEST(CmdSetParent, RefusedMovesChangeNothing)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    Molecule* w = Fixtures::AddWater(doc, {5, 0, 0});
    Atom* o = Fixtures::FindAtom(m, "O");
    auto* group = new NamedCollection(m, "Polar");
    group->Add(o);
    Bond* bond = Fixtures::FindAtom(w, "O")->GetBond(0);
    const int bonds = doc.GetTreeRoot()->GetObjectCount(ClassTypes::Bond);
    // An atom onto a bond: refused before anything changes.
    CmdSetParent ontoBond{OIV(bond), OIV(o)};
    // Bonds and groups are checked as well as the parent, since a move that gave up halfway could
    // already have cut a bond or emptied the group.
    EXPECT_FALSE(ontoBond.Do(&doc));
    EXPECT_EQ(o->GetParent(), m);
    EXPECT_EQ(group->GetFirstItem(), o);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Bond), bonds);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::NamedCollection), 1);
    // Onto its own descendant or ancestor: not suitable, and Do refuses the descendant.
    EXPECT_FALSE((CmdSetParent{OIV(o), OIV(m)}).IsSuitable(&doc));
    EXPECT_FALSE((CmdSetParent{OIV(m), OIV(o)}).IsSuitable(&doc));
    CmdSetParent ontoOwnAtom{OIV(o), OIV(m)};
    EXPECT_FALSE(ontoOwnAtom.Do(&doc));
    EXPECT_FALSE((CmdSetParent{OIV(), OIV(o)}).Do(&doc));
    // The hint is 0x101 even though Do refused, so it does not tell whether the move took place.
    EXPECT_EQ(ontoOwnAtom.GetUpdateHint(), 0x101u);
    EXPECT_EQ(CmdSetParent::Create("anything"), nullptr);

    // Crystal objects with an active symmetry map.
    auto* cell = new Cell3d(doc.GetTreeRoot());
    Molecule* inCell = Fixtures::AddWater(doc, {}, cell);
    // With the symmetry map on, moves are refused both ways: an atom out of the cell and an atom
    // from outside into it. The two messages tell which side is the obstacle.
    cell->EnableSymmetryMap(true);
    CmdSetParent out{OIV(doc.GetTreeRoot()), OIV(Fixtures::FindAtom(inCell, "O"))};
    EXPECT_FALSE(out.Do(&doc));
    EXPECT_EQ(out.GetErrorMessage(), CString("Child object belongs to a symmetry system"));
    CmdSetParent in{OIV(inCell), OIV(o)};
    EXPECT_FALSE(in.Do(&doc));
    EXPECT_EQ(in.GetErrorMessage(), CString("Parent object belongs to a symmetry system"));
    EXPECT_EQ(o->GetParent(), m);
}

TEST(CmdSetOfflineParent, OnlyAnOfflineChildUnderALoadedRootOrCell)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    auto* cell = new Cell3d(doc.GetTreeRoot());
    OstrelDatabase::ObjectDatabase& db = doc.GetTreeRoot()->GetObjectDatabase();
    const Ostrel::ObjectId record = db.AddOfflineObject(ClassTypes::Molecule, doc.GetTreeRootId(), "offline");
    const Ostrel::ObjectId other = db.AddOfflineObject(ClassTypes::Molecule, doc.GetTreeRootId(), "other");
    // Three refusals in turn: the child is loaded, the parent is itself offline, and the parent is
    // a loaded molecule, which is neither the root nor a cell.
    EXPECT_FALSE(CmdSetOfflineParent(m->GetObjectId(), cell->GetObjectId()).Do(&doc));
    EXPECT_FALSE(CmdSetOfflineParent(record, other).Do(&doc));
    EXPECT_FALSE(CmdSetOfflineParent(record, m->GetObjectId()).Do(&doc));
    CmdSetOfflineParent ok(record, cell->GetObjectId());
    ASSERT_TRUE(doc.ApplyCommand(ok));
    // The record has no node whose parent could be read, so its parent is looked up by id and
    // compared by object number.
    EXPECT_EQ(GetAbstractParentId(record).GetObjectNumber(), cell->GetOID());
    EXPECT_EQ(ok.GetUpdateHint(), 0x1u);
    EXPECT_EQ(ok.GetName(), "Set Parent");
}

} // namespace
