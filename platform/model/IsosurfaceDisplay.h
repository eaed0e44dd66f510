#pragma once
// The drawing settings of isosurfaces: line width, transparency, isovalue, boundary, back-side
// colour and the volumetric display properties. They are kept beside each IsosurfaceObject,
// looked up by the object's number (process-wide and never reused), and read as the defaults
// below until first written.
#include <vector>

#include "platform/common/Color.h"
#include "platform/model/Surfaces.h"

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

    // The settings of an isosurface, made with the defaults on first use.
    static IsosurfaceDisplay& Of(const IsosurfaceObject& isosurface);
    // The settings as they stand (the defaults when never written); makes nothing.
    static IsosurfaceDisplay Get(const IsosurfaceObject& isosurface);
};

} // namespace Veltrane
