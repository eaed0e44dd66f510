#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/model/core/Filters.h"

namespace Veltrane {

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

private:
    bool Accepts(const TreeNode* node) const;
    struct Level {
        const std::vector<TreeNode*>* children;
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

} // namespace Veltrane
