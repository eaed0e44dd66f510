/*
 * Compares the cell-list search with plain distance checks over all points, for queries around a
 * position and for pairs within a reach. Random clouds from fixed seeds provide the points, and
 * the helpers bring both answers into the same ascending index order. Indexes refer to the
 * caller's vector even when points with non-finite coordinates have been left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/geometry/CellList.h"

using Geometry::CellList;
using Geometry::Point3d;

namespace {

std::vector<size_t> BruteForce(const std::vector<Point3d>& points, const Point3d& p, double radius)
{
    std::vector<size_t> out;
    // Written as a negation so that a NaN radius is turned away together with negative ones.
    if (!(radius >= 0)) return out;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point3d& q = points[i];
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) continue;
        const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= radius) out.push_back(i);
    }
    return out;
}

std::vector<size_t> Query(const CellList& cells, const Point3d& p, double radius)
{
    std::vector<size_t> out;
    cells.CollectWithin(p, radius, out);
    // Cells are not visited in index order, so the result is sorted to match the reference, which
    // ascends by construction.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Point3d> Cloud(size_t n, double size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-size / 2, size / 2);
    std::vector<Point3d> points(n);
    for (Point3d& p : points) p = Point3d(u(rng), u(rng), u(rng));
    return points;
}

} // namespace

// Every query equals a brute-force distance check, whatever the cell size: smaller and larger
// than the radius, 0 (chosen from the points), dense and hashed layouts.
TEST(CellList, MatchesBruteForceOnRandomCloud)
{
    std::vector<Point3d> points = Cloud(1000, 30.0, 7);
    // Two far clusters force the hashed layout.
    std::vector<Point3d> clusters = Cloud(500, 5.0, 8);
    // The shift leaves a huge empty box between two small clusters: at cell size 3, roughly 33,000
    // by 10,000 cells in x and y for only 1000 points.
    for (Point3d p : Cloud(500, 5.0, 9)) clusters.push_back(Point3d(p.x + 1e5, p.y - 3e4, p.z));

    const double inf = std::numeric_limits<double>::infinity();
    for (const auto* set : {&points, &clusters})
        for (double cellSize : {0.0, 0.7, 3.0, 25.0}) {
            const CellList cells(*set, cellSize);
            ASSERT_EQ(cells.GetSize(), set->size());
            std::mt19937 rng(11);
            std::uniform_int_distribution<size_t> pick(0, set->size() - 1);
            // The clusters lie about 1.04e5 apart, so 40 stays within one of them while 2e5 and
            // infinity take in both.
            for (double radius : {0.0, 0.5, 2.0, 5.0, 40.0, 2e5, inf}) {
                for (int q = 0; q < 20; ++q) {
                    Point3d p = (*set)[pick(rng)];
                    // Moves the query off the chosen point, from -3 to +2.7 along x, so that
                    // centres also fall between points and near the cloud's edge.
                    p = Point3d(p.x + 0.3 * q - 3, p.y, p.z + 0.1);
                    EXPECT_EQ(Query(cells, p, radius), BruteForce(*set, p, radius))
                        << "cell " << cellSize << " radius " << radius;
                }
                // A point that is itself in the list is found at radius 0.
                const size_t i = pick(rng);
                EXPECT_TRUE(cells.AnyWithin((*set)[i], 0.0));
            }
        }
}

TEST(CellList, BadInputFindsNothingAndNeverCrashes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Point3d> points = {{0, 0, 0}, {nan, 0, 0}, {1, inf, 0}, {1, 0, 0}};
    const CellList cells(points, nan);
    // Two of the four points are finite and counted, yet the last one is still reported as 3, its
    // position in the input. It lies exactly 1.0 away, so the radius is inclusive.
    EXPECT_EQ(cells.GetSize(), 2u);
    EXPECT_EQ(Query(cells, {0, 0, 0}, 1.0), (std::vector<size_t>{0, 3}));
    EXPECT_TRUE(Query(cells, {0, 0, 0}, -1.0).empty());
    EXPECT_TRUE(Query(cells, {0, 0, 0}, nan).empty());
    EXPECT_TRUE(Query(cells, {nan, 0, 0}, 10.0).empty());
    // The coordinates are finite, but dividing them into cells exceeds any integer index, and the
    // squared distance overflows to infinity.
    EXPECT_TRUE(Query(cells, {1e308, -1e308, 0}, 1.0).empty());

    const CellList empty(std::vector<Point3d>{}, 1.0);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.AnyWithin({0, 0, 0}, inf));

    // Coordinates far apart with a tiny cell size still fit the index range.
    std::vector<Point3d> far = {{-1e12, 0, 0}, {1e12, 0, 0}, {1e12, 1e-9, 0}};
    // The span of 2e12 divided by 1e-6 gives 2e18 cells along x, far beyond 32 bits but still
    // within a signed 64-bit integer.
    const CellList farCells(far, 1e-6);
    EXPECT_EQ(Query(farCells, {1e12, 0, 0}, 1e-3), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(Query(farCells, {0, 0, 0}, inf), (std::vector<size_t>{0, 1, 2}));
}

// The pair pass finds every pair within reach once, as comparing every pair does: dense and
// hashed layouts, a reach below, equal to and above the cell size, duplicates and far points.
TEST(CellList, PairsMatchABruteForceSearch)
{
    std::vector<Point3d> dense = Cloud(700, 12.0, 21);
    // Copies point 3 to index 700, so that even reach 0 has a pair to find.
    dense.push_back(dense[3]);
    dense.push_back(Point3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    std::vector<Point3d> hashed = Cloud(400, 6.0, 22);
    for (Point3d p : Cloud(400, 6.0, 23)) hashed.push_back(Point3d(p.x + 9e5, p.y, p.z - 4e5));
    for (const auto* set : {&dense, &hashed})
        for (double cellSize : {1.7, 3.0})
            for (double reach : {0.0, 1.0, 1.7, 2.9, 4.5}) {
                const CellList cells(*set, cellSize);
                std::set<std::pair<size_t, size_t>> expected, found;
                for (size_t a = 0; a < set->size(); ++a)
                    for (size_t b = a + 1; b < set->size(); ++b) {
                        const Point3d d = (*set)[a] - (*set)[b];
                        // Any comparison with NaN is false, so the undefined point drops out of
                        // the expected pairs without a check of its own.
                        if (d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach) expected.emplace(a, b);
                    }
                // The callback receives the smaller index first and the squared distance. A
                // swapped pair would be a different key in the set, and a repeated one makes
                // emplace return false. At reach 4.5 and cell size 1.7, partners can be three
                // cells away, so looking at adjacent cells alone would miss pairs.
                cells.ForEachPairWithin(reach, [&](size_t a, size_t b, double d2) {
                    EXPECT_LT(a, b);
                    EXPECT_NEAR(d2, ((*set)[a] - (*set)[b]).LengthSquared(), 1e-9);
                    EXPECT_TRUE(found.emplace(a, b).second) << a << " " << b;
                });
                EXPECT_EQ(found, expected) << "cell " << cellSize << " reach " << reach;
            }
}
