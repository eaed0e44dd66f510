/*
 * Finds the finite range of one grid component in a first pass, then counts its values into equal
 * bins in a second, since the bin width depends on the finished range.
 */
#include "styles/VolumeHistogram.h"

#include <algorithm>
#include <cmath>

namespace Veltrane_Commands {

void GetVolumeHistogram(const Geometry::NComponentVolume<float>& volume, int component, float& minimum, float& maximum,
                        int binCount, Common::LegacyArray<int>& counts)
{
    const size_t n = volume.GetPointCount();
    if (n == 0 || component < 0 || component >= volume.GetNumComponents()) return;
    const std::vector<float>& values = volume.GetComponent(component);
    const size_t count = std::min(n, values.size());

    bool anyFinite = false;
    float low = 0.0f, high = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float v = values[i];
        if (!std::isfinite(v)) continue;
        // The first finite value sets both ends, so the starting zeros never enter the range.
        if (!anyFinite || v <= low) low = v;
        if (!anyFinite || v >= high) high = v;
        anyFinite = true;
    }
    if (anyFinite) minimum = low, maximum = high;
    if (binCount < 1) return;
    counts.Resize(binCount);
    for (int& c : counts) c = 0;
    if (!anyFinite) return;

    // Worked in double, because the difference of two large floats could overflow a float.
    const double width = (double(maximum) - double(minimum)) / binCount;
    if (!(width > 0.0)) return;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) continue;
        const double position = (double(values[i]) - double(minimum)) / width;
        // Clamped before the conversion to int. With range 0 to 10 and 5 bins the width is 2: 3
        // gives position 1.5 and bin 1, while 10 gives position 5 and is held to bin 4.
        const int bin = position >= double(binCount - 1) ? binCount - 1 : position <= 0.0 ? 0 : int(position);
        ++counts[bin];
    }
}

} // namespace Veltrane_Commands
