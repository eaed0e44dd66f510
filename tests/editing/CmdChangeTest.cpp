// Changing elements, bond types and formal charges: valences against RDKit.
#include <gtest/gtest.h>

#include "editing/CmdChangeBondType.h"
#include "editing/CmdChangeElement.h"
#include "editing/CmdSketchAtom.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/StructureCheck.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Canonical SMILES does not depend on the order of atoms or bonds, so results can be compared as
// plain strings.
std::string Smiles(const Object* subtree) { return StructureCheck::CanonicalSmiles(subtree).str(); }

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// document. doc must be declared before root, which is initialised from it.
class ChangeFixture : public ::testing::Test {
protected:
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();

    // Makes a lone atom through the real command and returns it; the document owns it. EXPECT_TRUE
    // is used because the ASSERT macros only work in functions that return void.
    Atom3d* Free(const char* element, const Point3d& at = {})
    {
        CmdCreateAtom create(at, element, 0, 1);
        EXPECT_TRUE(doc.ApplyCommand(create));
        return create.GetCreatedAtom();
    }
    // Replaces the selection with the given nodes. Select(false) still selects the node, so the
    // old selection has to be cleared by the separate call first.
    void SelectOnly(std::initializer_list<TreeNode*> nodes)
    {
        root->UnSelect(true);
        for (TreeNode* n : nodes) n->Select(false);
    }
    std::vector<Object*> Selected() const { return Fixtures::SelectedObjects(root); }
    // Returns "none" when the atom has no label object. That keeps it apart from a label whose
    // text is empty, which is what an atom returned to zero charge has.
    CString ChargeLabel(const Atom* atom) const
    {
        Object* label = atom->FindDescendent(Veltrane::FilterType(AnnotationProperty::classType, Filter::Pass));
        return label ? label->GetLabel() : CString("none");
    }
};

} // namespace

// ------------------------------------------------------------------ CmdChangeElement

TEST_F(ChangeFixture, CarbonToOxygenInEthaneGivesEthanol)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    SelectOnly({c1});
    CmdChangeElement change("O");
    ASSERT_TRUE(doc.ApplyCommand(change));
    EXPECT_EQ(c1->GetElementType(), 8);
    EXPECT_EQ(c1->GetNumHydrogens(), 1);   // one of three hydrogens went
    EXPECT_EQ(c1->GetHybridization(), Atom::HybridizationPerceive);
    EXPECT_FALSE(c1->IsSelected());
    EXPECT_EQ(change.GetUpdateHint(), Command::HintContent | Command::HintSelection);
    EXPECT_EQ(Smiles(root), "CO");
    EXPECT_EQ(change.GetName(), "Change Element");
}

TEST_F(ChangeFixture, ElementChangesGiveSanitisableMolecules)
{
    // An element may be given by symbol or by atomic number, so "N" and "7" must agree. Hydrogens
    // follow the new valence: chlorine keeps none, and silicon gets three, which SMILES writes out
    // in brackets.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"N", "CN"}, {"7", "CN"}, {"S", "CS"}, {"Cl", "CCl"}, {"F", "CF"}, {"Si", "C[SiH3]"}, {"B", "BC"},
    };
    // Each case has its own document, because the SMILES is taken from the whole tree and would
    // otherwise include the molecules of earlier cases.
    for (const auto& [element, smiles] : cases) {
        ChemDoc one;
        Molecule* ethane = Fixtures::AddEthane(one);
        Fixtures::FindAtom(ethane, "C1")->Select(false);
        CmdChangeElement change(element);
        ASSERT_TRUE(one.ApplyCommand(change)) << element;
        EXPECT_EQ(Smiles(one.GetTreeRoot()), smiles) << element;
    }
}

TEST_F(ChangeFixture, SameElementLeavesTheAtomAlone)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    SelectOnly({c1});
    CmdChangeElement change("C");
    ASSERT_TRUE(doc.ApplyCommand(change));
    // An atom that is really changed loses its selection, as in the ethanol test. Here nothing
    // changed, so it stays selected and the hint lacks the selection bit.
    EXPECT_TRUE(c1->IsSelected());
    EXPECT_EQ(change.GetUpdateHint(), Command::HintContent);
}

TEST_F(ChangeFixture, BadElementsAndEmptySelectionsFailWithoutChange)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    // A number above 118, a negative number, an unknown symbol and an empty text are all refused,
    // and the atom keeps both its element and its selection.
    for (const char* element : {"119", "-1", "Qq", ""}) {
        SelectOnly({c1});
        CmdChangeElement change(element);
        EXPECT_FALSE(doc.ApplyCommand(change)) << element;
        EXPECT_EQ(c1->GetElementType(), 6);
        EXPECT_TRUE(c1->IsSelected());
    }
    // An empty selection is a failure for this command, whereas the formal charge command accepts
    // one.
    root->UnSelect(true);
    CmdChangeElement none("N");
    EXPECT_FALSE(doc.ApplyCommand(none));
    EXPECT_EQ(Smiles(root), "CC");
}

TEST_F(ChangeFixture, BecomingHydrogenDropsTheOtherHydrogensAndMakesBondsSingle)
{
    // Automatic hydrogens are switched off so that the hand-made bonding below is not adjusted
    // before the command runs.
    doc.SetUpdateHydrogens(false);
    Molecule* ethane = Fixtures::AddEthane(doc);
    auto* c1 = static_cast<Atom3d*>(Fixtures::FindAtom(ethane, "C1"));
    std::vector<Atom*> hs = Fixtures::HydrogensOf(c1);
    hs[0]->ChangeElement("C");   // C1 now has two carbons and two hydrogens
    c1->FindBond(hs[0])->SetBondType(Bond::Double);
    SelectOnly({c1, hs[1]});      // one of its hydrogens is selected too, and stays
    CmdChangeElement change("H");
    ASSERT_TRUE(doc.ApplyCommand(change));
    EXPECT_EQ(c1->GetElementType(), 1);
    // C1 starts with four bonds: to C2, to the new carbon and to two hydrogens. The selected
    // hydrogen stays and the unselected one is removed, which leaves three, and the double bond
    // among them has become single.
    EXPECT_EQ(c1->GetNumBonds(), 3);
    for (Bond* b : c1->GetBonds()) EXPECT_EQ(b->GetBondType(), Bond::Single);
}

TEST_F(ChangeFixture, MarkerIsReplacedByARealAtom)
{
    doc.SetUpdateHydrogens(false);
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Atom* c2 = Fixtures::FindAtom(ethane, "C2");
    // The marker gets a position, a style and two bonds of different types, so that it can be seen
    // below what the replacing atom takes over.
    auto* head = new Head(ethane);
    head->SetXYZ(Point3d(1, 2, 3));
    head->SetDisplayStyle(Atom::StyleCPK);
    c1->MakeBond(head, Bond::Double);
    c2->MakeBond(head, Bond::Single);
    SelectOnly({head});
    CmdChangeElement change("N");
    ASSERT_TRUE(doc.ApplyCommand(change));
    // The marker is replaced by a different object, so the old pointer is not used again and the
    // nitrogen is looked up by its atomic number.
    Atom* n = nullptr;
    for (Atom* a : Fixtures::AtomsOf(ethane))
        if (a->GetElementType() == 7) n = a;
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->IsA(Head::classType));
    EXPECT_EQ(n->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(n->GetDisplayStyle(), Atom::StyleCPK);
    ASSERT_EQ(n->GetNumBonds(), 2);
    // The bond partners are kept but the types are not: the former double bond to C1 is single as
    // well.
    for (Bond* b : n->GetBonds()) EXPECT_EQ(b->GetBondType(), Bond::Single);
    // Swapping one object for another changes the tree, so the structure hint joins the usual two.
    EXPECT_EQ(change.GetUpdateHint(), Command::HintContent | Command::HintSelection | Command::HintTreeStructure);
    EXPECT_EQ(root->GetNumDescendents(Head::classType), 0);
}

TEST_F(ChangeFixture, ChargeLabelsGoWordsStay)
{
    Atom3d* n = Free("N");
    // Only "+1" reads as a charge. A lone "+" has no number, so like the words it counts as the
    // user's own text and must survive.
    for (const char* text : {"+1", "two words", "+"}) {
        auto* label = new AnnotationProperty(n);
        label->SetLabel(text);
    }
    SelectOnly({n});
    CmdChangeElement change("O");
    ASSERT_TRUE(doc.ApplyCommand(change));
    std::vector<CString> left;
    ChildIterator it(n, AnnotationProperty::classType);
    while (Object* o = it.GetNext()) left.push_back(o->GetLabel());
    EXPECT_EQ(left, (std::vector<CString>{"two words", "+"}));
    EXPECT_TRUE(change.GetUpdateHint() & Command::HintTreeStructure);
}

TEST_F(ChangeFixture, MetalToCarbonTurnsDonorBondsSingle)
{
    doc.SetUpdateHydrogens(false);
    Atom3d* fe = Free("Fe");
    Atom3d* n = Free("N", Point3d(2, 0, 0));
    // Automatic updates are off, so the nitrogen is given its hydrogens explicitly before it is
    // joined to the iron.
    n->UpdateHydrogens(Atom::AllHydrogens);
    CmdSketchBond join(n, fe, Bond::DonorMetal);
    ASSERT_TRUE(doc.ApplyCommand(join));
    SelectOnly({fe});
    // Switched on only now, so that joining left the hydrogens alone and the element change
    // regenerates them. The new carbon has one single bond to nitrogen, and 4 - 1 leaves room for
    // three.
    doc.SetUpdateHydrogens(true);
    CmdChangeElement change("C");
    ASSERT_TRUE(doc.ApplyCommand(change));
    EXPECT_EQ(fe->FindBond(n)->GetBondType(), Bond::Single);
    EXPECT_EQ(fe->GetNumHydrogens(), 3);   // only the changed atom's hydrogens are regenerated
}

// ------------------------------------------------------------------ CmdChangeBondType

TEST_F(ChangeFixture, BondTypeSetAndHydrogensFollow)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Atom* c2 = Fixtures::FindAtom(ethane, "C2");
    Bond* cc = c1->FindBond(c2);
    // Set by hand to a value the double bond must reset to 0. It is set again before the triple
    // bond, which must leave it alone.
    c1->SetNumDonatedLonePairs(1);
    SelectOnly({cc});
    CmdChangeBondType toDouble(Bond::Double);
    EXPECT_TRUE(toDouble.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(toDouble));
    EXPECT_EQ(cc->GetBondType(), Bond::Double);
    EXPECT_EQ(c1->GetNumDonatedLonePairs(), 0);
    EXPECT_EQ(Smiles(root), "C=C");
    EXPECT_EQ(toDouble.GetUpdateHint(), Command::HintContent);

    c1->SetNumDonatedLonePairs(1);
    // The bond is still selected from the first step: changing its type does not clear the
    // selection, so the commands can follow one another without selecting again.
    CmdChangeBondType toTriple(Bond::Triple);
    ASSERT_TRUE(doc.ApplyCommand(toTriple));
    EXPECT_EQ(c1->GetNumDonatedLonePairs(), 1);   // a triple bond keeps them
    EXPECT_EQ(Smiles(root), "C#C");
    CmdChangeBondType toSingle(Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(toSingle));
    EXPECT_EQ(Smiles(root), "CC");
    EXPECT_EQ(toSingle.GetName(), "Change Bond Type");
}

TEST_F(ChangeFixture, BondTypeCycleAndHydrogenBonds)
{
    doc.SetUpdateHydrogens(false);
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = Fixtures::FindAtom(ethane, "C1");
    Bond* cc = c1->FindBond(Fixtures::FindAtom(ethane, "C2"));
    Bond* ch = c1->FindBond(Fixtures::HydrogensOf(c1).front());
    SelectOnly({cc, ch});
    // Type 0 asks for the next type instead of naming one. Starting from single, three runs give
    // amide, delocalized and single again.
    CmdChangeBondType cycle(0);
    for (int expected : {Bond::Amide, Bond::Delocalized, Bond::Single}) {
        ASSERT_TRUE(doc.ApplyCommand(cycle));
        EXPECT_EQ(cc->GetBondType(), expected);
        EXPECT_EQ(ch->GetBondType(), Bond::Single);   // bonds to hydrogen are left alone
    }
    // A double bond is not part of that cycle; stepping on from it leads to single.
    cc->SetBondType(Bond::Double);
    ASSERT_TRUE(doc.ApplyCommand(cycle));
    EXPECT_EQ(cc->GetBondType(), Bond::Single);
}

TEST_F(ChangeFixture, BondTypeRefusals)
{
    Molecule* ethane = Fixtures::AddEthane(doc);
    Bond* cc = Fixtures::FindAtom(ethane, "C1")->FindBond(Fixtures::FindAtom(ethane, "C2"));
    SelectOnly({cc});
    for (int type : {7, 99, -1}) {
        CmdChangeBondType bad(type);
        EXPECT_FALSE(doc.ApplyCommand(bad)) << type;
        EXPECT_EQ(cc->GetBondType(), Bond::Single);
    }
    // One selected atom gives neither a bond to change nor a pair to join, so the command is
    // unsuitable and also fails when applied.
    SelectOnly({Fixtures::FindAtom(ethane, "C1")});
    CmdChangeBondType lone(Bond::Double);
    EXPECT_FALSE(lone.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(lone));
}

TEST_F(ChangeFixture, JoiningTwoAtomsMergesTheirMolecules)
{
    doc.SetUpdateHydrogens(false);
    Atom3d* a = Free("C");
    Atom3d* b = Free("O", Point3d(1.4, 0, 0));
    // Each free atom sits in a molecule of its own. The molecule of b is remembered because it is
    // the one that survives: a moves over into it and the other molecule disappears.
    Molecule* mb = AtomUtils::FindParentMolecule(b);
    SelectOnly({a, b});
    CmdChangeBondType join(Bond::Single);
    EXPECT_TRUE(join.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(join));
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
    EXPECT_EQ(AtomUtils::FindParentMolecule(a), mb);
    EXPECT_TRUE(a->IsBonded(b));
}

TEST_F(ChangeFixture, JoiningIntoAMoleculeWithChainsWrapsTheOther)
{
    doc.SetUpdateHydrogens(false);
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    // Counted before the join, so that the test can expect exactly one more chain without knowing
    // how many the fixture builds.
    const int chains = peptide->GetNumDescendents(Chain::classType);
    ASSERT_GT(chains, 0);
    Atom* inPeptide = Fixtures::AtomsOf(peptide).front();
    Atom3d* free = Free("C", Point3d(20, 0, 0));
    SelectOnly({free, inPeptide});
    CmdChangeBondType join(Bond::Single);
    ASSERT_TRUE(doc.ApplyCommand(join));
    EXPECT_EQ(root->GetNumChildren(Molecule::classType), 1);
    EXPECT_EQ(peptide->GetNumDescendents(Chain::classType), chains + 1);
    // The loose atom is not hung directly under the peptide. It gets a residue inside a new chain,
    // so the peptide keeps its molecule, chain, residue, atom layering.
    ASSERT_TRUE(free->GetParent()->IsA(Residue::classType));
    TreeNode* chain = free->GetParent()->GetParent();
    EXPECT_TRUE(chain->IsA(Chain::classType));
    EXPECT_EQ(chain->GetParent(), peptide);
    EXPECT_TRUE(free->IsBonded(inPeptide));
}

// ------------------------------------------------------------------ CmdChangeFormalCharge

TEST_F(ChangeFixture, PositiveNitrogenGetsFourHydrogens)
{
    Atom3d* n = Free("N");
    SelectOnly({n});
    // Without the absolute flag the value is added to the present charge: 0 + 1 = 1. Positive
    // nitrogen takes four bonds, hence four hydrogens.
    CmdChangeFormalCharge plus(1);
    EXPECT_TRUE(plus.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(plus));
    EXPECT_EQ(n->GetFormalCharge(), 1);
    EXPECT_EQ(n->GetNumHydrogens(), 4);
    EXPECT_EQ(ChargeLabel(n), "+1");
    EXPECT_EQ(Smiles(root), "[NH4+]");
    EXPECT_EQ(plus.GetName(), "Change Formal Charge");

    // Added to the +1 from before, this gives 1 - 2 = -1, not -2, and negative nitrogen keeps two
    // hydrogens.
    CmdChangeFormalCharge minus(-2);
    ASSERT_TRUE(doc.ApplyCommand(minus));
    EXPECT_EQ(Smiles(root), "[NH2-]");
    EXPECT_EQ(ChargeLabel(n), "-1");
    EXPECT_EQ(n->GetNumDescendents(AnnotationProperty::classType), 1);   // one label, kept up to date
}

TEST_F(ChangeFixture, ChargeValues)
{
    // The charge is numerator over denominator. With absolute set it replaces the starting charge,
    // otherwise it is added to it.
    struct Case {
        int start;
        int numerator, denominator;
        bool absolute;
        Common::Rational expected;
        const char* label;
    };
    // The second row is a special case: a relative change of 0 clears the charge, so 2 becomes 0
    // and does not stay 2. The fourth is a plain sum, 1 - 3 = -2. The third shows that a fraction
    // is kept and labelled as "+1/2".
    const Case cases[] = {
        {-1, 1, 1, false, Common::Rational(0), ""},
        {2, 0, 1, false, Common::Rational(0), ""},
        {2, 1, 2, true, Common::Rational(1, 2), "+1/2"},
        {1, -3, 1, false, Common::Rational(-2), "-2"},
        {0, 20, 1, true, Common::Rational(20), "+20"},
        {0, -20, 1, true, Common::Rational(-20), "-20"},
    };
    doc.SetUpdateHydrogens(false);
    for (const Case& k : cases) {
        Atom3d* o = Free("O");
        o->SetFormalCharge(k.start);
        SelectOnly({o});
        CmdChangeFormalCharge change(k.numerator, k.denominator, k.absolute);
        ASSERT_TRUE(doc.ApplyCommand(change));
        EXPECT_EQ(o->GetFormalChargeRational(), k.expected) << k.label;
        // A charge of zero leaves a label object with empty text. Without any label object the
        // helper would return "none" and the first two rows would fail.
        EXPECT_EQ(ChargeLabel(o), k.label);
    }
}

TEST_F(ChangeFixture, ChargesTheModelCannotHoldChangeNothing)
{
    doc.SetUpdateHydrogens(false);
    Atom3d* a = Free("C");
    Atom3d* b = Free("C", Point3d(3, 0, 0));
    b->SetFormalCharge(30);
    // The carbon at 0 could take the 5 on its own. It must stay at 0 because the other atom
    // cannot, so the command has to check the whole selection before it changes anything.
    SelectOnly({a, b});
    CmdChangeFormalCharge tooMuch(5);   // 30 + 5 is beyond the model's range: neither changes
    EXPECT_FALSE(doc.ApplyCommand(tooMuch));
    EXPECT_EQ(a->GetFormalCharge(), 0);
    EXPECT_EQ(b->GetFormalCharge(), 30);
    CmdChangeFormalCharge zeroDenominator(1, 0, true);
    EXPECT_FALSE(doc.ApplyCommand(zeroDenominator));
    // Neither refused command may leave a trace, so the atom has not even been given an empty
    // label.
    EXPECT_EQ(ChargeLabel(a), "none");

    // With nothing selected the command succeeds and does nothing, unlike the element change
    // above.
    root->UnSelect(true);
    CmdChangeFormalCharge nothing(1);
    EXPECT_TRUE(doc.ApplyCommand(nothing));
}
