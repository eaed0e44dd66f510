/*
 * Opens or closes the listed tree nodes through two mirrored commands, each of which undoes itself
 * by running the other's operation. Revert sets restore_ and sends the command to the document's
 * ApplyCommand; the next Do reads that flag, clears it and picks the direction. Both directions go
 * through the same helpers, which hand a callback and its flag to the enumeration of the stored
 * node references.
 */
#include "document/CmdExpandNode.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/Merging.h"
#include "platform/model/core/Enumerators.h"

using namespace Veltrane;

namespace Veltrane_Commands {

using Veltrane::Command;

namespace ExpandCollapse {

void ExpandNode(Object* node, void* data)
{
    // An object that does not cast to TreeNode is passed over without an error.
    if (TreeNode* n = ModelCast<TreeNode>(node)) n->ExpandNode(data ? static_cast<ExpandData*>(data)->flag : false);
}

void CollapseNode(Object* node, void* data)
{
    if (TreeNode* n = ModelCast<TreeNode>(node)) n->CollapseNode(data ? static_cast<CollapseData*>(data)->flag : false);
}

bool ExpandNodes(TreeRoot* root, const OIV::Array& nodes, bool flag)
{
    // The mutator gets the address of this local, so it has to stay alive until Enumerate returns.
    ExpandData data(flag);
    Mutator mutator(&ExpandNode, &data);
    return nodes.Enumerate(root, mutator) != 0;
}

bool CollapseNodes(TreeRoot* root, const OIV::Array& nodes, bool flag)
{
    CollapseData data(flag);
    Mutator mutator(&CollapseNode, &data);
    return nodes.Enumerate(root, mutator) != 0;
}

} // namespace ExpandCollapse

// ---------------------------------------------------------------- CmdExpandNode

IMPLEMENT_DYNAMIC(CmdExpandNode, Command)

CmdExpandNode::CmdExpandNode(bool flag) : flag_(flag) {}
CmdExpandNode::CmdExpandNode(const OIV& node, bool flag) : flag_(flag) { nodes_.Add(node); }
CmdExpandNode::CmdExpandNode(const OIV::Array& nodes, bool flag) : nodes_(nodes), flag_(flag) {}
CmdExpandNode::~CmdExpandNode() = default;

Command* CmdExpandNode::Copy() const { return new CmdExpandNode(*this); }
CString CmdExpandNode::GetName() const { return "Expand"; }

bool CmdExpandNode::CanMerge(const Command* other) const
{
    // Of the two merge switches, this test reads just the one of the command that would absorb the
    // other.
    return detail::MergePartner<CmdExpandNode>(other) && canMerge_;
}

bool CmdExpandNode::Merge(const Command* other)
{
    return detail::MergeSameClass(*this, other, [this](const CmdExpandNode& expand) {
        nodes_.Append(expand.nodes_);
        updateHint_ |= expand.updateHint_;
    });
}

bool CmdExpandNode::Revert(ChemDoc* doc)
{
    // Has to be set before ApplyCommand, because Do learns from it that this run is an undo.
    restore_ = true;
    return doc && doc->ApplyCommand(*this);
}

bool CmdExpandNode::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) {
        // Cleared on failure too, or the next ordinary run would collapse the nodes.
        restore_ = false;
        return false;
    }
    if (!restore_) return ExpandCollapse::ExpandNodes(root, nodes_, flag_);
    // The undo request counts for one run: Do expands, Revert makes the next Do collapse, and a Do
    // after that expands again.
    restore_ = false;
    return ExpandCollapse::CollapseNodes(root, nodes_, flag_);
}

// ---------------------------------------------------------------- CmdCollapseNode

IMPLEMENT_DYNAMIC(CmdCollapseNode, Command)

CmdCollapseNode::CmdCollapseNode(bool flag) : flag_(flag) {}
CmdCollapseNode::CmdCollapseNode(const OIV& node, bool flag) : flag_(flag) { nodes_.Add(node); }
CmdCollapseNode::CmdCollapseNode(const OIV::Array& nodes, bool flag) : nodes_(nodes), flag_(flag) {}
CmdCollapseNode::~CmdCollapseNode() = default;

Command* CmdCollapseNode::Copy() const { return new CmdCollapseNode(*this); }
CString CmdCollapseNode::GetName() const { return "Collapse"; }

bool CmdCollapseNode::CanMerge(const Command* other) const
{
    return detail::MergePartner<CmdCollapseNode>(other) && canMerge_;
}

bool CmdCollapseNode::Merge(const Command* other)
{
    // Just the nodes are joined; the update hint here is a constant, so there is none to combine.
    return detail::MergeSameClass(*this, other,
                                  [this](const CmdCollapseNode& collapse) { nodes_.Append(collapse.nodes_); });
}

bool CmdCollapseNode::Revert(ChemDoc* doc)
{
    restore_ = true;
    return doc && doc->ApplyCommand(*this);
}

bool CmdCollapseNode::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) {
        restore_ = false;
        return false;
    }
    // The ordinary run collapses; below, the undo expands the same nodes with the same flag.
    if (!restore_) return ExpandCollapse::CollapseNodes(root, nodes_, flag_);
    restore_ = false;
    return ExpandCollapse::ExpandNodes(root, nodes_, flag_);
}

} // namespace Veltrane_Commands
