/*
 * Checks the layer beneath the pointer commands: the lookups for pointer, label and residue, and
 * the state object that steps between them and moves the pointer. What is current is kept on the
 * pointer as a pair of properties, a reference text and an id, and many tests read or falsify
 * these directly. The state object caches the first and last label and gathers update hints over
 * its calls. Going to a label or residue ties the parts together: it records the target, moves the
 * pointer, centres the view, and brings isosurfaces along.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "labels/CmdGoto3dPointer.h"
#include "labels/Pointer3dState.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/surfaces/Surfaces.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;
namespace P3 = Veltrane_Commands::Pointer3dUtils;

namespace {

void ExpectNear(const Point3d& actual, const Point3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

using Fixtures::SelectedObjects;

Residue* ResidueNamed(const Object* subtree, const char* name)
{
    // Asking for Residue::classType is what makes the cast valid.
    return static_cast<Residue*>(subtree->FindDescendent(name, Residue::classType));
}

// The tripeptide with three labels A, B, C under the root and a 3D pointer.
struct NavigationFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Annotation3d* a = AddLabel("A", {0, 5, 0});
    Annotation3d* b = AddLabel("B", {4, 5, 0});
    Annotation3d* c = AddLabel("C", {8, 5, 1});
    // Created after the peptide, because its starting position is derived from the atoms.
    // Initialising it here relies on doc and root being declared above.
    PointCursor* pointer = P3::CreatePointer(&doc, root);
    Pointer3dState state;

    Annotation3d* AddLabel(const char* text, const Point3d& at, Object* parent = nullptr)
    {
        return Annotation3d::Create(parent ? parent : root, text, Common::Color::White(), Font::DefaultFont, at);
    }

    // The view maps the point onto its origin.
    void ExpectCentredOn(const Point3d& point) { ExpectNear(doc.GetMatrix().Transform(point), Point3d()); }

    // Both properties must describe the label: the text is what gets resolved in the tree, and
    // IsCurrentLabel needs the id as well. The ASSERT lines stop before a value is compared that
    // was not read.
    void ExpectCurrentLabel(const Annotation3d* label)
    {
        CString reference;
        long id = 0;
        ASSERT_TRUE(pointer->GetProperty("Current Label", reference));
        ASSERT_TRUE(pointer->GetProperty("Current Label Id", id));
        EXPECT_EQ(reference, OIV(label).GetInvariantString());
        EXPECT_EQ(id, long(label->GetOID()));
        EXPECT_EQ(P3::GetCurrentLabel(root, pointer), label);
        EXPECT_TRUE(P3::IsCurrentLabel(pointer, label));
    }

    // The same pair of properties under the residue names, kept apart from those of the label.
    void ExpectCurrentResidue(const Residue* residue)
    {
        CString reference;
        long id = 0;
        ASSERT_TRUE(pointer->GetProperty("Current Residue", reference));
        ASSERT_TRUE(pointer->GetProperty("Current Residue Id", id));
        EXPECT_EQ(reference, OIV(residue).GetInvariantString());
        EXPECT_EQ(id, long(residue->GetOID()));
        EXPECT_EQ(P3::GetCurrentResidue(root, pointer), residue);
    }
};

// ---------------------------------------------------------------- the pointer

TEST_F(NavigationFixture, PointerIsCreatedAtTheCentreOfGeometryWithItsRole)
{
    EXPECT_EQ(P3::FindPointer(root), pointer);
    EXPECT_EQ(pointer->GetParent(), root);
    CString role;
    int index = -1;
    ASSERT_TRUE(pointer->GetCursorRole(role, index));
    EXPECT_EQ(role, "Pointer3d");
    EXPECT_EQ(index, 0);

    Point3d sum;
    std::vector<Atom*> atoms = Fixtures::AtomsOf(peptide);
    // Averages the atoms alone. The three labels lie outside the peptide and must not shift the
    // centre.
    for (Atom* atom : atoms) sum += atom->GetXYZ();
    ExpectNear(pointer->GetXYZ(), sum / double(atoms.size()));
    EXPECT_EQ(P3::GetCurrentLabel(root, pointer), nullptr);
    EXPECT_EQ(P3::GetCurrentResidue(root, pointer), nullptr);
}

TEST(PointerLookupTest, OnlyAPointCursorAmongTheRootsChildrenIsThePointer)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    EXPECT_EQ(P3::FindPointer(root), nullptr);
    EXPECT_EQ(P3::FindPointer(nullptr), nullptr);
    Molecule* water = Fixtures::AddWater(doc);
    // A cursor of the right class but one level too deep, so the lookup has to pass over it.
    auto* nested = new PointCursor();
    nested->SetParent(water);
    EXPECT_EQ(P3::FindPointer(root), nullptr);
    PointCursor* pointer = P3::CreatePointer(&doc, root);
    EXPECT_EQ(P3::FindPointer(root), pointer);
    EXPECT_EQ(P3::CreatePointer(nullptr, root), nullptr);
}

TEST_F(NavigationFixture, SelectedLabelAndResidueAreTheFirstInSelectionOrder)
{
    EXPECT_EQ(P3::GetSelectedLabel(root), nullptr);
    EXPECT_EQ(P3::GetSelectedResidue(root), nullptr);
    // Selected against tree order, C before A and SER before ALA, so that a search in tree order
    // would give the wrong answer.
    c->Select(false);
    a->Select(false);
    Residue* ser = ResidueNamed(peptide, "SER");
    Residue* ala = ResidueNamed(peptide, "ALA");
    ser->Select(false);
    ala->Select(false);
    EXPECT_EQ(P3::GetSelectedLabel(root), c);
    EXPECT_EQ(P3::GetSelectedResidue(root), ser);
}

// ---------------------------------------------------------------- label navigation

enum Step { Next, Previous };

TEST_F(NavigationFixture, NextAndPreviousWrapAroundAndTheMarkersFollow)
{
    ASSERT_TRUE(state.GotoLabel(&doc, pointer, b));
    ExpectCurrentLabel(b);

    // Starting at B, the second step wraps from the end to the front and the third wraps back.
    const struct {
        Step step;
        Annotation3d* expected;
    } steps[] = {{Next, c}, {Next, a}, {Previous, c}, {Previous, b}, {Previous, a}, {Next, b}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.expected->GetLabel().GetString());
        Annotation3d* target = s.step == Next ? state.GetLabelAfterCurrent(root, pointer)
                                              : state.GetLabelBeforeCurrent(root, pointer);
        ASSERT_EQ(target, s.expected);
        ASSERT_TRUE(state.GotoLabel(&doc, pointer, target));
        ExpectCurrentLabel(target);
        // Exact equality is right here, as the position is taken over and not calculated.
        EXPECT_EQ(pointer->GetXYZ(), target->GetXYZ());
        ExpectCentredOn(target->GetXYZ());
        // Each move must replace the previous selection, not add to it.
        EXPECT_EQ(SelectedObjects(root), std::vector<Object*>{target});
    }
}

TEST_F(NavigationFixture, NextStaysOnTheCurrentLabelWhenItsIdPropertyDisagrees)
{
    P3::SetCurrentLabel(b, pointer);
    // With the id gone the label no longer counts as current, although the text still leads to it.
    // Next then answers B itself and does not move on.
    ASSERT_TRUE(pointer->RemoveProperty("Current Label Id"));
    EXPECT_FALSE(P3::IsCurrentLabel(pointer, b));
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), b);

    // Now the id names A while the text still names B. Next keeps to B, whereas previous goes by
    // the text and steps from B to A.
    pointer->SetProperty("Current Label Id", long(a->GetOID()));
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), b);
    // Previous steps from the label the text property names, without the id test.
    EXPECT_EQ(state.GetLabelBeforeCurrent(root, pointer), a);
}

TEST_F(NavigationFixture, ACurrentLabelOutsideTheRootsChildrenWrapsToTheEnds)
{
    // Its parent is the peptide, so it resolves as the current label but has no neighbours among
    // the root's children. Next therefore falls back to the first label and previous to the last.
    Annotation3d* nested = AddLabel("N", {1, 1, 1}, peptide);
    P3::SetCurrentLabel(nested, pointer);
    EXPECT_EQ(P3::GetCurrentLabel(root, pointer), nested);
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), a);
    EXPECT_EQ(state.GetLabelBeforeCurrent(root, pointer), c);

    // Without any label among the root's children the current one stays.
    for (Annotation3d* label : {a, b, c}) delete label;
    // A fresh state has no cached ends from the labels just deleted.
    Pointer3dState fresh;
    EXPECT_EQ(fresh.GetLabelAfterCurrent(root, pointer), nested);
    EXPECT_EQ(fresh.GetLabelBeforeCurrent(root, pointer), nested);
}

TEST_F(NavigationFixture, ADeletedCurrentLabelLeavesNoCurrentLabelAndNothingToVisit)
{
    ASSERT_TRUE(state.GotoLabel(&doc, pointer, b));
    // The properties still hold B's text and id, but the text no longer leads to an object, so
    // there is nothing to step from.
    delete b;
    EXPECT_EQ(P3::GetCurrentLabel(root, pointer), nullptr);
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), nullptr);
    EXPECT_EQ(state.GetLabelBeforeCurrent(root, pointer), nullptr);
    EXPECT_FALSE(state.GotoLabel(&doc, pointer, nullptr));
    EXPECT_FALSE(P3::IsCurrentLabel(pointer, nullptr));

    // A property that names something other than a label names no current label.
    P3::SetCurrentResidue(ResidueNamed(peptide, "GLY"), pointer);
    // Borrows a well-formed reference to a residue. It resolves, but to the wrong class, so it
    // must be rejected just like the unreadable text further down.
    CString residueReference;
    ASSERT_TRUE(pointer->GetProperty("Current Residue", residueReference));
    pointer->SetProperty("Current Label", residueReference);
    EXPECT_EQ(P3::GetCurrentLabel(root, pointer), nullptr);
    pointer->SetProperty("Current Label", "not a reference");
    EXPECT_EQ(P3::GetCurrentLabel(root, pointer), nullptr);
}

TEST_F(NavigationFixture, DeletedLabelsAreSkippedWhenStepping)
{
    ASSERT_TRUE(state.GotoLabel(&doc, pointer, a));
    delete b;
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), c);
    EXPECT_EQ(state.GetLabelBeforeCurrent(root, pointer), c);   // wraps to the last

    // The cached first label was deleted: the wrap finds the new first one.
    ASSERT_TRUE(state.GotoLabel(&doc, pointer, c));
    // This call wraps and so makes the state remember A as the first label.
    ASSERT_EQ(state.GetLabelAfterCurrent(root, pointer), a);
    delete a;
    Annotation3d* d = AddLabel("D", {-4, 5, 0});
    // Moved to the front because a new label is added at the end. There D would follow C directly,
    // and the step would not need the wrap that this case is about.
    ASSERT_TRUE(d->SetParentAt(root, 0));
    EXPECT_EQ(state.GetLabelAfterCurrent(root, pointer), d);
}

TEST_F(NavigationFixture, CachedEndsAreKeptWhileTheirObjectsExist)
{
    // These first calls fill the caches. The labels added afterwards are visible to the plain
    // searches but not to the state.
    EXPECT_EQ(state.GetFirstLabel(root), a);
    EXPECT_EQ(state.GetLastLabel(root), c);
    Annotation3d* front = AddLabel("Front", {0, 0, 0});
    ASSERT_TRUE(front->SetParentAt(root, 0));
    Annotation3d* back = AddLabel("Back", {0, 0, 0});
    EXPECT_EQ(P3::FindFirstLabel(root), front);
    EXPECT_EQ(P3::FindLastLabel(root), back);
    EXPECT_EQ(state.GetFirstLabel(root), a);
    EXPECT_EQ(state.GetLastLabel(root), c);

    // A copy carries the caches and the hint.
    state.AddUpdateHint(0x40);
    Pointer3dState copy(state);
    EXPECT_EQ(copy.GetFirstLabel(root), a);
    // The lookups above added no hint, so the copy holds exactly the value set here.
    EXPECT_EQ(copy.GetUpdateHint(), 0x40);
    delete a;
    // Deleting the cached object is what makes the copy search again, and it then finds the label
    // placed in front.
    EXPECT_EQ(copy.GetFirstLabel(root), front);
}

// ---------------------------------------------------------------- hints and the view

TEST_F(NavigationFixture, GoingToALabelReportsTheViewTransformWhenItSelectsIt)
{
    // C was not selected before, so going to it reports the selection too.
    ASSERT_TRUE(state.GotoLabel(&doc, pointer, c));
    const unsigned hint = unsigned(state.GetUpdateHint());
    EXPECT_EQ(hint & 0x3u, 0x3u);   // content and view transform
    EXPECT_EQ(hint & Command::HintSelection, unsigned(Command::HintSelection));
    ExpectCentredOn(c->GetXYZ());

    // Already selected: the view is centred all the same, but only content is added.
    Pointer3dState fresh;
    // Turns the view so that C is off the origin again; otherwise the centring check would pass
    // without any work being done.
    Geometry::Matrix4x4 turned;
    turned.SetRotation(1, 30.0);
    doc.SetMatrix(turned);
    ASSERT_TRUE(fresh.GotoLabel(&doc, pointer, c));
    EXPECT_EQ(fresh.GetUpdateHint(), int32_t(Command::HintContent));
    ExpectCentredOn(c->GetXYZ());
}

TEST_F(NavigationFixture, GotoPointerCentresTheViewAndMovesApplicable2dObjects)
{
    CmdGoto3dPointer command;
    EXPECT_EQ(command.GetName(), "Go To 3D Pointer");
    // This hint is fixed and already there before the command has run.
    EXPECT_EQ(command.GetUpdateHint(), 0x3u);
    EXPECT_TRUE(command.IsSuitable(&doc));

    auto* shape = new Geometric2d(root);
    shape->SetXY({1.0, 2.0});
    Geometry::Matrix4x4 view;
    view.SetRotation(2, 90.0);
    view.Translate({0.5, 0.0, -3.0});
    doc.SetMatrix(view);
    pointer->SetXYZ({2.0, 1.0, 4.0});
    // Must be worked out before the command, which replaces the view. It is the shift that brings
    // the pointer onto the view origin, and 2D objects have to move by its x and y to stay in
    // step.
    const Point3d offset = view.Transform(pointer->GetXYZ()) * -1.0;

    // A hidden pointer makes it unsuitable, but it still goes there.
    pointer->SetInvisible(true);
    // Suitability and execution are separate here: ApplyCommand still runs a command that reports
    // itself unsuitable.
    EXPECT_FALSE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    ExpectCentredOn({2.0, 1.0, 4.0});
    EXPECT_NEAR(shape->GetXY().x, 1.0 + offset.x, 1e-9);
    EXPECT_NEAR(shape->GetXY().y, 2.0 + offset.y, 1e-9);

    delete pointer;
    EXPECT_FALSE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.Do(&doc));
    // A document without a root must be refused, not searched for a pointer.
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(command.Do(&noRoot));
    EXPECT_FALSE(command.IsSuitable(&noRoot));
}

// ---------------------------------------------------------------- residues

TEST(CAlphaTest, OnlyACAInsideAnAminoAcid)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    // A residue that is not an amino acid, so even an atom labelled CA in it must be rejected.
    auto* plain = new Residue(peptide);
    const struct {
        const char* label;
        TreeNode* parent;
        bool expected;
    } cases[] = {{"CA", plain, false}, {"CB", ResidueNamed(peptide, "ALA"), false},
                 {"ca", ResidueNamed(peptide, "ALA"), true}, {"Ca", ResidueNamed(peptide, "GLY"), true}};
    // The label test ignores case, while the kind of parent decides between the first case and the
    // last two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* atom = new Atom3d(c.parent, 6);
        atom->SetLabel(c.label);
        EXPECT_EQ(P3::IsCAlphaAtom(atom), c.expected);
    }
    EXPECT_TRUE(P3::IsCAlphaAtom(Fixtures::FindAtom(peptide, "CA")));
    EXPECT_FALSE(P3::IsCAlphaAtom(nullptr));
}

TEST_F(NavigationFixture, ResiduesAreVisitedInTreeOrderWithWrapAround)
{
    Residue* ala = ResidueNamed(peptide, "ALA");
    Residue* gly = ResidueNamed(peptide, "GLY");
    Residue* ser = ResidueNamed(peptide, "SER");
    // Returns the first residue and records it as current, which gives the steps below their
    // starting point.
    EXPECT_EQ(state.SetFirstResidueCurrent(root, pointer), ala);
    ExpectCurrentResidue(ala);

    // From ALA the walk goes to GLY and SER, wraps to ALA, wraps back to SER and ends on GLY.
    const struct {
        Step step;
        Residue* expected;
    } steps[] = {{Next, gly}, {Next, ser}, {Next, ala}, {Previous, ser}, {Previous, gly}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.expected->GetLabel().GetString());
        Residue* target = s.step == Next ? state.GetResidueAfterCurrent(root, pointer)
                                         : state.GetResidueBeforeCurrent(root, pointer);
        ASSERT_EQ(target, s.expected);
        ASSERT_TRUE(state.GotoResidue(&doc, pointer, target));
        ExpectCurrentResidue(target);
        EXPECT_EQ(pointer->GetXYZ(), Fixtures::FindAtom(target, "CA")->GetXYZ());
        ExpectCentredOn(pointer->GetXYZ());
        EXPECT_TRUE(target->IsSelected());
    }
    // The hints of all five moves have gathered in the state; the mask asks for three bits and
    // lets others pass.
    EXPECT_EQ(state.GetUpdateHint() & 0xB, 0xB);
}

TEST_F(NavigationFixture, ResidueAnchorAndPointerSize)
{
    Residue* ala = ResidueNamed(peptide, "ALA");
    Atom* ca = Fixtures::FindAtom(ala, "CA");

    // Display size 0 everywhere: automatic size.
    ASSERT_TRUE(state.GotoResidue(&doc, pointer, ala));
    EXPECT_EQ(pointer->GetXYZ(), ca->GetXYZ());
    // -1 stands for the automatic size, used when the display size gives nothing to work from.
    EXPECT_EQ(pointer->GetSize(), -1.0);
    EXPECT_FALSE(pointer->IsSizeFixed());

    // Changing the C-alpha atom alone is enough, since its display size is the one the pointer
    // takes.
    ca->SetDisplayStyle(Atom::StyleStick);
    ASSERT_TRUE(state.GotoResidue(&doc, pointer, ala));
    EXPECT_DOUBLE_EQ(pointer->GetSize(), 1.5 * ca->GetDisplaySize());
    EXPECT_TRUE(pointer->IsSizeFixed());

    // Without a C-alpha atom: the centroid and the largest display size.
    auto* ligand = new Residue(peptide);
    // The two atoms lie at (0, 0, 0) and (2, 4, 6), so the centroid is (1, 2, 3). Their styles
    // differ so that the larger display size has to be picked.
    auto* first = new Atom3d(ligand, 8);
    first->SetXYZ({0, 0, 0});
    auto* second = new Atom3d(ligand, 6);
    second->SetXYZ({2, 4, 6});
    second->SetDisplayStyle(Atom::StyleCPK);
    first->SetDisplayStyle(Atom::StyleStick);
    ASSERT_TRUE(state.GotoResidue(&doc, pointer, ligand));
    EXPECT_EQ(pointer->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(pointer->GetSize(), 1.5 * std::max(first->GetDisplaySize(), second->GetDisplaySize()));
    EXPECT_EQ(P3::GetResidueAnchor(ligand), Point3d(1, 2, 3));

    // Without atoms the pointer stays where it is.
    auto* empty = new Residue(peptide);
    Pointer3dState fresh;
    ASSERT_TRUE(fresh.GotoResidue(&doc, pointer, empty));
    EXPECT_EQ(pointer->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(P3::GetResidueAnchor(empty), Point3d());
    ExpectCurrentResidue(empty);
}

TEST_F(NavigationFixture, SelectionAnchorTakesTheFirstSelectedCAlpha)
{
    // Recognisable starting values show that a failed call leaves both outputs untouched.
    Point3d point(9, 9, 9);
    double size = 7.0;
    EXPECT_FALSE(P3::GetSelectionAnchorAndSize(root, point, size));
    EXPECT_EQ(point, Point3d(9, 9, 9));
    EXPECT_EQ(size, 7.0);

    Atom* glyN = Fixtures::FindAtom(ResidueNamed(peptide, "GLY"), "N");
    Atom* serCa = Fixtures::FindAtom(ResidueNamed(peptide, "SER"), "CA");
    // With no C-alpha atom selected, the selected N itself serves as the anchor.
    glyN->Select(false);
    ASSERT_TRUE(P3::GetSelectionAnchorAndSize(root, point, size));
    EXPECT_EQ(point, glyN->GetXYZ());
    // Selected second, yet it takes over from the N, because a C-alpha atom goes before selection
    // order.
    serCa->Select(false);
    ASSERT_TRUE(P3::GetSelectionAnchorAndSize(root, point, size));
    EXPECT_EQ(point, serCa->GetXYZ());
}

// ---------------------------------------------------------------- isosurfaces

std::shared_ptr<VolumeGrid> MakeGrid(double alpha = 90.0, double beta = 90.0, double gamma = 90.0)
{
    // 11 points at a spacing of 1 from the origin give an extent from 0 to 10. Angles other than
    // 90 degrees make grid and Cartesian coordinates differ.
    auto grid = std::make_shared<VolumeGrid>(11, 11, 11, Point3d(0, 0, 0), Point3d(1, 1, 1));
    // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
    EXPECT_TRUE(grid->SetCellAngles(alpha, beta, gamma));
    return grid;
}

TEST_F(NavigationFixture, GoingToThePointerRecentresExtentsOfIsosurfacesWithoutContext)
{
    // One surface for each outcome: no context, so its extent moves; a context atom, so it stays;
    // and a skewed grid, where the pointer must be converted to grid coordinates first.
    auto* unbound = new IsosurfaceObject(root, MakeGrid());
    auto* held = new IsosurfaceObject(root, MakeGrid());
    OrdCollection context;
    context.Add(Fixtures::FindAtom(peptide, "N"));
    held->SetContextAtoms(context);
    auto* skewed = new DensityMap(root, MakeGrid(90.0, 90.0, 60.0));

    pointer->SetXYZ({20, 4, 0});
    CmdGoto3dPointer command;
    ASSERT_TRUE(command.Do(&doc));

    Point3d min, max;
    unbound->GetDisplayExtent(min, max);
    // The box is 10 wide, so it reaches 5 to each side of the pointer at (20, 4, 0).
    EXPECT_EQ(min, Point3d(15, -1, -5));
    EXPECT_EQ(max, Point3d(25, 9, 5));
    held->GetDisplayExtent(min, max);
    EXPECT_EQ(min, Point3d(0, 0, 0));
    EXPECT_EQ(max, Point3d(10, 10, 10));

    // A skewed grid keeps its extent in grid coordinates: the centre lies where the pointer does.
    skewed->GetDisplayExtent(min, max);
    EXPECT_NEAR((max - min).x, 10.0, 1e-9);
    ExpectNear(skewed->GetVolume()->GridToCartesian((min + max) * 0.5), Point3d(20, 4, 0));
    // Shows that the conversion matters: using the Cartesian position directly as the grid centre
    // would fail here.
    EXPECT_GT(Distance((min + max) * 0.5, Point3d(20, 4, 0)), 1.0);
}

TEST_F(NavigationFixture, SelectingAResidueGivesItsAtomsToIsosurfacesWithContext)
{
    auto* held = new IsosurfaceObject(root, MakeGrid());
    auto* unbound = new IsosurfaceObject(root, MakeGrid());
    OrdCollection context;
    context.Add(Fixtures::FindAtom(peptide, "N"));
    held->SetContextAtoms(context);
    Residue* gly = ResidueNamed(peptide, "GLY");

    // GLY is not selected yet, so going to it selects it, and that is when surfaces with a context
    // receive its atoms.
    ASSERT_TRUE(state.GotoResidue(&doc, pointer, gly));
    OrdCollection atoms;
    held->GetContextAtoms(root, atoms);
    std::vector<Object*> expected;
    for (Atom* atom : Fixtures::AtomsOf(gly)) expected.push_back(atom);
    EXPECT_EQ(std::vector<Object*>(atoms.begin(), atoms.end()), expected);
    // A surface without a context does not gain one; it has its extent moved instead.
    EXPECT_FALSE(unbound->HasContextAtoms());
    Point3d min, max;
    unbound->GetDisplayExtent(min, max);
    ExpectNear((min + max) * 0.5, Fixtures::FindAtom(gly, "CA")->GetXYZ());

    // Going to a residue that is already selected leaves the context as it is.
    Residue* ser = ResidueNamed(peptide, "SER");
    // Selected beforehand, so the move brings no change of selection and the surface keeps the
    // atoms of GLY.
    ser->Select(false);
    ASSERT_TRUE(state.GotoResidue(&doc, pointer, ser));
    OrdCollection after;
    held->GetContextAtoms(root, after);
    EXPECT_EQ(std::vector<Object*>(after.begin(), after.end()), expected);
}

} // namespace
