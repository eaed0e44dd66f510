/*
 * Feeds script text to a ScriptRunner and compares the transcript it prints, character for
 * character, and the status it returns. RunScript builds a runner over the caller's document, so a
 * test can prepare objects first and inspect the document afterwards. The lookup functions passed
 * to the runner add test keywords to the real registry: one factory refuses to make a command,
 * another records the text it was handed. The last test checks the registry itself, without a
 * runner.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/CommandRegistry.h"
#include "host/ScriptRunner.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/TreeRoot.h"

using Veltrane::ChemDoc;

namespace {

// Reaches the "not created" outcome: the keyword is known, but its factory returns null. An
// unknown keyword differs, since there the lookup itself returns null.
Veltrane::Command* CreateNothing(const char*) { return nullptr; }

// The registry's keywords plus "Refused", whose factory makes no command.
CommandFactory LookupWithRefused(const std::string& keyword)
{
    // The match is exact. For other keywords a null from Find is passed on, and the runner reports
    // it as "unknown command".
    return keyword == "Refused" ? &CreateNothing : CommandRegistry::Find(keyword);
}

// What one run produced: the whole printed output and the value RunText returned.
struct Transcript {
    std::string text;
    int status;
};

// The runner lives for this call only, while the changes its commands make stay in doc for the
// caller to check.
Transcript RunScript(ChemDoc& doc, const std::string& script)
{
    ScriptRunner runner(doc, &LookupWithRefused);
    std::ostringstream out;
    const int status = runner.RunText(script, out);
    return {out.str(), status};
}

TEST(ScriptRunner, PrintsOneLinePerStepAndSkipsCommentsAndBlanks)
{
    ChemDoc doc;
    // Nine script lines give six steps, because comments and blank lines take no number. The mixed
    // line ends check that a trailing \r does not end up in a keyword.
    const Transcript run = RunScript(doc,
                               "# a comment\n"
                               "\n"
                               "Null   first step\n"
                               "   # an indented comment\r\n"
                               "Checkpoint\r\n"
                               "FailWithCheckpoint\n"
                               "Refused some text\n"
                               "null lower case is another keyword\n"
                               "Null\n");
    EXPECT_EQ(run.text,
              "step 1: first step | ok | hint 0x00000000 | checkpoint 0\n"
              "step 2:  | ok | hint 0x007FFFFF | checkpoint 2\n"
              "step 3: FAIL | failed | hint 0x007FFFFF | checkpoint 2\n"
              "step 4: Refused | not created\n"
              "step 5: null | unknown command\n"
              "step 6:  | ok | hint 0x00000000 | checkpoint 0\n");
    // The failed step 3 and the unknown step 5 do not stop the run, and the success of step 6 does
    // not reset the status.
    EXPECT_EQ(run.status, 1);
    // The four are steps 1, 2, 3 and 6, so a command that fails still enters the history.
    EXPECT_EQ(doc.GetHistory().size(), 4u);  // only the created commands were applied
}

TEST(ScriptRunner, NotCreatedIsNoFailureOfTheRun)
{
    ChemDoc doc;
    EXPECT_EQ(RunScript(doc, "Refused\nNull x\n").status, 0);
}

TEST(ScriptRunner, DirectivesReportTheDocument)
{
    ChemDoc doc;
    // Passing the parent to the constructor puts the node into the tree, where the directives find
    // it.
    auto* group = new Veltrane::TreeNode(doc.GetTreeRoot());
    group->SetLabel("group");
    auto* point = new Veltrane::Geometric3d(group);
    point->SetLabel("p1");
    point->SetXYZ(Geometry::Point3d(1.0, -2.5, 0.125));
    point->Select(false);
    auto* hidden = new Veltrane::Geometric3d(group);
    hidden->SetInvisible(false);

    // Directives use up step numbers although their output does not show them: six come first, so
    // Null is step 7.
    const Transcript run = RunScript(doc,
                               ".count Geometric\n"
                               ".count TreeNode\n"
                               ".list Geometric3d 1\n"
                               ".load some/file.mol\n"
                               ".count NoSuchClass\n"
                               ".frobnicate\n"
                               "Null after directives\n");
    // Counting includes derived classes but not the root: TreeNode finds the group and both
    // points, and two of these three are visible. The limit 1 stops .list after p1. The colour is
    // read from the object, so the expected text does not depend on the default colour.
    EXPECT_EQ(run.text,
              "count Geometric total=2 selected=1 visible=1\n"
              "count TreeNode total=3 selected=1 visible=2\n"
              "Geometric3d label=\"p1\" selected=1 visible=1 style=0 color=" + point->GetColor().ToHex() +
                  " xyz=1.000,-2.500,0.125\n"
              "load some/file.mol | failed\n"
              "  error: File not found: some/file.mol\n"
              "count NoSuchClass | unknown class\n"
              "directive .frobnicate | unknown\n"
              "step 7: after directives | ok | hint 0x00000000 | checkpoint 0\n");
    EXPECT_EQ(run.status, 1);
}

// Lookups that record the text each command line hands its factory.
std::vector<std::string> handedTexts;
// Stores a marker for null, as a std::string must not be built from a null pointer. Returning null
// keeps the document unchanged.
Veltrane::Command* RecordText(const char* text)
{
    handedTexts.push_back(text ? text : "(null)");
    return nullptr;
}
CommandFactory LookupRecording(const std::string& keyword)
{
    return keyword == "Record" ? &RecordText : CommandRegistry::Find(keyword);
}

TEST(ScriptRunner, LetNamesObjectsByLabelPathOrSelection)
{
    ChemDoc doc;
    // Two siblings share the label C1 and the first is left unselected, so a path and a selection
    // lead to different objects.
    auto* molecule = new Veltrane::TreeNode(doc.GetTreeRoot());
    molecule->SetLabel("Molecule 1");
    auto* first = new Veltrane::Geometric3d(molecule);
    first->SetLabel("C1");
    auto* twin = new Veltrane::Geometric3d(molecule);
    twin->SetLabel("C1");
    auto* other = new Veltrane::Geometric3d(molecule);
    other->SetLabel("O");
    twin->Select(false);
    other->Select(false);
    // Builds the form in which the runner writes a bound object into a command's text: 0x and 16
    // upper-case digits. That is 18 characters and the end mark, which fit into 24.
    auto hex = [](const Veltrane::Object* o) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(o->GetObjectId().GetValue()));
        return std::string(text);
    };

    // The list is shared by the whole file, so it has to be emptied before a run is measured.
    handedTexts.clear();
    ScriptRunner runner(doc, &LookupRecording);
    std::ostringstream out;
    runner.RunText(".let c = \"Molecule 1/C1\"\n"       // the first child of that label
                   ".let second = selected Geometric3d 2\n"
                   ".let sel = selected Geometric3d\n"
                   "Record $c-$second,$sel $c $notaname5 $5 $ cost\n",
                   out);
    // Selected objects are counted from 1: the twin is first and O second. Without a number the
    // first is taken.
    EXPECT_EQ(out.str(),
              "let c = Geometric3d label=\"C1\"\n"
              "let second = Geometric3d label=\"O\"\n"
              "let sel = Geometric3d label=\"C1\"\n"   // the selected twin
              "step 4: Record | unknown name $notaname5\n");
    ASSERT_EQ(handedTexts.size(), 0u);   // $notaname5 was never bound: the line is refused
    EXPECT_EQ(runner.GetStatus(), 1);

    std::ostringstream out2;
    ScriptRunner again(doc, &LookupRecording);
    again.RunText(".let c = \"Molecule 1/C1\"\n.let s = selected Geometric3d 2\nRecord $c-$s, $5 $ x\n", out2);
    ASSERT_EQ(handedTexts.size(), 1u);
    // A name ends at the first character that cannot belong to it, here "-" or ",". A $ before a
    // digit or a blank is ordinary text and stays.
    EXPECT_EQ(handedTexts[0], hex(first) + "-" + hex(other) + ", $5 $ x");
    EXPECT_EQ(again.GetStatus(), 0);
}

TEST(ScriptRunner, LetRefusesBadFormsAndMissingObjects)
{
    ChemDoc doc;
    auto* node = new Veltrane::TreeNode(doc.GetTreeRoot());
    node->SetLabel("A");
    // Nothing is selected here, so b and d find no object, and the unknown class in c is reported
    // the same way. A name may not begin with a digit, and both "=" and a selector are required. A
    // label without blanks works unquoted, as g shows.
    const Transcript run = RunScript(doc,
                               ".let a = A/B\n"
                               ".let b = selected Geometric3d\n"
                               ".let c = selected NoSuchClass\n"
                               ".let d = selected TreeNode 0\n"
                               ".let 1e = A\n"
                               ".let e A\n"
                               ".let f =\n"
                               ".let g = A\n"
                               "Null $h\n");
    EXPECT_EQ(run.text,
              "let a | not found: A/B\n"
              "let b | not found: selected Geometric3d\n"
              "let c | not found: selected NoSuchClass\n"
              "let d | not found: selected TreeNode 0\n"
              "let 1e = A | bad form, want .let NAME = SELECTOR\n"
              "let e A | bad form, want .let NAME = SELECTOR\n"
              "let f = | bad form, want .let NAME = SELECTOR\n"
              "let g = TreeNode label=\"A\"\n"
              "step 9: Null | unknown name $h\n");
    EXPECT_EQ(run.status, 1);
}

TEST(ScriptRunner, ViewPrintsSizeAndMatrix)
{
    ChemDoc doc;
    doc.SetViewSize(12.5);
    const Transcript run = RunScript(doc, ".view\n");
    // The view was only resized, so the matrix is still the identity, printed as 16 values with
    // four decimals.
    EXPECT_EQ(run.text,
              "view size=12.5000 matrix=1.0000,0.0000,0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,"
              "0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,1.0000\n");
    EXPECT_EQ(run.status, 0);
}

TEST(ScriptRunner, DocumentWithoutRootStillRuns)
{
    ChemDoc doc(ChemDoc::NoRoot{});
    // Without a root the count is zero and .list prints nothing, yet both lines are numbered,
    // which makes Null step 3.
    const Transcript run = RunScript(doc, ".count Object\n.list Object\nNull n\n");
    EXPECT_EQ(run.text,
              "count Object total=0 selected=0 visible=0\n"
              "step 3: n | ok | hint 0x00000000 | checkpoint 0\n");
}

TEST(CommandRegistry, KeywordsAreUniqueAndFoundExactly)
{
    std::set<std::string> seen;
    for (const CommandRegistryEntry& entry : CommandRegistry::GetEntries()) {
        // insert reports false in second when the keyword is already in the set.
        EXPECT_TRUE(seen.insert(entry.keyword).second) << "duplicate keyword " << entry.keyword;
        EXPECT_EQ(CommandRegistry::Find(entry.keyword), entry.factory);
        ASSERT_NE(entry.factory, nullptr);
    }
    EXPECT_NE(CommandRegistry::Find("Null"), nullptr);
    EXPECT_EQ(CommandRegistry::Find("NULL"), nullptr);
    EXPECT_EQ(CommandRegistry::Find("CmdNull"), nullptr);
    EXPECT_EQ(CommandRegistry::Find(""), nullptr);
}

} // namespace
