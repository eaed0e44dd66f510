/*
 * Exercises the contact rules of pi monitors, the choice of the receptor molecule, and the
 * commands that add displays to a document. The geometry tests place artificial rings and atoms at
 * exact coordinates, so that a case can push one criterion past its limit while the others still
 * hold. The command tests apply a command and then search the tree for the monitors, points and
 * distances it left. Whether a display counts as enabled is read back from the document, so
 * properties and tree position matter as much as the objects themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "monitors/CmdReceptorDisplays.h"
#include "monitors/ReceptorUtils.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/PiMonitors.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Creates the atom under `parent`, where Descendants walks will find it, and returns it so that
// callers can chain a charge or a bond.
Atom3d* NewAtom(TreeNode* parent, const char* element, const Point3d& at)
{
    auto* atom = new Atom3d(parent, CString(element));
    atom->SetXYZ(at);
    return atom;
}

// A six-membered carbon ring of radius 1.39 around `centre`, in the plane spanned by `u` and `v`.
Molecule* Ring(ChemDoc& doc, const Point3d& centre, const Point3d& u = {1, 0, 0}, const Point3d& v = {0, 1, 0})
{
    // `u` and `v` must be perpendicular unit vectors, or the hexagon is distorted. In a regular
    // hexagon the side equals the radius, so neighbouring carbons are also 1.39 apart.
    auto* m = new Molecule(doc.GetTreeRoot());
    Atom3d* atoms[6];
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i;
        atoms[i] = NewAtom(m, "C", centre + u * (1.39 * std::cos(a)) + v * (1.39 * std::sin(a)));
    }
    // The modulo closes the ring by bonding atom 5 back to atom 0.
    for (int i = 0; i < 6; ++i) atoms[i]->MakeBond(atoms[(i + 1) % 6], Bond::Aromatic);
    return m;
}

OrdCollection AtomsOf(const TreeNode* top)
{
    OrdCollection out;
    for (Atom* atom : Descendants<Atom>(top)) out.Add(atom);
    return out;
}

// Counts the contacts of a monitor that watches the atoms of `set`. The monitor is deleted again,
// so a second call on the same document does not find it in the tree.
template <class MonitorT>
int Contacts(ChemDoc& doc, const TreeNode* set)
{
    auto* monitor = new MonitorT(doc.GetTreeRoot(), AtomsOf(set));
    const int n = monitor->GetNumContacts();
    delete monitor;
    return n;
}

} // namespace

TEST(PiMonitors, StackingByDistanceAngleAndOffset)
{
    struct Case {
        const char* name;
        // The first ring lies in the xy plane at the origin, and these fields place the second.
        // Its normal is u x v: (0, -1, 0) for the T-shaped case, at 90 degrees to the first, and
        // 45 degrees off for the tilted one, which is rejected although its centre is closer.
        Point3d centre, u, v;
        // The shifted pairs have centre distances of 3.81 and 4.30, both below the 5.0 accepted
        // for the T shape; what separates them is the sideways offset of 1.5 against 2.5.
        int contacts;
    } cases[] = {
        {"parallel, stacked", {0, 0, 3.8}, {1, 0, 0}, {0, 1, 0}, 1},
        {"parallel, shifted within the offset", {1.5, 0, 3.5}, {1, 0, 0}, {0, 1, 0}, 1},
        {"parallel, shifted too far", {2.5, 0, 3.5}, {1, 0, 0}, {0, 1, 0}, 0},
        {"parallel, too distant", {0, 0, 5.8}, {1, 0, 0}, {0, 1, 0}, 0},
        {"T-shaped", {0, 0, 5.0}, {1, 0, 0}, {0, 0, 1}, 1},
        {"tilted 45 degrees", {0, 0, 4.0}, {1, 0, 0}, {0, std::sqrt(0.5), std::sqrt(0.5)}, 0},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps rings of earlier cases out of the count.
        ChemDoc doc;
        Molecule* a = Ring(doc, {0, 0, 0});
        Ring(doc, c.centre, c.u, c.v);
        EXPECT_EQ(Contacts<PiPiMonitor>(doc, a), c.contacts) << c.name;
    }
    // Two rings of one molecule are no interaction; a puckered six-ring of single bonds is no ring.
    ChemDoc same;
    Molecule* a = Ring(same, {0, 0, 0});
    // The rings stay 3.8 apart, exactly the stacked case that counts as a contact above. Only
    // their shared parent can explain the zero.
    for (Atom* atom : Descendants<Atom>(Ring(same, {0, 0, 3.8}))) atom->SetParent(a);
    EXPECT_EQ(Contacts<PiPiMonitor>(same, a), 0);
    std::vector<AromaticRing> rings;
    ChemDoc chair;
    auto* m = new Molecule(chair.GetTreeRoot());
    Atom3d* atoms[6];
    for (int i = 0; i < 6; ++i) {
        const double t = M_PI / 3.0 * i;
        // Alternate atoms sit 0.25 above and below the plane, so bonded neighbours are sqrt(1.45^2
        // + 0.5^2) = 1.53 apart, a normal C-C single bond.
        atoms[i] = NewAtom(m, "C", {1.45 * std::cos(t), 1.45 * std::sin(t), i % 2 ? 0.25 : -0.25});
    }
    for (int i = 0; i < 6; ++i) atoms[i]->MakeBond(atoms[(i + 1) % 6], Bond::Single);
    PiInteractionMonitor::FindAromaticRings(m, rings);
    EXPECT_TRUE(rings.empty());
    PiInteractionMonitor::FindAromaticRings(Ring(chair, {10, 0, 0}), rings);
    ASSERT_EQ(rings.size(), 1u);
    // The normal may point to either side of the ring, so only its size along z is compared.
    EXPECT_NEAR(std::fabs(rings[0].normal.z), 1.0, 1e-9);
}

TEST(PiMonitors, CationAndSigmaContacts)
{
    struct Case {
        const char* name;
        // The ion beside the ring is 4.24 from the centre, little more than the accepted 4.0, but
        // it stands 3.0 off the ring axis. The uncharged atom shares the accepted position, so its
        // charge alone decides.
        Point3d at;
        int charge;
        int cations;
    } cases[] = {{"above the ring", {0, 0, 4.0}, 1, 1},
                 {"too far", {0, 0, 6.5}, 1, 0},
                 {"beside the ring", {3.0, 0, 3.0}, 1, 0},
                 {"uncharged", {0, 0, 4.0}, 0, 0}};
    for (const Case& c : cases) {
        ChemDoc doc;
        Molecule* ring = Ring(doc, {0, 0, 0});
        auto* ion = new Molecule(doc.GetTreeRoot());
        NewAtom(ion, "N", c.at)->SetFormalCharge(c.charge);
        // The contact must be found from either partner, whether the monitor watches the ring or
        // the ion.
        EXPECT_EQ(Contacts<PiCationMonitor>(doc, ring), c.cations) << c.name;
        EXPECT_EQ(Contacts<PiCationMonitor>(doc, ion), c.cations) << c.name;
    }
    struct SigmaCase {
        const char* name;
        Point3d carbon, hydrogen;
        // In both C-H cases the carbon sits at 3.6, closer than the bare carbon accepted at 3.8.
        // The one pointing away still fails, so a carbon with an explicit hydrogen is judged by
        // where that hydrogen lies, and carbon distance serves only when there is none.
        bool withHydrogen;
        int contacts;
    } sigma[] = {{"C-H pointing at the ring", {0, 0, 3.6}, {0, 0, 2.5}, true, 1},
                 {"C-H pointing away", {0, 0, 3.6}, {0, 0, 4.7}, true, 0},
                 {"bare carbon above the ring", {0, 0, 3.8}, {}, false, 1},
                 {"bare carbon too far", {0, 0, 4.5}, {}, false, 0}};
    for (const SigmaCase& c : sigma) {
        ChemDoc doc;
        Molecule* ring = Ring(doc, {0, 0, 0});
        auto* methyl = new Molecule(doc.GetTreeRoot());
        Atom3d* carbon = NewAtom(methyl, "C", c.carbon);
        if (c.withHydrogen) carbon->MakeBond(NewAtom(methyl, "H", c.hydrogen));
        EXPECT_EQ(Contacts<PiSigmaMonitor>(doc, ring), c.contacts) << c.name;
    }
}

TEST(ReceptorUtils, CurrentReceptor)
{
    ChemDoc doc;
    Molecule* first = Fixtures::AddWater(doc);
    Molecule* second = Fixtures::AddTripeptide(doc);
    // With no receptor group, the first molecule in the tree is taken.
    EXPECT_EQ(ReceptorUtils::GetCurrentReceptor(*doc.GetTreeRoot()), first);
    auto* wrongCase = new NamedCollection(doc.GetTreeRoot(), "rlx_receptor");
    wrongCase->Add(second);
    // The group name is matched case-sensitively, so this group is ignored even though it holds a
    // molecule.
    EXPECT_EQ(ReceptorUtils::GetCurrentReceptor(*doc.GetTreeRoot()), first);
    auto* group = new NamedCollection(doc.GetTreeRoot(), "RLX_Receptor");
    group->Add(second);
    EXPECT_EQ(ReceptorUtils::GetCurrentReceptor(*doc.GetTreeRoot()), second);
    // A first member that is no molecule: the first molecule of the tree.
    group->RemoveAll();
    group->Add(*Descendants<Atom>(second).begin());
    // `second` is a valid molecule but not the first member. Getting `first` back shows that the
    // search does not go on to later members.
    group->Add(second);
    EXPECT_EQ(ReceptorUtils::GetCurrentReceptor(*doc.GetTreeRoot()), first);
    ChemDoc empty;
    EXPECT_EQ(ReceptorUtils::GetCurrentReceptor(*empty.GetTreeRoot()), nullptr);
    // With no molecule there is no receptor to work on, so the commands must decline instead of
    // running.
    EXPECT_FALSE(CmdShowHBonds().IsSuitable(&empty));
    EXPECT_FALSE(CmdShowPiInteractions().IsSuitable(&empty));
}

TEST(ReceptorDisplays, MonitorsOverTheReceptorAndTheRestAreTagged)
{
    ChemDoc doc;
    Molecule* receptor = Fixtures::AddTripeptide(doc);
    Molecule* ligand = Fixtures::AddBenzene(doc, {0, 6, 0});
    (new NamedCollection(doc.GetTreeRoot(), "RLX_Receptor"))->Add(receptor);

    CmdShowHBonds hbonds;
    EXPECT_FALSE(hbonds.IsMonitorEnabled(&doc));
    ASSERT_TRUE(doc.ApplyCommand(hbonds));
    EXPECT_TRUE(hbonds.IsMonitorEnabled(&doc));
    HBondMonitor* hbondMonitor = *Descendants<HBondMonitor>(doc.GetTreeRoot()).begin();
    EXPECT_EQ(hbondMonitor->GetParent(), doc.GetTreeRoot());
    // Hydrogen bonds are watched from the receptor's side; the pi monitors further down watch the
    // other molecule's atoms instead.
    EXPECT_EQ(hbondMonitor->GetNumItemsMonitoring(), int(AtomsOf(receptor).GetSize()));
    // The monitor itself stays in the tree. Losing the tag is enough to make the display count as
    // off, so the tag is what marks a monitor as belonging to the command.
    hbondMonitor->RemoveProperty("RLX_HBondMonitorTag");
    EXPECT_FALSE(hbonds.IsMonitorEnabled(&doc));

    CmdShowBumps bumps;
    ASSERT_TRUE(doc.ApplyCommand(bumps));
    EXPECT_TRUE(bumps.IsMonitorEnabled(&doc));
    EXPECT_TRUE((*Descendants<BumpMonitor>(doc.GetTreeRoot()).begin())->GetShowIntermolecularBumpsOnly());

    CmdShowPiInteractions pi;
    ASSERT_TRUE(doc.ApplyCommand(pi));
    ASSERT_TRUE(doc.ApplyCommand(pi));  // a second run adds a second set
    int piMonitors = 0;
    for (PiInteractionMonitor* monitor : Descendants<PiInteractionMonitor>(doc.GetTreeRoot())) {
        ++piMonitors;
        EXPECT_TRUE(monitor->HasProperty("RLX_PiMonitorTag"));
        OrdCollection items;
        monitor->GetItems(items);
        // Equal size and the parent check below together show that the monitor covers the whole
        // ligand and nothing of the receptor.
        EXPECT_EQ(items.GetSize(), AtomsOf(ligand).GetSize());
        for (Object* item : items) EXPECT_EQ(static_cast<Atom*>(item)->GetParent(), ligand);
    }
    // Two runs of three monitors each.
    EXPECT_EQ(piMonitors, 6);
    EXPECT_TRUE(pi.IsMonitorEnabled(&doc));
    EXPECT_EQ(pi.GetUpdateHint(), 0x1u);
    EXPECT_TRUE(pi.IsUndoable());
}

TEST(ReceptorDisplays, ListedHydrogenBondLines)
{
    struct Case {
        const char* line;
        // The receptor number is the fourth word before the first `!`, and the ligand number is
        // the second word after it. Words are split at blanks, not at fixed columns, so the long
        // residue name does no harm.
        int receptor, ligand;
    } cases[] = {
        {"HIS 57 NE2 12 ! O1 3 ! 2.9 150.0", 12, 3},
        {"HISTIDINE_WITH_A_VERY_LONG_NAME_OF_40_CH 57 NE2 12 ! O1 3 ! 2.9 150.0", 12, 3},
        {"HIS 57 NE2 12 !", 12, -1},
        {"HIS 57 NE2 12 ! O1", 12, -1},
        {"x", -1, -1},
        {"HIS 57 NE2 99999999999 ! O1 3 ! 1 1", -1, -1},
    };
    for (const Case& c : cases) {
        // Both start at -1, so the table cannot tell a parser that writes -1 from one that leaves
        // its arguments alone. The number 99999999999 does not fit a 32-bit int, and the readable
        // ligand number 3 after it is then dropped as well.
        int receptor = -1, ligand = -1;
        CmdShowPelvoHBonds::GetPelvoReceptorLigandDataPairs(c.line, receptor, ligand);
        EXPECT_EQ(receptor, c.receptor) << c.line;
        EXPECT_EQ(ligand, c.ligand) << c.line;
    }
}

TEST(ReceptorDisplays, ListedHydrogenBondsBecomePointsAndDistances)
{
    ChemDoc doc;
    Molecule* receptor = Fixtures::AddTripeptide(doc);
    Molecule* ligand = Fixtures::AddEthanol(doc, {0, 8, 0});
    CmdShowPelvoHBonds command;
    // Two molecules are not enough: until one of them carries a list, the command has nothing to
    // show.
    EXPECT_FALSE(command.IsSuitable(&doc));
    // Line 0 is good, line 1 gives no numbers, line 2 names receptor atom 0, line 3 is good.
    ligand->SetProperty("PelvoHBond", "HIS 57 NE2 12 ! O1 3 ! 2.9 150.0\\nx\nA 1 B 0 ! C 1 ! 0 0\\nA 1 B 2 ! C 1 ! 0 0");
    // The list mixes two separators, a backslash followed by the letter n and a real newline. Both
    // must end a line, or the four entries would not come apart.
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    std::vector<Atom3d*> receptorAtoms, ligandAtoms;
    for (Atom3d* a : Descendants<Atom3d>(receptor)) receptorAtoms.push_back(a);
    for (Atom3d* a : Descendants<Atom3d>(ligand)) ligandAtoms.push_back(a);
    std::vector<PointObject*> points;
    for (PointObject* p : Descendants<PointObject>(ligand)) points.push_back(p);
    std::vector<DistanceMonitor*> distances;
    for (DistanceMonitor* d : Descendants<DistanceMonitor>(ligand)) distances.push_back(d);
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(distances.size(), 2u);
    // Identifiers are the line positions in the list, and rejected lines still use up theirs,
    // hence 0 and 3 instead of 0 and 1.
    const int ids[] = {0, 3};
    const Atom3d* ends[][2] = {{receptorAtoms[11], ligandAtoms[2]}, {receptorAtoms[1], ligandAtoms[0]}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(points[i]->GetID(), ids[i]);
        EXPECT_EQ(points[i]->GetLabel(), "PelvoHBond");
        EXPECT_EQ(points[i]->GetDisplayStyle(), 2);
        EXPECT_TRUE(points[i]->IsVisible());
        // The point is a child of the ligand but sits on the receptor atom; the distance runs from
        // there to the ligand atom.
        EXPECT_EQ(points[i]->GetXYZ(), ends[i][0]->GetXYZ());
        EXPECT_EQ(distances[i]->GetID(), ids[i]);
        EXPECT_NEAR(distances[i]->GetValue(), Point3d::Distance(ends[i][0]->GetXYZ(), ends[i][1]->GetXYZ()), 1e-9);
    }
    EXPECT_TRUE(command.IsMonitorEnabled(&doc));
    // A hidden ligand is left alone; the receptor's own list is never read.
    ligand->SetInvisible();
    EXPECT_FALSE(command.IsSuitable(&doc));
    ligand->SetVisible();
    receptor->SetProperty("PelvoHBond", "HIS 57 NE2 1 ! O1 1 ! 2.9 150.0");
    // The ligand is visible again, so the command does run, and the zero below is not due to a
    // refusal.
    ASSERT_TRUE(doc.ApplyCommand(command));
    int receptorPoints = 0;
    for (PointObject* p : Descendants<PointObject>(receptor)) receptorPoints += p != nullptr;
    EXPECT_EQ(receptorPoints, 0);
}
