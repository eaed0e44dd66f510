#pragma once
// A sparse scalar field on a cubic lattice and the marching-cubes extraction of its level
// surface.
//
// Node (i, j, k) of the lattice lies at (i, j, k) * spacing. Nodes are kept in blocks of
// 8 x 8 x 8 that are made when a write first comes near them, so memory and time follow the
// region that is written, not the box around it. A node never written reads as the grid's
// background value with tag -1. Each node carries an int tag beside its value; a surface vertex
// takes the tag of the end of its lattice edge that lies above the level.
//
// The extraction visits only the cells of existing blocks: a writer must reach every node whose
// value matters for a crossing cell (ForEachNodeNear makes the blocks one node beyond the
// sphere it visits, so that every cell around a written node is visited).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Geometry {

class SparseScalarGrid {
public:
    static constexpr int kBlockEdge = 8;
    static constexpr int kBlockNodes = kBlockEdge * kBlockEdge * kBlockEdge;
    // Nodes farther than this from the lattice origin (in node steps) are never made.
    static constexpr int kMaxNodeIndex = (1 << 19) - 16;

    struct Block {
        int bi, bj, bk;  // block coordinates: node index / 8, rounded down
        std::array<float, kBlockNodes> value;
        std::array<int32_t, kBlockNodes> tag;
        // Surface vertices on the three lattice edges leaving each node (+x, +y, +z), made by
        // the extraction; empty until a vertex lies on an edge of the block.
        std::vector<int32_t> edgeVertex;
    };

    // `spacing` must be a finite number greater than 0.
    SparseScalarGrid(double spacing, float background);

    double GetSpacing() const { return spacing_; }
    float GetBackground() const { return background_; }
    int GetNumBlocks() const { return int(blocks_.size()); }
    const std::vector<std::unique_ptr<Block>>& GetBlocks() const { return blocks_; }
    const Block* FindBlock(int bi, int bj, int bk) const;
    Block* FindBlock(int bi, int bj, int bk);

    float GetValue(int i, int j, int k) const;
    int GetTag(int i, int j, int k) const;

    // Writes a packed array of nx * ny * nz values (x fastest) to the nodes (0, 0, 0) to
    // (nx - 1, ny - 1, nz - 1), tags -1, and makes the blocks one node beyond that box, so that
    // every cell around it is visited: with a background at or below the level the surface is
    // closed at the box's faces. False (nothing written) for counts below 1, a box beyond the
    // lattice's index range, or a grid that already holds blocks.
    bool SetDenseValues(int nx, int ny, int nz, const float* values);

    // Calls fn(value, tag, distanceSquared) with references to the value and tag of every node
    // within `radius` of `centre`. Nothing happens for a centre or radius that is not finite, a
    // negative radius, or a sphere that reaches beyond the lattice's index range.
    template <class Fn>
    void ForEachNodeNear(const Point3d& centre, double radius, Fn&& fn);

private:
    Block& MakeBlock(int bi, int bj, int bk);
    static uint64_t Key(int bi, int bj, int bk);
    static int FloorDiv(int i) { return i >> 3; }  // arithmetic shift: rounds down
    static int Local(int i, int j, int k) { return (i & 7) + ((j & 7) << 3) + ((k & 7) << 6); }

    double spacing_;
    float background_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::unordered_map<uint64_t, int> index_;
    std::vector<Block*> scratch_;  // the blocks around one sphere
};

// A triangle mesh with a tag per vertex. Triangles wind counter-clockwise seen from the side
// below the level (the outside of a field that is high inside).
struct TagMesh {
    std::vector<Point3d> vertices;
    std::vector<int32_t> vertexTags;
    std::vector<std::array<int32_t, 3>> triangles;

    double Area() const;
    static double TriangleArea(const Point3d& a, const Point3d& b, const Point3d& c);
    void Clear();
};

// The field at a point of a lattice edge whose end nodes carry the two tags, for placing a
// vertex more exactly than linear interpolation between the node values does.
using EdgeField = std::function<double(const Point3d& point, int32_t tagFrom, int32_t tagTo)>;

// Adds to `mesh` the surface where the field crosses `level` (a node lies inside when its value
// is greater than the level). Vertices on shared lattice edges are shared between cells, so a
// closed region gives a closed mesh. A vertex lies where the node values interpolate linearly to
// the level; with `field` that place is refined by a few steps of false position on the edge.
void ExtractLevelSurface(SparseScalarGrid& grid, float level, TagMesh& mesh, const EdgeField& field = nullptr);

template <class Fn>
void SparseScalarGrid::ForEachNodeNear(const Point3d& centre, double radius, Fn&& fn)
{
    if (!(radius >= 0.0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z))
        return;
    const double inv = 1.0 / spacing_;
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const double l = std::ceil((centre[a] - radius) * inv), h = std::floor((centre[a] + radius) * inv);
        if (!(l > -kMaxNodeIndex && h < kMaxNodeIndex)) return;
        lo[a] = int(l);
        hi[a] = int(h);
        if (lo[a] > hi[a]) return;
    }
    // Blocks one node beyond the sphere, so that every cell touching a visited node exists.
    int first[3], count[3];
    for (int a = 0; a < 3; ++a) first[a] = FloorDiv(lo[a] - 1), count[a] = FloorDiv(hi[a] + 1) - first[a] + 1;
    scratch_.resize(size_t(count[0] * count[1] * count[2]));
    for (int z = 0, n = 0; z < count[2]; ++z)
        for (int y = 0; y < count[1]; ++y)
            for (int x = 0; x < count[0]; ++x, ++n) scratch_[size_t(n)] = &MakeBlock(first[0] + x, first[1] + y, first[2] + z);

    const double r2 = radius * radius;
    for (int bk = FloorDiv(lo[2]); bk <= FloorDiv(hi[2]); ++bk)
        for (int bj = FloorDiv(lo[1]); bj <= FloorDiv(hi[1]); ++bj)
            for (int bi = FloorDiv(lo[0]); bi <= FloorDiv(hi[0]); ++bi) {
                Block& block = *scratch_[size_t((bi - first[0]) + count[0] * ((bj - first[1]) + count[1] * (bk - first[2])))];
                const int k0 = std::max(lo[2], bk * kBlockEdge), k1 = std::min(hi[2], bk * kBlockEdge + kBlockEdge - 1);
                const int j0 = std::max(lo[1], bj * kBlockEdge), j1 = std::min(hi[1], bj * kBlockEdge + kBlockEdge - 1);
                const int iLo = std::max(lo[0], bi * kBlockEdge), iHi = std::min(hi[0], bi * kBlockEdge + kBlockEdge - 1);
                for (int k = k0; k <= k1; ++k) {
                    const double dz = k * spacing_ - centre.z;
                    for (int j = j0; j <= j1; ++j) {
                        const double dy = j * spacing_ - centre.y;
                        const double dyz2 = dy * dy + dz * dz;
                        const double rest = r2 - dyz2;
                        if (rest < 0.0) continue;
                        const double half = std::sqrt(rest);
                        const int i0 = std::max(iLo, int(std::ceil((centre.x - half) * inv)));
                        const int i1 = std::min(iHi, int(std::floor((centre.x + half) * inv)));
                        for (int i = i0; i <= i1; ++i) {
                            const double dx = i * spacing_ - centre.x;
                            const size_t n = size_t(Local(i, j, k));
                            fn(block.value[n], block.tag[n], dx * dx + dyz2);
                        }
                    }
                }
            }
}

} // namespace Geometry
