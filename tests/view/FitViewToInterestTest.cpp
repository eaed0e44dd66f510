/*
 * Checks a command that finds a point of interest in a document, a visible binding site or else a
 * sphere, and fits the view to it. Along the way it collects the receptor in a group labelled
 * "RLX_Receptor", locks the receptor's visibility and leaves no selection of its own behind.
 * Without a site or sphere it fits the molecule in an existing group, or what is selected.
 * ReceptorGroups lists the groups, so that a second run can be shown to reuse the first one.
 */
#include <gtest/gtest.h>

#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/BindingSite.h"
#include "view/CmdRLXFitViewToInterest.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Looks only at the direct children of the root and returns each group with exactly this label, so
// a duplicate shows up as a second entry. ModelCast yields null for other node types, which the
// test on group skips.
std::vector<NamedCollection*> ReceptorGroups(const TreeRoot* root)
{
    std::vector<NamedCollection*> groups;
    for (TreeNode* child : root->GetChildren()) {
        if (auto* group = ModelCast<NamedCollection>(child); group && group->GetLabel() == "RLX_Receptor")
            groups.push_back(group);
    }
    return groups;
}

} // namespace

TEST(CmdRLXFitViewToInterest, FramesTheSiteAndKeepsTheReceptorGroup)
{
    ChemDoc doc;
    // Far from the site: were the water framed too, the view would have to span more than 30 units
    // instead of 7.
    Fixtures::AddWater(doc, {40, 0, 0});
    Molecule* receptor = Fixtures::AddReceptorWithSite(doc, {5, 5, 5});
    CmdRLXFitViewToInterest fit;
    EXPECT_EQ(fit.GetName(), "Fit View To BindingSite");
    ASSERT_TRUE(fit.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fit));
    // The site's two points (6,6,6) and (8,7,6): centred, side 2 -> size 7.
    EXPECT_NEAR(doc.GetMatrix().Transform(Point3d(7, 6.5, 6)).x, 0.0, 1e-9);
    EXPECT_NEAR(doc.GetMatrix().Transform(Point3d(7, 6.5, 6)).y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 7.0);
    const auto groups = ReceptorGroups(doc.GetTreeRoot());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetNumMembers(), 1);
    EXPECT_EQ(groups[0]->GetFirstItem(), receptor);
    EXPECT_TRUE(receptor->IsVisibilityLocked());
    EXPECT_FALSE(doc.GetTreeRoot()->IsAnySelected());

    // Again: the same group is refilled, not a second one made.
    ASSERT_TRUE(doc.ApplyCommand(fit));
    EXPECT_EQ(ReceptorGroups(doc.GetTreeRoot()).size(), 1u);
}

TEST(CmdRLXFitViewToInterest, SiteSphereIsTagged)
{
    ChemDoc doc;
    Molecule* receptor = Fixtures::AddTripeptide(doc);
    // The sphere hangs under the molecule, which lets the command get from the sphere to its
    // receptor. In the second half it hangs under the root, and no group is made.
    auto* sphere = new SphereObject(receptor);
    sphere->SetXYZ(Point3d(10, 0, 0));
    sphere->SetRadius(2.0f);
    // The command lives until the end of this full expression, so it can be passed as an lvalue
    // without a named variable.
    ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
    EXPECT_EQ(sphere->GetPropertyAsString("RLX_Experiment_Tag"), "RLX_Site_Sphere");
    EXPECT_NEAR(doc.GetMatrix().Transform(Point3d(10, 0, 0)).x, 0.0, 1e-9);
    // Diameter 4 plus the same margin of 5 that turned side 2 into size 7 in the test above.
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 9.0);
    ASSERT_EQ(ReceptorGroups(doc.GetTreeRoot()).size(), 1u);
    EXPECT_TRUE(receptor->IsVisibilityLocked());
    // A hidden site is passed over for the sphere.
    ChemDoc other;
    Fixtures::AddReceptorWithSite(other);
    for (BindingSite* site : Descendants<BindingSite>(other.GetTreeRoot())) site->SetInvisible(true);
    auto* visibleSphere = new SphereObject(other.GetTreeRoot());
    ASSERT_TRUE(other.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
    EXPECT_TRUE(visibleSphere->HasProperty("RLX_Experiment_Tag"));
    EXPECT_TRUE(ReceptorGroups(other.GetTreeRoot()).empty());
}

TEST(CmdRLXFitViewToInterest, WithoutSiteOnlyTheFitRunsOnTheSelection)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc, {20, 0, 0});
    Fixtures::AddEthanol(doc, {-20, 0, 0});
    water->Select(true);
    ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
    // A selection that was there before the command is kept.
    EXPECT_TRUE(water->IsSelected());
    // With both molecules framed the centre would lie near x = 0 and the water about 20 off; a
    // distance below 1 means that the selection alone was fitted.
    EXPECT_LT(std::abs(doc.GetMatrix().Transform(water->CalculateCenter()).x), 1.0);
    EXPECT_TRUE(ReceptorGroups(doc.GetTreeRoot()).empty());
}

TEST(CmdRLXFitViewToInterest, ExistingReceptorGroupDecidesTheReceptor)
{
    // A group holding a molecule: it is selected for the fit and locked.
    {
        ChemDoc doc;
        Molecule* water = Fixtures::AddWater(doc, {20, 0, 0});
        Fixtures::AddEthanol(doc, {-20, 0, 0});
        auto* group = new NamedCollection(doc.GetTreeRoot(), "RLX_Receptor");
        group->Add(water);
        ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
        EXPECT_TRUE(water->IsVisibilityLocked());
        EXPECT_LT(std::abs(doc.GetMatrix().Transform(water->CalculateCenter()).x), 1.0);
        // Nothing was selected beforehand, so the selection made for the fit must be gone again.
        EXPECT_FALSE(doc.GetTreeRoot()->IsAnySelected());
    }
    // A group whose first member is no molecule leaves no receptor, even the site's.
    {
        ChemDoc doc;
        Molecule* receptor = Fixtures::AddReceptorWithSite(doc);
        auto* group = new NamedCollection(doc.GetTreeRoot(), "RLX_Receptor");
        // An atom goes into the group first. The command has to leave that member as it is and
        // must not put the site's receptor in its place.
        group->Add(Fixtures::AtomsOf(receptor).front());
        ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
        EXPECT_FALSE(receptor->IsVisibilityLocked());
        EXPECT_EQ(group->GetFirstItem()->GetClassType(), ClassTypes::Atom3d);
    }
    // The label compares exactly.
    {
        ChemDoc doc;
        Molecule* water = Fixtures::AddWater(doc);
        (new NamedCollection(doc.GetTreeRoot(), "rlx_receptor"))->Add(water);
        // With the lower-case label the group counts as absent, and without a site or sphere there
        // is no receptor to lock.
        ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdRLXFitViewToInterest>()));
        EXPECT_FALSE(water->IsVisibilityLocked());
    }
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    // Do returns false for a document without a root as well as for no document at all.
    EXPECT_FALSE(CmdRLXFitViewToInterest().Do(&noRoot));
    EXPECT_FALSE(CmdRLXFitViewToInterest().Do(nullptr));
}
