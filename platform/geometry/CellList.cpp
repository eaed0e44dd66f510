#include "platform/geometry/CellList.h"

#include <cmath>

namespace Geometry {

namespace {
bool IsFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
} // namespace

CellList::CellList(const Point3d* points, size_t count, double cellSize)
    : cellSize_(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0)
{
    size_t finite = 0;
    for (size_t n = 0; n < count; ++n) finite += IsFinite(points[n]);
    // A power of two of at least two buckets per point.
    size_t buckets = 2;
    while (buckets < 2 * finite && buckets < (size_t(1) << 31)) buckets *= 2;
    mask_ = buckets - 1;
    std::vector<uint32_t> bucketOf(count, 0);
    bucketStart_.assign(buckets + 1, 0);
    for (size_t n = 0; n < count; ++n) {
        if (!IsFinite(points[n])) continue;
        bucketOf[n] = Bucket(Cell(points[n].x), Cell(points[n].y), Cell(points[n].z));
        ++bucketStart_[bucketOf[n] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    keys_.resize(finite);
    position_.resize(finite);
    index_.resize(finite);
    std::vector<uint32_t> next(bucketStart_.begin(), bucketStart_.end() - 1);
    for (size_t n = 0; n < count; ++n) {
        if (!IsFinite(points[n])) continue;
        const uint32_t slot = next[bucketOf[n]]++;
        keys_[slot] = Key(Cell(points[n].x), Cell(points[n].y), Cell(points[n].z));
        position_[slot] = points[n];
        index_[slot] = uint32_t(n);
    }
}

int64_t CellList::Cell(double v) const
{
    // Far points share the edge cells: cells stay neighbours, so answers remain supersets.
    const double c = std::floor(v / cellSize_);
    constexpr double limit = double(1 << 20) - 2.0;
    return int64_t(c < -limit ? -limit : c > limit ? limit : c);
}

uint64_t CellList::Key(int64_t i, int64_t j, int64_t k)
{
    constexpr int64_t offset = int64_t(1) << 20;
    return uint64_t(i + offset) | uint64_t(j + offset) << 21 | uint64_t(k + offset) << 42;
}

} // namespace Geometry
