// Sprouting atoms, chains and rings: geometry against analytic values, chemistry against RDKit.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/CmdSketchAtom.h"
#include "editing/CmdSprout.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/StructureCheck.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// The ideal tetrahedral angle in degrees, acos(-1/3).
constexpr double Tetrahedral = 109.4712206;

double Degrees(double radians) { return radians * 180.0 / M_PI; }

// The angle a-b-c in degrees.
double Angle(const Atom* a, const Atom* b, const Atom* c)
{
    // Both vectors start at the middle atom b. If one pointed the other way, the result would be
    // 180 degrees minus the angle.
    const Point3d u = a->GetXYZ() - b->GetXYZ(), v = c->GetXYZ() - b->GetXYZ();
    return Degrees(std::acos(u.Dot(v) / u.Length() / v.Length()));
}

// The dihedral a-b-c-d in degrees, 0 to 180.
double Torsion(const Atom* a, const Atom* b, const Atom* c, const Atom* d)
{
    const Point3d b1 = b->GetXYZ() - a->GetXYZ(), b2 = c->GetXYZ() - b->GetXYZ(), b3 = d->GetXYZ() - c->GetXYZ();
    // The normals of the planes a-b-c and b-c-d; the angle between them is the dihedral. The arc
    // cosine loses the sign, so left-handed and right-handed twists give the same value.
    const Point3d n1 = b1.Cross(b2), n2 = b2.Cross(b3);
    // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN. The clamp matters
    // for the staggered chain, whose dihedral is exactly 180 degrees.
    return Degrees(std::acos(std::clamp(n1.Dot(n2) / n1.Length() / n2.Length(), -1.0, 1.0)));
}

double Distance(const Atom* a, const Atom* b) { return Point3d::Distance(a->GetXYZ(), b->GetXYZ()); }

// Keeps the order of AtomsOf(). The naphthalene test relies on that when it takes the first six
// entries as the original ring.
std::vector<Atom*> Heavy(const Object* subtree)
{
    std::vector<Atom*> out;
    for (Atom* a : Fixtures::AtomsOf(subtree))
        if (!a->IsHydrogen()) out.push_back(a);
    return out;
}

// Largest distance of the atoms from their best plane: the smallest singular direction of the
// centred positions, found by power iteration on the inverse-free trick of the cross products.
double PlaneDeviation(const std::vector<Atom*>& atoms)
{
    Point3d c;
    for (Atom* a : atoms) c += a->GetXYZ();
    c = c * (1.0 / double(atoms.size()));
    // The normal of a planar polygon: the sum of cross products of consecutive offsets.
    Point3d normal;
    // Each atom is paired with the next and the last with the first, so the atoms have to be
    // passed in the order in which they follow each other around the ring. The length of the sum
    // does not matter because it is normalised before the distances are measured along it.
    for (size_t i = 0; i < atoms.size(); ++i)
        normal += (atoms[i]->GetXYZ() - c).Cross(atoms[(i + 1) % atoms.size()]->GetXYZ() - c);
    normal.Normalize();
    double worst = 0.0;
    for (Atom* a : atoms) worst = std::max(worst, std::fabs((a->GetXYZ() - c).Dot(normal)));
    return worst;
}

// Canonical SMILES do not depend on the order in which atoms were created, so tests can compare
// the chemistry with a fixed string.
std::string Smiles(const Object* subtree) { return StructureCheck::CanonicalSmiles(subtree).str(); }

class SproutFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();

    // The command is local, but the atom belongs to the document's tree, so the returned pointer
    // stays valid. The four hydrogens come from the document's automatic hydrogens.
    Atom3d* Methane()
    {
        CmdCreateAtom create(Point3d(), "C", 0, Atom::StyleStick);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(doc.ApplyCommand(create));
        return create.GetCreatedAtom();
    }
    std::vector<Object*> Selected() const { return Fixtures::SelectedObjects(root); }
};

} // namespace

// ------------------------------------------------------------------ CmdSproutAtom

TEST_F(SproutFixture, SproutingCarbonOnMethaneGivesEthaneGeometry)
{
    Atom3d* c1 = Methane();
    CmdSproutAtom sprout(c1, "C", Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(sprout));
    // Sprouting leaves the new atom as the whole selection, without its bond, so the tests can
    // find it through the selection.
    ASSERT_EQ(Selected().size(), 1u);
    auto* c2 = static_cast<Atom3d*>(Selected().front());
    EXPECT_EQ(c2->GetElementType(), 6);
    EXPECT_TRUE(c1->IsBonded(c2));
    EXPECT_NEAR(Distance(c1, c2), 1.54, 0.01);
    for (Atom3d* c : {c1, c2}) {
        const std::vector<Atom*> hs = Fixtures::HydrogensOf(c);
        ASSERT_EQ(hs.size(), 3u);
        // The second atom of the angle is the carbon under test and the third the opposite carbon,
        // so the same line checks both ends of the molecule.
        for (Atom* h : hs) EXPECT_NEAR(Angle(h, c, c == c1 ? c2 : c1), Tetrahedral, 1.0);
    }
    EXPECT_EQ(Smiles(root), "CC");
    EXPECT_EQ(sprout.GetUpdateHint(), Command::HintAll);
    EXPECT_EQ(sprout.GetName(), "Sprout Atom");
}

TEST_F(SproutFixture, SproutingOxygenAndNitrogenGivesSanitisableMolecules)
{
    Atom3d* c = Methane();
    for (const char* element : {"O", "N", "Cl"}) {
        CmdSproutAtom sprout(c, element, Bond::Single);
        ASSERT_TRUE(doc.ApplyCommand(sprout)) << element;
        EXPECT_TRUE(StructureCheck::Sanitizes(root)) << element;
    }
    EXPECT_EQ(Smiles(root), "NC(O)Cl");
    // Each of the three sprouted atoms replaces one hydrogen: 4 - 3 = 1.
    EXPECT_EQ(c->GetNumHydrogens(), 1);
}

// What cannot take another atom is selected instead, and the run still succeeds; a deleted
// atom fails. Nothing is added in any of these cases.
TEST_F(SproutFixture, SproutAtomRefusalsChangeNothing)
{
    Atom3d* c = Methane();
    Atom* h = Fixtures::HydrogensOf(c).front();
    auto* hydrogen = static_cast<Atom3d*>(h);
    struct Case {
        const char* what;
        Atom3d* from;
        const char* element;
        long bondType;
    };
    const Case cases[] = {
        {"terminal hydrogen", hydrogen, "C", Bond::Single},
        {"element 119", c, "119", Bond::Single},
        {"element -1", c, "-1", Bond::Single},
        {"unnamed bond type 7", c, "C", 7},
        {"unnamed bond type 99", c, "C", 99},
        {"double bond to hydrogen", c, "H", Bond::Double},
    };
    for (const Case& k : cases) {
        CmdSproutAtom sprout(k.from, k.element, k.bondType);
        // A refusal still counts as a successful run. What shows it is the unchanged count of 5
        // atoms, one carbon and four hydrogens, together with the selected starting atom.
        EXPECT_TRUE(doc.ApplyCommand(sprout)) << k.what;
        EXPECT_EQ(Fixtures::AtomsOf(root).size(), 5u) << k.what;
        EXPECT_EQ(Selected(), std::vector<Object*>{k.from}) << k.what;
    }
    // A carbon with four heavy neighbours is full.
    ChemDoc full;
    // Automatic hydrogens must be off here, or turning hydrogens into carbons could bring in
    // further hydrogens and spoil the count of 8 atoms.
    full.SetUpdateHydrogens(false);
    Molecule* m = Fixtures::AddEthane(full);
    Atom3d* centre = static_cast<Atom3d*>(Fixtures::FindAtom(m, "C1"));
    // Turns the three hydrogens of C1 into carbons in place. Together with C2 that makes four
    // heavy neighbours and leaves no hydrogen to replace.
    for (Atom* hh : Fixtures::HydrogensOf(centre)) hh->ChangeElement("C");
    CmdSproutAtom onFull(centre, "C", Bond::Single);
    EXPECT_TRUE(full.ApplyCommand(onFull));
    EXPECT_EQ(Fixtures::AtomsOf(m).size(), 8u);

    // Built while the hydrogen exists and run after it is deleted. The last refusal left an atom
    // selected, so the empty selection afterwards shows that the command deselects before it
    // fails.
    CmdSproutAtom gone(hydrogen, "C", Bond::Single);
    delete hydrogen;
    EXPECT_FALSE(doc.ApplyCommand(gone));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SproutFixture, ElementZeroIsTheDummyAtom)
{
    Atom3d* c = Methane();
    CmdSproutAtom sprout(c, "0", Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(sprout));
    EXPECT_EQ(static_cast<Atom*>(Selected().front())->GetElementType(), 0);
    EXPECT_TRUE(StructureCheck::Sanitizes(root));
}

// ------------------------------------------------------------------ CmdSproutChain

TEST_F(SproutFixture, FreeChainIsAStaggeredZigZagInANewMolecule)
{
    OrdCollection none;
    // A null start object means a free chain. The empty collection says that there is no earlier
    // chain to delete, and the 0 after the count means that exactly four atoms are wanted, not as
    // many as fit between the two points.
    CmdSproutChain chain(nullptr, none, Point3d(0, 0, 0), Point3d(6, 0, 0), 4, 0, Atom::StyleStick, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    OrdCollection created;
    chain.GetCreatedAtoms(created);
    ASSERT_EQ(created.GetSize(), 4);
    std::vector<Atom*> c;
    for (Object* o : created) c.push_back(static_cast<Atom*>(o));
    EXPECT_EQ(c[0]->GetParent()->GetLabel(), "Molecule 1");
    EXPECT_EQ(c[0]->GetXYZ(), Point3d(0, 0, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[size_t(i)]->GetID(), i + 1);
        EXPECT_EQ(c[size_t(i)]->GetDisplayStyle(), Atom::StyleStick);
    }
    for (int i = 0; i + 1 < 4; ++i) EXPECT_NEAR(Distance(c[size_t(i)], c[size_t(i) + 1]), 1.54, 1e-9);
    EXPECT_NEAR(Angle(c[0], c[1], c[2]), Tetrahedral, 1e-6);
    EXPECT_NEAR(Angle(c[1], c[2], c[3]), Tetrahedral, 1e-6);
    EXPECT_NEAR(Torsion(c[0], c[1], c[2], c[3]), 180.0, 1e-6);   // anti: staggered
    // Every carbon got its hydrogens (automatic hydrogens are on); nothing is selected.
    EXPECT_EQ(Smiles(root), "CCCC");
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(chain.WantsCheckpoint(), Command::CheckpointInteractive);
}

TEST_F(SproutFixture, ChainFittedToItsSpan)
{
    OrdCollection none;
    // The distance one bond covers along the axis of the zigzag: 1.54 times the sine of half the
    // tetrahedral angle, about 1.257.
    const double advance = 1.54 * std::sin(Tetrahedral / 2 * M_PI / 180.0);
    // With the fitting flag set to 1 the span decides and not the count of 20. Five advances hold
    // five bonds, hence six atoms.
    CmdSproutChain chain(nullptr, none, Point3d(0, 0, 0), Point3d(5 * advance, 0, 0), 20, 1, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    OrdCollection created;
    chain.GetCreatedAtoms(created);
    EXPECT_EQ(created.GetSize(), 6);
}

TEST_F(SproutFixture, ChainFromAnAtomIsFusedAndNumberedAfterItsMolecule)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    auto* c1 = static_cast<Atom3d*>(Fixtures::FindAtom(ethane, "C1"));
    c1->SetDisplayStyle(Atom::StyleBallAndStick);
    // From the carbon away from the other one: three chain atoms, the first fused into C1.
    OrdCollection none;
    // The display style passed here is stick, but the new atoms are expected in the ball-and-stick
    // style of C1: a chain grown from an atom follows that atom.
    CmdSproutChain chain(c1, none, c1->GetXYZ(), c1->GetXYZ() + Point3d(-4, 0, 0), 3, 0, Atom::StyleStick, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    OrdCollection created;
    chain.GetCreatedAtoms(created);
    ASSERT_EQ(created.GetSize(), 2);   // the first went into C1
    // Ethane has eight atoms, so numbering continues with 9 and 10.
    EXPECT_EQ(created.GetAt(0)->GetID(), 9);
    EXPECT_EQ(created.GetAt(1)->GetID(), 10);
    EXPECT_EQ(created.GetAt(0)->GetDisplayStyle(), Atom::StyleBallAndStick);
    EXPECT_TRUE(c1->IsBonded(static_cast<Atom*>(created.GetAt(0))));
    EXPECT_EQ(Smiles(root), "CCCC");
    // C1 had three hydrogens and loses one to the new chain bond.
    EXPECT_EQ(c1->GetNumHydrogens(), 2);

    // Two atoms: one new atom, which is selected.
    auto* c2 = static_cast<Atom3d*>(Fixtures::FindAtom(ethane, "C2"));
    CmdSproutChain two(c2, none, c2->GetXYZ(), c2->GetXYZ() + Point3d(3, 0, 0), 2, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(two));
    // The collection still holds the two atoms of the first chain. The expected size of 1 shows
    // that GetCreatedAtoms() replaces the contents and does not append.
    two.GetCreatedAtoms(created);
    ASSERT_EQ(created.GetSize(), 1);
    EXPECT_EQ(Selected(), std::vector<Object*>{created.GetAt(0)});
    EXPECT_EQ(Smiles(root), "CCCCC");
}

TEST_F(SproutFixture, ChainAtTheOriginIsLaidOnTheAtomsFreeValence)
{
    Atom3d* c = Methane();
    OrdCollection none;
    // Start and end are both the origin, so the points give no direction and the command has to
    // find one from the atom. The created list then keeps a slot for each of the three chain
    // atoms, with null for the fused one, whereas the chain drawn between two points lists just
    // the new atoms.
    CmdSproutChain chain(c, none, Point3d::origin, Point3d::origin, 3, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    OrdCollection created;
    chain.GetCreatedAtoms(created);
    ASSERT_EQ(created.GetSize(), 3);
    EXPECT_EQ(created.GetAt(0), nullptr);   // fused into the methane carbon
    auto* second = static_cast<Atom*>(created.GetAt(1));
    auto* third = static_cast<Atom*>(created.GetAt(2));
    EXPECT_NEAR(Distance(c, second), 1.54, 1e-6);
    EXPECT_NEAR(Angle(c, second, third), Tetrahedral, 1e-6);
    for (Atom* h : Fixtures::HydrogensOf(c)) EXPECT_NEAR(Angle(h, c, second), Tetrahedral, 1.0);
    EXPECT_EQ(Smiles(root), "CCC");
}

TEST_F(SproutFixture, ChainFromAHydrogenTurnsItIntoCarbon)
{
    Atom3d* c = Methane();
    auto* h = static_cast<Atom3d*>(Fixtures::HydrogensOf(c).front());
    OrdCollection none;
    // The methane carbon is at the origin, so four times the hydrogen's position lies further out
    // on the same C-H line. The hydrogen becomes the first chain atom and one carbon is added: 1 +
    // 1 + 1 = 3 carbons.
    CmdSproutChain chain(h, none, h->GetXYZ(), h->GetXYZ() * 4.0, 2, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    EXPECT_EQ(h->GetElementType(), 6);
    EXPECT_EQ(Smiles(root), "CCC");
}

// A drag: each step deletes the chain of the step before, and a merged command stands for both.
TEST_F(SproutFixture, ChainDragStepsReplaceTheChainBefore)
{
    OrdCollection none;
    CmdSproutChain first(nullptr, none, Point3d(), Point3d(5, 0, 0), 4, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(first));
    OrdCollection previous;
    first.GetCreatedAtoms(previous);
    // Takes the atoms of the first chain as the ones to replace. Three heavy atoms are left
    // afterwards, not 4 + 3.
    CmdSproutChain second(nullptr, previous, Point3d(0, 5, 0), Point3d(5, 5, 0), 3, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(second));
    // The first chain's molecule went with its atoms; the new chain is "Molecule 1" again.
    ASSERT_EQ(root->GetNumChildren(Molecule::classType), 1);
    EXPECT_EQ(Heavy(root).size(), 3u);

    CmdSproutAtom other(nullptr, "C", 1);
    // A different kind of command is refused, both when asked beforehand and when merging is tried
    // directly.
    EXPECT_FALSE(first.CanMerge(&other));
    EXPECT_FALSE(first.Merge(&other));
    OrdCollection before;
    first.GetCreatedAtoms(before);
    ASSERT_TRUE(first.Merge(&second));
    OrdCollection after;
    first.GetCreatedAtoms(after);
    EXPECT_EQ(after.GetSize(), before.GetSize());   // its own created atoms stay

    // A chain of a molecule that keeps other children: the molecule survives.
    Molecule* ethane = Fixtures::AddEthane(doc);
    auto* c1 = static_cast<Atom3d*>(Fixtures::FindAtom(ethane, "C1"));
    CmdSproutChain grow(c1, none, c1->GetXYZ(), c1->GetXYZ() + Point3d(-4, 0, 0), 3, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(grow));
    grow.GetCreatedAtoms(previous);
    // The two carbons of the step before are deleted and one new one is added to the ethane: 2 + 1
    // = 3 carbons. The molecule itself stays because it still holds the ethane atoms.
    CmdSproutChain regrow(c1, previous, c1->GetXYZ(), c1->GetXYZ() + Point3d(0, -4, 0), 2, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(regrow));
    EXPECT_EQ(Smiles(ethane), "CCC");

    CmdSproutChain fresh(nullptr, none, Point3d(), Point3d(1, 0, 0), 2, 0, 1, 0);
    // A command that has not run gives an empty list, and again the earlier contents of the
    // collection are dropped.
    fresh.GetCreatedAtoms(after);
    EXPECT_TRUE(after.IsEmpty());
}

// A run that builds nothing leaves no created atoms of an earlier run behind.
TEST_F(SproutFixture, ChainRunBuildingNothingHoldsNoStaleAtoms)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    OrdCollection none;
    CmdSproutChain chain(c1, none, c1->GetXYZ(), c1->GetXYZ() + Point3d(-4, 0, 0), 3, 0, 1, 0);
    ASSERT_TRUE(doc.ApplyCommand(chain));
    // The start object is a bond, from which no chain can grow. This command is never run itself;
    // merging hands its start over to the first one, whose next run succeeds but builds nothing.
    CmdSproutChain onBond(c1->GetBond(0), none, Point3d(), Point3d(1, 0, 0), 3, 0, 1, 0);
    ASSERT_TRUE(chain.Merge(&onBond));
    ASSERT_TRUE(doc.ApplyCommand(chain));
    OrdCollection created;
    chain.GetCreatedAtoms(created);
    EXPECT_TRUE(created.IsEmpty());
}

TEST_F(SproutFixture, ChainCountsOutOfRangeBuildNothing)
{
    OrdCollection none;
    // Zero, a negative count and one more than the maximum. Each run reports success, so the empty
    // tree is what shows the refusal.
    for (int count : {0, -3, Atom3d::MaxChainAtoms + 1}) {
        CmdSproutChain chain(nullptr, none, Point3d(), Point3d(1, 0, 0), count, 0, 1, 0);
        EXPECT_TRUE(doc.ApplyCommand(chain));
    }
    EXPECT_EQ(root->GetNumChildren(), 0);   // no empty molecule left behind
}

// ------------------------------------------------------------------ CmdSproutRing

TEST_F(SproutFixture, FreeRingIsARegularPlanarPolygon)
{
    OrdCollection none;
    // The first point is where atom 0 goes. The distance between the points, 5, does not set the
    // size of the ring: the sides are expected at 1.54.
    CmdSproutRing ring(nullptr, none, Point3d(1, 2, 3), Point3d(4, 6, 3), 6, 1, Atom::StyleStick);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    OrdCollection created, bonds;
    ring.GetCreatedAtoms(created);
    ring.GetCreatedBonds(bonds);
    ASSERT_EQ(created.GetSize(), 6);
    // For a free ring the bond list is empty although the ring is bonded, so callers cannot count
    // the ring's bonds this way.
    EXPECT_TRUE(bonds.IsEmpty());
    std::vector<Atom*> c;
    for (Object* o : created) c.push_back(static_cast<Atom*>(o));
    EXPECT_EQ(c[0]->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(c[0]->GetParent()->GetLabel(), "Molecule 1");
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c[i]->GetID(), int(i) + 1);
        EXPECT_EQ(c[i]->GetDisplayStyle(), Atom::StyleStick);
        EXPECT_NEAR(Distance(c[i], c[(i + 1) % 6]), 1.54, 0.01);
        // The indexes wrap around modulo 6, so the side and the angles across the closure are
        // checked too. A regular hexagon has 120 degrees at each corner.
        EXPECT_NEAR(Angle(c[i], c[(i + 1) % 6], c[(i + 2) % 6]), 120.0, 1e-6);
        EXPECT_TRUE(c[i]->IsInRing());
    }
    EXPECT_LT(PlaneDeviation(c), 0.01);
    EXPECT_EQ(Smiles(root), "c1ccccc1");
    EXPECT_EQ(ring.GetName(), "Sprout Ring");
    EXPECT_EQ(ring.WantsCheckpoint(), Command::CheckpointInteractive);
}

TEST_F(SproutFixture, RingSizesAndSaturationSanitise)
{
    // Flag 0 gives a saturated ring, flag 1 puts in double bonds as far as they can alternate. In
    // an odd ring one atom is left over: five atoms get two double bonds, seven get three.
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {3, 0, "C1CC1"}, {5, 0, "C1CCCC1"}, {5, 1, "C1=CCC=C1"}, {6, 0, "C1CCCCC1"}, {7, 1, "C1=CC=CCC=C1"},
    };
    for (const auto& [size, flag, smiles] : cases) {
        ChemDoc one;
        OrdCollection none;
        CmdSproutRing ring(nullptr, none, Point3d(), Point3d(1, 0, 0), size, flag, 1);
        ASSERT_TRUE(one.ApplyCommand(ring));
        EXPECT_EQ(Smiles(one.GetTreeRoot()), smiles) << size << " " << flag;
    }
}

TEST_F(SproutFixture, RingFusedOnABenzeneBondGivesNaphthalene)
{
    Molecule* benzene = Fixtures::AddBenzene(doc);
    ASSERT_EQ(Fixtures::AtomsOf(benzene).size(), 12u);
    Bond* fused = nullptr;
    // There is no break, so the last carbon-carbon bond found is used. Which one it is does not
    // matter, since those of benzene are equivalent for the fusion.
    for (Bond* b : Fixtures::BondsOf(benzene))
        if (!static_cast<Atom*>(b->GetAtom(0))->IsHydrogen() && !static_cast<Atom*>(b->GetAtom(1))->IsHydrogen()) fused = b;
    ASSERT_NE(fused, nullptr);
    OrdCollection none;
    // With a bond as the start object, the bond sets the place of the ring and its side length;
    // the two points do not.
    CmdSproutRing ring(fused, none, Point3d(), Point3d(1, 0, 0), 6, 1, 1);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    OrdCollection created, bonds;
    ring.GetCreatedAtoms(created);
    ring.GetCreatedBonds(bonds);
    EXPECT_TRUE(bonds.IsEmpty());
    ASSERT_EQ(created.GetSize(), 6);
    // The first two slots stand for the atoms of the fused bond, which are shared and not created,
    // so they are null. The other four continue after benzene's twelve atoms with the numbers 13
    // to 16.
    EXPECT_EQ(created.GetAt(0), nullptr);
    EXPECT_EQ(created.GetAt(1), nullptr);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(created.GetAt(i)->GetID(), 11 + i);
    const std::vector<Atom*> carbons = Heavy(benzene);
    ASSERT_EQ(carbons.size(), 10u);
    Point3d c, normal;
    EXPECT_EQ(Smiles(root), "c1ccc2ccccc2c1");
    EXPECT_TRUE(fused->IsInRing());
    // Planar: every carbon within 0.05 of the plane of the first ring.
    std::vector<Atom*> first(carbons.begin(), carbons.begin() + 6);
    // Adds up the cross products of neighbouring atoms, measured from the first one, to get the
    // normal of the old ring. Taking the normal from these six alone means that a tilted new ring
    // shows up as distance from their plane.
    for (size_t i = 0; i < 6; ++i) normal += (first[i]->GetXYZ() - first[0]->GetXYZ()).Cross(first[(i + 1) % 6]->GetXYZ() - first[0]->GetXYZ());
    normal.Normalize();
    for (Atom* a : carbons) EXPECT_LT(std::fabs((a->GetXYZ() - first[0]->GetXYZ()).Dot(normal)), 0.05);
    // The new ring's sides have the fused bond's length.
    for (int i = 2; i < 5; ++i)
        EXPECT_NEAR(Distance(static_cast<Atom*>(created.GetAt(i)), static_cast<Atom*>(created.GetAt(i + 1))), fused->GetLength(), 1e-6);
}

TEST_F(SproutFixture, RingOnAnAtomOfAFragmentSharesThatAtom)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    const Point3d where = c1->GetXYZ();
    OrdCollection none;
    // The atom becomes one of the three ring corners, so two carbons are added and the other
    // ethane carbon is left as a substituent.
    CmdSproutRing ring(c1, none, Point3d(), Point3d(1, 0, 0), 3, 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    EXPECT_EQ(c1->GetXYZ(), where);   // not moved
    EXPECT_EQ(Smiles(root), "CC1CC1");
    EXPECT_TRUE(c1->IsInRing());
}

TEST_F(SproutFixture, RingOnAnIsolatedAtomTakesItsPlace)
{
    // Without this the carbon would get hydrogens and would no longer be isolated, and the ring
    // would then share the atom and not replace it.
    doc.SetUpdateHydrogens(false);
    CmdCreateAtom create(Point3d(3, 3, 3), "C", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(create));
    Atom3d* lone = create.GetCreatedAtom();
    OrdCollection none;
    CmdSproutRing ring(lone, none, Point3d(), Point3d(1, 0, 0), 5, 0, Atom::StyleCPK);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    // The first command learns that its atom was deleted and gives null, so the test need not
    // touch the old pointer.
    EXPECT_EQ(create.GetCreatedAtom(), nullptr);   // deleted
    OrdCollection created;
    ring.GetCreatedAtoms(created);
    ASSERT_EQ(created.GetSize(), 5);
    EXPECT_EQ(static_cast<Atom*>(created.GetAt(0))->GetXYZ(), Point3d(3, 3, 3));
    for (Object* o : created) EXPECT_EQ(o->GetDisplayStyle(), Atom::StyleCPK);
    // Five atoms and not six: the lone atom was replaced by the ring's first corner at the same
    // position.
    EXPECT_EQ(Fixtures::AtomsOf(root).size(), 5u);
}

TEST_F(SproutFixture, RingDragStepsDeleteThePreviousRing)
{
    OrdCollection none;
    CmdSproutRing first(nullptr, none, Point3d(), Point3d(1, 0, 0), 6, 1, 1);
    ASSERT_TRUE(doc.ApplyCommand(first));
    OrdCollection atoms, bonds;
    first.GetCreatedAtoms(atoms);
    first.GetCreatedBonds(bonds);
    // This constructor also takes the bonds of the previous ring. Both lists come from the getters
    // of the step before, as in a drag.
    CmdSproutRing second(nullptr, atoms, bonds, Point3d(0, 5, 0), Point3d(1, 5, 0), 5, 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(second));
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
    EXPECT_EQ(Smiles(root), "C1CCCC1");

    CmdSproutChain other(nullptr, none, Point3d(), Point3d(), 2, 0, 1, 0);
    EXPECT_FALSE(first.Merge(&other));
    EXPECT_TRUE(first.Merge(&second));
    CmdSproutRing fresh(nullptr, none, Point3d(), Point3d(1, 0, 0), 6, 1, 1);
    fresh.GetCreatedBonds(bonds);
    EXPECT_TRUE(bonds.IsEmpty());
}

// Deleting a ring bond brings the ring flags of what is left up to date.
TEST_F(SproutFixture, DeletingARingBondClearsTheRingFlags)
{
    OrdCollection none;
    CmdSproutRing ring(nullptr, none, Point3d(), Point3d(1, 0, 0), 6, 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    OrdCollection created;
    ring.GetCreatedAtoms(created);
    auto* a = static_cast<Atom*>(created.GetAt(0));
    // Neighbours in the created list are bonded, so this removes one side and opens the ring. The
    // flags of the six atoms and the five remaining bonds have to be cleared, although none of
    // these was deleted.
    TreeNode::DeleteSubtrees({a->FindBond(static_cast<Atom*>(created.GetAt(1)))});
    for (Object* o : created) EXPECT_FALSE(static_cast<Atom*>(o)->IsInRing());
    for (Bond* b : Fixtures::BondsOf(root)) EXPECT_FALSE(b->IsInRing());
}
