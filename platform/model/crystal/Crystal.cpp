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
