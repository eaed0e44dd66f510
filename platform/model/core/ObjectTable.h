#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/model/core/Object.h"

namespace Veltrane {

// The nodes of one tree by object number. Numbers are given out in order, so the nodes of a tree
// fill runs of numbers: the table is a set of pages of 512 slots, each page held while any of its
// numbers is in the tree, found through a small open-addressing index by page number (the page
// last found is remembered). A look-up, an insertion and an erasure each touch one slot and never
// read another node; a tree built in one go costs 8 bytes per node.
class ObjectTable {
public:
    ObjectTable() = default;
    ~ObjectTable() { clear(); }
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    TreeNode* Find(uint32_t number) const
    {
        const Page* page = FindPage(number >> kPageBits);
        return page ? page->slots[number & kPageMask] : nullptr;
    }
    // Brings the slot of `number` into the cache.
    void Prefetch(uint32_t number) const
    {
        if (const Page* page = FindPage(number >> kPageBits)) __builtin_prefetch(&page->slots[number & kPageMask]);
    }
    // Adds the node (once: a node already held stays as it is).
    void Insert(TreeNode* node);
    void Erase(const TreeNode* node);
    size_t size() const { return count_; }
    void clear();

private:
    static constexpr unsigned kPageBits = 9;
    static constexpr uint32_t kPageSlots = 1u << kPageBits;
    static constexpr uint32_t kPageMask = kPageSlots - 1;
    struct Page {
        uint32_t live = 0;
        TreeNode* slots[kPageSlots] = {};
    };
    struct Entry {
        uint32_t number = 0;   // the page number
        Page* page = nullptr;  // null: a free entry
    };

    const Page* FindPage(uint32_t number) const
    {
        if (number == lastNumber_ && lastPage_) return lastPage_;
        if (index_.empty()) return nullptr;
        for (size_t i = Home(number);; i = (i + 1) & mask_) {
            const Entry& e = index_[i];
            if (!e.page) return nullptr;
            if (e.number == number) {
                lastNumber_ = number;
                lastPage_ = e.page;
                return e.page;
            }
        }
    }
    Page* FindOrAddPage(uint32_t number);
    void RemovePage(uint32_t number);
    // Fibonacci hashing: the top bits of the number times 2^64 / golden ratio.
    size_t Home(uint32_t number) const { return size_t((uint64_t(number) * 0x9E3779B97F4A7C15ull) >> shift_); }
    void GrowIndex(size_t capacity);

    std::vector<Entry> index_;   // at most half full
    size_t mask_ = 0;
    unsigned shift_ = 64;
    size_t pages_ = 0;
    size_t count_ = 0;
    mutable uint32_t lastNumber_ = 0;
    mutable Page* lastPage_ = nullptr;
};

} // namespace Veltrane
