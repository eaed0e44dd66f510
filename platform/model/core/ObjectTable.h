#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/model/core/Object.h"

namespace Veltrane {

// The nodes of one tree by object number: open addressing with linear probing, at most three
// quarters full, deletion by backward shift (no tombstones). Numbers are given out in order and
// spread evenly under the hash, so a look-up reads one or two adjacent slots. A slot holds the
// node alone (its number is the node's own), null when free.
class ObjectTable {
public:
    TreeNode* Find(uint32_t number) const
    {
        if (slots_.empty() || number == 0) return nullptr;
        for (size_t i = Home(number);; i = (i + 1) & mask_) {
            TreeNode* node = slots_[i];
            if (!node) return nullptr;
            if (node->GetOID() == number) return node;
        }
    }
    // Brings the slot where a look-up of `number` starts into the cache.
    void Prefetch(uint32_t number) const
    {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(number)]);
    }
    // Adds the node (once: a node already held stays as it is).
    void Insert(TreeNode* node);
    void Erase(const TreeNode* node);
    // Grows the table now, so that `count` nodes fit without growing it again.
    void Reserve(size_t count)
    {
        while ((count + 1) * 4 > slots_.size() * 3) Grow();
    }
    size_t size() const { return count_; }
    void clear();

private:
    // Fibonacci hashing: the top bits of the number times 2^64 / golden ratio.
    size_t Home(uint32_t number) const { return size_t((uint64_t(number) * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<TreeNode*> slots_;
    size_t mask_ = 0;
    unsigned shift_ = 64;
    size_t count_ = 0;
};

} // namespace Veltrane
