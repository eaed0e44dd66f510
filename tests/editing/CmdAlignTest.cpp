// Alignment along tethers: the tethered molecule moves rigidly onto its references.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editing/CmdAlign.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/chemistry_services/AlignAtoms.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Matrix4x4;
using Geometry::Point3d;

namespace {

double Gap(const Point3d& a, const Point3d& b) { return (a - b).Length(); }

} // namespace

TEST(AlignAtoms, MovesTheTetheredMoleculeRigidlyOntoItsReferences)
{
    ChemDoc doc;
    Molecule* reference = Fixtures::AddEthanol(doc);
    Molecule* moving = Fixtures::AddEthanol(doc);
    // The second copy turned and shifted: a rigid move that the alignment must undo exactly.
    Matrix4x4 move;
    move.SetRotation(Point3d(1.0, 2.0, 0.5), Point3d(0.3, 0.0, 0.0), 70.0);
    move.Translate(Point3d(5.0, -3.0, 2.0));
    // Both molecules come from the same fixture, so equal indices name matching atoms. The tethers
    // and the final comparison depend on this.
    const std::vector<Atom*> ref = Fixtures::AtomsOf(reference), mov = Fixtures::AtomsOf(moving);
    for (Atom* atom : mov) atom->SetXYZ(move.Transform(atom->GetXYZ()));
    // Measured after the move and before the alignment, to show later that aligning did not
    // stretch the molecule.
    const double bond = Gap(mov[0]->GetXYZ(), mov[1]->GetXYZ());

    OrdCollection tethers;
    for (int i : {0, 1, 2, 5}) {   // four tethered pairs
        auto* tether = new Monitor(doc.GetTreeRoot());
        // In each tether the reference atom goes in first and its counterpart in the moved copy
        // second.
        tether->AddMonitoredItem(ref[size_t(i)]);
        tether->AddMonitoredItem(mov[size_t(i)]);
        tethers.Add(tether);
    }
    AlignAtoms aligner(true);
    aligner.SetApplyTo(tethers);
    EXPECT_EQ(aligner.Align(), 1);
    // Checks all the atoms, not just the four tethered ones: the others can only land on their
    // partners if the molecule moves as one rigid body.
    for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(Gap(ref[i]->GetXYZ(), mov[i]->GetXYZ()), 0.0, 1e-6) << i;
    EXPECT_NEAR(Gap(mov[0]->GetXYZ(), mov[1]->GetXYZ()), bond, 1e-9);

    // One pair only: a translation that brings the two items together.
    ChemDoc two;
    Molecule* a = Fixtures::AddWater(two);
    Molecule* b = Fixtures::AddWater(two, {4.0, 1.0, 0.0});
    auto* tether = new Monitor(two.GetTreeRoot());
    tether->AddMonitoredItem(Fixtures::AtomsOf(a)[0]);
    tether->AddMonitoredItem(Fixtures::AtomsOf(b)[1]);
    OrdCollection one;
    one.Add(tether);
    // The same aligner is reused, now with the single tether in place of the earlier four.
    aligner.SetApplyTo(one);
    EXPECT_EQ(aligner.Align(), 1);
    EXPECT_NEAR(Gap(Fixtures::AtomsOf(a)[0]->GetXYZ(), Fixtures::AtomsOf(b)[1]->GetXYZ()), 0.0, 1e-12);
}

TEST(CmdAlign, WithoutTethersItIsNotSuitableAndChangesNothing)
{
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    // A text snapshot of the document, compared after the command. Being unsuitable does not make
    // the command fail: applied anyway, it returns true and does nothing.
    const std::string before = Fixtures::DescribeDocument(doc);
    Veltrane_Commands::CmdAlign align;
    EXPECT_FALSE(align.IsSuitable(&doc));
    EXPECT_TRUE(doc.ApplyCommand(align));
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
    EXPECT_EQ(align.GetName(), "Align Molecules");
    EXPECT_EQ(align.GetUpdateHint(), 0x7FFFFFu);
    EXPECT_FALSE(align.Do(nullptr));
}
