/*
 * Implements the collections of model objects. The base operations use only GetSize, GetAt and
 * RemoveAll, while OrdCollection is a plain vector that may hold nulls and duplicates.
 * SetCollection keeps insertion order in order_ and finds members through index_, which maps an
 * object to its slot; removal leaves a null hole that Compact closes before indexed access.
 * Members are bare pointers, and DeleteObjects is the one operation here that deletes them.
 */
#include "platform/model/core/Collections.h"

#include <algorithm>
#include <unordered_set>

#include "platform/model/core/Filters.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {

Object* BaseCollection::FindCommonAncestor() const
{
    Object* common = nullptr;
    bool first = true;
    for (int i = 0, n = GetSize(); i < n; ++i) {
        Object* o = GetAt(i);
        if (!o) continue;
        common = first ? o : Object::FindCommonAncestor(common, o);
        first = false;
        // Once the members so far share no ancestor, later ones cannot change that. Stopping here
        // also keeps a null common out of the next step.
        if (!common) return nullptr;
    }
    return common;
}

void BaseCollection::DeleteObjects()
{
    // Delete top-most members only: the rest go with their ancestor's subtree.
    std::unordered_set<const Object*> members;
    std::vector<Object*> ordered;
    for (int i = 0, n = GetSize(); i < n; ++i)
        if (Object* o = GetAt(i); o && members.insert(o).second) ordered.push_back(o);
    std::vector<Object*> tops;
    for (Object* o : ordered) {
        bool covered = false;
        // With a residue and one of its atoms both in the collection, the climb from the atom
        // meets the residue, and only the residue becomes a target.
        for (const Object* p = o->GetParent(); p && !covered; p = p->GetParent()) covered = members.count(p) != 0;
        if (!covered) tops.push_back(o);
    }
    // Emptied before the deletes, so that it is left with no pointer to a deleted object.
    RemoveAll();
    // Deleting one object may delete others (an atom takes its bonds): objects in a tree are
    // looked up again by handle before each delete.
    struct Target {
        Object* object;
        uint32_t handle;
        bool inTree;
    };
    std::vector<Target> targets;
    for (Object* o : tops) targets.push_back({o, o->GetOID(), o->GetRoot() != nullptr});
    for (const Target& t : targets) {
        // The pointer is only compared until the lookup shows that it is still the live object.
        // Objects outside a tree are deleted without a lookup.
        if (!t.inTree || Base::GetObjectA(t.handle) == t.object) delete t.object;
    }
}

void BaseCollection::GetObjectIds(OIDArray& ids) const
{
    for (int i = 0, n = GetSize(); i < n; ++i)
        if (Object* o = GetAt(i)) ids.Add(o->GetOID());
}

void OrdCollection::Add(const BaseCollection& other)
{
    for (int i = 0, n = other.GetSize(); i < n; ++i) items_.push_back(other.GetAt(i));
}

Object* OrdCollection::GetAt(int index) const
{
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

void OrdCollection::SetAt(int index, Object* object)
{
    if (index >= 0 && size_t(index) < items_.size()) items_[size_t(index)] = object;
}

void OrdCollection::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || size_t(index) >= items_.size()) return;
    // Clamped to the end: with 5 items, RemoveAt(3, 10) removes items 3 and 4.
    size_t end = std::min(items_.size(), size_t(index) + size_t(count));
    items_.erase(items_.begin() + index, items_.begin() + long(end));
}

void OrdCollection::InsertAt(int index, Object* object)
{
    size_t at = index < 0 ? 0 : std::min(items_.size(), size_t(index));
    items_.insert(items_.begin() + long(at), object);
}

bool OrdCollection::Contains(const Object* object) const { return Find(object) >= 0; }

int OrdCollection::Find(const Object* object) const
{
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// Null members are dropped in either mode; the order of the rest is kept.
void OrdCollection::ApplyFilter(const Filter& filter, FilterMode mode)
{
    bool keepPassing = mode == KeepPassing;
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](Object* o) { return !o || filter.Passes(o) != keepPassing; }),
                 items_.end());
}

void OrdCollection::ApplyFilter(uint16_t type, FilterMode mode) { ApplyFilter(FilterType(type), mode); }

// ---------------------------------------------------------------- SetCollection

void SetCollection::Add(Object* object)
{
    // Nulls are kept out, so a null in order_ can only be a hole left by Remove.
    if (!object || index_.count(object)) return;
    index_.emplace(object, order_.size());   // holes before it are compacted on indexed access
    order_.push_back(object);
}

void SetCollection::Add(const BaseCollection& other)
{
    for (int i = 0, n = other.GetSize(); i < n; ++i) Add(other.GetAt(i));
}

// Closes the holes and renumbers the slots; it is const because indexed reads call it. After
// adding A, B, C and removing B, order_ is A, null, C; Compact leaves A, C and moves C from slot 2
// to 1.
void SetCollection::Compact() const
{
    if (!holes_) return;
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
    for (size_t i = 0; i < order_.size(); ++i) index_[order_[i]] = i;
    holes_ = false;
}

Object* SetCollection::GetAt(int index) const
{
    Compact();
    return index >= 0 && size_t(index) < order_.size() ? order_[size_t(index)] : nullptr;
}

void SetCollection::RemoveAll()
{
    order_.clear();
    index_.clear();
    holes_ = false;
}

bool SetCollection::Remove(Object* object)
{
    auto it = index_.find(object);
    if (it == index_.end()) return false;
    // Leaves a hole instead of erasing, so the other slots in index_ stay right without
    // renumbering.
    order_[it->second] = nullptr;
    index_.erase(it);
    holes_ = true;
    return true;
}

void SetCollection::Remove(const BaseCollection& other)
{
    for (int i = 0, n = other.GetSize(); i < n; ++i) Remove(other.GetAt(i));
}

SetCollection& SetCollection::operator&=(const SetCollection& other)
{
    Compact();
    // Walks a copy, as Remove writes nulls into order_.
    for (Object* o : std::vector<Object*>(order_))
        if (!other.Contains(o)) Remove(o);
    return *this;
}

SetCollection& SetCollection::operator-=(const SetCollection& other)
{
    Remove(other);
    return *this;
}

void SetCollection::ApplyFilter(const Filter& filter, FilterMode mode)
{
    // Needed before the loop, so that the filter is not handed a hole.
    Compact();
    bool keepPassing = mode == KeepPassing;
    for (Object* o : std::vector<Object*>(order_))
        if (filter.Passes(o) != keepPassing) Remove(o);
}

OrdCollection SetCollection::ToOrdCollection() const
{
    Compact();
    OrdCollection out;
    out.Reserve(order_.size());
    for (Object* o : order_) out.Add(o);
    return out;
}

} // namespace Veltrane
