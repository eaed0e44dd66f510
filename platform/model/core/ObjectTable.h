#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veltrane {

class TreeNode;

// The nodes of one tree by object number: open addressing with linear probing, at most half
// full, deletion by backward shift (no tombstones), so a look-up reads one or two adjacent
// slots. Object numbers are never 0 (0 marks a free slot).
class ObjectTable {
public:
    TreeNode* Find(uint32_t number) const
    {
        if (slots_.empty() || number == 0) return nullptr;
        for (size_t i = Home(number);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.number == number) return slot.node;
            if (slot.number == 0) return nullptr;
        }
    }
    // Brings the slot where a look-up of `number` starts into the cache.
    void Prefetch(uint32_t number) const
    {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(number)]);
    }
    // Adds the node, or replaces the node of that number.
    void Set(uint32_t number, TreeNode* node);
    void Erase(uint32_t number);
    size_t size() const { return count_; }
    void clear();

private:
    struct Slot {
        uint32_t number = 0;
        TreeNode* node = nullptr;
    };
    // Fibonacci hashing: the top bits of the number times 2^64 / golden ratio.
    size_t Home(uint32_t number) const { return size_t((uint64_t(number) * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    unsigned shift_ = 64;
    size_t count_ = 0;
};

} // namespace Veltrane
