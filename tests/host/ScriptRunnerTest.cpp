#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "host/CommandRegistry.h"
#include "host/ScriptRunner.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/TreeRoot.h"

using Veltrane::ChemDoc;

namespace {

Veltrane::Command* CreateNothing(const char*) { return nullptr; }

// The registry's keywords plus "Refused", whose factory makes no command.
CommandFactory LookupWithRefused(const std::string& keyword)
{
    return keyword == "Refused" ? &CreateNothing : CommandRegistry::Find(keyword);
}

struct Transcript {
    std::string text;
    int status;
};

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
    EXPECT_EQ(run.status, 1);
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
    auto* group = new Veltrane::TreeNode(doc.GetTreeRoot());
    group->SetLabel("group");
    auto* point = new Veltrane::Geometric3d(group);
    point->SetLabel("p1");
    point->SetXYZ(Geometry::Point3d(1.0, -2.5, 0.125));
    point->Select(false);
    auto* hidden = new Veltrane::Geometric3d(group);
    hidden->SetInvisible(false);

    const Transcript run = RunScript(doc,
                               ".count Geometric\n"
                               ".count TreeNode\n"
                               ".list Geometric3d 1\n"
                               ".load some/file.mol\n"
                               ".count NoSuchClass\n"
                               ".frobnicate\n"
                               "Null after directives\n");
    char id[32];
    std::snprintf(id, sizeof id, "0x%016llX", static_cast<unsigned long long>(point->GetObjectId().GetValue()));
    EXPECT_EQ(run.text,
              "count Geometric total=2 selected=1 visible=1\n"
              "count TreeNode total=3 selected=1 visible=2\n"
              "Geometric3d id=" + std::string(id) +
                  " label=\"p1\" selected=1 visible=1 style=0 color=" + point->GetColor().ToHex() +
                  " xyz=1.000,-2.500,0.125\n"
              "load some/file.mol | failed\n"
              "  error: File not found: some/file.mol\n"
              "count NoSuchClass | unknown class\n"
              "directive .frobnicate | unknown\n"
              "step 7: after directives | ok | hint 0x00000000 | checkpoint 0\n");
    EXPECT_EQ(run.status, 1);
}

TEST(ScriptRunner, ViewPrintsSizeAndMatrix)
{
    ChemDoc doc;
    doc.SetViewSize(12.5);
    const Transcript run = RunScript(doc, ".view\n");
    EXPECT_EQ(run.text,
              "view size=12.5000 matrix=1.0000,0.0000,0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,"
              "0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,1.0000\n");
    EXPECT_EQ(run.status, 0);
}

TEST(ScriptRunner, DocumentWithoutRootStillRuns)
{
    ChemDoc doc(ChemDoc::NoRoot{});
    const Transcript run = RunScript(doc, ".count Object\n.list Object\nNull n\n");
    EXPECT_EQ(run.text,
              "count Object total=0 selected=0 visible=0\n"
              "step 3: n | ok | hint 0x00000000 | checkpoint 0\n");
}

TEST(CommandRegistry, KeywordsAreUniqueAndFoundExactly)
{
    std::set<std::string> seen;
    for (const CommandRegistryEntry& entry : CommandRegistry::GetEntries()) {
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
