#pragma once
// Molecular surfaces: Surface (the drawing settings every surface shares) and SolidSurface, the
// triangulated surface of a set of atoms, kept as a monitor of those atoms.
//
// A SolidSurface is closed around its atoms, or open: the part over its atoms of the surface of
// a wider set of surrounding atoms (see SurfaceBuilder for the kinds). Radii are the elements'
// van der Waals radii (ElementFactory); the solvent kind adds the probe radius. The mesh is made
// when first asked for and kept until the style, probe radius or grid spacing changes, or
// SetRegenerate asks for a new one (atoms that move do not rebuild it by themselves; setting
// the style to 0 and back does). Vertex colours follow the surface's colouring (SurfaceColoring),
// worked out again whenever the mesh or the colouring changes.
#include <vector>

#include "platform/common/Color.h"
#include "platform/geometry/MarchingCubes.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/OIV.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "platform/utils/ColorMapParameters.h"

namespace Veltrane {

class Atom;

// A walk predicate (DescendentIterator): false for objects in a hidden molecule.
bool CheckNotHiddenMolecule(const Object* object);

// Drawing settings of a surface. Defaults: opaque, transparency level 1.0, not a wire mesh,
// back side drawn like the front (back-side colour opaque black and back-side transparency
// level 1.0, both switched off).
class Surface {
public:
    virtual ~Surface() = default;

    // The tessellation quality of every surface of the process (0 draft, 1 normal, 2 fine),
    // kept for the renderer.
    static void SetDisplayQuality(int quality) { displayQuality_ = quality; }
    static int GetDisplayQuality() { return displayQuality_; }

    // Asks for the mesh to be made again: bit 0x1 its geometry, bit 0x2 its colours.
    virtual void SetRegenerate(int mode = 3) = 0;
    // Asks for the vertex colours to be worked out again from the colouring.
    void SetRecolorMesh(bool recolor)
    {
        if (recolor) SetRegenerate(0x2);
    }

    bool GetDisplayAsWireMesh() const { return wireMesh_; }
    void SetDisplayAsWireMesh(bool on) { wireMesh_ = on; }
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    float GetTransparencyLevel() const { return transparencyLevel_; }
    void SetTransparencyLevel(float level) { transparencyLevel_ = level; }

    bool GetBackSideColorEnabled() const { return backSideColorEnabled_; }
    void SetBackSideColorEnabled(bool on) { backSideColorEnabled_ = on; }
    const Common::Color& GetBackSideColor() const { return backSideColor_; }
    void SetBackSideColor(const Common::Color& color) { backSideColor_ = color; }
    bool GetBackSideTransparencyEnabled() const { return backSideTransparencyEnabled_; }
    void SetBackSideTransparencyEnabled(bool on) { backSideTransparencyEnabled_ = on; }
    float GetBackSideTransparencyLevel() const { return backSideTransparencyLevel_; }
    void SetBackSideTransparencyLevel(float level) { backSideTransparencyLevel_ = level; }

private:
    static inline int displayQuality_ = 1;
    Common::Color backSideColor_;
    float transparencyLevel_ = 1.0f;
    float backSideTransparencyLevel_ = 1.0f;
    bool wireMesh_ = false;
    bool transparent_ = false;
    bool backSideColorEnabled_ = false;
    bool backSideTransparencyEnabled_ = false;
};

// How a solid surface colours its vertices. Each vertex belongs to one atom (the atom whose
// sphere it lies on).
//  - Uniform: the surface's own colour (SetColor).
//  - AtomColor, ParentColor: the colour of the vertex's atom, or of that atom's parent (its
//    residue, chain or molecule; the atom's own colour when it has none).
//  - AtomCharge: the partial charge of the vertex's atom. InterpolatedCharge: the partial
//    charges of the atoms within 3 angstrom of the vertex, blended by distance, so colours run
//    smoothly across the surface.
//  - AtomProperty: the numeric property `name` of the vertex's atom (PropertyUtils).
//  - Grid: component 0 of the grid at the vertex: the grid given, else the grid named `name`
//    in the surface's tree (VolumeGrids::FindNamedGrid) when the colours are worked out.
// Values become colours through the colour-map parameters when given; charges without
// parameters run from red (negative) through white to blue (positive) over plus and minus the
// largest charge on the surface, other values over their range. Vertices without a value (an
// atom without the property, a point outside the grid, a value the parameters do not map) keep
// the surface's colour.
struct SurfaceColoring {
    enum Kind { Uniform = 0, AtomColor, ParentColor, AtomCharge, InterpolatedCharge, AtomProperty, Grid };

    Kind kind = Uniform;
    bool hasParameters = false;
    ColorMapParameters parameters;
    CString name;
    VolumeWrapper grid;
};

class SolidSurface : public Monitor, public Surface {
    VELTRANE_MODEL_CLASS(SolidSurface)
public:
    enum SurfaceStyle { StyleNone = 0, StyleSolvent = 1, StyleSoft = 2, StyleVDW = 3 };
    static constexpr double kDefaultProbeRadius = 1.4;
    static constexpr double kInterpolationReach = 3.0;

    // A surface closed around `atoms` (the members that are atoms), under `owner` (a tree node).
    // It starts soft, white, with the default probe radius and grid spacing.
    SolidSurface(Object* owner, const BaseCollection& atoms);
    // An open surface over `givenAtoms` within the surface of `shownAtoms` (the given atoms join
    // the surroundings when they are not among them).
    SolidSurface(Object* owner, const BaseCollection& shownAtoms, const BaseCollection& givenAtoms);

    Common::Color GetDefaultColor() const override { return Common::Color::White(); }

    // The style is the surface kind; another value than 0 to 3 draws nothing, like 0.
    using Monitor::SetDisplayStyle;
    void SetDisplayStyle(int style) override;
    double GetProbeRadius() const { return probeRadius_; }
    // Values that are not a finite number greater than 0 are refused (the radius stays).
    void SetProbeRadius(double radius);
    double GetGridSpacing() const { return gridSpacing_; }
    // The finest grid spacing in angstrom; values that are not a finite number greater than 0
    // are refused.
    void SetGridSpacing(double spacing);
    bool GetDisplayLegend() const { return displayLegend_; }
    void SetDisplayLegend(bool on) { displayLegend_ = on; }
    bool IsOpen() const { return open_; }

    // The atoms the surface covers that still exist, in order.
    void GetContextAtoms(BaseCollection& atoms) const;
    // The atoms whose surface an open surface is cut from (a closed one: its own atoms).
    void GetSurroundingAtoms(BaseCollection& atoms) const;
    // Makes the surface open over its atoms within the surface of `shownAtoms` (the members that
    // are atoms), as the open constructor does; the archive reader restores surfaces with it.
    void SetSurroundingAtoms(const BaseCollection& shownAtoms);

    // A uniform colour: also makes the colouring Uniform and drops the scheme the surface held.
    void SetColor(const Common::Color& color) override;
    // The colouring set by SetColoring or SetColor. The scheme the surface holds, when it is a
    // grid or atomic-property scheme (GridColorScheme, AtomicColorScheme), takes its place.
    const SurfaceColoring& GetColoring() const { return coloring_; }
    void SetColoring(const SurfaceColoring& coloring);
    SurfaceColoring GetEffectiveColoring() const;

    void SetRegenerate(int mode = 3) override;

    // The mesh (made now when needed); its vertex tags index GetMeshAtoms.
    const Geometry::TagMesh& GetMesh() const;
    // The atoms the mesh was made over, as references (tag i is atom i).
    const std::vector<OIV>& GetMeshAtoms() const;
    const std::vector<Common::Color>& GetVertexColors() const;
    double GetArea() const;
    int GetNumTriangles() const { return int(GetMesh().triangles.size()); }

private:
    struct AtomSpheres;
    void Init(const BaseCollection& atoms);
    void Build() const;
    void Recolor() const;
    AtomSpheres CollectSpheres() const;
    std::vector<double> VertexValues(const SurfaceColoring& coloring, const std::vector<const Atom*>& atoms) const;
    void MapValues(const SurfaceColoring& coloring, const std::vector<double>& values) const;

    OIV::Array surroundings_;
    SurfaceColoring coloring_;
    double probeRadius_ = kDefaultProbeRadius;
    double gridSpacing_;
    bool open_ = false;
    bool displayLegend_ = false;

    mutable Geometry::TagMesh mesh_;
    mutable std::vector<OIV> meshAtoms_;
    mutable std::vector<Common::Color> vertexColors_;
    mutable double area_ = 0.0;
    mutable std::shared_ptr<const ColorScheme> colorsScheme_;
    mutable Common::Color colorsBase_;
    mutable bool meshValid_ = false;
    mutable bool colorsValid_ = false;
};

} // namespace Veltrane
