// Sketching atoms and bonds: free atoms, grown atoms, bonds with molecule and chain merging.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "editing/CmdSketchAtom.h"
#include "host/ScriptRunner.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Searches every level below the root, not just its direct children, so a molecule inside a cell
// would be found too. The iterator filters by class type, which is what makes the static_cast
// valid. The tests compare the returned list as a whole, so one check covers both how many
// molecules are left and which objects they are.
std::vector<Molecule*> MoleculesOf(const TreeRoot* root)
{
    std::vector<Molecule*> out;
    DescendentIterator it(root, Molecule::classType);
    while (Object* o = it.GetNext()) out.push_back(static_cast<Molecule*>(o));
    return out;
}

// Walks the nodes below the root without a class filter, so a selected bond or molecule shows up
// as well as an atom. The result is in tree order, with a parent ahead of its children, and the
// expected lists in the tests must be written in that order.
std::vector<Object*> Selected(const TreeRoot* root)
{
    std::vector<Object*> out;
    DescendentIterator it(root);
    while (Object* o = it.GetNext())
        if (static_cast<TreeNode*>(o)->IsSelected()) out.push_back(o);
    return out;
}

using Fixtures::HydrogensOf;

// Sums IsActive() directly, which relies on it giving 0 or 1 for each atom.
int CountActive(const std::vector<Atom*>& atoms)
{
    int n = 0;
    for (Atom* a : atoms) n += a->IsActive();
    return n;
}

// The tree as text: class, label, element, position and bonds of every node, in tree order.
std::string Structure(const TreeRoot* root)
{
    std::ostringstream out;
    DescendentIterator it(root);
    while (Object* o = it.GetNext()) {
        // The parent's object number is part of the text, so moving a node to another container
        // changes it even if nothing else does; 0 stands for no parent. Selection and activation
        // are not written, so two texts can be equal although the selection differs. The bad-input
        // test needs that, because its commands clear the selection.
        out << o->GetCommonName() << ' ' << o->GetLabel() << " p" << (o->GetParent() ? o->GetParent()->GetOID() : 0);
        if (o->IsA(Atom::classType)) {
            const auto* a = static_cast<Atom*>(o);
            out << " z" << a->GetElementType() << ' ' << a->GetXYZ() << " b" << a->GetNumBonds();
        }
        // A bond line names its two atoms in stored order, so a bond turned around would also
        // change the text, not just a different type.
        if (o->IsA(Bond::classType)) {
            const auto* b = static_cast<Bond*>(o);
            out << ' ' << b->GetAtom(0)->GetOID() << '-' << b->GetAtom(1)->GetOID() << " t" << b->GetBondType();
        }
        out << '\n';
    }
    return out.str();
}

// The parent is handed to the constructor, so the atom is in the tree before its position is set.
// It goes away with its parent, and callers hold a plain pointer they need not delete. Returning
// the atom lets tests build it inside a command's argument list.
Atom3d* AddAtom(TreeNode* parent, int z, const Point3d& at)
{
    auto* a = new Atom3d(parent, z);
    a->SetXYZ(at);
    return a;
}

// The root pointer is initialised from the document, so doc has to stay declared ahead of it:
// members are initialised in declaration order. Each test gets its own document, so molecule
// labels start counting from an empty tree.
class SketchFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
};

} // namespace

// ------------------------------------------------------------------ CmdCreateAtom

TEST_F(SketchFixture, CreateAtomMakesAFreeAtomInASelectedNewMolecule)
{
    // With automatic hydrogens off the new molecule holds the nitrogen alone, which the child
    // count of 1 below depends on.
    doc.SetUpdateHydrogens(false);
    // The water is selected beforehand so that the exact selection list below also proves the
    // command drops the earlier selection.
    Fixtures::AddWater(doc)->Select(true);
    CmdCreateAtom create(Point3d(1, 2, 3), "N", 3, Atom::StyleStick);
    ASSERT_TRUE(doc.ApplyCommand(create));

    Atom3d* atom = create.GetCreatedAtom();
    ASSERT_NE(atom, nullptr);
    auto* molecule = static_cast<Molecule*>(atom->GetParent());
    // The label is built from the number of molecules, the new one included: one water plus this
    // one gives 2.
    EXPECT_EQ(molecule->GetLabel(), "Molecule 2");   // the water counts
    EXPECT_EQ(molecule->GetParent(), root);
    EXPECT_EQ(molecule->GetNumChildren(), 1);
    EXPECT_EQ(atom->GetElementType(), 7);
    EXPECT_EQ(atom->GetID(), 1);
    EXPECT_EQ(atom->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(atom->GetHybridization(), 3);
    EXPECT_EQ(atom->GetDisplayStyle(), Atom::StyleStick);
    EXPECT_EQ(Selected(root), (std::vector<Object*>{molecule, atom}));
    EXPECT_EQ(create.GetUpdateHint(), Command::HintAll | Command::HintSelection);
    EXPECT_EQ(create.GetName(), "Create Atom");
}

TEST_F(SketchFixture, CreateAtomGetsItsHydrogensOnlyWithAutomaticHydrogens)
{
    // Nothing switches automatic hydrogens on here, so the test also relies on a new document
    // having them on.
    CmdCreateAtom nitrogen(Point3d(), "N", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(nitrogen));
    EXPECT_EQ(nitrogen.GetCreatedAtom()->GetNumHydrogens(), 3);
    // The nitrogen sits at the origin, so the distance of a hydrogen from the origin is the N-H
    // bond length, 0.71 + 0.31 = 1.02.
    for (Atom* h : HydrogensOf(nitrogen.GetCreatedAtom()))
        EXPECT_NEAR(Point3d::Distance(h->GetXYZ(), Point3d()), 0.71 + 0.31, 1e-6);

    // Same document and same arguments as before, so the changed setting is the one difference
    // that can explain the missing hydrogens.
    doc.SetUpdateHydrogens(false);
    CmdCreateAtom bare(Point3d(), "N", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(bare));
    EXPECT_EQ(bare.GetCreatedAtom()->GetNumHydrogens(), 0);
}

// ------------------------------------------------------------------ ethane from nothing

TEST_F(SketchFixture, EthaneFromNothingByGrowing)
{
    CmdCreateAtom methane(Point3d(), "C", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(methane));
    Atom3d* c1 = methane.GetCreatedAtom();
    // The target lies 3.0 away but gives just the direction: the new atom is expected at 1.54 on
    // the same axis, not at the target.
    CmdSketchAtom grow(c1, Point3d(3.0, 0.0, 0.0), "C", Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(grow));
    Atom3d* c2 = grow.GetCreatedAtom();
    ASSERT_NE(c2, nullptr);

    ASSERT_EQ(MoleculesOf(root).size(), 1u);
    // Methane has 5 atoms. Growing takes one hydrogen off the first carbon and adds a carbon with
    // three hydrogens: 5 - 1 + 1 + 3 = 8 atoms, held together by one C-C and six C-H bonds.
    EXPECT_EQ(Fixtures::AtomsOf(root).size(), 8u);
    EXPECT_EQ(Fixtures::BondsOf(root).size(), 7u);
    EXPECT_NEAR(c2->GetXYZ().x, 1.54, 1e-6);   // towards the target, at the C-C bond length
    EXPECT_EQ(c2->GetXYZ().y, 0.0);
    for (Atom3d* c : {c1, c2}) {
        std::vector<Atom*> hs = HydrogensOf(c);
        ASSERT_EQ(hs.size(), 3u);
        EXPECT_EQ(CountActive(hs), 3);
        // Both carbons are checked by the same loop, so the hydrogens of the old atom must have
        // been laid out anew around the new bond, not merely reduced by one.
        Atom3d* other = c == c1 ? c2 : c1;
        for (Atom* h : hs) {
            // Both vectors start at the carbon, so the dot product over the two lengths is the
            // cosine of the H-C-C angle. An ideal tetrahedral centre has cosine -1/3, about 109.47
            // degrees.
            Point3d toH = h->GetXYZ() - c->GetXYZ(), toC = other->GetXYZ() - c->GetXYZ();
            EXPECT_NEAR(toH.Length(), 1.08, 1e-6);
            EXPECT_NEAR(std::acos(toH.Dot(toC) / toH.Length() / toC.Length()), std::acos(-1.0 / 3.0), 1e-6);
        }
    }
    // Exactly the new atom and the new bond are selected.
    EXPECT_EQ(Selected(root), (std::vector<Object*>{c2, c1->FindBond(c2)}));
    // The growing command is given no display style, so the new atom has to take it from the atom
    // it grows from.
    EXPECT_EQ(c2->GetDisplayStyle(), c1->GetDisplayStyle());
}

TEST_F(SketchFixture, EthaneFromNothingByBondingTwoMethanes)
{
    // The second methane is created 1.54 along x, the C-C length the growing test expects, since
    // the bond command receives two atoms and a type but no positions.
    CmdCreateAtom first(Point3d(), "C", 0, 1), second(Point3d(1.54, 0, 0), "C", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(first));
    ASSERT_TRUE(doc.ApplyCommand(second));
    Atom3d* a = first.GetCreatedAtom();
    Atom3d* b = second.GetCreatedAtom();
    CmdSketchBond bond(a, b, Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(bond));

    std::vector<Molecule*> molecules = MoleculesOf(root);
    ASSERT_EQ(molecules.size(), 1u);
    // Both molecules have five atoms, so size does not decide which one survives. In such a tie
    // the second atom's molecule stays.
    EXPECT_EQ(molecules[0]->GetLabel(), "Molecule 2");   // the first atom's molecule went
    // Each carbon had four hydrogens and gives one up for the new bond, which leaves 3 + 3
    // hydrogens and 6 + 1 = 7 bonds.
    EXPECT_EQ(a->GetNumHydrogens(), 3);
    EXPECT_EQ(b->GetNumHydrogens(), 3);
    EXPECT_EQ(Fixtures::BondsOf(root).size(), 7u);
    EXPECT_EQ(a->GetHybridization(), 12);
    EXPECT_EQ(b->GetHybridization(), 12);
    // The second atom and the bond end up selected, the first atom does not. Swapping the two
    // constructor arguments would therefore change the selection.
    EXPECT_EQ(Selected(root), (std::vector<Object*>{b, a->FindBond(b)}));
    EXPECT_EQ(bond.GetName(), "Sketch Bond");
    EXPECT_EQ(bond.GetUpdateHint(), Command::HintAll | Command::HintSelection);
}

// ------------------------------------------------------------------ bonds

TEST_F(SketchFixture, BondJoinsTwoMoleculesAndTheirChains)
{
    doc.SetUpdateHydrogens(false);
    // Builds root, molecule, chain, residue, then a carbon and an oxygen bonded to each other, and
    // returns the carbon. The molecule is three GetParent() steps above the returned atom and the
    // chain two, which the lookups below count on.
    auto build = [&](const char* label, double x) {
        auto* m = new Molecule(root);
        m->SetLabel(label);
        auto* chain = new Chain(m);
        chain->SetLabel(label);
        auto* residue = new Residue(chain);
        Atom3d* a = AddAtom(residue, 6, Point3d(x, 0, 0));
        a->MakeBond(AddAtom(residue, 8, Point3d(x, 1.2, 0)));
        return a;
    };
    Atom3d* a = build("A", 0.0);
    Atom3d* b = build("B", 1.5);
    Molecule* moleculeB = static_cast<Molecule*>(b->GetParent()->GetParent()->GetParent());
    // Just the first atom gets this style, so the style check on the new bond shows that it is
    // taken from the first atom.
    a->SetDisplayStyle(Atom::StyleCPK);
    // Object numbers are noted before the command runs because it deletes molecule A and chain B.
    // Afterwards their pointers must not be followed, while a number can still be looked up and
    // gives null once its object is gone.
    const uint32_t moleculeA = a->GetParent()->GetParent()->GetParent()->GetOID();
    const uint32_t chainB = b->GetParent()->GetParent()->GetOID();

    CmdSketchBond bond(a, b, Bond::Double);
    ASSERT_TRUE(doc.ApplyCommand(bond));

    EXPECT_EQ(Base::GetObjectA(moleculeA), nullptr);
    EXPECT_EQ(Base::GetObjectA(chainB), nullptr);
    // The two levels merge in opposite directions: molecule B survives as the container, but the
    // chain that is left is the first atom's, which moves over into B.
    ASSERT_EQ(MoleculesOf(root), std::vector<Molecule*>{moleculeB});
    // One chain, the first atom's, holding both residues (its own first) and the new bond.
    ASSERT_EQ(moleculeB->GetNumChildren(Chain::classType), 1);
    TreeNode* chain = a->GetParent()->GetParent();
    EXPECT_EQ(chain->GetLabel(), "A");
    EXPECT_EQ(chain->GetParent(), moleculeB);
    Bond* made = a->FindBond(b);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(chain->GetNumChildren(), 3);
    EXPECT_EQ(chain->GetChild(0), a->GetParent());
    EXPECT_EQ(chain->GetChild(1), b->GetParent());
    EXPECT_EQ(chain->GetChild(2), made);
    EXPECT_EQ(made->GetBondType(), Bond::Double);
    EXPECT_EQ(made->GetDisplayStyle(), Atom::StyleCPK);
    // The bond links two fragments that had no other connection, so it closes no ring.
    EXPECT_FALSE(made->IsInRing());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(made->IsSelected());
}

// The smaller molecule joins the larger, whichever atom comes first.
TEST_F(SketchFixture, BondMovesTheSmallerMoleculeIntoTheLarger)
{
    doc.SetUpdateHydrogens(false);
    auto* big = new Molecule(root);
    Atom3d* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Carbons 1.5 apart on the x axis, each bonded to the one before. Five atoms against one
        // makes the size difference plain.
        Atom3d* atom = AddAtom(big, 6, Point3d(1.5 * i, 0, 0));
        if (previous) previous->MakeBond(atom);
        previous = atom;
    }
    auto* small = new Molecule(root);
    Atom3d* lone = AddAtom(small, 6, Point3d(-1.5, 0, 0));
    // The first child is the carbon at the origin, the end of the row that the lone atom at x =
    // -1.5 sits next to.
    Atom3d* first = static_cast<Atom3d*>(big->GetChild(0));
    const uint32_t smallId = small->GetOID();
    // Both argument orders must give the same surviving molecule; unlike the tie of two equal
    // molecules, here the size decides and the order does not.
    for (bool bigFirst : {true, false}) {
        SCOPED_TRACE(bigFirst);
        CmdSketchBond bond(bigFirst ? first : lone, bigFirst ? lone : first, Bond::Single);
        ASSERT_TRUE(doc.ApplyCommand(bond));
        ASSERT_EQ(MoleculesOf(root), std::vector<Molecule*>{big});
        EXPECT_EQ(Base::GetObjectA(smallId), nullptr);
        EXPECT_EQ(lone->GetParent(), big);
        EXPECT_EQ(big->GetChild(0), first);   // the larger molecule's children stay in place
        // Split again for the second order.
        delete first->FindBond(lone);
        // The run just checked deleted the lone atom's molecule, so a new one is made and the atom
        // moved into it to restore the starting position: five atoms on one side, one on the
        // other.
        small = new Molecule(root);
        lone->SetParent(small);
    }
}

TEST_F(SketchFixture, RingClosureMovesNothingAndMarksTheRing)
{
    doc.SetUpdateHydrogens(false);
    auto* m = new Molecule(root);
    std::vector<Atom3d*> ring;
    // Six carbons on a circle of radius 1, 60 degrees apart. For example, atom 1 is at (0.5,
    // 0.866, 0).
    for (int i = 0; i < 6; ++i) ring.push_back(AddAtom(m, 6, Point3d(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3), 0)));
    // Bonds 0-1 to 4-5 are made, five in all; the gap between atoms 5 and 0 is left for the
    // command to close.
    for (int i = 0; i + 1 < 6; ++i) ring[size_t(i)]->MakeBond(ring[size_t(i) + 1]);
    // The oxygen hangs on a ring atom but lies outside the ring, so the test can tell whether the
    // ring flags spread too far.
    Atom3d* tail = AddAtom(m, 8, Point3d(3, 0, 0));
    ring[0]->MakeBond(tail);
    // Taken after all atoms and bonds are in place, so it serves both as the base for the new
    // count and as the index of the appended bond.
    const int childrenBefore = m->GetNumChildren();

    CmdSketchBond close(ring[5], ring[0], Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(close));

    EXPECT_EQ(MoleculesOf(root).size(), 1u);
    EXPECT_EQ(m->GetNumChildren(), childrenBefore + 1);   // only the new bond
    EXPECT_EQ(m->GetChild(childrenBefore), ring[5]->FindBond(ring[0]));
    for (Atom3d* a : ring) EXPECT_TRUE(a->IsInRing());
    // GetOther() gives null for a bond that does not contain the given atom. The expected value is
    // therefore true for the six ring bonds and false for the one bond to the oxygen.
    for (Bond* b : Fixtures::BondsOf(m)) EXPECT_EQ(b->IsInRing(), b->GetOther(tail) == nullptr);
    EXPECT_FALSE(tail->IsInRing());
}

TEST_F(SketchFixture, BondToAMetalThatIsAlreadyCoordinatedBecomesADonorBond)
{
    doc.SetUpdateHydrogens(false);
    // Elements are atomic numbers: 26 is iron, 29 copper and 7 nitrogen. The last field tells the
    // direction of the resulting bond by the element at its end 0.
    struct Case {
        const char* name;
        int firstElement, secondElement;
        int existingType;   // -1: not bonded yet
        int expectedType;
        int expectedFirstElementOfBond;
    };
    // Every row asks for a double bond. It becomes a donor bond only where a metal and a non-metal
    // already share a pseudo or donor bond, and then it starts at the nitrogen even if the iron
    // was named first. In the other rows the requested type is applied and the atom order kept.
    const Case cases[] = {
        {"pseudo bond metal-nitrogen", 26, 7, Bond::Pseudo, Bond::DonorMetal, 7},
        {"donor bond nitrogen-metal", 7, 26, Bond::DonorMetal, Bond::DonorMetal, 7},
        {"single bond is no coordinate bond", 26, 7, Bond::Single, Bond::Double, 26},
        {"two metals", 26, 29, Bond::Pseudo, Bond::Double, 26},
        {"metal not bonded yet", 26, 7, -1, Bond::Double, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = new Molecule(root);
        Atom3d* a = AddAtom(m, c.firstElement, Point3d());
        Atom3d* b = AddAtom(m, c.secondElement, Point3d(2, 0, 0));
        // The existing bond runs from the first atom to the second, so in the first row it starts
        // at the iron and the command has to turn the direction around.
        if (c.existingType >= 0) new Bond(m, a, b, c.existingType);
        CmdSketchBond bond(a, b, Bond::Double);
        ASSERT_TRUE(doc.ApplyCommand(bond));
        // Exactly one bond must remain: the request acts on the existing connection and does not
        // add a second bond beside it.
        ASSERT_EQ(a->GetNumBonds(), 1);
        Bond* made = a->GetBond(0);
        EXPECT_EQ(made->GetBondType(), c.expectedType);
        EXPECT_EQ(static_cast<Atom*>(made->GetAtom(0))->GetElementType(), c.expectedFirstElementOfBond);
    }
}

TEST_F(SketchFixture, SymmetryMapOfTheOneCellIsQuietDuringTheEditAndDirtyAfter)
{
    doc.SetUpdateHydrogens(false);
    auto addCell = [&] {
        auto* cell = new Cell3d(root);
        cell->EnableSymmetryMap(true);
        return cell;
    };
    Cell3d* cell = addCell();
    auto* m1 = new Molecule(cell);
    auto* m2 = new Molecule(cell);
    // The two atoms are created inside the argument list, in an order C++ leaves open. That does
    // no harm because each goes into a molecule of its own.
    CmdSketchBond inside(AddAtom(m1, 6, Point3d()), AddAtom(m2, 6, Point3d(1.5, 0, 0)), 1);
    ASSERT_TRUE(doc.ApplyCommand(inside));
    EXPECT_TRUE(cell->GetSymmetryMap()->IsDirty());
    // The map has to accept events again when the command returns, otherwise later changes in the
    // cell would not reach it.
    EXPECT_TRUE(cell->GetSymmetryMap()->AreEventsEnabled());

    Cell3d* other1 = addCell();
    Cell3d* other2 = addCell();
    // The root now holds three cells and the bond runs between two of them. Neither of those two
    // maps is expected to be marked, unlike the map in the first half, where one cell held both
    // atoms.
    CmdSketchBond across(AddAtom(new Molecule(other1), 6, Point3d()), AddAtom(new Molecule(other2), 6, Point3d()), 1);
    ASSERT_TRUE(doc.ApplyCommand(across));
    EXPECT_FALSE(other1->GetSymmetryMap()->IsDirty());
    EXPECT_FALSE(other2->GetSymmetryMap()->IsDirty());
}

TEST_F(SketchFixture, AtomsOutsideMoleculesAreBondedWithoutMovingContainers)
{
    doc.SetUpdateHydrogens(false);
    Atom3d* loose = AddAtom(root, 6, Point3d());
    auto* m = new Molecule(root);
    Atom3d* inside = AddAtom(m, 6, Point3d(1.5, 0, 0));
    CmdSketchBond bond(loose, inside, 1);
    ASSERT_TRUE(doc.ApplyCommand(bond));
    // The loose atom hangs directly on the root, so there is no container that could be merged.
    // The bond is made and both atoms keep their parents.
    EXPECT_EQ(loose->GetParent(), root);
    EXPECT_EQ(inside->GetParent(), m);
    EXPECT_TRUE(loose->IsBonded(inside));
}

// ------------------------------------------------------------------ hydrogens while growing

TEST_F(SketchFixture, GrowingKeepsHydrogensShownOrHiddenAsBefore)
{
    struct Case {
        const char* name;
        bool automatic;
        int hydrogens, shown;           // the first atom's hydrogens and how many are active
        int fromAfter, newAfter;        // hydrogen counts afterwards
        int activeAfter;                // active hydrogens afterwards, both atoms together
    };
    // With automatic hydrogens off, the state before decides: no hydrogens stay none, hidden ones
    // stay hidden, and a single shown one is enough to show all of them. With it on, both carbons
    // end up with three shown hydrogens whatever was there before. The count falls from four to
    // three because the new bond takes one valence.
    const Case cases[] = {
        {"all hidden, automatic off", false, 4, 0, 3, 3, 0},
        {"one shown, automatic off", false, 4, 1, 3, 3, 6},
        {"all shown, automatic off", false, 4, 4, 3, 3, 6},
        {"no hydrogens, automatic off", false, 0, 0, 0, 0, 0},
        {"all hidden, automatic on", true, 4, 0, 3, 3, 6},
        {"no hydrogens, automatic on", true, 0, 0, 3, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc local;
        // Hydrogens are switched off while the carbon is built, so the row alone decides how many
        // it has. The row's own setting is applied just before growing.
        local.SetUpdateHydrogens(false);
        CmdCreateAtom create(Point3d(), "C", 0, 1);
        ASSERT_TRUE(local.ApplyCommand(create));
        Atom3d* carbon = create.GetCreatedAtom();
        if (c.hydrogens) carbon->UpdateHydrogens(Atom::AllHydrogens);
        std::vector<Atom*> hs = HydrogensOf(carbon);
        // Hides the hydrogens from index shown onwards. With 4 hydrogens and 1 shown, numbers 1 to
        // 3 are deactivated and number 0 stays active.
        for (size_t i = size_t(c.shown); i < hs.size(); ++i) hs[i]->Deactivate(false);
        local.SetUpdateHydrogens(c.automatic);

        CmdSketchAtom grow(carbon, Point3d(0, 0, 2), "C", Bond::Single);
        ASSERT_TRUE(local.ApplyCommand(grow));
        std::vector<Atom*> fromHs = HydrogensOf(carbon), newHs = HydrogensOf(grow.GetCreatedAtom());
        EXPECT_EQ(int(fromHs.size()), c.fromAfter);
        EXPECT_EQ(int(newHs.size()), c.newAfter);
        EXPECT_EQ(CountActive(fromHs) + CountActive(newHs), c.activeAfter);
    }
}

// ------------------------------------------------------------------ running again

TEST_F(SketchFixture, ACommandRunAgainWorksOnTheTreeAsItIsNow)
{
    doc.SetUpdateHydrogens(false);
    CmdCreateAtom create(Point3d(), "C", 0, 1);
    ASSERT_TRUE(doc.ApplyCommand(create));
    Atom3d* firstRun = create.GetCreatedAtom();
    ASSERT_TRUE(doc.ApplyCommand(create));
    // The command reports the atom of its latest run; the atom of the first run stays in the tree
    // in its own molecule, which is why the second one is labelled 2.
    EXPECT_NE(create.GetCreatedAtom(), firstRun);
    EXPECT_EQ(create.GetCreatedAtom()->GetParent()->GetLabel(), "Molecule 2");

    CmdSketchAtom grow(firstRun, Point3d(2, 0, 0), "O", Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(grow));
    Atom3d* grown = grow.GetCreatedAtom();
    // Copied after the first run, so the copy takes over the created atom. It must keep reporting
    // that atom although the original runs again and its second atom is deleted.
    std::unique_ptr<Command> copy(grow.Copy());
    ASSERT_TRUE(doc.ApplyCommand(grow));
    EXPECT_NE(grow.GetCreatedAtom(), grown);
    // Each run grew another oxygen from the same carbon, so running again adds to the structure
    // and does not replace the earlier result.
    EXPECT_EQ(firstRun->GetNumBonds(), 2);
    delete grow.GetCreatedAtom();
    EXPECT_EQ(grow.GetCreatedAtom(), nullptr);   // gone, not dangling
    EXPECT_EQ(static_cast<CmdSketchAtom*>(copy.get())->GetCreatedAtom(), grown);

    // A failed run leaves no created atom (and, as every run of these commands, no message).
    delete firstRun;
    // The command still refers to the carbon just deleted. The run has to notice that and fail,
    // without following the old pointer.
    EXPECT_FALSE(doc.ApplyCommand(grow));
    EXPECT_EQ(grow.GetCreatedAtom(), nullptr);
    EXPECT_TRUE(grow.GetErrorMessage().IsEmpty());

    // Bonding again: the molecules are one already and the bond exists; nothing is duplicated.
    Atom3d* a = AddAtom(new Molecule(root), 6, Point3d());
    Atom3d* b = AddAtom(new Molecule(root), 6, Point3d(1.5, 0, 0));
    CmdSketchBond bond(a, b, Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(bond));
    // Snapshot of the tree after the first bonding. The second run has to reproduce it exactly,
    // including the parents of all nodes and the order of the bond's atoms.
    const std::string once = Structure(root);
    ASSERT_TRUE(doc.ApplyCommand(bond));
    EXPECT_EQ(Structure(root), once);
    EXPECT_TRUE(bond.GetErrorMessage().IsEmpty());
}

// ------------------------------------------------------------------ bad input

TEST_F(SketchFixture, BadInputFailsWithoutAMessageAndLeavesTheStructureAlone)
{
    // With automatic hydrogens on, a failing command that still regenerated hydrogens would show
    // up in the before and after texts.
    doc.SetUpdateHydrogens(true);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Atom3d* c1 = static_cast<Atom3d*>(Fixtures::FindAtom(ethanol, "C1"));
    Atom3d* loose = AddAtom(root, 6, Point3d(5, 5, 5));   // in no molecule
    Atom3d* doomed = AddAtom(new Molecule(root), 8, Point3d(9, 0, 0));
    // These two commands must be built while the atom still exists. Its molecule is deleted
    // afterwards and takes the atom with it, which leaves both commands referring to a vanished
    // atom.
    CmdSketchBond toVanished(c1, doomed, 1);
    CmdSketchAtom fromVanished(doomed, Point3d(), "C", 1);
    delete doomed->GetParent();

    // Every command deselects the tree first and keeps the deselection when it then fails (an
    // unknown element too); none sets a message, and nothing else changes.
    struct Case {
        const char* name;
        // Each row makes a new command when its turn comes; the caller owns it and puts it into a
        // unique_ptr. The lambdas capture by reference, so the atoms and prototype commands above
        // must outlive the loop.
        std::function<Command*()> make;
    };
    const Case cases[] = {
        {"bond to itself", [&] { return new CmdSketchBond(c1, c1, 1); }},
        {"bond to a vanished atom", [&] { return toVanished.Copy(); }},
        {"grow from a vanished atom", [&] { return fromVanished.Copy(); }},
        {"element number outside the table", [&] { return new CmdCreateAtom(Point3d(), "200", 0, 1); }},
        {"grown element outside the table", [&] { return new CmdSketchAtom(c1, Point3d(), "119", 1); }},
        {"unknown element symbol", [&] { return new CmdSketchAtom(c1, Point3d(), "Xx", 1); }},
        {"unknown element of a free atom", [&] { return new CmdCreateAtom(Point3d(), "Xx", 0, 1); }},
        {"parent that is not a molecule", [&] { return new CmdSketchAtom(loose, Point3d(), "C", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting the molecule in each round gives the command something to deselect. Without
        // it, the empty selection at the end would prove nothing.
        ethanol->Select(true);
        const std::string before = Structure(root);
        std::unique_ptr<Command> command(c.make());
        command->SetErrorMessage("from before");   // a run neither sets nor clears a message
        EXPECT_FALSE(doc.ApplyCommand(*command));
        EXPECT_EQ(command->GetErrorMessage(), "from before");
        EXPECT_EQ(Structure(root), before);
        EXPECT_FALSE(ethanol->IsSelected());
        EXPECT_TRUE(Selected(root).empty());
    }
}

TEST(SketchNoDocument, EveryCommandFailsWithoutATreeRoot)
{
    ChemDoc noRoot{ChemDoc::NoRoot()};
    CmdCreateAtom create(Point3d(), "C", 0, 1);
    // Null atoms are accepted by the constructors; it is Do() that fails.
    CmdSketchAtom grow(nullptr, Point3d(), "C", 1);
    CmdSketchBond bond(nullptr, nullptr, 1);
    for (Command* c : std::vector<Command*>{&create, &grow, &bond}) {
        // Do() is called directly, not through a document's ApplyCommand(), so that a null
        // document can be passed as well.
        EXPECT_FALSE(c->Do(&noRoot));
        EXPECT_FALSE(c->Do(nullptr));
    }
}

// ------------------------------------------------------------------ text forms

TEST(SketchText, AdaptersReadTheirWordsOrGiveNull)
{
    struct Case {
        const char* keyword;
        const char* text;
        bool made;
    };
    // CreateAtom takes an element and three coordinates, then optionally a hybridisation and a
    // display style. SketchAtom takes an object number, an element, three coordinates and
    // optionally a bond type; SketchBond takes two object numbers and optionally a bond type. Too
    // few or too many words give null. No document is involved, so a number such as 12 need not
    // belong to an existing object. Bond types are not one plain range: 6, 11 and 14 are accepted,
    // 7 and 15 are not.
    const Case cases[] = {
        {"CreateAtom", "C 0 0 0", true},
        {"CreateAtom", "N 1 2.5 -3 3 2", true},
        {"CreateAtom", "200 0 0 0", true},   // checked when it runs
        {"CreateAtom", "C 0 0", false},
        {"CreateAtom", "C 0 0 0 x", false},
        {"CreateAtom", "C 0 0 0 1 2 3", false},
        {"CreateAtom", "", false},
        {"SketchAtom", "12 O 1 0 0", true},
        {"SketchAtom", "0x0000000C000A0001 O 1 0 0 2", true},
        {"SketchAtom", "0 O 1 0 0", false},
        {"SketchAtom", "-3 O 1 0 0", false},
        {"SketchAtom", "0xZZ O 1 0 0", false},
        {"SketchAtom", "12 O 1 0", false},
        {"SketchBond", "12 13", true},
        {"SketchBond", "12 13 2", true},
        {"SketchBond", "12", false},
        {"SketchBond", "12 13 2 4", false},
        {"SketchBond", "12 13 double", false},
        {"SketchBond", "12 13 2147483648", false},   // no silent wrap-around
        {"SketchAtom", "12 O 1 0 0 -2147483649", false},
        {"CreateAtom", "N 1 2 3 99999999999 1", false},
        // Coordinates: finite and within 1e6 A of the origin.
        {"CreateAtom", "C 1e6 -1e6 0", true},
        {"CreateAtom", "C 1000001 0 0", false},
        {"CreateAtom", "C 0 1e308 0", false},
        {"CreateAtom", "C 0 0 inf", false},
        {"CreateAtom", "C nan 0 0", false},
        {"SketchAtom", "12 O 1 -2e6 0", false},
        {"SketchAtom", "12 O 1 0 NaN", false},
        // Enumerated values: hybridisation 0-12, atom display style 0-10, the named bond types.
        {"CreateAtom", "C 0 0 0 12 10", true},
        {"CreateAtom", "C 0 0 0 13", false},
        {"CreateAtom", "C 0 0 0 -1", false},
        {"CreateAtom", "C 0 0 0 99 1", false},
        {"CreateAtom", "C 0 0 0 2147483647", false},
        {"CreateAtom", "C 0 0 0 0 11", false},
        {"CreateAtom", "C 0 0 0 0 -1", false},
        {"CreateAtom", "C 0 0 0 0 99", false},
        {"SketchBond", "12 13 0", true},
        {"SketchBond", "12 13 11", true},
        {"SketchBond", "12 13 13", true},
        {"SketchBond", "12 13 -1", false},
        {"SketchBond", "12 13 7", false},
        {"SketchBond", "12 13 14", true},
        {"SketchBond", "12 13 15", false},
        {"SketchAtom", "12 O 1 0 0 6", true},
        {"SketchAtom", "12 O 1 0 0 12", true},
        {"SketchAtom", "12 O 1 0 0 15", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.text);
        CommandFactory factory = CommandRegistry::Find(c.keyword);
        ASSERT_NE(factory, nullptr);
        // The factory returns a new command that the caller owns, or null if the text cannot be
        // read. The unique_ptr frees it in both cases.
        std::unique_ptr<Command> command(factory(c.text));
        EXPECT_EQ(command != nullptr, c.made);
    }
    // A null text is refused like an unreadable one, so the factories must check the pointer
    // before reading.
    for (const char* keyword : {"CreateAtom", "SketchAtom", "SketchBond"})
        EXPECT_EQ(std::unique_ptr<Command>(CommandRegistry::Find(keyword)(nullptr)), nullptr) << keyword;
}

TEST(SketchBondContainers, AtomsUnderABareChainMergeWithoutTouchingTheFreedChain)
{
    ChemDoc doc;
    doc.SetUpdateHydrogens(false);
    // This chain hangs directly on the root, with no molecule above it, while the second chain
    // lies inside ethane. The merge has to work with a container that is not a molecule.
    auto* chainA = new Chain(doc.GetTreeRoot());
    auto* a = new Atom3d(chainA, 6);
    Molecule* ethane = Fixtures::AddEthane(doc, Point3d(5, 0, 0));
    auto* chainB = new Chain(ethane);
    auto* b = new Atom3d(chainB, 6);
    b->SetXYZ(Point3d(4, 0, 0));
    CmdSketchBond bond(a, b, Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(bond));   // the first container is merged away and deleted
    EXPECT_TRUE(a->IsBonded(b));
    // Asks for an ancestor and not for the direct parent, because a chain may lie between the atom
    // and the molecule it was moved into.
    EXPECT_TRUE(a->HasAncestor(ethane));
}

TEST(SketchText, AScriptSketchesByObjectNumbers)
{
    ChemDoc doc;
    doc.SetUpdateHydrogens(false);
    ScriptRunner runner(doc);
    std::ostringstream out;
    runner.RunLine("CreateAtom C 0 0 0", out);
    runner.RunLine("CreateAtom O 3 0 0", out);
    std::vector<Atom*> atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 2u);
    CString line;
    // The first atom is named by its decimal object number and the second by its full 64-bit
    // object id as 16 hexadecimal digits, so one line covers both spellings. The final 2 is the
    // bond type, expected as a double bond below.
    line.Format("SketchBond %u 0x%016llX 2", atoms[0]->GetOID(),
                static_cast<unsigned long long>(atoms[1]->GetObjectId().GetValue()));
    runner.RunLine(line.str(), out);
    // The script numbers its lines from 1 and the two CreateAtom lines came first, so the bond is
    // step 3.
    EXPECT_NE(out.str().find("step 3: Sketch Bond | ok"), std::string::npos) << out.str();
    ASSERT_TRUE(atoms[0]->IsBonded(atoms[1]));
    EXPECT_EQ(atoms[0]->FindBond(atoms[1])->GetBondType(), Bond::Double);
}
