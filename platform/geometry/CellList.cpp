/*
 * Groups the finite points by cubic cell, so that the points of a cell lie side by side in order_
 * and packed_. Build finds the bounds, settles the cell size and the cells per axis, then uses a
 * counting sort over a full cell array or a sort by packed key. The queries rely on origin_,
 * cellSize_, dims_ and dense_ agreeing with that layout, so one call sets them all.
 */
#include "platform/geometry/CellList.h"

#include <algorithm>
#include <utility>

namespace Geometry {

namespace {
// The last index is 2097149, so the i + 1 and k + 1 of a neighbour lookup still fit 21 bits
// without wrapping.
constexpr int64_t kMaxCellsPerAxis = (int64_t(1) << 21) - 2;   // cell indices fit the 21-bit key fields
}

void CellList::Build(const Point3d* points, size_t count, double cellSize)
{
    cells_.clear();
    hashed_.clear();
    occupiedKeys_.clear();
    occupiedStart_.clear();
    order_.clear();
    packed_.clear();
    dims_[0] = dims_[1] = dims_[2] = 0;
    dense_ = true;

    std::vector<uint32_t> kept;
    kept.reserve(count);
    Point3d lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (size_t n = 0; n < count && n < size_t(UINT32_MAX); ++n) {
        const Point3d& p = points[n];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        kept.push_back(uint32_t(n));
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
    }
    // With order_ empty the queries return at once.
    if (kept.empty()) return;

    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // The negated test also catches NaN. 1000 points with an extent of 50 get cells of 50 / 10 =
    // 5.
    if (!(cellSize > 0) || !std::isfinite(cellSize))
        cellSize = extent > 0 ? extent / std::max(1.0, std::cbrt(double(kept.size()))) : 1.0;
    cellSize_ = std::max(cellSize, extent / double(kMaxCellsPerAxis - 1));
    if (!(cellSize_ > 0)) cellSize_ = 1.0;
    origin_ = lo;
    const double e[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    double total = 1;
    for (int a = 0; a < 3; ++a) {
        // The + 1 gives the farthest point a cell: extent 10 with size 5 makes 3 cells.
        dims_[a] = std::min<int64_t>(int64_t(std::floor(e[a] / cellSize_)) + 1, kMaxCellsPerAxis);
        total *= double(dims_[a]);
    }
    // 1000 points allow up to 8096 cells in the packed array.
    dense_ = total <= 4.0 * double(kept.size()) + 4096.0;

    // The cell of each point, then a counting sort (dense) or a sort by key (sparse).
    std::vector<uint64_t> cellOf(kept.size());
    for (size_t n = 0; n < kept.size(); ++n) {
        const Point3d& p = points[kept[n]];
        const int64_t i = std::min(CellIndex(p.x, lo.x), dims_[0] - 1);
        const int64_t j = std::min(CellIndex(p.y, lo.y), dims_[1] - 1);
        const int64_t k = std::min(CellIndex(p.z, lo.z), dims_[2] - 1);
        cellOf[n] = dense_ ? uint64_t((k * dims_[1] + j) * dims_[0] + i) : Key(i, j, k);
    }
    order_.resize(kept.size());
    packed_.resize(kept.size());
    if (dense_) {
        cells_.assign(size_t(total), Range{});
        // Here end holds a count, next the start, and after filling the true end. Counts 2, 0, 3
        // give starts 0, 2, 2 and ends 2, 2, 5.
        for (uint64_t c : cellOf) ++cells_[c].end;
        uint32_t start = 0;
        for (Range& r : cells_) {
            const uint32_t size = r.end;
            r.begin = r.end = start;
            start += size;
        }
        for (size_t n = 0; n < kept.size(); ++n) {
            Range& r = cells_[cellOf[n]];
            order_[r.end] = kept[n];
            packed_[r.end] = points[kept[n]];
            ++r.end;
        }
        return;
    }
    std::vector<std::pair<uint64_t, uint32_t>> byKey(kept.size());
    for (size_t n = 0; n < kept.size(); ++n) byKey[n] = {cellOf[n], kept[n]};
    // PairsInCells needs ascending keys for its cursors.
    std::sort(byKey.begin(), byKey.end());
    hashed_.reserve(byKey.size());
    for (size_t n = 0; n < byKey.size(); ++n) {
        order_[n] = byKey[n].second;
        packed_[n] = points[byKey[n].second];
        if (n == 0 || byKey[n].first != byKey[n - 1].first) {
            occupiedKeys_.push_back(byKey[n].first);
            occupiedStart_.push_back(uint32_t(n));
            hashed_[byKey[n].first] = Range{uint32_t(n), uint32_t(n)};
        }
        hashed_[byKey[n].first].end = uint32_t(n + 1);
    }
    // The extra entry closes the last cell's range.
    occupiedStart_.push_back(uint32_t(byKey.size()));
}

} // namespace Geometry
