#pragma once
// A cell list: points sorted into cubic cells, for the neighbour queries of radius selection,
// contacts and the like. Building is linear in the points; a query visits only the cells that
// the query sphere touches, so a pass of n queries over m points costs about n + m, never n * m.
//
// Points that are not finite are left out (never found). The cells are one packed array when
// the points fill their bounding box reasonably, else a hash of the occupied cells, so sparse
// or far-apart clusters cost no more memory than the points. Indices are those of the input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Geometry {

class CellList {
public:
    CellList() = default;
    // `cellSize` is the usual query radius; a size that is not a finite number above 0 is
    // replaced by one that fits the points.
    CellList(const std::vector<Point3d>& points, double cellSize) { Build(points.data(), points.size(), cellSize); }
    CellList(const Point3d* points, size_t count, double cellSize) { Build(points, count, cellSize); }

    void Build(const Point3d* points, size_t count, double cellSize);

    // The number of points kept (the finite ones).
    size_t GetSize() const { return order_.size(); }
    bool IsEmpty() const { return order_.empty(); }
    double GetCellSize() const { return cellSize_; }

    // Calls fn(index) for every point at a distance of at most `radius` from p, in no fixed
    // order; fn returns false to stop. A radius below 0 or not a number finds nothing.
    template <class Fn>
    void ForEachWithin(const Point3d& p, double radius, Fn&& fn) const;
    // Whether any point lies within `radius` of p (inclusive).
    bool AnyWithin(const Point3d& p, double radius) const
    {
        bool found = false;
        ForEachWithin(p, radius, [&](size_t) {
            found = true;
            return false;
        });
        return found;
    }
    // The indices of the points within `radius` of p, appended to `out`.
    void CollectWithin(const Point3d& p, double radius, std::vector<size_t>& out) const
    {
        ForEachWithin(p, radius, [&](size_t i) {
            out.push_back(i);
            return true;
        });
    }

    // Calls fn(i, j, distanceSquared) once for every pair of points i < j at most `reach` apart.
    // With a reach up to the cell size each cell meets only its 13 forward neighbours, found by
    // index (dense) or by cursors that only move forward over the sorted cells (hashed), so
    // the pass is linear and reads memory in order.
    template <class Fn>
    void ForEachPairWithin(double reach, Fn&& fn) const;

private:
    struct Range {
        uint32_t begin = 0, end = 0;
    };
    int64_t CellIndex(double v, double origin) const { return int64_t(std::floor((v - origin) / cellSize_)); }
    static uint64_t Key(int64_t i, int64_t j, int64_t k)
    {
        return (uint64_t(i) & 0x1FFFFF) | ((uint64_t(j) & 0x1FFFFF) << 21) | ((uint64_t(k) & 0x1FFFFF) << 42);
    }
    Range CellRange(int64_t i, int64_t j, int64_t k) const
    {
        if (dense_) return cells_[size_t((k * dims_[1] + j) * dims_[0] + i)];
        const auto it = hashed_.find(Key(i, j, k));
        return it == hashed_.end() ? Range{} : it->second;
    }
    // Tests the points of one cell; false when fn asked to stop.
    template <class Fn>
    bool VisitCell(Range range, const Point3d& p, double r2, Fn& fn) const;
    template <class Fn>
    void PairsBetween(Range a, Range b, double r2, Fn& fn) const;
    // The pairs within sqrt(r2) when that is at most the cell size.
    template <class Fn>
    void PairsInCells(double r2, Fn&& fn) const;

    double cellSize_ = 1.0;
    Point3d origin_;
    int64_t dims_[3] = {0, 0, 0};
    bool dense_ = true;
    std::vector<Range> cells_;                       // dense: one range per cell
    std::unordered_map<uint64_t, Range> hashed_;     // sparse: the occupied cells
    std::vector<uint64_t> occupiedKeys_;             // sparse: the occupied cells in key order
    std::vector<uint32_t> occupiedStart_;            // sparse: where each occupied cell begins, and the end
    std::vector<uint32_t> order_;                    // point indices grouped by cell
    std::vector<Point3d> packed_;                    // the points in that order
};

template <class Fn>
bool CellList::VisitCell(Range range, const Point3d& p, double r2, Fn& fn) const
{
    for (uint32_t n = range.begin; n < range.end; ++n) {
        const Point3d& q = packed_[n];
        const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        if (dx * dx + dy * dy + dz * dz <= r2 && !fn(size_t(order_[n]))) return false;
    }
    return true;
}

template <class Fn>
void CellList::ForEachWithin(const Point3d& p, double radius, Fn&& fn) const
{
    if (order_.empty() || !(radius >= 0) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    const double r = std::isfinite(radius) ? radius : 1e300;
    const double r2 = std::isfinite(radius) ? radius * radius : INFINITY;
    int64_t lo[3], hi[3];
    const double c[3] = {p.x, p.y, p.z}, o[3] = {origin_.x, origin_.y, origin_.z};
    for (int a = 0; a < 3; ++a) {
        // Clamp in floating point first, so that huge radii cannot overflow the cell index.
        const double span = double(dims_[a]) * cellSize_;
        const double from = std::fmax(c[a] - r - o[a], 0.0), to = c[a] + r - o[a];
        if (to < 0 || from >= span) return;
        lo[a] = std::min<int64_t>(int64_t(std::floor(from / cellSize_)), dims_[a] - 1);
        hi[a] = std::min<int64_t>(int64_t(std::floor(std::fmin(to, span) / cellSize_)), dims_[a] - 1);
        if (lo[a] > hi[a]) return;
    }
    const double cellsVisited = double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1) * double(hi[2] - lo[2] + 1);
    if (!dense_ && cellsVisited > double(occupiedKeys_.size())) {
        // A query wider than the occupied cells: visit those instead of the empty ones.
        for (uint64_t key : occupiedKeys_) {
            const int64_t i = int64_t(key & 0x1FFFFF), j = int64_t((key >> 21) & 0x1FFFFF), k = int64_t(key >> 42);
            if (i < lo[0] || i > hi[0] || j < lo[1] || j > hi[1] || k < lo[2] || k > hi[2]) continue;
            if (!VisitCell(hashed_.find(key)->second, p, r2, fn)) return;
        }
        return;
    }
    for (int64_t k = lo[2]; k <= hi[2]; ++k)
        for (int64_t j = lo[1]; j <= hi[1]; ++j)
            for (int64_t i = lo[0]; i <= hi[0]; ++i)
                if (!VisitCell(CellRange(i, j, k), p, r2, fn)) return;
}

template <class Fn>
void CellList::PairsBetween(Range a, Range b, double r2, Fn& fn) const
{
    const bool same = a.begin == b.begin;
    for (uint32_t e = a.begin; e < a.end; ++e) {
        const Point3d p = packed_[e];
        for (uint32_t f = same ? e + 1 : b.begin; f < b.end; ++f) {
            const Point3d& q = packed_[f];
            const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 > r2) continue;
            const size_t i = order_[e], j = order_[f];
            if (i < j)
                fn(i, j, d2);
            else
                fn(j, i, d2);
        }
    }
}

template <class Fn>
void CellList::ForEachPairWithin(double reach, Fn&& fn) const
{
    if (order_.empty() || !(reach >= 0)) return;
    // Every pair lies within twice the widest extent of the points.
    const double span = 2.0 * cellSize_ * double(std::max({dims_[0], dims_[1], dims_[2]}));
    const double r2 = reach <= span ? reach * reach : INFINITY;
    if (!(reach <= cellSize_)) {
        // Wider than a cell: the same pass over cells as wide as the reach (entry indices).
        const CellList wider(packed_.data(), packed_.size(), std::min(reach, span));
        wider.PairsInCells(r2, [&](size_t e, size_t f, double d2) {
            if (d2 > r2) return;
            const size_t i = order_[e], j = order_[f];
            if (i < j)
                fn(i, j, d2);
            else
                fn(j, i, d2);
        });
        return;
    }
    PairsInCells(r2, fn);
}

template <class Fn>
void CellList::PairsInCells(double r2, Fn&& fn) const
{
    // The forward neighbours of a cell: (+1, 0, 0), then rows (dj, dk) over i - 1 .. i + 1.
    constexpr int kRows = 4;
    constexpr int kRowOffsets[kRows][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    if (dense_) {
        const int64_t nx = dims_[0], ny = dims_[1], nz = dims_[2];
        for (int64_t k = 0; k < nz; ++k)
            for (int64_t j = 0; j < ny; ++j)
                for (int64_t i = 0; i < nx; ++i) {
                    const Range a = cells_[size_t((k * ny + j) * nx + i)];
                    if (a.begin == a.end) continue;
                    PairsBetween(a, a, r2, fn);
                    if (i + 1 < nx) PairsBetween(a, cells_[size_t((k * ny + j) * nx + i + 1)], r2, fn);
                    for (const auto& row : kRowOffsets) {
                        const int64_t jj = j + row[0], kk = k + row[1];
                        if (jj < 0 || jj >= ny || kk >= nz) continue;
                        for (int64_t ii = std::max<int64_t>(i - 1, 0); ii <= std::min<int64_t>(i + 1, nx - 1); ++ii)
                            PairsBetween(a, cells_[size_t((kk * ny + jj) * nx + ii)], r2, fn);
                    }
                }
        return;
    }
    const size_t cells = occupiedKeys_.size();
    size_t cursor[kRows + 1] = {0, 0, 0, 0, 0};
    auto rangeOf = [&](size_t n) { return Range{occupiedStart_[n], occupiedStart_[n + 1]}; };
    for (size_t n = 0; n < cells; ++n) {
        const uint64_t key = occupiedKeys_[n];
        const int64_t i = int64_t(key & 0x1FFFFF), j = int64_t((key >> 21) & 0x1FFFFF), k = int64_t(key >> 42);
        const Range a = rangeOf(n);
        PairsBetween(a, a, r2, fn);
        if (n + 1 < cells && occupiedKeys_[n + 1] == Key(i + 1, j, k)) PairsBetween(a, rangeOf(n + 1), r2, fn);
        for (int r = 0; r < kRows; ++r) {
            const int64_t jj = j + kRowOffsets[r][0], kk = k + kRowOffsets[r][1];
            if (jj < 0) continue;
            const uint64_t lo = Key(std::max<int64_t>(i - 1, 0), jj, kk), hi = Key(i + 1, jj, kk);
            size_t& c = cursor[r];
            while (c < cells && occupiedKeys_[c] < lo) ++c;
            for (size_t m = c; m < cells && occupiedKeys_[m] <= hi; ++m) PairsBetween(a, rangeOf(m), r2, fn);
        }
    }
}

} // namespace Geometry
