// Contract tests over every registered script keyword: each command that registers is covered
// without a test of its own. What each test holds is in docs/contract-tests.md.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "host/CommandRegistry.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

std::string HexId(const Veltrane::Object* object)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(object->GetObjectId().GetValue()));
    return text;
}

// The document every run works on: water, ethanol (selected) and a tripeptide.
std::unique_ptr<ChemDoc> MakeDocument()
{
    auto doc = std::make_unique<ChemDoc>();
    doc->SetUpdateHydrogens(false);
    Fixtures::AddWater(*doc);
    Fixtures::AddEthanol(*doc, Geometry::Point3d(4, 0, 0))->Select(true);
    Fixtures::AddTripeptide(*doc, Geometry::Point3d(-6, 0, 0));
    return doc;
}

// Sample texts, tried in order until one makes a command; {a1} and {a2} stand for two unbonded
// atoms of the document (ethanol's C1 and O) as `.let` names give them, {a3} for C2, which is
// bonded to both.
const char* const SampleTexts[] = {"",       "{a1}",        "{a1} {a2}",     "1", "1 2", "1 2 3", "C 0 0 0", "{a1} C 1 0 0",
                                   "Atom3d", "show Atom3d", "1 0,0,0 0,0,1", "x", "{a1} {a3} 10",
                                   "- 4 0 0 0 5 0 0", "Fe \"6-Oh Octahedral\"", "10 10 10 90 90 90"};

std::string Expand(const std::string& sample, const ChemDoc& doc)
{
    const Veltrane::Atom* c1 = Fixtures::FindAtom(doc.GetTreeRoot(), "C1");
    const Veltrane::Atom* o = Fixtures::FindAtom(doc.GetTreeRoot(), "O");
    const Veltrane::Atom* c2 = Fixtures::FindAtom(doc.GetTreeRoot(), "C2");
    std::string text = sample;
    for (const auto& [mark, atom] : {std::pair{"{a1}", c1}, std::pair{"{a2}", o}, std::pair{"{a3}", c2}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, 4, HexId(atom));
    }
    return text;
}

// The document as text: every object in tree order with its depth, class, label, selection,
// visibility, activation, style, colour and position, then the view. Ids are left out, so two
// documents built alike compare equal.
std::string DocumentState(const ChemDoc& doc)
{
    std::ostringstream out;
    if (const Veltrane::TreeRoot* root = doc.GetTreeRoot()) {
        Veltrane::DescendentIterator it(root);
        while (const Veltrane::Object* object = it.GetNext()) {
            int depth = 0;
            for (const Veltrane::TreeNode* up = object->GetParent(); up; up = up->GetParent()) ++depth;
            out << depth << ' ' << object->GetCommonName() << " \"" << object->GetLabel() << "\" style "
                << object->GetDisplayStyle() << ' ' << object->GetColor().ToHex();
            if (const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(object))
                out << " sel " << node->IsSelected() << " vis " << node->IsVisible() << " act " << node->IsActive();
            if (const auto* point = Veltrane::ModelCast<Veltrane::Geometric3d>(object)) {
                const Geometry::Point3d p = point->GetXYZ();
                out << " at " << p.x << ',' << p.y << ',' << p.z;
            }
            out << '\n';
        }
    }
    out << "view " << doc.GetViewSize();
    const Geometry::Matrix4x4& m = doc.GetMatrix();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out << ' ' << m(row, col);
    return out.str();
}

// The first sample text that makes a command for `doc`, or null when none does.
std::unique_ptr<Command> MakeSample(CommandFactory factory, const ChemDoc& doc, std::string* text = nullptr)
{
    for (const char* sample : SampleTexts) {
        const std::string expanded = Expand(sample, doc);
        std::unique_ptr<Command> command(factory(expanded.c_str()));
        if (command) {
            if (text) *text = sample;
            return command;
        }
    }
    return nullptr;
}

std::string RandomText(std::mt19937& random, size_t length)
{
    static const char alphabet[] = " \t\"'-+.,:;/\\$#0123456789eExXabcdCHNOSP_";
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2), byte(1, 255), kind(0, 9);
    std::string text;
    for (size_t i = 0; i < length; ++i) text += kind(random) ? alphabet[pick(random)] : char(byte(random));
    return text;
}

void CheckCreateSurvivesAnyText(CommandFactory factory)
{
    std::vector<std::string> texts = {"", " ", "\t\r\n", "\"", "\"unterminated", "-", "1e999", "nan", "0x"};
    texts.push_back(std::string(100 * 1024, '7'));
    std::string words;
    while (words.size() < 100 * 1024) words += "Stick 1.5 \"a b\" -3 ";
    texts.push_back(words);
    std::mt19937 random(0x5EED);
    texts.push_back(RandomText(random, 100 * 1024));
    std::uniform_int_distribution<size_t> length(0, 80);
    for (int i = 0; i < 300; ++i) texts.push_back(RandomText(random, length(random)));

    std::unique_ptr<Command>(factory(nullptr));
    ChemDoc empty;
    for (const std::string& text : texts) {
        std::unique_ptr<Command> command(factory(text.c_str()));
        if (!command) continue;
        command->GetName();
        command->GetUpdateHint();
        if (text.size() < 1000) {   // a command of a sane text runs safely on an empty document
            command->IsSuitable(&empty);
            command->Do(&empty);
        }
    }
}

void CheckCopy(CommandFactory factory)
{
    auto doc = MakeDocument();
    std::unique_ptr<Command> original = MakeSample(factory, *doc);
    if (!original) GTEST_SKIP() << "no sample text makes a command";
    const CString name = original->GetName();
    const Command::UpdateHint hint = original->GetUpdateHint();
    std::unique_ptr<Command> copy(original->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->GetName(), name);
    EXPECT_EQ(copy->GetUpdateHint(), hint);

    // Running the original changes nothing of the copy; a copy made afterwards matches it again.
    if (original->IsSuitable(doc.get())) doc->ApplyCommand(*original);
    EXPECT_EQ(copy->GetName(), name);
    EXPECT_EQ(copy->GetUpdateHint(), hint);
    std::unique_ptr<Command> later(original->Copy());
    EXPECT_EQ(later->GetName(), original->GetName());
    EXPECT_EQ(later->GetUpdateHint(), original->GetUpdateHint());

    // The copies outlive the original: nothing they hold belongs to it.
    original.reset();
    if (copy->IsSuitable(doc.get())) doc->ApplyCommand(*copy);
    if (later->IsSuitable(doc.get())) doc->ApplyCommand(*later);
    EXPECT_EQ(copy->GetName(), later->GetName());
}

void CheckEmptyAndRootlessDocuments(CommandFactory factory)
{
    ChemDoc sampleDoc;
    Fixtures::AddEthanol(sampleDoc);
    std::string sample;
    if (!MakeSample(factory, sampleDoc, &sample)) GTEST_SKIP() << "no sample text makes a command";
    ChemDoc empty;
    ChemDoc rootless{ChemDoc::NoRoot()};
    for (ChemDoc* doc : {&empty, &rootless}) {
        const std::string text = Expand(sample, sampleDoc);
        std::unique_ptr<Command> command(factory(text.c_str()));
        ASSERT_NE(command, nullptr);
        command->IsSuitable(doc);
        command->Do(doc);
        command->IsSuitable(doc);
        command->Do(doc);   // and again
    }
}

void CheckRevert(CommandFactory factory)
{
    auto doc = MakeDocument();
    std::unique_ptr<Command> command = MakeSample(factory, *doc);
    if (!command) GTEST_SKIP() << "no sample text makes a command";
    const std::string before = DocumentState(*doc);
    if (!command->IsSuitable(doc.get()) || !doc->ApplyCommand(*command) || !command->IsReversible()) return;
    ASSERT_TRUE(command->Revert(doc.get()));
    EXPECT_EQ(DocumentState(*doc), before);
}

// Two steps merged become one: a merge either accumulates (the merged command does what the two
// did one after the other) or takes over the later step's parameters (it does what the later one
// alone does). Either way the merged step leaves one of those two documents.
void CheckMerge(CommandFactory factory)
{
    auto merged = MakeDocument();
    auto stepwise = MakeDocument();
    auto laterAlone = MakeDocument();
    ASSERT_EQ(DocumentState(*merged), DocumentState(*stepwise));
    std::unique_ptr<Command> first = MakeSample(factory, *merged);
    if (!first) GTEST_SKIP() << "no sample text makes a command";
    std::unique_ptr<Command> second(first->Copy());
    if (!first->CanMerge(second.get())) return;
    std::unique_ptr<Command> stepFirst = MakeSample(factory, *stepwise);
    std::unique_ptr<Command> stepSecond(stepFirst->Copy());
    std::unique_ptr<Command> alone = MakeSample(factory, *laterAlone);

    ASSERT_TRUE(first->Merge(second.get()));
    merged->ApplyCommand(*first);
    stepwise->ApplyCommand(*stepFirst);
    stepwise->ApplyCommand(*stepSecond);
    laterAlone->ApplyCommand(*alone);
    const std::string state = DocumentState(*merged);
    if (state != DocumentState(*laterAlone)) {
        EXPECT_EQ(state, DocumentState(*stepwise));
    }
}

class RegistryContract : public ::testing::TestWithParam<CommandRegistryEntry> {};

TEST_P(RegistryContract, CreateSurvivesAnyText) { CheckCreateSurvivesAnyText(GetParam().factory); }
TEST_P(RegistryContract, CopyKeepsNameAndHintAndStaysIndependent) { CheckCopy(GetParam().factory); }
TEST_P(RegistryContract, EmptyAndRootlessDocumentsAreSafe) { CheckEmptyAndRootlessDocuments(GetParam().factory); }
TEST_P(RegistryContract, RevertRestoresTheDocument) { CheckRevert(GetParam().factory); }
TEST_P(RegistryContract, MergedCommandDoesWhatBothDo) { CheckMerge(GetParam().factory); }

std::string KeywordName(const ::testing::TestParamInfo<CommandRegistryEntry>& info) { return info.param.keyword; }

INSTANTIATE_TEST_SUITE_P(Keyword, RegistryContract, ::testing::ValuesIn(CommandRegistry::GetEntries()), KeywordName);

// ------------------------------------------------------------------ the checks catch faults

// Moves every atom along x: reversible and mergeable (the amounts add up). Each fault breaks one
// part of the contract.
enum class Fault { None, RevertForgets, MergeMiscounts, CopyRenames };

class ShiftAtoms : public Command {
public:
    ShiftAtoms(double dx, Fault fault) : dx_(dx), fault_(fault) {}
    Command* Copy() const override
    {
        auto* copy = new ShiftAtoms(*this);
        if (fault_ == Fault::CopyRenames) copy->name_ = "Renamed";
        return copy;
    }
    bool Do(ChemDoc* doc) override { return Move(doc, dx_); }
    bool Revert(ChemDoc* doc) override { return fault_ == Fault::RevertForgets || Move(doc, -dx_); }
    bool IsReversible() const override { return true; }
    bool CanMerge(const Command* other) const override { return dynamic_cast<const ShiftAtoms*>(other); }
    bool Merge(const Command* other) override
    {
        dx_ += static_cast<const ShiftAtoms*>(other)->dx_ * (fault_ == Fault::MergeMiscounts ? 2 : 1);
        return true;
    }
    CString GetName() const override { return name_; }

private:
    static bool Move(ChemDoc* doc, double dx)
    {
        if (!doc || !doc->GetTreeRoot()) return false;
        for (Veltrane::Atom* atom : Fixtures::AtomsOf(doc->GetTreeRoot()))
            atom->SetXYZ(atom->GetXYZ() + Geometry::Point3d(dx, 0, 0));
        return true;
    }
    double dx_;
    Fault fault_;
    CString name_ = "Shift Atoms";
};

Command* SoundShift(const char*) { return new ShiftAtoms(1.0, Fault::None); }
Command* ShiftRevertForgets(const char*) { return new ShiftAtoms(1.0, Fault::RevertForgets); }
Command* ShiftMergeMiscounts(const char*) { return new ShiftAtoms(1.0, Fault::MergeMiscounts); }
Command* ShiftCopyRenames(const char*) { return new ShiftAtoms(1.0, Fault::CopyRenames); }

// The number of failures a check reports for a factory, kept out of this test's own result.
int FailuresOf(void (*check)(CommandFactory), CommandFactory factory)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check(factory);
    }
    return results.size();
}

TEST(RegistryContractChecks, PassASoundCommandAndCatchEachFault)
{
    for (auto check : {&CheckCreateSurvivesAnyText, &CheckCopy, &CheckEmptyAndRootlessDocuments, &CheckRevert,
                       &CheckMerge})
        EXPECT_EQ(FailuresOf(check, &SoundShift), 0);
    EXPECT_GT(FailuresOf(&CheckRevert, &ShiftRevertForgets), 0);
    EXPECT_GT(FailuresOf(&CheckMerge, &ShiftMergeMiscounts), 0);
    EXPECT_GT(FailuresOf(&CheckCopy, &ShiftCopyRenames), 0);
}

TEST(Registry, KeywordsAreDistinctNamesWithFactories)
{
    std::set<std::string> folded;
    for (const CommandRegistryEntry& entry : CommandRegistry::GetEntries()) {
        const std::string keyword = entry.keyword;
        SCOPED_TRACE(keyword);
        EXPECT_NE(entry.factory, nullptr);
        ASSERT_FALSE(keyword.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(keyword[0])));
        for (char c : keyword) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
        std::string lower;
        for (char c : keyword) lower += char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(lower).second) << "keyword clashes with another (case ignored)";
        EXPECT_EQ(CommandRegistry::Find(keyword), entry.factory);   // the one found is this one
    }
}

} // namespace
