/*
 * Exercises the object tree as its users see it: looking objects up by number, moving and deleting
 * subtrees, selection, visibility, counting, iteration and the collections that refer to nodes.
 * Most tests start from an empty document, add small fixture molecules with known atom and bond
 * counts, change the tree and then query the root again. The class registry is tested on its own,
 * without a document.
 */
#include <gtest/gtest.h>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/OIV.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Fixtures::AtomsOf;
using Fixtures::BondsOf;

namespace {

// The test framework builds a new fixture for each test, so no tree state carries over. doc must
// stay declared before root, because members are initialised in that order and root is taken from
// doc.
struct TreeFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
};

TEST_F(TreeFixture, IdsResolveUntilTheObjectIsDeleted)
{
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    OIV ref(o);
    Ostrel::ObjectId id = o->GetObjectId();
    EXPECT_EQ(id.GetModelId(), doc.GetModelId());
    EXPECT_EQ(id.GetClassType(), Atom3d::classType);
    EXPECT_EQ(id.GetObjectNumber(), o->GetOID());
    EXPECT_EQ(ref.GetObjectA(root), o);
    EXPECT_EQ(Base::GetObjectA(o->GetOID()), o);

    delete o;   // takes its two bonds
    // The reference looks its object up in the tree, so it can still be asked after the delete and
    // answers null. The pointer o itself must not be used any more.
    EXPECT_EQ(ref.GetObjectA(root), nullptr);
    EXPECT_TRUE(BondsOf(water).empty());
    EXPECT_EQ(AtomsOf(water).size(), 2u);
    // The bonds went with the oxygen, and the hydrogens must have dropped them from their own
    // lists too.
    for (Atom* h : AtomsOf(water)) EXPECT_EQ(h->GetNumBonds(), 0);
}

TEST_F(TreeFixture, ObjectNumbersAreNeverReused)
{
    Molecule* a = Fixtures::AddWater(doc);
    uint32_t first = a->GetOID();
    delete a;
    Molecule* b = Fixtures::AddWater(doc);
    // The new molecule may land at the old address, but it must get a new number. Otherwise a
    // reference kept to the deleted molecule would silently find this one.
    EXPECT_NE(b->GetOID(), first);
    EXPECT_EQ(OIV(first, 0).GetObjectA(root), nullptr);
}

TEST_F(TreeFixture, MovingASubtreeBetweenDocumentsMovesItsIds)
{
    ChemDoc other;
    Molecule* m = Fixtures::AddEthanol(other);
    Atom* c1 = Fixtures::FindAtom(m, "C1");
    OIV ref(c1);
    // The move keeps the object numbers but changes which tree resolves them: the old root must
    // forget the whole subtree, the new one must find it, and the model ID of each atom follows.
    ASSERT_TRUE(m->SetParent(root));
    EXPECT_EQ(ref.GetObjectA(other.GetTreeRoot()), nullptr);
    EXPECT_EQ(ref.GetObjectA(root), c1);
    EXPECT_EQ(c1->GetObjectId().GetModelId(), doc.GetModelId());
    // A node placed under its own descendant would form a cycle cut off from the root, so the call
    // is refused and returns false.
    EXPECT_FALSE(m->SetParent(c1));   // not under its own atom
}

TEST_F(TreeFixture, SubtreeFlagOfSelectAndVisibility)
{
    Molecule* pep = Fixtures::AddTripeptide(doc);
    auto* chain = pep->GetChild(0);
    auto* ala = chain->GetChild(0);
    // The argument says whether the nodes below follow. With false only the residue is marked and
    // its atoms stay unselected.
    ala->Select(false);
    EXPECT_TRUE(ala->IsSelected());
    EXPECT_FALSE(Fixtures::FindAtom(ala, "CA")->IsSelected());
    ala->Select(true);
    for (Atom* a : AtomsOf(ala)) EXPECT_TRUE(a->IsSelected());
    root->UnSelect(true);
    EXPECT_FALSE(root->IsAnySelected());

    pep->SetInvisible(true);
    EXPECT_FALSE(Fixtures::FindAtom(pep, "OG")->IsVisible());
    // Visibility is kept per node. Showing the peptide alone leaves the atoms hidden by the
    // earlier subtree call hidden, although their molecule is visible again.
    pep->SetVisible(false);
    EXPECT_TRUE(pep->IsVisible());
    EXPECT_FALSE(Fixtures::FindAtom(pep, "OG")->IsVisible());
}

TEST_F(TreeFixture, SelectionSetFollowsSelectionOrder)
{
    Molecule* eth = Fixtures::AddEthane(doc);
    Atom* h4 = Fixtures::FindAtom(eth, "H4");
    Atom* c1 = Fixtures::FindAtom(eth, "C1");
    Atom* h1 = Fixtures::FindAtom(eth, "H1");
    h4->Select(false);
    c1->Select(false);
    h1->Select(false);
    OrdCollection set;
    // The order expected is that of the Select calls above, H4, C1, H1, not one derived from the
    // tree.
    root->GetSelectionSet(set, Atom::classType, 0);
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.GetAt(0), h4);
    EXPECT_EQ(set.GetAt(1), c1);
    EXPECT_EQ(set.GetAt(2), h1);
}

TEST_F(TreeFixture, CountQueriesHonourTheirBounds)
{
    Fixtures::AddWater(doc);
    Fixtures::AddBenzene(doc);
    const int noLimit = TreeRoot::NoLimit;
    // Both bounds are inclusive. Water and benzene together have 3 + 12 = 15 atoms, 2 + 12 = 14
    // bonds, two molecules and no chain, so 0 to 14 atoms fails on its upper bound and 0 to 0
    // chains succeeds.
    struct Case {
        uint16_t type;
        int min, max;
        bool expected;
    } cases[] = {
        {Atom::classType, 1, noLimit, true},  {Atom::classType, 15, 15, true}, {Atom::classType, 16, noLimit, false},
        {Atom::classType, 0, 14, false},      {Molecule::classType, 2, 2, true}, {Bond::classType, 14, 14, true},
        {Chain::classType, 1, noLimit, false}, {Chain::classType, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->CheckTypeExists(c.type, c.min, c.max), c.expected)
            << ClassRegistry::GetName(c.type) << " [" << c.min << "," << c.max << "]";
    EXPECT_FALSE(root->CheckTypeSelected(Atom::classType, 1, noLimit));
}

TEST_F(TreeFixture, ApplicableObjectsAreTheSelectionOrEverything)
{
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* benzene = Fixtures::AddBenzene(doc);
    OrdCollection all;
    root->GetApplicableObjects(all, Atom::classType);
    // With nothing selected every atom applies: 3 of water and 12 of benzene.
    EXPECT_EQ(all.GetSize(), 15);

    benzene->Select(false);   // a selected container, its atoms unselected
    OrdCollection under;
    root->GetApplicableObjects(under, Atom::classType);
    EXPECT_EQ(under.GetSize(), 12);

    water->SetInvisible(false);   // hidden molecule: left out under behaviour 0
    // Benzene's selection has to go first, or it alone would limit the answer to 12 atoms and the
    // hidden water would not be tested. Without it, behaviour 0 gives 15 - 3 = 12 and behaviour 1
    // gives all 15.
    root->UnSelect(true);
    EXPECT_TRUE(root->CheckTypeApplicable(Atom::classType, 12, 12, 0));
    EXPECT_TRUE(root->CheckTypeApplicable(Atom::classType, 15, 15, 1));
}

// Something selected: only what the selection reaches applies, even when that is nothing.
TEST_F(TreeFixture, ASelectionThatReachesNoObjectOfTheTypeGivesNone)
{
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* benzene = Fixtures::AddBenzene(doc);
    Fixtures::FindAtom(benzene, "C1")->Select(false);
    Fixtures::FindAtom(benzene, "C2")->Select(false);
    EXPECT_EQ(root->GetApplicableCount(Bond::classType), 0);   // two atoms, no bond
    EXPECT_TRUE(root->CheckTypeApplicable(Bond::classType, 0, 0, 0));
    EXPECT_EQ(root->GetApplicableCount(Atom::classType), 2);
    // A selection reaches downwards only: selected atoms do not make their molecule applicable.
    EXPECT_EQ(root->GetApplicableCount(Molecule::classType), 0);
    OrdCollection bonds;
    root->GetApplicableObjects(bonds, FilterType(Bond::classType), false, 0);
    EXPECT_TRUE(bonds.IsEmpty());

    // A selection inside a hidden molecule still counts as a selection under behaviour 0.
    root->UnSelect(true);
    water->SetInvisible(true);
    Fixtures::FindAtom(water, "O")->Select(false);
    // The only selected atom is hidden, so behaviour 0 gives none. It must not fall back to
    // benzene's visible atoms as if nothing were selected.
    EXPECT_EQ(root->GetApplicableCount(Atom::classType, 0), 0);
    EXPECT_EQ(root->GetApplicableCount(Atom::classType, 1), 1);
    EXPECT_FALSE(root->CheckAnyApplicable(1, TreeRoot::NoLimit, 0));
}

TEST_F(TreeFixture, DeleteObjectsTakesSubtreesOnce)
{
    Molecule* pep = Fixtures::AddTripeptide(doc);
    OrdCollection doomed;
    auto* gly = pep->GetChild(0)->GetChild(1);
    doomed.Add(gly);
    doomed.Add(Fixtures::FindAtom(gly, "CA"));   // inside gly: goes with it
    doomed.Add(Fixtures::FindAtom(pep, "OG"));
    doomed.Add(Fixtures::FindAtom(pep, "OG"));   // twice
    // Deleting the four entries one after another would free the CA and the OG twice. The call has
    // to reduce them to separate subtrees first, and it leaves the collection empty so that no
    // dangling pointers stay in it.
    doomed.DeleteObjects();
    EXPECT_TRUE(doomed.IsEmpty());
    EXPECT_EQ(pep->GetChild(0)->GetNumChildren(), 2);
    EXPECT_EQ(Fixtures::FindAtom(pep, "OG"), nullptr);
    // The neighbours of the glycine had bonds into it. Those must be gone as well, so each bond
    // still in the peptide has two ends.
    for (Bond* b : BondsOf(pep)) {
        EXPECT_NE(b->GetAtom(0), nullptr);
        EXPECT_NE(b->GetAtom(1), nullptr);
    }
}

TEST_F(TreeFixture, IteratorsWalkInTreeOrder)
{
    Molecule* pep = Fixtures::AddTripeptide(doc);
    std::vector<CString> residues;
    DescendentIterator it(root, Residue::classType);
    while (Object* o = it.GetNext()) residues.push_back(o->GetLabel());
    EXPECT_EQ(residues, (std::vector<CString>{"ALA", "GLY", "SER"}));

    Atom* og = Fixtures::FindAtom(pep, "OG");
    // The walk starts at the parent, not at the atom itself. Each GetNext moves one level up, so
    // these checks depend on their order, and after the root it returns null.
    AncestorIterator up(og);
    EXPECT_EQ(up.GetNext()->GetLabel(), CString("SER"));
    EXPECT_TRUE(up.GetNext()->IsA(Chain::classType));
    EXPECT_EQ(up.GetNext(), pep);
    EXPECT_EQ(up.GetNext(), root);
    EXPECT_EQ(up.GetNext(), nullptr);

    // The start node is not part of its own descendants, so an atom with nothing below it yields
    // null at once.
    DescendentIterator none(og);
    EXPECT_EQ(none.GetNext(), nullptr);
}

TEST_F(TreeFixture, BondsAndAttachedStayAligned)
{
    Molecule* eth = Fixtures::AddEthanol(doc);
    Atom* c2 = Fixtures::FindAtom(eth, "C2");
    ASSERT_EQ(c2->GetNumBonds(), 4);
    // Bond i and attached atom i must describe the same neighbour. Code that adds or removes a
    // bond has to change both lists at the same index.
    for (int i = 0; i < c2->GetNumBonds(); ++i) EXPECT_EQ(c2->GetBond(i)->GetOther(c2), c2->GetAttached(i));
    Atom* o = Fixtures::FindAtom(eth, "O");
    EXPECT_EQ(c2->MakeBond(o), c2->FindBond(o));   // an existing bond is returned
    // An atom cannot be bonded to itself; the request returns null.
    EXPECT_EQ(c2->MakeBond(c2), nullptr);
}

TEST_F(TreeFixture, NamedCollectionDropsDeletedMembers)
{
    Molecule* water = Fixtures::AddWater(doc);
    auto* group = new NamedCollection(root, "pair");
    group->Add(Fixtures::FindAtom(water, "H1"));
    group->Add(Fixtures::FindAtom(water, "H2"));
    // The members are not children of the group, as they stay under the water, yet selecting the
    // group with true must reach them.
    group->SelectObject(true);
    EXPECT_TRUE(group->IsSelected());
    EXPECT_TRUE(Fixtures::FindAtom(water, "H2")->IsSelected());
    // The group must drop an atom deleted elsewhere in the tree, leaving one of its two members
    // and no pointer to freed memory.
    delete Fixtures::FindAtom(water, "H1");
    EXPECT_EQ(group->GetNumMembers(), 1);
}

TEST(ClassRegistryTest, IsAFollowsTheHierarchy)
{
    EXPECT_TRUE(ClassRegistry::IsDerived(ClassTypes::Atom3d, ClassTypes::Geometric));
    EXPECT_TRUE(ClassRegistry::IsDerived(ClassTypes::DensityMap, ClassTypes::IsosurfaceObject));
    EXPECT_TRUE(ClassRegistry::IsDerived(ClassTypes::Cell3d, ClassTypes::Cell));
    EXPECT_TRUE(ClassRegistry::IsDerived(ClassTypes::SolidSurface, ClassTypes::Monitor));
    // Derivation follows the registered parents, not what the names suggest: these two pairs are
    // not related in this direction.
    EXPECT_FALSE(ClassRegistry::IsDerived(ClassTypes::TorsionMonitor, ClassTypes::DihedralMonitor));
    EXPECT_FALSE(ClassRegistry::IsDerived(ClassTypes::RotatableBondMonitor, ClassTypes::TupleMonitor));
    EXPECT_EQ(Base::FindClassType("AminoAcid"), ClassTypes::AminoAcid);
    // Names are matched case-sensitively, and 0 means that no class was found, which is also the
    // answer to a null name.
    EXPECT_EQ(Base::FindClassType("aminoacid"), 0);
    EXPECT_EQ(Base::FindClassType(nullptr), 0);
}

} // namespace

namespace {

TEST_F(TreeFixture, SetCollectionKeepsInsertionOrderAcrossRemovals)
{
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    Atom* h1 = Fixtures::FindAtom(water, "H1");
    Atom* h2 = Fixtures::FindAtom(water, "H2");
    SetCollection set;
    set.Add(o);
    set.Add(h1);
    set.Add(o);   // once only
    EXPECT_TRUE(set.Remove(o));
    EXPECT_FALSE(set.Remove(o));
    set.Add(h2);
    // Adding o again after its removal puts it at the end, not back in its first place, so the
    // order becomes h1, h2, o.
    set.Add(o);
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.GetAt(0), h1);
    EXPECT_EQ(set.GetAt(1), h2);
    EXPECT_EQ(set.GetAt(2), o);
    EXPECT_TRUE(set.Contains(h2));
    OrdCollection ordered = set.ToOrdCollection();
    EXPECT_EQ(ordered.GetAt(2), o);
}

} // namespace

namespace {

// Applicable objects are kept between queries; every change of shape, selection or visibility
// must show in the next answer.
TEST_F(TreeFixture, ApplicableObjectsFollowEveryChange)
{
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethane = Fixtures::AddEthane(doc);
    // A new collection is filled on every call, so the size returned comes from that one query and
    // nothing is left over from an earlier one.
    auto applicable = [&](int behaviour = 0) {
        OrdCollection atoms;
        root->GetApplicableObjects(atoms, Atom::classType, false, behaviour);
        return atoms.GetSize();
    };
    // Water has 3 atoms and ethane 8.
    EXPECT_EQ(applicable(), 11);
    EXPECT_EQ(applicable(), 11);   // unchanged document, same answer

    Fixtures::FindAtom(water, "H1")->Select(false);
    EXPECT_EQ(applicable(), 1);
    Fixtures::FindAtom(water, "H1")->UnSelect(false);
    EXPECT_EQ(applicable(), 11);

    water->SetInvisible(false);
    // Hiding the molecule node alone is enough for behaviour 0 to leave out its 3 atoms, 11 - 3 =
    // 8, while behaviour 1 still counts them.
    EXPECT_EQ(applicable(0), 8);
    EXPECT_EQ(applicable(1), 11);
    water->SetVisible(false);

    delete Fixtures::FindAtom(ethane, "H6");
    EXPECT_EQ(applicable(), 10);
    // The constructor links the atom under ethane, which then owns it. This brings the count from
    // 10 back to 11.
    new Atom3d(ethane, 8);
    EXPECT_EQ(root->GetApplicableCount(Atom::classType), 11);

    // Setting the flag directly must outdate the kept answer just as Select does. Ethane now has 8
    // - 1 + 1 = 8 atoms, and water's 3 no longer apply.
    ethane->SetStateFlags(TreeNode::StateSelected, true);   // selected without its atoms
    EXPECT_EQ(applicable(), 8);
    ethane->SetStateFlags(TreeNode::StateSelected, false);

    // Swapping the two molecules changes no count, only the order. An answer kept from before
    // would still list water's atoms first.
    ASSERT_TRUE(root->ReorderChildren({1, 0}));
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    EXPECT_EQ(atoms.GetAt(0)->GetParent(), ethane);   // tree order after the reorder
}

} // namespace
