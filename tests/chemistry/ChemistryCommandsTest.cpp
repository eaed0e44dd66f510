// The chemistry tool, charge, hydrogen, clean-up and inversion commands: their choices of atoms,
// results, hints and edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/CmdCalcGasteiger.h"
#include "chemistry/CmdChemistry.h"
#include "chemistry/CmdClean.h"
#include "chemistry/CmdHydrogens.h"
#include "chemistry/CmdInvert.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/Clean3d.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;
using Fixtures::FindAtom;
using Fixtures::HydrogensOf;

namespace {

int CountHydrogens(const Object* subtree)
{
    int n = 0;
    for (Atom* a : Fixtures::AtomsOf(subtree)) n += a->IsHydrogen();
    return n;
}

// A feedback that reports an interruption from its n-th poll on.
class InterruptingFeedback : public Clean3dFeedback {
public:
    explicit InterruptingFeedback(int after) : after_(after) {}
    // The poll is counted before the comparison, so a limit of 1 interrupts at the very first
    // poll, while a limit of 3 lets two polls pass. Once reached, the interruption stays on.
    bool CheckInterrupted() override { return ++polls_ >= after_; }

private:
    int after_, polls_ = 0;
};

class InterruptingContext : public FeedbackContext {
public:
    explicit InterruptingContext(int after) : after_(after) {}
    // Each feedback starts with its own count of zero, so the limit applies afresh to every
    // feedback the context creates.
    Feedback* CreateFeedback() const override { return new InterruptingFeedback(after_); }
    // Hands on the limit alone, as the context itself counts nothing.
    FeedbackContext* Copy() const override { return new InterruptingContext(after_); }

private:
    int after_;
};

// Records the schedule CmdClean chooses, cleaning nothing.
class RecordingClean : public CmdClean {
public:
    using CmdClean::CmdClean;
    // Entries pile up over repeated runs, so the tests use a new instance for each schedule they
    // compare.
    std::vector<std::string> calls;

protected:
    // With this and CleanItAgain overridden, the steps leave the coordinates alone and only their
    // order is seen.
    void CleanIt(Clean3d&, bool prePass, Feedback*) override { calls.push_back(prePass ? "prepass" : "main"); }
    void CleanItAgain(Clean3d&, Feedback*) override { calls.push_back("again"); }
};

} // namespace

// ---------------------------------------------------------------- chemistry tools

TEST(ChemistryTools, ProtonationTreatsHeavyAtomsOnlyAndReportsAChange)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Atom* o = FindAtom(ethanol, "O");
    // Only hydrogens applicable: nothing to protonate, hint untouched.
    for (Atom* h : HydrogensOf(FindAtom(ethanol, "C1"))) h->Select(false);
    CmdChemistryProtonate onHydrogens;
    EXPECT_FALSE(doc.ApplyCommand(onHydrogens));
    EXPECT_EQ(onHydrogens.GetUpdateHint(), 0u);
    // Oxidation treats hydrogens too.
    CmdChemistryOxidize oxidize;
    EXPECT_TRUE(doc.ApplyCommand(oxidize));
    EXPECT_EQ(HydrogensOf(FindAtom(ethanol, "C1"))[0]->GetFormalCharge(), 1);
    // Without this the hydrogens would stay selected next to the oxygen and be part of the next
    // commands' input.
    doc.GetTreeRoot()->UnSelect(true);

    o->Select(false);
    // The hydroxyl oxygen starts uncharged with one hydrogen, so one protonation must leave it at
    // +1 with two.
    CmdChemistryProtonate protonate;
    ASSERT_TRUE(doc.ApplyCommand(protonate));
    EXPECT_EQ(protonate.GetUpdateHint(), Command::HintContent);
    EXPECT_EQ(o->GetFormalCharge(), 1);
    EXPECT_EQ(o->GetNumHydrogens(), 2);
    CmdChemistryDeprotonate deprotonate;
    // Two runs take the oxygen from +1 with two hydrogens to 0 with one, and then to -1 with none.
    // The third run below has no hydrogen left to remove and reports false. One command object
    // serves for all three, so it carries no state that blocks a repeat.
    ASSERT_TRUE(doc.ApplyCommand(deprotonate));
    ASSERT_TRUE(doc.ApplyCommand(deprotonate));
    EXPECT_EQ(o->GetFormalCharge(), -1);
    EXPECT_EQ(o->GetNumHydrogens(), 0);
    EXPECT_FALSE(doc.ApplyCommand(deprotonate));
}

TEST(ChemistryTools, AromatizeRunsPerMoleculeOnItsApplicableAtoms)
{
    ChemDoc doc;
    Molecule* benzene = Fixtures::AddBenzene(doc);
    // A second molecule without a ring stands beside the benzene, so the run has to cope with one
    // that offers nothing aromatic.
    Fixtures::AddEthanol(doc, Point3d(10, 0, 0));
    CmdChemistryAromatize aromatize;
    ASSERT_TRUE(doc.ApplyCommand(aromatize));
    EXPECT_EQ(aromatize.GetUpdateHint(), Command::HintContent);
    // Bonds with a hydrogen at either end are skipped, which leaves the carbon-carbon bonds of the
    // ring. Each of those has to be aromatic.
    for (Bond* bond : Fixtures::BondsOf(benzene))
        if (!bond->GetAtom(0)->IsA(ClassTypes::Atom) || static_cast<Atom*>(bond->GetAtom(0))->IsHydrogen() ||
            static_cast<Atom*>(bond->GetAtom(1))->IsHydrogen())
            continue;
        else
            EXPECT_EQ(bond->GetBondType(), Bond::Aromatic);
    // Atoms outside any molecule: nothing to perceive.
    ChemDoc loose;
    // Passing the root as parent puts the atom into the document's tree, so no pointer needs to be
    // kept.
    new Atom3d(loose.GetTreeRoot(), 6);
    CmdChemistryAromatize none;
    EXPECT_FALSE(loose.ApplyCommand(none));
}

TEST(ChemistryTools, OxidationStatesAreSetAndLabelledOnlyWhereTheyChange)
{
    // Reading stops after the first number, so "-2 5" gives -2. A word that is not a number still
    // makes a command, with state 0, while empty text makes none. The state in the last row is
    // never compared.
    struct Case {
        const char* text;
        bool made;
        int state;
    } cases[] = {{"3", true, 3}, {"-2 5", true, -2}, {"three", true, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<Command> command(CmdChangeOxidationState::Create(c.text));
        ASSERT_EQ(command != nullptr, c.made) << c.text;
        if (command) {
            EXPECT_EQ(static_cast<CmdChangeOxidationState*>(command.get())->GetOxidationState(), c.state);
        }
    }
    EXPECT_EQ(CmdChangeOxidationState::Create(nullptr), nullptr);

    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Atom* c1 = FindAtom(ethanol, "C1");
    Atom* c2 = FindAtom(ethanol, "C2");
    // C2 already has the state the command will set, so of the two selected atoms only C1 changes.
    // The missing label on C2 then shows that labels follow changes, not the selection.
    c2->SetOxidationState(2);
    CmdChangeOxidationState two(2);
    EXPECT_FALSE(two.IsSuitable(&doc));   // nothing selected
    c1->Select(false);
    c2->Select(false);
    ASSERT_TRUE(two.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(two));
    EXPECT_EQ(c1->GetOxidationState(), 2);
    auto labels = [](const Atom* a) {
        std::vector<AnnotationProperty*> out;
        for (AnnotationProperty* l : Descendants<AnnotationProperty>(a)) out.push_back(l);
        return out;
    };
    // An ASSERT, because the next two checks index the first label and must not run on an empty
    // list.
    ASSERT_EQ(labels(c1).size(), 1u);
    // A positive state is written with its sign.
    EXPECT_EQ(labels(c1)[0]->GetLabel(), "+2");
    EXPECT_EQ(labels(c1)[0]->GetColor(), Common::Color::FromBytes(0, 255, 0, 255));
    EXPECT_TRUE(labels(c2).empty());
    // Both carbons are still selected, and the command for state 2 was suitable with that
    // selection, so the refusal is due to the value 9 alone.
    CmdChangeOxidationState invalid(9);
    EXPECT_FALSE(invalid.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(invalid));
}

TEST(ChemistryTools, HybridizationFactoryAndCoordinationRule)
{
    // The rows show that case and surrounding blanks are ignored, that "perceive" means the same
    // as 12, and that 13 and "sp4" lie just outside what is accepted.
    struct Case {
        const char* text;
        int value;   // -1: no command
    } cases[] = {{"sp2", 2}, {"SP3", 3}, {" sp ", 1}, {"12", 12}, {"perceive", 12}, {"13", -1}, {"sp4", -1}, {"", -1}};
    for (const Case& c : cases) {
        std::unique_ptr<Command> command(CmdHybridization::Create(c.text));
        if (c.value < 0) {
            EXPECT_EQ(command, nullptr) << c.text;
        } else {
            ASSERT_NE(command, nullptr) << c.text;
            EXPECT_EQ(static_cast<CmdHybridization*>(command.get())->GetHybridization(), c.value) << c.text;
        }
    }
    EXPECT_EQ(std::unique_ptr<Command>(CmdHybridization::Create(nullptr)), nullptr);

    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = FindAtom(ethane, "C1");
    c1->Select(false);
    CmdHybridization sp(Atom::HybridizationSp);   // one heavy neighbour: sp is allowed
    ASSERT_TRUE(sp.IsSuitable(&doc));
    EXPECT_TRUE(doc.ApplyCommand(sp));
    EXPECT_EQ(c1->GetHybridization(), Atom::HybridizationSp);
    EXPECT_TRUE(c1->HasProperty("__H__"));

    // Refused by the coordination test, the mark stays and later changes regenerate hydrogens.
    ChemDoc crowded;
    auto* m = new Molecule(crowded.GetTreeRoot());
    auto* centre = new Atom3d(m, 6);
    // Three carbons at 0, 2.1 and 4.2 radians stand about 120 degrees apart around the centre. All
    // are raised by 0.3 to the same side, so the centre is a flat pyramid with room for one more
    // neighbour.
    for (int i = 0; i < 3; ++i) {
        auto* n = new Atom3d(m, 6);
        n->SetXYZ(Point3d(std::cos(2.1 * i) * 1.5, std::sin(2.1 * i) * 1.5, 0.3));
        centre->MakeBond(n);
    }
    centre->UpdateHydrogens(Atom::AllHydrogens);
    ASSERT_EQ(centre->GetNumHydrogens(), 1);
    centre->Select(false);
    // The centre has three heavy neighbours, where the ethane carbon above had one, and that is
    // too many for sp.
    CmdHybridization refused(Atom::HybridizationSp);
    EXPECT_FALSE(crowded.ApplyCommand(refused));
    EXPECT_TRUE(centre->HasProperty("__H__"));
    // Removing the hydrogen by hand means that the final count of 1 can only come from the next
    // command.
    for (Atom* h : HydrogensOf(centre)) delete h;
    CmdHybridization allowed(Atom::HybridizationSp3);
    EXPECT_TRUE(crowded.ApplyCommand(allowed));
    EXPECT_EQ(centre->GetNumHydrogens(), 1);
}

// ---------------------------------------------------------------- charges and radii

TEST(Charges, GasteigerChargesPerMoleculeAndRadii)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    CmdCalcGasteiger gasteiger;
    ASSERT_TRUE(gasteiger.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(gasteiger));
    // Oxygen draws electrons from its neighbours, so its charge must be clearly negative. The
    // bound leaves room for small differences in the method.
    EXPECT_LT(FindAtom(ethanol, "O")->GetPartialCharge(), -0.3);
    double total = 0.0;
    for (Atom* a : Fixtures::AtomsOf(ethanol)) total += a->GetPartialCharge();
    // Ethanol is neutral and charge is only shifted between its atoms, so the sum must vanish up
    // to rounding.
    EXPECT_NEAR(total, 0.0, 1e-6);

    // The table is reached through a static accessor and does not belong to the document, so a
    // radius changed here outlives `doc`.
    ElementFactory* table = ElementFactory::GetElementFactory();
    CmdSetElementVDWRadius none(0, 2.0f), carbon(6, 2.25f), negative(6, -1.0f), nan(6, NAN);
    EXPECT_FALSE(carbon.Do(nullptr));
    // Atomic number 0 is accepted but changes nothing, so the hint, not the result, tells whether
    // a radius was set.
    EXPECT_TRUE(doc.ApplyCommand(none));
    EXPECT_EQ(none.GetUpdateHint(), 0u);
    EXPECT_TRUE(doc.ApplyCommand(carbon));
    EXPECT_EQ(carbon.GetUpdateHint(), Command::HintElementRadius);
    EXPECT_FLOAT_EQ(table->FindElementByAtomicNumber(6)->GetVDWRadius(), 2.25f);
    EXPECT_FALSE(doc.ApplyCommand(negative));
    EXPECT_FALSE(doc.ApplyCommand(nan));
    // Still the value from the accepted command: the two refused ones did not write to the table.
    EXPECT_FLOAT_EQ(table->FindElementByAtomicNumber(6)->GetVDWRadius(), 2.25f);
    EXPECT_FALSE(carbon.IsUndoable());
    // Puts the shared radii back for later tests. The checks since the change are EXPECTs, which
    // do not leave the test early, so this line is reached even when one of them fails.
    table->Reset();
}

TEST(BondsFrom3D, SelectedResiduesOnlyAndBadInput)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    std::vector<Residue*> residues;
    for (Residue* r : Descendants<Residue>(peptide)) residues.push_back(r);
    // Has to stop the test on failure, since the residues are indexed from here on.
    ASSERT_EQ(residues.size(), 3u);
    residues[0]->Select(false);
    CmdCalculateBonds3D perceive;
    ASSERT_TRUE(doc.ApplyCommand(perceive));
    // Looks at every bond of the residue's atoms, so a double bond leading into a neighbouring
    // residue would count as well.
    auto doubleIn = [](const Residue* r) {
        for (Atom* a : Fixtures::AtomsOf(r))
            for (Bond* b : a->GetBonds())
                if (b->GetBondType() == Bond::Double) return true;
        return false;
    };
    EXPECT_TRUE(doubleIn(residues[0]));
    EXPECT_TRUE(doubleIn(residues[1]));   // the tripeptide's C=O are double already

    // Ten thousand atoms within 1 A and atoms at one point: bonded within each atom's room.
    ChemDoc heap;
    auto* m = new Molecule(heap.GetTreeRoot());
    // Each coordinate stays within 0.5 of zero, so all atoms fit into a cube with an edge of 1.
    // The different step factors scatter them without random numbers, which keeps the test
    // repeatable.
    for (int i = 0; i < 10000; ++i) {
        auto* a = new Atom3d(m, 6);
        a->SetXYZ(Point3d(0.5 * std::sin(i * 1.1), 0.5 * std::cos(i * 0.7), 0.5 * std::sin(i * 0.3)));
    }
    for (int i = 0; i < 3; ++i) new Atom3d(m, 8);   // all at the origin
    CmdCalculateBonds3D all;
    EXPECT_TRUE(heap.ApplyCommand(all));
    // Every carbon has far more than four others within bonding distance, so distance alone cannot
    // keep the count this low. The command has to limit the bonds of each atom.
    for (Atom* a : Fixtures::AtomsOf(m)) EXPECT_LE(a->GetNumBonds(), 4);
}

TEST(BondsFrom3D, AMoleculeRDKitRefusesIsLeftAndTheNextIsTreated)
{
    ChemDoc doc;
    // Created before the benzene, so that a run which gave up at the first refusal would never
    // reach the second molecule.
    auto* bad = new Molecule(doc.GetTreeRoot());
    auto* carbon = new Atom3d(bad, 6);
    std::vector<Bond*> bonds;
    // Five hydrogens at steps of 1.25 radians nearly close a circle around the carbon, lying
    // alternately above and below the plane. Five aromatic bonds on a carbon outside any ring make
    // no valid structure.
    for (int i = 0; i < 5; ++i) {
        auto* h = new Atom3d(bad, 1);
        h->SetXYZ(Point3d(std::cos(1.25 * i) * 1.1, std::sin(1.25 * i) * 1.1, i % 2 ? 0.4 : -0.4));
        bonds.push_back(carbon->MakeBond(h, Bond::Aromatic));
    }
    Molecule* benzene = Fixtures::AddBenzene(doc, Point3d(20, 0, 0));
    // Every bond is reset to single, so the double bonds counted at the end must come from the
    // command.
    for (Bond* b : Fixtures::BondsOf(benzene)) b->SetBondType(Bond::Single);
    CmdCalculateBonds3D perceive;
    EXPECT_TRUE(doc.ApplyCommand(perceive));
    for (Bond* b : bonds) EXPECT_EQ(b->GetBondType(), Bond::Aromatic);
    int doubles = 0;
    for (Bond* b : Fixtures::BondsOf(benzene)) doubles += b->GetBondType() == Bond::Double;
    // Six ring carbons with alternating bonds have three double bonds, so the ring is written with
    // single and double bonds and not with the aromatic type.
    EXPECT_EQ(doubles, 3);
}

// ---------------------------------------------------------------- hydrogens

TEST(Hydrogens, FactoryWords)
{
    // Unknown or empty text gives the same operation and set as "add". Only the joined spelling
    // picks the polar set: "ADDPOLAR" gives 0, while "add polar" gives 2.
    struct Case {
        const char* text;
        int operation, set;
    } cases[] = {{"add", 1, 2},        {"ADDPOLAR", 1, 0}, {"AddChiral", 5, 2}, {"show", 3, 2},
                 {"delete", 2, 2},     {"hide", 4, 2},     {"addtoallatoms", 6, 2}, {" add", 1, 2},
                 {"add polar", 1, 2},  {"remove", 1, 2},   {"", 1, 2}};
    for (const Case& c : cases) {
        // Every row yields a command, even the empty text, so the pointer is used without a null
        // check.
        std::unique_ptr<Command> command(CmdHydrogens::Create(c.text));
        auto* h = static_cast<CmdHydrogens*>(command.get());
        EXPECT_EQ(h->GetOperation(), c.operation) << c.text;
        EXPECT_EQ(h->GetHydrogenSet(), c.set) << c.text;
        EXPECT_EQ(h->GetUpdateHint(), Command::HintContent);
    }
    EXPECT_EQ(CmdHydrogens(6, 2).GetName(), "");
    EXPECT_EQ(CmdHydrogens(5, 2).GetName(), "Add Hydrogens");
}

TEST(Hydrogens, RemoveBySetAndKeepMarks)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Atom* c1 = FindAtom(ethanol, "C1");
    // Marked by hand on an atom that the polar removal will not touch. C1 keeps its three
    // hydrogens below and still loses the mark, so clearing does not depend on losing a hydrogen.
    c1->SetProperty("__H__", 1L);
    CmdHydrogens polar(CmdHydrogens::Remove, Atom::PolarHydrogens);
    ASSERT_TRUE(polar.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(polar));
    EXPECT_EQ(FindAtom(ethanol, "O")->GetNumHydrogens(), 0);
    EXPECT_EQ(c1->GetNumHydrogens(), 3);
    EXPECT_FALSE(c1->HasProperty("__H__"));
    EXPECT_EQ(polar.GetUpdateHint(), Command::HintContent | Command::HintTreeStructure);

    // A selected hydrogen on carbon: kept with set 0, removed with set 1.
    Atom* h = HydrogensOf(c1)[0];
    h->Select(false);
    CmdHydrogens keep(CmdHydrogens::Remove, Atom::PolarHydrogens);
    EXPECT_FALSE(doc.ApplyCommand(keep));
    CmdHydrogens carbon(CmdHydrogens::Remove, Atom::CarbonHydrogens);
    EXPECT_TRUE(doc.ApplyCommand(carbon));
    // All three hydrogens of C1 belong to the carbon set, yet only the selected one goes: the
    // selection narrows the set.
    EXPECT_EQ(c1->GetNumHydrogens(), 2);
}

TEST(Hydrogens, AddShowHideAndSeeds)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // Taken while nothing has been removed, for comparison after hydrogens have been deleted and
    // added again.
    const int all = CountHydrogens(ethanol);
    CmdHydrogens hide(CmdHydrogens::Hide, Atom::AllHydrogens);
    ASSERT_TRUE(hide.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(hide));
    EXPECT_TRUE(doc.GetHideHydrogens());
    // Hidden hydrogens are inactive but still listed among the atoms, so one comparison covers
    // both kinds: heavy atoms active, hydrogens not.
    for (Atom* a : Fixtures::AtomsOf(ethanol)) EXPECT_EQ(a->IsActive(), !a->IsHydrogen());
    // With every hydrogen already hidden there is nothing left for the command to do.
    EXPECT_FALSE(hide.IsSuitable(&doc));
    CmdHydrogens show(CmdHydrogens::Show, Atom::AllHydrogens);
    ASSERT_TRUE(doc.ApplyCommand(show));
    EXPECT_FALSE(doc.GetHideHydrogens());
    EXPECT_FALSE(doc.ApplyCommand(show));   // all shown: nothing to do

    // Adding polar hydrogens re-activates those of O, not those of carbon.
    ASSERT_TRUE(doc.ApplyCommand(hide));
    // The hydrogens exist but are inactive after the hide, so adding here means waking those in
    // the set and leaving the others.
    CmdHydrogens polar(CmdHydrogens::Add, Atom::PolarHydrogens);
    ASSERT_TRUE(doc.ApplyCommand(polar));
    EXPECT_TRUE(HydrogensOf(FindAtom(ethanol, "O"))[0]->IsActive());
    EXPECT_FALSE(HydrogensOf(FindAtom(ethanol, "C1"))[0]->IsActive());

    // Hidden atom that had none: all new hydrogens hidden.
    for (Atom* h : HydrogensOf(FindAtom(ethanol, "C2"))) delete h;
    FindAtom(ethanol, "C2")->SetInvisible(false);
    FindAtom(ethanol, "C2")->Select(false);
    CmdHydrogens add;
    ASSERT_TRUE(doc.ApplyCommand(add));
    // The total is back at its starting value. The inactive hydrogens of C1 are still counted, and
    // C2 has regained the two it lost.
    EXPECT_EQ(CountHydrogens(ethanol), all);
    for (Atom* h : HydrogensOf(FindAtom(ethanol, "C2"))) EXPECT_FALSE(h->IsVisible());

    // Seeds: drawn once, on the first run, in sequence; kept by copies.
    CmdHydrogens::SetDefaultSeed(0);
    // Both commands are made before either runs. The seed reads 0 until then, so drawing it
    // belongs to the run and not to construction.
    CmdHydrogens first, second;
    EXPECT_EQ(first.GetSeed(), 0u);
    doc.ApplyCommand(first);
    doc.ApplyCommand(second);
    EXPECT_NE(first.GetSeed(), 0u);
    EXPECT_NE(first.GetSeed(), second.GetSeed());
    // Copied after the run, so the copy carries the drawn seed, and applying it does not draw
    // another.
    std::unique_ptr<Command> copy(first.Copy());
    doc.ApplyCommand(*copy);
    EXPECT_EQ(static_cast<CmdHydrogens*>(copy.get())->GetSeed(), first.GetSeed());
}

TEST(Hydrogens, HeteroHydrogensJoinTheHetatmGroupAndChainsGetPdbNames)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    // The group starts with no members, so whatever it holds later was put there by the commands.
    auto* group = new NamedCollection(peptide, "Hetatm");
    auto* water = new Atom3d(peptide, 8);
    // Far away from the peptide, so that its surroundings do not affect the hydrogens given to the
    // water.
    water->SetXYZ(Point3d(20, 20, 20));
    water->SetProperty("__HET__", 1L);
    CmdHydrogens add;
    ASSERT_TRUE(doc.ApplyCommand(add));
    // The new hydrogens are marked like their oxygen before the second run, which then meets atoms
    // that already have both the mark and their full number of hydrogens.
    for (Atom* h : HydrogensOf(water)) h->SetProperty("__HET__", 1L);
    CmdHydrogens again;
    ASSERT_TRUE(doc.ApplyCommand(again));
    // The count equals the water's two hydrogens after two runs, so the repeated run adds no
    // duplicates.
    EXPECT_EQ(group->GetNumMembers(), 2);
    std::vector<std::string> names;
    for (Residue* r : Descendants<Residue>(peptide))
        if (r->GetLabel() == "ALA")
            for (Atom* a : Fixtures::AtomsOf(r))
                if (a->IsHydrogen()) names.push_back(a->GetLabel().GetString());
    // Sorted so that the comparison does not depend on the order in which the atoms were created.
    std::sort(names.begin(), names.end());
    // Two hydrogens on the nitrogen, one on the alpha carbon and three on the methyl group, named
    // as in PDB files.
    EXPECT_EQ(names, (std::vector<std::string>{"H1", "H2", "HA", "HB1", "HB2", "HB3"}));
}

// ---------------------------------------------------------------- clean-up

TEST(CleanUp, SchedulesAndScopes)
{
    ChemDoc doc;
    Molecule* first = Fixtures::AddEthanol(doc);
    Molecule* second = Fixtures::AddEthanol(doc, Point3d(10, 0, 0));
    // This molecule keeps its energy and has no error in both runs, so the difference between the
    // two schedules comes from `first` alone.
    second->SetProperty(Clean3d::kEnergyProperty, 1.0);
    RecordingClean byMolecule(1000, false, true);
    ASSERT_TRUE(doc.ApplyCommand(byMolecule));
    EXPECT_EQ(byMolecule.calls, (std::vector<std::string>{"prepass", "main"}));
    // Set by hand, because the overridden steps do no cleaning. With an energy and an error code
    // present, the schedule opens with "again" in place of "prepass".
    first->SetProperty(Clean3d::kEnergyProperty, 1.0);
    first->SetProperty(Clean3d::kErrorProperty, 3L);
    RecordingClean again(1000, false, true);
    ASSERT_TRUE(doc.ApplyCommand(again));
    EXPECT_EQ(again.calls, (std::vector<std::string>{"again", "main"}));

    // From the factory: the visible system as a whole, the unselected atoms held.
    std::unique_ptr<Command> made(CmdClean::Create("anything"));
    EXPECT_EQ(static_cast<CmdClean*>(made.get())->GetNumberOfIterations(), 1000);
    EXPECT_EQ(made->WantsCheckpoint(), 1);
    EXPECT_EQ(made->GetName(), "Clean");
    Atom* o = FindAtom(second, "O");
    // One reference atom is taken from the other molecule and one from the molecule being cleaned,
    // so that both are shown to be held.
    const Point3d held = FindAtom(first, "O")->GetXYZ();
    const Point3d displaced = o->GetXYZ() + Point3d(0.3, 0.3, 0.0);
    const Point3d c2 = FindAtom(second, "C2")->GetXYZ();
    o->SetXYZ(displaced);
    o->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(*made));
    // Compared exactly: a held atom may not move at all, not even by a rounding error.
    EXPECT_EQ(FindAtom(first, "O")->GetXYZ(), held);
    EXPECT_EQ(FindAtom(second, "C2")->GetXYZ(), c2);
    // The oxygen was pushed about 0.42 away from its place. The check asks only that it moved
    // noticeably from there, not where it ended up.
    EXPECT_GT((o->GetXYZ() - displaced).Length(), 0.05);
}

TEST(CleanUp, InterruptionWaitCursorAndContexts)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Fixtures::AddEthanol(doc, Point3d(10, 0, 0));
    // Bends the molecule out of shape, so that the clean-up has work to do when the interruption
    // comes.
    FindAtom(ethanol, "O")->SetXYZ(Point3d(1.6, 0.3, 0.4));
    CmdClean clean(1000, false, false);
    // With a limit of 1 the first poll already asks the run to stop.
    InterruptingContext context(1);
    clean.AttachFeedbackContext(&context);
    CmdClean copy(clean);
    // Copy construction gives the copy a context of its own, while the assignment below leaves the
    // target with none.
    EXPECT_NE(copy.GetFeedbackContext(), clean.GetFeedbackContext());
    CmdClean target;
    target = clean;
    EXPECT_EQ(target.GetFeedbackContext(), nullptr);
    // An interrupted run still reports success, as part of the work has been done.
    ASSERT_TRUE(doc.ApplyCommand(clean));
    // Interrupted after the first round of the first molecule: the second is untouched.
    EXPECT_TRUE(ethanol->HasProperty(Clean3d::kEnergyProperty));
    int cleanedMolecules = 0;
    for (Molecule* m : Descendants<Molecule>(doc.GetTreeRoot())) cleanedMolecules += m->HasProperty(Clean3d::kEnergyProperty);
    // Exactly one of the two molecules carries an energy, so the interruption also ended the loop
    // over molecules.
    EXPECT_EQ(cleanedMolecules, 1);

    ChemDoc big;
    // The two documents sit on either side of the limit: size 501 shows the wait cursor, and size
    // 500 does not.
    Fixtures::AddSyntheticSystem(big, 501, 501);
    CmdClean wait;
    EXPECT_TRUE(wait.DisplayWaitCursor(&big));
    ChemDoc small;
    Fixtures::AddSyntheticSystem(small, 500, 500);
    EXPECT_FALSE(wait.DisplayWaitCursor(&small));
}

TEST(CleanUp, BadInputLeavesCoordinatesAlone)
{
    ChemDoc doc;
    auto* m = new Molecule(doc.GetTreeRoot());
    auto* a = new Atom3d(m, 6);
    auto* b = new Atom3d(m, 6);
    // A bond between two atoms at the same point has no direction along which a force could
    // separate them.
    a->MakeBond(b);   // both at the origin
    CleanAtoms clean;
    clean.SetApplyTo(m);
    EXPECT_FALSE(clean.Clean(nullptr));
    EXPECT_EQ(clean.GetError(), Clean3d::ErrorOverlap);
    // The error is also stored on the molecule as a number, where it can be read after the
    // cleaning object is gone.
    long code = 0;
    EXPECT_TRUE(m->GetProperty(Clean3d::kErrorProperty, code));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(b->GetXYZ(), Point3d());

    // An element without force-field parameters.
    ChemDoc odd;
    auto* n = new Molecule(odd.GetTreeRoot());
    auto* x = new Atom3d(n, 118);
    auto* y = new Atom3d(n, 6);
    // Placed well apart, so that this failure cannot be the overlap error from above.
    y->SetXYZ(Point3d(2.5, 0, 0));
    x->MakeBond(y);
    const Point3d before = y->GetXYZ();
    CleanAtoms none;
    none.SetApplyTo(n);
    EXPECT_FALSE(none.Clean(nullptr));
    // Only the presence of an error is required, not a particular code.
    EXPECT_NE(none.GetError(), Clean3d::NoError);
    EXPECT_EQ(y->GetXYZ(), before);
}

// ---------------------------------------------------------------- inversion

TEST(Inversion, MoleculesAreMirroredBeforeBondsAreTurned)
{
    ChemDoc doc;
    auto* m = new Molecule(doc.GetTreeRoot());
    auto* a = new Atom3d(m, 6);
    auto* b = new Atom3d(m, 6);
    a->SetXYZ(Point3d(0, 0, -1.0));
    b->SetXYZ(Point3d(0, 0, 3.0));   // centre z = 1
    Bond* bond = a->MakeBond(b, Bond::Double);
    // Molecule and bond are both selected, so the test shows which one gives the menu its text.
    m->Select(false);
    bond->Select(false);
    CmdInvert invert;
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Molecule(s)");
    ASSERT_TRUE(doc.ApplyCommand(invert));
    // Mirroring through the centre at z = 1 takes 3 to 2 * 1 - 3 = -1, the place where the other
    // atom stood.
    EXPECT_EQ(b->GetXYZ(), Point3d(0, 0, -1.0));
}

TEST(Inversion, ADoubleBondTurnsItsSmallerSide)
{
    // C1(H,H)=C2(C3,C4): a's side (C1 and its two hydrogens) turns half about the bond.
    ChemDoc doc;
    auto* m = new Molecule(doc.GetTreeRoot());
    // Here `z` is the atomic number and not a coordinate: every atom lies in the plane z = 0.
    auto make = [&](double x, double y, int z) {
        auto* atom = new Atom3d(m, z);
        atom->SetXYZ(Point3d(x, y, 0));
        return atom;
    };
    Atom3d *c1 = make(0, 0, 6), *c2 = make(1.34, 0, 6);
    Atom3d *h1 = make(-0.5, 0.9, 1), *h2 = make(-0.5, -0.9, 1);
    // C5 decides which side is smaller. C1 with its hydrogens makes three atoms, and C2, C3 and C4
    // would make three as well, so C5 brings the other side to four.
    Atom3d *c3 = make(2.0, 1.2, 6), *c4 = make(2.0, -1.2, 6), *c5 = make(3.4, 1.2, 6);
    Bond* bond = c1->MakeBond(c2, Bond::Double);
    c1->MakeBond(h1);
    c1->MakeBond(h2);
    c2->MakeBond(c3);
    c2->MakeBond(c4);
    c3->MakeBond(c5);
    bond->Select(false);
    CmdInvert invert;
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Bond(s)");
    ASSERT_TRUE(doc.ApplyCommand(invert));
    // Half a turn about the bond, which runs along the x axis, changes the sign of y, so the two
    // hydrogens trade places. The tolerance allows for rounding in the rotation.
    EXPECT_NEAR((h1->GetXYZ() - Point3d(-0.5, -0.9, 0)).Length(), 0.0, 1e-9);
    // Exact, because the larger side must not be moved at all.
    EXPECT_EQ(c3->GetXYZ(), Point3d(2.0, 1.2, 0));
    // Single, triple and ring bonds are left alone.
    bond->SetBondType(Bond::Single);
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert");
    const Point3d kept = h1->GetXYZ();
    // Returns true although nothing turns, so the position has to be compared to see that the bond
    // was left alone.
    ASSERT_TRUE(doc.ApplyCommand(invert));
    EXPECT_EQ(h1->GetXYZ(), kept);
}

TEST(Inversion, StereocentreRulesAndChiralityCodes)
{
    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    Atom* c1 = FindAtom(ethane, "C1");
    c1->SetHybridization(Atom::HybridizationSp3);
    c1->Select(false);
    CmdInvert invert;
    EXPECT_FALSE(invert.IsSuitable(&doc));   // 4 bonds - 3 hydrogens < 3
    EXPECT_EQ(c1->GetChirality(true), Atom::NotChiral);

    // Chirality 7 on a non-stereocentre: parity 3, the mark removed.
    c1->SetProperty("ChiralityPlus", 1L);
    CmdStereochemistry query(Atom::ChiralityQuery);
    EXPECT_TRUE(doc.ApplyCommand(query));
    EXPECT_EQ(c1->GetQueryStereoParity(), 3);
    EXPECT_FALSE(c1->HasProperty("ChiralityPlus"));
    // Even on an atom that is not a stereocentre the command succeeds, and it takes the parity of
    // 3 back to 0.
    CmdStereochemistry any(Atom::ChiralityR);
    EXPECT_TRUE(doc.ApplyCommand(any));
    EXPECT_EQ(c1->GetQueryStereoParity(), 0);
    EXPECT_EQ(any.GetName(), "Change Stereochemistry");
    EXPECT_EQ(any.GetMenuName(&doc), invert.GetMenuName(&doc));
    // With the selection gone the command has no atom to work on, which is the one case here where
    // it reports false.
    doc.GetTreeRoot()->UnSelect(true);
    CmdStereochemistry nothing(Atom::ChiralityR);
    EXPECT_FALSE(doc.ApplyCommand(nothing));
}
