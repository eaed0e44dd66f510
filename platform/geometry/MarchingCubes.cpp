/*
 * Extracts the surface where a sparse grid of node values crosses a level, as triangles with
 * tagged vertices. The grid keeps 8 x 8 x 8 blocks in a list with an index by packed block
 * position, and absent blocks read as the background. Extractor first marks which blocks have
 * nodes on either side of the level, then turns the corner signs of each cell in the remaining
 * blocks into a mask that selects triangles from a shared table. Vertex numbers are cached in the
 * blocks themselves, so neighbouring cells reuse them and the mesh is joined up.
 */
#include "platform/geometry/MarchingCubes.h"

#include <stdexcept>

namespace Geometry {

namespace {

// Cube corner c lies at (c & 1, c >> 1 & 1, c >> 2 & 1). Edge e runs from corner kEdgeFrom[e]
// along axis kEdgeAxis[e].
constexpr int kEdgeFrom[12] = {0, 2, 4, 6, 0, 1, 4, 5, 0, 1, 2, 3};
// Four edges per axis. Edge 5 starts at corner 1 and runs along y to corner 3, since 1 | 1 << 1 is
// 3.
constexpr int kEdgeAxis[12] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};

Point3d CornerPoint(int c) { return {double(c & 1), double(c >> 1 & 1), double(c >> 2 & 1)}; }

// The corners may come in either order but must differ in one axis.
int EdgeBetween(int a, int b)
{
    for (int e = 0; e < 12; ++e) {
        const int from = kEdgeFrom[e], to = from | 1 << kEdgeAxis[e];
        if ((from == a && to == b) || (from == b && to == a)) return e;
    }
    throw std::logic_error("corners not adjacent");
}

Point3d EdgeMidpoint(int e) { return (CornerPoint(kEdgeFrom[e]) + CornerPoint(kEdgeFrom[e] | 1 << kEdgeAxis[e])) * 0.5; }

// The triangles (as cube edges) of each of the 256 corner configurations, made once from the
// face rules: on every face the intersection segments cut off the inside corners, and where two
// inside corners lie diagonally they are cut off separately. Both cells that share a face see
// the same segments, so the surface closes. Each segment runs so that the inside lies on its
// left seen from outside the cube; the loops they form are fanned into triangles.
struct CaseTable {
    // The entries are edge numbers 0 to 11. Mask 1, with only corner 0 inside, gives the single
    // triangle 0, 4, 8.
    std::array<std::vector<std::array<int8_t, 3>>, 256> triangles;

    CaseTable()
    {
        for (int mask = 0; mask < 256; ++mask) triangles[size_t(mask)] = Triangulate(mask);
    }

    static std::vector<std::array<int8_t, 3>> Triangulate(int mask)
    {
        auto inside = [mask](int c) { return (mask >> c & 1) != 0; };
        // next[e] is the edge that follows e on a surface loop, or -1 where the surface does not
        // cross e. A crossed edge borders two faces: one supplies its outgoing link, the other its
        // incoming one.
        int next[12];
        std::fill(std::begin(next), std::end(next), -1);
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) AddFaceSegments(axis, side, inside, next);

        std::vector<std::array<int8_t, 3>> result;
        bool used[12] = {};
        for (int start = 0; start < 12; ++start) {
            if (next[start] < 0 || used[start]) continue;
            std::vector<int> loop;
            // The walk ends on returning to its first edge. One mask can hold several loops, which
            // is why the outer loop tries every unused edge.
            for (int e = start; !used[e]; e = next[e]) {
                used[e] = true;
                loop.push_back(e);
                // Checked before the step, so that -1 is never used as an index.
                if (next[e] < 0) throw std::logic_error("open surface loop");
            }
            // A loop of n edges gives n - 2 triangles: a, b, c, d becomes abc and acd.
            for (size_t i = 1; i + 1 < loop.size(); ++i)
                result.push_back({int8_t(loop[0]), int8_t(loop[i]), int8_t(loop[i + 1])});
        }
        return result;
    }

    template <class Inside>
    static void AddFaceSegments(int axis, int side, Inside inside, int* next)
    {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const int base = side << axis;
        // The face's corners in cyclic order, so that neighbours in the ring share a cube edge.
        // Axis 0, side 1 gives 1, 3, 7, 5.
        const int ring[4] = {base, base | 1 << u, base | 1 << u | 1 << v, base | 1 << v};
        Point3d normal;
        normal[axis] = side ? 1.0 : -1.0;
        int crossings = 0;
        // Going round a closed ring, the count can only be 0, 2 or 4.
        for (int i = 0; i < 4; ++i) crossings += inside(ring[i]) != inside(ring[(i + 1) % 4]);
        if (crossings == 0) return;
        for (int i = 0; i < 4; ++i) {
            const int c = ring[i], before = ring[(i + 3) % 4], after = ring[(i + 1) % 4];
            // With four crossings inside and outside corners alternate, so two corners qualify and
            // the face gets two segments.
            if (crossings == 4) {
                // Diagonal inside corners: cut each off on its own.
                if (inside(c)) AddSegment(EdgeBetween(before, c), EdgeBetween(c, after), c, normal, next);
            } else if (inside(c) != inside(after)) {
                // The one other crossing edge of this face.
                for (int j = 1; j < 4; ++j) {
                    const int a = ring[(i + j) % 4], b = ring[(i + j + 1) % 4];
                    if (inside(a) != inside(b)) {
                        const int in = inside(c) ? c : after;
                        AddSegment(EdgeBetween(c, after), EdgeBetween(a, b), in, normal, next);
                        // Two crossings make one segment. Going on would add it again from its
                        // other end.
                        return;
                    }
                }
            }
        }
    }

    // Links e1 and e2 in the direction that keeps the inside corner on the left.
    static void AddSegment(int e1, int e2, int insideCorner, const Point3d& normal, int* next)
    {
        const Point3d p1 = EdgeMidpoint(e1), d = EdgeMidpoint(e2) - p1;
        // The sign tells on which side of the segment the inside corner lies. Swapping the ends
        // when it is not positive gives all segments the same sense, so they chain into loops and
        // the triangles wind alike. For mask 1 on the face x = 0 the product is 0.25, which links
        // edge 4 to edge 8.
        const bool forward = d.Cross(normal).Dot(CornerPoint(insideCorner) - p1) > 0.0;
        const int from = forward ? e1 : e2, to = forward ? e2 : e1;
        if (next[from] >= 0) throw std::logic_error("surface loop branches");
        next[from] = to;
    }
};

const CaseTable& Cases()
{
    // Built on the first call; the language ensures one construction even when threads arrive
    // together.
    static const CaseTable table;
    return table;
}

// The 2 x 2 x 2 blocks whose nodes a cell of block (bi, bj, bk) can reach.
struct Neighbourhood {
    // Numbered like cube corners, with bits 0, 1 and 2 stepping in x, y and z. Entry 0 is the
    // block itself, and absent blocks are null. The grid owns them.
    SparseScalarGrid::Block* blocks[8] = {};

    Neighbourhood(SparseScalarGrid& grid, const SparseScalarGrid::Block& b)
    {
        for (int n = 0; n < 8; ++n) blocks[n] = grid.FindBlock(b.bi + (n & 1), b.bj + (n >> 1 & 1), b.bk + (n >> 2 & 1));
    }

    // Node (x, y, z) of the 9 x 9 x 9 window that starts at the block's first node.
    SparseScalarGrid::Block* At(int x, int y, int z, int& local) const
    {
        // Coordinates run from 0 to 8, and 8 falls in the following block. (8, 3, 0) gives local
        // 24 in blocks[1].
        local = (x & 7) + ((y & 7) << 3) + ((z & 7) << 6);
        return blocks[(x >> 3) + ((y >> 3) << 1) + ((z >> 3) << 2)];
    }
};

class Extractor {
public:
    Extractor(SparseScalarGrid& grid, float level, TagMesh& mesh, const EdgeField& field)
        : grid_(grid), level_(level), mesh_(mesh), field_(field)
    {
    }

    void Run()
    {
        const CaseTable& cases = Cases();
        // Must come first: MayCross looks up every existing block in content_, and Vertex needs
        // the old vertex numbers gone.
        MarkBlockContents();
        for (const auto& block : grid_.GetBlocks()) {
            const Neighbourhood near(grid_, *block);
            if (!MayCross(near)) continue;
            for (int z = 0; z < 8; ++z)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        float values[8];
                        int mask = 0;
                        for (int c = 0; c < 8; ++c) {
                            values[c] = Value(near, x + (c & 1), y + (c >> 1 & 1), z + (c >> 2 & 1));
                            // Inside means strictly above the level; a node equal to it counts as
                            // outside. MarkBlockContents uses the same test, so skipping a block
                            // loses no crossing.
                            if (values[c] > level_) mask |= 1 << c;
                        }
                        if (mask == 0 || mask == 255) continue;
                        for (const auto& tri : cases.triangles[size_t(mask)]) {
                            std::array<int32_t, 3> t;
                            for (int n = 0; n < 3; ++n) t[size_t(n)] = Vertex(near, *block, x, y, z, tri[size_t(n)], values);
                            mesh_.triangles.push_back(t);
                        }
                    }
        }
    }

private:
    enum Content : uint8_t { HasInside = 1, HasOutside = 2 };

    // Which blocks hold nodes above and below the level.
    void MarkBlockContents()
    {
        for (const auto& block : grid_.GetBlocks()) {
            // Numbers left by an earlier extraction refer to that run's mesh.
            block->edgeVertex.clear();
            uint8_t content = 0;
            for (float v : block->value) content |= v > level_ ? HasInside : HasOutside;
            content_[block.get()] = content;
        }
    }

    // Whether the cells of a block can cross the level: its nodes and those of the blocks after
    // it (a missing block reads as background) lie on both sides.
    bool MayCross(const Neighbourhood& near) const
    {
        uint8_t content = 0;
        // Reading the neighbours too keeps a block that is wholly inside but touches background
        // below the level.
        for (const SparseScalarGrid::Block* b : near.blocks)
            content |= b ? content_.at(b) : uint8_t(grid_.GetBackground() > level_ ? HasInside : HasOutside);
        return content == (HasInside | HasOutside);
    }

    float Value(const Neighbourhood& near, int x, int y, int z) const
    {
        int local;
        const SparseScalarGrid::Block* b = near.At(x, y, z, local);
        return b ? b->value[size_t(local)] : grid_.GetBackground();
    }

    // Returns the mesh index of the vertex on a cell edge, creating it at first use. The slot
    // belongs to the edge's start node and axis, so the cells around an edge find the same one
    // whichever block they are in.
    int32_t Vertex(const Neighbourhood& near, const SparseScalarGrid::Block& block, int x, int y, int z, int edge,
                   const float* values)
    {
        const int from = kEdgeFrom[edge], axis = kEdgeAxis[edge], to = from | 1 << axis;
        const int nx = x + (from & 1), ny = y + (from >> 1 & 1), nz = z + (from >> 2 & 1);
        int local;
        SparseScalarGrid::Block* owner = near.At(nx, ny, nz, local);
        // A crossing edge always has both ends in existing blocks (see ForEachNodeNear).
        if (!owner) throw std::logic_error("surface edge outside the grid");
        // Three slots per node, one per axis, made when the block first owns a vertex. Node 24
        // along y uses slot 73, and -1 means no vertex yet.
        if (owner->edgeVertex.empty()) owner->edgeVertex.assign(3 * SparseScalarGrid::kBlockNodes, -1);
        int32_t& slot = owner->edgeVertex[size_t(3 * local + axis)];
        if (slot >= 0) return slot;

        const double h = grid_.GetSpacing();
        const float a = values[from], b = values[to];
        int toLocal;
        const SparseScalarGrid::Block* toBlock = near.At(x + (to & 1), y + (to >> 1 & 1), z + (to >> 2 & 1), toLocal);
        const int32_t fromTag = owner->tag[size_t(local)], toTag = toBlock ? toBlock->tag[size_t(toLocal)] : -1;
        // The ends lie on opposite sides of the level, so this takes the tag of the inside end.
        const int32_t tag = a > level_ ? fromTag : toTag;
        // Global node index times spacing: block -1 with nx = 3 is node -5.
        const Point3d start = Point3d{double(block.bi * 8 + nx), double(block.bj * 8 + ny), double(block.bk * 8 + nz)} * h;
        Point3d p = start;
        p[axis] += h * Crossing(start, axis, a, b, fromTag, toTag);
        // Taken before the push, the size is the new vertex's index. Positions and tags are pushed
        // together to stay parallel.
        slot = int32_t(mesh_.vertices.size());
        mesh_.vertices.push_back(p);
        mesh_.vertexTags.push_back(tag);
        return slot;
    }

    // Where on the edge (0 at its start, 1 at its end) the field crosses the level.
    double Crossing(const Point3d& start, int axis, float a, float b, int32_t fromTag, int32_t toTag) const
    {
        double t0 = 0.0, t1 = 1.0, f0 = double(a) - level_, f1 = double(b) - level_;
        // One of f0 and f1 is above zero and the other is not, so the divisor cannot be zero.
        // Values 3 and 1 with level 1.5 give 1.5 / 2 = 0.75.
        double t = f0 / (f0 - f1);
        if (!field_) return t;
        const double h = grid_.GetSpacing();
        // Up to four false-position steps refine the linear guess with the true field. A value
        // that is not finite ends the search and keeps the current t.
        for (int step = 0; step < 4; ++step) {
            Point3d p = start;
            p[axis] += h * t;
            const double f = field_(p, fromTag, toTag) - level_;
            if (!std::isfinite(f) || f == 0.0) break;
            // The end with the same sign as the new value moves to t, so the crossing stays
            // between t0 and t1.
            if ((f > 0.0) == (f0 > 0.0))
                t0 = t, f0 = f;
            else
                t1 = t, f1 = f;
            t = t0 + (t1 - t0) * f0 / (f0 - f1);
        }
        return t;
    }

    SparseScalarGrid& grid_;
    float level_;
    TagMesh& mesh_;
    const EdgeField& field_;
    std::unordered_map<const SparseScalarGrid::Block*, uint8_t> content_;
};

} // namespace

SparseScalarGrid::SparseScalarGrid(double spacing, float background) : spacing_(spacing), background_(background)
{
    // Written as a negation so that NaN is refused too.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) throw std::invalid_argument("grid spacing must be positive");
}

uint64_t SparseScalarGrid::Key(int bi, int bj, int bk)
{
    // Shifts indices from -1048576 to 1048575 into 0 to 2097151, which fits 21 bits. Indices must
    // stay in that range or the fields would overlap. Block -1 is stored as 1048575.
    constexpr int offset = 1 << 20;
    return uint64_t(uint32_t(bi + offset)) | uint64_t(uint32_t(bj + offset)) << 21 | uint64_t(uint32_t(bk + offset)) << 42;
}

const SparseScalarGrid::Block* SparseScalarGrid::FindBlock(int bi, int bj, int bk) const
{
    const auto it = index_.find(Key(bi, bj, bk));
    return it == index_.end() ? nullptr : blocks_[size_t(it->second)].get();
}

SparseScalarGrid::Block* SparseScalarGrid::FindBlock(int bi, int bj, int bk)
{
    const auto it = index_.find(Key(bi, bj, bk));
    return it == index_.end() ? nullptr : blocks_[size_t(it->second)].get();
}

SparseScalarGrid::Block& SparseScalarGrid::MakeBlock(int bi, int bj, int bk)
{
    // The index recorded is the position the block takes when pushed below. An existing block is
    // returned with its values untouched.
    const auto [it, added] = index_.try_emplace(Key(bi, bj, bk), int(blocks_.size()));
    if (!added) return *blocks_[size_t(it->second)];
    auto block = std::make_unique<Block>();
    block->bi = bi;
    block->bj = bj;
    block->bk = bk;
    block->value.fill(background_);
    block->tag.fill(-1);
    blocks_.push_back(std::move(block));
    return *blocks_.back();
}

float SparseScalarGrid::GetValue(int i, int j, int k) const
{
    const Block* b = FindBlock(FloorDiv(i), FloorDiv(j), FloorDiv(k));
    return b ? b->value[size_t(Local(i, j, k))] : background_;
}

int SparseScalarGrid::GetTag(int i, int j, int k) const
{
    const Block* b = FindBlock(FloorDiv(i), FloorDiv(j), FloorDiv(k));
    return b ? b->tag[size_t(Local(i, j, k))] : -1;
}

// Fills a grid that has no blocks yet from an array in which x runs fastest, then y, then z. Bad
// sizes, null values or a grid already in use return false before anything changes. Tags stay -1.
bool SparseScalarGrid::SetDenseValues(int nx, int ny, int nz, const float* values)
{
    if (nx < 1 || ny < 1 || nz < 1 || !values || !blocks_.empty()) return false;
    if (nx > kMaxNodeIndex || ny > kMaxNodeIndex || nz > kMaxNodeIndex) return false;
    // Blocks run from -1 to the one holding node nx, one past the data, so cells between the
    // outermost values and the background have blocks too. With nx = 16 that is -1 to 2, though
    // the data fills 0 and 1.
    const int last[3] = {FloorDiv(nx), FloorDiv(ny), FloorDiv(nz)};
    for (int bk = -1; bk <= last[2]; ++bk)
        for (int bj = -1; bj <= last[1]; ++bj)
            for (int bi = -1; bi <= last[0]; ++bi) MakeBlock(bi, bj, bk);
    const size_t row = size_t(nx);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j) {
            const float* src = values + row * (size_t(j) + size_t(ny) * size_t(k));
            for (int i0 = 0; i0 < nx; i0 += kBlockEdge) {
                Block& block = *FindBlock(FloorDiv(i0), FloorDiv(j), FloorDiv(k));
                // The last run may be short: nx = 20 copies 8, 8 and 4 values, and the rest of the
                // block keeps the background.
                const int n = std::min(kBlockEdge, nx - i0);
                std::copy(src + i0, src + i0 + n, block.value.begin() + Local(0, j, k));
            }
        }
    return true;
}

double TagMesh::TriangleArea(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // Half the parallelogram spanned by two sides; a triangle with coinciding corners gives 0.
    return 0.5 * (b - a).Cross(c - a).Length();
}

double TagMesh::Area() const
{
    double area = 0.0;
    for (const auto& t : triangles)
        area += TriangleArea(vertices[size_t(t[0])], vertices[size_t(t[1])], vertices[size_t(t[2])]);
    return area;
}

void TagMesh::Clear()
{
    vertices.clear();
    vertexTags.clear();
    triangles.clear();
}

// Appends to the mesh without clearing it; indices continue from the vertices already there. The
// grid is not const because its blocks hold the vertex numbers, so two extractions must not run on
// one grid at the same time.
void ExtractLevelSurface(SparseScalarGrid& grid, float level, TagMesh& mesh, const EdgeField& field)
{
    Extractor(grid, level, mesh, field).Run();
}

} // namespace Geometry
