// The atom counts and highest atom IDs the tree keeps for every subtree, against a walk, through
// every way of linking, moving and deleting nodes.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace {

int WalkCount(const TreeNode* node)
{
    int n = node->IsA(Atom::classType) ? 1 : 0;
    DescendentIterator it(const_cast<TreeNode*>(node), Atom::classType);
    while (it.GetNext()) ++n;
    return n;
}

// Every node of the tree holds the count a walk gives.
void ExpectCountsHold(const TreeNode* top)
{
    EXPECT_EQ(top->GetNumAtomsBelow(), WalkCount(top)) << top->GetLabel().GetString();
    for (const TreeNode* child : top->GetChildren()) ExpectCountsHold(child);
}

Residue* ResidueOf(Molecule* m, int atoms, int firstId)
{
    auto* residue = new Residue(m);
    for (int i = 0; i < atoms; ++i) (new Atom3d(residue, 6))->SetID(firstId + i);
    return residue;
}

} // namespace

TEST(AtomCounts, FollowEveryLinkMoveAndDelete)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    auto* a = new Molecule(root);
    auto* b = new Molecule(root);
    Residue* r1 = ResidueOf(a, 3, 1);
    Residue* r2 = ResidueOf(a, 4, 4);
    Residue* r3 = ResidueOf(b, 2, 20);
    EXPECT_EQ(a->GetNumAtoms(), 7);
    EXPECT_EQ(a->GetHighestAtomId(), 7);
    EXPECT_EQ(b->GetHighestAtomId(), 21);
    ExpectCountsHold(root);

    // A detached residue built apart and linked in; a move within the tree.
    auto* loose = new Residue();
    (new Atom3d(loose, 8))->SetID(30);
    ASSERT_TRUE(loose->SetParent(a));
    EXPECT_EQ(a->GetNumAtoms(), 8);
    EXPECT_EQ(a->GetHighestAtomId(), 30);
    ASSERT_TRUE(r3->SetParent(a));
    EXPECT_EQ(b->GetNumAtoms(), 0);
    ExpectCountsHold(root);

    // Batch moves, one of them out of another moving subtree.
    Atom* inner = static_cast<Atom*>(r2->GetChild(0));
    const uint64_t shape = TreeNode::GetShapeGeneration();
    EXPECT_EQ(TreeNode::MoveNodes({{r2, b}, {inner, r1}, {r1, b}}), 3);
    EXPECT_NE(TreeNode::GetShapeGeneration(), shape);
    EXPECT_EQ(b->GetNumAtoms(), 7);
    EXPECT_EQ(a->GetNumAtoms(), 3);
    ExpectCountsHold(root);

    // Children appended, a child replaced, subtrees and single atoms deleted.
    ASSERT_TRUE(a->AppendChildrenOf(b));
    EXPECT_EQ(a->GetNumAtoms(), 10);
    auto* replacement = new Residue();
    new Atom3d(replacement, 7);
    new Atom3d(replacement, 7);
    ASSERT_TRUE(a->ReplaceChild(r3, replacement));
    delete r3;
    EXPECT_EQ(a->GetNumAtoms(), 10);
    ExpectCountsHold(root);
    TreeNode::DeleteSubtrees({r1, inner, static_cast<TreeNode*>(replacement->GetChild(0))});
    delete loose->GetChild(0);
    ExpectCountsHold(root);
    EXPECT_EQ(a->GetNumAtoms(), WalkCount(a));
    EXPECT_EQ(root->GetNumDescendents(Atom::classType), WalkCount(root));
    // The highest ID is a high-water mark: the atoms that carried 30 and 20 are gone.
    EXPECT_EQ(a->GetHighestAtomId(), 30);
    delete b;
    delete a;
    EXPECT_EQ(root->GetNumAtomsBelow(), 0);
}

TEST(AtomCounts, SproutedAtomsTakeIdsPastEveryAtomOfTheMolecule)
{
    ChemDoc doc;
    doc.SetUpdateHydrogens(false);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    int highest = 0;
    for (Atom* atom : Fixtures::AtomsOf(ethanol)) {
        atom->SetID(int(atom->GetOID() % 50) + 1);
        highest = std::max(highest, atom->GetID());
    }
    Atom3d* o = static_cast<Atom3d*>(Fixtures::FindAtom(ethanol, "O"));
    delete Fixtures::HydrogensOf(o).front();
    Atom3d* c = o->SproutAtom("C", Bond::Single, false, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetID(), highest + 1);
    EXPECT_EQ(ethanol->GetNumAtoms(), WalkCount(ethanol));
}
