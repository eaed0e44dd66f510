#pragma once
// The drawing settings of an isosurface: line width, transparency, isovalue, boundary, back-side
// colour and the volumetric display properties; each IsosurfaceObject holds one.
#include <vector>

#include "platform/common/Color.h"

namespace Veltrane {

// The six values of the volumetric display, in the order IsosurfaceObject hands them on:
// two values, a switch, a colour ramp, the transparency level and per-component switches.
struct VolumetricDisplayProperties {
    float value1 = 0.0f;
    float value2 = 0.0f;
    bool flag = false;
    Common::ColorArray colors;
    float transparencyLevel = 0.5f;
    std::vector<bool> switches;

    bool operator==(const VolumetricDisplayProperties& other) const;
};

struct IsosurfaceDisplay {
    float lineWidth = 1.0f;
    bool transparent = false;
    float transparencyLevel = 1.0f;
    float isovalue = 1.0f;
    bool boundary = false;
    bool backSideColorEnabled = false;
    Common::Color backSideColor = Common::Color::LightGrey();
    VolumetricDisplayProperties volumetric;
};

} // namespace Veltrane
