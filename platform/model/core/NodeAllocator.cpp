#include "platform/model/core/NodeAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELTRANE_NODE_POOL 0
#else
#define VELTRANE_NODE_POOL 1
#endif

namespace Veltrane {

namespace {
constexpr size_t kGranule = 16;
constexpr size_t kClassCount = NodeAllocator::Pool::kLargest / kGranule + 1;
} // namespace

// A slab: this header, then slots of one size. Free slots form a list through their first word;
// slots past `bump` were never handed out. A slab with free space is in its class's list.
struct NodeAllocator::Pool::Slab {
    struct FreeSlot {
        FreeSlot* next;
    };
    FreeSlot* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
    Slab* prev = nullptr;   // the class's list of slabs with free space
    Slab* next = nullptr;
    uint32_t live = 0;
    uint32_t classIndex = 0;
    bool listed = false;
};

struct NodeAllocator::Pool::SizeClass {
    Slab* open = nullptr;   // slabs with free space, the one served from first
};

namespace {
using Slab = NodeAllocator::Pool::Slab;

// Slabs are aligned to their size, so a slot finds its slab by masking its address.
Slab* SlabOf(void* p) { return reinterpret_cast<Slab*>(uintptr_t(p) & ~uintptr_t(NodeAllocator::Pool::kSlabBytes - 1)); }
} // namespace

NodeAllocator::Pool::Pool() : classes_(new SizeClass[kClassCount]) {}

NodeAllocator::Pool::~Pool()
{
    // Empty slabs go; slabs still holding nodes stay allocated (their nodes may outlive the pool).
    for (size_t i = 0; i < kClassCount; ++i)
        for (Slab* slab = classes_[i].open; slab;) {
            Slab* next = slab->next;
            if (slab->live == 0) ReleaseSlab(classes_[i], slab);
            slab = next;
        }
    delete[] classes_;
}

NodeAllocator::Pool::Slab* NodeAllocator::Pool::NewSlab(SizeClass& c, size_t classIndex)
{
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) throw std::bad_alloc();
    auto* slab = new (memory) Slab;
    const size_t header = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;
    slab->bump = static_cast<char*>(memory) + header;
    slab->end = static_cast<char*>(memory) + kSlabBytes;
    slab->classIndex = uint32_t(classIndex);
    slab->next = c.open;
    if (c.open) c.open->prev = slab;
    c.open = slab;
    slab->listed = true;
    reserved_ += kSlabBytes;
    return slab;
}

void NodeAllocator::Pool::ReleaseSlab(SizeClass& c, Slab* slab)
{
    if (slab->listed) {
        if (slab->prev) slab->prev->next = slab->next;
        else c.open = slab->next;
        if (slab->next) slab->next->prev = slab->prev;
    }
    reserved_ -= kSlabBytes;
    slab->~Slab();
    std::free(slab);
}

void* NodeAllocator::Pool::Allocate(size_t size)
{
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const size_t index = (size + kGranule - 1) / kGranule;
    const size_t slot = index * kGranule;
    SizeClass& c = classes_[index];
    Slab* slab = c.open ? c.open : NewSlab(c, index);
    void* p;
    if (slab->free) {
        p = slab->free;
        slab->free = slab->free->next;
    } else {
        p = slab->bump;
        slab->bump += slot;
    }
    ++slab->live;
    inUse_ += slot;
    // A slab with no free slot and no room left leaves the list.
    if (!slab->free && slab->bump + slot > slab->end) {
        c.open = slab->next;
        if (c.open) c.open->prev = nullptr;
        slab->next = slab->prev = nullptr;
        slab->listed = false;
    }
    return p;
}

void NodeAllocator::Pool::Free(void* p, size_t size)
{
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    Slab* slab = SlabOf(p);
    SizeClass& c = classes_[slab->classIndex];
    inUse_ -= size_t(slab->classIndex) * kGranule;
    auto* freed = static_cast<Slab::FreeSlot*>(p);
    freed->next = slab->free;
    slab->free = freed;
    if (--slab->live == 0 && (c.open != slab || slab->next)) {
        ReleaseSlab(c, slab);   // an empty slab goes, unless it is the class's only open one
        return;
    }
    if (!slab->listed) {
        slab->next = c.open;
        slab->prev = nullptr;
        if (c.open) c.open->prev = slab;
        c.open = slab;
        slab->listed = true;
    }
}

#if VELTRANE_NODE_POOL
namespace {
// Never destroyed: nodes of static lifetime may be freed at exit.
NodeAllocator::Pool& ThePool()
{
    static auto* pool = new NodeAllocator::Pool;
    return *pool;
}
} // namespace
#endif

void* NodeAllocator::Allocate(size_t size)
{
#if VELTRANE_NODE_POOL
    return ThePool().Allocate(size);
#else
    return ::operator new(size);
#endif
}

void NodeAllocator::Free(void* p, size_t size)
{
#if VELTRANE_NODE_POOL
    ThePool().Free(p, size);
#else
    (void)size;
    ::operator delete(p);
#endif
}

} // namespace Veltrane
