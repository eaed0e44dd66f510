/*
 * Checks the numbers that annotation monitors derive from a molecular document, from mass and
 * dipole to tether targets and torsions. A test builds its own document, creates a monitor over
 * part of the tree and compares the answer with a literal or with a value worked out again from
 * the same coordinates. Some tests then move, spoil or delete an atom and ask the same monitor
 * again: measured values follow the model as it now stands, while a tether target stays as first
 * recorded. NaN or a false return means there is no value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

// Returns the last molecule in tree order, which the callers take to be the one just imported. A
// failed import is recorded without stopping the test, so the result can then be null or an
// earlier molecule.
Molecule* FromSmiles(ChemDoc& doc, const char* smiles)
{
    MoleculeIO reader;
    EXPECT_TRUE(reader.ImportText(doc.GetTreeRoot(), smiles, "smi", "test", nullptr)) << reader.GetErrorMessage();
    Molecule* last = nullptr;
    for (Molecule* m : Descendants<Molecule>(doc.GetTreeRoot())) last = m;
    return last;
}

TEST(StructureMonitor, CaffeineMassFormulaAndCharges)
{
    ChemDoc doc;
    FromSmiles(doc, "Cn1cnc2c1c(=O)n(C)c(=O)n2C");
    auto* monitor = new StructureMonitor(doc.GetTreeRoot());
    const StructureSummary summary = monitor->GetSummary();
    // 8 x 12.011 + 10 x 1.008 + 4 x 14.007 + 2 x 15.999 gives 194.19. The 24 atoms include ten
    // hydrogens that the SMILES text leaves unwritten.
    EXPECT_NEAR(summary.mass, 194.19, 0.01);
    EXPECT_EQ(summary.formula, "C8H10N4O2");
    EXPECT_EQ(summary.atoms, 24);
    EXPECT_EQ(summary.formalCharge, 0);

    // Without its hydrogen atoms the mass counts the hydrogens the valences call for.
    ChemDoc heavy;
    Molecule* caffeine = FromSmiles(heavy, "Cn1cnc2c1c(=O)n(C)c(=O)n2C");
    // Heavy atoms are gathered before anything is removed, because the removal loop changes the
    // set of atoms this one walks.
    std::vector<Atom3d*> heavyAtoms;
    for (Atom* atom : Fixtures::AtomsOf(caffeine))
        if (!atom->IsHydrogen()) heavyAtoms.push_back(static_cast<Atom3d*>(atom));
    for (Atom3d* atom : heavyAtoms) atom->RemoveHydrogens(Atom::AllHydrogens);
    const StructureSummary implicit = StructureMonitor(heavy.GetTreeRoot()).GetSummary();
    EXPECT_EQ(implicit.atoms, 14);
    EXPECT_NEAR(implicit.mass, 194.19, 0.01);
    EXPECT_EQ(implicit.formula, "C8H10N4O2");
}

TEST(DipoleMomentMonitor, WaterDipoleIsTheChargeWeightedSumOfPositions)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    ChemDoc reference;
    // Charges are calculated on this twin alone, so the monitor on `water` gets no help from the
    // test. The comparison holds only while both molecules have the same geometry.
    Molecule* copy = Fixtures::AddWater(reference);
    GasteigerCharge charges;
    ASSERT_TRUE(charges.CalculateCharges(copy));
    // sum(q_i r_i): the water is neutral, so the origin does not matter.
    Point3d expected;
    for (const Atom* atom : Fixtures::AtomsOf(copy)) {
        const Point3d r = atom->GetXYZ();
        const double q = atom->GetPartialCharge();
        expected = expected + Point3d(q * r.x, q * r.y, q * r.z);
    }
    // Guards against an empty success: with all charges zero, both dipoles would be zero and
    // agree.
    ASSERT_GT(std::fabs(Fixtures::FindAtom(copy, "O")->GetPartialCharge()), 0.1);
    auto* monitor = new DipoleMomentMonitor(water);
    Point3d dipole;
    ASSERT_TRUE(monitor->GetDipole(dipole));
    EXPECT_NEAR(dipole.x, expected.x, 1e-9);
    EXPECT_NEAR(dipole.y, expected.y, 1e-9);
    EXPECT_NEAR(dipole.z, expected.z, 1e-9);
    const double length = std::sqrt(expected.x * expected.x + expected.y * expected.y + expected.z * expected.z);
    // One elementary charge times one angstrom is about 4.8032 debye, which turns the summed
    // vector's length into debye.
    EXPECT_NEAR(monitor->GetDebye(), 4.80320 * length, 1e-9);

    // One undefined coordinate spoils the whole sum. GetDipole can report that by its return
    // value, while GetDebye has only its number and so gives NaN.
    Fixtures::FindAtom(water, "H1")->SetXYZ(Point3d(NAN, 0, 0));
    EXPECT_FALSE(monitor->GetDipole(dipole));
    EXPECT_TRUE(std::isnan(monitor->GetDebye()));
}

TEST(ChiralityMonitor, LabelsStereocentresFrom3D)
{
    ChemDoc doc;
    FromSmiles(doc, "N[C@@H](C)C(=O)O");    // L-alanine: S
    FromSmiles(doc, "N[C@H](C)C(=O)O");     // D-alanine: R
    auto* monitor = new ChiralityMonitor(doc.GetTreeRoot());
    std::vector<std::pair<Atom*, char>> centres;
    monitor->GetChiralCenters(centres);
    ASSERT_EQ(centres.size(), 2u);
    // Labels are checked by index, so centres must come out in the order the molecules were
    // imported. The two SMILES differ only in @@ against @, which mirrors the centre.
    EXPECT_EQ(centres[0].second, 'S');
    EXPECT_EQ(centres[1].second, 'R');
    EXPECT_EQ(centres[0].first->GetAtomicNumber(), 6);
}

TEST(CentroidMonitor, MeanOfItsPoints)
{
    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    OrdCollection items;
    items.Add(ethane->FindDescendent(CString("C1"), Atom::classType));
    // A single point is refused; the same collection becomes acceptable once the second carbon
    // joins it.
    EXPECT_FALSE(CentroidMonitor::CanCreate(items));
    items.Add(ethane->FindDescendent(CString("C2"), Atom::classType));
    ASSERT_TRUE(CentroidMonitor::CanCreate(items));
    auto* monitor = new CentroidMonitor(ethane, items);
    Point3d c;
    ASSERT_TRUE(monitor->GetCentroid(c));
    // The mean of two points is half their sum, so the carbons' x coordinates add up to 1.54.
    EXPECT_NEAR(c.x, 0.77, 1e-9);
    EXPECT_NEAR(c.y, 0.0, 1e-9);
}

TEST(HydrophobicMomentsMonitor, SumsHydrophobicityTimesOffset)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    auto* monitor = new HydrophobicMomentsMonitor(doc.GetTreeRoot());
    std::vector<std::pair<Chain*, Point3d>> moments;
    monitor->GetMoments(moments);
    ASSERT_EQ(moments.size(), 1u);
    std::vector<std::pair<double, Point3d>> residues;
    Point3d centre;
    for (AminoAcid* residue : Descendants<AminoAcid>(moments[0].first)) {
        residues.emplace_back(HydrophobicMomentsMonitor::Hydrophobicity(residue->GetLabel()), residue->GetCAlpha()->GetXYZ());
        centre = centre + residue->GetCAlpha()->GetXYZ();
    }
    ASSERT_EQ(residues.size(), 3u);
    centre = Point3d(centre.x / 3, centre.y / 3, centre.z / 3);
    Point3d expected;
    // Each C-alpha offset from the mean position is weighted by its residue's hydrophobicity. The
    // offsets alone sum to zero, so residues of equal hydrophobicity would give no moment.
    for (const auto& [h, p] : residues) expected = expected + Point3d(h * (p.x - centre.x), h * (p.y - centre.y), h * (p.z - centre.z));
    EXPECT_NEAR(moments[0].second.x, expected.x, 1e-9);
    EXPECT_NEAR(moments[0].second.y, expected.y, 1e-9);
    // The expected moment above uses this same lookup and would not notice a changed scale, so one
    // entry is pinned as a literal.
    EXPECT_DOUBLE_EQ(HydrophobicMomentsMonitor::Hydrophobicity("ALA"), 0.62);
}

TEST(TupleMonitor, TargetsAreTheDistancesWhenItemsJoined)
{
    ChemDoc doc;
    Molecule* a = Fixtures::AddWater(doc);
    Molecule* b = Fixtures::AddWater(doc, Point3d(3, 0, 0));
    Molecule* c = Fixtures::AddWater(doc, Point3d(0, 4, 0));
    Atom* oa = Fixtures::FindAtom(a, "O");
    Atom* ob = Fixtures::FindAtom(b, "O");
    Atom* oc = Fixtures::FindAtom(c, "O");
    OrdCollection items;
    items.Add(oa);
    items.Add(Fixtures::FindAtom(a, "H1"));
    EXPECT_FALSE(TupleMonitor::CanCreate(items));   // one molecule twice
    items.RemoveAll();
    items.Add(oa);
    items.Add(ob);
    ASSERT_TRUE(TupleMonitor::CanCreate(items));
    auto* tether = new TupleMonitor(doc.GetTreeRoot(), items);
    EXPECT_FALSE(tether->GetDisplayLines());
    EXPECT_NEAR(tether->GetTarget(1), 3.0, 1e-9);
    // Moving the atom from 3 to 4 along x changes the measured distance but not the target, which
    // was recorded when the atom joined.
    ob->SetXYZ(ob->GetXYZ() + Point3d(1, 0, 0));
    EXPECT_NEAR(tether->GetDistance(1), 4.0, 1e-9);
    EXPECT_NEAR(tether->GetTarget(1), 3.0, 1e-9);
    tether->AddMonitoredItem(oc);
    // Distances run from item 0, not from the previous item: `ob` now sits 4 along x from `oa`, so
    // measuring from it would give about 5.66 instead of 4.
    EXPECT_NEAR(tether->GetTarget(2), 4.0, 1e-9);
    OrdCollection gone;
    gone.Add(c);
    // Deleting the molecule takes its oxygen with it. Index 2 can still be asked for, but both its
    // distance and its target are NaN.
    gone.DeleteObjects();
    EXPECT_TRUE(std::isnan(tether->GetDistance(2)));
    EXPECT_TRUE(std::isnan(tether->GetTarget(2)));
}

TEST(RotatableBondMonitor, MeasuresTheTorsion)
{
    ChemDoc doc;
    Molecule* ethane = Fixtures::AddEthane(doc);
    auto atom = [&](const char* label) { return static_cast<Atom*>(ethane->FindDescendent(CString(label), Atom::classType)); };
    const std::vector<Atom*> h1 = Fixtures::HydrogensOf(atom("C1")), h2 = Fixtures::HydrogensOf(atom("C2"));
    auto* monitor = new RotatableBondMonitor(ethane, h1[0], atom("C1"), atom("C2"), h2[0]);
    // The sign depends on which hydrogens come first in the lists, so +60 and -60 are folded
    // together.
    const double staggered = std::fabs(monitor->GetValue());   // 60 or 180 degrees
    EXPECT_TRUE(std::fabs(staggered - 60.0) < 1e-6 || std::fabs(staggered - 180.0) < 1e-6) << staggered;
    // Items keep the constructor's order, counted from 0, so the two bond atoms are 1 and 2.
    EXPECT_EQ(monitor->GetItem(1), atom("C1"));
    EXPECT_EQ(monitor->GetItem(2), atom("C2"));
    OrdCollection gone;
    gone.Add(h2[0]);
    // After this call `h2[0]` dangles and must not be used; the monitor has to notice the loss by
    // itself.
    gone.DeleteObjects();
    EXPECT_TRUE(std::isnan(monitor->GetValue()));
}

} // namespace
