// Torsion driving: exact turns about a bond, merging, and the drop-torsion companion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editing/CmdTorsion.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/MoleculeTools.h"

using namespace Veltrane;
using Geometry::Point3d;
using Veltrane_Commands::CmdDropTorsion;
using Veltrane_Commands::CmdTorsion;

namespace {

// Butane's carbons in the anti conformation (dihedral 180) and a hydrogen on each end carbon.
struct Butane {
    ChemDoc doc;
    Molecule* molecule = nullptr;
    std::vector<Atom3d*> c;
    std::vector<Atom3d*> h;

    Butane()
    {
        molecule = new Molecule(doc.GetTreeRoot());
        molecule->SetLabel("butane");
        const Point3d at[] = {{-1.9, 1.2, 0.0}, {-0.77, 0.0, 0.0}, {0.77, 0.0, 0.0}, {1.9, -1.2, 0.0}};
        for (const Point3d& p : at) {
            c.push_back(new Atom3d(molecule, 6));
            c.back()->SetXYZ(p);
        }
        for (int i = 0; i < 3; ++i) c[i]->MakeBond(c[i + 1]);
        const Point3d hAt[] = {{-2.9, 0.8, 0.3}, {2.9, -0.8, -0.3}};
        for (int i = 0; i < 2; ++i) {
            h.push_back(new Atom3d(molecule, 1));
            h.back()->SetXYZ(hAt[i]);
            c[i == 0 ? 0 : 3]->MakeBond(h.back());
        }
    }

    double Dihedral() const
    {
        return DihedralMonitor::Dihedral(c[0]->GetXYZ(), c[1]->GetXYZ(), c[2]->GetXYZ(), c[3]->GetXYZ());
    }

    // The torsion the host builds for the bond c1-c2: the axis direction first, a point on it second.
    CmdTorsion TurnCentralBond(double angle) const
    {
        OIV::Array side;
        for (Atom* atom : MoleculeTools::AtomsBeyondBond(c[1], c[2])) side.Add(atom);
        return CmdTorsion(c[2]->GetXYZ() - c[1]->GetXYZ(), c[2]->GetXYZ(), side, angle);
    }

    std::vector<Point3d> Positions() const
    {
        std::vector<Point3d> out;
        for (Atom* atom : Fixtures::AtomsOf(molecule)) out.push_back(atom->GetXYZ());
        return out;
    }
};

double Wrapped(double degrees) { return std::remainder(degrees, 360.0); }

void ExpectSamePositions(const std::vector<Point3d>& a, const std::vector<Point3d>& b, double tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance) << i;
        EXPECT_NEAR(a[i].z, b[i].z, tolerance) << i;
    }
}

int DihedralMonitors(const ChemDoc& doc) { return doc.GetTreeRoot()->GetObjectCount(DihedralMonitor::classType, 1); }

} // namespace

TEST(CmdTorsion, TheDihedralChangesByExactlyTheAngle)
{
    for (double angle : {30.0, -45.0, 90.0, 120.0, 179.5, -180.0, 0.25}) {
        SCOPED_TRACE(angle);
        Butane butane;
        const double before = butane.Dihedral();
        const Point3d fixed = butane.c[1]->GetXYZ();
        CmdTorsion torsion = butane.TurnCentralBond(angle);
        EXPECT_TRUE(butane.doc.ApplyCommand(torsion));
        EXPECT_NEAR(Wrapped(butane.Dihedral() - before - angle), 0.0, 1e-9);
        // The bond's own atoms and the near side stay.
        EXPECT_EQ(butane.c[1]->GetXYZ(), fixed);
        EXPECT_NEAR((butane.c[2]->GetXYZ() - Point3d(0.77, 0.0, 0.0)).Length(), 0.0, 1e-12);
        // Bond lengths are kept.
        EXPECT_NEAR((butane.c[3]->GetXYZ() - butane.c[2]->GetXYZ()).Length(), std::hypot(1.13, 1.2), 1e-12);
    }
}

TEST(CmdTorsion, ThereAndBackAgainRestoresEveryCoordinate)
{
    Butane butane;
    const std::vector<Point3d> start = butane.Positions();
    CmdTorsion forward = butane.TurnCentralBond(30.0), back = butane.TurnCentralBond(-30.0);
    ASSERT_TRUE(butane.doc.ApplyCommand(forward));
    ASSERT_TRUE(butane.doc.ApplyCommand(back));
    ExpectSamePositions(butane.Positions(), start, 1e-9);
}

TEST(CmdTorsion, MergedTorsionsAreOneTorsionByTheSum)
{
    Butane merged, single;
    CmdTorsion first = merged.TurnCentralBond(15.0);
    const CmdTorsion second = merged.TurnCentralBond(-5.0);
    ASSERT_TRUE(first.CanMerge(&second));
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_DOUBLE_EQ(first.GetAngle(), 10.0);
    ASSERT_TRUE(merged.doc.ApplyCommand(first));
    CmdTorsion ten = single.TurnCentralBond(10.0);
    ASSERT_TRUE(single.doc.ApplyCommand(ten));
    ExpectSamePositions(merged.Positions(), single.Positions(), 1e-12);
    EXPECT_EQ(first.GetName(), "Torsion");
    EXPECT_EQ(first.GetUpdateHint(), 0x800001u);
    EXPECT_EQ(first.WantsCheckpoint(), 3);
}

TEST(CmdTorsion, ADropTorsionMergedInMakesAMonitorAfterEveryNonZeroRun)
{
    Butane butane;
    OrdCollection items;
    for (Atom3d* atom : butane.c) items.Add(atom);
    auto* monitor = new DihedralMonitor(butane.molecule, items);
    const CmdDropTorsion drop(*monitor);
    delete monitor;   // the drop of a monitor: the old one is gone, a new one comes with the torsion
    ASSERT_EQ(DihedralMonitors(butane.doc), 0);

    // On its own it does nothing.
    CmdDropTorsion alone(drop);
    EXPECT_TRUE(butane.doc.ApplyCommand(alone));
    EXPECT_EQ(DihedralMonitors(butane.doc), 0);

    CmdTorsion torsion = butane.TurnCentralBond(20.0);
    ASSERT_TRUE(torsion.CanMerge(&drop));
    ASSERT_TRUE(torsion.Merge(&drop));
    const Command* companion = torsion.GetDropTorsion();
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(torsion.Merge(&drop));   // a second one is accepted and ignored
    EXPECT_EQ(torsion.GetDropTorsion(), companion);

    // A copy owns its own companion.
    std::unique_ptr<Command> copy(torsion.Copy());
    EXPECT_NE(static_cast<CmdTorsion*>(copy.get())->GetDropTorsion(), companion);
    EXPECT_NE(static_cast<CmdTorsion*>(copy.get())->GetDropTorsion(), nullptr);

    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    ASSERT_EQ(DihedralMonitors(butane.doc), 1);
    ASSERT_TRUE(butane.doc.ApplyCommand(*copy));
    EXPECT_EQ(DihedralMonitors(butane.doc), 2);

    // A net angle of 0 moves nothing and makes no monitor.
    const CmdTorsion undo = butane.TurnCentralBond(-20.0);
    ASSERT_TRUE(torsion.Merge(&undo));
    const std::vector<Point3d> before = butane.Positions();
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    EXPECT_EQ(butane.Positions(), before);
    EXPECT_EQ(DihedralMonitors(butane.doc), 2);
}

TEST(CmdTorsion, ObjectsThatAreGoneAreSkipped)
{
    Butane butane;
    CmdTorsion torsion = butane.TurnCentralBond(45.0);
    OrdCollection items;
    for (Atom3d* atom : {butane.c[0], butane.c[1], butane.c[2], butane.h[0]}) items.Add(atom);
    auto* monitor = new DihedralMonitor(butane.molecule, items);
    const CmdDropTorsion drop(*monitor);
    delete monitor;
    ASSERT_TRUE(torsion.Merge(&drop));
    delete butane.c[3];
    delete butane.h[1];
    const std::vector<Point3d> before = butane.Positions();
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    // c2 is on the axis: nothing visible moves, and the monitor's own objects still resolve.
    ExpectSamePositions(butane.Positions(), before, 1e-12);
    EXPECT_EQ(DihedralMonitors(butane.doc), 1);

    // With a monitored object gone the companion makes no monitor (and the torsion still succeeds).
    delete butane.h[0];
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    EXPECT_EQ(DihedralMonitors(butane.doc), 1);
}

TEST(MoleculeTools, AtomsBeyondABondStopAtTheBondAndRings)
{
    Butane butane;
    EXPECT_EQ(MoleculeTools::AtomsBeyondBond(butane.c[1], butane.c[2]),
              (std::vector<Atom*>{butane.c[2], butane.c[3], butane.h[1]}));
    EXPECT_TRUE(MoleculeTools::AtomsBeyondBond(butane.c[0], butane.c[2]).empty());   // not bonded
    ChemDoc doc;
    Molecule* benzene = Fixtures::AddBenzene(doc);
    std::vector<Atom*> ring;
    for (Atom* atom : Fixtures::AtomsOf(benzene))
        if (atom->GetAtomicNumber() == 6) ring.push_back(atom);
    ASSERT_GE(ring.size(), 2u);
    Atom* neighbour = nullptr;
    for (Bond* bond : ring[0]->GetBonds())
        if (auto* other = ModelCast<Atom>(bond->GetOther(ring[0])); other && other->GetAtomicNumber() == 6) neighbour = other;
    ASSERT_NE(neighbour, nullptr);
    EXPECT_TRUE(MoleculeTools::AtomsBeyondBond(ring[0], neighbour).empty());   // a ring bond has no side
}

TEST(CmdTorsion, RepeatedRunsFollowTheTreeAsItChanges)
{
    Butane butane;
    CmdTorsion torsion = butane.TurnCentralBond(30.0);
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    const double twice = butane.Dihedral();
    // An object deleted between runs is never touched again; the others still turn.
    const Point3d hydrogen = butane.h[1]->GetXYZ();
    Atom3d* survivor = butane.c[3];
    delete butane.h[1];
    ASSERT_TRUE(butane.doc.ApplyCommand(torsion));
    EXPECT_NEAR(Wrapped(butane.Dihedral() - twice - 30.0), 0.0, 1e-9);
    EXPECT_NE(survivor->GetXYZ(), hydrogen);
    // The same command on another document turns that document's objects (none resolve there).
    Butane other;
    const std::vector<Point3d> before = other.Positions();
    ASSERT_TRUE(other.doc.ApplyCommand(torsion));
    EXPECT_EQ(other.Positions(), before);
}

// Atoms and pseudoatoms turn through their stored positions, other objects through their own
// position calls (a cylinder's position is its midpoint: both ends move with it); the first run, the repeated runs (the resolved
// positions kept and put in memory order) and a run after the tree changed all give the exact
// quarter turn about z: (x, y, z) -> (-y, x, z).
TEST(CmdTorsion, EveryKindOfObjectTurnsExactlyOnEveryRun)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    std::vector<Geometric*> objects;
    for (int i = 0; i < 40; ++i) {
        auto* atom = new Atom3d(molecule, 6);
        atom->SetXYZ(Point3d(i, 2.0 * i + 1.0, -i));
        objects.push_back(atom);
    }
    auto* pseudo = new PseudoAtom(molecule);
    pseudo->SetXYZ(Point3d(3.0, -4.0, 5.0));
    auto* sphere = new SphereObject(doc.GetTreeRoot());
    sphere->SetXYZ(Point3d(-1.0, 2.0, 7.0));
    auto* cylinder = new CylinderObject(doc.GetTreeRoot());
    cylinder->SetEnd1(Point3d(1.0, 0.0, 0.0));
    cylinder->SetEnd2(Point3d(1.0, 2.0, 4.0));
    objects.insert(objects.end(), {pseudo, sphere, cylinder});
    // Listed back to front, so that the first run meets them out of memory order.
    OIV::Array refs;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) refs.Add(*it);
    CmdTorsion torsion(Point3d(0.0, 0.0, 1.0), Point3d(0.0, 0.0, 0.0), refs, 90.0);

    std::vector<Point3d> expected;
    for (const Geometric* object : objects) expected.push_back(object->GetXYZ());
    Point3d end1(1.0, 0.0, 0.0), end2(1.0, 2.0, 4.0);
    const auto quarter = [](const Point3d& p) { return Point3d(-p.y, p.x, p.z); };
    for (int run = 0; run < 4; ++run) {
        if (run == 3) new Atom3d(molecule, 8);   // the tree changes: the next run resolves again
        ASSERT_TRUE(doc.ApplyCommand(torsion));
        for (size_t i = 0; i < objects.size(); ++i) {
            expected[i] = quarter(expected[i]);
            EXPECT_NEAR(objects[i]->GetXYZ().x, expected[i].x, 1e-12) << run << " " << i;
            EXPECT_NEAR(objects[i]->GetXYZ().y, expected[i].y, 1e-12) << run << " " << i;
            EXPECT_NEAR(objects[i]->GetXYZ().z, expected[i].z, 1e-12) << run << " " << i;
        }
        const Point3d mid = (end1 + end2) * 0.5, shift = quarter(mid) - mid;
        end1 = end1 + shift;
        end2 = end2 + shift;
        EXPECT_NEAR((cylinder->GetEnd1() - end1).Length(), 0.0, 1e-12) << run;
        EXPECT_NEAR((cylinder->GetEnd2() - end2).Length(), 0.0, 1e-12) << run;
    }
}
