/*
 * Applies surface colour schemes to objects and looks up named volume grids. A scheme packs its
 * kind and colour-map parameters into a SurfaceColoring and hands that to each SolidSurface it is
 * applied to, while the custom scheme sets one plain colour. The grid functions pass on to
 * VolumeGrids or read the name from the grid scheme an object holds.
 */
#include "platform/model/surfaces/SurfaceColorSchemes.h"

#include "platform/model/core/Collections.h"

namespace Veltrane {

SurfaceColorScheme::SurfaceColorScheme(SurfaceColoring::Kind kind, bool hasParameters, const ColorMapParameters& parameters,
                                       Ostrel::ObjectId id)
    : ColorMapColorSchemeBase(parameters, id), kind_(kind), hasParameters_(hasParameters)
{
}

SurfaceColoring SurfaceColorScheme::GetColoring() const
{
    SurfaceColoring coloring;
    coloring.kind = kind_;
    coloring.hasParameters = hasParameters_;
    coloring.parameters = GetColorMapParameters();
    return coloring;
}

void SurfaceColorScheme::ApplyScheme(Object* object, bool record)
{
    // An object that is not a SolidSurface, or a null one if the cast lets it through, is left
    // untouched.
    auto* surface = ModelCast<SolidSurface>(object);
    if (!surface) return;
    surface->SetColoring(GetColoring());
    if (record) surface->SetColorSchemeWrapper(ColorSchemeWrapper(*this), true);
}

void SurfaceColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    // Each object goes through the virtual single-object overload, so a derived scheme that
    // overrides only that one also governs collections.
    for (int i = 0, n = objects.GetSize(); i < n; ++i) ApplyScheme(objects.GetAt(i), record);
}

bool SurfaceColorScheme::SameArguments(const ColorScheme& other) const
{
    const auto& o = static_cast<const SurfaceColorScheme&>(other);
    // Parameters are compared only when both schemes have them; without them the stored values are
    // mere defaults.
    return kind_ == o.kind_ && hasParameters_ == o.hasParameters_ && (!hasParameters_ || ColorMapColorSchemeBase::SameArguments(other));
}

void ColorSchemeSurfaceCustom::ApplyScheme(Object* object, bool record)
{
    auto* surface = ModelCast<SolidSurface>(object);
    if (!surface) return;
    surface->SetColor(color_);
    if (record) surface->SetColorSchemeWrapper(ColorSchemeWrapper(*this), true);
}

bool ColorSchemeSurfaceCustom::SameArguments(const ColorScheme& other) const
{
    return color_ == static_cast<const ColorSchemeSurfaceCustom&>(other).color_;
}

namespace GridColorSchemes {

bool FindNamedGrid(const Object* searchRoot, const CString& grid, VolumeWrapper& wrapper)
{
    return VolumeGrids::FindNamedGrid(searchRoot, grid, wrapper);
}

CString GetGridName(const Object* object)
{
    // The type check must come before the cast below, which is unchecked.
    if (!object || !object->IsColorSchemeA(GridColorScheme::classType)) return CString();
    return static_cast<const GridColorScheme*>(object->GetColorSchemeWrapper().GetColorScheme())->GetGridName();
}

void GetGridNameList(const Object* root, CStringArray& names) { VolumeGrids::GetGridNameList(root, names); }

} // namespace GridColorSchemes

} // namespace Veltrane
