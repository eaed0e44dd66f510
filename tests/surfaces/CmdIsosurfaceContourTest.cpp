// The contour, context and extents commands on isosurfaces of Gaussian blobs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/Surfaces.h"
#include "surfaces/CmdIsosurfaceAddContour.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;
using Geometry::TagMesh;

namespace {

// A grid over [-6, 12] x [-6, 6] x [-6, 6] with a Gaussian blob (height 10, sigma 1.2) on each
// centre.
std::shared_ptr<VolumeGrid> BlobsGrid(const std::vector<Point3d>& centres)
{
    // With this spacing 37 nodes span 36 * 0.5 = 18, from -6 to 12, and 25 nodes span 12, from -6
    // to 6.
    const double h = 0.5;
    auto grid = std::make_shared<VolumeGrid>(37, 25, 25, Point3d(-6, -6, -6), Point3d(h, h, h));
    for (int k = 0; k < 25; ++k)
        for (int j = 0; j < 25; ++j)
            for (int i = 0; i < 37; ++i) {
                const Point3d p = grid->GetNodePosition(i, j, k);
                double v = 0.0;
                // Contributions are summed, so blobs may overlap. Around a lone centre the level L
                // lies at radius 1.2 * sqrt(2 ln(10 / L)): about 2.15 for level 2 and 1.41 for
                // level 5. No level above 10 has a surface.
                for (const Point3d& c : centres) v += 10.0 * std::exp(-(p - c).LengthSquared() / (2 * 1.2 * 1.2));
                grid->SetValue(i, j, k, float(v));
            }
    return grid;
}

size_t DrawnTriangles(const IsosurfaceObject& iso)
{
    // Counts what is drawn after context and display extent have cut the contour, unlike
    // GetContour, which the extents test uses for the whole surface.
    TagMesh mesh;
    iso.GetDisplayedContour(mesh);
    return mesh.triangles.size();
}

struct ContourFixture : ::testing::Test {
    // The document must be declared before root, since members are initialised in declaration
    // order and root is taken from it.
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    IsosurfaceObject* density = nullptr;

    void SetUp() override
    {
        density = new DensityMap(root, BlobsGrid({{0, 0, 0}}));
        density->SetLabel("Density");
        density->SetIsoValue(2.0);
        density->SetColor(Common::Color::FromBytes(10, 20, 30, 255));
        density->SetDisplayStyle(IsosurfaceObject::StyleSolid);
        // The argument does not switch the selection off: the density is selected after this call.
        // The commands work on selected isosurfaces, so each test starts with one suitable source.
        density->Select(false);
    }

    std::vector<IsosurfaceObject*> Isosurfaces() const
    {
        // Collected afresh on each call, in tree order. The source comes first, so a contour added
        // beside it is found at index 1.
        std::vector<IsosurfaceObject*> all;
        for (IsosurfaceObject* iso : Descendants<IsosurfaceObject>(root)) all.push_back(iso);
        return all;
    }
};

} // namespace

// ---------------------------------------------------------------- add contour

TEST(CmdIsosurfaceAddContourTest, FactoryReadsTheWholeTextAsTheLevel)
{
    // The text must be one finite number, with blanks around it allowed. Empty, null, unreadable,
    // trailing or overflowing input falls back to level 1 and still gives a command.
    const std::pair<const char*, double> cases[] = {
        {"0.05", 0.05}, {" -2.5 ", -2.5}, {"", 1.0}, {nullptr, 1.0}, {"abc", 1.0}, {"1 2", 1.0}, {"nan", 1.0}, {"1e999", 1.0},
    };
    for (const auto& [text, level] : cases) {
        SCOPED_TRACE(text ? text : "(null)");
        std::unique_ptr<CmdIsosurfaceAddContour> command(CmdIsosurfaceAddContour::Create(text));
        ASSERT_NE(command, nullptr);
        EXPECT_DOUBLE_EQ(command->GetLevel(), level);
        EXPECT_EQ(command->GetName(), "Add Contour");
        EXPECT_EQ(command->GetUpdateHint(), Command::HintContent);
    }
}

TEST_F(ContourFixture, ContourFromALevelIsLabelledByItsPlaceAndSelectedInsteadOfItsSource)
{
    CmdIsosurfaceAddContour command(5.0);
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Do(&doc));
    // A successful run extends the hint from its initial HintContent to 0x9, and to 0x809 when a
    // colour is given as well. A failed run leaves it as it was.
    EXPECT_EQ(command.GetUpdateHint(), 0x9u);
    ASSERT_EQ(Isosurfaces().size(), 2u);
    IsosurfaceObject* contour = Isosurfaces()[1];
    EXPECT_EQ(contour->GetParent(), root);
    // The number is the contour's place among its parent's children: the density is first under
    // the root, so the contour is 2. Inside an empty group it would be 1.
    EXPECT_EQ(contour->GetLabel(), "Density - 2");
    EXPECT_DOUBLE_EQ(contour->GetIsoValue(), 5.0);
    EXPECT_EQ(contour->GetVolume(), density->GetVolume());
    EXPECT_EQ(contour->GetColor(), density->GetColor());
    EXPECT_TRUE(contour->IsSelected());
    EXPECT_FALSE(density->IsSelected());
    // The higher level draws a smaller sphere.
    EXPECT_LT(DrawnTriangles(*contour), DrawnTriangles(*density));
    // Without this check an empty contour would also pass as the smaller one.
    EXPECT_GT(DrawnTriangles(*contour), 0u);
}

TEST_F(ContourFixture, FullCommandColoursStylesAndMovesTheContour)
{
    auto* group = new TreeNode(root);
    const Common::Color red = Common::Color::FromBytes(255, 0, 0, 255);
    CmdIsosurfaceAddContour command(3.0, red, group, IsosurfaceObject::StyleTriangleMesh);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(command.GetUpdateHint(), 0x809u);
    ASSERT_EQ(group->GetNumChildren(), 1);
    auto* contour = ModelCast<IsosurfaceObject>(group->GetChild(0));
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetLabel(), "Density - 1");
    EXPECT_EQ(contour->GetColor(), red);
    EXPECT_EQ(contour->GetDisplayStyle(), int(IsosurfaceObject::StyleTriangleMesh));

    // The parent is kept as a reference: once it is gone the contour stays beside its source.
    delete group;
    // The first run moved the selection to its contour, so the source has to be selected again.
    density->Select(false);
    // Copying must also cope with a parent that no longer exists.
    std::unique_ptr<Command> again(command.Copy());
    ASSERT_TRUE(command.Do(&doc));
    const auto all = Isosurfaces();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->GetParent(), root);
    EXPECT_EQ(all[1]->GetLabel(), "Density - 2");
}

TEST_F(ContourFixture, AddContourNeedsExactlyOneSelectedIsosurfaceAndALevelWithASurface)
{
    CmdIsosurfaceAddContour command(3.0);
    // Both isosurfaces are now selected, which makes the source ambiguous. The command refuses
    // without an error message, as it does when none is selected.
    auto* other = new IsosurfaceObject(root, density->GetSharedVolume());
    other->Select(false);
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.Do(&doc));
    EXPECT_TRUE(command.GetErrorMessage().IsEmpty());
    root->UnSelect(true);
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.Do(&doc));
    EXPECT_FALSE(command.IsSuitable(nullptr));
    EXPECT_FALSE(command.Do(nullptr));

    density->Select(false);
    // Level 50 lies above the blob's peak of 10. This failure does carry a message, and it must
    // leave neither a stray isosurface nor a changed selection behind.
    CmdIsosurfaceAddContour tooHigh(50.0);
    EXPECT_FALSE(tooHigh.Do(&doc));
    EXPECT_NE(std::string(tooHigh.GetErrorMessage()).find("no contour at level 50"), std::string::npos)
        << tooHigh.GetErrorMessage();
    EXPECT_EQ(Isosurfaces().size(), 2u);
    EXPECT_TRUE(density->IsSelected());
    EXPECT_EQ(tooHigh.GetUpdateHint(), Command::HintContent);
}

// ---------------------------------------------------------------- context

struct ContextFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    // The declaration order matters: the document first, then the molecules, then the atoms looked
    // up in them.
    Molecule* near = Fixtures::AddWater(doc, {0, 0, 0});
    Molecule* far = Fixtures::AddWater(doc, {6, 0, 0});
    Atom* nearO = Fixtures::FindAtom(near, "O");
    Atom* farO = Fixtures::FindAtom(far, "O");
    IsosurfaceObject* density = nullptr;

    void SetUp() override
    {
        // One blob sits on each oxygen. At level 3 the spheres are about 3.7 across and their
        // centres 6 apart, so the contour consists of two separate pieces.
        density = new DensityMap(root, BlobsGrid({nearO->GetXYZ(), farO->GetXYZ()}));
        density->SetLabel("Density");
        density->SetIsoValue(3.0);  // spheres of 1.86 A around the oxygens
        density->Select(false);
    }

    IsosurfaceObject* LastContour() const
    {
        // A new contour comes last in tree order. If a command added nothing, this returns the
        // density itself.
        IsosurfaceObject* last = nullptr;
        for (IsosurfaceObject* iso : Descendants<IsosurfaceObject>(root)) last = iso;
        return last;
    }
};

TEST_F(ContextFixture, ContextCopyDrawsOnlyTheNeighbourhoodOfTheSelectedVisibleAtoms)
{
    nearO->Select(false);
    CmdIsosurfaceContext command;
    EXPECT_EQ(command.GetName(), "Set Isosurface Use Context");
    EXPECT_TRUE(command.DisplayWaitCursor(&doc));
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Do(&doc));
    IsosurfaceObject* copy = LastContour();
    ASSERT_NE(copy, density);
    // Two waters and the density come before it under the root, hence 4.
    EXPECT_EQ(copy->GetLabel(), "Density - 4");
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_FALSE(density->IsSelected());
    EXPECT_DOUBLE_EQ(copy->GetIsoValue(), density->GetIsoValue());
    ASSERT_TRUE(copy->HasContextAtoms());
    OrdCollection context, candidates;
    // The context is the one selected atom, while the candidates are all six atoms of both waters,
    // selected or not.
    EXPECT_EQ(copy->GetContextAtoms(root, context), 1);
    EXPECT_EQ(copy->GetCandidateAtoms(root, candidates), 6);

    TagMesh drawn, whole;
    copy->GetDisplayedContour(drawn);
    density->GetDisplayedContour(whole);
    ASSERT_GT(drawn.triangles.size(), 0u);
    EXPECT_LT(drawn.triangles.size(), whole.triangles.size() / 2);
    const double oxygen = nearO->GetElement()->GetVDWRadius();
    for (const Point3d& v : drawn.vertices) {
        // Vertices may lie up to the atom's radius plus the default margin of 0.5 away; 1e-9
        // absorbs rounding. The far sphere must be gone entirely: the near one comes no closer to
        // the far oxygen than about 6 - 1.86 = 4.14.
        EXPECT_LE((v - nearO->GetXYZ()).Length(), oxygen + 0.5 + 1e-9);
        EXPECT_GT((v - farO->GetXYZ()).Length(), 4.0);
    }
}

TEST_F(ContextFixture, HiddenAtomsAreNeverContextAndNoContextDrawsEverything)
{
    nearO->Select(false);
    // Hides the atom despite the false argument. It stays selected, but it drops out of the
    // context and of the candidates, leaving 5 of 6. With no context left the whole contour is
    // drawn.
    nearO->SetInvisible(false);
    ASSERT_TRUE(CmdIsosurfaceContext().Do(&doc));
    IsosurfaceObject* hidden = LastContour();
    EXPECT_FALSE(hidden->HasContextAtoms());
    OrdCollection candidates;
    EXPECT_EQ(hidden->GetCandidateAtoms(root, candidates), 5);
    EXPECT_EQ(DrawnTriangles(*hidden), DrawnTriangles(*density));

    nearO->SetVisible(false);
    // The previous run left its copy selected, so the selection is cleared before atom and source
    // are chosen again.
    root->UnSelect(true);
    nearO->Select(false);
    density->Select(false);
    // The atom is visible and selected again, so it is the false argument alone that keeps the
    // context empty.
    CmdIsosurfaceContext noContext(false, 0.5);
    ASSERT_TRUE(noContext.Do(&doc));
    IsosurfaceObject* plain = LastContour();
    EXPECT_FALSE(plain->HasContextAtoms());
    EXPECT_EQ(plain->GetCandidateAtoms(root, candidates), 0);
    EXPECT_EQ(DrawnTriangles(*plain), DrawnTriangles(*density));
}

TEST_F(ContextFixture, ContextSucceedsWithoutSelectedIsosurfaces)
{
    root->UnSelect(true);
    CmdIsosurfaceContext command;
    EXPECT_FALSE(command.IsSuitable(&doc));
    // Do is more lenient than IsSuitable: with nothing selected it succeeds and adds nothing. A
    // null document still fails.
    EXPECT_TRUE(command.Do(&doc));
    EXPECT_EQ(LastContour(), density);
    EXPECT_FALSE(command.Do(nullptr));
}

// ---------------------------------------------------------------- extents

TEST_F(ContourFixture, ExtentsScaleAboutTheCentreResetAndPlace)
{
    // The three numbers are the edge lengths of the new box, with their signs dropped, not
    // factors. Around the centre (3, 0, 0) this gives 3 - 1 to 3 + 1 in x, and ±1.5 and ±2 in y
    // and z.
    CmdIsosurfaceExtents scale(-2, 3, 4);
    EXPECT_EQ(scale.GetName(), "Set Isosurface Extents");
    ASSERT_TRUE(scale.IsSuitable(&doc));
    ASSERT_TRUE(scale.Do(&doc));
    Point3d min, max;
    density->GetDisplayExtent(min, max);
    // The whole grid runs from (-6, -6, -6) to (12, 6, 6): centre (3, 0, 0).
    EXPECT_EQ(min, Point3d(2, -1.5, -2));
    EXPECT_EQ(max, Point3d(4, 1.5, 2));

    // Only the triangles inside the extent are drawn: here the upper half of the sphere.
    const size_t whole = density->GetContour().triangles.size();
    density->SetDisplayExtent({-3, -3, 0}, {3, 3, 3});
    TagMesh drawn;
    density->GetDisplayedContour(drawn);
    // A range of one to two thirds is checked instead of exactly half, as triangulation need not
    // split evenly at the plane.
    EXPECT_GT(drawn.triangles.size(), whole / 3);
    EXPECT_LT(drawn.triangles.size(), whole * 2 / 3);
    for (const Point3d& v : drawn.vertices) EXPECT_GE(v.z, 0.0);

    CmdIsosurfaceExtents reset;
    EXPECT_EQ(reset.GetName(), "Reset Isosurface Extents");
    ASSERT_TRUE(reset.Do(&doc));
    density->GetDisplayExtent(min, max);
    EXPECT_EQ(min, Point3d(-6, -6, -6));
    EXPECT_EQ(max, Point3d(12, 6, 6));

    // The last three numbers offset the box from the grid's lower corner: -6 + 1 = -5 on each
    // axis. The lengths 2, 3 and 4 then give the upper corner (-3, -2, -1).
    CmdIsosurfaceExtents place(2, -3, 4, 1, 1, 1);
    ASSERT_TRUE(place.Do(&doc));
    density->GetDisplayExtent(min, max);
    EXPECT_EQ(min, Point3d(-5, -5, -5));
    EXPECT_EQ(max, Point3d(-3, -2, -1));

    // A reversed box keeps its corners' order when scaled.
    density->SetDisplayExtent({4, 4, 4}, {0, 0, 0});
    // The centre is 2 and the new length 1, so the corners lie at 2 ± 0.5, with the larger value
    // still in the first corner.
    ASSERT_TRUE(CmdIsosurfaceExtents(1, 1, 1).Do(&doc));
    density->GetDisplayExtent(min, max);
    EXPECT_EQ(min, Point3d(2.5, 2.5, 2.5));
    EXPECT_EQ(max, Point3d(1.5, 1.5, 1.5));
}

TEST(CmdIsosurfaceExtentsTest, NothingToChangeFails)
{
    // The document has atoms but no isosurface. Unlike the context command, this one reports
    // failure when it finds nothing to work on.
    ChemDoc doc;
    Fixtures::AddWater(doc);
    CmdIsosurfaceExtents command;
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.Do(&doc));
    EXPECT_FALSE(command.Do(nullptr));
}
