// The cell list finds the same pairs as comparing every pair.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/geometry/CellList.h"

using Geometry::CellList;
using Geometry::Point3d;

TEST(CellList, PairsAndNeighboursMatchABruteForceSearch)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> box(-6.0, 6.0);
    std::vector<Point3d> points;
    for (int i = 0; i < 600; ++i) points.emplace_back(box(random), box(random), box(random));
    // Far points (sharing the clamped edge cells), a duplicate and one that is not finite.
    points.emplace_back(9.0e5, 9.0e5, -9.0e5);
    points.emplace_back(9.0e5 + 0.5, 9.0e5, -9.0e5);
    points.emplace_back(points[3]);
    points.emplace_back(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
    const double reach = 1.7;
    const CellList cells(points, reach);

    std::set<std::pair<uint32_t, uint32_t>> expected, found;
    for (uint32_t a = 0; a < points.size(); ++a)
        for (uint32_t b = a + 1; b < points.size(); ++b)
            if ((points[a] - points[b]).LengthSquared() <= reach * reach) expected.emplace(a, b);
    cells.ForEachPairWithin(reach, [&](uint32_t a, uint32_t b, double d2) {
        EXPECT_LT(a, b);
        EXPECT_NEAR(d2, (points[a] - points[b]).LengthSquared(), 1e-12);
        EXPECT_TRUE(found.emplace(a, b).second) << a << " " << b;
    });
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(expected.count({600, 601}));

    // Every point within reach of a query point is visited, once.
    const Point3d query(0.3, -1.1, 2.0);
    std::multiset<uint32_t> visited;
    cells.ForEachNear(query, 2.5, [&](uint32_t i, const Point3d& at) {
        EXPECT_EQ(at, points[i]);
        visited.insert(i);
    });
    for (uint32_t i = 0; i < points.size(); ++i) {
        if (std::isfinite(points[i].x) && (points[i] - query).Length() <= 2.5) {
            EXPECT_EQ(visited.count(i), 1u) << i;
        }
        EXPECT_LE(visited.count(i), 1u);
    }
}
