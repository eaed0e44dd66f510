/*
 * Reads component 0 of a grid at a Cartesian point and finds grids through the labels of the
 * isosurfaces drawn from them. Both label lookups share one tree walk, which skips isosurfaces
 * without a grid and ends as soon as the callback returns false. Wrappers share ownership, so a
 * found grid outlives its isosurface.
 */
#include "platform/model/surfaces/VolumeWrapper.h"

#include <algorithm>
#include <cmath>

#include "platform/model/core/Iterators.h"

namespace Veltrane {

namespace {

// The isosurfaces with a grid at or below `root`, in tree order, the root first.
template <class Fn>
void ForEachGridIsosurface(const Object* root, Fn fn)
{
    if (!root) return;
    auto visit = [&](const Object* o) {
        const auto* iso = static_cast<const IsosurfaceObject*>(o);
        return iso->GetVolume() ? fn(*iso) : true;
    };
    if (root->IsA(IsosurfaceObject::classType) && !visit(root)) return;
    DescendentIterator it(root, IsosurfaceObject::classType);
    while (const Object* o = it.GetNext())
        if (!visit(o)) return;
}

} // namespace

bool VolumeWrapper::Sample(const Geometry::Point3d& point, double& value) const
{
    if (!volume_ || volume_->GetPointCount() == 0) return false;
    const VolumeGrid& v = *volume_;
    const Geometry::Point3d q = v.CartesianToGrid(point) - v.GetOrigin();
    double f[3];
    int base[3];
    for (int a = 0; a < 3; ++a) {
        f[a] = q[a] / v.GetSpacing()[a];
        const int last = v.GetNumNodes(a) - 1;
        if (!(f[a] >= 0.0 && f[a] <= double(last))) return false;  // also NaN
        // The cell starts at most one node before the last, so a point on the far face still has
        // an upper neighbour: with 5 nodes, 4.0 becomes base 3 and fraction 1.
        base[a] = last == 0 ? 0 : std::min(int(f[a]), last - 1);
        f[a] -= base[a];
    }
    double sum = 0.0;
    for (int c = 0; c < 8; ++c) {
        const int dx = c & 1, dy = c >> 1 & 1, dz = c >> 2 & 1;
        const double w = (dx ? f[0] : 1 - f[0]) * (dy ? f[1] : 1 - f[1]) * (dz ? f[2] : 1 - f[2]);
        // Besides saving work, this keeps an axis with a single node from reading the neighbour it
        // lacks, as the fraction there is 0.
        if (w == 0.0) continue;
        sum += w * double(v.GetValue(base[0] + dx, base[1] + dy, base[2] + dz));
    }
    // A NaN or infinite node that carries weight makes the sum non-finite, which counts as no
    // value.
    if (!std::isfinite(sum)) return false;
    value = sum;
    return true;
}

namespace VolumeGrids {

bool FindNamedGrid(const Object* searchRoot, const CString& name, VolumeWrapper& grid)
{
    bool found = false;
    ForEachGridIsosurface(searchRoot, [&](const IsosurfaceObject& iso) {
        if (iso.GetLabel() != name) return true;
        grid = VolumeWrapper(iso.GetSharedVolume());
        found = true;
        return false;
    });
    return found;
}

void GetGridNameList(const Object* searchRoot, CStringArray& names)
{
    ForEachGridIsosurface(searchRoot, [&](const IsosurfaceObject& iso) {
        if (!iso.GetLabel().IsEmpty()) names.Add(iso.GetLabel());
        return true;
    });
}

} // namespace VolumeGrids

} // namespace Veltrane
