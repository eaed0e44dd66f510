#pragma once
// Colouring by a volume grid, shared by the isosurface and surface display styles and the
// surface command.
#include "platform/graphics/ColorMap.h"
#include "platform/mfc/CString.h"

namespace Veltrane {
class ColorMapParameters;
class Object;
class SolidSurface;
class VolumeWrapper;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdDisplayStyle;

namespace GridColoring {

// Gives the style the colour-map parameters, then the grid scheme's name.
void UseGridScheme(CmdDisplayStyle& style, const Veltrane::ColorMapParameters& parameters);
// The grid's range over a red, white and blue ramp.
void FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map);
// The same from the grid named `gridName` under `object`; the map stays as it is when there is
// no such grid.
void FillColorMap(const Veltrane::Object* object, const CString& gridName, GraphicsCore::ColorMap& map);
// Whether a grid named `gridName` lies under `root`; when it does and no map was given, `map`
// is filled from it.
bool PrepareColorMap(const Veltrane::Object* root, const CString& gridName, bool mapGiven, GraphicsCore::ColorMap& map);
// Gives the surface the grid scheme of `gridName`; the surface samples the grid of that name
// whenever it works out its colours.
void AttachScheme(Veltrane::SolidSurface& surface, const Veltrane::ColorMapParameters& parameters, const CString& gridName);

} // namespace GridColoring

} // namespace Veltrane_Commands
