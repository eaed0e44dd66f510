#pragma once
// Tree walks that gather containers and class names: the parent iterator and the class-name
// query of a tree.
#include <memory>

#include "platform/mfc/Collections.h"
#include "platform/model/core/Filters.h"

namespace Veltrane {

class Object;
class TreeNode;
class TreeRoot;

// The containers of the objects that pass a filter: every node of the subtree of `start` (the
// start itself included) that has at least one child passing the filter, each once, in tree
// order. GetNext returns null at the end. The flag is kept for the callers' signature.
class ParentIterator {
public:
    ParentIterator(const Object* start, const Filter& filter, bool = false);
    Object* GetNext();

private:
    bool HasPassingChild(const TreeNode* node) const;

    const TreeNode* start_;
    const TreeNode* current_ = nullptr;
    bool done_ = false;
    std::unique_ptr<Filter> filter_;
};

// The names of the classes of the tree's objects (the root itself not counted) that pass the
// filter, each once, in the order first met in tree order; appended to `out`. The two flags
// are kept for the callers' signature.
void GetClassNames(const TreeRoot* root, CStringArray& out, const Filter& filter, bool = false, bool = true);

} // namespace Veltrane
