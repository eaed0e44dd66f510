#include "platform/model/crystal/Crystal.h"

namespace Veltrane {

void SymmetryMap::MarkDirty(bool updateNow)
{
    dirty_ = true;
    if (updateNow) Update();
}

void Cell3d::EnableSymmetryMap(bool on)
{
    if (on && !symmetryMap_) symmetryMap_ = std::make_unique<SymmetryMap>();
    symmetryMapEnabled_ = on;
}

} // namespace Veltrane

namespace Veltrane {

void Cell3d::MarkImage(const Object* object, uint8_t kinds)
{
    if (!object) return;
    if (kinds == ImageNone)
        images_.erase(object->GetOID());
    else
        images_[object->GetOID()] = kinds;
}

uint8_t Cell3d::ImageKind(const Object* object) const
{
    if (!object) return ImageNone;
    const auto it = images_.find(object->GetOID());
    return it == images_.end() ? uint8_t(ImageNone) : it->second;
}

} // namespace Veltrane
