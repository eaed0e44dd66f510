#pragma once
#include <cstddef>
#include <vector>

#include "platform/model/Object.h"

namespace Veltrane {

// Calls fn on every descendant of `top` (not on `top` itself) in tree order, until fn returns
// false. Siblings are read from their parent's child array rather than one through another, so
// a walk over a large tree streams through memory instead of waiting on each node in turn.
// The tree must not change during the walk.
template <class Fn>
void ForEachNodeBelow(const TreeNode* top, Fn fn)
{
    struct Level {
        const std::vector<TreeNode*>* children;
        size_t next;
    };
    std::vector<Level> stack{Level{&top->GetChildren(), 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children->size()) {
            stack.pop_back();
            continue;
        }
        TreeNode* node = (*level.children)[level.next++];
        if (!fn(node)) return;
        if (!node->GetChildren().empty()) stack.push_back(Level{&node->GetChildren(), 0});
    }
}

} // namespace Veltrane
