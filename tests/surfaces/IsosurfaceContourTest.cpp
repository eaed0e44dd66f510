// Contours of volume grids (marching cubes on the grid at the level) and the CCP4 map reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "fixtures/Fixtures.h"
#include "platform/import_export/MapReader.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/surfaces/VolumeWrapper.h"

using namespace Veltrane;
using Geometry::Point3d;
using Geometry::TagMesh;

namespace {

// A spherical Gaussian whose level surfaces are spheres of known radius, which gives the contour
// tests an exact answer to compare with. Radius needs 0 < level <= height: with sigma 2 and height
// 10, level 1 gives 2 * sqrt(2 ln 10) = 4.29, while a level above the height would take the root
// of a negative number.
struct Blob {
    Point3d centre;
    double sigma;
    double height;
    double Value(const Point3d& p) const
    {
        return height * std::exp(-(p - centre).LengthSquared() / (2.0 * sigma * sigma));
    }
    // The radius of the level surface: height * exp(-r^2 / 2 sigma^2) = level.
    double Radius(double level) const { return sigma * std::sqrt(2.0 * std::log(height / level)); }
};

// A grid whose nodes carry the blob's value at their Cartesian position.
std::shared_ptr<VolumeGrid> BlobGrid(const Blob& blob, int n[3], const Point3d& origin, const Point3d& spacing,
                                     double gamma = 90.0)
{
    auto grid = std::make_shared<VolumeGrid>(n[0], n[1], n[2], origin, spacing);
    // The angles are set before the fill because the Cartesian positions of the nodes depend on
    // them. Sampling the blob at those positions keeps it a sphere in space even with gamma at 70,
    // so the same analytic radius holds for a skewed grid.
    EXPECT_TRUE(grid->SetCellAngles(90.0, 90.0, gamma));
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
                grid->SetValue(i, j, k, float(blob.Value(grid->GridToCartesian(grid->GetNodePosition(i, j, k)))));
    return grid;
}

// Every edge is used as often in one direction as in the other: the mesh is closed and
// consistently wound (where two parts of the surface touch along an edge, that edge is used
// twice each way).
bool IsClosed(const TagMesh& mesh)
{
    // Edges are matched by vertex index, not by position, so coincident vertices with different
    // indices would leave an open edge. Triangle (0, 1, 2) counts 0-1, 1-2 and 2-0; its neighbour
    // across the first edge must supply 1-0. A neighbour wound the wrong way supplies a second 0-1
    // instead, and the counts no longer balance.
    std::map<std::pair<int, int>, int> directed;
    for (const auto& t : mesh.triangles)
        for (int e = 0; e < 3; ++e) ++directed[{t[size_t(e)], t[size_t((e + 1) % 3)]}];
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != count) return false;
    }
    // The loop finds nothing wrong with an empty mesh, so it is rejected here; otherwise a contour
    // that was never made would count as closed.
    return !mesh.triangles.empty();
}

// The enclosed volume (divergence theorem); positive for outward-facing triangles.
double EnclosedVolume(const TagMesh& mesh)
{
    // Each triangle spans a signed tetrahedron with the origin, of volume a . (b x c) / 6. For a
    // closed mesh the parts outside the body cancel, wherever the origin lies; for an open one the
    // sum has no such meaning. Corners (1,0,0), (0,1,0), (0,0,1) add 1 to the sum, a volume of
    // 1/6.
    double six = 0.0;
    for (const auto& t : mesh.triangles) {
        const Point3d &a = mesh.vertices[size_t(t[0])], &b = mesh.vertices[size_t(t[1])], &c = mesh.vertices[size_t(t[2])];
        six += a.Dot(b.Cross(c));
    }
    return six / 6.0;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened gives an empty string, not an error, so the caller has to check the size.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Words are 4 bytes long and counted from 1: word 1 starts at byte 0, word 257 at byte 1024. The
// value goes in with the host's byte order, and the string must already reach past the word, since
// it is not extended.
void PutInt(std::string& data, int word, int32_t value) { std::memcpy(&data[size_t(4 * (word - 1))], &value, 4); }
void PutFloat(std::string& data, int word, float value) { std::memcpy(&data[size_t(4 * (word - 1))], &value, 4); }

} // namespace

// ---------------------------------------------------------------- contours

struct BlobCase {
    const char* name;
    Point3d spacing;
    double gamma;
    double level;
};

TEST(IsosurfaceContourTest, ContourOfAGaussianBlobIsAClosedSphereOfTheAnalyticRadius)
{
    const Blob blob{{0.3, -0.2, 0.1}, 2.0, 10.0};
    const BlobCase cases[] = {
        {"cubic", {0.5, 0.5, 0.5}, 90.0, 1.0},
        {"cubic, high level", {0.5, 0.5, 0.5}, 90.0, 6.0},
        {"uneven spacing", {0.4, 0.55, 0.7}, 90.0, 2.0},
        {"skewed cell", {0.5, 0.5, 0.5}, 70.0, 1.0},
    };
    for (const BlobCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes reach 9 A beyond the centre on every axis (a little more for the skewed cell).
        int n[3];
        // Rounding up keeps the far end at or beyond +10: spacing 0.5 takes 40 steps and ends at
        // 10, while 0.55 takes 37 and ends at 10.35. One more node than steps is needed, hence the
        // + 1.
        for (int a = 0; a < 3; ++a) n[a] = int(std::ceil(2 * 10.0 / c.spacing[a])) + 1;
        auto grid = BlobGrid(blob, n, {-10, -10, -10}, c.spacing, c.gamma);
        IsosurfaceObject iso(nullptr, grid);
        iso.SetIsoValue(c.level);
        TagMesh mesh;
        iso.GetDisplayedContour(mesh);
        // Fatal on failure, because the enclosed volume below means nothing for an open mesh and
        // the mean radius of an empty one would divide by zero.
        ASSERT_TRUE(IsClosed(mesh));
        const double r = blob.Radius(c.level);
        // The coarsest spacing sets the tolerances. One vertex may be off by a whole grid step,
        // but the errors must nearly average out: for spacing 0.5 the mean radius has to be within
        // 0.025.
        const double h = std::max({c.spacing.x, c.spacing.y, c.spacing.z});
        double sum = 0.0;
        for (const Point3d& v : mesh.vertices) {
            const double d = (v - blob.centre).Length();
            EXPECT_NEAR(d, r, h);
            sum += d;
        }
        EXPECT_NEAR(sum / double(mesh.vertices.size()), r, 0.05 * h);
        const double sphere = 4.0 / 3.0 * std::numbers::pi * r * r * r;
        // The volume is signed, so this checks the winding too. At level 1 the sphere holds about
        // 331, with a tolerance of about 17; a mesh facing inwards would give about -331 and fail.
        EXPECT_NEAR(EnclosedVolume(mesh), sphere, 0.05 * sphere);
    }
}

TEST(IsosurfaceContourTest, ContourFollowsTheIsovalueAndStaysClosedWhereItMeetsTheGrid)
{
    const Blob blob{{0, 0, 0}, 2.0, 10.0};
    // Seventeen nodes 0.5 apart from -4 end at +4. The sphere of radius 4.29 therefore sticks out
    // through the faces, but not at the corners, which are 6.93 from the centre.
    int n[3] = {17, 17, 17};
    auto grid = BlobGrid(blob, n, {-4, -4, -4}, {0.5, 0.5, 0.5});
    IsosurfaceObject iso(nullptr, grid);
    iso.SetIsoValue(1.0);  // radius 4.29: cut by the grid's faces at 4
    // Saved as a number before the level changes, because the same object is asked for its contour
    // again afterwards.
    const size_t cut = iso.GetContour().triangles.size();
    EXPECT_TRUE(IsClosed(iso.GetContour()));
    // Closing the surface must not push it out of the grid, so the coordinates stay within 4 apart
    // from rounding.
    for (const Point3d& v : iso.GetContour().vertices)
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(v[a]), 4.0 + 1e-9);
    // At level 6 the radius is 2.02 and the sphere fits inside the grid. A contour left over from
    // level 1 would fail both the count and the radius check.
    iso.SetIsoValue(6.0);
    EXPECT_NE(iso.GetContour().triangles.size(), cut);
    for (const Point3d& v : iso.GetContour().vertices) EXPECT_NEAR(v.Length(), blob.Radius(6.0), 0.5);
}

TEST(IsosurfaceContourTest, LevelsOutsideTheValuesOfTheGridHaveNoContour)
{
    const Blob blob{{0, 0, 0}, 1.0, 5.0};
    // Node 4 on each axis falls on the centre, so the largest stored value is exactly 5. The
    // smallest is at the corners, where r^2 = 12 and the value is 5 * exp(-6), about 0.0124.
    int n[3] = {9, 9, 9};
    ChemDoc doc;
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), BlobGrid(blob, n, {-2, -2, -2}, {0.5, 0.5, 0.5}));
    double min = 0.0, max = 0.0;
    ASSERT_TRUE(iso->GetValueRange(min, max));
    EXPECT_FLOAT_EQ(max, 5.0f);
    EXPECT_FLOAT_EQ(min, float(blob.Value({-2, -2, -2})));
    // The accepted range includes the minimum but not the maximum. Both limits come from
    // GetValueRange rather than the formula, so they match the stored floats and test the boundary
    // itself.
    const std::pair<double, bool> levels[] = {
        {min, true}, {2.5, true}, {max, false}, {max + 1.0, false}, {min - 1.0, false}, {NAN, false}, {INFINITY, false},
    };
    for (const auto& [level, has] : levels) {
        SCOPED_TRACE(level);
        EXPECT_EQ(iso->IsLevelInRange(level), has);
        IsosurfaceObject* contour = iso->CreateContour(level);
        EXPECT_EQ(contour != nullptr, has);
        if (contour) {
            // The contour must have the same grid and the same parent as its source, which makes
            // it a sibling and not a child.
            EXPECT_EQ(contour->GetVolume(), iso->GetVolume());
            EXPECT_EQ(contour->GetParent(), iso->GetParent());
            EXPECT_DOUBLE_EQ(contour->GetIsoValue(), level);
            delete contour;
        }
    }
    // Level 2.5 was accepted above, so the null result comes from the missing parent alone. The
    // object after this one has a parent but no grid: no value range, no new contour and an empty
    // mesh.
    IsosurfaceObject detached(nullptr, iso->GetSharedVolume());
    EXPECT_EQ(detached.CreateContour(2.5), nullptr);
    IsosurfaceObject empty(doc.GetTreeRoot());
    EXPECT_FALSE(empty.GetValueRange(min, max));
    EXPECT_EQ(empty.CreateContour(0.0), nullptr);
    EXPECT_TRUE(empty.GetContour().triangles.empty());
}

TEST(IsosurfaceContourTest, ContourOfADensityMapIsADensityMap)
{
    const Blob blob{{0, 0, 0}, 1.0, 5.0};
    int n[3] = {9, 9, 9};
    ChemDoc doc;
    auto* map = new DensityMap(doc.GetTreeRoot(), BlobGrid(blob, n, {-2, -2, -2}, {0.5, 0.5, 0.5}));
    map->SetLabel("Density");
    // The pointer has the base type, so the class is checked at run time: contouring a map must
    // give another map, with the label carried over.
    IsosurfaceObject* contour = map->CreateContour(1.0);
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->IsA(DensityMap::classType));
    EXPECT_EQ(contour->GetLabel(), "Density");
}

// ---------------------------------------------------------------- the CCP4 map reader

struct MapFileTest : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so each starts from its own copy of
    // the file's bytes.
    std::string data = ReadFile(Fixtures::DataPath("1ubq_density.map"));

    // The grid and statistics are dropped; the refusal cases need only the result and the message.
    bool Read(const std::string& bytes, CString& what)
    {
        std::shared_ptr<VolumeGrid> grid;
        MapIO::MapStatistics stats;
        return MapIO::ReadCcp4Map(bytes, grid, stats, what);
    }
};

// Reference values from gemmi's Python module (tests/data/1ubq_density.txt).
TEST_F(MapFileTest, ReadsTheMapWithGemmisNodesValuesAndFrame)
{
    // A missing file reads as an empty string, so this stops the test before the reader is blamed
    // for it.
    ASSERT_GT(data.size(), 1024u);
    std::shared_ptr<VolumeGrid> grid;
    MapIO::MapStatistics stats;
    CString what;
    ASSERT_TRUE(MapIO::ReadCcp4Map(data, grid, stats, what)) << what;
    EXPECT_EQ(grid->GetNumNodes(0), 43);
    EXPECT_EQ(grid->GetNumNodes(1), 45);
    EXPECT_EQ(grid->GetNumNodes(2), 50);
    EXPECT_TRUE(grid->IsOrthogonal());
    // A spacing is the cell edge divided by its sampling, here 50.84 / 64 = 0.794, not by the
    // number of stored nodes. The nodes may cover less than the cell (43 of 64 in x) or more (50
    // against 36 in z).
    EXPECT_NEAR(grid->GetSpacing().x, 50.84 / 64, 1e-5);
    EXPECT_NEAR(grid->GetSpacing().y, 42.77 / 54, 1e-5);
    EXPECT_NEAR(grid->GetSpacing().z, 28.95 / 36, 1e-5);
    // Start indices 17, 15, -2 of the cell's sampling.
    EXPECT_NEAR(grid->GetOrigin().x, 17 * 50.84 / 64, 1e-4);
    EXPECT_NEAR(grid->GetOrigin().y, 15 * 42.77 / 54, 1e-4);
    // A negative start index puts the origin before the cell's corner, here at -1.61.
    EXPECT_NEAR(grid->GetOrigin().z, -2 * 28.95 / 36, 1e-4);
    // The first node, a middle one, the last and one with unlike indices: a shift at either end or
    // swapped axes would read other nodes.
    EXPECT_NEAR(grid->GetValue(0, 0, 0), 0.007643, 1e-6);
    EXPECT_NEAR(grid->GetValue(21, 22, 25), 1.091060, 1e-6);
    EXPECT_NEAR(grid->GetValue(42, 44, 49), 0.436951, 1e-6);
    EXPECT_NEAR(grid->GetValue(10, 30, 5), 0.002160, 1e-6);
    EXPECT_NEAR(stats.min, 0.0, 1e-4);
    EXPECT_NEAR(stats.max, 11.7396, 1e-4);
    EXPECT_NEAR(stats.mean, 0.2381, 1e-4);
    EXPECT_NEAR(stats.rms, 0.5418, 1e-4);
}

TEST_F(MapFileTest, ImportMakesADensityMapThatContoursAroundTheModel)
{
    ChemDoc doc;
    MoleculeIO io;
    ASSERT_TRUE(io.ImportFile(&doc, Fixtures::DataPath("1ubq_density.map").c_str(), nullptr)) << io.GetErrorMessage();
    ASSERT_TRUE(io.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << io.GetErrorMessage();
    // Checked after the PDB import, so the count is 0 although the earlier call on the same object
    // brought in a map.
    EXPECT_EQ(io.GetNumMapsRead(), 0);
    DensityMap* map = nullptr;
    for (DensityMap* m : Descendants<DensityMap>(doc.GetTreeRoot())) map = m;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLabel(), "1ubq_density");
    // The starting level is the mean plus one rms, about 0.780, from the statistics checked in the
    // reading test.
    EXPECT_NEAR(map->GetIsoValue(), 0.2381 + 0.5418, 1e-3);
    // The density at the model's C-alpha atoms is gemmi's (trilinear interpolation, residues 1,
    // 30 and 76), and nearly all of them lie inside the contour (the last residues are mobile).
    VolumeWrapper wrapper(map->GetSharedVolume());
    // The keys are matched with the running count of CA atoms, not with residue numbers read from
    // the atoms. The two agree as long as the atoms are visited in chain order.
    const std::map<int, double> reference = {{1, 2.117064}, {30, 1.789912}, {76, 0.235947}};
    int inside = 0, total = 0;
    for (Atom* atom : Descendants<Atom>(doc.GetTreeRoot())) {
        if (atom->GetLabel() != "CA") continue;
        double value = 0.0;
        ASSERT_TRUE(wrapper.Sample(atom->GetXYZ(), value));
        ++total;
        inside += value > map->GetIsoValue();
        if (const auto it = reference.find(total); it != reference.end()) {
            EXPECT_NEAR(value, it->second, 1e-5) << total;
        }
    }
    EXPECT_EQ(total, 76);
    // Residue 76, at 0.236, lies below the level of 0.780, so a full count is not expected; up to
    // six atoms may be outside.
    EXPECT_GE(inside, 70);
    EXPECT_TRUE(IsClosed(map->GetContour()));
    EXPECT_EQ(MoleculeIO::DetectFileType(data), "ccp4");
}

TEST_F(MapFileTest, BadMapsAreRefusedWithAClearMessage)
{
    // Each case damages an otherwise good file, so a refusal can be traced to that change. The
    // message is a part of the expected text, not the whole.
    struct BadCase {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* message;
    };
    // Sizes are refused for different reasons. 1000 cubed is 1e9 points, more than the file holds,
    // so it counts as truncated; 60000 cubed, about 2.2e14, is too large; 1 << 30 on one axis
    // fails the grid size check. The flat cell has angles of 150, 150 and 60, each possible alone,
    // but as 150 + 150 = 360 - 60 the three axes lie in one plane and the volume is zero. The last
    // case writes to word 357, beyond the 256 words of the header.
    const BadCase cases[] = {
        {"short", [](std::string& d) { d.resize(1000); }, "too short for a map header"},
        {"no stamp", [](std::string& d) { d[208] = 'X'; }, "not a CCP4 or MRC map"},
        {"machine stamp", [](std::string& d) { d[212] = 0x22; }, "machine stamp"},
        {"truncated", [](std::string& d) { d.resize(d.size() - 1); }, "the file is truncated"},
        {"huge grid", [](std::string& d) { PutInt(d, 1, 1000), PutInt(d, 2, 1000), PutInt(d, 3, 1000); },
         "the file is truncated"},
        {"too many points", [](std::string& d) { PutInt(d, 1, 60000), PutInt(d, 2, 60000), PutInt(d, 3, 60000); },
         "is too large"},
        {"axis too long", [](std::string& d) { PutInt(d, 1, 1 << 30); }, "grid size"},
        {"empty axis", [](std::string& d) { PutInt(d, 2, 0); }, "grid size"},
        {"negative axis", [](std::string& d) { PutInt(d, 3, -5); }, "grid size"},
        {"mode", [](std::string& d) { PutInt(d, 4, 3); }, "data mode 3"},
        {"extended header", [](std::string& d) { PutInt(d, 24, 1 << 30); }, "extended header"},
        {"negative extended header", [](std::string& d) { PutInt(d, 24, -4); }, "extended header"},
        {"axis order", [](std::string& d) { PutInt(d, 18, 1); }, "axis order"},
        {"sampling", [](std::string& d) { PutInt(d, 9, 0); }, "sampling"},
        {"cell edge", [](std::string& d) { PutFloat(d, 12, 0.0f); }, "cell edges"},
        {"cell edge nan", [](std::string& d) { PutFloat(d, 11, NAN); }, "cell edges"},
        {"cell angle", [](std::string& d) { PutFloat(d, 16, 180.0f); }, "cell angles"},
        {"flat cell", [](std::string& d) { PutFloat(d, 14, 150.0f), PutFloat(d, 15, 150.0f), PutFloat(d, 16, 60.0f); },
         "no cell of positive volume"},
        {"start index", [](std::string& d) { PutInt(d, 6, 1 << 30); }, "start index"},
        {"far origin", [](std::string& d) { PutFloat(d, 50, 2e6f); }, "beyond 1e6 A"},
        {"not a number", [](std::string& d) { PutFloat(d, 257 + 100, NAN); }, "not finite"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the damage from adding up.
        std::string bad = data;
        c.spoil(bad);
        CString what;
        EXPECT_FALSE(Read(bad, what));
        EXPECT_NE(std::string(what).find(c.message), std::string::npos) << what;
    }
}

TEST_F(MapFileTest, AFailedMapReadLeavesTheDocumentAsItWas)
{
    const std::string path = ::testing::TempDir() + "truncated.map";
    {
        // The enclosing block closes the stream, which flushes the data, before the import opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out.write(data.data(), std::streamsize(data.size() / 2));
    }
    ChemDoc doc;
    // With something already in the document, the count can show a failed import that removed
    // nodes as well as one that left a half-read map behind.
    Fixtures::AddWater(doc);
    const int before = doc.GetTreeRoot()->GetNumChildren();
    MoleculeIO io;
    EXPECT_FALSE(io.ImportFile(&doc, path.c_str(), nullptr));
    EXPECT_NE(std::string(io.GetErrorMessage()).find("truncated"), std::string::npos) << io.GetErrorMessage();
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), before);
    EXPECT_EQ(io.GetNumMapsRead(), 0);
}
