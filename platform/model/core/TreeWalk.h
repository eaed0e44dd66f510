#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/model/core/Object.h"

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

// The descendants of `top` that are T (by class type), in tree order, as a range:
// `for (Atom* atom : Descendants<Atom>(root))`. The same walk as ForEachNodeBelow; the tree must
// not change while the range is read.
template <class T>
class DescendantRange {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(const TreeNode* top)
        {
            if (top && !top->GetChildren().empty()) stack_.push_back(Level{&top->GetChildren(), 0});
            Advance();
        }
        T* operator*() const { return static_cast<T*>(current_); }
        iterator& operator++()
        {
            Advance();
            return *this;
        }
        bool operator==(const iterator& other) const { return current_ == other.current_; }
        bool operator!=(const iterator& other) const { return current_ != other.current_; }

    private:
        struct Level {
            const std::vector<TreeNode*>* children;
            size_t next;
        };
        void Advance()
        {
            current_ = nullptr;
            while (!stack_.empty()) {
                Level& level = stack_.back();
                if (level.next == level.children->size()) {
                    stack_.pop_back();
                    continue;
                }
                TreeNode* node = (*level.children)[level.next++];
                if (!node->GetChildren().empty()) stack_.push_back(Level{&node->GetChildren(), 0});
                if (node->IsA(T::classType)) {
                    current_ = node;
                    return;
                }
            }
        }
        std::vector<Level> stack_;
        TreeNode* current_ = nullptr;
    };

    explicit DescendantRange(const TreeNode* top) : top_(top) {}
    iterator begin() const { return iterator(top_); }
    iterator end() const { return iterator(); }

private:
    const TreeNode* top_;
};

template <class T>
DescendantRange<T> Descendants(const TreeNode* top)
{
    return DescendantRange<T>(top);
}

} // namespace Veltrane
