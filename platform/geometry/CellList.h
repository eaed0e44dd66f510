#pragma once
// Geometry::CellList: points sorted into cubic cells for neighbour searches, built in linear
// time and held in flat arrays (no per-cell containers). Cells are found through a table of
// about two buckets per point, so points spread over any volume cost no more than points
// packed together. The bucket of a cell is a linear function of its indices, so neighbouring
// cells lie near each other in memory; a bucket's entries carry their cell's key, so cells
// that share a bucket are told apart.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Geometry {

class CellList {
public:
    CellList() = default;
    // Sorts `count` points into cells of edge `cellSize` (a positive finite number; 1 otherwise).
    // The points are copied. Points with a coordinate that is not finite are left out.
    CellList(const Point3d* points, size_t count, double cellSize);
    explicit CellList(const std::vector<Point3d>& points, double cellSize)
        : CellList(points.data(), points.size(), cellSize) {}

    double GetCellSize() const { return cellSize_; }
    size_t GetNumPoints() const { return index_.size(); }

    // Calls fn(index, position) for every point in the cells that `p` +- `reach` overlaps: a
    // superset of the points within `reach` of `p`, each once.
    template <class Fn>
    void ForEachNear(const Point3d& p, double reach, Fn&& fn) const;

    // Calls fn(i, j, distanceSquared) once for every pair i < j of points at most `reach`
    // apart, where `reach` is at most the cell size.
    template <class Fn>
    void ForEachPairWithin(double reach, Fn&& fn) const;

private:
    int64_t Cell(double v) const;
    static uint64_t Key(int64_t i, int64_t j, int64_t k);
    uint32_t Bucket(int64_t i, int64_t j, int64_t k) const
    {
        return uint32_t(uint64_t(i + 1021 * j + 1040399 * k) & mask_);
    }
    // Calls fn(entry) for the entries of cell (i, j, k).
    template <class Fn>
    void ForEachInCell(int64_t i, int64_t j, int64_t k, Fn&& fn) const;

    double cellSize_ = 1.0;
    uint64_t mask_ = 0;
    std::vector<uint32_t> bucketStart_;  // entries of bucket b: [bucketStart_[b], bucketStart_[b+1])
    std::vector<uint64_t> keys_;         // per entry: its cell's key
    std::vector<Point3d> position_;      // per entry: the point
    std::vector<uint32_t> index_;        // per entry: the point's index in the input
};

template <class Fn>
void CellList::ForEachInCell(int64_t i, int64_t j, int64_t k, Fn&& fn) const
{
    const uint64_t key = Key(i, j, k);
    const uint32_t b = Bucket(i, j, k);
    for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e)
        if (keys_[e] == key) fn(e);
}

template <class Fn>
void CellList::ForEachNear(const Point3d& p, double reach, Fn&& fn) const
{
    if (index_.empty()) return;
    const int64_t i0 = Cell(p.x - reach), i1 = Cell(p.x + reach);
    const int64_t j0 = Cell(p.y - reach), j1 = Cell(p.y + reach);
    const int64_t k0 = Cell(p.z - reach), k1 = Cell(p.z + reach);
    for (int64_t k = k0; k <= k1; ++k)
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i)
                ForEachInCell(i, j, k, [&](uint32_t e) { fn(index_[e], position_[e]); });
}

template <class Fn>
void CellList::ForEachPairWithin(double reach, Fn&& fn) const
{
    const double reach2 = reach * reach;
    const uint32_t n = uint32_t(index_.size());
    // Cell by cell: a run of entries with one key shares the neighbour lookups.
    for (uint32_t first = 0; first < n;) {
        uint32_t last = first + 1;
        while (last < n && keys_[last] == keys_[first]) ++last;
        const Point3d& p = position_[first];
        const int64_t ci = Cell(p.x), cj = Cell(p.y), ck = Cell(p.z);
        for (int64_t k = ck - 1; k <= ck + 1; ++k)
            for (int64_t j = cj - 1; j <= cj + 1; ++j)
                for (int64_t i = ci - 1; i <= ci + 1; ++i)
                    ForEachInCell(i, j, k, [&](uint32_t f) {
                        const Point3d q = position_[f];
                        const uint32_t b = index_[f];
                        for (uint32_t e = first; e < last; ++e) {
                            const uint32_t a = index_[e];
                            if (b <= a) continue;
                            const double dx = q.x - position_[e].x, dy = q.y - position_[e].y, dz = q.z - position_[e].z;
                            const double d2 = dx * dx + dy * dy + dz * dz;
                            if (d2 <= reach2) fn(a, b, d2);
                        }
                    });
        first = last;
    }
}

} // namespace Geometry
