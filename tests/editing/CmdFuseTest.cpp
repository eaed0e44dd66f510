// Fusing fragments: two benzenes into naphthalene, a fragment onto an atom; RDKit as reference.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/CmdFuse.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/chemistry_services/StructureCheck.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Each test builds its fragments as separate molecules in a fresh document, which lets the number
// of Molecule children of the root show whether a fusion took place: one after it, two without it.
class FuseFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();

    Molecule* Benzene(const Point3d& at)
    {
        Molecule* m = Fixtures::AddBenzene(doc, at);
        // Perceives the ring at once, so that ring information is in place before a command works
        // on the bonds.
        RingPerception(m).Perceive();
        return m;
    }
    static Bond* RingBond(Molecule* m, const char* a, const char* b)
    {
        return Fixtures::FindAtom(m, a)->FindBond(Fixtures::FindAtom(m, b));
    }
};

std::string Smiles(const Object* subtree) { return StructureCheck::CanonicalSmiles(subtree).str(); }

} // namespace

TEST_F(FuseFixture, TwoBenzenesFusedAtABondGiveNaphthalene)
{
    Molecule* first = Benzene(Point3d());
    // Placed away from the first ring and 2 above its plane, so the flatness check below passes
    // only if the whole second ring was moved into place.
    Molecule* second = Benzene(Point3d(10, 3, 2));
    Bond* onto = RingBond(first, "C1", "C2");
    Bond* laid = RingBond(second, "C4", "C5");
    onto->Select(false);
    laid->Select(false);
    CmdFuse fuse;
    EXPECT_EQ(fuse.GetMenuName(&doc), "&Fuse Bonds");
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fuse));
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
    // Tests this one bit only; other hints may be set as well.
    EXPECT_TRUE(fuse.GetUpdateHint() & Command::HintTreeStructure);

    std::vector<Atom*> carbons;
    for (Atom* a : Fixtures::AtomsOf(first))
        if (!a->IsHydrogen()) carbons.push_back(a);
    // Two rings of six share the two atoms of the fused bond: 6 + 6 - 2 = 10. All of them are
    // found under the first molecule, which takes in the second.
    ASSERT_EQ(carbons.size(), 10u);
    EXPECT_EQ(Smiles(root), "c1ccc2ccccc2c1");
    // Planar within 0.05 of the first ring's plane (z = 0), and every ring bond keeps its length:
    // the laid-on bond's atoms landed on the first bond's.
    for (Atom* c : carbons) EXPECT_LT(std::fabs(c->GetXYZ().z), 0.05);
    for (Bond* b : Fixtures::BondsOf(first)) {
        if (!static_cast<Atom*>(b->GetAtom(0))->IsHydrogen() && !static_cast<Atom*>(b->GetAtom(1))->IsHydrogen()) {
            EXPECT_NEAR(b->GetLength(), 1.39, 0.01);
        }
    }
    // The first fragment's bond object survives the fusion, so the pointer is still good; the bond
    // laid onto it is the one given up.
    EXPECT_TRUE(onto->IsInRing());
}

TEST_F(FuseFixture, ChainFusionJoinsTheSecondFragmentOntoTheFirstAtom)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, Point3d(8, 0, 0));
    Atom* p = Fixtures::FindAtom(ethane, "C1");
    Atom* q = Fixtures::FindAtom(ethanol, "O");
    ASSERT_NE(q, nullptr);
    p->Select(false);
    q->Select(false);
    CmdFuse fuse;
    EXPECT_EQ(fuse.GetMenuName(&doc), "&Fuse Atoms");
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fuse));
    // The ethanol's oxygen gives way to the ethane's C1, which takes over its carbon neighbour: 2
    // + 3 - 1 = 4 heavy atoms, all carbon.
    EXPECT_EQ(Smiles(root), "CCCC");
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
}

TEST_F(FuseFixture, OneFragmentOrHydrogenEndsAreRefused)
{
    Molecule* first = Benzene(Point3d());
    RingBond(first, "C1", "C2")->Select(false);
    RingBond(first, "C4", "C5")->Select(false);
    CmdFuse fuse;
    // Two bonds of the same ring are not two fragments. The command refuses in both calls and
    // leaves the benzene as it was.
    EXPECT_FALSE(fuse.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(fuse));
    EXPECT_EQ(Smiles(root), "c1ccccc1");

    root->UnSelect(true);
    Molecule* second = Benzene(Point3d(10, 0, 0));
    RingBond(first, "C1", "C2")->Select(false);
    Fixtures::FindAtom(second, "C1")->FindBond(Fixtures::FindAtom(second, "H1"))->Select(false);
    // The second bond ends in a hydrogen. The same command object is asked again, so the answer
    // has to follow the current selection and not the earlier one.
    EXPECT_FALSE(fuse.IsSuitable(&doc));

    root->UnSelect(true);
    Fixtures::FindAtom(first, "C1")->Select(false);
    Fixtures::FindAtom(first, "C3")->Select(false);
    EXPECT_FALSE(fuse.IsSuitable(&doc));   // one molecule
    EXPECT_FALSE(doc.ApplyCommand(fuse));
    // The factory takes any text and still returns an ordinary fuse command.
    std::unique_ptr<CmdFuse> made(CmdFuse::Create("anything"));
    EXPECT_EQ(made->GetName(), "Fuse");
}

TEST_F(FuseFixture, BridgesTellWhichEndsMeet)
{
    // The first bond runs C1->C2 and its bridge C3 sits at C2; the laid bond runs C4->C5 and its
    // bridge C3 at C4. C4 must land on C2, so that both bridges end up bonded to C2.
    Molecule* first = Benzene(Point3d());
    Molecule* second = Benzene(Point3d(10, 3, 2));
    Bond* onto = RingBond(first, "C1", "C2");
    Bond* laid = RingBond(second, "C4", "C5");
    // Pins down the directions the test is built on. If the fixture's bonds ran the other way, the
    // bridges would sit at other ends and the expectations below would prove nothing.
    ASSERT_EQ(onto->GetAtom(0), Fixtures::FindAtom(first, "C1"));
    ASSERT_EQ(laid->GetAtom(0), Fixtures::FindAtom(second, "C4"));
    Atom* bridge1 = Fixtures::FindAtom(first, "C3");
    Atom* bridge2 = Fixtures::FindAtom(second, "C3");
    Atom* c2 = Fixtures::FindAtom(first, "C2");
    onto->Select(false);
    laid->Select(false);
    bridge1->Select(false);
    bridge2->Select(false);
    CmdFuse fuse;
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fuse));
    // Naphthalene comes out whichever way round the bonds meet, so this string cannot tell the two
    // pairings apart; the bonds from C2 to both bridges do.
    EXPECT_EQ(Smiles(root), "c1ccc2ccccc2c1");
    EXPECT_TRUE(c2->IsBonded(bridge1));
    EXPECT_TRUE(c2->IsBonded(bridge2));
    EXPECT_NEAR(Point3d::Distance(c2->GetXYZ(), bridge2->GetXYZ()), 1.39, 0.01);
}

TEST_F(FuseFixture, BondsWithoutBondObjectsChangeNothing)
{
    // Two bonds and two atoms, neither an end nor a neighbour of the second bond: no fusion, and
    // the molecules stay apart.
    Molecule* first = Benzene(Point3d());
    Molecule* second = Benzene(Point3d(10, 3, 2));
    RingBond(first, "C1", "C2")->Select(false);
    RingBond(second, "C1", "C2")->Select(false);
    Fixtures::FindAtom(first, "C3")->Select(false);
    // C3 is next to the first bond and C5 is in the first ring too, so nothing says which end of
    // the second bond is meant.
    Fixtures::FindAtom(first, "C5")->Select(false);
    CmdFuse fuse;
    EXPECT_FALSE(fuse.IsSuitable(&doc));
    // Do is called directly, past the suitability check, to show that it refuses by itself before
    // it merges the molecules.
    EXPECT_FALSE(fuse.Do(&doc));
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 2);
    EXPECT_EQ(fuse.GetUpdateHint(), Command::HintContent);
}
