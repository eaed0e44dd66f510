/*
 * Runs the commands that create, place, step, hide and remove the 3D pointer and the 3D labels,
 * and checks where the pointer ends up, what is current and which update hints are reported.
 * Commands mostly go through Apply, which asks for suitability first, while refusals are also
 * tried by calling Do directly. The current residue or label is looked up through the pointer, so
 * one must be made current before next or previous can step. Residue order is checked against a
 * list parsed from the PDB text, independently of the importer that fills the document.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "labels/Cmd3dPointer.h"
#include "labels/Pointer3dUtils.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/Surfaces.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;
namespace P3 = Veltrane_Commands::Pointer3dUtils;

namespace {

// Compares coordinate by coordinate, so a failure names the axis. Callers widen the tolerance for
// positions that come from the PDB text.
void ExpectNear(const Point3d& actual, const Point3d& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Applies the command as the host does: only when it is suitable.
bool Apply(ChemDoc& doc, Command& command)
{
    // An unsuitable command is not run at all, so false can mean either a refusal or a failed run.
    // Tests that need to tell them apart call IsSuitable and Do themselves.
    return command.IsSuitable(&doc) && doc.ApplyCommand(command);
}

Annotation3d* AddLabel(ChemDoc& doc, const char* text, const Point3d& at, Object* parent = nullptr)
{
    return Annotation3d::Create(parent ? parent : doc.GetTreeRoot(), text, Common::Color::White(), Font::DefaultFont,
                                at);
}

// A residue of the PDB file as its records give it, read straight from the text.
struct FileResidue {
    // The three columns are kept as they stand, while ExpectAt trims the model's label. The two
    // agree for names that fill all three columns, such as HOH.
    std::string name;
    int number = 0;
    bool hasCAlpha = false;
    Point3d cAlpha;
};

// Groups consecutive atom records with the same key into one residue, in file order. Just the
// previous key is remembered, so a key that returned later would start a new entry. A file that
// cannot be opened gives an empty list, which the size check in SetUp catches.
std::vector<FileResidue> ReadResidues(const std::string& path)
{
    std::vector<FileResidue> residues;
    std::ifstream in(path);
    std::string line, lastKey;
    while (std::getline(in, line)) {
        // Stops after the first model, since further models would repeat the same residues.
        if (line.compare(0, 6, "ENDMDL") == 0) break;
        // The z coordinate occupies offsets 46 to 53, so 54 characters are needed for the fixed
        // columns read below to be complete.
        if (line.size() < 54 || (line.compare(0, 6, "ATOM  ") != 0 && line.compare(0, 6, "HETATM") != 0)) continue;
        const std::string key = line.substr(17, 10);  // name, chain, number, insertion code
        if (key != lastKey) {
            residues.push_back({line.substr(17, 3), std::atoi(line.substr(22, 4).c_str()), false, {}});
            lastKey = key;
        }
        // The leading blank matters: an alpha carbon is written " CA ", a calcium atom "CA  ". If
        // a residue lists several alternate positions, the last one read stays.
        if (line.substr(12, 4) == " CA " && line.compare(0, 4, "ATOM") == 0) {
            residues.back().hasCAlpha = true;
            residues.back().cAlpha = Point3d(std::atof(line.substr(30, 8).c_str()),
                                             std::atof(line.substr(38, 8).c_str()),
                                             std::atof(line.substr(46, 8).c_str()));
        }
    }
    return residues;
}

// Strips blanks only, from the back and then the front. The empty checks let a label made of
// nothing but blanks end as an empty string.
std::string Trim(const CString& text)
{
    std::string s = text.str();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// Loads ubiquitin into the document and keeps the residue list from the same file beside it. The
// members are initialised in the order written, so root can rely on doc, and expected is already
// filled when SetUp runs.
struct UbiquitinFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<FileResidue> expected = ReadResidues(Fixtures::DataPath("1ubq.pdb"));

    void SetUp() override
    {
        MoleculeIO reader;
        ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr));
        // Guards the fixed counts and indexes used by the tests: amino acids occupy 0 to 75 and
        // waters 76 to 133.
        ASSERT_EQ(expected.size(), 134u);  // 76 amino acids, then 58 waters
        // Space-filling atoms, so that the pointer takes a size from them.
        for (Atom* atom : Descendants<Atom>(root)) atom->SetDisplayStyle(Atom::StyleCPK);
    }

    // Looks the pointer up anew on every call, so it stays usable after the pointer was removed.
    // Null means either that there is no pointer or that it has no current residue.
    Residue* Current()
    {
        PointCursor* pointer = P3::FindPointer(root);
        return pointer ? P3::GetCurrentResidue(root, pointer) : nullptr;
    }

    void ExpectAt(const Residue* residue, const FileResidue& file)
    {
        // Leaves this helper when nothing is current, so the two checks below do not read through
        // null.
        ASSERT_NE(residue, nullptr);
        EXPECT_EQ(Trim(residue->GetLabel()), file.name);
        EXPECT_EQ(residue->GetResidueNumber(), file.number);
    }
};

} // namespace

TEST_F(UbiquitinFixture, NextResidueVisitsEveryResidueInFileOrderAndWraps)
{
    // Nothing has been selected and there is no pointer yet, so the command has to create one and
    // fall back to the first residue.
    CmdSetCurrent3dPointerResidue start;
    ASSERT_TRUE(Apply(doc, start));
    ExpectAt(Current(), expected[0]);
    // The file gives coordinates with three decimals, hence the wider tolerance.
    ExpectNear(P3::FindPointer(root)->GetXYZ(), expected[0].cAlpha, 1e-3);

    CmdNext3dPointerResidue next;  // one command object, run again and again
    for (size_t i = 1; i <= expected.size(); ++i) {
        ASSERT_TRUE(Apply(doc, next)) << "step " << i;
        // The last step has i = 134, and 134 % 134 is 0, so the walk must end on the first residue
        // again.
        const FileResidue& file = expected[i % expected.size()];
        Residue* residue = Current();
        ExpectAt(residue, file);
        EXPECT_TRUE(residue->IsSelected());
        // Waters have no C-alpha atom and are checked for order and selection alone.
        if (file.hasCAlpha) {
            // On the C-alpha atom, 1.5 times its display size; the view is centred on it.
            const PointCursor* pointer = P3::FindPointer(root);
            ExpectNear(pointer->GetXYZ(), file.cAlpha, 1e-3);
            // The cast holds because the residues with a C-alpha record in this file are its amino
            // acids.
            const Atom* ca = static_cast<AminoAcid*>(residue)->GetCAlpha();
            ASSERT_GT(ca->GetDisplaySize(), 0.0);
            EXPECT_DOUBLE_EQ(pointer->GetSize(), 1.5 * ca->GetDisplaySize());
            ExpectNear(doc.GetMatrix().Transform(file.cAlpha), Point3d(), 1e-6);
        }
    }
    const Command::UpdateHint moved = Command::HintContent | Command::HintViewTransform | Command::HintSelection;
    // Asks for these three bits together and lets further ones pass.
    EXPECT_EQ(next.GetUpdateHint() & moved, moved);
}

TEST_F(UbiquitinFixture, ThePeptideAloneStepsThroughItsSeventySixResiduesBothWays)
{
    // Collected first and deleted after the walk, because removing nodes while iterating would
    // pull the tree away from under the iterator.
    std::vector<TreeNode*> waters;
    for (Residue* residue : Descendants<Residue>(root))
        if (!residue->IsA(AminoAcid::classType)) waters.push_back(residue);
    ASSERT_EQ(waters.size(), 58u);
    TreeNode::DeleteSubtrees(waters);
    // The waters stand behind the peptide in the file, so cutting the list at 76 drops exactly
    // them.
    expected.resize(76);

    CmdSetCurrent3dPointerResidue start;
    ASSERT_TRUE(Apply(doc, start));
    CmdPrevious3dPointerResidue previous;
    for (int step = 1; step <= 77; ++step) {  // wraps to the last, then back down to the first
        ASSERT_TRUE(Apply(doc, previous));
        // Step 1 gives index 75, step 75 gives 1, and step 76 gives (76 - 0) % 76 = 0. The outer
        // remainder turns that 76 into a valid index. Step 77 wraps to 75 once more.
        ExpectAt(Current(), expected[size_t((76 - step % 76) % 76)]);
    }
    ExpectAt(Current(), expected[75]);

    CmdNext3dPointerResidue next;
    std::vector<int> numbers;
    // Starts on residue 76, so numbers[0] is 1, numbers[75] is 76 and the extra 77th step gives 1
    // again.
    for (int step = 0; step < 77; ++step) {
        ASSERT_TRUE(Apply(doc, next));
        numbers.push_back(Current()->GetResidueNumber());
    }
    EXPECT_EQ(numbers.front(), 1);   // from 76 it wraps to 1
    for (int i = 1; i < 76; ++i) EXPECT_EQ(numbers[size_t(i)], i + 1);
    EXPECT_EQ(numbers.back(), 1);    // and after 76 wraps again
}

TEST_F(UbiquitinFixture, DeletingTheCurrentOrCachedResidueLeavesNoDanglingPointer)
{
    CmdSetCurrent3dPointerResidue start;
    ASSERT_TRUE(Apply(doc, start));
    CmdPrevious3dPointerResidue previous;
    ASSERT_TRUE(Apply(doc, previous));  // wraps to the last residue and caches it
    Residue* last = Current();
    ExpectAt(last, expected.back());

    // The residue the pointer sits on goes: nothing is current any more, stepping is refused.
    delete last;
    EXPECT_EQ(Current(), nullptr);
    CmdNext3dPointerResidue next;
    // Do must refuse by itself as well, since a caller can reach it without asking IsSuitable.
    EXPECT_FALSE(next.IsSuitable(&doc));
    EXPECT_FALSE(next.Do(&doc));
    EXPECT_FALSE(previous.IsSuitable(&doc));
    EXPECT_FALSE(previous.Do(&doc));

    // Starting again from the first, previous wraps to the new last residue, not the cached one.
    ASSERT_TRUE(Apply(doc, start));
    // The same command object as before, on purpose: it still holds the deleted residue as its
    // cached last one and has to notice that it is gone.
    ASSERT_TRUE(Apply(doc, previous));
    // With the last of the 134 entries deleted, the end is now index 132.
    ExpectAt(Current(), expected[expected.size() - 2]);

    // Removing the pointer forgets its current residue; a new pointer starts without one.
    CmdRemove3dPointer remove;
    ASSERT_TRUE(Apply(doc, remove));
    EXPECT_EQ(P3::FindPointer(root), nullptr);
    EXPECT_FALSE(next.IsSuitable(&doc));
    EXPECT_FALSE(next.Do(&doc));
    CmdCreate3dPointer create;
    ASSERT_TRUE(Apply(doc, create));
    EXPECT_EQ(Current(), nullptr);
}

TEST(Create3dPointerTest, CreatesAtTheViewOriginThenOnlyShowsAHiddenPointer)
{
    ChemDoc doc;
    Geometry::Matrix4x4 view;
    // Under this shift the point that lands on the view origin is (-3, 4, -12), which is where the
    // new pointer must be.
    view.SetTranslation(Point3d(3, -4, 12));
    doc.SetMatrix(view, true);

    CmdCreate3dPointer create;
    ASSERT_TRUE(Apply(doc, create));
    EXPECT_EQ(create.GetUpdateHint(), Command::HintContent);
    PointCursor* pointer = P3::FindPointer(doc.GetTreeRoot());
    ASSERT_NE(pointer, nullptr);
    ExpectNear(doc.GetMatrix().Transform(pointer->GetXYZ()), Point3d());
    CString role;
    int index = -1;
    EXPECT_TRUE(pointer->GetCursorRole(role, index));

    // A visible pointer: refused. A hidden one: shown where it was, with the hint replaced.
    EXPECT_FALSE(create.IsSuitable(&doc));
    EXPECT_FALSE(create.Do(&doc));
    // Moves the pointer away from the view origin, so that showing it again can be told apart from
    // creating it anew.
    pointer->SetXYZ(Point3d(7, 8, 9));
    // False asks for hiding instead of deleting. Hiding needs a visible pointer, so a second run
    // is refused below.
    CmdRemove3dPointer hide(false);
    ASSERT_TRUE(Apply(doc, hide));
    EXPECT_EQ(hide.GetUpdateHint(), Command::HintVisibility);
    EXPECT_FALSE(pointer->IsVisible());
    EXPECT_FALSE(hide.IsSuitable(&doc));
    EXPECT_FALSE(hide.Do(&doc));
    ASSERT_TRUE(Apply(doc, create));
    EXPECT_EQ(create.GetUpdateHint(), Command::HintVisibility);
    EXPECT_TRUE(pointer->IsVisible());
    ExpectNear(pointer->GetXYZ(), Point3d(7, 8, 9));
    // Showing the pointer must not have added a second one.
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::PointCursor), 1);
}

TEST(Remove3dPointerTest, DeletesAHiddenPointerAndAddsToItsHint)
{
    ChemDoc doc;
    CmdRemove3dPointer remove;
    EXPECT_FALSE(remove.IsSuitable(&doc));
    EXPECT_FALSE(remove.Do(&doc));
    CmdCreate3dPointer create;
    ASSERT_TRUE(Apply(doc, create));
    // Deleting works on a hidden pointer too, unlike hiding.
    P3::FindPointer(doc.GetTreeRoot())->SetInvisible(true);
    ASSERT_TRUE(Apply(doc, remove));
    EXPECT_EQ(P3::FindPointer(doc.GetTreeRoot()), nullptr);
    EXPECT_EQ(remove.GetUpdateHint(), Command::HintContent | Command::HintTreeStructure);
    EXPECT_EQ(CmdRemove3dPointer().GetName(), "Remove 3D Pointer");
}

// Three labels A, B, C under the root of a tripeptide document.
struct LabelCommandsFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    // The members initialise in this order, so root exists before AddLabel uses it, and the labels
    // become children of the root in the order A, B, C. That is the order in which next and
    // previous step.
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Annotation3d* a = AddLabel(doc, "A", {0, 5, 0});
    Annotation3d* b = AddLabel(doc, "B", {4, 5, 0});
    Annotation3d* c = AddLabel(doc, "C", {8, 5, 1});

    Annotation3d* Current()
    {
        PointCursor* pointer = P3::FindPointer(root);
        return pointer ? P3::GetCurrentLabel(root, pointer) : nullptr;
    }
    // Clears the selection in the whole tree, then selects this node without its children, so the
    // commands find a single candidate.
    void SelectOnly(TreeNode* node)
    {
        root->UnSelect(true);
        node->Select(false);
    }
};

TEST_F(LabelCommandsFixture, SetCurrentCreatesThePointerAndNextAndPreviousWrap)
{
    CmdNext3dLabel next;
    EXPECT_FALSE(next.IsSuitable(&doc));  // no pointer yet, no current label
    EXPECT_FALSE(next.Do(&doc));

    SelectOnly(b);
    CmdSetCurrent3dLabel setCurrent;
    ASSERT_TRUE(Apply(doc, setCurrent));
    EXPECT_EQ(Current(), b);
    ExpectNear(P3::FindPointer(root)->GetXYZ(), b->GetXYZ());
    // Created the pointer (0x1); b was selected already, so the go-to adds nothing more.
    EXPECT_EQ(setCurrent.GetUpdateHint(), Command::HintContent);

    std::vector<const Annotation3d*> visited;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Apply(doc, next));
        visited.push_back(Current());
    }
    // From B the steps lead to C, wrap to A and return to B.
    EXPECT_EQ(visited, (std::vector<const Annotation3d*>{c, a, b}));
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());

    CmdPrevious3dLabel previous;
    ASSERT_TRUE(Apply(doc, previous));
    EXPECT_EQ(Current(), a);
    ASSERT_TRUE(Apply(doc, previous));
    EXPECT_EQ(Current(), c);
    ExpectNear(doc.GetMatrix().Transform(c->GetXYZ()), Point3d());

    // A copy carries its own state: running it leaves the source's hint alone.
    CmdPrevious3dLabel fresh;
    CmdPrevious3dLabel copy(fresh);
    ASSERT_TRUE(Apply(doc, copy));
    EXPECT_EQ(fresh.GetUpdateHint(), 0u);
    EXPECT_NE(copy.GetUpdateHint(), 0u);
}

TEST_F(LabelCommandsFixture, GotoPrefersTheSelectedLabelAndFailsOnceTheCurrentOneIsRemoved)
{
    SelectOnly(a);
    CmdSetCurrent3dLabel setCurrent;
    ASSERT_TRUE(Apply(doc, setCurrent));
    // A is current while C is selected, so ending on C shows that the selection wins.
    SelectOnly(c);
    // Saved now because C is deleted before the position is compared.
    const Point3d atC = c->GetXYZ();
    CmdGoto3dLabel gotoLabel;
    ASSERT_TRUE(Apply(doc, gotoLabel));
    EXPECT_EQ(Current(), c);
    // C was already selected, so no selection bit appears. The view is still reported as changed.
    EXPECT_EQ(gotoLabel.GetUpdateHint(), Command::HintContent | Command::HintViewTransform);

    // Deleting the label the pointer sits on: it is no longer current and nothing goes to it.
    CmdRemove3dLabels removeSelected(true);
    ASSERT_TRUE(Apply(doc, removeSelected));
    EXPECT_EQ(root->GetObjectCount(ClassTypes::Annotation3d), 2);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(gotoLabel.IsSuitable(&doc));
    EXPECT_FALSE(gotoLabel.Do(&doc));
    CmdNext3dLabel next;
    EXPECT_FALSE(next.IsSuitable(&doc));
    EXPECT_FALSE(next.Do(&doc));
    ExpectNear(P3::FindPointer(root)->GetXYZ(), atC);  // the pointer keeps its place
}

TEST_F(LabelCommandsFixture, RemoveLabelsHidesOrDeletesEachLabelOnce)
{
    // Hiding: the hidden one stays hidden, the others are hidden too.
    b->SetInvisible(false);
    // The first false means all labels and not just the selected ones, the second means hide and
    // not delete. The command's name follows the second.
    CmdRemove3dLabels hide(false, false);
    EXPECT_EQ(hide.GetName(), "Hide 3D Labels");
    ASSERT_TRUE(Apply(doc, hide));
    EXPECT_EQ(hide.GetUpdateHint(), Command::HintContent | Command::HintVisibility);
    for (const Annotation3d* label : {a, b, c}) EXPECT_FALSE(label->IsVisible());

    // A selected label that owns another selected label: each is deleted once.
    Annotation3d* inner = AddLabel(doc, "inner", {1, 1, 1}, a);
    a->Select(false);
    inner->Select(false);
    CmdRemove3dLabels removeSelected(true, true);
    EXPECT_EQ(removeSelected.GetName(), "Remove 3D Labels");
    ASSERT_TRUE(Apply(doc, removeSelected));
    EXPECT_EQ(removeSelected.GetUpdateHint(), Command::HintContent | Command::HintTreeStructure);
    // A and its child are gone; B and C are still hidden but count as objects.
    EXPECT_EQ(root->GetObjectCount(ClassTypes::Annotation3d), 2);

    CmdRemove3dLabels removeAll;
    // By default it deletes all labels, including the two hidden ones.
    ASSERT_TRUE(Apply(doc, removeAll));
    EXPECT_EQ(root->GetObjectCount(ClassTypes::Annotation3d), 0);
    EXPECT_FALSE(removeAll.IsSuitable(&doc));
    EXPECT_TRUE(removeAll.Do(&doc));  // nothing left: still a success
}

TEST_F(LabelCommandsFixture, PlaceAtSelectionSitsOnTheCAlphaAndMakesTheResidueCurrent)
{
    CmdPlace3dPointerAtSelection place;
    // With nothing selected there is no place to go to.
    EXPECT_FALSE(place.IsSuitable(&doc));
    EXPECT_TRUE(place.DisplayWaitCursor(&doc));

    Residue* residue = nullptr;
    // Keeps the first match, as later ones fail the !residue test. The class test has to come
    // before the cast.
    for (Residue* r : Descendants<Residue>(peptide))
        if (!residue && r->IsA(AminoAcid::classType) && static_cast<AminoAcid*>(r)->GetCAlpha()) residue = r;
    ASSERT_NE(residue, nullptr);
    // Gives the atoms a display size above 0; without one the pointer would keep its automatic
    // size.
    for (Atom* atom : Descendants<Atom>(residue)) atom->SetDisplayStyle(Atom::StyleCPK);
    residue->Select(true);
    ASSERT_TRUE(Apply(doc, place));
    const PointCursor* pointer = P3::FindPointer(root);
    ASSERT_NE(pointer, nullptr);
    const Atom* ca = static_cast<AminoAcid*>(residue)->GetCAlpha();
    ExpectNear(pointer->GetXYZ(), ca->GetXYZ());
    ASSERT_GT(ca->GetDisplaySize(), 0.0);
    EXPECT_DOUBLE_EQ(pointer->GetSize(), 1.5 * ca->GetDisplaySize());
    EXPECT_TRUE(pointer->IsSizeFixed());
    EXPECT_EQ(P3::GetCurrentResidue(root, pointer), residue);
    EXPECT_TRUE(place.GetUpdateHint() & Command::HintContent);
    EXPECT_TRUE(place.GetUpdateHint() & Command::HintViewTransform);  // the fitted view
}

TEST_F(LabelCommandsFixture, SetCurrentResidueTakesTheFirstSelectedElseTheFirstResidue)
{
    CmdSetCurrent3dPointerResidue setCurrent;
    root->UnSelect(true);
    // Keeps its own copy of the matrix, so the comparison below is with the view before the
    // command.
    const Geometry::Matrix4x4 view = doc.GetMatrix();
    ASSERT_TRUE(Apply(doc, setCurrent));
    const PointCursor* pointer = P3::FindPointer(root);
    Residue* first = P3::FindFirstResidue(root);
    EXPECT_EQ(P3::GetCurrentResidue(root, pointer), first);
    ExpectNear(pointer->GetXYZ(), P3::GetResidueAnchor(first));
    EXPECT_TRUE(Fixtures::SelectedObjects(root).empty());  // the selection is left alone
    EXPECT_DOUBLE_EQ(pointer->GetSize(), -1.0);           // and so are the size and the view
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(doc.GetMatrix()(i, j), view(i, j));

    std::vector<Residue*> residues;
    for (Residue* r : Descendants<Residue>(root)) residues.push_back(r);
    ASSERT_GE(residues.size(), 3u);
    // Selects the later residue first, so that selection order and tree order give different
    // answers.
    residues[2]->Select(false);
    residues[1]->Select(false);
    ASSERT_TRUE(Apply(doc, setCurrent));
    EXPECT_EQ(P3::GetCurrentResidue(root, pointer), residues[2]);  // first in selection order
}

TEST_F(LabelCommandsFixture, PlaceAtSelectionShowsAHiddenPointerAndBringsIsosurfacesAlong)
{
    CmdCreate3dPointer create;
    ASSERT_TRUE(Apply(doc, create));
    P3::FindPointer(root)->SetInvisible(true);
    // 11 points at a spacing of 1 span 10 units per side. Each call makes a new grid, so the two
    // surfaces share nothing.
    const auto grid = [] { return std::make_shared<VolumeGrid>(11, 11, 11, Point3d(0, 0, 0), Point3d(1, 1, 1)); };
    auto* unbound = new IsosurfaceObject(root, grid());
    auto* held = new IsosurfaceObject(root, grid());
    OrdCollection context;
    // One atom is enough to give the surface a context. From then on it should follow by its atoms
    // and not by its extent.
    context.Add(Fixtures::FindAtom(peptide, "N"));
    held->SetContextAtoms(context);

    Residue* residue = P3::FindLastResidue(root);
    ASSERT_NE(residue, nullptr);
    residue->Select(true);
    CmdPlace3dPointerAtSelection place;
    ASSERT_TRUE(Apply(doc, place));
    const PointCursor* pointer = P3::FindPointer(root);
    EXPECT_TRUE(pointer->IsVisible());
    EXPECT_TRUE(place.GetUpdateHint() & Command::HintVisibility);
    EXPECT_FALSE(place.GetUpdateHint() & Command::HintTreeStructure);  // shown, not created

    Point3d min, max;
    unbound->GetDisplayExtent(min, max);
    // The box moves so that its centre is on the pointer and keeps its size of 10.
    ExpectNear((min + max) * 0.5, pointer->GetXYZ());
    ExpectNear(max - min, Point3d(10, 10, 10));
    OrdCollection atoms;
    held->GetContextAtoms(root, atoms);
    std::vector<Object*> expectedAtoms;
    for (Atom* atom : Fixtures::AtomsOf(residue)) expectedAtoms.push_back(atom);
    // Compares the order as well: the old atom is replaced by the residue's atoms, in the order in
    // which AtomsOf lists them.
    EXPECT_EQ(std::vector<Object*>(atoms.begin(), atoms.end()), expectedAtoms);
}
