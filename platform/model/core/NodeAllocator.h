#pragma once
#include <cstddef>

namespace Veltrane {

// The memory of tree nodes: slabs of 32 KiB (small enough to come from the heap rather
// than a mapping of their own), each serving one size class (multiples of 16
// bytes up to 512), so that a node costs its own size and nodes made in turn lie side by side
// whatever else the program allocates. A slab goes back to the heap when its last node is freed.
// Larger sizes go to the global operator new. Like the rest of the model it is used from one
// thread. Builds with AddressSanitizer use the global operator new for every size, so that the
// sanitizer sees each node as a heap block of its own.
class NodeAllocator {
public:
    static void* Allocate(size_t size);
    static void Free(void* p, size_t size);

    // The same allocator as a value, with its own slabs (for tests of the slab logic in every
    // build).
    class Pool;
};

class NodeAllocator::Pool {
public:
    Pool();
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void* Allocate(size_t size);
    void Free(void* p, size_t size);
    size_t BytesInUse() const { return inUse_; }
    size_t BytesReserved() const { return reserved_; }

    static constexpr size_t kSlabBytes = 32 * 1024;
    static constexpr size_t kLargest = 512;
    struct Slab;   // defined with the allocator
    struct SizeClass;

private:
    Slab* NewSlab(SizeClass& c, size_t classIndex);
    void ReleaseSlab(SizeClass& c, Slab* slab);

    SizeClass* classes_;
    size_t inUse_ = 0;
    size_t reserved_ = 0;
};

} // namespace Veltrane
