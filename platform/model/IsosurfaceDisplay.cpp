/*
 * Keeps drawing settings outside the isosurface objects, in one table keyed by object number:
 * writers take a reference that creates the entry, readers get a copy.
 */
#include "platform/model/IsosurfaceDisplay.h"

#include <unordered_map>

namespace Veltrane {

namespace {

std::unordered_map<uint32_t, IsosurfaceDisplay>& Settings()
{
    static std::unordered_map<uint32_t, IsosurfaceDisplay> settings;
    return settings;
}

} // namespace

bool VolumetricDisplayProperties::operator==(const VolumetricDisplayProperties& other) const
{
    return value1 == other.value1 && value2 == other.value2 && flag == other.flag && colors == other.colors &&
           transparencyLevel == other.transparencyLevel && switches == other.switches;
}

// Indexing inserts a default entry when the number is new; the reference stays valid as later
// entries are added.
IsosurfaceDisplay& IsosurfaceDisplay::Of(const IsosurfaceObject& isosurface) { return Settings()[isosurface.GetOID()]; }

IsosurfaceDisplay IsosurfaceDisplay::Get(const IsosurfaceObject& isosurface)
{
    const auto it = Settings().find(isosurface.GetOID());
    return it == Settings().end() ? IsosurfaceDisplay() : it->second;
}

} // namespace Veltrane
