#pragma once
#include "platform/common/Color.h"

namespace Veltrane {

// Document options and rendering settings.
struct DataModelOptions {
    Common::Color backgroundColor = Common::Color::Black();
    bool perspective = true;
    bool depthCue = false;
    bool showHydrogens = true;
    bool updateHydrogens = true;
    // ---- Graphics (import) ----
    // The tessellation quality of chains and surfaces: 0 draft, 1 normal, 2 fine.
    int graphicsQuality = 1;
    int GetGraphicsQuality() const { return graphicsQuality; }
    void SetGraphicsQuality(int quality) { graphicsQuality = quality; }
    bool operator==(const DataModelOptions&) const = default;
};

} // namespace Veltrane
