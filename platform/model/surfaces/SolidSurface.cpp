/*
 * Makes a surface mesh over a set of watched atoms, measures its area and colours its vertices,
 * doing the work only when a result is asked for. The setters just clear the mesh or colour
 * validity flag; GetMesh builds when needed, and the other result getters go through it first. An
 * open surface also hands the builder surrounding atoms, marked as not covered. Vertex tags of the
 * mesh index the atom list saved by the same build, which is how colouring finds the atom behind a
 * vertex.
 */
#include "platform/model/surfaces/SolidSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorMap.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/surfaces/SurfaceBuilder.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

// Rejects NaN, infinity, zero and negative lengths; the setters then keep their old value.
bool IsGoodLength(double v) { return std::isfinite(v) && v > 0.0; }

} // namespace

bool CheckNotHiddenMolecule(const Object* object) { return object && !TreeRoot::IsInHiddenMolecule(object); }

// The spheres of the atoms a mesh is made over, with the atoms and which of them it covers.
struct SolidSurface::AtomSpheres {
    // The three vectors run in step: entry i of each describes the same atom, and i is also the
    // tag its vertices carry.
    std::vector<SurfaceSphere> spheres;
    std::vector<OIV> atoms;
    std::vector<char> covered;
};

SolidSurface::SolidSurface(Object* owner, const BaseCollection& atoms)
    : Monitor(ModelCast<TreeNode>(owner)), gridSpacing_(SurfaceParameters::kDefaultGridSpacing)
{
    Init(atoms);
}

// The given atoms are watched and covered; the shown atoms are only remembered as surroundings,
// not added as monitored items.
SolidSurface::SolidSurface(Object* owner, const BaseCollection& shownAtoms, const BaseCollection& givenAtoms)
    : Monitor(ModelCast<TreeNode>(owner)), gridSpacing_(SurfaceParameters::kDefaultGridSpacing), open_(true)
{
    Init(givenAtoms);
    for (int i = 0, n = shownAtoms.GetSize(); i < n; ++i) {
        Object* o = shownAtoms.GetAt(i);
        if (o && o->IsA(Atom::classType)) surroundings_.Add(o);
    }
}

// Replaces the earlier surroundings and makes the surface open, even when the collection holds no
// atoms.
void SolidSurface::SetSurroundingAtoms(const BaseCollection& shownAtoms)
{
    surroundings_.RemoveAll();
    for (int i = 0, n = shownAtoms.GetSize(); i < n; ++i) {
        Object* o = shownAtoms.GetAt(i);
        if (o && o->IsA(Atom::classType)) surroundings_.Add(o);
    }
    open_ = true;
    meshValid_ = false;
}

void SolidSurface::Init(const BaseCollection& atoms)
{
    for (int i = 0, n = atoms.GetSize(); i < n; ++i) {
        Object* o = atoms.GetAt(i);
        if (o && o->IsA(Atom::classType)) AddMonitoredItem(o);
    }
    // Calling the base class versions skips the scheme and colouring reset that this class's
    // SetColor performs.
    Object::SetDisplayStyle(StyleSoft);
    Object::SetColor(GetDefaultColor());
}

void SolidSurface::SetDisplayStyle(int style)
{
    // The comparison must come before the new style is stored; setting the same style again keeps
    // the mesh.
    if (style != GetDisplayStyle()) meshValid_ = false;
    Object::SetDisplayStyle(style);
}

void SolidSurface::SetProbeRadius(double radius)
{
    if (!IsGoodLength(radius)) return;
    // Under other styles the new radius is stored without a rebuild; a later switch to
    // StyleSolvent clears the mesh anyway and so picks it up.
    if (radius != probeRadius_ && GetDisplayStyle() == StyleSolvent) meshValid_ = false;
    probeRadius_ = radius;
}

void SolidSurface::SetGridSpacing(double spacing)
{
    if (!IsGoodLength(spacing)) return;
    if (spacing != gridSpacing_) meshValid_ = false;
    gridSpacing_ = spacing;
}

void SolidSurface::GetContextAtoms(BaseCollection& atoms) const
{
    OrdCollection items;
    GetItems(items);
    for (Object* o : items)
        if (o && o->IsA(Atom::classType)) atoms.Add(o);
}

// For a closed surface these are its own atoms; for an open one, the remembered atoms looked up
// from the current root. Both are appended to the collection.
void SolidSurface::GetSurroundingAtoms(BaseCollection& atoms) const
{
    if (!open_) {
        GetContextAtoms(atoms);
        return;
    }
    surroundings_.GetObjects(GetRoot(), atoms);
}

void SolidSurface::SetColor(const Common::Color& color)
{
    // A held grid or atomic scheme would still win over the plain colour in GetEffectiveColoring,
    // so scheme and colouring are both replaced by default ones. The mesh stays valid.
    Object::SetColor(color);
    SetColorSchemeWrapper(ColorSchemeWrapper());
    coloring_ = SurfaceColoring();
    colorsValid_ = false;
}

void SolidSurface::SetColoring(const SurfaceColoring& coloring)
{
    coloring_ = coloring;
    colorsValid_ = false;
}

// Bit 1 asks for a new mesh and bit 2 for new colours. Mode 1 alone also leads to recolouring,
// because Build clears the colour flag.
void SolidSurface::SetRegenerate(int mode)
{
    if (mode & 0x1) meshValid_ = false;
    if (mode & 0x2) colorsValid_ = false;
}

SolidSurface::AtomSpheres SolidSurface::CollectSpheres() const
{
    AtomSpheres out;
    auto add = [&out](Object* o, bool covered) {
        const auto* atom = static_cast<const Atom*>(o);
        const Element* element = atom->GetElement();
        out.spheres.push_back({atom->GetXYZ(), element ? double(element->GetVDWRadius()) : 0.0});
        out.atoms.push_back(OIV(atom));
        out.covered.push_back(covered);
    };
    OrdCollection given;
    GetContextAtoms(given);
    for (Object* o : given) add(o, true);
    if (open_) {
        OrdCollection shown;
        surroundings_.GetObjects(GetRoot(), shown);
        // Given atoms that are also shown must not enter twice. With A and B given and B and C
        // shown, the list is A, B, C with covered 1, 1, 0.
        SetCollection seen;
        seen.Add(given);
        for (Object* o : shown)
            if (o->IsA(Atom::classType) && !seen.Contains(o)) add(o, false);
    }
    return out;
}

void SolidSurface::Build() const
{
    const AtomSpheres atoms = CollectSpheres();
    SurfaceParameters parameters;
    const int style = GetDisplayStyle();
    // The cast relies on the style numbers matching those of SurfaceKind; a style outside the
    // range is built as None.
    parameters.kind = style >= StyleNone && style <= StyleVDW ? SurfaceKind(style) : SurfaceKind::None;
    parameters.probeRadius = probeRadius_;
    parameters.gridSpacing = gridSpacing_;
    const std::vector<char>* keep = open_ ? &atoms.covered : nullptr;
    // The area of the sphere-union kinds is measured on the spheres themselves, so it does not
    // depend on the mesh; the mesh serves display and grows coarser for large surfaces.
    double estimate = 0.0;
    if (parameters.kind == SurfaceKind::SolventAccessible || parameters.kind == SurfaceKind::VanDerWaals) {
        area_ = SurfaceBuilder::ExposedArea(atoms.spheres, parameters, keep);
        estimate = area_;
    } else if (parameters.kind == SurfaceKind::Soft) {
        // For a soft surface the van der Waals area only serves to choose the mesh spacing; the
        // reported area is taken from the finished mesh below.
        SurfaceParameters vdw = parameters;
        vdw.kind = SurfaceKind::VanDerWaals;
        estimate = SurfaceBuilder::ExposedArea(atoms.spheres, vdw, keep);
    }
    // Replaced only after the areas are measured, so those use the spacing that was set and not
    // the one adapted to the surface's size.
    parameters.gridSpacing = SurfaceBuilder::MeshSpacing(gridSpacing_, estimate);
    SurfaceBuilder::Build(atoms.spheres, parameters, mesh_, keep);
    if (parameters.kind == SurfaceKind::Soft || parameters.kind == SurfaceKind::None) area_ = mesh_.Area();
    meshAtoms_ = atoms.atoms;
    meshValid_ = true;
    // Colours are stored per vertex, so the old ones do not fit a new mesh.
    colorsValid_ = false;
}

// The reference is to the cached mesh, which a later build overwrites in place.
const Geometry::TagMesh& SolidSurface::GetMesh() const
{
    if (!meshValid_) Build();
    return mesh_;
}

const std::vector<OIV>& SolidSurface::GetMeshAtoms() const
{
    GetMesh();
    return meshAtoms_;
}

double SolidSurface::GetArea() const
{
    GetMesh();
    return area_;
}

const std::vector<Common::Color>& SolidSurface::GetVertexColors() const
{
    GetMesh();
    // Scheme and base colour are compared with those of the last recolouring, so a change made
    // through the base class, without clearing the flag, is noticed too.
    if (!colorsValid_ || colorsScheme_ != GetColorSchemeWrapper().GetShared() || !(colorsBase_ == GetColor())) Recolor();
    return vertexColors_;
}

// A grid or atomic scheme held by the object takes precedence over the colouring set with
// SetColoring; with no scheme, or one of another class, the latter applies.
SurfaceColoring SolidSurface::GetEffectiveColoring() const
{
    const ColorSchemeWrapper held = GetColorSchemeWrapper();
    const ColorScheme* scheme = held.GetColorScheme();
    SurfaceColoring effective;
    if (scheme && (scheme->IsA(GridColorScheme::classType) || scheme->IsA(AtomicColorScheme::classType))) {
        const auto* mapped = static_cast<const ColorMapColorSchemeBase*>(scheme);
        effective.hasParameters = true;
        effective.parameters = mapped->GetColorMapParameters();
        if (scheme->IsA(GridColorScheme::classType)) {
            effective.kind = SurfaceColoring::Grid;
            effective.name = static_cast<const GridColorScheme*>(scheme)->GetGridName();
        } else {
            effective.kind = SurfaceColoring::AtomProperty;
            effective.name = static_cast<const AtomicColorScheme*>(scheme)->GetPropertyName();
        }
        return effective;
    }
    return coloring_;
}

// Returns one value per vertex, NaN where none was found. The atoms must be in mesh tag order and
// may hold nulls.
std::vector<double> SolidSurface::VertexValues(const SurfaceColoring& coloring, const std::vector<const Atom*>& atoms) const
{
    const double none = std::nan("");
    std::vector<double> values(mesh_.vertices.size(), none);
    if (coloring.kind == SurfaceColoring::InterpolatedCharge) {
        std::vector<SurfaceSphere> centres(atoms.size());
        std::vector<double> charges(atoms.size(), none);
        // A null atom keeps its slot with a NaN charge, so positions and charges stay aligned.
        for (size_t i = 0; i < atoms.size(); ++i)
            if (atoms[i]) centres[i] = {atoms[i]->GetXYZ(), 1.0}, charges[i] = atoms[i]->GetPartialCharge();
        SurfaceBuilder::InterpolateValues(centres, charges, mesh_, kInterpolationReach, values);
        return values;
    }
    if (coloring.kind == SurfaceColoring::Grid) {
        VolumeWrapper grid = coloring.grid;
        // A colouring taken from a scheme carries only the grid's name, so the grid is looked up
        // here.
        if (grid.IsEmpty()) VolumeGrids::FindNamedGrid(GetRoot(), coloring.name, grid);
        for (size_t v = 0; v < values.size(); ++v) grid.Sample(mesh_.vertices[v], values[v]);
        return values;
    }
    for (size_t v = 0; v < values.size(); ++v) {
        const int32_t tag = mesh_.vertexTags[v];
        const Atom* atom = tag >= 0 && size_t(tag) < atoms.size() ? atoms[size_t(tag)] : nullptr;
        // Vertices without a valid tag or a resolved atom keep NaN.
        if (!atom) continue;
        if (coloring.kind == SurfaceColoring::AtomProperty)
            PropertyUtils::GetNumericPropertyValue(*atom, coloring.name, values[v]);
        else
            values[v] = atom->GetPartialCharge();
    }
    return values;
}

// Vertices whose value is not finite are skipped, so vertexColors_ must already hold the base
// colour for each vertex.
void SolidSurface::MapValues(const SurfaceColoring& coloring, const std::vector<double>& values) const
{
    GraphicsCore::ColorMap ramp;
    if (!coloring.hasParameters) {
        double low = 0.0, high = 0.0;
        bool any = false;
        for (double value : values) {
            if (!std::isfinite(value)) continue;
            // The first finite value sets both ends, which keeps the initial 0 out of the range:
            // values 3 and 5 give 3 to 5, not 0 to 5.
            low = any ? std::min(low, value) : value;
            high = any ? std::max(high, value) : value;
            any = true;
        }
        const bool charges = coloring.kind == SurfaceColoring::AtomCharge || coloring.kind == SurfaceColoring::InterpolatedCharge;
        // Charges get a range symmetric about zero: -0.2 to 0.5 becomes -0.5 to 0.5. The upper end
        // must be computed first, since it needs the old lower end.
        if (charges) high = std::max(std::abs(low), std::abs(high)), low = -high;
        ramp.SetBeginEnd(low, high);
        ramp.Ramp(Common::Color::Red(), Common::Color::White(), Common::Color::Blue(), true);
    }
    for (size_t v = 0; v < values.size(); ++v) {
        if (!std::isfinite(values[v])) continue;
        if (!coloring.hasParameters)
            vertexColors_[v] = ramp.GetColor(values[v]);
        else
            coloring.parameters.MapValue(values[v], vertexColors_[v]);
    }
}

void SolidSurface::Recolor() const
{
    colorsScheme_ = GetColorSchemeWrapper().GetShared();
    colorsBase_ = GetColor();
    vertexColors_.assign(mesh_.vertices.size(), colorsBase_);
    // Set before the early returns below, so uniform, atom and parent colouring also count as
    // done.
    colorsValid_ = true;
    const SurfaceColoring coloring = GetEffectiveColoring();
    if (coloring.kind == SurfaceColoring::Uniform) return;

    // Only the atoms some vertex belongs to are looked up (all of them for interpolated charges):
    // the atoms inside a large system own no vertex.
    const TreeRoot* root = GetRoot();
    std::vector<const Atom*> atoms(meshAtoms_.size(), nullptr);
    std::vector<uint8_t> used(meshAtoms_.size(), coloring.kind == SurfaceColoring::InterpolatedCharge ? 1 : 0);
    if (coloring.kind != SurfaceColoring::InterpolatedCharge)
        for (const int32_t tag : mesh_.vertexTags)
            if (tag >= 0 && size_t(tag) < used.size()) used[size_t(tag)] = 1;
    // Atoms that can no longer be found under the root stay null, and their vertices keep the base
    // colour.
    for (size_t i = 0; i < atoms.size(); ++i)
        if (used[i])
            if (Object* o = meshAtoms_[i].GetObjectA(root, Atom::classType)) atoms[i] = static_cast<const Atom*>(o);

    if (coloring.kind == SurfaceColoring::AtomColor || coloring.kind == SurfaceColoring::ParentColor) {
        for (size_t v = 0; v < vertexColors_.size(); ++v) {
            const int32_t tag = mesh_.vertexTags[v];
            const Atom* atom = tag >= 0 && size_t(tag) < atoms.size() ? atoms[size_t(tag)] : nullptr;
            if (!atom) continue;
            const Object* parent = atom->GetParent();
            // An atom with no parent, or directly under the tree root, falls back to its own
            // colour.
            const bool useParent =
                coloring.kind == SurfaceColoring::ParentColor && parent && !parent->IsA(TreeRoot::classType);
            vertexColors_[v] = useParent ? parent->GetColor() : atom->GetColor();
        }
        return;
    }
    MapValues(coloring, VertexValues(coloring, atoms));
}

} // namespace Veltrane
