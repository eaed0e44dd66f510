#pragma once
// The value histogram of one component of a volume grid, shared by the isosurface and surface
// styles and the surface command.
#include "platform/common/LegacyArray.h"
#include "platform/geometry/NComponentVolume.h"

namespace Veltrane_Commands {

// Sets `minimum` and `maximum` to the smallest and largest value of `component` over the grid's
// points and counts the values in `binCount` bins of equal width between them (a value falls into
// bin int((v - minimum) / width), at most the last bin, so the maximum lands in the last bin).
// A grid without points, or a component the grid does not have, changes nothing. Values that are
// not finite numbers are left out of the minimum, the maximum and the counts; with no finite value
// minimum and maximum stay as they were. A bin count below 1 leaves the counts untouched; a range
// of width 0 leaves every count 0.
void GetVolumeHistogram(const Geometry::NComponentVolume<float>& volume, int component, float& minimum, float& maximum,
                        int binCount, Common::LegacyArray<int>& counts);

} // namespace Veltrane_Commands
