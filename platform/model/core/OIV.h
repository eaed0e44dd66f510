#pragma once
#include <cstdint>
#include <vector>

#include "platform/database/ObjectId.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;
class TreeRoot;
class BaseCollection;
class Enumerator;

// A list of 32-bit object handles (Base::GetOID).
class OIDArray {
public:
    int GetSize() const { return int(ids_.size()); }
    bool IsEmpty() const { return ids_.empty(); }
    uint32_t GetAt(int i) const { return ids_.at(size_t(i)); }
    uint32_t operator[](int i) const { return GetAt(i); }
    int Add(uint32_t id) { ids_.push_back(id); return int(ids_.size()) - 1; }
    void RemoveAll() { ids_.clear(); }
    void RemoveAt(int i, int count = 1);
    std::vector<uint32_t>::const_iterator begin() const { return ids_.begin(); }
    std::vector<uint32_t>::const_iterator end() const { return ids_.end(); }

private:
    std::vector<uint32_t> ids_;
};

// A persistent reference to a model object: its object number, resolved against a tree root
// each time it is used, so that it survives the object being deleted and re-created elsewhere.
class OIV {
public:
    OIV() = default;
    explicit OIV(const Object* object);
    OIV(uint32_t objectNumber, int) : number_(objectNumber) {}
    explicit OIV(Ostrel::ObjectId id) : number_(id.GetObjectNumber()) {}
    // The reference that GetInvariantString wrote, for objects of `root`; a text that is not
    // such a string gives a null reference.
    OIV(const TreeRoot* root, const CString& invariantString);

    // The object, or null when it is gone or not in this tree (or not of `type` when given).
    Object* GetObjectA(const TreeRoot* root, uint16_t type = 0) const;
    bool IsValid(const TreeRoot* root) const { return GetObjectA(root) != nullptr; }
    bool IsNull() const { return number_ == 0; }
    uint32_t GetObjectNumber() const { return number_; }
    CString GetInvariantString() const;
    bool operator==(const OIV& o) const { return number_ == o.number_; }
    bool operator!=(const OIV& o) const { return number_ != o.number_; }

    class Array;

private:
    uint32_t number_ = 0;
};

class OIV::Array {
public:
    Array() = default;
    explicit Array(const BaseCollection& objects) { AddObjects(objects); }

    int GetSize() const { return int(refs_.size()); }
    bool IsEmpty() const { return refs_.empty(); }
    const OIV& GetAt(int i) const { return refs_.at(size_t(i)); }
    const OIV& operator[](int i) const { return GetAt(i); }
    void SetAt(int i, const OIV& ref) { refs_.at(size_t(i)) = ref; }
    int Add(const OIV& ref) { refs_.push_back(ref); return int(refs_.size()) - 1; }
    int Add(const Object* object) { return Add(OIV(object)); }
    void Append(const Array& other) { refs_.insert(refs_.end(), other.refs_.begin(), other.refs_.end()); }
    void SetSize(int n) { refs_.resize(size_t(n < 0 ? 0 : n)); }
    void RemoveAll() { refs_.clear(); }
    void RemoveAt(int i, int count = 1);
    // Adds a reference to each member (nulls skipped); returns how many were added.
    int AddObjects(const BaseCollection& objects);
    int AddObjects(const OIDArray& ids);
    // Resolves every reference in order, skipping those that are gone; returns the count.
    int GetObjects(const TreeRoot* root, BaseCollection& out) const;
    int GetObjects(const TreeRoot* root, OIDArray& out) const;
    // Every reference resolved in order into `out`, null where it does not resolve; the look-ups
    // are fetched a few ahead, so many references resolve at the pace of memory, not of its latency.
    void Resolve(const TreeRoot* root, std::vector<Object*>& out) const;
    // Hands every reference in order to the enumerator, resolved against `root` (null when it
    // does not resolve), until the enumerator stops; returns how many it visited.
    int Enumerate(const TreeRoot* root, Enumerator& enumerator) const;
    bool operator==(const Array& o) const { return refs_ == o.refs_; }

    std::vector<OIV>::const_iterator begin() const { return refs_.begin(); }
    std::vector<OIV>::const_iterator end() const { return refs_.end(); }

private:
    std::vector<OIV> refs_;
};

// The object of reference i, or null when it is gone or i is out of range.
Object* GetObjectFromOIVArray(const TreeRoot* root, const OIV::Array& array, int i);

} // namespace Veltrane
