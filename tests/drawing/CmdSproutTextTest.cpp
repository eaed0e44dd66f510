// The text objects of the 2D page, page layouts and the grid step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/CmdDelete.h"
#include "drawing/CmdPageLayout.h"
#include "drawing/CmdSproutText.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Common::Color;
using Geometry::Point2d;
using Veltrane_Commands::CmdAddPageLayout;
using Veltrane_Commands::CmdEditTextBox;
using Veltrane_Commands::CmdEditTextString;
using Veltrane_Commands::CmdSetGrid;
using Veltrane_Commands::CmdSproutTextBox;
using Veltrane_Commands::CmdSproutTextCallout;
using Veltrane_Commands::CmdSproutTextString;

namespace {

// Gathers the objects of class T below the document root in iterator order. The static_cast relies
// on the iterator being given T::classType. The pointers are not owned by the vector, so tests
// call this again after a command instead of reusing an old list.
template <class T> std::vector<T*> All(const ChemDoc& doc)
{
    std::vector<T*> found;
    DescendentIterator it(doc.GetTreeRoot(), T::classType);
    while (Object* o = it.GetNext()) found.push_back(static_cast<T*>(o));
    return found;
}

// A document that already has its annotation assembly, which the text commands need before they
// can make anything. Members initialise in declaration order, so doc must stay above assembly,
// whose initialiser reads the root of doc.
struct Page {
    ChemDoc doc;
    Object* assembly = AnnotationAssembly::GetAnnotationAssembly(doc.GetTreeRoot());
};

} // namespace

TEST(CmdSproutText, TextBoxFactoryReadsPositionSizeAndText)
{
    // The words are read in order: x 10, y 20, box width 12, and the rest is the text. The caller
    // owns the returned command, hence the unique_ptr.
    std::unique_ptr<CmdSproutTextBox> box(CmdSproutTextBox::Create("10 20 12 Hello"));
    ASSERT_TRUE(box);
    Page page;
    ASSERT_TRUE(page.doc.ApplyCommand(*box));
    const auto boxes = All<TextBoxAnnotation>(page.doc);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetXY().x, 10.0);
    EXPECT_EQ(boxes[0]->GetXY().y, 20.0);
    EXPECT_EQ(boxes[0]->GetBoxWidth(), 12.0f);
    EXPECT_EQ(boxes[0]->GetText(), "Hello");
    // The defaults: Arial 12, white line shown, blue fill not shown, width 1, not sticky.
    EXPECT_EQ(boxes[0]->GetFont(), Font::DefaultFont);
    EXPECT_EQ(boxes[0]->GetLineColor(), Color::White());
    EXPECT_EQ(boxes[0]->GetFillColor(), Color::Blue());
    EXPECT_TRUE(boxes[0]->GetShowLine());
    EXPECT_FALSE(boxes[0]->GetShowFill());
    EXPECT_EQ(boxes[0]->GetLineWidth(), 1.0f);
    EXPECT_FALSE(boxes[0]->GetSticky());

    // A fractional width is cut to a whole number, 12.7 to 12, not rounded to 13. The two spaces
    // inside the text must survive, so the text is taken as the remainder of the line and not
    // rebuilt from words.
    std::unique_ptr<CmdSproutTextBox> truncated(CmdSproutTextBox::Create("0 0 12.7 two  words"));
    ASSERT_TRUE(truncated);
    ASSERT_TRUE(page.doc.ApplyCommand(*truncated));
    // back() is the newest box, because the iterator yields the boxes here in the order they were
    // made.
    EXPECT_EQ(All<TextBoxAnnotation>(page.doc).back()->GetBoxWidth(), 12.0f);
    EXPECT_EQ(All<TextBoxAnnotation>(page.doc).back()->GetText(), "two  words");
}

TEST(CmdSproutText, FactoriesRefuseTextOutsideTheirGrammar)
{
    // The refusals cover a zero, negative or non-numeric width, text that is absent or only
    // blanks, a coordinate that is no finite number, and input that ends early. Taking each result
    // into a unique_ptr frees the command if one is returned against expectation.
    for (const char* text : {"10 20 0 Hi", "10 20 -3 Hi", "10 20 big Hi", "10 20 12", "10 20 12   ", "x 20 12 Hi",
                             "10 nan 12 Hi", "10", ""})
        EXPECT_EQ(std::unique_ptr<CmdSproutTextBox>(CmdSproutTextBox::Create(text)), nullptr) << text;
    for (const char* text : {"1 2", "1 2   ", "a 2 b", "1 inf b", ""})
        EXPECT_EQ(std::unique_ptr<CmdSproutTextString>(CmdSproutTextString::Create(text)), nullptr) << text;
    // A text string has no width, so its text starts right after the second number: "1 2 Hello
    // world" gives x 1, y 2 and "Hello world".
    std::unique_ptr<CmdSproutTextString> string(CmdSproutTextString::Create("1 2 Hello world"));
    ASSERT_TRUE(string);
    Page page;
    ASSERT_TRUE(page.doc.ApplyCommand(*string));
    const auto strings = All<TextStringAnnotation>(page.doc);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0]->GetLabel(), "Hello world");
    // The page position is two-dimensional; the object stores it as a 3D point with z at 0.
    EXPECT_EQ(strings[0]->GetXYZ(), Geometry::Point3d(1, 2, 0));
    EXPECT_FALSE(strings[0]->GetShowLine());
    EXPECT_FALSE(strings[0]->GetShowFill());
}

TEST(CmdSproutText, DoClearsTheSelectionAndSelectsTheNewTextWithItsFlags)
{
    Page page;
    Molecule* water = Fixtures::AddWater(page.doc);
    // Something must be selected beforehand, or the check that the command clears the old
    // selection would pass trivially.
    water->Select(true);
    // The second flag is given first: (..., f2, f1, sticky).
    CmdSproutTextBox box("Note", Font("Courier New", 20), {1, 1}, Color::Red(), Color::Green(), 2.5, 6.0, true, false,
                         true);
    ASSERT_TRUE(page.doc.ApplyCommand(box));
    EXPECT_FALSE(water->IsSelected());
    const auto boxes = All<TextBoxAnnotation>(page.doc);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->IsSelected());
    EXPECT_TRUE(boxes[0]->GetSticky());
    EXPECT_EQ(boxes[0]->GetLineColor(), Color::Red());
    // The arguments end in true, false, true, so the fill is shown, the line is hidden and the
    // text is sticky. Opposite values for the two show flags make a swapped pair fail here and two
    // lines below.
    EXPECT_FALSE(boxes[0]->GetShowLine());
    EXPECT_EQ(boxes[0]->GetFillColor(), Color::Green());
    EXPECT_TRUE(boxes[0]->GetShowFill());
    EXPECT_EQ(boxes[0]->GetLineWidth(), 2.5f);
    EXPECT_EQ(boxes[0]->GetFont(), Font("Courier New", 20));

    // The sticky setter changes the next text only.
    box.SetCreateStickyTextBox(false);
    // The same command object is applied a second time. It makes another box with the stored
    // settings and does not touch the first one, which keeps its sticky flag but loses its
    // selection to the newcomer.
    ASSERT_TRUE(page.doc.ApplyCommand(box));
    const auto after = All<TextBoxAnnotation>(page.doc);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0]->GetSticky());
    EXPECT_FALSE(after[0]->IsSelected());
    EXPECT_FALSE(after[1]->GetSticky());
    // Masked with the selection bit, so the command may report further hints without failing this
    // check.
    EXPECT_EQ(box.GetUpdateHint() & Command::HintSelection, Command::HintSelection);
    EXPECT_EQ(box.GetName(), "Create Text Box");
}

TEST(CmdSproutText, TextBoxSizeIsItsWidthAndTheHeightOfItsWrappedLines)
{
    Page page;
    // 10 points: an em is 1 unit, a character 0.6, a line 1.2; a box 6 wide holds 10 characters.
    auto* one = TextBoxAnnotation::Create(page.assembly, "Hello", {0, 0}, Color::White(), 1, true, Color::Blue(),
                                          false, Font("Arial", 10), 6.0f);
    // 25 characters at 10 to a line wrap as 10 + 10 + 5, which makes three lines and a height of
    // 3.6.
    auto* wrapped = TextBoxAnnotation::Create(page.assembly, std::string(25, 'x').c_str(), {0, 0}, Color::White(), 1,
                                              true, Color::Blue(), false, Font("Arial", 10), 6.0f);
    // Each newline starts a line and the empty one between b and c counts too, so the text has
    // four lines and a height of 4.8.
    auto* lines = TextBoxAnnotation::Create(page.assembly, "a\nb\n\nc", {0, 0}, Color::White(), 1, true,
                                            Color::Blue(), false, Font("Arial", 10), 6.0f);
    ASSERT_TRUE(one && wrapped && lines);
    // The width is the box width as given, not the extent of the text: "Hello" would need only 5 *
    // 0.6 = 3.
    EXPECT_DOUBLE_EQ(one->GetSize().x, 6.0);
    EXPECT_DOUBLE_EQ(one->GetSize().y, 1.2);
    EXPECT_DOUBLE_EQ(wrapped->GetSize().y, 3 * 1.2);
    EXPECT_DOUBLE_EQ(lines->GetSize().y, 4 * 1.2);
}

TEST(CmdSproutText, RefusedTextsAndBoxesMakeNothingAndFontsAreDrawnInFacesThePageHas)
{
    Page page;
    Fixtures::AddWater(page.doc);
    // One character past the limit; the last case below uses exactly the limit and must be
    // accepted, which pins the boundary from both sides.
    const std::string tooLong(size_t(PageText::kMaxTextLength) + 1, 'a');
    // One row drives both commands: size is the box width, and made says whether an object is
    // expected.
    struct Case {
        CString text;
        double size;
        bool made;
    } cases[] = {{"", 10.0, false}, {tooLong.c_str(), 10.0, false}, {"ok", 0.0, false}, {"ok", -1.0, false},
                 {std::string(size_t(PageText::kMaxTextLength), 'a').c_str(), 10.0, true}};
    for (const Case& c : cases) {
        const size_t before = All<TextBoxAnnotation>(page.doc).size();
        CmdSproutTextBox box({0, 0}, c.size, c.text);
        // A refused text or width is not a failed command. ApplyCommand still returns true, and
        // only the unchanged count shows that nothing was made.
        EXPECT_TRUE(page.doc.ApplyCommand(box));
        EXPECT_EQ(All<TextBoxAnnotation>(page.doc).size(), before + (c.made ? 1 : 0)) << c.text.GetLength();
        CmdSproutTextString string({0, 0}, c.text);
        // A text string takes no width, so the rows whose only fault is the width would make a
        // string after all. They are skipped, which also leaves exactly one string on the page
        // after the loop.
        if (c.size > 0.0) {
            const size_t strings = All<TextStringAnnotation>(page.doc).size();
            EXPECT_TRUE(page.doc.ApplyCommand(string));
            EXPECT_EQ(All<TextStringAnnotation>(page.doc).size(), strings + (c.made ? 1 : 0));
        }
    }
    // A position off the page makes nothing.
    CmdSproutTextString far({2e6, 0}, "far");
    EXPECT_TRUE(page.doc.ApplyCommand(far));
    // The single string is the one of maximum length from the loop; the far one added none.
    EXPECT_EQ(All<TextStringAnnotation>(page.doc).size(), 1u);

    // An unknown or empty face becomes Arial and keeps its size, and a known face takes its proper
    // capitals. A size of 0 or 5000 falls back to 12 while the face stays, and 1000 is still
    // accepted.
    struct FontCase {
        Font given, drawn;
    } fonts[] = {{Font("NoSuchFace", 14), Font("Arial", 14)},
                 {Font("", 14), Font("Arial", 14)},
                 {Font("arial", 14), Font("Arial", 14)},
                 {Font("Times New Roman", 0), Font("Times New Roman", 12)},
                 {Font("Verdana", 5000), Font("Verdana", 12)},
                 {Font("Symbol", 1000), Font("Symbol", 1000)}};
    for (const FontCase& f : fonts) {
        // Both objects are created directly, without a command, so the font substitution is shown
        // to happen in Create itself.
        auto* box = TextBoxAnnotation::Create(page.assembly, "t", {0, 0}, Color::White(), 1, true, Color::Blue(), false,
                                              f.given, 5.0f);
        auto* string = TextStringAnnotation::Create(page.assembly, "t", {0, 0}, Color::White(), 1, true, Color::Blue(),
                                                    false, f.given);
        ASSERT_TRUE(box && string);
        EXPECT_EQ(box->GetFont(), f.drawn) << f.given.GetFace();
        EXPECT_EQ(string->GetFont(), f.drawn) << f.given.GetFace();
    }
}

TEST(CmdSproutText, WithoutAnAssemblyNothingIsMadeAndDoFails)
{
    // A plain ChemDoc, not a Page: it holds a molecule but no annotation assembly.
    ChemDoc doc;
    Fixtures::AddWater(doc);
    CmdSproutTextBox box({0, 0}, 5.0, "x");
    CmdSproutTextString string({0, 0}, "x");
    // Do is called directly so that its own return value is checked. Unlike a refused text, a
    // document without an assembly is a failure, and so is a null document.
    EXPECT_FALSE(box.Do(&doc));
    EXPECT_FALSE(string.Do(&doc));
    EXPECT_FALSE(box.Do(nullptr));
    EXPECT_TRUE(All<TextBoxAnnotation>(doc).empty());
    EXPECT_TRUE(All<TextStringAnnotation>(doc).empty());
}

TEST(CmdSproutText, CalloutHoldsItsTargetByReference)
{
    Page page;
    CmdSproutTextCallout noTarget(OIV(), "see", Font::DefaultFont, {0, 0}, Color::White(), Color::Blue(), 1.0, 5.0,
                                  false, true, false);
    // Only the page's assembly: no geometric object yet.
    EXPECT_FALSE(noTarget.IsSuitable(&page.doc));

    Molecule* water = Fixtures::AddWater(page.doc);
    Atom* oxygen = nullptr;
    // Finds the oxygen by atomic number, 8, so the test does not depend on the order of the atoms
    // in the fixture.
    DescendentIterator atoms(water, Atom::classType);
    while (Object* o = atoms.GetNext())
        if (static_cast<Atom*>(o)->GetElementType() == 8) oxygen = static_cast<Atom*>(o);
    ASSERT_NE(oxygen, nullptr);
    CmdSproutTextCallout callout(OIV(oxygen), "the oxygen", Font::DefaultFont, {3, 4}, Color::White(), Color::Blue(),
                                 1.0, 8.0, false, true, true);
    ASSERT_TRUE(callout.IsSuitable(&page.doc));
    ASSERT_TRUE(page.doc.ApplyCommand(callout));
    auto callouts = All<TextCalloutAnnotation>(page.doc);
    ASSERT_EQ(callouts.size(), 1u);
    EXPECT_EQ(callouts[0]->GetTarget(), oxygen);
    EXPECT_TRUE(callouts[0]->IsSelected());
    EXPECT_TRUE(callouts[0]->GetSticky());
    EXPECT_EQ(callouts[0]->GetText(), "the oxygen");

    // Deleting the target must leave the callout in place with a target that reads as null. The
    // callout neither keeps the atom alive nor goes away with it.
    Veltrane_Commands::CmdDelete remove(oxygen);
    ASSERT_TRUE(page.doc.ApplyCommand(remove));
    callouts = All<TextCalloutAnnotation>(page.doc);
    ASSERT_EQ(callouts.size(), 1u);
    EXPECT_EQ(callouts[0]->GetTarget(), nullptr);

    // Run again with the target gone: the selection is cleared, nothing is made, Do succeeds.
    callouts[0]->Select(false);
    ASSERT_TRUE(page.doc.ApplyCommand(callout));
    EXPECT_EQ(All<TextCalloutAnnotation>(page.doc).size(), 1u);
    // The callout was selected just before the run, since Select(false) selects too; its argument
    // is not an on/off switch. Finding it unselected proves that the command cleared the selection
    // although it made nothing.
    EXPECT_FALSE(callouts[0]->IsSelected());

    // The platform refuses a target of another tree.
    ChemDoc other;
    Molecule* elsewhere = Fixtures::AddWater(other);
    EXPECT_EQ(TextCalloutAnnotation::Create(page.assembly, "x", {0, 0}, Color::White(), 1, true, Color::Blue(), false,
                                            Font::DefaultFont, 5.0f, elsewhere),
              nullptr);
}

TEST(CmdSproutText, EditStepsChangeNothing)
{
    // The document holds no text at all, yet both steps succeed: a document is enough for them,
    // and only a null one is refused.
    ChemDoc doc;
    CmdEditTextBox box;
    CmdEditTextString string;
    EXPECT_TRUE(box.IsSuitable(&doc));
    EXPECT_TRUE(box.Do(&doc));
    EXPECT_TRUE(string.Do(&doc));
    EXPECT_FALSE(box.Do(nullptr));
    EXPECT_FALSE(string.IsSuitable(nullptr));
    EXPECT_EQ(box.GetName(), "Edit Text Box");
    EXPECT_EQ(string.GetName(), "Edit Text String");
}

TEST(CmdAddPageLayout, AddsItsOwnCopyOfTheLayout)
{
    ChemDoc doc;
    PageLayout layout("Shapes", ClassTypes::Annotation2d);
    layout.AddColumn("label");
    CmdAddPageLayout add(layout);
    layout.AddColumn("Visible");  // after construction: not in the command's copy
    EXPECT_EQ(add.GetUpdateHint(), Command::HintTableLayout);
    EXPECT_EQ(add.GetName(), "Add Page Layout");
    ASSERT_TRUE(doc.ApplyCommand(add));
    const PageLayout* page = doc.GetPageLayout("Shapes", false);
    ASSERT_NE(page, nullptr);
    // Only "label" counts, because "Visible" was added to the caller's layout after the command
    // had been built.
    EXPECT_EQ(page->GetNumColumns(), 1);
    EXPECT_EQ(page->GetRowClass(), ClassTypes::Annotation2d);
    // A second run hands the same layout again: still one page of that name.
    ASSERT_TRUE(doc.ApplyCommand(add));
    int named = 0;
    // CompareNoCase gives 0 on a match, so the comparison adds 1 for each page of that name,
    // whatever its capitals.
    for (int i = 0; i < doc.GetTableLayout().GetNumPages(); ++i)
        named += doc.GetTableLayout().GetPage(i).GetName().CompareNoCase("Shapes") == 0;
    EXPECT_EQ(named, 1);
    EXPECT_FALSE(add.Do(nullptr));
}

TEST(CmdSetGrid, SucceedsOnAnyDocumentWithARootAndChangesNothing)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    // A copy by value, not a reference, so that the comparison after Do is against the earlier
    // state.
    const TableLayout table = doc.GetTableLayout();
    const int objects = doc.GetTreeRoot()->GetObjectCount(ClassTypes::Object, 1);
    CmdSetGrid grid(0.5, true);
    EXPECT_TRUE(grid.Do(&doc));
    EXPECT_FALSE(grid.Do(nullptr));
    EXPECT_EQ(grid.GetName(), "Set Grid");
    EXPECT_TRUE(doc.GetTableLayout() == table);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Object, 1), objects);
    // Copy hands back a new command that the caller must free; the grid step of 0.5 has to survive
    // the copying.
    std::unique_ptr<Command> copy(grid.Copy());
    EXPECT_EQ(static_cast<CmdSetGrid*>(copy.get())->GetGrid(), 0.5);
}
