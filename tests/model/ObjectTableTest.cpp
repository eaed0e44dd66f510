// The tree's table of nodes by object number, against std::unordered_map on the same random
// operations (inserts, repeated inserts, erases that shift clusters back, growth).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/model/core/ObjectTable.h"

namespace {

using Veltrane::ObjectTable;
using Veltrane::TreeNode;

// The returned vector owns the nodes while the table holds plain pointers to them, so callers must
// keep it alive as long as the table is in use.
std::vector<std::unique_ptr<TreeNode>> MakeNodes(size_t count)
{
    std::vector<std::unique_ptr<TreeNode>> nodes;
    nodes.reserve(count);
    for (size_t i = 0; i < count; ++i) nodes.push_back(std::make_unique<TreeNode>());
    return nodes;
}

TEST(ObjectTableTest, AgreesWithAReferenceMapOnRandomOperations)
{
    // With 40 nodes nearly all operations repeat on nodes seen before. With 200000 most inserts
    // are new, so the table has to grow.
    for (const uint32_t range : {40u, 3000u, 200000u}) {
        const auto nodes = MakeNodes(range);
        ObjectTable table;
        std::unordered_map<uint32_t, TreeNode*> reference;
        std::mt19937 random(range);
        for (int step = 0; step < 60000; ++step) {
            TreeNode* node = nodes[random() % range].get();
            // One step in three erases, often a node that is not in the table. That must change
            // nothing, as with the map.
            if (random() % 3 == 0) {
                table.Erase(node);
                reference.erase(node->GetOID());
            } else {
                table.Insert(node);
                reference[node->GetOID()] = node;
            }
            if (step % 1000 == 0) {
                ASSERT_EQ(table.size(), reference.size());
                // Looking at no more than the first 5000 nodes keeps the 60 periodic checks cheap.
                // The loop after the last step looks up every entry left in the map.
                for (size_t i = 0; i < std::min<size_t>(range, 5000); ++i) {
                    const uint32_t n = nodes[i]->GetOID();
                    const auto it = reference.find(n);
                    ASSERT_EQ(table.Find(n), it == reference.end() ? nullptr : it->second) << n;
                }
            }
        }
        for (const auto& [number, node] : reference) ASSERT_EQ(table.Find(number), node);
        // Number 0 and the number after the last node were not inserted, so both lookups must end
        // without a match.
        EXPECT_EQ(table.Find(0), nullptr);
        EXPECT_EQ(table.Find(nodes.back()->GetOID() + 1), nullptr);
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table.Find(nodes.front()->GetOID()), nullptr);
    }
}

// Sequential numbers with a stride (atoms and bonds made in turn) stay found as the table grows
// and every other one goes.
TEST(ObjectTableTest, StridedNumbersSurviveGrowthAndErasure)
{
    const auto nodes = MakeNodes(100000);
    ObjectTable table;
    for (size_t i = 0; i < nodes.size(); i += 2) table.Insert(nodes[i].get());
    for (size_t i = 0; i < nodes.size(); i += 4) table.Erase(nodes[i].get());
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Even indices went in and multiples of 4 came out again. Of 0, 1, 2, 3 only 2 remains, so
        // a quarter of the 100000 nodes is left.
        const bool present = i % 4 == 2;
        ASSERT_EQ(table.Find(nodes[i]->GetOID()), present ? nodes[i].get() : nullptr) << i;
    }
    EXPECT_EQ(table.size(), 25000u);
}

} // namespace
