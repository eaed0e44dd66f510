#pragma once
// Opening and closing nodes of the object tree as the tree view shows them.
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Object;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

namespace ExpandCollapse {

struct ExpandData {
    ExpandData(bool f = false) : flag(f) {}
    bool flag;
};
struct CollapseData {
    CollapseData(bool f = false) : flag(f) {}
    bool flag;
};

// Expands (collapses) one node with the flag of the data (false without data); nothing for null.
void ExpandNode(Veltrane::Object* node, void* data);
void CollapseNode(Veltrane::Object* node, void* data);
// Applies the operation to every node of the list; false when the list visited none.
bool ExpandNodes(Veltrane::TreeRoot* root, const Veltrane::OIV::Array& nodes, bool flag);
bool CollapseNodes(Veltrane::TreeRoot* root, const Veltrane::OIV::Array& nodes, bool flag);

} // namespace ExpandCollapse

// Expands nodes; reversible (undo collapses them) and merges a following expand step.
class CmdExpandNode : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdExpandNode)
public:
    explicit CmdExpandNode(bool flag = false);
    CmdExpandNode(const Veltrane::OIV& node, bool flag = false);
    CmdExpandNode(const Veltrane::OIV::Array& nodes, bool flag = false);
    CmdExpandNode(const CmdExpandNode&) = default;
    CmdExpandNode& operator=(const CmdExpandNode&) = default;
    ~CmdExpandNode() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return updateHint_; }
    HowBadly WantsCheckpoint() const override { return CheckpointInteractive; }
    bool IsReversible() const override { return true; }
    void SetCanMerge(bool canMerge) { canMerge_ = canMerge; }
    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool Revert(Veltrane::ChemDoc* doc) override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Veltrane::OIV::Array nodes_;
    bool flag_;
    unsigned updateHint_ = HintNodeExpansion;
    bool canMerge_ = true;
    bool restore_ = false;
};

// Collapses nodes; reversible (undo expands them) and merges a following collapse step.
class CmdCollapseNode : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdCollapseNode)
public:
    explicit CmdCollapseNode(bool flag = true);
    CmdCollapseNode(const Veltrane::OIV& node, bool flag = true);
    CmdCollapseNode(const Veltrane::OIV::Array& nodes, bool flag = true);
    CmdCollapseNode(const CmdCollapseNode&) = default;
    CmdCollapseNode& operator=(const CmdCollapseNode&) = default;
    ~CmdCollapseNode() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintNodeExpansion; }
    HowBadly WantsCheckpoint() const override { return CheckpointInteractive; }
    bool IsReversible() const override { return true; }
    void SetCanMerge(bool canMerge) { canMerge_ = canMerge; }
    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool Revert(Veltrane::ChemDoc* doc) override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Veltrane::OIV::Array nodes_;
    bool flag_;
    bool canMerge_ = true;
    bool restore_ = false;
};

} // namespace Veltrane_Commands
