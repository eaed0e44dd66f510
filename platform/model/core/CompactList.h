/*
 * Keeps a growable pointer array in a single malloc block, with the header directly in front of
 * the items. Additions compare size with capacity and go through Grow to Resize, the one place
 * that allocates; removals and clear only lower the size and keep the block. Queries and iteration
 * accept the null block, while element access needs an existing item. The list owns its block but
 * not the objects pointed to, which it never deletes.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Veltrane {

// A list of pointers held through one pointer: null while nothing was ever added, else one heap
// block with the size, the capacity and the items. It takes eight bytes in its owner where a
// std::vector takes 24, for lists most owners leave empty or short (the children of an atom or a
// bond, the bonds of an atom). Iterators are plain pointers; any change may move the items.
template <class T>
class CompactList {
    // Items are moved with memcpy and memmove and dropped without a destructor call, which is
    // correct for pointers but not for arbitrary types.
    static_assert(std::is_pointer_v<T>, "CompactList holds pointers");

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = T const*;

    CompactList() = default;
    CompactList(const CompactList&) = delete;
    CompactList& operator=(const CompactList&) = delete;
    CompactList(CompactList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    // Swapping hands this list's former block to the other list, which frees it later; the other
    // list is therefore not necessarily empty afterwards.
    CompactList& operator=(CompactList&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~CompactList() { std::free(block_); }

    size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return !block_ || block_->size == 0; }
    size_t capacity() const { return block_ ? block_->capacity : 0; }

    T* data() { return block_ ? Items() : nullptr; }
    T const* data() const { return block_ ? Items() : nullptr; }
    T* begin() { return data(); }
    T* end() { return block_ ? Items() + block_->size : nullptr; }
    T const* begin() const { return data(); }
    T const* end() const { return block_ ? Items() + block_->size : nullptr; }
    std::reverse_iterator<T const*> rbegin() const { return std::reverse_iterator<T const*>(end()); }
    std::reverse_iterator<T const*> rend() const { return std::reverse_iterator<T const*>(begin()); }
    T& operator[](size_t i) { return Items()[i]; }
    const T& operator[](size_t i) const { return Items()[i]; }
    T& front() { return Items()[0]; }
    const T& front() const { return Items()[0]; }
    T& back() { return Items()[block_->size - 1]; }
    const T& back() const { return Items()[block_->size - 1]; }

    void push_back(T value)
    {
        if (size() == capacity()) Grow(size() + 1);
        Items()[block_->size++] = value;
    }
    // Requires at least one item, as do front and back: there is no check for a null block or for
    // a size of 0.
    void pop_back() { --block_->size; }
    T* insert(T const* position, T value)
    {
        // The index is taken before Grow, because Grow frees the block that position points into.
        // Inserting at index 1 of three items moves two of them up one place, then writes the new
        // one into the gap.
        const size_t at = size_t(position - begin());
        if (size() == capacity()) Grow(size() + 1);
        T* items = Items();
        std::memmove(items + at + 1, items + at, (block_->size - at) * sizeof(T));
        items[at] = value;
        ++block_->size;
        return items + at;
    }
    // Inserts the items of [first, last), which must not lie in this list.
    T* insert(T const* position, T const* first, T const* last)
    {
        const size_t at = size_t(position - begin()), count = size_t(last - first);
        if (count == 0) return data() + at;
        if (size() + count > capacity()) Grow(size() + count);
        T* items = Items();
        std::memmove(items + at + count, items + at, (block_->size - at) * sizeof(T));
        std::memcpy(items + at, first, count * sizeof(T));
        block_->size += uint32_t(count);
        return items + at;
    }
    T* erase(T const* position) { return erase(position, position + 1); }
    // Closes the gap by moving the tail down. Erasing [1, 3) from five items moves two items to
    // index 1 and leaves size 3. An empty range returns early, which also covers a list without a
    // block.
    T* erase(T const* first, T const* last)
    {
        T* items = data();
        const size_t from = size_t(first - items), to = size_t(last - items);
        if (from == to) return items + from;
        std::memmove(items + from, items + to, (block_->size - to) * sizeof(T));
        block_->size -= uint32_t(to - from);
        return items + from;
    }
    void clear()
    {
        if (block_) block_->size = 0;
    }
    void reserve(size_t n)
    {
        if (n > capacity()) Resize(n);
    }
    void swap(CompactList& other) noexcept { std::swap(block_, other.block_); }
    explicit operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
    };
    // The items start right after the 8-byte header. The block must exist, so callers test block_
    // or grow first.
    T* Items() const { return reinterpret_cast<T*>(block_ + 1); }
    // Takes the larger of twice the capacity and the need. Single additions give capacities 1, 2,
    // 4, 8; adding ten items to a full list of four gives 14, since 8 would be too small.
    void Grow(size_t needed)
    {
        const size_t doubled = capacity() * 2;
        Resize(doubled > needed ? doubled : needed);
    }
    // Allocates and copies before freeing the old block, so a failed allocation throws with the
    // list unchanged. Size and capacity are stored in 32 bits, hence the upper limit. The capacity
    // must not be below the current size, as all current items are copied.
    void Resize(size_t capacity)
    {
        if (capacity > UINT32_MAX) throw std::bad_alloc();
        const uint32_t size = block_ ? block_->size : 0;
        auto* grown = static_cast<Block*>(std::malloc(sizeof(Block) + capacity * sizeof(T)));
        if (!grown) throw std::bad_alloc();
        if (size) std::memcpy(reinterpret_cast<T*>(grown + 1), Items(), size * sizeof(T));
        std::free(block_);
        block_ = grown;
        block_->size = size;
        block_->capacity = uint32_t(capacity);
    }

    Block* block_ = nullptr;
};

} // namespace Veltrane
