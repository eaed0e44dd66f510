/*
 * Runs the commands that create, extend or toggle monitors on small documents and checks what they
 * leave in the tree. The usual path is to select atoms, ask IsSuitable, run the command through
 * ApplyCommand and fetch the resulting monitor with GetMonitor(root). The selection is the shared
 * input: it decides which atoms are monitored, where the monitor hangs and even what a menu entry
 * says. Some commands clear it when they run and others keep it, so the tests set it again before
 * the next step. Labels, update hints and error messages are checked as part of the result.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "monitors/CmdAddRotatableBondMonitors.h"
#include "monitors/CmdContactMonitors.h"
#include "monitors/CmdMonitorToggles.h"
#include "monitors/CmdPropertyMonitors.h"
#include "monitors/CmdTetherMonitors.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/crystal/Crystal.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Returns a snapshot in the iterator's order. Callers can change the selection or the tree while
// looping over it, but objects created later are not in it and need a new call.
template <class T>
std::vector<T*> All(const TreeNode* root)
{
    std::vector<T*> out;
    for (T* object : Descendants<T>(root)) out.push_back(object);
    return out;
}

// Returns the last molecule in the tree, taken to be the one just read. The text must yield at
// least one molecule, as back() needs a non-empty list.
Molecule* FromSmiles(ChemDoc& doc, const char* smiles)
{
    MoleculeIO reader;
    EXPECT_TRUE(reader.ImportText(doc.GetTreeRoot(), smiles, "smi", "test", nullptr)) << reader.GetErrorMessage();
    return All<Molecule>(doc.GetTreeRoot()).back();
}

// Lists the heavy atoms before removing anything, so the walk over the molecule is finished by the
// time its atoms start to disappear.
void RemoveAllHydrogens(Molecule* molecule)
{
    std::vector<Atom3d*> heavy;
    for (Atom* atom : Fixtures::AtomsOf(molecule))
        if (!atom->IsHydrogen()) heavy.push_back(static_cast<Atom3d*>(atom));
    for (Atom3d* atom : heavy) atom->RemoveHydrogens(Atom::AllHydrogens);
}

// Two separate molecules, which the intermolecular variants of the commands need. The order of the
// members matters: the molecules are built from doc, and the atom pointers are looked up in the
// molecules.
struct Documents : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, Point3d(4, 0, 0));
    Atom* o = Fixtures::FindAtom(water, "O");
    Atom* h1 = Fixtures::FindAtom(water, "H1");
    Atom* c1 = Fixtures::FindAtom(ethanol, "C1");
};

// --- Contact monitors

TEST_F(Documents, ContactMonitorsFallBackToTheWholeTreeAndNumberTheirLabels)
{
    // Declared outside the loop because their monitors, labels and update hints are queried again
    // after it.
    CmdBumpMonitor bumps;
    CmdHBondMonitor hbonds;
    CmdCAlphaMonitor calpha;
    for (CmdMonitor* command : std::vector<CmdMonitor*>{&bumps, &hbonds, &calpha}) {
        // Selected anew in each round, because the commands before may have cleared the selection.
        o->Select(false);   // a single atom: the whole tree
        ASSERT_TRUE(doc.ApplyCommand(*command)) << command->GetName();
        const auto* monitor = static_cast<const ContactMonitor*>(command->GetMonitor(root));
        ASSERT_NE(monitor, nullptr);
        EXPECT_TRUE(monitor->IsWholeTree());
        EXPECT_EQ(monitor->GetParent(), root);
    }
    // Numbering runs per kind of monitor: each label ends in 1 although three monitors are in the
    // tree by now.
    EXPECT_EQ(bumps.GetMonitor(root)->GetLabel(), "Bump Monitor1");
    EXPECT_EQ(hbonds.GetMonitor(root)->GetLabel(), "HBond Monitor1");
    EXPECT_EQ(calpha.GetMonitor(root)->GetLabel(), "CAlpha Monitor1");
    // Bump and hydrogen-bond commands clear the selection; the C-alpha command keeps it.
    EXPECT_TRUE(o->IsSelected());
    EXPECT_EQ(bumps.GetUpdateHint(), Command::HintContent | Command::HintSelection);
    EXPECT_EQ(calpha.GetUpdateHint(), Command::HintContent);

    // Two selected atoms: a monitor over them; the next bump monitor is the second.
    CmdBumpMonitor more;
    o->Select(false);
    h1->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(more));
    const auto* over = static_cast<const ContactMonitor*>(more.GetMonitor(root));
    EXPECT_FALSE(over->IsWholeTree());
    // With two atoms selected the monitor holds just those two instead of falling back to the
    // whole tree.
    EXPECT_EQ(over->GetNumItemsMonitoring(), 2);
    EXPECT_EQ(over->GetLabel(), "Bump Monitor2");
    EXPECT_FALSE(root->IsAnySelected());
}

TEST_F(Documents, ContactSuitabilityAndTheNeighbourCommand)
{
    EXPECT_TRUE(CmdBumpMonitor().IsSuitable(&doc));
    EXPECT_TRUE(CmdBumpMonitor(true).IsSuitable(&doc));   // two molecules
    CmdNeighborMonitor neighbours;
    EXPECT_FALSE(neighbours.IsSuitable(&doc));            // no atom selected
    water->Select(false);                                 // a molecule, no atom: still nothing to use
    EXPECT_FALSE(neighbours.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(neighbours));
    EXPECT_TRUE(All<NeighborMonitor>(root).empty());
    o->Select(false);
    // The flag given to the constructor has to arrive at the monitor as its intermolecular-only
    // setting.
    CmdNeighborMonitor fresh(true);
    ASSERT_TRUE(fresh.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fresh));
    EXPECT_TRUE(static_cast<NeighborMonitor*>(fresh.GetMonitor(root))->GetIntermolecularOnly());

    ChemDoc single;
    Fixtures::AddEthanol(single);
    // With the flag set, bump and hydrogen-bond commands need a second molecule, so a lone ethanol
    // is refused; without it one molecule will do. The C-alpha command refuses the lone molecule
    // even when built without arguments.
    EXPECT_FALSE(CmdBumpMonitor(true).IsSuitable(&single));
    EXPECT_FALSE(CmdHBondMonitor(true).IsSuitable(&single));
    EXPECT_TRUE(CmdHBondMonitor(false).IsSuitable(&single));
    EXPECT_FALSE(CmdCAlphaMonitor().IsSuitable(&single));
    ChemDoc empty;
    EXPECT_FALSE(CmdBumpMonitor().IsSuitable(&empty));
}

TEST_F(Documents, HydrogenBondSettingsReachTheMonitor)
{
    CmdHBondMonitor command(true);
    EXPECT_TRUE(command.GetDisplayInterMolecularHBondsOnly());
    // Overrides the true passed to the constructor. The monitor must show the settings as they
    // stand when the command runs.
    command.SetDisplayInterMolecularHBondsOnly(false);
    command.SetDisplayInternalHBonds(true);
    o->Select(false);
    c1->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    const auto* monitor = static_cast<const HBondMonitor*>(command.GetMonitor(root));
    EXPECT_FALSE(monitor->GetShowIntermolecularOnly());
    EXPECT_TRUE(monitor->GetDisplayInternalHBonds());
    EXPECT_FALSE(monitor->IsWholeTree());
}

TEST(CAlphaCommand, SuitableOnlyAcrossMoleculesAndNamedAsAsked)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* a = Fixtures::AddTripeptide(doc);
    Molecule* b = Fixtures::AddTripeptide(doc, Point3d(0, 5, 0));
    CmdCAlphaMonitor named(true, "Interface");
    EXPECT_TRUE(named.IsSuitable(&doc));   // nothing selected, two molecules
    // Two atoms, but both in the first tripeptide. The command becomes suitable only when the
    // C-alpha atom of the second one joins them.
    Fixtures::FindAtom(a, "CA")->Select(false);
    Fixtures::FindAtom(a, "N")->Select(false);
    EXPECT_FALSE(named.IsSuitable(&doc));  // all in one molecule
    Fixtures::FindAtom(b, "CA")->Select(false);
    ASSERT_TRUE(named.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(named));
    EXPECT_EQ(named.GetMonitor(root)->GetLabel(), "Interface");
    // The two atoms of the first molecule and the one of the second are still selected, so this
    // command leaves the selection alone.
    EXPECT_EQ(root->GetSelectionCount(Atom::classType), 3);

    // SetMolecules works on the given molecules' atoms whatever is selected.
    CmdCAlphaMonitor set;
    OrdCollection molecules;
    molecules.Add(a);
    molecules.Add(b);
    set.SetMolecules(molecules);
    // Clears the selection after the molecules are set, so the 30 items can only come from them:
    // 15 atoms from each tripeptide.
    root->UnSelect(true);
    ASSERT_TRUE(doc.ApplyCommand(set));
    EXPECT_EQ(set.GetMonitor(root)->GetNumItemsMonitoring(), 30);
    // The number counts the monitors of this kind, not the labels in use: the first is called
    // "Interface", yet the second still gets 2.
    EXPECT_EQ(set.GetMonitor(root)->GetLabel(), "CAlpha Monitor2");
}

// --- Property monitors

TEST(PropertyCommands, ChiralityMonitorPerMoleculeOfTheSelectedAtoms)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<Molecule*> molecules;
    for (int i = 0; i < 3; ++i) molecules.push_back(Fixtures::AddWater(doc, Point3d(5.0 * i, 0, 0)));
    // Atoms met in the order third, first, second molecule.
    Fixtures::FindAtom(molecules[2], "O")->Select(false);
    Fixtures::FindAtom(molecules[0], "O")->Select(false);
    // A second atom of a molecule already met must not add a monitor: four selected atoms give
    // three monitors.
    Fixtures::FindAtom(molecules[2], "H1")->Select(false);
    Fixtures::FindAtom(molecules[1], "O")->Select(false);
    CmdChiralityMonitor command(Common::Color::Red());
    ASSERT_TRUE(doc.ApplyCommand(command));
    const std::vector<ChiralityMonitor*> monitors = All<ChiralityMonitor>(root);
    ASSERT_EQ(monitors.size(), 3u);
    // Keyed by parent, so the check depends on which molecule got which number and not on the
    // order of monitors in the tree.
    std::map<TreeNode*, CString> labels;
    for (ChiralityMonitor* m : monitors) labels[m->GetParent()] = m->GetLabel();
    EXPECT_EQ(labels[molecules[2]], "Chirality Monitor1");
    EXPECT_EQ(labels[molecules[0]], "Chirality Monitor2");
    EXPECT_EQ(labels[molecules[1]], "Chirality Monitor3");
    // When one run makes several monitors, GetMonitor returns the last one made, here that of the
    // second molecule, whose atom was met last.
    Monitor* last = command.GetMonitor(root);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetParent(), molecules[1]);
    // Compares two booleans: a monitor is red exactly when it is the last one, so the requested
    // colour must not spread to the other two.
    for (ChiralityMonitor* m : monitors) EXPECT_EQ(m->GetColor() == Common::Color::Red(), m == last);

    CmdChiralityMonitor whole;   // nothing selected: one monitor over the tree
    ASSERT_TRUE(doc.ApplyCommand(whole));
    EXPECT_EQ(whole.GetMonitor(root)->GetParent(), root);
}

TEST(PropertyCommands, DipoleCentroidStructureAndHydrophobicMoments)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* water = Fixtures::AddWater(doc);
    Fixtures::AddTripeptide(doc, Point3d(6, 0, 0));
    CmdDipoleMomentMonitor dipole;
    ASSERT_TRUE(dipole.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(dipole));
    ASSERT_TRUE(doc.ApplyCommand(dipole));
    // One monitor per molecule and run: two molecules times two runs make 4.
    EXPECT_EQ(All<DipoleMomentMonitor>(root).size(), 4u);   // new ones every run
    for (DipoleMomentMonitor* m : All<DipoleMomentMonitor>(root)) EXPECT_TRUE(m->GetLabel().IsEmpty());

    CmdCentroidMonitor centroid;
    Fixtures::FindAtom(water, "O")->Select(false);
    // A centroid needs more than one atom; adding H1 makes the selection suitable.
    EXPECT_FALSE(centroid.IsSuitable(&doc));
    Fixtures::FindAtom(water, "H1")->Select(false);
    ASSERT_TRUE(centroid.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(centroid));
    EXPECT_EQ(centroid.GetMonitor(root)->GetLabel(), "Centroid1");
    // Both atoms belong to the water, so the monitor hangs below that molecule and not below the
    // root.
    EXPECT_EQ(centroid.GetMonitor(root)->GetParent(), water);

    CmdHydrophobicMomentsMonitor moments;
    ASSERT_TRUE(moments.IsSuitable(&doc));
    Fixtures::FindAtom(water, "O")->Select(false);   // no chain selected: the whole tree
    ASSERT_TRUE(doc.ApplyCommand(moments));
    std::vector<std::pair<Chain*, Point3d>> perChain;
    static_cast<HydrophobicMomentsMonitor*>(moments.GetMonitor(root))->GetMoments(perChain);
    // One entry per chain: the tripeptide supplies the only one and the water adds none.
    EXPECT_EQ(perChain.size(), 1u);

    CmdStructureMonitor structure;
    Fixtures::FindAtom(water, "O")->Select(false);   // one atom is enough for the atom variant
    ASSERT_TRUE(doc.ApplyCommand(structure));
    const StructureSummary summary = static_cast<StructureMonitor*>(structure.GetMonitor(root))->GetSummary();
    // The atom count covers just the monitored oxygen, while the formula fills up its valence: 1
    // atom, but H2O.
    EXPECT_EQ(summary.atoms, 1);
    EXPECT_EQ(summary.formula, "H2O");   // the oxygen with the hydrogens its valence asks for

    ChemDoc empty;
    EXPECT_FALSE(CmdDipoleMomentMonitor().IsSuitable(&empty));
    // Do is called directly here, without ApplyCommand, so it has to refuse an empty document by
    // itself.
    EXPECT_FALSE(CmdDipoleMomentMonitor().Do(&empty));
}

// --- Tethers

struct Tethers : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<Molecule*> waters;
    void SetUp() override
    {
        // Four waters along x at 0, 4, 8 and 12, so that tethers can be made over separate pairs
        // of molecules.
        for (int i = 0; i < 4; ++i) waters.push_back(Fixtures::AddWater(doc, Point3d(4.0 * i, 0, 0)));
    }
    Atom* O(int i) { return Fixtures::FindAtom(waters[size_t(i)], "O"); }
    // Makes a tether over the oxygens of the numbered waters. It drops any earlier selection
    // first, since a tether still selected would make the command extend that one instead of
    // creating a new one. The command is local, but the monitor lives in the tree and can be used
    // after the return.
    TupleMonitor* MakeTether(std::initializer_list<int> molecules)
    {
        root->UnSelect(true);
        for (int i : molecules) O(i)->Select(false);
        CmdTupleMonitor command;
        EXPECT_TRUE(command.IsSuitable(&doc));
        EXPECT_TRUE(doc.ApplyCommand(command));
        return static_cast<TupleMonitor*>(command.GetMonitor(root));
    }
};

TEST_F(Tethers, CreateThenAddAndRelabel)
{
    CmdTupleMonitor command;
    EXPECT_EQ(command.GetMenuName(&doc), "&Create Tether");
    TupleMonitor* first = MakeTether({0, 1});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLabel(), "Tether1");
    EXPECT_EQ(first->GetParent(), root);
    EXPECT_EQ(first->GetID(), 1);
    MakeTether({2, 3});
    // Selecting an existing tether switches the same command from creating to adding, and the menu
    // text follows.
    first->Select(false);
    EXPECT_EQ(command.GetMenuName(&doc), "Add &Objects to Tether");
    // An atom of a molecule the tether already touches: not suitable; of a new one: added.
    O(1)->Select(false);
    EXPECT_FALSE(command.IsSuitable(&doc));
    // Only this atom is deselected; the tether must stay selected, as it is the one to be
    // extended.
    O(1)->UnSelect(false);
    O(2)->Select(false);
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The command reports the extended tether, not a new one; its items go from 2 to 3.
    EXPECT_EQ(command.GetMonitor(root), first);
    EXPECT_EQ(first->GetNumItemsMonitoring(), 3);
    EXPECT_EQ(first->GetLabel(), "Tether2");   // relabelled by the count of tethers
    EXPECT_FALSE(root->IsAnySelected());
}

TEST_F(Tethers, UnsuitableSelections)
{
    MakeTether({0, 1});
    MakeTether({2, 3});
    CmdTupleMonitor command;
    // With two tethers selected it is undecided which of them should be extended.
    for (TupleMonitor* t : All<TupleMonitor>(root)) t->Select(false);
    EXPECT_FALSE(command.IsSuitable(&doc));   // two tethers
    EXPECT_FALSE(doc.ApplyCommand(command));   // forced: nothing the model accepts to create from
    root->UnSelect(true);
    // All three atoms of the first water and two of the second make 5 selected atoms, against 4
    // molecules in the document.
    for (Atom* atom : Fixtures::AtomsOf(waters[0])) atom->Select(false);
    Fixtures::FindAtom(waters[1], "O")->Select(false);
    Fixtures::FindAtom(waters[1], "H1")->Select(false);
    EXPECT_FALSE(command.IsSuitable(&doc));   // five atoms, four molecules

    // Atoms of a crystal cell's asymmetric unit may be tethered.
    ChemDoc crystal;
    auto* cell = new Cell3d(crystal.GetTreeRoot());
    Molecule* a = Fixtures::AddWater(crystal, Point3d(), cell);
    Molecule* b = Fixtures::AddWater(crystal, Point3d(4, 0, 0), cell);
    Fixtures::FindAtom(a, "O")->Select(false);
    Fixtures::FindAtom(b, "O")->Select(false);
    // The command object is the one used on the other document: suitability is worked out from the
    // document passed in.
    EXPECT_TRUE(command.IsSuitable(&crystal));
    EXPECT_FALSE(cell->IsSymmetric(Fixtures::FindAtom(b, "O")));
    EXPECT_FALSE(cell->IsPeriodic(Fixtures::FindAtom(b, "O")));
}

TEST_F(Tethers, TogglesShowHideAndLines)
{
    // Tethers over waters 0 and 1, 1 and 2, 2 and 3; a molecule may take part in more than one
    // tether.
    for (int i = 0; i < 3; ++i) MakeTether({i, i + 1});
    std::vector<TupleMonitor*> tethers = All<TupleMonitor>(root);
    ASSERT_EQ(tethers.size(), 3u);
    // One hidden tether among three is enough for the menu to offer "Show". A mixed state is first
    // made all visible, and only the next run hides them all.
    tethers[1]->SetInvisible(false);
    CmdHideShowAlignments toggle;
    EXPECT_EQ(toggle.GetMenuName(&doc), "Show &Tethers");
    ASSERT_TRUE(doc.ApplyCommand(toggle));
    for (TupleMonitor* t : tethers) EXPECT_TRUE(t->IsVisible());
    EXPECT_EQ(toggle.GetUpdateHint(), Command::HintVisibility);
    EXPECT_EQ(toggle.GetMenuName(&doc), "Hide &Tethers");
    ASSERT_TRUE(doc.ApplyCommand(toggle));
    for (TupleMonitor* t : tethers) EXPECT_FALSE(t->IsVisible());

    CmdToggleTupleLines lines;
    // Mixed states are treated as for visibility: one tether with lines still gives "Show", and
    // the first run turns lines on for all.
    tethers[0]->SetDisplayLines(true);
    EXPECT_EQ(lines.GetMenuName(&doc), "Show Tether &Lines");
    ASSERT_TRUE(doc.ApplyCommand(lines));
    for (TupleMonitor* t : tethers) EXPECT_TRUE(t->GetDisplayLines());
    EXPECT_EQ(lines.GetMenuName(&doc), "Hide Tether &Lines");
    ASSERT_TRUE(doc.ApplyCommand(lines));
    for (TupleMonitor* t : tethers) {
        EXPECT_FALSE(t->GetDisplayLines());
        EXPECT_FALSE(t->IsVisible());   // lines leave visibility alone
    }
    // A new tether starts with lines on while some tether shows them.
    tethers[0]->SetDisplayLines(true);
    EXPECT_TRUE(MakeTether({0, 3})->GetDisplayLines());

    ChemDoc none;
    CmdHideShowAlignments noTethers;
    EXPECT_FALSE(noTethers.IsSuitable(&none));
    EXPECT_FALSE(CmdToggleTupleLines().IsSuitable(&none));
    // With no tethers the toggle still succeeds but has changed nothing, so its update hint is
    // empty.
    EXPECT_TRUE(noTethers.Do(&none));
    EXPECT_EQ(noTethers.GetUpdateHint(), 0u);
}

TEST(ProteinTether, KeptOnlyOverAminoAcidsWithCAlphaAtoms)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* a = Fixtures::AddTripeptide(doc);
    Molecule* b = Fixtures::AddTripeptide(doc, Point3d(0, 6, 0));
    // Selects the C-alpha atoms in both molecules, because a tether has to span more than one.
    for (Molecule* m : {a, b})
        for (Atom* atom : Fixtures::AtomsOf(m))
            if (atom->GetLabel() == "CA") atom->Select(false);
    CmdProteinTetherMonitor command;
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetMonitor(root)->GetLabel(), "Protein Tether1");
    EXPECT_TRUE(All<TupleMonitor>(root).empty());   // a kind of its own

    // A residue in the ranges without its C-alpha atom: the tether is removed again.
    OrdCollection gone;
    gone.Add(Fixtures::FindAtom(b, "CA"));
    // Reached through the nitrogen, so the residue can still be selected once its C-alpha atom is
    // gone.
    TreeNode* residue = Fixtures::FindAtom(b, "N")->GetParent();
    gone.DeleteObjects();
    root->UnSelect(true);
    residue->Select(false);
    Fixtures::FindAtom(a, "N")->Select(false);
    CmdProteinTetherMonitor failing;
    // IsSuitable does not look for missing C-alpha atoms; the failure appears only when the
    // command runs.
    ASSERT_TRUE(failing.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(failing));
    EXPECT_EQ(failing.GetErrorMessage(),
              "Selected ranges include residues with no CA atoms.\nCannot create Protein Tether Monitor.\n"
              "Please either rectify the structure or make alternative selection.");
    // Only the first tether is left: the failed run must not leave its own behind, nor take the
    // earlier one away.
    EXPECT_EQ(All<ProteinTetherMonitor>(root).size(), 1u);

    // A single molecule below the tether's parent fails the check.
    ChemDoc one;
    Molecule* only = Fixtures::AddTripeptide(one);
    Fixtures::FindAtom(only, "N")->Select(false);
    EXPECT_FALSE(CmdProteinTetherMonitor().IsSuitable(&one));
}

// --- Rotatable bonds

struct RotatableCase {
    const char* smiles;
    // FromSmiles delivers molecules with hydrogens; false strips them before the command runs.
    bool withHydrogens;
    int monitors;
};

TEST(RotatableBonds, CountsFollowTheRules)
{
    // The 4 bonds of ibuprofen are CH-CH2 and CH2-ring in the isobutyl group, ring-CH, and CH to
    // the acid carbon. Bonds to terminal methyls and bonds in the ring do not count. With
    // hydrogens present, the bond from the acid carbon to the hydroxyl oxygen becomes the fifth.
    const RotatableCase cases[] = {
        // Ibuprofen: RDKit's NumRotatableBonds is 4 without hydrogens; with them the hydroxyl
        // O-H counts too, since its oxygen is no longer terminal.
        {"CC(C)Cc1ccc(cc1)C(C)C(=O)O", false, 4},
        {"CC(C)Cc1ccc(cc1)C(C)C(=O)O", true, 5},
        {"C1CCCCC1", true, 0},             // ring bonds
        {"CC", true, 0},                   // CX3 at both ends
        {"CC(=O)NC", false, 0},            // amide C-N, terminal methyls
        {"CC(=O)NCC", false, 1},           // N-CH2 turns, C(=O)-N does not
        {"FC(F)(F)CCO", false, 1},         // CF3 end excluded; C-C(O) turns
        {"O=CNNC=O", false, 1},            // N-N is no amide bond next to carbonyls; the C-N are
    };
    for (const RotatableCase& c : cases) {
        // A new document for each case, so that monitors of earlier molecules do not enter the
        // count.
        ChemDoc doc;
        Molecule* m = FromSmiles(doc, c.smiles);
        if (!c.withHydrogens) RemoveAllHydrogens(m);
        CmdAddRotatableBondMonitors command;
        const bool ran = doc.ApplyCommand(command);
        EXPECT_EQ(int(All<RotatableBondMonitor>(doc.GetTreeRoot()).size()), c.monitors) << c.smiles;
        // The command succeeds only if it made at least one monitor; finding no rotatable bond is
        // reported as a failure.
        EXPECT_EQ(ran, c.monitors > 0) << c.smiles;
        if (!ran) {
            EXPECT_EQ(command.GetErrorMessage(), "Failed to create a monitor") << c.smiles;
        }
    }
}

TEST(RotatableBonds, OuterAtomsRepeatsSelectionsAndFragments)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* butane = FromSmiles(doc, "CCCC");
    RemoveAllHydrogens(butane);
    // A monitor about the central bond, over heavy outer atoms.
    CmdAddRotatableBondMonitors command(Common::Color::Blue());
    EXPECT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    std::vector<RotatableBondMonitor*> monitors = All<RotatableBondMonitor>(root);
    // Butane has three C-C bonds, but the outer two end in terminal methyls, which leaves the
    // central one.
    ASSERT_EQ(monitors.size(), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<Atom*>(monitors[0]->GetItem(i))->GetAtomicNumber(), 6);
    EXPECT_EQ(monitors[0]->GetColor(), Common::Color::Blue());
    EXPECT_EQ(monitors[0]->GetParent(), butane);
    EXPECT_EQ(command.GetResultString("\n"), "OK");
    EXPECT_EQ(command.GetErrorString("\n"), "Error");
    // Tests a single bit, so other hints may be set as well.
    EXPECT_TRUE(command.GetUpdateHint() & Command::HintSelection);
    // Again: every rotatable bond is watched already.
    CmdAddRotatableBondMonitors again;
    EXPECT_FALSE(doc.ApplyCommand(again));
    EXPECT_EQ(again.GetErrorMessage(), "Failed to create a monitor");

    // Hydrogens as outer atoms when a bond atom has no other heavy neighbour: ethanol's C-O.
    ChemDoc alcohol;
    Molecule* ethanol = Fixtures::AddEthanol(alcohol);
    // Create hands over a command on the heap; the temporary unique_ptr keeps it alive until
    // ApplyCommand has returned and then deletes it.
    ASSERT_TRUE(alcohol.ApplyCommand(*std::unique_ptr<Command>(CmdAddRotatableBondMonitors::Create(""))));
    monitors = All<RotatableBondMonitor>(alcohol.GetTreeRoot());
    ASSERT_EQ(monitors.size(), 1u);   // C1 carries three hydrogens
    // The last item is the outer atom on the oxygen's side. Apart from C2 the oxygen has only its
    // hydrogen, so that one is used.
    EXPECT_EQ(monitors[0]->GetItem(3), Fixtures::FindAtom(ethanol, "H6"));

    // Selected bonds only; a second fragment of one molecule is examined as well.
    ChemDoc salt;
    Molecule* m = FromSmiles(salt, "CCCC.CCCCC");
    RemoveAllHydrogens(m);
    CmdAddRotatableBondMonitors everything;
    ASSERT_TRUE(salt.ApplyCommand(everything));
    // One rotatable bond in the butane part plus two in the pentane part make 3.
    EXPECT_EQ(All<RotatableBondMonitor>(salt.GetTreeRoot()).size(), 3u);
}

TEST(RotatableBonds, ToggleShowsAndHidesOnlyThem)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* butane = FromSmiles(doc, "CCCC");
    RemoveAllHydrogens(butane);
    // The two waters exist only to carry a tether, a monitor of another kind that the toggle must
    // leave alone.
    Fixtures::AddWater(doc, Point3d(5, 0, 0));
    Fixtures::AddWater(doc, Point3d(9, 0, 0));
    CmdShowRotatableBondMonitors toggle;
    // Nothing to toggle until the first rotatable bond monitor exists.
    EXPECT_FALSE(toggle.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(*std::unique_ptr<Command>(CmdAddRotatableBondMonitors::Create(nullptr))));
    for (Molecule* w : All<Molecule>(root))
        if (w != butane) Fixtures::FindAtom(w, "O")->Select(false);
    CmdTupleMonitor tether;
    ASSERT_TRUE(doc.ApplyCommand(tether));
    ASSERT_TRUE(toggle.IsSuitable(&doc));
    EXPECT_EQ(toggle.GetMenuName(&doc), "Hide &Rotatable Bonds");
    ASSERT_TRUE(doc.ApplyCommand(toggle));
    for (RotatableBondMonitor* m : All<RotatableBondMonitor>(root)) EXPECT_FALSE(m->IsVisible());
    // The tether stays visible, which shows that the toggle picks its monitors by kind.
    EXPECT_TRUE(tether.GetMonitor(root)->IsVisible());
    EXPECT_EQ(toggle.GetMenuName(&doc), "Show &Rotatable Bonds");
    EXPECT_EQ(toggle.GetUpdateHint(), Command::HintVisibility);
}

} // namespace
