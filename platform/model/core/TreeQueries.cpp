/*
 * Walks a tree step by step for nodes with a passing child, and collects distinct class names in
 * one pass over the descendants.
 */
#include "platform/model/core/TreeQueries.h"

#include <vector>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

ParentIterator::ParentIterator(const Object* start, const Filter& filter, bool)
    : start_(ModelCast<TreeNode>(start)), filter_(filter.Copy())
{
}

bool ParentIterator::HasPassingChild(const TreeNode* node) const
{
    for (const TreeNode* child : node->GetChildren())
        if (filter_->Passes(child)) return true;
    return false;
}

Object* ParentIterator::GetNext()
{
    if (done_ || !start_) return nullptr;
    // The first call tests the start itself, and later calls go on from the last node returned.
    // done_ is needed because a null current_ would restart the walk.
    do {
        current_ = current_ ? current_->NextInTree(start_) : start_;
    } while (current_ && !HasPassingChild(current_));
    if (!current_) done_ = true;
    return const_cast<TreeNode*>(current_);
}

void GetClassNames(const TreeRoot* root, CStringArray& out, const Filter& filter, bool, bool)
{
    if (!root) return;
    std::vector<bool> seen(ClassTypes::Count + 1, false);
    DescendentIterator it(root, filter);
    while (Object* o = it.GetNext()) {
        const uint16_t type = o->GetClassType();
        // The size test keeps an out-of-range id from indexing `seen`.
        if (type < seen.size() && seen[type]) continue;
        if (type < seen.size()) seen[type] = true;
        out.Add(o->GetCommonName());
    }
}

} // namespace Veltrane
