/*
 * Builds triangle meshes around small sets of spheres and compares their area, orientation and
 * vertex tags with values known from geometry. Build runs the mesher with a chosen surface kind,
 * and the helpers test whether the result is closed and what volume it encloses. Separate tests
 * cover values blended over the mesh vertices and ExposedArea, which returns a number without
 * handing back a mesh. Tolerances are relative, because both routes approximate a curved surface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "platform/geometry/MarchingCubes.h"
#include "platform/model/surfaces/SurfaceBuilder.h"

using Geometry::Point3d;
using Geometry::TagMesh;
using Veltrane::SurfaceBuilder;
using Veltrane::SurfaceKind;
using Veltrane::SurfaceParameters;
using Veltrane::SurfaceSphere;

namespace {

double SphereArea(double r) { return 4.0 * std::numbers::pi * r * r; }

// A null `keep` asks for the whole surface; otherwise it holds one flag per sphere and limits the
// surface to the flagged ones.
TagMesh Build(const std::vector<SurfaceSphere>& spheres, SurfaceKind kind, double probe = 1.4,
              const std::vector<char>* keep = nullptr)
{
    SurfaceParameters p;
    p.kind = kind;
    p.probeRadius = probe;
    TagMesh mesh;
    SurfaceBuilder::Build(spheres, p, mesh, keep);
    return mesh;
}

// Every directed edge of a closed, consistently wound mesh appears once, and its reverse once.
bool IsClosedAndOriented(const TagMesh& mesh)
{
    std::map<std::pair<int, int>, int> edges;
    // A triangle (0, 1, 2) adds the edges 0-1, 1-2 and 2-0; a neighbour with matching winding adds
    // the shared edge the other way round.
    for (const auto& t : mesh.triangles)
        for (int c = 0; c < 3; ++c) ++edges[{t[size_t(c)], t[size_t((c + 1) % 3)]}];
    // A count above one means two triangles run along an edge in the same direction, and a missing
    // reverse means the edge lies on an open border.
    for (const auto& [edge, count] : edges)
        if (count != 1 || edges.count({edge.second, edge.first}) != 1) return false;
    // An empty mesh has no faulty edge, so it has to be rejected explicitly.
    return !mesh.triangles.empty();
}

// The volume enclosed by a closed mesh (positive when the triangles face outwards).
double EnclosedVolume(const TagMesh& mesh)
{
    double volume = 0.0;
    // Adds the signed volumes a . (b x c) / 6 of the tetrahedra between the origin and each
    // triangle. Parts outside the body cancel, so the origin may lie anywhere, but only for a
    // closed mesh.
    for (const auto& t : mesh.triangles)
        volume += mesh.vertices[size_t(t[0])].Dot(mesh.vertices[size_t(t[1])].Cross(mesh.vertices[size_t(t[2])])) / 6.0;
    return volume;
}

TEST(SurfaceBuilderTest, LoneSphereAreaIsWithinTwoPercentForEveryKind)
{
    for (SurfaceKind kind : {SurfaceKind::VanDerWaals, SurfaceKind::SolventAccessible, SurfaceKind::Soft}) {
        // The second centre puts the origin outside the sphere and off any round coordinate, so
        // the result may not depend on position.
        for (const Point3d& centre : {Point3d(0, 0, 0), Point3d(0.123, -7.31, 2.05)}) {
            // Only the solvent accessible kind grows by the probe: 1.7 becomes 3.1 and the area
            // rises from about 36.3 to 120.8. The soft kind is expected to keep the plain radius
            // for a lone sphere.
            const double r = 1.7, expectedRadius = kind == SurfaceKind::SolventAccessible ? r + 1.4 : r;
            const TagMesh mesh = Build({{centre, r}}, kind);
            SCOPED_TRACE(int(kind));
            EXPECT_NEAR(mesh.Area(), SphereArea(expectedRadius), 0.02 * SphereArea(expectedRadius));
            EXPECT_TRUE(IsClosedAndOriented(mesh));
            EXPECT_GT(EnclosedVolume(mesh), 0.0);
            for (int32_t tag : mesh.vertexTags) EXPECT_EQ(tag, 0);
        }
    }
}

TEST(SurfaceBuilderTest, OverlappingSpheresHaveLessAreaThanTheirSum)
{
    const std::vector<SurfaceSphere> pair{{{0, 0, 0}, 1.7}, {{1.5, 0, 0}, 1.7}};
    for (SurfaceKind kind : {SurfaceKind::VanDerWaals, SurfaceKind::Soft}) {
        const TagMesh mesh = Build(pair, kind);
        EXPECT_LT(mesh.Area(), 2.0 * SphereArea(1.7));
        EXPECT_GT(mesh.Area(), SphereArea(1.7));
        EXPECT_TRUE(IsClosedAndOriented(mesh));
    }
    // Two caps cut off: each sphere keeps 4 pi r (r + d/2) of area.
    EXPECT_NEAR(Build(pair, SurfaceKind::VanDerWaals).Area(), 2 * 2 * std::numbers::pi * 1.7 * (1.7 + 0.75), 0.02 * 52.34);
}

TEST(SurfaceBuilderTest, SolventAccessibleEnclosesTheVanDerWaalsSurface)
{
    const std::vector<SurfaceSphere> water{{{0, 0, 0}, 1.52}, {{0.96, 0, 0}, 1.2}, {{-0.24, 0.93, 0}, 1.2}};
    const double vdw = Build(water, SurfaceKind::VanDerWaals).Area();
    const double sas = Build(water, SurfaceKind::SolventAccessible).Area();
    EXPECT_GT(sas, vdw);
    // A larger probe grows the spheres further, so the area must rise again.
    EXPECT_GT(Build(water, SurfaceKind::SolventAccessible, 2.0).Area(), sas);
}

TEST(SurfaceBuilderTest, SpheresThatCannotTakePartAreLeftOut)
{
    const double nan = std::nan("");
    const std::vector<SurfaceSphere> spheres{
        {{nan, 0, 0}, 1.5}, {{0, 0, 0}, -1.0}, {{0, 0, 0}, 0.0}, {{0, 0, 0}, INFINITY}, {{5, 5, 5}, 1.5}};
    const TagMesh mesh = Build(spheres, SurfaceKind::VanDerWaals);
    EXPECT_NEAR(mesh.Area(), SphereArea(1.5), 0.02 * SphereArea(1.5));
    // Tags are positions in the caller's list. The one usable sphere is the fifth, so its tag
    // stays 4 and is not renumbered to 0 after the others drop out.
    for (int32_t tag : mesh.vertexTags) EXPECT_EQ(tag, 4);
    EXPECT_TRUE(Build({}, SurfaceKind::VanDerWaals).triangles.empty());
    EXPECT_TRUE(Build({{{0, 0, 0}, 1.5}}, SurfaceKind::None).triangles.empty());
}

TEST(SurfaceBuilderTest, OpenPatchCoversOnlyTheKeptSpheres)
{
    const std::vector<SurfaceSphere> pair{{{0, 0, 0}, 1.7}, {{1.5, 0, 0}, 1.7}};
    const std::vector<char> keepFirst{1, 0};
    const TagMesh closed = Build(pair, SurfaceKind::VanDerWaals);
    const TagMesh patch = Build(pair, SurfaceKind::VanDerWaals, 1.4, &keepFirst);
    ASSERT_FALSE(patch.triangles.empty());
    for (int32_t tag : patch.vertexTags) EXPECT_EQ(tag, 0);
    // By symmetry the first sphere owns half of the closed surface. If the sphere that is not kept
    // stopped cutting it, the patch would be a full sphere of about 36.3 out of 52.3, or 69
    // percent, and exceed this limit.
    EXPECT_LT(patch.Area(), 0.55 * closed.Area());
    EXPECT_GT(patch.Area(), 0.45 * closed.Area());
    // The patch ends where the second sphere begins, so its border edges have no reverse.
    EXPECT_FALSE(IsClosedAndOriented(patch));
}

TEST(SurfaceBuilderTest, InterpolatedValuesBlendNeighbours)
{
    const std::vector<SurfaceSphere> pair{{{0, 0, 0}, 1.0}, {{1.5, 0, 0}, 1.0}};
    const TagMesh mesh = Build(pair, SurfaceKind::VanDerWaals);
    std::vector<double> blended;
    // One value per sphere goes in and one per mesh vertex comes out.
    SurfaceBuilder::InterpolateValues(pair, {-1.0, 1.0}, mesh, 3.0, blended);
    ASSERT_EQ(blended.size(), mesh.vertices.size());
    for (size_t v = 0; v < blended.size(); ++v) {
        // A blend may not overshoot the values it is made from.
        EXPECT_GE(blended[v], -1.0);
        EXPECT_LE(blended[v], 1.0);
        // Signs are checked only near the outer ends, at x < -0.5 and x > 2.0, where the nearer
        // sphere must dominate; in between either sign is acceptable.
        if (mesh.vertices[v].x < -0.5) {
            EXPECT_LT(blended[v], 0.0);
        }
        if (mesh.vertices[v].x > 2.0) {
            EXPECT_GT(blended[v], 0.0);
        }
    }
}

} // namespace

// The exposed area of overlapping spheres against the exact value: each sphere loses a cap of
// height h = R - (d^2 + R^2 - r^2) / 2d to each neighbour it meets; the cases keep the caps on
// a sphere apart, so the sum of the caps is exact.
TEST(SurfaceBuilderTest, ExposedAreaOfOverlappingSpheresIsWithinOnePercentOfTheExactValue)
{
    struct Case {
        const char* what;
        std::vector<SurfaceSphere> spheres;
        SurfaceKind kind;
        double probe;
    };
    // The height of an equilateral triangle with side 2.8, about 2.42, so the three centres are
    // equally far apart.
    const double side = 2.8, height = side * std::sqrt(3.0) / 2.0;
    const Case cases[] = {
        {"two spheres", {{{0, 0, 0}, 1.7}, {{2.0, 0, 0}, 1.5}}, SurfaceKind::VanDerWaals, 0.0},
        {"two spheres with the probe", {{{0, 0, 0}, 1.7}, {{1.0, 2.0, -1.5}, 1.52}}, SurfaceKind::SolventAccessible, 1.4},
        {"three in a row", {{{0, 0, 0}, 1.5}, {{2.2, 0, 0}, 1.5}, {{4.4, 0, 0}, 1.8}}, SurfaceKind::VanDerWaals, 0.0},
        {"three in a triangle", {{{0, 0, 0}, 1.5}, {{side, 0, 0}, 1.5}, {{side / 2, height, 0}, 1.5}}, SurfaceKind::VanDerWaals, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe enlarges the radii for the solvent accessible kind only, and the expected
        // value has to follow the same rule.
        const double grow = c.kind == SurfaceKind::SolventAccessible ? c.probe : 0.0;
        std::vector<double> exposed;
        for (const SurfaceSphere& s : c.spheres) exposed.push_back(SphereArea(s.radius + grow));
        for (size_t i = 0; i < c.spheres.size(); ++i)
            for (size_t j = 0; j < c.spheres.size(); ++j) {
                const double d = Point3d::Distance(c.spheres[i].centre, c.spheres[j].centre);
                const double ri = c.spheres[i].radius + grow, rj = c.spheres[j].radius + grow;
                // Without the distance test, spheres that do not meet would give a negative cap
                // height and add area. A sphere is also not its own neighbour, where d = 0 would
                // be a division by zero.
                if (i == j || d >= ri + rj) continue;
                // For radii 1.7 and 1.5 at d = 2 the height is 1.7 - (4 + 2.89 - 2.25) / 4 = 0.54,
                // so the first sphere loses about 5.8 of its 36.3.
                exposed[i] -= 2.0 * std::numbers::pi * ri * (ri - (d * d + ri * ri - rj * rj) / (2.0 * d));
            }
        SurfaceParameters p;
        p.kind = c.kind;
        p.probeRadius = c.probe;
        double total = 0.0;
        for (double a : exposed) total += a;
        EXPECT_NEAR(SurfaceBuilder::ExposedArea(c.spheres, p), total, 0.01 * total);
        // The part over the first sphere alone, within the others.
        const std::vector<char> first(c.spheres.size(), 0);
        // Starts from the mask that keeps nothing and then switches on sphere 0. The untouched
        // mask is used below for the case with no kept sphere.
        std::vector<char> keep = first;
        keep[0] = 1;
        EXPECT_NEAR(SurfaceBuilder::ExposedArea(c.spheres, p, &keep), exposed[0], 0.01 * exposed[0]);
        EXPECT_EQ(SurfaceBuilder::ExposedArea(c.spheres, p, &first), 0.0);
    }
    SurfaceParameters soft;
    soft.kind = SurfaceKind::Soft;
    // The soft kind has a mesh, but this calculation gives zero for it.
    EXPECT_EQ(SurfaceBuilder::ExposedArea(cases[0].spheres, soft), 0.0);
}
