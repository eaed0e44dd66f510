#include "platform/model/surfaces/Surfaces.h"

namespace Veltrane {

IsosurfaceObject::IsosurfaceObject(TreeNode* parent, std::shared_ptr<VolumeGrid> volume)
    : TreeNode(parent), volume_(std::move(volume))
{
    ResetDisplayExtent();
}

void IsosurfaceObject::GetDisplayExtent(Geometry::Point3d& min, Geometry::Point3d& max) const
{
    min = extentMin_;
    max = extentMax_;
}

void IsosurfaceObject::SetDisplayExtent(const Geometry::Point3d& min, const Geometry::Point3d& max)
{
    extentMin_ = min;
    extentMax_ = max;
}

void IsosurfaceObject::ResetDisplayExtent()
{
    if (volume_)
        volume_->GetBounds(extentMin_, extentMax_);
    else
        extentMin_ = extentMax_ = Geometry::Point3d();
}

} // namespace Veltrane
