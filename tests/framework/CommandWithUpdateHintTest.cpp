/*
 * Tests how a command's update hint, a set of bits, is changed, copied and assigned, and how a
 * command can undo itself through the document. HintCommand has a field of its own, so a test can
 * tell what assignment transfers from what it leaves alone. SetViewSizeCommand uses ApplyCommand
 * in both directions: the forward run saves the old size, Revert raises a flag, and the next run
 * uses the flag up. Revert therefore relies on an earlier forward run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/ChemDoc.h"

using Veltrane::ChemDoc;
using Veltrane_Commands::CommandWithUpdateHint;

namespace {

class HintCommand : public CommandWithUpdateHint {
public:
    explicit HintCommand(int parameter = 0) : parameter_(parameter) {}
    // Defaulted explicitly, since the hand-written assignment makes the implicit one deprecated.
    // Unlike assignment, it carries the hint over.
    HintCommand(const HintCommand&) = default;
    HintCommand& operator=(const HintCommand& other)
    {
        // A hand-written assignment does not call the base by itself. The base version leaves this
        // object's hint as it was.
        CommandWithUpdateHint::operator=(other);
        parameter_ = other.parameter_;
        return *this;
    }

    int Parameter() const { return parameter_; }
    Veltrane::Command* Copy() const override { return new HintCommand(*this); }
    bool Do(ChemDoc*) override { return true; }
    CString GetName() const override { return "Hint"; }

private:
    int parameter_;
};

// Sets the view size; reverting has the document apply the same command again, which then
// restores the size saved by the forward run.
class SetViewSizeCommand : public CommandWithUpdateHint {
public:
    explicit SetViewSizeCommand(double size) : size_(size) {}

    Veltrane::Command* Copy() const override { return new SetViewSizeCommand(*this); }
    bool IsReversible() const override { return true; }
    CString GetName() const override { return "Set View Size"; }

    bool Revert(ChemDoc* doc) override
    {
        // Must be set before the call, because ApplyCommand leads back into Do. The command passes
        // itself, not a copy, since the flag and the saved size live in this object.
        restore_ = true;
        return doc->ApplyCommand(*this);
    }

    bool Do(ChemDoc* doc) override
    {
        if (!doc) return false;
        // Set ahead of the branch, so forward and restoring runs are recorded with the same hint.
        SetUpdateHint(HintViewTransform);
        if (restore_) {
            // The flag serves one run; left up, later runs would keep restoring instead of setting
            // size_.
            restore_ = false;
            doc->SetViewSize(savedSize_);
            return true;
        }
        // Saved before the document is changed: with a view size of 20 and size_ 5, this keeps 20
        // for the restoring run.
        savedSize_ = doc->GetViewSize();
        doc->SetViewSize(size_);
        return true;
    }

private:
    double size_;
    double savedSize_ = 0.0;
    bool restore_ = false;
};

TEST(CommandWithUpdateHint, HintOperationsAddRemoveReplaceAndClear)
{
    HintCommand command;
    EXPECT_EQ(command.GetUpdateHint(), 0u);
    command.AddUpdateHint(0x8);
    command.AddUpdateHint(0x800);
    EXPECT_EQ(command.GetUpdateHint(), 0x808u);
    command.RemoveUpdateHint(0x8);
    EXPECT_EQ(command.GetUpdateHint(), 0x800u);
    command.RemoveUpdateHint(0x1);  // a bit that is not set
    EXPECT_EQ(command.GetUpdateHint(), 0x800u);
    // Replaces instead of adding: with the earlier 0x800 kept, the result would be 0xC01.
    command.SetUpdateHint(0x401);
    EXPECT_EQ(command.GetUpdateHint(), 0x401u);
    command.ClearUpdateHint();
    EXPECT_EQ(command.GetUpdateHint(), 0u);
}

TEST(CommandWithUpdateHint, CopyTakesTheHintAssignmentKeepsTheTargetsOwn)
{
    HintCommand source(7);
    source.SetUpdateHint(0x800);

    HintCommand copy(source);
    EXPECT_EQ(copy.GetUpdateHint(), 0x800u);
    std::unique_ptr<Veltrane::Command> viaCopy(source.Copy());
    EXPECT_EQ(viaCopy->GetUpdateHint(), 0x800u);

    HintCommand target(1);
    // Differs from the source's 0x800, so a hint taken over by the assignment would be noticed.
    target.SetUpdateHint(0x2);
    target = source;
    EXPECT_EQ(target.Parameter(), 7);
    EXPECT_EQ(target.GetUpdateHint(), 0x2u);
}

TEST(CommandWithUpdateHint, RevertRunsTheSameCommandThroughTheDocumentAndRestores)
{
    ChemDoc doc;
    doc.SetViewSize(20.0);
    SetViewSizeCommand command(5.0);

    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 5.0);

    ASSERT_TRUE(command.Revert(&doc));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 20.0);
    // A revert is a history entry of its own: index 0 is the forward run, index 1 the restoring
    // one. The direct SetViewSize call above is not recorded.
    ASSERT_EQ(doc.GetHistory().size(), 2u);
    EXPECT_EQ(doc.GetHistory()[1].name, "Set View Size");
    EXPECT_EQ(doc.GetHistory()[1].hint, 0x2u);

    // The restore flag was used up: the next run goes forward again.
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 5.0);
}

} // namespace
