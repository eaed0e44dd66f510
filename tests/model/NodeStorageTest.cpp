// Node storage: the slab allocator against a reference of live blocks, the compact pointer list
// against std::vector, and pooled labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/model/core/CompactList.h"
#include "platform/model/core/LabelPool.h"
#include "platform/model/core/NodeAllocator.h"

namespace {

using Veltrane::CompactList;
using Veltrane::LabelPool;
using Pool = Veltrane::NodeAllocator::Pool;

// One allocation still held by the test. The size is kept because Free needs it back, and fill is
// the value every byte of the block must still have when it is freed.
struct Block {
    unsigned char* p;
    size_t size;
    unsigned char fill;
};

// Random sizes (pooled and not), frees in random order: every live block keeps its bytes, blocks
// never overlap, and the byte counts come back to zero with every slab given back.
TEST(NodeAllocatorTest, MixedSizesKeepTheirBytesAndSlabsGoBack)
{
    Pool pool;
    std::mt19937 random(7);
    std::vector<Block> live;
    size_t expectedInUse = 0;
    for (int step = 0; step < 200000; ++step) {
        // Three steps in five allocate and two free, so the live set grows by about one block per
        // five steps and ends near 40000 blocks.
        if (live.empty() || random() % 5 < 3) {
            const size_t size = 1 + random() % 700;
            auto* p = static_cast<unsigned char*>(pool.Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            const unsigned char fill = static_cast<unsigned char>(random());
            std::memset(p, fill, size);
            live.push_back(Block{p, size, fill});
            // Only sizes up to kLargest count as pool bytes, and they count rounded up to a
            // multiple of 16: a request for 170 adds 185 / 16 * 16 = 176. The subtraction on free
            // must use the same rounding or the totals drift apart.
            if (size <= Pool::kLargest) expectedInUse += (size + 15) / 16 * 16;
        } else {
            const size_t i = random() % live.size();
            const Block b = live[i];
            // The bytes are checked before the block goes back. A write through an overlapping
            // neighbour, or bookkeeping stored inside a live block, would show here as a wrong
            // byte.
            for (size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill) << "block of " << b.size;
            pool.Free(b.p, b.size);
            if (b.size <= Pool::kLargest) expectedInUse -= (b.size + 15) / 16 * 16;
            // The last entry fills the hole, so removal costs the same at any index. This is why b
            // is a copy: live[i] is overwritten here.
            live[i] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(pool.BytesInUse(), expectedInUse);
    // In address order only neighbours need comparing: no block may end past the start of the next
    // one, though it may touch it.
    std::sort(live.begin(), live.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
    for (size_t i = 1; i < live.size(); ++i) ASSERT_LE(live[i - 1].p + live[i - 1].size, live[i].p);
    for (const Block& b : live) pool.Free(b.p, b.size);
    EXPECT_EQ(pool.BytesInUse(), 0u);
    // At most one empty slab stays per size class.
    EXPECT_LE(pool.BytesReserved(), (Pool::kLargest / 16) * Pool::kSlabBytes);
}

// Blocks made in turn lie side by side, and a freed block is the next one handed out.
TEST(NodeAllocatorTest, BlocksMadeInTurnAreAdjacentAndFreedOnesAreReused)
{
    Pool pool;
    std::vector<char*> blocks;
    // 176 is already a multiple of 16, so rounding adds nothing and blocks cut in turn from one
    // slab start exactly 176 bytes apart.
    for (int i = 0; i < 1000; ++i) blocks.push_back(static_cast<char*>(pool.Allocate(176)));
    int adjacent = 0;
    for (size_t i = 1; i < blocks.size(); ++i) adjacent += blocks[i] - blocks[i - 1] == 176;
    // There are 999 neighbouring pairs. Up to nine may be apart, which leaves room for the jumps
    // from one slab to the next.
    EXPECT_GE(adjacent, 990);
    pool.Free(blocks[500], 176);
    // 170 rounds up to 176, so this request falls in the class of the block just freed. It gets
    // the same address back, which is still in blocks, so the loop below frees it once.
    EXPECT_EQ(pool.Allocate(170), blocks[500]);
    for (char* b : blocks) pool.Free(b, 176);
    EXPECT_EQ(pool.BytesInUse(), 0u);
}

// Applies the same random edit to the list and to a vector and compares the two after each step,
// so a mismatch is caught at the operation that caused it.
TEST(CompactListTest, AgreesWithVector)
{
    std::mt19937 random(3);
    std::vector<int> storage(64);
    CompactList<int*> list;
    std::vector<int*> reference;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    for (int step = 0; step < 20000; ++step) {
        int* value = &storage[random() % storage.size()];
        // The position may equal the size. That is a valid place to insert but not to erase, hence
        // the check in the single erase below.
        const size_t at = reference.empty() ? 0 : random() % (reference.size() + 1);
        switch (random() % 6) {
        case 0:
        case 1:
            list.push_back(value);
            reference.push_back(value);
            break;
        case 2:
            list.insert(list.begin() + at, value);
            reference.insert(reference.begin() + long(at), value);
            break;
        case 3:
            if (at < reference.size()) {
                list.erase(list.begin() + at);
                reference.erase(reference.begin() + long(at));
            }
            break;
        case 4: {
            // The range covers zero to three elements, so erasing an empty range is tried too.
            // Ranges that would run past the end are skipped.
            const size_t to = at + random() % 4;
            if (to <= reference.size()) {
                list.erase(list.begin() + at, list.begin() + to);
                reference.erase(reference.begin() + long(at), reference.begin() + long(to));
            }
            break;
        }
        default: {
            // value + 1 may point one past the end of storage. That is allowed because the
            // pointers are only compared, not read.
            int* more[3] = {value, value + 1, value};
            list.insert(list.begin() + at, more, more + 3);
            reference.insert(reference.begin() + long(at), more, more + 3);
            // Insertions outweigh erasures, so the lists would keep growing. Clearing above 300
            // elements bounds them and also tests refilling a cleared list.
            if (reference.size() > 300) {
                list.clear();
                reference.clear();
            }
        }
        }
        ASSERT_EQ(list.size(), reference.size());
        ASSERT_TRUE(std::equal(list.begin(), list.end(), reference.begin(), reference.end()));
    }
    EXPECT_EQ(std::vector<int*>(list), reference);
    EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), reference.rbegin(), reference.rend()));
}

TEST(LabelPoolTest, EqualTextsShareOneEntryUntilTheLastUseGoes)
{
    // The pool is shared by the whole process and may already hold labels, so the sizes below are
    // compared with this starting value rather than with zero.
    const size_t before = LabelPool::Size();
    const auto* a = LabelPool::Acquire("CA-label-test");
    const auto* b = LabelPool::Acquire(CString("CA-label-test"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->text, "CA-label-test");
    EXPECT_EQ(LabelPool::Size(), before + 1);
    // Empty text is represented by null and takes no entry, so there is nothing to release for it.
    EXPECT_EQ(LabelPool::Acquire(""), nullptr);
    // Two acquires need two releases. The first leaves the entry in place for b, and the second
    // removes it.
    LabelPool::Release(a);
    EXPECT_EQ(LabelPool::Size(), before + 1);
    LabelPool::Release(b);
    EXPECT_EQ(LabelPool::Size(), before);
}

} // namespace
