/*
 * Walks over the object tree and over collections, giving one matching object per GetNext call and
 * null at the end. The descendant walk keeps a stack of child arrays with the next index in each;
 * the child and collection walks keep one index, and the ancestor walk keeps the object it has
 * reached. Candidates are tested against a class type, where 0 admits all types, and against a
 * filter if there is one. The filter is a copy owned by the iterator.
 */
#include "platform/model/core/Iterators.h"

#include "platform/model/core/Collections.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

DescendentIterator::DescendentIterator(const Object* start, uint16_t type, bool, int, Predicate predicate)
    : start_(ModelCast<TreeNode>(start)), type_(type), predicate_(predicate)
{
}

DescendentIterator::DescendentIterator(const Object* start, const Filter& filter, bool, int, Predicate predicate)
    : start_(ModelCast<TreeNode>(start)), filter_(filter.Copy()), predicate_(predicate)
{
}

bool DescendentIterator::Accepts(const TreeNode* node) const
{
    if (type_ && !node->IsA(type_)) return false;
    if (filter_ && !filter_->Passes(node)) return false;
    return !predicate_ || predicate_(node);
}

// Pre-order over the start's subtree; siblings are read from their parent's child array.
Object* DescendentIterator::GetNext()
{
    // The first level is pushed here, so Reset only has to clear the stack and this flag to begin
    // again from the same start.
    if (!started_) {
        started_ = true;
        if (start_) stack_.push_back(Level{&start_->GetChildren(), 0});
    }
    while (!stack_.empty()) {
        Level& level = stack_.back();
        if (level.next >= level.children->size()) {
            stack_.pop_back();
            continue;
        }
        TreeNode* node = (*level.children)[level.next++];
        // Pushed before the test, so descendants of a rejected node are still visited. With
        // children A (holding a1) and B, the order is A, a1, B. The push may reallocate the stack,
        // so `level` must not be used after it.
        if (!node->GetChildren().empty()) stack_.push_back(Level{&node->GetChildren(), 0});
        if (Accepts(node)) return node;
    }
    return nullptr;
}

void DescendentIterator::Reset()
{
    stack_.clear();
    started_ = false;
}

ChildIterator::ChildIterator(const Object* node, uint16_t type, bool, int) : node_(ModelCast<TreeNode>(node)), type_(type) {}

ChildIterator::ChildIterator(const Object* node, const Filter& filter, bool, int)
    : node_(ModelCast<TreeNode>(node)), filter_(filter.Copy())
{
}

Object* ChildIterator::GetNext()
{
    if (!node_) return nullptr;
    while (index_ < node_->GetNumChildren()) {
        TreeNode* c = node_->GetChild(index_++);
        if (type_ && !c->IsA(type_)) continue;
        if (filter_ && !filter_->Passes(c)) continue;
        return c;
    }
    return nullptr;
}

AncestorIterator::AncestorIterator(const Object* object, uint16_t type) : current_(object), type_(type) {}

AncestorIterator::AncestorIterator(const Object* object, const Filter& filter)
    : current_(object), filter_(filter.Copy())
{
}

Object* AncestorIterator::GetNext()
{
    while (current_) {
        // Stepping up before testing leaves the object itself out. Past the top current_ stays
        // null, so further calls return null too.
        current_ = current_->GetParent();
        if (!current_) break;
        if (type_ && !current_->IsA(type_)) continue;
        if (filter_ && !filter_->Passes(current_)) continue;
        return const_cast<Object*>(current_);
    }
    return nullptr;
}

// The collection is held by reference and must outlive the iterator.
CollectionIterator::CollectionIterator(const BaseCollection& collection, uint16_t type)
    : collection_(collection), type_(type)
{
}

CollectionIterator::CollectionIterator(const BaseCollection& collection, const Filter& filter)
    : collection_(collection), filter_(filter.Copy())
{
}

Object* CollectionIterator::GetNext()
{
    while (index_ < collection_.GetSize()) {
        Object* o = collection_.GetAt(index_++);
        if (!o) continue;
        if (type_ && !o->IsA(type_)) continue;
        if (filter_ && !filter_->Passes(o)) continue;
        return o;
    }
    return nullptr;
}

} // namespace Veltrane
