#pragma once
// The computation behind molecular surfaces: spheres at atom centres, a field on a sparse grid
// around them, and its level surface by marching cubes.
//
// Kinds (numbered as SolidSurface::SurfaceStyle):
//  - van der Waals (3): the boundary of the union of the spheres;
//  - solvent-accessible (1): the same with every radius grown by the probe radius (the path of
//    a probe sphere's centre rolled over the van der Waals spheres);
//  - soft (2): the level set of a smooth blend of compact bell-shaped kernels, one per sphere
//    (Wyvill's soft-object kernel over 1.5 radii), at the level where a lone sphere's surface
//    lies at its radius; crevices between neighbouring spheres fill in smoothly;
//  - none (0): no surface.
// Each sphere touches only the grid nodes near it, so the work grows with the number of spheres,
// not with the volume of their box. Every vertex is tagged with the index of the sphere it
// belongs to: for the sphere-union kinds the sphere that holds the nearest inside node, for the
// soft kind the sphere whose surface lies nearest the vertex.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/geometry/MarchingCubes.h"
#include "platform/geometry/Point3d.h"

namespace Veltrane {

struct SurfaceSphere {
    Geometry::Point3d centre;
    double radius = 0.0;
};

enum class SurfaceKind { None = 0, SolventAccessible = 1, Soft = 2, VanDerWaals = 3 };

struct SurfaceParameters {
    static constexpr double kDefaultGridSpacing = 0.3;

    SurfaceKind kind = SurfaceKind::Soft;
    double probeRadius = 1.4;
    // The finest grid spacing; coarser for large spheres (see SurfaceBuilder::GridSpacing).
    double gridSpacing = kDefaultGridSpacing;
};

// Sphere indices sorted into cubic cells, for neighbour queries around a point.
class SphereCellList {
public:
    SphereCellList(const std::vector<SurfaceSphere>& spheres, double cellSize);
    // Calls fn(index) for every sphere whose centre may lie within `reach` of `p` (a superset).
    template <class Fn>
    void ForEachNear(const Geometry::Point3d& p, double reach, Fn&& fn) const;

private:
    int64_t Cell(double v) const;
    static uint64_t Key(int64_t i, int64_t j, int64_t k);

    double cellSize_;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

class SurfaceBuilder {
public:
    // The surface of the spheres as a mesh whose vertex tags are sphere indices. Spheres with a
    // centre or radius that is not finite, or a radius not above 0, take no part. With `keep`
    // (one flag per sphere) the surface is that of all spheres, cut down to the triangles whose
    // three vertices belong to kept spheres: an open patch over the kept spheres inside their
    // surroundings. A probe radius that is not a finite number of at least 0 counts as 0.
    static void Build(const std::vector<SurfaceSphere>& spheres, const SurfaceParameters& parameters,
                      Geometry::TagMesh& mesh, const std::vector<char>* keep = nullptr);

    // The exposed area of the union of the spheres (radii grown by the probe for the
    // solvent-accessible kind), summed over the kept spheres (all without `keep`), with the
    // same participants as Build; 0 for the soft kind and none. Each sphere's exposed part is
    // measured by a quasi-uniform spiral of test points (Shrake and Rupley), about 10 per square
    // angstrom and at least 480, that are not inside a neighbour; each point asks first the
    // neighbour that covered the point before it. Within a fraction of a percent of the exact
    // area, independent of the mesh.
    static double ExposedArea(const std::vector<SurfaceSphere>& spheres, const SurfaceParameters& parameters,
                              const std::vector<char>* keep = nullptr);

    // The solvent-accessible area of each sphere (radius grown by `probeRadius`, as in
    // ExposedArea; a probe that is not a finite number above 0 counts as 0), measured with
    // `points` test points per sphere (at most kMaxTestPoints; 0 takes the density rule of
    // ExposedArea). Only the spheres flagged in `measure` (all without it) are measured, the
    // others still cover; spheres that take no part, and those not measured, get 0.
    static constexpr int kMaxTestPoints = 100000;
    static std::vector<double> ExposedAreas(const std::vector<SurfaceSphere>& spheres, double probeRadius, int points,
                                            const std::vector<char>* measure = nullptr);

    // The mesh of a large surface is made coarser so that it stays near `kMaxTriangles`: the
    // spacing for a surface of about `area`, never finer than `requested`.
    static constexpr double kMaxTriangles = 1.2e6;
    static double MeshSpacing(double requested, double area);

    // The grid spacing used for spheres up to `largestRadius` (probe included): the given
    // spacing, or a tenth of that radius when larger, so that no sphere covers more than about
    // four thousand nodes.
    static double GridSpacing(double requested, double largestRadius);

    // For each vertex, the average of the sphere values near it (within `reach` of the vertex),
    // weighted by a smooth kernel that falls from 1 at the vertex to 0 at `reach`; a vertex with
    // no sphere in reach takes the value of its own sphere, or 0 without one.
    static void InterpolateValues(const std::vector<SurfaceSphere>& spheres, const std::vector<double>& values,
                                  const Geometry::TagMesh& mesh, double reach, std::vector<double>& out);
};

template <class Fn>
void SphereCellList::ForEachNear(const Geometry::Point3d& p, double reach, Fn&& fn) const
{
    if (cells_.empty()) return;
    const int64_t i0 = Cell(p.x - reach), i1 = Cell(p.x + reach);
    const int64_t j0 = Cell(p.y - reach), j1 = Cell(p.y + reach);
    const int64_t k0 = Cell(p.z - reach), k1 = Cell(p.z + reach);
    for (int64_t k = k0; k <= k1; ++k)
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) {
                const auto it = cells_.find(Key(i, j, k));
                if (it == cells_.end()) continue;
                for (int32_t index : it->second) fn(index);
            }
}

} // namespace Veltrane
