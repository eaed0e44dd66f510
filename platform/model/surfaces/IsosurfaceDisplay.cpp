/*
 * Two sets of volumetric settings are equal only when all six fields match, with floats compared
 * exactly, without tolerance.
 */
#include "platform/model/surfaces/IsosurfaceDisplay.h"

namespace Veltrane {

bool VolumetricDisplayProperties::operator==(const VolumetricDisplayProperties& other) const
{
    return value1 == other.value1 && value2 == other.value2 && flag == other.flag && colors == other.colors &&
           transparencyLevel == other.transparencyLevel && switches == other.switches;
}

} // namespace Veltrane
