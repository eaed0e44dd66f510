#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Object.h"

namespace Veltrane {

class Enumerator;
class Filter;
class OIDArray;

// A collection of model objects; members are borrowed from the tree.
class BaseCollection {
public:
    // Mode of ApplyFilter: 0 keeps the members that pass, 1 removes them.
    enum FilterMode { KeepPassing = 0, RemovePassing = 1 };

    virtual ~BaseCollection() = default;
    virtual void Add(Object* object) = 0;
    virtual int GetSize() const = 0;
    virtual Object* GetAt(int index) const = 0;
    virtual void RemoveAll() = 0;
    // A sizing hint before many additions.
    virtual void Reserve(size_t) {}
    int GetNumItems() const { return GetSize(); }
    bool IsEmpty() const { return GetSize() == 0; }

    // The deepest common ancestor of the members (a member itself may be it); null when empty.
    Object* FindCommonAncestor() const;
    // Deletes every member from the tree (each once; members inside another member's subtree
    // go with it) and empties the collection.
    void DeleteObjects();
    void GetObjectIds(OIDArray& ids) const;
};

// An ordered collection; null entries may occur and are skipped by walks.
class OrdCollection : public BaseCollection {
public:
    OrdCollection() = default;
    explicit OrdCollection(const BaseCollection& other) { Add(other); }
    OrdCollection(const OrdCollection&) = default;
    OrdCollection& operator=(const OrdCollection&) = default;

    void Add(Object* object) override { items_.push_back(object); }
    void Add(const BaseCollection& other);
    int GetSize() const override { return int(items_.size()); }
    Object* GetAt(int index) const override;
    void SetAt(int index, Object* object);
    void RemoveAll() override { items_.clear(); }
    void RemoveAt(int index, int count = 1);
    void InsertAt(int index, Object* object);
    bool Contains(const Object* object) const;
    int Find(const Object* object) const;
    // Mode 0 keeps the members that pass, 1 removes them.
    void ApplyFilter(const Filter& filter, FilterMode mode = KeepPassing);
    void ApplyFilter(uint16_t type, FilterMode mode = KeepPassing);
    void Reserve(size_t n) override { items_.reserve(n); }

    std::vector<Object*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Object*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Object*> items_;
};

// A set of objects that iterates in insertion order. The two sizing arguments are hints.
class SetCollection : public BaseCollection {
public:
    explicit SetCollection(int = 47, int = 50) {}
    SetCollection(const SetCollection&) = default;
    SetCollection& operator=(const SetCollection&) = default;

    void Add(Object* object) override;
    void Add(const BaseCollection& other);
    int GetSize() const override { return int(index_.size()); }
    Object* GetAt(int index) const override;
    void RemoveAll() override;
    bool Remove(Object* object);
    void Remove(const BaseCollection& other);
    bool Contains(const Object* object) const { return index_.count(const_cast<Object*>(object)) != 0; }
    Object* GetFirstItem() const { return GetSize() ? GetAt(0) : nullptr; }
    SetCollection& operator&=(const SetCollection& other);
    SetCollection& operator-=(const SetCollection& other);
    void ApplyFilter(const Filter& filter, FilterMode mode = KeepPassing);
    // Hands every member, in order, to the enumerator (Enumerators.h); false when it stopped.
    bool Enumerate(Enumerator& enumerator) const;
    OrdCollection ToOrdCollection() const;
    operator OrdCollection() const { return ToOrdCollection(); }

private:
    void Compact() const;
    // Insertion order with holes left by removals; compacted before indexed access.
    mutable std::vector<Object*> order_;
    mutable std::unordered_map<Object*, size_t> index_;
    mutable bool holes_ = false;
};

} // namespace Veltrane
