#include "platform/model/molecules/TreeCopy.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/database/NodeArchive.h"
#include "platform/model/core/Object.h"
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

namespace {

using Choice = OstrelDatabase::CopyAndMoveContext::ChoiceHelper;
using OstrelDatabase::NodeArchive;

// The nodes a copy of `tops` holds, in tree order: subtrees topped by a class the stored form
// does not keep are left out, as the writer leaves them out.
std::vector<const TreeNode*> KeptNodes(const std::vector<const TreeNode*>& tops)
{
    std::vector<const TreeNode*> kept, stack(tops.rbegin(), tops.rend());
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        if (!NodeArchive::IsKeptClass(node->GetClassType())) continue;
        kept.push_back(node);
        const std::vector<TreeNode*>& children = node->GetChildren();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return kept;
}

// Copies of `tops` through the stored form, with the colour schemes the form does not keep.
bool CopyForest(const std::vector<const TreeNode*>& tops, bool keepSelection,
                std::vector<std::unique_ptr<TreeNode>>& copies)
{
    NodeArchive::WriteOptions write;
    write.skipUnkept = true;
    write.keepSelection = keepSelection;
    std::string bytes;
    if (!NodeArchive::Write(tops, bytes, write)) return false;
    size_t pos = 0;
    CString error;
    if (!NodeArchive::Read(bytes, pos, copies, NodeArchive::ReadOptions{}, error)) return false;
    std::vector<const TreeNode*> madeTops;
    for (const auto& copy : copies) madeTops.push_back(copy.get());
    const std::vector<const TreeNode*> from = KeptNodes(tops), to = KeptNodes(madeTops);
    if (from.size() != to.size()) return true;
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i]->HasValidColorScheme())
            const_cast<TreeNode*>(to[i])->SetColorSchemeWrapper(from[i]->GetColorSchemeWrapper(), false);
    return true;
}

} // namespace

TreeNode* CopySubtree(const TreeNode* node, uint16_t, const std::shared_ptr<Choice>& choice)
{
    if (!node || node->IsA(ClassTypes::Bond)) return nullptr;
    if (choice && !choice->ChoosesAll() && !choice->Chooses(node->GetObjectId())) return nullptr;
    const bool keepSelection = choice && choice->KeepsSelection();
    std::vector<std::unique_ptr<TreeNode>> copies;
    if (node->IsA(ClassTypes::TreeRoot)) {
        // A whole tree: a plain node holding copies of the root's children.
        const std::vector<const TreeNode*> tops(node->GetChildren().begin(), node->GetChildren().end());
        if (!CopyForest(tops, keepSelection, copies)) return nullptr;
        auto* holder = new TreeNode(nullptr);
        for (auto& copy : copies) copy.release()->SetParent(holder);
        return holder;
    }
    if (!NodeArchive::IsKeptClass(node->GetClassType()) || !CopyForest({node}, keepSelection, copies) ||
        copies.size() != 1)
        return nullptr;
    return copies.front().release();
}

TreeNode* CopyNodeAlone(const TreeNode& node, TreeNode* parent)
{
    if (node.IsA(ClassTypes::TreeRoot)) return nullptr;
    TreeNode* copy = NewNodeLike(node, parent);
    if (copy) CopyNodeState(node, *copy);
    return copy;
}

Bond* CopyBondBetween(const Bond& bond, TreeNode* parent, Bondable* first, Bondable* second)
{
    auto* copy = new Bond(parent, first, second, bond.GetBondType());
    copy->SetBondOrder(bond.GetBondOrder());
    copy->SetInRing(bond.IsInRing());
    copy->SetAromatic(bond.IsAromatic());
    CopyNodeState(bond, *copy);
    return copy;
}

TreeNode* Object::TreeCopy(uint16_t modelId, const std::shared_ptr<Choice>& choice) const
{
    return CopySubtree(ModelCast<TreeNode>(this), modelId, choice);
}

} // namespace Veltrane
