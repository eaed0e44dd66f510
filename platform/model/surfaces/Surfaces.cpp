/*
 * Turns scalar volumes into isosurface meshes and cuts them down to the part on display.
 * ExtractContour makes the whole level surface in grid coordinates, GetContour keeps that mesh
 * until the isovalue changes, and GetDisplayedContour filters it by context atoms or, without any,
 * by the display extent. Only the filtered mesh is in Cartesian space, so the cached one must not
 * be drawn directly. CreateContour makes a sibling over the same volume at another level.
 */
#include "platform/model/surfaces/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// The radius of an atom's sphere in the context rule: its element's van der Waals radius.
double ContextRadius(const Atom& atom)
{
    const Element* element = atom.GetElement();
    const double r = element ? double(element->GetVDWRadius()) : 0.0;
    // A missing element, or a radius that is not finite or not above 0, counts as 1.5.
    return std::isfinite(r) && r > 0.0 ? r : 1.5;
}

// Keeps the triangles whose three vertices pass, renumbering the vertices that stay.
template <class Keep>
void FilterMesh(const Geometry::TagMesh& in, Keep&& keepVertex, Geometry::TagMesh& out)
{
    // Each slot holds a vertex's state: -2 not tested yet, -1 passed but not in `out`, -3
    // rejected, 0 or more its new index. So keepVertex runs at most once per vertex.
    std::vector<int32_t> remap(in.vertices.size(), -2);
    auto kept = [&](int32_t v) {
        int32_t& slot = remap[size_t(v)];
        if (slot == -2) slot = keepVertex(size_t(v)) ? -1 : -3;
        return slot != -3;
    };
    // Call this only for vertices that kept() has passed, since a rejected slot would be returned
    // as the index -3.
    auto index = [&](int32_t v) {
        int32_t& slot = remap[size_t(v)];
        if (slot == -1) {
            slot = int32_t(out.vertices.size());
            out.vertices.push_back(in.vertices[size_t(v)]);
            out.vertexTags.push_back(in.vertexTags[size_t(v)]);
        }
        return slot;
    };
    // Vertices are copied only when a whole triangle passes, so none is left unused. With
    // triangles {0,1,2} and {1,2,3} and vertex 0 rejected, the first is dropped and the second
    // becomes {0,1,2}.
    for (const auto& t : in.triangles)
        if (kept(t[0]) && kept(t[1]) && kept(t[2])) out.triangles.push_back({index(t[0]), index(t[1]), index(t[2])});
}

} // namespace

namespace Contours {

void ExtractContour(const VolumeGrid& grid, double level, Geometry::TagMesh& mesh)
{
    // Cleared first, so every early return leaves an empty mesh.
    mesh.Clear();
    const int nx = grid.GetNumNodes(0), ny = grid.GetNumNodes(1), nz = grid.GetNumNodes(2);
    if (nx < 1 || ny < 1 || nz < 1 || !std::isfinite(level)) return;
    constexpr float outside = -std::numeric_limits<float>::max();
    const std::vector<float>& values = grid.GetComponent(0);
    // Values that are not numbers count as outside.
    std::vector<float> finite;
    // The grid's own values are used in place; they are copied only when some are not finite.
    // Positive infinity then counts as outside as well.
    const float* packed = values.data();
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
        finite = values;
        for (float& v : finite)
            if (!std::isfinite(v)) v = outside;
        packed = finite.data();
    }
    // With a spacing of 1 the vertices come out in node units, and the loop at the end scales them
    // by axis. For origin 10 and spacing 0.5, x = 2.5 becomes 11.25.
    Geometry::SparseScalarGrid lattice(1.0, outside);
    if (!lattice.SetDenseValues(nx, ny, nz, packed)) return;
    Geometry::ExtractLevelSurface(lattice, float(level), mesh);
    const Geometry::Point3d origin = grid.GetOrigin(), spacing = grid.GetSpacing();
    for (Geometry::Point3d& v : mesh.vertices)
        v = origin + Geometry::Point3d(v.x * spacing.x, v.y * spacing.y, v.z * spacing.z);
}

} // namespace Contours

IsosurfaceObject::IsosurfaceObject(TreeNode* parent, std::shared_ptr<VolumeGrid> volume)
    : TreeNode(parent), volume_(std::move(volume))
{
    ResetDisplayExtent();
}

void IsosurfaceObject::GetDisplayExtent(Geometry::Point3d& min, Geometry::Point3d& max) const
{
    min = extentMin_;
    max = extentMax_;
}

void IsosurfaceObject::SetDisplayExtent(const Geometry::Point3d& min, const Geometry::Point3d& max)
{
    extentMin_ = min;
    extentMax_ = max;
}

void IsosurfaceObject::ResetDisplayExtent()
{
    if (volume_)
        volume_->GetBounds(extentMin_, extentMax_);
    else
        extentMin_ = extentMax_ = Geometry::Point3d();
}

bool IsosurfaceObject::GetValueRange(double& min, double& max) const
{
    if (!volume_ || volume_->GetPointCount() == 0) return false;
    // If no value is finite, `lo` stays above `hi`, which is how the test below finds that there
    // is no range.
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (float v : volume_->GetComponent(0))
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    if (lo > hi) return false;
    min = lo;
    max = hi;
    return true;
}

bool IsosurfaceObject::IsLevelInRange(double level) const
{
    double min = 0.0, max = 0.0;
    // The upper end is excluded: for values from 0 to 5, level 0 passes and 5 does not. A constant
    // grid therefore has no level in range.
    return std::isfinite(level) && GetValueRange(min, max) && level >= min && level < max;
}

IsosurfaceObject* IsosurfaceObject::NewContour(TreeNode* parent) const { return new IsosurfaceObject(parent, volume_); }

// A contour made from a density map is a density map too, on the same shared volume.
IsosurfaceObject* DensityMap::NewContour(TreeNode* parent) const { return new DensityMap(parent, GetSharedVolume()); }

IsosurfaceObject* IsosurfaceObject::CreateContour(double level)
{
    TreeNode* parent = GetParent();
    if (!parent || !volume_ || !IsLevelInRange(level)) return nullptr;
    IsosurfaceObject* contour = NewContour(parent);
    contour->SetLabel(GetLabel());
    contour->SetColor(GetColor());
    contour->SetDisplayStyle(GetDisplayStyle());
    contour->display_ = display_;
    // Set after display_ is copied, because display_ holds the isovalue and the copy would bring
    // back the old level.
    contour->SetIsoValue(level);
    contour->extentMin_ = extentMin_;
    contour->extentMax_ = extentMax_;
    contour->contextAtoms_ = contextAtoms_;
    contour->candidateAtoms_ = candidateAtoms_;
    contour->contextDistance_ = contextDistance_;
    return contour;
}

const Geometry::TagMesh& IsosurfaceObject::GetContour() const
{
    // The level is the only key of the cache; extent and context are applied later and need no new
    // extraction. The returned reference holds only until a call after a level change replaces the
    // mesh.
    if (!contour_ || contourLevel_ != display_.isovalue) {
        auto mesh = std::make_shared<Geometry::TagMesh>();
        if (volume_) Contours::ExtractContour(*volume_, display_.isovalue, *mesh);
        contour_ = std::move(mesh);
        contourLevel_ = display_.isovalue;
    }
    return *contour_;
}

void IsosurfaceObject::SetContext(const OrdCollection& candidates, const OrdCollection& context, double distance)
{
    candidateAtoms_ = OIV::Array(candidates);
    contextAtoms_ = OIV::Array(context);
    // A distance that is not finite becomes 0, which keeps only vertices on or inside a context
    // atom's sphere.
    contextDistance_ = std::isfinite(distance) ? distance : 0.0;
}

void IsosurfaceObject::GetDisplayedContour(Geometry::TagMesh& mesh) const
{
    mesh.Clear();
    const Geometry::TagMesh& contour = GetContour();
    // Without a volume the contour is empty, so this return also guards the dereference below.
    if (contour.triangles.empty()) return;
    const VolumeGrid& grid = *volume_;
    const TreeRoot* root = GetRoot();
    OrdCollection context;
    if (root && HasContextAtoms()) GetContextAtoms(root, context);
    // Also taken when there is no root or the stored context yields no objects, so the extent
    // decides then.
    if (context.GetSize() == 0) {
        // Inside the display extent (grid coordinates), then to Cartesian space.
        Geometry::Point3d lo, hi;
        // The corners may be given in either order on each axis. The small margin keeps vertices
        // that lie on the boundary despite rounding.
        for (int a = 0; a < 3; ++a)
            lo[a] = std::min(extentMin_[a], extentMax_[a]) - 1e-9, hi[a] = std::max(extentMin_[a], extentMax_[a]) + 1e-9;
        FilterMesh(contour, [&](size_t v) {
            const Geometry::Point3d& p = contour.vertices[v];
            return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
        }, mesh);
        for (Geometry::Point3d& p : mesh.vertices) p = grid.GridToCartesian(p);
        return;
    }

    // The competing atoms: the candidates and the context atoms.
    OrdCollection candidates;
    GetCandidateAtoms(root, candidates);
    std::unordered_set<const Object*> isContext(context.begin(), context.end());
    std::vector<const Atom*> atoms;
    std::unordered_set<const Object*> seen;
    // An atom in both lists is entered once, at its place among the candidates.
    for (const OrdCollection* list : {&candidates, &context})
        for (Object* o : *list)
            if (const Atom* atom = ModelCast<Atom>(o); atom && seen.insert(atom).second) atoms.push_back(atom);
    std::vector<Geometry::Point3d> centres;
    std::vector<double> radii;
    double largest = 0.0;
    for (const Atom* atom : atoms) {
        centres.push_back(atom->GetXYZ());
        radii.push_back(ContextRadius(*atom));
        largest = std::max(largest, radii.back());
    }
    const double distance = contextDistance_;
    // An atom whose surface is within `distance` has its centre within `distance` plus its radius,
    // so this reach misses none. With distance 2 and largest radius 1.8 the reach is 3.8.
    const double reach = largest + std::max(distance, 0.0);
    const Geometry::CellList cells(centres, std::max(reach, 1.0));
    std::vector<Geometry::Point3d> cartesian(contour.vertices.size());
    for (size_t v = 0; v < cartesian.size(); ++v) cartesian[v] = grid.GridToCartesian(contour.vertices[v]);
    FilterMesh(contour, [&](size_t v) {
        const Geometry::Point3d& p = cartesian[v];
        double best = std::numeric_limits<double>::infinity();
        size_t nearest = atoms.size();
        cells.ForEachWithin(p, reach, [&](size_t i) {
            const double gap = (p - centres[i]).Length() - radii[i];
            // Gaps are measured to the sphere surface, not the centre. Equal gaps go to the lower
            // index, so the result does not depend on the order of the visit.
            if (gap < best || (gap == best && i < nearest)) best = gap, nearest = i;
            return true;
        });
        // The nearest atom itself must be a context atom. With distance 2, a context atom at gap
        // 1.0 loses the vertex to another candidate at gap 0.4, and the vertex is dropped.
        return nearest < atoms.size() && best <= distance && isContext.count(atoms[nearest]) != 0;
    }, mesh);
    // FilterMesh copied the vertices from the contour, so they are still in grid coordinates here.
    for (Geometry::Point3d& p : mesh.vertices) p = grid.GridToCartesian(p);
}

} // namespace Veltrane
