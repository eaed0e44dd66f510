// Contracting and expanding bonds: the structures that result, against RDKit (sanitising and
// canonical SMILES) and the geometry of the cleaned result.
#include <gtest/gtest.h>

#include <memory>

#include "editing/CmdContract.h"
#include "editing/CmdSprout.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/StructureCheck.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// The string is canonical, so it depends on the structure and not on the order in which atoms were
// made. Atoms that carry no hydrogens come out in brackets, which is why the tests that switch
// hydrogens off expect "[C][C]" where others expect "CC".
std::string Smiles(const Object* subtree) { return StructureCheck::CanonicalSmiles(subtree).str(); }

// Adds up comparisons, each worth 0 or 1. Only atoms that exist as nodes under the subtree count,
// so asking for z = 1 tells how many explicit hydrogens a command left behind.
int CountElement(const Object* subtree, int z)
{
    int n = 0;
    for (Atom* a : Fixtures::AtomsOf(subtree)) n += a->GetAtomicNumber() == z;
    return n;
}

// Gives every test its own empty document and three ways to fill it. The member order matters:
// root is read from doc, so doc has to be declared first.
class ContractFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();

    std::vector<Atom*> Butane()
    {
        OrdCollection none, created;
        // The chain starts from no existing atom, so the command builds a molecule of its own. A
        // failure is reported with EXPECT because ASSERT can only be used in functions returning
        // void; the caller checks the atom count before indexing.
        CmdSproutChain chain(nullptr, none, Point3d(), Point3d(5, 0, 0), 4, 0, 1, 0);
        EXPECT_TRUE(doc.ApplyCommand(chain));
        chain.GetCreatedAtoms(created);
        std::vector<Atom*> atoms;
        for (Object* o : created) atoms.push_back(static_cast<Atom*>(o));
        return atoms;
    }
    // A saturated carbon ring with its hydrogens.
    std::vector<Atom3d*> Ring(int size)
    {
        auto* m = new Molecule(root);
        OrdCollection atoms, bonds;
        // The returned vector holds only the ring carbons, in ring order: the tests rely on
        // neighbours in the vector, such as ring[0] and ring[1], being bonded.
        Atom3d::CreateRing(m, size, 1.54, Point3d(), Point3d(1, 0, 0), false, atoms, bonds);
        std::vector<Atom3d*> ring;
        for (Object* o : atoms) ring.push_back(static_cast<Atom3d*>(o));
        // Hydrogens come in a second pass, when each carbon already has its two ring bonds, so
        // that two per carbon are added: 12 for a six-membered ring.
        for (Atom3d* a : ring) a->UpdateHydrogens(Atom::AllHydrogens, true, true);
        return ring;
    }
    // Heavy atoms by label, bonded as the pairs say; no hydrogens.
    Molecule* Skeleton(const std::vector<std::pair<const char*, int>>& atoms,
                       const std::vector<std::pair<int, int>>& bonds)
    {
        auto* m = new Molecule(root);
        std::vector<Atom3d*> made;
        for (size_t i = 0; i < atoms.size(); ++i) {
            // The pair is label and atomic number. The label is only a handle for finding the atom
            // again and need not match the element: "X" is a carbon in most tests and an oxygen in
            // one. Labels must differ within a molecule.
            auto* a = new Atom3d(m, atoms[i].second);
            a->SetLabel(atoms[i].first);
            // A zigzag that keeps all atoms apart: atoms 0, 1 and 2 land at (0, 0), (1.5, 1) and
            // (3, 0).
            a->SetXYZ(Point3d(1.5 * double(i), double(i % 2), 0.0));
            made.push_back(a);
        }
        // The pairs are indices into atoms, and their order carries meaning. The first index
        // becomes the bond's first atom, which decides ties when contracting, and earlier pairs
        // come earlier in an atom's bond list.
        for (auto [i, j] : bonds) made[size_t(i)]->MakeBond(made[size_t(j)], Bond::Single, true);
        return m;
    }
    // Both labels must still be present: FindAtom gives null for an atom that a command has
    // removed, so after a contraction ask only for the survivors.
    static Bond* BondOf(const Molecule* m, const char* a, const char* b)
    {
        return Fixtures::FindAtom(m, a)->FindBond(Fixtures::FindAtom(m, b));
    }
};

} // namespace

TEST_F(ContractFixture, ContractingTheMiddleBondOfButaneGivesPropane)
{
    const std::vector<Atom*> c = Butane();
    ASSERT_EQ(c.size(), 4u);
    // Clears whatever the sprout left selected, so that the middle bond is the only one the
    // command sees.
    root->UnSelect(true);
    c[1]->FindBond(c[2])->Select(false);
    CmdContract contract;
    ASSERT_TRUE(contract.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(contract));
    EXPECT_EQ(Smiles(root), "CCC");
    EXPECT_TRUE(StructureCheck::Sanitizes(root));
    // Butane C4H10 loses one CH2, which leaves C3H8: three carbons and eight hydrogens.
    EXPECT_EQ(CountElement(root, 6), 3);
    EXPECT_EQ(CountElement(root, 1), 8);
    // An atom without bonds would be a hydrogen left over from the removed carbon.
    for (Atom* a : Fixtures::AtomsOf(root)) EXPECT_GT(a->GetNumBonds(), 0);
    // The cleaned chain: C-C bonds of an alkane.
    for (Bond* b : Fixtures::BondsOf(root))
        if (static_cast<Atom*>(b->GetAtom(0))->GetAtomicNumber() == 6 && static_cast<Atom*>(b->GetAtom(1))->GetAtomicNumber() == 6) {
            EXPECT_NEAR(b->GetLength(), 1.53, 0.03);
        }
    EXPECT_EQ(contract.GetUpdateHint(), Command::HintContent | Command::HintTreeStructure | Command::HintSelection);
    EXPECT_EQ(contract.GetName(), "Contract");
    EXPECT_TRUE(contract.DisplayWaitCursor(&doc));
}

TEST_F(ContractFixture, TheEndWithFewerBondsThenTheLighterThenTheFirstGoes)
{
    // With hydrogens off, only the skeleton's own bonds count when the two ends are compared, and
    // the result stays bare.
    doc.SetUpdateHydrogens(false);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> atoms;
        std::vector<std::pair<int, int>> bonds;
        const char* gone;
        const char* smiles;
    };
    // Each case makes the earlier rules tie so that the next one decides. In "fewer bonds" the
    // carbon has three bonds and the oxygen one. In "lighter" both ends have two, and 6 is less
    // than 7. In "first atom" the elements tie as well, and C heads the pair {1, 2}. The
    // neighbours of the lost atom pass to the survivor, so O-C-C-N becomes O-C-N.
    const Case cases[] = {
        // C bonded to O and two carbons: the oxygen has one bond.
        {"fewer bonds", {{"C", 6}, {"O", 8}, {"X", 6}, {"Y", 6}}, {{0, 1}, {0, 2}, {0, 3}}, "O", "[C][C][C]"},
        // C-N in X-C-N-Y: two bonds each, the carbon is lighter.
        {"lighter", {{"X", 6}, {"C", 6}, {"N", 7}, {"Y", 6}}, {{1, 2}, {0, 1}, {2, 3}}, "C", "[C][N][C]"},
        // Two carbons with two bonds each: the bond's first atom.
        {"first atom", {{"X", 8}, {"C", 6}, {"D", 6}, {"Y", 7}}, {{1, 2}, {0, 1}, {2, 3}}, "C", "[N][C][O]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Molecule* m = Skeleton(c.atoms, c.bonds);
        root->UnSelect(true);
        // The bond to contract is the first pair of each case. Skeleton makes it first, so it is
        // bond 0 of its first atom; this is why {1, 2} is listed ahead of {0, 1}. It also needs
        // AtomsOf to return atoms in creation order.
        Bond* bond = static_cast<Atom*>(Fixtures::AtomsOf(m)[size_t(c.bonds[0].first)])->GetBond(0);
        ASSERT_NE(bond, nullptr);
        bond->Select(false);
        CmdContract contract;
        ASSERT_TRUE(doc.ApplyCommand(contract));
        EXPECT_EQ(Fixtures::FindAtom(m, c.gone), nullptr);
        EXPECT_EQ(Smiles(m), c.smiles);
        EXPECT_EQ(CountElement(m, 1), 0);
        delete m;
    }
}

TEST_F(ContractFixture, HydrogenEndsAndBondsGoneWithAnEarlierStepAreSkipped)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    // A C-H bond is the only selection, so the command has nothing it may contract: it reports
    // failure, keeps the plain content hint and leaves all six hydrogens in place.
    Fixtures::HydrogensOf(c1).front()->GetBond(0)->Select(false);
    CmdContract onHydrogen;
    EXPECT_FALSE(doc.ApplyCommand(onHydrogen));
    EXPECT_EQ(onHydrogen.GetUpdateHint(), Command::HintContent);
    EXPECT_EQ(Smiles(root), "CC");
    EXPECT_EQ(CountElement(root, 1), 6);
    // Takes the still selected C-H bond out of the document along with the molecule, so the next
    // part starts with no selection.
    delete ethane;

    // X has three bonds, Y two: contracting X-Y removes Y, and the selected Y-Z goes with it.
    doc.SetUpdateHydrogens(false);
    Molecule* m = Skeleton({{"X", 6}, {"Y", 6}, {"Z", 6}, {"A", 6}, {"B", 6}}, {{0, 1}, {1, 2}, {0, 3}, {0, 4}});
    BondOf(m, "X", "Y")->Select(false);
    BondOf(m, "Y", "Z")->Select(false);
    CmdContract contract;
    ASSERT_TRUE(doc.ApplyCommand(contract));
    // Five atoms less Y. Had the second selected bond been contracted too, Z or X would also be
    // missing; instead Z is now bonded to X.
    EXPECT_EQ(Fixtures::AtomsOf(m).size(), 4u);
    EXPECT_EQ(Fixtures::FindAtom(m, "Y"), nullptr);
    EXPECT_TRUE(Fixtures::FindAtom(m, "X")->IsBonded(Fixtures::FindAtom(m, "Z")));
}

TEST_F(ContractFixture, MovedBondsKeepTheirTypeButATripleTellsItsOrder)
{
    doc.SetUpdateHydrogens(false);
    // Y and S have four bonds each, both carbons: Y, the bond's first atom, goes. Its triples
    // move to S as single (order 1), amide (order 1.5) or triple (order 3).
    Molecule* m = Skeleton({{"Y", 6}, {"S", 6}, {"A", 6}, {"M", 7}, {"T", 6}, {"P", 6}, {"Q", 6}, {"R", 6}},
                           {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {1, 6}, {1, 7}});
    BondOf(m, "Y", "A")->SetBondType(Bond::Triple);
    BondOf(m, "Y", "A")->SetBondOrder(1.0);
    BondOf(m, "Y", "M")->SetBondType(Bond::Triple);
    // Type and order disagree on purpose here: the bond is labelled triple but has the order of an
    // amide bond, and the order is what decides the type after the move.
    BondOf(m, "Y", "M")->SetBondOrder(Bond::GetBondOrderDefault(Bond::Amide));
    BondOf(m, "Y", "T")->SetBondType(Bond::Triple);
    BondOf(m, "S", "P")->SetBondType(Bond::Double);
    BondOf(m, "Y", "S")->Select(false);
    CmdContract contract;
    ASSERT_TRUE(doc.ApplyCommand(contract));
    EXPECT_EQ(Fixtures::FindAtom(m, "Y"), nullptr);
    Atom* s = Fixtures::FindAtom(m, "S");
    ASSERT_NE(s, nullptr);
    // S starts with four bonds, loses the one to Y and takes over A, M and T: 4 - 1 + 3 = 6. The
    // command moves bonds without regard to valence.
    EXPECT_EQ(s->GetNumBonds(), 6);
    EXPECT_EQ(BondOf(m, "S", "A")->GetBondType(), Bond::Single);
    EXPECT_EQ(BondOf(m, "S", "M")->GetBondType(), Bond::Amide);
    EXPECT_EQ(BondOf(m, "S", "T")->GetBondType(), Bond::Triple);
    EXPECT_EQ(BondOf(m, "S", "P")->GetBondType(), Bond::Double);
    // The selected bond no longer exists, so the selection passes to the first bond of the
    // surviving atom.
    EXPECT_TRUE(s->GetBond(0)->IsSelected());
}

TEST_F(ContractFixture, RingsContractToTheSmallerRingOrToABond)
{
    // Cyclohexane loses one ring atom: cyclopentane, every ring flag still set.
    std::vector<Atom3d*> six = Ring(6);
    six[0]->FindBond(six[1])->Select(false);
    CmdContract contract;
    ASSERT_TRUE(doc.ApplyCommand(contract));
    EXPECT_EQ(Smiles(root), "C1CCCC1");
    // C6H12 without one CH2 is C5H10.
    EXPECT_EQ(CountElement(root, 1), 10);
    for (Atom* a : Fixtures::AtomsOf(root))
        if (a->GetAtomicNumber() == 6) {
            EXPECT_TRUE(a->IsInRing());
        }
    // The molecule is reached through six[2] because the contraction deleted one end of the
    // six[0]-six[1] bond, and the pointer to that atom must not be used any more. six[2] is not an
    // end of that bond.
    delete six[2]->GetParent();

    // A three-membered ring has no smaller ring: the two atoms left share one bond (not two),
    // no longer a ring bond, and the hydrogens make ethane.
    std::vector<Atom3d*> three = Ring(3);
    root->UnSelect(true);
    three[0]->FindBond(three[1])->Select(false);
    CmdContract toBond;
    ASSERT_TRUE(doc.ApplyCommand(toBond));
    EXPECT_EQ(Smiles(root), "CC");
    EXPECT_TRUE(StructureCheck::Sanitizes(root));
    std::vector<Atom*> carbons;
    for (Atom* a : Fixtures::AtomsOf(root))
        if (a->GetAtomicNumber() == 6) carbons.push_back(a);
    ASSERT_EQ(carbons.size(), 2u);
    // One C-C bond and three hydrogens on the carbon.
    EXPECT_EQ(carbons[0]->GetNumBonds(), 4);
    Bond* left = carbons[0]->FindBond(carbons[1]);
    ASSERT_NE(left, nullptr);
    // Ring flags have to be cleared on the bond as well as on its atoms, because nothing
    // recomputes them between the command and these checks.
    EXPECT_FALSE(left->IsInRing());
    EXPECT_FALSE(carbons[0]->IsInRing());
}

TEST_F(ContractFixture, TheFactoryFlagGivesWayToTheDocumentsSetting)
{
    doc.SetUpdateHydrogens(false);
    Molecule* m = Skeleton({{"X", 6}, {"Y", 6}, {"Z", 6}}, {{0, 1}, {1, 2}});
    BondOf(m, "X", "Y")->Select(false);
    // Whatever the text asks for, the document has hydrogen updates switched off, and that wins:
    // no hydrogen appears. X has one bond and Y two, so X goes and Y-Z remains as "[C][C]".
    std::unique_ptr<CmdContract> contract(CmdContract::Create("TRUE"));
    ASSERT_TRUE(contract);
    ASSERT_TRUE(doc.ApplyCommand(*contract));
    EXPECT_EQ(CountElement(m, 1), 0);
    EXPECT_EQ(Smiles(m), "[C][C]");

    std::unique_ptr<CmdExpand> expand(CmdExpand::Create("true"));
    ASSERT_TRUE(expand);
    EXPECT_EQ(expand->GetName(), "Insert Atom");
    // Before it has run, the command reports only the content hint; tree and selection hints are
    // added by a run that changes them.
    EXPECT_EQ(expand->GetUpdateHint(), Command::HintContent);

    // No bond selected, or no document: not suitable.
    root->UnSelect(true);
    EXPECT_FALSE(contract->IsSuitable(&doc));
    EXPECT_FALSE(expand->IsSuitable(&doc));
    EXPECT_FALSE(expand->IsSuitable(nullptr));
    // Do can be called without IsSuitable, so it has to turn down a missing document by itself.
    EXPECT_FALSE(contract->Do(nullptr));
}

TEST_F(ContractFixture, ExpandingACarbonBondInsertsACarbonWithItsHydrogens)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Atom* c2 = Fixtures::FindAtom(ethane, "C2");
    c1->FindBond(c2)->Select(false);
    CmdExpand expand;
    ASSERT_TRUE(expand.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(expand));
    EXPECT_EQ(Smiles(root), "CCC");
    EXPECT_TRUE(StructureCheck::Sanitizes(root));
    // Ethane C2H6 gains a CH2 and becomes C3H8.
    EXPECT_EQ(CountElement(root, 1), 8);
    EXPECT_FALSE(c1->IsBonded(c2));
    EXPECT_EQ(expand.GetUpdateHint(), Command::HintContent | Command::HintTreeStructure | Command::HintSelection);

    // The new carbon sits between the two, as far from each (the cleaned propane keeps the mirror
    // symmetry of the midpoint), at an alkane bond length and angle.
    Atom* middle = nullptr;
    // The command keeps the two old carbons as objects, so the inserted one is the carbon that is
    // neither c1 nor c2.
    for (Atom* a : Fixtures::AtomsOf(root))
        if (a->GetAtomicNumber() == 6 && a != c1 && a != c2) middle = a;
    ASSERT_NE(middle, nullptr);
    Bond* toC1 = middle->FindBond(c1);
    ASSERT_NE(toC1, nullptr);
    // Of the two bonds that replace the selected one, only the one to c1 inherits the selection.
    EXPECT_TRUE(toC1->IsSelected());
    EXPECT_FALSE(middle->FindBond(c2)->IsSelected());
    const double d1 = Point3d::Distance(middle->GetXYZ(), c1->GetXYZ());
    const double d2 = Point3d::Distance(middle->GetXYZ(), c2->GetXYZ());
    EXPECT_NEAR(d1, d2, 0.01);
    EXPECT_NEAR(d1, 1.53, 0.03);
    const Point3d u = c1->GetXYZ() - middle->GetXYZ(), v = c2->GetXYZ() - middle->GetXYZ();
    // The angle at the middle carbon, from the dot product of the vectors to its neighbours. It
    // may lie between 109 and 115 degrees.
    EXPECT_NEAR(std::acos(u.Dot(v) / (u.Length() * v.Length())) * 180.0 / M_PI, 112.0, 3.0);
}

TEST_F(ContractFixture, ExpandingAHydrogenBondTurnsTheHydrogenIntoAMethyl)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Atom* c2 = Fixtures::FindAtom(ethane, "C2");
    // Copies taken before the command, to be compared exactly afterwards.
    const Point3d p1 = c1->GetXYZ(), p2 = c2->GetXYZ();
    Fixtures::HydrogensOf(c1).front()->GetBond(0)->Select(false);
    CmdExpand onHydrogen;
    ASSERT_TRUE(doc.ApplyCommand(onHydrogen));
    // Unlike the expansion of a C-C bond, this one reports neither a tree nor a selection change.
    EXPECT_EQ(onHydrogen.GetUpdateHint(), Command::HintContent);
    EXPECT_EQ(Smiles(root), "CCC");
    // One hydrogen gives way to a carbon with three: 6 - 1 + 3 = 8.
    EXPECT_EQ(CountElement(root, 1), 8);
    // No clean-up ran: the old atoms have not moved.
    EXPECT_EQ(c1->GetXYZ(), p1);
    EXPECT_EQ(c2->GetXYZ(), p2);
}

TEST_F(ContractFixture, ExpandingARingBondGrowsTheRing)
{
    std::vector<Atom3d*> three = Ring(3);
    three[0]->FindBond(three[1])->Select(false);
    // Both selected bonds share three[1], and one run must expand each of them: three carbons plus
    // two make a five-membered ring, C5H10. The first insertion may not spoil the second bond.
    three[1]->FindBond(three[2])->Select(false);
    CmdExpand expand;
    ASSERT_TRUE(doc.ApplyCommand(expand));
    EXPECT_EQ(Smiles(root), "C1CCCC1");
    EXPECT_TRUE(StructureCheck::Sanitizes(root));
    EXPECT_EQ(CountElement(root, 1), 10);
    for (Atom* a : Fixtures::AtomsOf(root))
        if (a->GetAtomicNumber() == 6) {
            EXPECT_TRUE(a->IsInRing());
        }
}
