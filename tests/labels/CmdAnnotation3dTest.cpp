/*
 * Runs the label commands against small documents and then reads the object tree to see what
 * changed. Commands are built directly or by the text factories, and run through ApplyCommand or a
 * bare Do. The tests keep apart what a command says beforehand, through IsSuitable and the update
 * hint, and what Do really does, because the two can differ. LabelsOf and SelectedObjects collect
 * the results, and a tripeptide in the fixture serves as parent, as prior selection and as a
 * bystander that must stay unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "labels/CmdAnnotation3d.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Labels.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Collects the 3D labels below subtree; screen annotations are of another class and are not among
// them. The result is a snapshot of raw pointers, so an entry dangles once its label is deleted.
std::vector<Annotation3d*> LabelsOf(const Object* subtree)
{
    std::vector<Annotation3d*> labels;
    DescendentIterator it(subtree, Annotation3d::classType);
    while (Object* o = it.GetNext()) labels.push_back(static_cast<Annotation3d*>(o));
    return labels;
}

using Fixtures::SelectedObjects;

// googletest builds a new fixture for each test, so no labels or selection carry over. The member
// order matters: root and peptide are initialised from doc, which has to be declared before them.
struct LabelFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* peptide = Fixtures::AddTripeptide(doc);

    // Puts a white label with the default font into the tree, under the root when parent is null.
    // The tree holds the label; the caller gets a plain pointer to it.
    Annotation3d* AddLabel(const char* text, const Point3d& at, Object* parent = nullptr)
    {
        return Annotation3d::Create(parent ? parent : root, text, Common::Color::White(), Font::DefaultFont, at);
    }
};

// ---------------------------------------------------------------- text factories

struct FactoryCase {
    // May be null, which the factories have to accept like an empty text.
    const char* text;
    Point3d point;
    const char* labelText;
};

TEST(AnnotationFactoryTest, PointFromTheFrontTextFromTheRest)
{
    // The point is taken only when the text starts with three numbers. With fewer, nothing is
    // consumed: "1 2 Hello" stays whole as the text and the point is the origin. After a point,
    // the blank before the text is dropped.
    const FactoryCase cases[] = {
        {"1 2 3 Hello", {1, 2, 3}, "Hello"},
        {"1.5 -2 0.25 two words", {1.5, -2, 0.25}, "two words"},
        {"  4 5 6", {4, 5, 6}, ""},
        {"Hello world", {0, 0, 0}, "Hello world"},
        {"1 2 Hello", {0, 0, 0}, "1 2 Hello"},
        {"", {0, 0, 0}, ""},
        {nullptr, {0, 0, 0}, ""},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Create hands over a new command that the caller must free. Both factories get the same
        // text, since they have to split it alike.
        std::unique_ptr<CmdAnnotation3d> label(CmdAnnotation3d::Create(c.text));
        std::unique_ptr<CmdAnnotation> screen(CmdAnnotation::Create(c.text));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(screen, nullptr);

        // A new document for each case keeps the expected number of labels at one.
        ChemDoc doc;
        ASSERT_TRUE(doc.ApplyCommand(*label));
        ASSERT_TRUE(doc.ApplyCommand(*screen));
        std::vector<Annotation3d*> labels = LabelsOf(doc.GetTreeRoot());
        // Stops the test before labels[0] could read from an empty vector. The count is one
        // although two commands ran, because the screen annotation is not an Annotation3d.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->GetXYZ(), c.point);
        EXPECT_EQ(labels[0]->GetLabel(), c.labelText);
        EXPECT_EQ(labels[0]->GetColor(), Common::Color::White());
        EXPECT_EQ(labels[0]->GetFont(), Font::DefaultFont);

        auto* note = static_cast<ScreenAnnotation*>(
            doc.GetTreeRoot()->FindChild(FilterType(ScreenAnnotation::classType)));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->GetXYZ(), c.point);
        EXPECT_EQ(note->GetLabel(), c.labelText);
        EXPECT_FALSE(note->GetIsOldAnnotation());
    }
}

TEST(AnnotationFactoryTest, AVeryLongTextIsKeptWhole)
{
    // The prefix "0 0 1 " is used up as the point, so exactly the 5000 letters must remain; a text
    // cut at some buffer size would be shorter.
    const std::string text = "0 0 1 " + std::string(5000, 'x');
    std::unique_ptr<CmdAnnotation3d> label(CmdAnnotation3d::Create(text.c_str()));
    ChemDoc doc;
    ASSERT_TRUE(doc.ApplyCommand(*label));
    // at(0) throws when no label was made, which fails the test instead of reading outside the
    // vector.
    EXPECT_EQ(LabelsOf(doc.GetTreeRoot()).at(0)->GetLabel().GetLength(), 5000);
}

// ---------------------------------------------------------------- creation

TEST_F(LabelFixture, CreationSelectsOnlyTheNewLabelUnderItsParent)
{
    AminoAcid* gly = static_cast<AminoAcid*>(peptide->FindDescendent("GLY", AminoAcid::classType));
    // Gives the run an earlier selection to clear; without it, the last check could not tell
    // replacing the selection from adding to it.
    peptide->Select(true);
    const Font font("Courier", 18);
    const Common::Color red = Common::Color::Red();
    CmdAnnotation3d command(gly, "Glycine", font, red, {1, 2, 3});

    EXPECT_EQ(command.GetName(), "Annotation3d");
    EXPECT_EQ(command.GetUpdateHint(), Command::HintAll);
    // Suitability of a creation command does not depend on a document, so null is accepted here,
    // although Do fails on null.
    EXPECT_TRUE(command.IsSuitable(nullptr));
    ASSERT_TRUE(doc.ApplyCommand(command));

    std::vector<Annotation3d*> labels = LabelsOf(root);
    ASSERT_EQ(labels.size(), 1u);
    Annotation3d* label = labels[0];
    EXPECT_EQ(label->GetParent(), gly);
    EXPECT_EQ(label->GetLabel(), "Glycine");
    EXPECT_EQ(label->GetFont(), font);
    EXPECT_EQ(label->GetColor(), red);
    EXPECT_EQ(label->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->GetDisplayStyle(), Annotation::StyleText);
    // Comparing the whole list proves both halves: the new label is selected and nothing of the
    // peptide still is.
    EXPECT_EQ(SelectedObjects(root), std::vector<Object*>{label});
}

TEST_F(LabelFixture, ALabelWhoseParentWasDeletedGoesUnderTheRoot)
{
    AminoAcid* ser = static_cast<AminoAcid*>(peptide->FindDescendent("SER", AminoAcid::classType));
    CmdAnnotation3d command(ser, "Serine", {0, 0, 0});
    // The parent goes away between building the command and running it. Do must notice this and
    // fall back to the root rather than use the old pointer.
    delete ser;
    ASSERT_TRUE(command.Do(&doc));
    std::vector<Annotation3d*> labels = LabelsOf(root);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetParent(), root);
}

TEST_F(LabelFixture, ScreenAnnotationSelectsOnlyItself)
{
    // Again a selection that the run has to replace, this time with the screen annotation.
    peptide->Select(true);
    CmdAnnotation command("Note", {0.5, 0.5, 0});
    EXPECT_EQ(command.GetName(), "Annotation");
    EXPECT_EQ(command.GetUpdateHint(), Command::HintAll);
    ASSERT_TRUE(doc.ApplyCommand(command));
    auto* note = static_cast<ScreenAnnotation*>(root->FindChild(FilterType(ScreenAnnotation::classType)));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(SelectedObjects(root), std::vector<Object*>{note});
}

TEST(AnnotationNoRootTest, EveryCommandFailsWithoutATreeRoot)
{
    ChemDoc doc{ChemDoc::NoRoot{}};
    CmdAnnotation3d label("a", {0, 0, 0});
    CmdAnnotation note("a", {0, 0, 0});
    CmdAdd3dLabel add;
    CmdEdit3dLabel edit;
    CmdDisplay3dLabels display;
    // The commands live on the stack, so the vector holds plain pointers for the loop and owns
    // nothing. Do must return false both for a document without a root and for no document.
    for (Command* command : std::vector<Command*>{&label, &note, &add, &edit, &display}) {
        SCOPED_TRACE(command->GetName().GetString());
        EXPECT_FALSE(command->Do(&doc));
        EXPECT_FALSE(command->Do(nullptr));
    }
    // The two creation commands call themselves suitable even where Do fails, so callers must
    // check the result of Do. The other three look for something in the tree and refuse.
    EXPECT_TRUE(label.IsSuitable(&doc));
    EXPECT_TRUE(note.IsSuitable(nullptr));
    EXPECT_FALSE(add.IsSuitable(&doc));
    EXPECT_FALSE(edit.IsSuitable(&doc));
    EXPECT_FALSE(display.IsSuitable(&doc));
}

// ---------------------------------------------------------------- adding at the pointer

TEST_F(LabelFixture, AddLabelNeedsAPointerAndUsesItsPosition)
{
    CmdAdd3dLabel add(Font("Times", 9), Common::Color::Blue(), "Here");
    EXPECT_EQ(add.GetName(), "Add 3D Label");
    EXPECT_EQ(add.GetUpdateHint(), Command::HintContent);
    EXPECT_FALSE(add.IsSuitable(&doc));
    // Without a pointer Do fails and leaves the tree as it was.
    EXPECT_FALSE(add.Do(&doc));
    EXPECT_TRUE(LabelsOf(root).empty());

    PointCursor* pointer = Pointer3dUtils::CreatePointer(&doc, root);
    // The pointer is moved after the command was built, so the label can land at 7, 8, 9 only if
    // the position is read while the command runs.
    pointer->SetXYZ({7, 8, 9});
    EXPECT_TRUE(add.IsSuitable(&doc));

    // A hidden pointer makes the command unsuitable, yet it still places the label there.
    pointer->SetInvisible(true);
    EXPECT_FALSE(add.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(add));
    EXPECT_EQ(add.GetUpdateHint(), Command::HintContent);

    std::vector<Annotation3d*> labels = LabelsOf(root);
    ASSERT_EQ(labels.size(), 1u);
    // The label goes under the root and takes just its position from the pointer.
    EXPECT_EQ(labels[0]->GetParent(), root);
    EXPECT_EQ(labels[0]->GetXYZ(), Point3d(7, 8, 9));
    EXPECT_EQ(labels[0]->GetLabel(), "Here");
    EXPECT_EQ(labels[0]->GetFont(), Font("Times", 9));
    EXPECT_EQ(labels[0]->GetColor(), Common::Color::Blue());
    EXPECT_TRUE(labels[0]->IsSelected());
}

TEST(AddLabelDefaultsTest, DefaultLabelIsOpaqueBlackWithTheDefaultFontAndNoText)
{
    ChemDoc doc;
    Pointer3dUtils::CreatePointer(&doc, doc.GetTreeRoot());
    CmdAdd3dLabel add;
    // Running the copy instead of the original checks that Copy carries the default font, colour
    // and text along. The caller owns the copy.
    std::unique_ptr<Command> copy(add.Copy());
    ASSERT_TRUE(copy->Do(&doc));
    std::vector<Annotation3d*> labels = LabelsOf(doc.GetTreeRoot());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetColor(), Common::Color::FromBytes(0, 0, 0, 255));
    EXPECT_EQ(labels[0]->GetFont(), Font());
    EXPECT_TRUE(labels[0]->GetLabel().IsEmpty());
}

// ---------------------------------------------------------------- editing

TEST_F(LabelFixture, EditChangesTheGivenLabelElseTheFirstSelected)
{
    Annotation3d* a = AddLabel("A", {0, 0, 0});
    Annotation3d* b = AddLabel("B", {1, 0, 0});
    Annotation3d* c = AddLabel("C", {2, 0, 0});
    const Font font("Courier", 20);
    const Common::Color green = Common::Color::Green();

    CmdEdit3dLabel explicitLabel(a, font, green, "A2");
    EXPECT_EQ(explicitLabel.GetName(), "Edit 3D Label");
    EXPECT_EQ(explicitLabel.GetUpdateHint(), Command::HintContent);
    // IsSuitable asks for a selected label and ignores the one given to the constructor, while Do
    // edits the given one without a selection.
    EXPECT_FALSE(explicitLabel.IsSuitable(&doc));   // nothing selected
    ASSERT_TRUE(explicitLabel.Do(&doc));
    EXPECT_EQ(a->GetLabel(), "A2");
    EXPECT_EQ(a->GetFont(), font);
    EXPECT_EQ(a->GetColor(), green);

    // Two selected: the first of the selection set; the given label is gone.
    c->Select(false);
    b->Select(false);
    EXPECT_TRUE(explicitLabel.IsSuitable(&doc));
    // The command still refers to A, so Do has to find out that A is gone before it turns to the
    // selection.
    delete a;
    ASSERT_TRUE(explicitLabel.Do(&doc));
    // C was selected before B, so C is edited although B was added to the tree earlier: the order
    // of selection decides.
    EXPECT_EQ(c->GetLabel(), "A2");
    EXPECT_EQ(b->GetLabel(), "B");

    // No label given and none selected: nothing to edit.
    CmdEdit3dLabel noLabel(nullptr, font, green, "none");
    // Clears the selection of B and C through the root, which leaves the command with no label to
    // fall back on.
    root->UnSelect(true);
    EXPECT_FALSE(noLabel.Do(&doc));
    EXPECT_EQ(b->GetLabel(), "B");
    EXPECT_EQ(c->GetLabel(), "A2");
}

// ---------------------------------------------------------------- showing and hiding

struct DisplayCase {
    const char* name;
    bool startVisible;
    int startStyle;
    bool show;
    // The hint bits expected after the run; 0 means that nothing had to change.
    unsigned hint;
    bool endVisible;
    int endStyle;
};

TEST_F(LabelFixture, DisplayLabelsShowsAndHidesWithTheRightHints)
{
    // Hiding touches visibility alone and keeps the style. Showing makes a label visible and also
    // raises style 0 to 1. Each kind of change sets its own bit, so a hidden label of style 0 that
    // is shown ends visible with style 1 and sets both bits, while a label already in the wanted
    // state sets none.
    const DisplayCase cases[] = {
        {"hide visible", true, 1, false, Command::HintVisibility, false, 1},
        {"hide hidden", false, 1, false, 0, false, 1},
        {"hide keeps style 0", true, 0, false, Command::HintVisibility, false, 0},
        {"show hidden", false, 1, true, Command::HintVisibility, true, 1},
        {"show hidden style 0", false, 0, true, Command::HintVisibility | Command::HintContent, true, 1},
        {"show visible style 0", true, 0, true, Command::HintContent, true, 1},
        {"show visible styled", true, 1, true, 0, true, 1},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc doc;
        TreeRoot* root = doc.GetTreeRoot();
        Molecule* peptide = Fixtures::AddTripeptide(doc);
        // One label sits at the root and one inside the molecule, so the command must reach labels
        // at different depths.
        std::vector<Annotation3d*> labels = {
            Annotation3d::Create(root, "one", Common::Color::White(), Font::DefaultFont, {0, 0, 0}),
            Annotation3d::Create(peptide, "nested", Common::Color::White(), Font::DefaultFont, {1, 0, 0})};
        for (Annotation3d* label : labels) {
            label->SetDisplayStyle(c.startStyle);
            if (!c.startVisible) label->SetInvisible(false);
        }
        CmdDisplay3dLabels command(c.show);
        EXPECT_EQ(command.GetName(), "Display 3D Labels");
        EXPECT_TRUE(command.IsSuitable(&doc));
        // This command learns its hint while it runs, so the hint is of use only after Do.
        EXPECT_EQ(command.GetUpdateHint(), 0u);
        ASSERT_TRUE(doc.ApplyCommand(command));
        EXPECT_EQ(command.GetUpdateHint(), c.hint);
        for (Annotation3d* label : labels) {
            EXPECT_EQ(label->IsVisible(), c.endVisible);
            EXPECT_EQ(label->GetDisplayStyle(), c.endStyle);
        }
        EXPECT_TRUE(peptide->IsVisible());   // only labels change
    }
}

TEST_F(LabelFixture, DisplayLabelsHintGrowsOverRunsAndNeedsALabel)
{
    CmdDisplay3dLabels hide(false);
    EXPECT_FALSE(hide.IsSuitable(&doc));
    // Unlike adding and editing, which fail when they find nothing to work on, this command
    // succeeds on a document without labels.
    EXPECT_TRUE(hide.Do(&doc));   // no label: nothing changes, still true
    EXPECT_EQ(hide.GetUpdateHint(), 0u);

    Annotation3d* label = AddLabel("A", {0, 0, 0});
    // With style 0 the hidden label needs both changes when it is shown again, so the first show
    // sets both bits.
    label->SetDisplayStyle(0);
    ASSERT_TRUE(hide.Do(&doc));
    CmdDisplay3dLabels show(true);
    ASSERT_TRUE(show.Do(&doc));
    EXPECT_EQ(show.GetUpdateHint(), Command::HintVisibility | Command::HintContent);
    ASSERT_TRUE(show.Do(&doc));   // nothing new, the hint keeps what earlier runs set
    EXPECT_EQ(show.GetUpdateHint(), Command::HintVisibility | Command::HintContent);

    // Copy construction and assignment differ: a copy starts with the hint gathered so far, an
    // assigned command does not.
    std::unique_ptr<Command> copy(show.Copy());
    EXPECT_EQ(copy->GetUpdateHint(), show.GetUpdateHint());
    CmdDisplay3dLabels assigned(false);
    assigned = show;   // takes the flag, keeps its own hint
    EXPECT_EQ(assigned.GetUpdateHint(), 0u);
    // Hidden again so that the next run has something to do. The command was built to hide, so the
    // label becomes visible only if the assignment took over the flag.
    label->SetInvisible(false);
    ASSERT_TRUE(assigned.Do(&doc));
    EXPECT_TRUE(label->IsVisible());
}

// ---------------------------------------------------------------- removal among other labels

TEST_F(LabelFixture, RemovingLabelsByRecordedIdsSkipsNoneAndTouchesNoDeletedOne)
{
    // Labels at the root, one owning a nested label, one inside the peptide.
    AddLabel("A", {0, 0, 0});
    Annotation3d* b = AddLabel("B", {1, 0, 0});
    AddLabel("B.1", {1, 1, 0}, b);
    Annotation3d* c = AddLabel("C", {2, 0, 0});
    AddLabel("P", {3, 0, 0}, peptide);
    // The five are A, B, B.1, C and P, nested ones included.
    ASSERT_EQ(LabelsOf(root).size(), 5u);
    // Kept to show later that deleting P, which hangs under the peptide, costs the peptide no
    // atoms.
    const size_t atomCount = Fixtures::AtomsOf(peptide).size();

    // Delete every label but C while walking them: record the handles first, resolve each
    // again when its turn comes (the nested one goes with its owner and is skipped).
    std::vector<uint32_t> ids;
    // Ids are taken while the labels are still alive. A pointer from the list could not be tested
    // after its label is deleted, but an id can be looked up again and gives null.
    for (Annotation3d* label : LabelsOf(root))
        if (label != c) ids.push_back(label->GetOID());
    int deleted = 0;
    for (uint32_t id : ids)
        if (Base* object = Base::GetObjectA(id)) {
            delete object;
            ++deleted;
        }
    // Four ids give three deletions, because deleting B also removes B.1. This relies on the walk
    // listing an owner before its nested labels.
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(LabelsOf(root), std::vector<Annotation3d*>{c});
    EXPECT_EQ(Fixtures::AtomsOf(peptide).size(), atomCount);

    // The commands keep working on what is left.
    CmdDisplay3dLabels hide(false);
    ASSERT_TRUE(hide.Do(&doc));
    EXPECT_FALSE(c->IsVisible());
    CmdEdit3dLabel edit(Font(), Common::Color(), "C2");
    // The edit command was given no label, so it needs this selection, and it works although C is
    // hidden.
    c->Select(false);
    ASSERT_TRUE(edit.Do(&doc));
    EXPECT_EQ(c->GetLabel(), "C2");
}

} // namespace

// Three numbers that are no finite point within 1e6 A: the command is made but never suitable,
// and running it anyway adds nothing.
TEST(AnnotationFactoryTest, NonFiniteOrAbsurdPointsAreRefused)
{
    // 1e999 is beyond the range of a double, while 1e308 is finite but far above the limit.
    // 1000001 lies just outside it, and -1e7 shows that the limit holds for negative values too.
    for (const char* text : {"nan 0 0 a", "0 inf 0 a", "0 0 -inf", "1e308 0 0 a", "0 1e999 0 a", "0 0 1000001 a",
                             "-1e7 2 3"}) {
        SCOPED_TRACE(text);
        std::unique_ptr<CmdAnnotation3d> label(CmdAnnotation3d::Create(text));
        std::unique_ptr<CmdAnnotation> screen(CmdAnnotation::Create(text));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(screen, nullptr);
        ChemDoc doc;
        // Three numbers were read, so the text is not taken as a plain label at the origin, as "1
        // 2 Hello" is. The command refuses instead.
        EXPECT_FALSE(label->IsSuitable(&doc));
        EXPECT_FALSE(screen->IsSuitable(&doc));
        EXPECT_FALSE(label->Do(&doc));
        EXPECT_FALSE(screen->Do(&doc));
        EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
    }
    // The limit itself is still allowed, on both sides of zero.
    std::unique_ptr<CmdAnnotation3d> edge(CmdAnnotation3d::Create("1000000 -1000000 0 edge"));
    ChemDoc doc;
    EXPECT_TRUE(edge->IsSuitable(&doc));
}
