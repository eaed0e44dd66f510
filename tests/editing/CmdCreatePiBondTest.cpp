// Pi bonds to metal centres: pseudoatoms at donor centres, bond types, ligand replacement.
#include <gtest/gtest.h>

#include "editing/CmdCreatePiBond.h"
#include "editing/CmdSprout.h"
#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Starts each test with an empty molecule under the root. The members depend on each other in
// order: root comes from doc, and molecule is created under root.
class PiBondFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* molecule = new Molecule(root);

    // Keeps hydrogens from being added to the bare atoms, so bond counts and selections contain
    // just what a test put there.
    PiBondFixture() { doc.SetUpdateHydrogens(false); }
    Atom3d* Add(int z, const Point3d& at)
    {
        auto* a = new Atom3d(molecule, z);
        a->SetXYZ(at);
        return a;
    }
    // Clears the whole tree first, so the command's donors and acceptor come from exactly these
    // nodes, whatever an earlier step left selected.
    void SelectOnly(std::initializer_list<TreeNode*> nodes)
    {
        root->UnSelect(true);
        for (TreeNode* n : nodes) n->Select(false);
    }
    // Finds the first pseudoatom anywhere under the root, or null when there is none; a test uses
    // the null to show that no pseudoatom was needed.
    PseudoAtom* Pseudo() const
    {
        return static_cast<PseudoAtom*>(root->FindDescendent(FilterType(PseudoAtom::classType, Filter::Pass)));
    }
};

} // namespace

TEST_F(PiBondFixture, SingleDonorIsBondedDirectly)
{
    Atom3d* fe = Add(26, Point3d());
    Atom3d* c = Add(6, Point3d(2, 0, 0));
    SelectOnly({fe, c});
    CmdCreatePiBond pi;
    ASSERT_TRUE(pi.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(pi));
    Bond* bond = c->FindBond(fe);
    ASSERT_NE(bond, nullptr);
    // One donor atom needs no pseudoatom to stand for a group: the bond runs straight from carbon
    // to iron, with the donor type and order 1, and the carbon stays where it was.
    EXPECT_EQ(bond->GetBondType(), Bond::DonorMetal);
    EXPECT_EQ(bond->GetBondOrder(), 1.0);
    EXPECT_EQ(Pseudo(), nullptr);
    EXPECT_EQ(c->GetXYZ(), Point3d(2, 0, 0));
    // The argument is the separator between the title and the message; null joins them with
    // nothing in between.
    EXPECT_EQ(pi.GetResultString(nullptr), "Results of Pi Bond CommandDone");
    EXPECT_EQ(pi.GetResultString("\n"), "Results of Pi Bond Command\nDone");

    // Again: the bond exists already and is accepted by no second split.
    CmdCreatePiBond again;
    EXPECT_FALSE(again.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(again));
    EXPECT_EQ(again.GetErrorMessage(), "Donor and acceptor atoms could not be determined");
}

TEST_F(PiBondFixture, DoubleBondDonorsGoThroughAPseudoatom)
{
    Atom3d* fe = Add(26, Point3d(0, 0, 2));
    Atom3d* a = Add(6, Point3d(-0.67, 0, 0));
    Atom3d* b = Add(6, Point3d(0.67, 0, 0));
    a->MakeBond(b, Bond::Double);
    SelectOnly({fe, a, b});
    CmdCreatePiBond pi;
    ASSERT_TRUE(doc.ApplyCommand(pi));
    PseudoAtom* x = Pseudo();
    ASSERT_NE(x, nullptr);
    // The donors lie at x = -0.67 and x = 0.67, so their midpoint is the origin.
    EXPECT_NEAR(Point3d::Distance(x->GetXYZ(), Point3d()), 0.0, 1e-9);
    ASSERT_NE(x->FindBond(fe), nullptr);
    EXPECT_EQ(x->FindBond(fe)->GetBondType(), Bond::Pseudo);
    OrdCollection group;
    x->GetAtomsInAtomGroup(group);
    // The pseudoatom remembers the donors it stands for, here the two carbons of the double bond.
    EXPECT_EQ(group.GetSize(), 2);
}

TEST_F(PiBondFixture, CyclopentadienylPseudoatomSitsAtTheRingCentre)
{
    OrdCollection none;
    CmdSproutRing ring(nullptr, none, Point3d(3, 1, 0), Point3d(5, 2, 1), 5, 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(ring));
    OrdCollection atoms;
    ring.GetCreatedAtoms(atoms);
    // The iron joins the ring's own molecule, which the sprout command created; the fixture's
    // molecule stays empty in this test.
    auto* fe = new Atom3d(atoms.GetAt(0)->GetParent(), 26);
    fe->SetXYZ(Point3d(0, 0, 3));
    Point3d centre;
    root->UnSelect(true);
    for (Object* o : atoms) {
        static_cast<TreeNode*>(o)->Select(false);
        centre += static_cast<Atom*>(o)->GetXYZ();
    }
    // Multiplying by 0.2 turns the sum of five positions into their mean.
    centre = centre * 0.2;
    fe->Select(false);
    CmdCreatePiBond pi;
    ASSERT_TRUE(doc.ApplyCommand(pi));
    PseudoAtom* x = Pseudo();
    ASSERT_NE(x, nullptr);
    EXPECT_LT(Point3d::Distance(x->GetXYZ(), centre), 0.01);
    // The five-membered ring gets a single bond from pseudoatom to metal, where the double bond
    // above gets one of type Pseudo.
    EXPECT_EQ(x->FindBond(fe)->GetBondType(), Bond::Single);
    EXPECT_EQ(x->FindBond(fe)->GetBondOrder(), 1.0);
    // The same ring again: the metal carries its pi bond already.
    CmdCreatePiBond again;
    EXPECT_FALSE(doc.ApplyCommand(again));
    // The selection does split into donors and metal this time, so the failure comes later and has
    // another message than an undecidable selection. The count of one shows that no second
    // pseudoatom was left behind.
    EXPECT_EQ(again.GetErrorMessage(), "No bonds were created");
    EXPECT_EQ(root->GetNumDescendents(PseudoAtom::classType), 1);
}

TEST_F(PiBondFixture, SplitsThatFail)
{
    Atom3d* fe = Add(26, Point3d());
    Atom3d* co = Add(27, Point3d(5, 0, 0));
    Atom3d* c = Add(6, Point3d(2, 0, 0));
    Atom3d* h1 = Add(1, Point3d(0, 2, 0));
    Atom3d* h2 = Add(1, Point3d(0, -2, 0));
    // In turn: a hydrogen among the donors, only hydrogens as donors, two metals, and no metal at
    // all. None gives one acceptor with usable donors.
    const std::vector<std::vector<TreeNode*>> cases = {{fe, h1, c}, {fe, h1, h2}, {fe, co, c}, {c, h1}};
    for (const auto& nodes : cases) {
        root->UnSelect(true);
        for (TreeNode* n : nodes) n->Select(false);
        CmdCreatePiBond pi;
        EXPECT_FALSE(pi.IsSuitable(&doc));
        EXPECT_FALSE(doc.ApplyCommand(pi));
        EXPECT_EQ(pi.GetErrorMessage(), "Donor and acceptor atoms could not be determined");
    }
    SelectOnly({fe});
    CmdCreatePiBond lone;
    EXPECT_FALSE(doc.ApplyCommand(lone));
    EXPECT_EQ(lone.GetErrorMessage(), "At least two atoms have to be selected");
    // Donors of two fragments.
    Atom3d* other = Add(6, Point3d(9, 9, 9));
    SelectOnly({fe, c, other});
    CmdCreatePiBond apart;
    EXPECT_FALSE(doc.ApplyCommand(apart));
    EXPECT_EQ(apart.GetErrorMessage(), "The donor atoms do not belong to a single fragment");
    // Covers every attempt above: a refused command must not leave a bond behind.
    EXPECT_EQ(root->GetNumDescendents(Bond::classType), 0);
}

TEST_F(PiBondFixture, DonorTakesATerminalLigandsPlace)
{
    Atom3d* fe = Add(26, Point3d());
    Atom3d* n = Add(7, Point3d(0, 2, 0));
    Atom3d* cl = Add(17, Point3d(2.2, 0, 0));
    Atom3d* o = Add(8, Point3d(0, -2, 0));
    fe->MakeBond(n, Bond::DonorMetal);
    fe->MakeBond(cl, Bond::Single);
    // The order of these three calls puts the chlorine second in the metal's bond list, at index
    // 1, which is checked below.
    fe->MakeBond(o, Bond::DonorMetal);
    // Set by hand after the bonds, so that a recalculation during the exchange would show up as a
    // changed value.
    fe->SetHybridization(7);
    auto* donorMolecule = new Molecule(root);
    auto* c = new Atom3d(donorMolecule, 6);
    c->SetXYZ(Point3d(10, 10, 10));
    // The metal itself is not selected. The command finds it through the chlorine, its terminal
    // ligand, and the carbon then takes over the chlorine's position and its slot in the bond
    // list, so the metal still has three bonds.
    SelectOnly({cl, c});
    CmdCreatePiBond pi;
    ASSERT_TRUE(doc.ApplyCommand(pi));
    EXPECT_EQ(c->GetXYZ(), Point3d(2.2, 0, 0));
    EXPECT_EQ(fe->GetNumBonds(), 3);
    EXPECT_EQ(fe->GetAttached(1), c);   // the ligand's place in the metal's bond list
    EXPECT_EQ(fe->GetHybridization(), 7);
    // The donor came from a molecule of its own, which is merged into the metal's and disappears.
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
}
