#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/model/core/Filters.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Enumerator;

class Object;
class TreeNode;
class BaseCollection;

// Walks the descendants of a start object in tree order (the start itself is not included),
// narrowed by a class type or a filter. GetNext returns null at the end.
class DescendentIterator {
public:
    typedef bool (*Predicate)(const Object*);
    DescendentIterator(const Object* start, uint16_t type = 0, bool = false, int = 0, Predicate predicate = nullptr);
    DescendentIterator(const Object* start, const Filter& filter, bool = false, int = 0, Predicate predicate = nullptr);
    Object* GetNext();
    void Reset();
    // Hands every remaining object to the enumerator until it stops; true when it went through
    // them all. Defined in Enumerators.cpp.
    bool Enumerate(Enumerator& enumerator);

private:
    bool Accepts(const TreeNode* node) const;
    struct Level {
        const ChildList* children;
        size_t next;
    };
    const TreeNode* start_;
    std::vector<Level> stack_;
    bool started_ = false;
    uint16_t type_ = 0;
    std::unique_ptr<Filter> filter_;
    Predicate predicate_;
};

// The children of a node in order.
class ChildIterator {
public:
    ChildIterator(const Object* node, uint16_t type = 0, bool = false, int = 0);
    ChildIterator(const Object* node, const Filter& filter, bool = false, int = 0);
    Object* GetNext();
    void Reset() { index_ = 0; }

private:
    const TreeNode* node_;
    int index_ = 0;
    uint16_t type_ = 0;
    std::unique_ptr<Filter> filter_;
};

// The ancestors of an object, nearest first (the object itself is not included).
class AncestorIterator {
public:
    explicit AncestorIterator(const Object* object, uint16_t type = 0);
    AncestorIterator(const Object* object, const Filter& filter);
    Object* GetNext();

private:
    const Object* current_;
    uint16_t type_ = 0;
    std::unique_ptr<Filter> filter_;
};

// The members of a collection in order, skipping nulls.
class CollectionIterator {
public:
    explicit CollectionIterator(const BaseCollection& collection, uint16_t type = 0);
    CollectionIterator(const BaseCollection& collection, const Filter& filter);
    Object* GetNext();
    void Reset() { index_ = 0; }

private:
    const BaseCollection& collection_;
    int index_ = 0;
    uint16_t type_ = 0;
    std::unique_ptr<Filter> filter_;
};


// Calls fn on every descendant of `top` (not on `top` itself) in tree order, until fn returns
// false. Siblings are read from their parent's child array rather than one through another, so
// a walk over a large tree streams through memory instead of waiting on each node in turn.
// The tree must not change during the walk.
template <class Fn>
void ForEachNodeBelow(const TreeNode* top, Fn fn)
{
    struct Level {
        const ChildList* children;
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

// The same walk, where fn(node) answers how it goes on: Into the node's children, Over them to
// the node's next sibling, or Stop. Lets a search leave out subtrees it has no use for (the
// atoms of a residue when it looks for residues).
enum class WalkStep { Into, Over, Stop };
template <class Fn>
void WalkNodesBelow(const TreeNode* top, Fn fn)
{
    struct Level {
        const ChildList* children;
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
        const WalkStep step = fn(node);
        if (step == WalkStep::Stop) return;
        if (step == WalkStep::Into && !node->GetChildren().empty()) stack.push_back(Level{&node->GetChildren(), 0});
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
            const ChildList* children;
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
