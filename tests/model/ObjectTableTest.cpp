// The tree's table of nodes by object number, against std::unordered_map on the same random
// operations (inserts, replacements, erases that shift clusters back, growth).
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "platform/model/core/ObjectTable.h"

namespace {

using Veltrane::ObjectTable;
using Veltrane::TreeNode;

TreeNode* NodeFor(uint32_t number, uint32_t version) { return reinterpret_cast<TreeNode*>(uintptr_t(number) * 64 + version * 8); }

TEST(ObjectTableTest, AgreesWithAReferenceMapOnRandomOperations)
{
    for (const uint32_t range : {40u, 3000u, 200000u}) {
        ObjectTable table;
        std::unordered_map<uint32_t, TreeNode*> reference;
        std::mt19937 random(range);
        for (int step = 0; step < 60000; ++step) {
            const uint32_t number = 1 + random() % range;
            if (random() % 3 == 0) {
                table.Erase(number);
                reference.erase(number);
            } else {
                TreeNode* node = NodeFor(number, random() % 4);
                table.Set(number, node);
                reference[number] = node;
            }
            if (step % 1000 == 0) {
                ASSERT_EQ(table.size(), reference.size());
                for (uint32_t n = 1; n <= std::min(range, 5000u); ++n) {
                    const auto it = reference.find(n);
                    ASSERT_EQ(table.Find(n), it == reference.end() ? nullptr : it->second) << n;
                }
            }
        }
        for (const auto& [number, node] : reference) ASSERT_EQ(table.Find(number), node);
        EXPECT_EQ(table.Find(0), nullptr);
        EXPECT_EQ(table.Find(range + 1), nullptr);
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table.Find(1), nullptr);
    }
}

// Sequential numbers with a stride (atoms and bonds made in turn) stay found as the table grows
// and every other one goes.
TEST(ObjectTableTest, StridedNumbersSurviveGrowthAndErasure)
{
    ObjectTable table;
    for (uint32_t n = 1; n <= 100000; n += 2) table.Set(n, NodeFor(n, 0));
    for (uint32_t n = 1; n <= 100000; n += 4) table.Erase(n);
    for (uint32_t n = 1; n <= 100000; ++n) {
        const bool present = n % 4 == 3;
        ASSERT_EQ(table.Find(n), present ? NodeFor(n, 0) : nullptr) << n;
    }
    EXPECT_EQ(table.size(), 25000u);
}

} // namespace
