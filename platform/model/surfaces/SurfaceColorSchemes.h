#pragma once
// The colour schemes of molecular surfaces (SolidSurface), and the grid scheme's lookups.
//
// A surface scheme colours the vertices of the surfaces it is applied to (see SurfaceColoring)
// and leaves every other object as it was; with the record flag of ApplyScheme the surface also
// holds the scheme. The charge schemes may be built with colour-map parameters, which then turn
// the charges into colours; without them charges run from red through white to blue.
#include <cstdint>

#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/VolumeWrapper.h"

namespace Veltrane {

// Type numbers of the surface schemes. They lie outside the table of ColorSchemeTypes, so IsA
// matches them only by their own number.
namespace SurfaceColorSchemeTypes {
enum : uint16_t {
    ColorSchemeAtomCharge = 0x100,
    ColorSchemeElectrostaticPotential,
    ColorSchemeSurfaceAtomColor,
    ColorSchemeSurfaceParentColor,
    ColorSchemeSurfaceCustom,
};
} // namespace SurfaceColorSchemeTypes

class SurfaceColorScheme : public ColorMapColorSchemeBase {
public:
    SurfaceColorScheme(SurfaceColoring::Kind kind, bool hasParameters, const ColorMapParameters& parameters,
                       Ostrel::ObjectId id);

    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;
    SurfaceColoring::Kind GetKind() const { return kind_; }
    bool HasParameters() const { return hasParameters_; }
    // The colouring a surface takes from this scheme.
    virtual SurfaceColoring GetColoring() const;

protected:
    bool GetValue(const Object&, double&) const override { return false; }
    bool ComputeColor(const Object&, Context&, Common::Color&) const override { return false; }
    bool SameArguments(const ColorScheme& other) const override;

private:
    SurfaceColoring::Kind kind_;
    bool hasParameters_;
};

#define VELTRANE_SURFACE_COLOR_SCHEME(Name)                                                        \
public:                                                                                            \
    static constexpr uint16_t classType = ::Veltrane::SurfaceColorSchemeTypes::Name;               \
    uint16_t GetClassType() const override { return classType; }                                   \
    ::Veltrane::ColorScheme* Clone() const override { return new Name(*this); }                    \
                                                                                                   \
private:

// Vertices by the partial charge of their atom.
class ColorSchemeAtomCharge : public SurfaceColorScheme {
    VELTRANE_SURFACE_COLOR_SCHEME(ColorSchemeAtomCharge)
public:
    explicit ColorSchemeAtomCharge(Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::AtomCharge, false, ColorMapParameters(), id)
    {
    }
    explicit ColorSchemeAtomCharge(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::AtomCharge, true, parameters, id)
    {
    }
    CString GetName() const override { return "Atom Charge"; }
};

// Vertices by the partial charges near them, blended across the surface.
class ColorSchemeElectrostaticPotential : public SurfaceColorScheme {
    VELTRANE_SURFACE_COLOR_SCHEME(ColorSchemeElectrostaticPotential)
public:
    explicit ColorSchemeElectrostaticPotential(Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::InterpolatedCharge, false, ColorMapParameters(), id)
    {
    }
    explicit ColorSchemeElectrostaticPotential(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::InterpolatedCharge, true, parameters, id)
    {
    }
    CString GetName() const override { return "Interpolated Charge"; }
};

// Vertices in the colour of their atom.
class ColorSchemeSurfaceAtomColor : public SurfaceColorScheme {
    VELTRANE_SURFACE_COLOR_SCHEME(ColorSchemeSurfaceAtomColor)
public:
    explicit ColorSchemeSurfaceAtomColor(Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::AtomColor, false, ColorMapParameters(), id)
    {
    }
    CString GetName() const override { return "Atom Color"; }
};

// Vertices in the colour of their atom's parent.
class ColorSchemeSurfaceParentColor : public SurfaceColorScheme {
    VELTRANE_SURFACE_COLOR_SCHEME(ColorSchemeSurfaceParentColor)
public:
    explicit ColorSchemeSurfaceParentColor(Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::ParentColor, false, ColorMapParameters(), id)
    {
    }
    CString GetName() const override { return "Parent Color"; }
};

// One colour over the whole surface.
class ColorSchemeSurfaceCustom : public SurfaceColorScheme {
    VELTRANE_SURFACE_COLOR_SCHEME(ColorSchemeSurfaceCustom)
public:
    explicit ColorSchemeSurfaceCustom(const Common::Color& color, Ostrel::ObjectId id = Ostrel::ObjectId())
        : SurfaceColorScheme(SurfaceColoring::Uniform, false, ColorMapParameters(), id), color_(color)
    {
    }
    CString GetName() const override { return CustomColorScheme::GetDefaultName(); }
    const Common::Color& GetColor() const { return color_; }
    void ApplyScheme(Object* object, bool record) override;

protected:
    bool SameArguments(const ColorScheme& other) const override;

private:
    Common::Color color_;
};

#undef VELTRANE_SURFACE_COLOR_SCHEME

// The grid scheme's lookups, by grid name (an isosurface label).
namespace GridColorSchemes {

// The grid named `grid` at or below `searchRoot` (VolumeGrids::FindNamedGrid).
bool FindNamedGrid(const Object* searchRoot, const CString& grid, VolumeWrapper& wrapper);
// The grid name of the object's grid scheme, or "" when it holds none.
CString GetGridName(const Object* object);
// The names of the grids at or below `root`, appended to `names`.
void GetGridNameList(const Object* root, CStringArray& names);

} // namespace GridColorSchemes

} // namespace Veltrane
