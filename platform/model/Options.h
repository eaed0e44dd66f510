/*
 * Holds display settings with their defaults; the defaulted comparison covers every field, so a
 * member added later joins it by itself.
 */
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
    bool operator==(const DataModelOptions&) const = default;
};

} // namespace Veltrane
