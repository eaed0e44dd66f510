#include "platform/model/surfaces/SurfaceBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/geometry/CellList.h"

namespace Veltrane {

using Geometry::Point3d;
using Geometry::SparseScalarGrid;
using Geometry::TagMesh;

namespace {

// Wyvill's soft-object kernel: 1 at the centre, 0 from `a` = distance / support = 1 on, with zero
// slope at both ends. The level of a lone sphere's surface: the kernel at radius / support.
constexpr double kSoftSupport = 1.5;

double SoftKernel(double a2)
{
    if (a2 >= 1.0) return 0.0;
    const double a4 = a2 * a2, a6 = a4 * a2;
    return 1.0 - 4.0 / 9.0 * a6 + 17.0 / 9.0 * a4 - 22.0 / 9.0 * a2;
}

const double kSoftLevel = SoftKernel(1.0 / (kSoftSupport * kSoftSupport));

bool IsFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The spheres that take part, with their radius for the kind, and their indices in the input.
struct Participants {
    std::vector<SurfaceSphere> spheres;
    std::vector<int32_t> source;
    std::vector<char> kept;
    double largest = 0.0;
};

Participants Select(const std::vector<SurfaceSphere>& input, const SurfaceParameters& p, const std::vector<char>* keep)
{
    const double probe =
        p.kind == SurfaceKind::SolventAccessible && std::isfinite(p.probeRadius) && p.probeRadius > 0.0 ? p.probeRadius : 0.0;
    Participants out;
    for (size_t i = 0; i < input.size(); ++i) {
        const SurfaceSphere& s = input[i];
        if (!IsFinite(s.centre) || !std::isfinite(s.radius) || !(s.radius > 0.0)) continue;
        out.spheres.push_back({s.centre, s.radius + probe});
        out.source.push_back(int32_t(i));
        out.kept.push_back(!keep || (i < keep->size() && (*keep)[i]));
        out.largest = std::max(out.largest, s.radius + probe);
    }
    return out;
}

// Drops the spheres that lie too far from every kept sphere to change its surface.
void DropDistantSurroundings(Participants& p, double reach)
{
    std::vector<SurfaceSphere> keptSpheres;
    for (size_t i = 0; i < p.spheres.size(); ++i)
        if (p.kept[i]) keptSpheres.push_back(p.spheres[i]);
    if (keptSpheres.size() == p.spheres.size()) return;
    const SphereCellList kept(keptSpheres, reach);
    Participants near;
    near.largest = p.largest;
    for (size_t i = 0; i < p.spheres.size(); ++i) {
        bool close = p.kept[i];
        if (!close)
            kept.ForEachNear(p.spheres[i].centre, reach, [&](int32_t k) {
                close = close || Point3d::Distance(keptSpheres[size_t(k)].centre, p.spheres[i].centre) <= reach;
            });
        if (!close) continue;
        near.spheres.push_back(p.spheres[i]);
        near.source.push_back(p.source[i]);
        near.kept.push_back(p.kept[i]);
    }
    p = std::move(near);
}

// The sphere union: value = radius - distance of the sphere reaching farthest, capped at two
// grid steps inside (deeper values never take part in a crossing cell). A sphere changes a node
// only where it reaches farther than the value there, which is told apart without a square root.
void FillUnion(SparseScalarGrid& grid, const std::vector<SurfaceSphere>& spheres)
{
    const double h = grid.GetSpacing(), cap = 2.0 * h;
    const float capValue = float(cap);
    for (size_t n = 0; n < spheres.size(); ++n) {
        const SurfaceSphere& s = spheres[n];
        const double r = s.radius;
        const double deep = r > cap ? (r - cap) * (r - cap) : -1.0;
        const int32_t tag = int32_t(n);
        grid.ForEachNodeNear(s.centre, r + 2.0 * h, [&](float& value, int32_t& nodeTag, double d2) {
            if (value >= capValue) return;
            if (d2 <= deep) {
                value = capValue, nodeTag = tag;
                return;
            }
            const double reach = r - double(value);
            if (reach <= 0.0 || d2 >= reach * reach) return;
            const float v = float(r - std::sqrt(d2));
            if (v > value) value = v, nodeTag = tag;
        });
    }
}

void FillSoft(SparseScalarGrid& grid, const std::vector<SurfaceSphere>& spheres)
{
    for (const SurfaceSphere& s : spheres) {
        const double support = s.radius * kSoftSupport, inv2 = 1.0 / (support * support);
        grid.ForEachNodeNear(s.centre, support, [&](float& value, int32_t&, double d2) { value += float(SoftKernel(d2 * inv2)); });
    }
}

// Soft vertices belong to the sphere whose surface lies nearest.
void TagByNearestSurface(const std::vector<SurfaceSphere>& spheres, double largest, TagMesh& mesh)
{
    const double reach = largest * kSoftSupport;
    const SphereCellList cells(spheres, reach);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        double best = std::numeric_limits<double>::infinity();
        int32_t owner = -1;
        cells.ForEachNear(mesh.vertices[v], reach, [&](int32_t i) {
            const double gap = std::abs(Point3d::Distance(spheres[size_t(i)].centre, mesh.vertices[v]) - spheres[size_t(i)].radius);
            if (gap < best) best = gap, owner = i;
        });
        mesh.vertexTags[v] = owner;
    }
}

// Keeps the triangles of kept spheres and renumbers the vertices they use.
void CutToKept(const std::vector<char>& kept, TagMesh& mesh)
{
    auto isKept = [&](int32_t v) {
        const int32_t tag = mesh.vertexTags[size_t(v)];
        return tag >= 0 && kept[size_t(tag)];
    };
    std::vector<int32_t> renumber(mesh.vertices.size(), -1);
    TagMesh cut;
    for (const auto& t : mesh.triangles) {
        if (!isKept(t[0]) || !isKept(t[1]) || !isKept(t[2])) continue;
        std::array<int32_t, 3> nt;
        for (int c = 0; c < 3; ++c) {
            int32_t& slot = renumber[size_t(t[size_t(c)])];
            if (slot < 0) {
                slot = int32_t(cut.vertices.size());
                cut.vertices.push_back(mesh.vertices[size_t(t[size_t(c)])]);
                cut.vertexTags.push_back(mesh.vertexTags[size_t(t[size_t(c)])]);
            }
            nt[size_t(c)] = slot;
        }
        cut.triangles.push_back(nt);
    }
    mesh = std::move(cut);
}

// Unit vectors spread evenly over the sphere (golden-angle spiral), cached per count. They are
// visited band by band (bands of equal height in z, from the top down) in a snake order, so that
// consecutive points lie side by side and the neighbour that covered one point mostly covers the
// next.
int BandOf(double z, int bands) { return std::clamp(int((1.0 - z) / 2.0 * bands), 0, bands - 1); }

const std::vector<Point3d>& SpiralPoints(int count)
{
    static std::unordered_map<int, std::vector<Point3d>> cache;
    std::vector<Point3d>& points = cache[count];
    if (points.empty()) {
        points.reserve(size_t(count));
        const double golden = M_PI * (3.0 - std::sqrt(5.0));
        for (int i = 0; i < count; ++i) {
            const double z = 1.0 - (2.0 * i + 1.0) / count;
            const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
            points.emplace_back(r * std::cos(golden * i), r * std::sin(golden * i), z);
        }
        const int bands = std::max(1, int(std::sqrt(double(count) / 2.0)));
        auto order = [bands](const Point3d& p) {
            const int band = BandOf(p.z, bands);
            const double angle = std::atan2(p.y, p.x);
            return std::make_pair(band, band % 2 ? -angle : angle);
        };
        std::sort(points.begin(), points.end(), [&](const Point3d& a, const Point3d& b) { return order(a) < order(b); });
    }
    return points;
}

// The spiral of `count` points grouped into compact clusters (about 16 points each: the points
// nearest each of a coarser spiral's centres, kept in the visiting order), each bounded by a
// cone: its axis and the cosine and sine of a half angle that holds every point, a little wide
// so that the bound stays true in float arithmetic. Cached per count.
struct ClusteredSpiral {
    std::vector<float> x, y, z;         // the points, cluster by cluster
    std::vector<uint32_t> begin;        // cluster c holds points begin[c] .. begin[c + 1]
    std::vector<float> ax, ay, az;      // cone axes
    std::vector<float> cosine, sine;    // of the cones' half angles
};

constexpr int kClusterPoints = 16;

const ClusteredSpiral& ClusteredSpiralPoints(int count)
{
    static std::unordered_map<int, ClusteredSpiral> cache;
    ClusteredSpiral& out = cache[count];
    if (!out.begin.empty()) return out;
    const std::vector<Point3d>& points = SpiralPoints(count);
    const int clusters = std::max(1, (count + kClusterPoints / 2) / kClusterPoints);
    // Centres: a golden-angle spiral of `clusters` points, ordered by height like its index; a
    // point's nearest centre lies within a window of indices around its own height.
    std::vector<Point3d> centres;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < clusters; ++i) {
        const double z = 1.0 - (2.0 * i + 1.0) / clusters;
        const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        centres.emplace_back(r * std::cos(golden * i), r * std::sin(golden * i), z);
    }
    const int window = int(std::ceil(2.0 * std::sqrt(M_PI * clusters))) + 2;
    std::vector<std::vector<uint32_t>> members(static_cast<size_t>(clusters));
    for (size_t n = 0; n < points.size(); ++n) {
        const Point3d& u = points[n];
        const int middle = int((1.0 - u.z) * clusters / 2.0);
        int best = -1;
        double bestDot = -2.0;
        for (int c = std::max(0, middle - window); c <= std::min(clusters - 1, middle + window); ++c) {
            const double dot = u.Dot(centres[size_t(c)]);
            if (dot > bestDot) bestDot = dot, best = c;
        }
        members[size_t(best)].push_back(uint32_t(n));
    }
    out.begin.push_back(0);
    for (size_t c = 0; c < members.size(); ++c) {
        const std::vector<uint32_t>& m = members[c];
        if (m.empty()) continue;
        Point3d sum;
        for (uint32_t n : m) sum = sum + points[n];
        const double length = sum.Length();
        const Point3d axis = length > 1e-9 ? sum * (1.0 / length) : Point3d(0.0, 0.0, 1.0);
        double lowest = 1.0;
        for (uint32_t n : m) {
            lowest = std::min(lowest, axis.Dot(points[n]));
            out.x.push_back(float(points[n].x));
            out.y.push_back(float(points[n].y));
            out.z.push_back(float(points[n].z));
        }
        const double cosine = std::max(-1.0, lowest - 1e-6);
        out.begin.push_back(uint32_t(out.x.size()));
        out.ax.push_back(float(axis.x));
        out.ay.push_back(float(axis.y));
        out.az.push_back(float(axis.z));
        out.cosine.push_back(float(cosine));
        out.sine.push_back(float(std::sqrt(std::max(0.0, 1.0 - cosine * cosine))));
    }
    return out;
}

// Test points per sphere: about 10 per square angstrom, at least 480, at most about 20000, on
// a ladder of counts (each a quarter more than the one before) so that few spirals are kept.
int TestPointCount(double radius)
{
    const double wanted = 10.0 * 4.0 * M_PI * radius * radius;
    double count = 480.0;
    while (count < wanted && count < 20000.0) count *= 1.25;
    return int(count);
}

} // namespace

SphereCellList::SphereCellList(const std::vector<SurfaceSphere>& spheres, double cellSize)
    : cellSize_(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0)
{
    for (size_t i = 0; i < spheres.size(); ++i) {
        const Point3d& c = spheres[i].centre;
        if (!IsFinite(c)) continue;
        cells_[Key(Cell(c.x), Cell(c.y), Cell(c.z))].push_back(int32_t(i));
    }
}

int64_t SphereCellList::Cell(double v) const
{
    const double c = std::floor(v / cellSize_);
    constexpr double limit = double(1 << 20);
    return int64_t(c < -limit ? -limit : c > limit ? limit : c);  // far points share edge cells
}

uint64_t SphereCellList::Key(int64_t i, int64_t j, int64_t k)
{
    constexpr int64_t offset = int64_t(1) << 20;
    return uint64_t(i + offset) | uint64_t(j + offset) << 21 | uint64_t(k + offset) << 42;
}

double SurfaceBuilder::GridSpacing(double requested, double largestRadius)
{
    const double finest = requested > 0.0 && std::isfinite(requested) ? requested : SurfaceParameters::kDefaultGridSpacing;
    return std::max(finest, largestRadius / 10.0);
}

void SurfaceBuilder::Build(const std::vector<SurfaceSphere>& spheres, const SurfaceParameters& parameters, TagMesh& mesh,
                           const std::vector<char>* keep)
{
    mesh.Clear();
    if (parameters.kind == SurfaceKind::None) return;
    Participants p = Select(spheres, parameters, keep);
    if (p.spheres.empty()) return;
    const bool soft = parameters.kind == SurfaceKind::Soft;
    const double h = GridSpacing(parameters.gridSpacing, p.largest * (soft ? kSoftSupport : 1.0));
    if (keep) DropDistantSurroundings(p, 2.0 * p.largest * (soft ? kSoftSupport : 1.0) + 2.0 * h);

    SparseScalarGrid grid(h, soft ? 0.0f : float(-2.0 * h));
    if (soft)
        FillSoft(grid, p.spheres);
    else
        FillUnion(grid, p.spheres);
    // The union's value near a crossing is that of one of the two spheres that own its nodes.
    const std::vector<SurfaceSphere>& ps = p.spheres;
    const Geometry::EdgeField unionField = [&ps](const Point3d& x, int32_t a, int32_t b) {
        double v = -std::numeric_limits<double>::infinity();
        for (int32_t s : {a, b})
            if (s >= 0) v = std::max(v, ps[size_t(s)].radius - Point3d::Distance(x, ps[size_t(s)].centre));
        return v;
    };
    ExtractLevelSurface(grid, soft ? float(kSoftLevel) : 0.0f, mesh, soft ? Geometry::EdgeField() : unionField);
    if (soft) TagByNearestSurface(p.spheres, p.largest, mesh);
    if (keep) CutToKept(p.kept, mesh);
    for (int32_t& tag : mesh.vertexTags)
        if (tag >= 0) tag = p.source[size_t(tag)];
}

namespace {

// The exposed area of each kept participant, written at its source index of `areas`: `points`
// spiral points per sphere, or the density rule of TestPointCount when 0. A neighbour j at offset
// D from a sphere of radius r covers the unit point u when |r u - D|^2 < r_j^2, that is when
// u . D > (r^2 + |D|^2 - r_j^2) / 2r: one dot product per test. Its cover is a cap around
// D / |D| whose half angle has the cosine of that limit over |D|. The points are visited cluster
// by cluster: a cluster inside one cap is covered at once, the caps wholly outside it are left
// out, and its points are tested one by one only against the caps that cut its cone. The cone
// tests hold a margin well above float rounding, so every point gets the answer of the plain
// test against every neighbour.
void MeasureExposed(const Participants& p, int points, std::vector<double>& areas)
{
    if (p.spheres.empty()) return;
    std::vector<Point3d> centres(p.spheres.size());
    for (size_t i = 0; i < p.spheres.size(); ++i) centres[i] = p.spheres[i].centre;
    const Geometry::CellList cells(centres, 2.0 * p.largest);
    struct Neighbour {
        Point3d offset;   // from the sphere's centre
        double limit;     // u . offset above this: covered
        double cosine;    // of the cap's half angle, for the order
    };
    constexpr size_t kBlock = 8;
    constexpr float kMargin = 1e-5f;  // on the cosines: float rounding stays below 1e-6
    std::vector<Neighbour> neighbours;
    // Per neighbour: the offset and limit of the point test, the cap's axis, the cosine of its
    // half angle and a sine no smaller than the true one.
    std::vector<float> nx, ny, nz, nl, cx, cy, cz, cc, cs;
    std::vector<float> tx, ty, tz, tl;  // the neighbours whose caps cut the cluster at hand
    std::vector<int> cuts;
    std::vector<uint32_t> picked;
    for (size_t i = 0; i < p.spheres.size(); ++i) {
        if (!p.kept[i]) continue;
        const SurfaceSphere& s = p.spheres[i];
        neighbours.clear();
        bool buried = false;
        cells.ForEachWithin(s.centre, s.radius + p.largest, [&](size_t j) {
            if (j == i) return true;
            const Point3d d = p.spheres[j].centre - s.centre;
            const double reach = s.radius + p.spheres[j].radius;
            const double d2 = d.LengthSquared();
            if (d2 >= reach * reach) return true;
            const double rj = p.spheres[j].radius;
            const double length = std::sqrt(d2);
            if (length + s.radius <= rj) {  // the sphere lies wholly inside this neighbour
                buried = true;
                return false;
            }
            if (length == 0.0) return true;  // the same centre, not larger: covers nothing more
            const double limit = (s.radius * s.radius + d2 - rj * rj) / (2.0 * s.radius);
            neighbours.push_back({d, limit, limit / length});
            return true;
        });
        if (buried) {
            areas[size_t(p.source[i])] = 0.0;
            continue;
        }
        const size_t n = neighbours.size(), padded = (n + kBlock - 1) / kBlock * kBlock;
        // The widest caps first: they hold the most clusters.
        if (n > kBlock)
            std::nth_element(neighbours.begin(), neighbours.begin() + kBlock, neighbours.end(),
                             [](const Neighbour& a, const Neighbour& b) { return a.cosine < b.cosine; });
        nx.assign(padded, 0.0f);
        ny.assign(padded, 0.0f);
        nz.assign(padded, 0.0f);
        nl.assign(padded, 1e30f);  // padding covers nothing
        cx.assign(padded, 0.0f);
        cy.assign(padded, 0.0f);
        cz.assign(padded, 0.0f);
        cc.assign(padded, 3.0f);   // padding holds no cluster
        cs.assign(padded, 0.0f);
        for (size_t k = 0; k < n; ++k) {
            const Neighbour& b = neighbours[k];
            nx[k] = float(b.offset.x);
            ny[k] = float(b.offset.y);
            nz[k] = float(b.offset.z);
            nl[k] = float(b.limit);
            const double length = b.offset.Length();
            if (length < 1e-3 || b.cosine > 1.0 - 1e-3) {  // too near the centre or too small to bound: cuts every cluster
                cc[k] = 0.0f;
                cs[k] = 2.0f;
                continue;
            }
            cx[k] = float(b.offset.x / length);
            cy[k] = float(b.offset.y / length);
            cz[k] = float(b.offset.z / length);
            cc[k] = float(b.cosine);
            cs[k] = float(std::sqrt(std::max(0.0, 1.0 - b.cosine * b.cosine) + 1e-6));
        }
        const ClusteredSpiral& spiral = ClusteredSpiralPoints(points > 0 ? points : TestPointCount(s.radius));
        const size_t clusters = spiral.ax.size();
        tx.resize(padded);
        ty.resize(padded);
        tz.resize(padded);
        tl.resize(padded);
        cuts.resize(padded);
        picked.resize(padded);
        int exposed = 0;
        for (size_t c = 0; c < clusters; ++c) {
            const float ax = spiral.ax[c], ay = spiral.ay[c], az = spiral.az[c];
            const float cb = spiral.cosine[c], sb = spiral.sine[c];
            // A cap of half angle A around an axis at angle G from the cone's axis holds the
            // cone of half angle B when G + B < A, and misses it when G > A + B.
            int inside = 0;
            for (size_t b = 0; b < padded && !inside; b += kBlock) {
                for (size_t k = b; k < b + kBlock; ++k) {
                    const float along = ax * cx[k] + ay * cy[k] + az * cz[k];
                    const float cosines = cc[k] * cb, sines = cs[k] * sb;
                    inside |= int(cc[k] < cb) & int(along > cosines + sines + kMargin);
                    cuts[k] = int(cc[k] < -cb) | int(along >= cosines - sines - kMargin);
                }
            }
            if (inside) continue;
            size_t m = 0;  // the caps that cut the cone
            for (size_t k = 0; k < n; ++k) {
                picked[m] = uint32_t(k);
                m += size_t(cuts[k]);
            }
            for (size_t t = 0; t < m; ++t) {
                const uint32_t k = picked[t];
                tx[t] = nx[k];
                ty[t] = ny[k];
                tz[t] = nz[k];
                tl[t] = nl[k];
            }
            const uint32_t first = spiral.begin[c], end = spiral.begin[c + 1];
            if (m == 0) {
                exposed += int(end - first);
                continue;
            }
            size_t last = 0;  // the cap that covered the previous point
            for (uint32_t q = first; q < end; ++q) {
                const float ux = spiral.x[q], uy = spiral.y[q], uz = spiral.z[q];
                if (ux * tx[last] + uy * ty[last] + uz * tz[last] > tl[last]) continue;
                bool hit = false;
                for (size_t k = 0; k < m; ++k)
                    if (ux * tx[k] + uy * ty[k] + uz * tz[k] > tl[k]) {
                        last = k;
                        hit = true;
                        break;
                    }
                if (!hit) ++exposed;
            }
        }
        areas[size_t(p.source[i])] = 4.0 * M_PI * s.radius * s.radius * double(exposed) / double(spiral.x.size());
    }
}

} // namespace

double SurfaceBuilder::ExposedArea(const std::vector<SurfaceSphere>& spheres, const SurfaceParameters& parameters,
                                   const std::vector<char>* keep)
{
    if (parameters.kind != SurfaceKind::SolventAccessible && parameters.kind != SurfaceKind::VanDerWaals) return 0.0;
    std::vector<double> areas(spheres.size(), 0.0);
    MeasureExposed(Select(spheres, parameters, keep), 0, areas);
    double total = 0.0;
    for (double a : areas) total += a;
    return total;
}

std::vector<double> SurfaceBuilder::ExposedAreas(const std::vector<SurfaceSphere>& spheres, double probeRadius,
                                                 int points, const std::vector<char>* measure)
{
    SurfaceParameters parameters;
    parameters.kind = SurfaceKind::SolventAccessible;
    parameters.probeRadius = probeRadius;
    std::vector<double> areas(spheres.size(), 0.0);
    MeasureExposed(Select(spheres, parameters, measure), std::min(std::max(points, 0), kMaxTestPoints), areas);
    return areas;
}

double SurfaceBuilder::MeshSpacing(double requested, double area)
{
    const double finest = requested > 0.0 && std::isfinite(requested) ? requested : SurfaceParameters::kDefaultGridSpacing;
    // Marching cubes makes about three triangles per square of the spacing on the surface.
    if (!(area > 0.0) || !std::isfinite(area)) return finest;
    return std::max(finest, std::sqrt(2.8 * area / kMaxTriangles));
}

void SurfaceBuilder::InterpolateValues(const std::vector<SurfaceSphere>& spheres, const std::vector<double>& values,
                                       const TagMesh& mesh, double reach, std::vector<double>& out)
{
    out.assign(mesh.vertices.size(), 0.0);
    if (!(reach > 0.0) || !std::isfinite(reach)) reach = 1.0;
    const SphereCellList cells(spheres, reach);
    const double inv2 = 1.0 / (reach * reach);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        double sum = 0.0, weights = 0.0;
        cells.ForEachNear(mesh.vertices[v], reach, [&](int32_t i) {
            if (size_t(i) >= values.size() || !std::isfinite(values[size_t(i)])) return;
            const Point3d d = spheres[size_t(i)].centre - mesh.vertices[v];
            const double s = 1.0 - d.LengthSquared() * inv2;
            if (s <= 0.0) return;
            sum += s * s * values[size_t(i)];
            weights += s * s;
        });
        const int32_t own = v < mesh.vertexTags.size() ? mesh.vertexTags[v] : -1;
        out[v] = weights > 0.0 ? sum / weights : own >= 0 && size_t(own) < values.size() ? values[size_t(own)] : 0.0;
    }
}

} // namespace Veltrane
