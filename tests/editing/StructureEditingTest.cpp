// The model's structure-building operations that the sketch commands rely on, and ring
// perception through the chemistry services.
#include <gtest/gtest.h>

#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

// Builds small structures atom by atom and compares what the model's editing calls and ring
// perception leave behind with results worked out by hand. The fixture gives each test its own
// document with one molecule, and its helpers put every new atom into whatever molecule the member
// points to at that moment. Ring flags are obtained in two ways: by passing true as the third
// argument of MakeBond, or by building the bonds first and then running RingPerception over the
// molecule. The second way needs the structure complete before Perceive is called.
class EditingFixture : public ::testing::Test {
protected:
    // Must stay declared ahead of molecule: members are initialised in declaration order, and the
    // molecule's initialiser asks this document for its tree root.
    ChemDoc doc;
    // The helpers read this pointer on each call, so a test that assigns a new molecule to it
    // makes later atoms go there.
    Molecule* molecule = new Molecule(doc.GetTreeRoot());

    // Atoms added without a point all share one position, which is fine where a test looks only at
    // bonds and counts.
    Atom3d* Add(int z, const Point3d& at = {})
    {
        auto* a = new Atom3d(molecule, z);
        a->SetXYZ(at);
        return a;
    }
    // A ring of carbons bonded with the given types in turn.
    std::vector<Atom3d*> Ring(int size, std::vector<int> types)
    {
        // Neighbours in a ring of six end up 2 * 1.4 * sin(30°) = 1.4 apart; a ring of five comes
        // out a little wider, about 1.65.
        std::vector<Atom3d*> ring;
        for (int i = 0; i < size; ++i)
            ring.push_back(Add(6, Point3d(1.4 * std::cos(2 * M_PI * i / size), 1.4 * std::sin(2 * M_PI * i / size), 0)));
        // Runs after all atoms exist because the last bond goes back to atom 0. The types repeat
        // by index and must not be empty, as their count is a divisor: {Single, Double} on six
        // atoms makes bond 0-1 single, 1-2 double and the closing bond 5-0 double.
        for (int i = 0; i < size; ++i) ring[size_t(i)]->MakeBond(ring[size_t((i + 1) % size)], types[size_t(i) % types.size()]);
        return ring;
    }
};

} // namespace

TEST_F(EditingFixture, MakeBondOnABondedPairRetypesAndTurnsTheExistingBond)
{
    Atom3d* c = Add(6);
    Atom3d* n = Add(7, Point3d(1.4, 0, 0));
    Bond* bond = c->MakeBond(n, Bond::Single);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->GetAtom(0), c);
    // Asked from the other end, MakeBond gives back the same Bond object with the new type, so
    // pointers held to it stay usable.
    EXPECT_EQ(n->MakeBond(c, Bond::Double), bond);
    EXPECT_EQ(bond->GetBondType(), Bond::Double);
    EXPECT_EQ(bond->GetBondOrder(), 2.0);
    // The caller of MakeBond becomes atom 0, so the bond now runs from n to c.
    EXPECT_EQ(bond->GetAtom(0), n);
    EXPECT_EQ(c->GetNumBonds(), 1);
    EXPECT_EQ(c->GetAttached(0), n);
    // An atom can't be bonded to itself or to nothing; both give null instead of a bond.
    EXPECT_EQ(c->MakeBond(c), nullptr);
    EXPECT_EQ(c->MakeBond(nullptr), nullptr);
}

TEST_F(EditingFixture, RingFlagsFollowOnlyBondsMadeWithRingUpdate)
{
    std::vector<Atom3d*> chain;
    for (int i = 0; i < 5; ++i) chain.push_back(Add(6, Point3d(i, 0, 0)));
    // Bonds 0-1-2-3-4 in a row, each with ring update on. No cycle exists yet, so every flag must
    // remain false even after the branch is added.
    for (int i = 0; i + 1 < 5; ++i) chain[size_t(i)]->MakeBond(chain[size_t(i) + 1], 1, true);
    Atom3d* branch = Add(8, Point3d(0, 2, 0));
    chain[2]->MakeBond(branch, 1, true);
    for (Atom3d* a : chain) EXPECT_FALSE(a->IsInRing());

    // Joining 4 to 1 closes the cycle 1-2-3-4. Atom 0 and the oxygen on atom 2 hang off it, so
    // they and their bonds must stay unflagged.
    Bond* closure = chain[4]->MakeBond(chain[1], 1, true);
    EXPECT_TRUE(closure->IsInRing());
    EXPECT_FALSE(chain[0]->IsInRing());
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(chain[size_t(i)]->IsInRing());
    EXPECT_FALSE(chain[2]->FindBond(branch)->IsInRing());
    EXPECT_FALSE(chain[0]->FindBond(chain[1])->IsInRing());

    Atom3d* other = Add(6, Point3d(9, 9, 9));
    // Has to be asked before the last bond of the test, which joins the two fragments.
    EXPECT_FALSE(chain[0]->IsInSameFragment(other));
    EXPECT_TRUE(chain[0]->IsInSameFragment(branch));
    EXPECT_FALSE(chain[0]->MakeBond(other, 1, false)->IsInRing());
}

TEST_F(EditingFixture, UpdateHydrogensFillsTheValenceOfTheElement)
{
    struct Case {
        const char* name;
        int element, charge;
        std::vector<int> neighbours;   // bond types to carbons
        int set;
        // hydrogens is the count on the atom afterwards, result the change UpdateHydrogens
        // returns. They agree in each row because the atom starts without hydrogens; a removal
        // would give a negative result.
        int hydrogens, result;
    };
    // Each expected count is the free valence left after charge and bonds. Nitrogen takes 3 and
    // with charge +1 takes 4; oxygen with charge -1 takes 1. Two aromatic bonds count 1.5 each, so
    // carbon has 4 - 3 = 1 left. A donor bond to a metal uses up no valence, which is why that
    // nitrogen still gets 3.
    const Case cases[] = {
        {"lone carbon", 6, 0, {}, Atom::AllHydrogens, 4, 4},
        {"nitrogen", 7, 0, {}, Atom::AllHydrogens, 3, 3},
        {"ammonium", 7, 1, {}, Atom::AllHydrogens, 4, 4},
        {"hydroxide", 8, -1, {}, Atom::AllHydrogens, 1, 1},
        {"carbonyl oxygen", 8, 0, {Bond::Double}, Atom::AllHydrogens, 0, 0},
        {"aromatic carbon", 6, 0, {Bond::Aromatic, Bond::Aromatic}, Atom::AllHydrogens, 1, 1},
        {"nitrile carbon", 6, 0, {Bond::Triple}, Atom::AllHydrogens, 1, 1},
        {"iron gets none", 26, 0, {}, Atom::AllHydrogens, 0, 0},
        {"donor keeps its hydrogens", 7, 0, {Bond::DonorMetal}, Atom::AllHydrogens, 3, 3},
        {"polar set leaves carbon", 6, 0, {}, Atom::PolarHydrogens, 0, 0},
        {"carbon set leaves nitrogen", 7, 0, {}, Atom::CarbonHydrogens, 0, 0},
        {"polar set treats oxygen", 8, 0, {Bond::Single}, Atom::PolarHydrogens, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Atom3d* atom = Add(c.element);
        atom->SetFormalCharge(c.charge);
        for (size_t i = 0; i < c.neighbours.size(); ++i) atom->MakeBond(Add(6, Point3d(1.5, double(i), 0)), c.neighbours[i]);
        EXPECT_EQ(atom->UpdateHydrogens(c.set), c.result);
        EXPECT_EQ(atom->GetNumHydrogens(), c.hydrogens);
        EXPECT_EQ(atom->UpdateHydrogens(c.set), 0);   // nothing left to do
    }
}

TEST_F(EditingFixture, UpdateHydrogensDropsTheSurplusAndKeepsTheStateOfTheRest)
{
    // This carbon must sit at the origin, since a hydrogen's coordinates are scaled by 1.4 below
    // to get a point farther out in the same direction.
    Atom3d* c = Add(6);
    c->UpdateHydrogens(Atom::AllHydrogens);
    OrdCollection hs;
    c->GetHydrogens(hs);
    // Changes the state of all four hydrogens so that the three survivors can be recognised later
    // as kept with their state.
    for (Object* h : hs) static_cast<TreeNode*>(h)->Deactivate(false);
    // A new neighbour where a hydrogen points: that hydrogen goes.
    const Point3d towards = static_cast<Atom*>(hs.GetAt(2))->GetXYZ() * 1.4;
    // The ID is noted instead of the pointer because the hydrogen is about to be deleted; looking
    // the ID up afterwards must give null.
    const uint32_t crowded = hs.GetAt(2)->GetOID();
    c->MakeBond(Add(6, towards));
    // One carbon neighbour plus four hydrogens makes five bonds for a valence of four, hence a
    // change of -1.
    EXPECT_EQ(c->UpdateHydrogens(Atom::AllHydrogens), -1);
    EXPECT_EQ(Base::GetObjectA(crowded), nullptr);
    // A fresh collection is filled here, as the earlier one was gathered before the deletion and
    // isn't read again.
    OrdCollection left;
    c->GetHydrogens(left);
    ASSERT_EQ(left.GetSize(), 3);
    for (Object* h : left) EXPECT_FALSE(static_cast<TreeNode*>(h)->IsActive());
    // These hydrogens sit on carbon, so the polar set doesn't cover them and nothing is removed.
    EXPECT_EQ(c->RemoveHydrogens(Atom::PolarHydrogens), 0);
    EXPECT_EQ(c->RemoveHydrogens(Atom::AllHydrogens), 3);
    EXPECT_EQ(c->GetNumBonds(), 1);
}

TEST_F(EditingFixture, SproutAtomReplacesAHydrogenOrRefuses)
{
    Atom3d* c = Add(6);
    c->SetID(3);
    c->UpdateHydrogens(Atom::AllHydrogens);
    Atom3d* sprouted = c->SproutAtom("O", Bond::Single, true, true);
    ASSERT_NE(sprouted, nullptr);
    EXPECT_EQ(sprouted->GetParent(), molecule);
    EXPECT_EQ(sprouted->GetElementType(), 8);
    EXPECT_EQ(sprouted->GetID(), 4);   // one past the highest ID of the molecule
    // A single bond is as long as the two radii together: 0.77 for carbon and 0.66 for oxygen,
    // 1.43 in all.
    EXPECT_NEAR(Point3d::Distance(sprouted->GetXYZ(), c->GetXYZ()), 0.77 + 0.66, 1e-6);
    // The oxygen took the place of one of the four hydrogens.
    EXPECT_EQ(c->GetNumHydrogens(), 3);
    EXPECT_TRUE(c->IsBonded(sprouted));

    // The oxygen has no room for a double bond; a bare carbon has.
    Point3d target(0, 0, 5);
    // The element may be given as a number in text as well as by symbol. The oxygen already spends
    // one of its two valences on c, so a double bond doesn't fit and the result is null.
    EXPECT_EQ(sprouted->SproutAtom(target, "6", Bond::Double, false, false), nullptr);
    Atom3d* bare = Add(6, Point3d(0, 0, 1));
    Atom3d* towards = bare->SproutAtom(target, "6", Bond::Double, false, false);
    ASSERT_NE(towards, nullptr);
    EXPECT_EQ(towards->GetElementType(), 6);
    // The target is passed by reference and overwritten: it goes in as a direction and comes out
    // as the place where the new atom really is.
    EXPECT_EQ(target, towards->GetXYZ());
    EXPECT_NEAR(target.z, 1.0 + 2 * 0.77 * 0.87, 1e-6);   // the double-bond length, towards the target
    EXPECT_EQ(bare->FindBond(towards)->GetBondType(), Bond::Double);

    // This atom hangs directly under the tree root, with no molecule as parent, and sprouting from
    // it is refused.
    auto* loose = new Atom3d(doc.GetTreeRoot(), 6);
    EXPECT_EQ(loose->SproutAtom("C", 1, false, false), nullptr);
    EXPECT_EQ(c->SproutAtom("Qq", 1, false, false), nullptr);
    // Three hydrogens and the oxygen: the call with an unknown element removed no hydrogen before
    // it gave up.
    EXPECT_EQ(c->GetNumBonds(), 4);
}

TEST_F(EditingFixture, MoveChildrenKeepsOrderAndRefusesNesting)
{
    auto* target = new Molecule(doc.GetTreeRoot());
    Atom3d* kept = new Atom3d(target, 6);
    std::vector<Atom3d*> moved = {Add(6), Add(7), Add(8)};
    // The moved atoms are appended behind what the target already holds, so kept remains child 0
    // and the three follow as 1 to 3.
    ASSERT_TRUE(MoveChildren(molecule, target));
    EXPECT_EQ(molecule->GetNumChildren(), 0);
    ASSERT_EQ(target->GetNumChildren(), 4);
    EXPECT_EQ(target->GetChild(0), kept);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target->GetChild(i + 1), moved[size_t(i)]);
    // Moving must not break lookup by ID from the root.
    EXPECT_EQ(doc.GetTreeRoot()->FindObject(moved[1]->GetOID()), moved[1]);

    // A node can't receive the children of its own ancestor, because inner is itself one of them
    // and would end up inside itself. The root, the same node and a null source are refused too.
    auto* inner = new Chain(target);
    EXPECT_FALSE(MoveChildren(target, inner));
    EXPECT_FALSE(MoveChildren(target, doc.GetTreeRoot()));
    EXPECT_FALSE(MoveChildren(target, target));
    EXPECT_FALSE(MoveChildren(nullptr, target));
}

TEST(ElementText, SymbolsAndNumbersOfTheTable)
{
    struct Case {
        const char* text;
        int expected;   // -1: none
    };
    // Case and surrounding spaces are ignored, and 0 is a valid entry. The table ends at 118, so
    // 119 finds nothing, and a number followed by other characters, such as 6x, is not read as 6.
    const Case cases[] = {{"C", 6}, {"cl", 17}, {" 8 ", 8}, {"0", 0}, {"118", 118}, {"119", -1},
                          {"200", -1}, {"-1", -1}, {"", -1}, {"Xx", -1}, {"6x", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Element* e = FindElementFromText(c.text);
        EXPECT_EQ(e ? e->GetAtomicNumber() : -1, c.expected);
    }
    for (int z : {3, 12, 13, 26, 50, 57, 79, 92}) EXPECT_TRUE(Element::IsMetal(z)) << z;
    // Elements such as 14, 32, 33 and 52 count as non-metals here. Numbers outside the table, such
    // as 200, must give false as well.
    for (int z : {0, 1, 5, 6, 14, 32, 33, 52, 85, 118, 200}) EXPECT_FALSE(Element::IsMetal(z)) << z;
}

TEST_F(EditingFixture, RingPerceptionWritesRingsAndAromaticity)
{
    // Both rings are laid on the same coordinates, so finding two separate rings shows that
    // perception goes by bonds and not by distance.
    std::vector<Atom3d*> kekule = Ring(6, {Bond::Single, Bond::Double});
    std::vector<Atom3d*> saturated = Ring(6, {Bond::Single});
    for (Atom3d* a : saturated) a->UpdateHydrogens(Atom::AllHydrogens);
    for (Atom3d* a : kekule) a->UpdateHydrogens(Atom::AllHydrogens);

    OrdCollection scope;
    // Only bond 0-1 is in scope. The whole ring still has to be judged aromatic, but just this one
    // bond may be retyped.
    scope.Add(kekule[0]->FindBond(kekule[1]));
    RingPerception limited(molecule);
    limited.SetApplyAromaticity(true);
    limited.SetAromaticityScope(scope);
    ASSERT_TRUE(limited.Perceive());
    EXPECT_EQ(kekule[0]->FindBond(kekule[1])->GetBondType(), Bond::Aromatic);
    EXPECT_EQ(kekule[1]->FindBond(kekule[2])->GetBondType(), Bond::Double);   // outside the scope

    // Runs after the limited pass, so it meets a ring with one aromatic bond among alternating
    // single and double ones and must still see it as aromatic.
    RingPerception all(molecule);
    all.SetApplyAromaticity(true);
    all.SetFindSmallestSetOfRings(true);
    ASSERT_TRUE(all.Perceive());
    EXPECT_EQ(all.GetNumRings(), 2);
    for (const std::vector<Atom*>& ring : all.GetRings()) EXPECT_EQ(ring.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        Bond* aromatic = kekule[i]->FindBond(kekule[(i + 1) % 6]);
        Bond* single = saturated[i]->FindBond(saturated[(i + 1) % 6]);
        EXPECT_TRUE(aromatic->IsInRing() && aromatic->IsAromatic());
        EXPECT_EQ(aromatic->GetBondType(), Bond::Aromatic);
        EXPECT_TRUE(single->IsInRing());
        EXPECT_FALSE(single->IsAromatic());
        EXPECT_TRUE(kekule[i]->IsAromatic());
        EXPECT_FALSE(saturated[i]->IsAromatic());
    }
    OrdCollection hs;
    saturated[0]->GetHydrogens(hs);
    EXPECT_FALSE(static_cast<Atom*>(hs.GetAt(0))->IsInRing());
}

TEST_F(EditingFixture, AromaticTypesThatMakeNoSenseFailButRingsAreStillWritten)
{
    std::vector<Atom3d*> ring = Ring(5, {Bond::Single});
    Atom3d* out = Add(6, Point3d(5, 0, 0));
    ring[0]->MakeBond(out, Bond::Aromatic);   // an aromatic bond outside any ring
    RingPerception perception(molecule);
    perception.SetApplyAromaticity(true);
    EXPECT_FALSE(perception.Perceive());
    EXPECT_TRUE(ring[0]->IsInRing());
    EXPECT_FALSE(out->IsInRing());

    // With no atoms to work on, Perceive returns false.
    RingPerception nothing(new Molecule(doc.GetTreeRoot()));
    EXPECT_FALSE(nothing.Perceive());
}

TEST_F(EditingFixture, RingMembershipTellsRingBondsFromBridges)
{
    // A bicyclic system (a ring bridged across by x-y) linked through a two-atom chain to a third ring.
    std::vector<Atom3d*> first = Ring(6, {Bond::Single});
    Atom3d* x = Add(6), *y = Add(6);
    first[0]->MakeBond(x);
    first[3]->MakeBond(y);
    x->MakeBond(y);   // the bridge across the first ring: first[0], x, y, first[3]
    Atom3d* link1 = Add(7), *link2 = Add(7);
    first[4]->MakeBond(link1);
    link1->MakeBond(link2);
    std::vector<Atom3d*> third = Ring(5, {Bond::Single});
    link2->MakeBond(third[0]);

    RingPerception perception(molecule);
    perception.SetFindSmallestSetOfRings(true);
    ASSERT_TRUE(perception.Perceive());
    // The bridged system has 8 atoms and 9 bonds, so 9 - 8 + 1 = 2 independent rings. It holds
    // three six-membered cycles, but the smallest set keeps two of them; the five-ring makes the
    // third.
    EXPECT_EQ(perception.GetNumRings(), 3);
    for (Atom3d* a : first) EXPECT_TRUE(a->IsInRing());
    for (Atom3d* a : third) EXPECT_TRUE(a->IsInRing());
    EXPECT_TRUE(x->IsInRing() && y->IsInRing());
    // The chain joins two ring systems but lies on no cycle, so being between rings must not flag
    // it.
    EXPECT_FALSE(link1->IsInRing() || link2->IsInRing());
    EXPECT_TRUE(first[0]->FindBond(first[1])->IsInRing());
    EXPECT_TRUE(x->FindBond(y)->IsInRing());
    EXPECT_FALSE(first[4]->FindBond(link1)->IsInRing());
    EXPECT_FALSE(link2->FindBond(third[0])->IsInRing());

    // Cutting the bridge leaves x and y hanging off the first ring.
    delete x->FindBond(y);
    // x is still bonded to first[0], so starting from x also reaches the first ring, whose flags
    // must survive.
    RingPerception::PerceiveFragment(x);
    EXPECT_FALSE(x->IsInRing() || y->IsInRing());
    EXPECT_TRUE(first[0]->IsInRing());
}

// Deleting ring bonds or ring atoms re-perceives only the ring systems they touched; the flags
// left must be those of the structure that remains, in that system and in every other one.
TEST_F(EditingFixture, DeletingRingBondsLeavesTheFlagsOfTheRemainingStructure)
{
    enum Cut { Bridge, SharedRingBond, AtomOfOtherRing };
    for (Cut cut : {Bridge, SharedRingBond, AtomOfOtherRing}) {
        SCOPED_TRACE(int(cut));
        // Each cut starts from an untouched structure, while the molecules of earlier passes stay
        // in the document.
        molecule = new Molecule(doc.GetTreeRoot());
        // The bicyclic system above (ring bridged by x-y), linked by a chain to a five-ring.
        std::vector<Atom3d*> first = Ring(6, {Bond::Single});
        Atom3d* x = Add(6), *y = Add(6);
        first[0]->MakeBond(x);
        first[3]->MakeBond(y);
        x->MakeBond(y);
        Atom3d* link1 = Add(7), *link2 = Add(7);
        first[4]->MakeBond(link1);
        link1->MakeBond(link2);
        std::vector<Atom3d*> third = Ring(5, {Bond::Single});
        link2->MakeBond(third[0]);
        // Flags must be set before the cut; otherwise the checks below couldn't tell flags that
        // were updated from flags never written.
        ASSERT_TRUE(RingPerception(molecule).Perceive());
        ASSERT_TRUE(x->FindBond(y)->IsInRing() && third[0]->FindBond(third[1])->IsInRing());

        // The expected ring atoms in a fixed order: 0 to 5 the first ring, 6 and 7 x and y, 8 to
        // 12 the five-ring.
        std::vector<Atom*> ringAtoms(first.begin(), first.end());
        ringAtoms.insert(ringAtoms.end(), {x, y});
        ringAtoms.insert(ringAtoms.end(), third.begin(), third.end());
        if (cut == Bridge) {
            TreeNode::DeleteSubtrees({x->FindBond(y)});
            std::erase_if(ringAtoms, [&](Atom* a) { return a == x || a == y; });
        } else if (cut == SharedRingBond) {
            // The outer cycle first[0]-x-y-first[3]-first[4]-first[5] stays a ring.
            TreeNode::DeleteSubtrees({first[1]->FindBond(first[2])});
            // Atoms 1 and 2 are now loose ends on 0 and 3, while the six atoms of the outer cycle
            // keep their flags.
            std::erase_if(ringAtoms, [&](Atom* a) { return a == first[1] || a == first[2]; });
        } else {
            TreeNode::DeleteSubtrees({third[2]});
            // Losing one atom opens the whole five-ring, so all of its entries go and the first 8
            // stay. This also drops the pointer to the deleted atom.
            ringAtoms.resize(8);
        }
        for (Atom* a : Fixtures::AtomsOf(molecule)) {
            const bool ring = std::find(ringAtoms.begin(), ringAtoms.end(), a) != ringAtoms.end();
            EXPECT_EQ(a->IsInRing(), ring) << a->GetID();
        }
        // No chain bond joins two ring atoms here, so a bond lies in a ring when both its ends do.
        for (Bond* b : Fixtures::BondsOf(molecule))
            EXPECT_EQ(b->IsInRing(), b->GetAtom(0)->IsInRing() && b->GetAtom(1)->IsInRing());
    }
}
