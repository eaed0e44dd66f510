#pragma once
// CMap and CMapStringToPtr in the MFC style: hashed look-up, iteration in insertion order.
//
// A POSITION is the address of an entry; GetNextAssoc moves it to the next entry in insertion
// order and to null after the last. Removing the entry a POSITION names invalidates it, as in MFC;
// removing the entry just returned by GetNextAssoc is safe.
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/Types.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
    using Entry = std::pair<const KEY, VALUE>;
    using EntryList = std::list<Entry>;
    using Index = std::unordered_map<KEY, typename EntryList::iterator>;

public:
    CMap() = default;
    explicit CMap(int blockSize) { (void)blockSize; }
    virtual ~CMap() = default;
    CMap(const CMap& other) { CopyFrom(other); }
    CMap& operator=(const CMap& other) {
        if (&other != this) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }
    // Moving a std::list keeps its iterators valid, so the index moves with it.
    CMap(CMap&&) noexcept = default;
    CMap& operator=(CMap&&) noexcept = default;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return entries_.empty(); }

    void InitHashTable(unsigned hashSize, bool = true) { index_.reserve(hashSize); }

    bool Lookup(ARG_KEY key, VALUE& value) const {
        const auto found = index_.find(KEY(key));
        if (found == index_.end())
            return false;
        value = found->second->second;
        return true;
    }

    // Sets the value of a key; a new key goes to the end of the iteration order.
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    // The value of a key, inserted value-initialised when the key is new.
    VALUE& operator[](ARG_KEY key) {
        KEY k(key);
        const auto found = index_.find(k);
        if (found != index_.end())
            return found->second->second;
        entries_.emplace_back(k, VALUE());
        auto last = std::prev(entries_.end());
        index_.emplace(std::move(k), last);
        return last->second;
    }

    bool RemoveKey(ARG_KEY key) {
        const auto found = index_.find(KEY(key));
        if (found == index_.end())
            return false;
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    void RemoveAll() {
        index_.clear();
        entries_.clear();
    }

    POSITION GetStartPosition() const { return entries_.empty() ? nullptr : ToPosition(entries_.front()); }

    // Gives the entry at pos and moves pos to the next one (null after the last).
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        const Entry* entry = static_cast<const Entry*>(pos);
        if (entry == nullptr)
            throw CInvalidArgException();
        auto it = index_.at(entry->first);
        key = entry->first;
        value = entry->second;
        ++it;
        pos = (it == entries_.end()) ? nullptr : ToPosition(*it);
    }

private:
    static POSITION ToPosition(const Entry& entry) { return const_cast<Entry*>(&entry); }

    void CopyFrom(const CMap& other) {
        index_.reserve(other.index_.size());
        for (const Entry& entry : other.entries_) {
            entries_.push_back(entry);
            index_.emplace(entry.first, std::prev(entries_.end()));
        }
    }

    EntryList entries_;
    Index index_;
};

class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
public:
    explicit CMapStringToPtr(int blockSize = 10) : CMap(blockSize) {}
};
