/*
 * Links colour maps to volume grids that are looked up by name in an object tree. PrepareColorMap
 * finds the grid and, unless the caller brought a map, has the grid overload of FillColorMap set
 * the map's range and ramp. UseGridScheme passes colour-map parameters to a style command, while
 * AttachScheme puts a scheme built from them directly on a surface.
 */
#include "styles/GridColoring.h"

#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "styles/CmdDisplayStyle.h"
#include "styles/VolumeHistogram.h"

namespace Veltrane_Commands {
namespace GridColoring {

namespace {

constexpr int kColorMapBins = 32;

} // namespace

void UseGridScheme(CmdDisplayStyle& style, const Veltrane::ColorMapParameters& parameters)
{
    style.SetColorMapParameters(parameters);
    style.SetSchemeName(Veltrane::GridColorScheme::GetColorSchemeName());
}

void FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map)
{
    float minimum = 0.0f, maximum = 0.0f;
    Common::LegacyArray<int> counts;
    // The histogram call is made for the range it finds: a grid with no volume or no finite value
    // leaves both ends at 0.
    if (const Veltrane::VolumeGrid* volume = grid.GetVolume())
        GetVolumeHistogram(*volume, 0, minimum, maximum, kColorMapBins, counts);
    map.SetBeginEnd(minimum, maximum);
    map.Ramp(Common::Color::Red(), Common::Color::White(), Common::Color::Blue(), true);
}

void FillColorMap(const Veltrane::Object* object, const CString& gridName, GraphicsCore::ColorMap& map)
{
    // Passing false for mapGiven forces the fill; the result is dropped because a missing grid
    // just leaves the map untouched.
    PrepareColorMap(object, gridName, false, map);
}

bool PrepareColorMap(const Veltrane::Object* root, const CString& gridName, bool mapGiven, GraphicsCore::ColorMap& map)
{
    Veltrane::VolumeWrapper grid;
    if (!Veltrane::GridColorSchemes::FindNamedGrid(root, gridName, grid)) return false;
    // A map supplied by the caller keeps its own range and colours; the lookup above still decides
    // the answer.
    if (!mapGiven) FillColorMap(grid, map);
    return true;
}

void AttachScheme(Veltrane::SolidSurface& surface, const Veltrane::ColorMapParameters& parameters, const CString& gridName)
{
    const Veltrane::GridColorScheme scheme(parameters, gridName);
    surface.SetColorSchemeWrapper(Veltrane::ColorSchemeWrapper(scheme), true);
}

} // namespace GridColoring
} // namespace Veltrane_Commands
