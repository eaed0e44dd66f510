#pragma once
// Clears ambiguous atom names: every parent whose atoms do not all have different labels
// (letter case ignored; unnamed atoms never collide) has all its atom labels cleared.
#include "platform/model/core/Command.h"

namespace Veltrane {
class TreeNode;
}

namespace Veltrane_Commands {

class CmdUnsetAtomLabels : public Veltrane::Command {
public:
    CmdUnsetAtomLabels() = default;
    CmdUnsetAtomLabels(const CmdUnsetAtomLabels& other) = default;
    CmdUnsetAtomLabels& operator=(const CmdUnsetAtomLabels& other) = default;
    ~CmdUnsetAtomLabels() override;

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    UpdateHint GetUpdateHint() const override;

private:
    // Clears the labels of the parent's atoms when two of them collide; whether it did.
    static bool UnsetDuplicates(Veltrane::TreeNode* parent);
};

} // namespace Veltrane_Commands
