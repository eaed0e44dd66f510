/*
 * Moves the display extent of isosurfaces so that its middle lies at the centre of the box around
 * the target objects. Do collects targets and isosurfaces separately, each from the selection or,
 * where none of that class is selected, from the whole tree. CenterExtent then handles one
 * isosurface at a time against the same targets, either shifting the present extent or building
 * one of the given size on grid nodes.
 */
#include "document/CmdIsosurfaceCenter.h"

#include <algorithm>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::DescendentIterator;
using Veltrane::Geometric;
using Veltrane::IsosurfaceObject;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;
using Veltrane::VolumeGrid;

namespace {

// The selected objects of a class, or every object of it when none is selected.
void SelectedOrAll(const TreeRoot* root, uint16_t type, OrdCollection& out)
{
    // One selected object of the class is enough to leave the unselected ones out.
    if (root->GetNumSelected(type, 0, true) > 0) {
        root->GetSelectionSet(out, type, 0, true);
        return;
    }
    DescendentIterator all(root, type);
    while (Object* object = all.GetNext()) out.Add(object);
}

// Whether a target gives the box a position: containers (sub-units, chains, molecules) do not.
bool ContributesPosition(const Object* object)
{
    namespace Types = Veltrane::ClassTypes;
    // If the targets are containers alone, no position is found and CenterExtent leaves the extent
    // unchanged.
    return object && object->IsA(Types::Geometric) && !object->IsA(Types::SubUnit) && !object->IsA(Types::Chain) &&
           !object->IsA(Types::Molecule);
}

// The grid node at or below a point (grid coordinates), kept inside the grid.
Point3d SnapToNode(const VolumeGrid& grid, const Point3d& point)
{
    int index[3];
    grid.PointToIndices(point, index[0], index[1], index[2]);
    // With 10 nodes on an axis, index 12 becomes 9 and -3 becomes 0. The inner max keeps the upper
    // bound at 0 for an axis without nodes, since std::clamp needs a lower bound no greater than
    // the upper one.
    for (int axis = 0; axis < 3; ++axis) index[axis] = std::clamp(index[axis], 0, std::max(grid.GetNumNodes(axis) - 1, 0));
    return grid.GetNodePosition(index[0], index[1], index[2]);
}

} // namespace

CmdIsosurfaceCenter::CmdIsosurfaceCenter(bool densityMapsOnly) : densityMapsOnly_(densityMapsOnly) {}

CmdIsosurfaceCenter::CmdIsosurfaceCenter(const Point3d& size) : sizeGiven_(true), size_(size) {}

CmdIsosurfaceCenter::CmdIsosurfaceCenter(const CmdIsosurfaceCenter& other) = default;

CmdIsosurfaceCenter::~CmdIsosurfaceCenter() = default;

CmdIsosurfaceCenter& CmdIsosurfaceCenter::operator=(const CmdIsosurfaceCenter& other)
{
    Command::operator=(other);
    return *this;
}

CmdIsosurfaceCenter* CmdIsosurfaceCenter::Create(const char*) { return new CmdIsosurfaceCenter(); }

Command::UpdateHint CmdIsosurfaceCenter::GetUpdateHint() const { return HintContent; }

bool CmdIsosurfaceCenter::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (!root->CheckTypeExists(Geometric::classType, 1, TreeRoot::NoLimit, 0)) return false;
    if (!root->CheckTypeExists(IsosurfaceObject::classType, 1, TreeRoot::NoLimit, 0)) return false;
    // With nothing selected the command applies to everything; otherwise the selection must
    // include a geometric object or an isosurface.
    return !root->CheckAnySelected(1, TreeRoot::NoLimit, 0) || root->GetSelectionCount(Geometric::classType, 0) >= 1 ||
           root->GetSelectionCount(IsosurfaceObject::classType, 0) >= 1;
}

Command* CmdIsosurfaceCenter::Copy() const { return new CmdIsosurfaceCenter(*this); }

CString CmdIsosurfaceCenter::GetName() const { return "Center Isosurface"; }

bool CmdIsosurfaceCenter::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const uint16_t isosurfaceType = densityMapsOnly_ ? Veltrane::DensityMap::classType : IsosurfaceObject::classType;
    OrdCollection targets, isosurfaces;
    SelectedOrAll(root, Geometric::classType, targets);
    SelectedOrAll(root, isosurfaceType, isosurfaces);
    // True is returned even when no isosurface was found or moved.
    for (int i = 0, n = isosurfaces.GetSize(); i < n; ++i)
        CenterExtent(static_cast<IsosurfaceObject*>(isosurfaces.GetAt(i)), root, targets);
    return true;
}

void CmdIsosurfaceCenter::CenterExtent(IsosurfaceObject* isosurface, TreeRoot*, OrdCollection& targets) const
{
    Point3d extentMin, extentMax;
    isosurface->GetDisplayExtent(extentMin, extentMax);
    const VolumeGrid* grid = isosurface->GetVolume();

    // The box starts inside out, so the first position replaces both corners. Targets at x = 2 and
    // x = 6 give 2 to 6 and a centre of 4; a single target gives its own position.
    Point3d boxMin = Point3d::Largest(), boxMax = Point3d::Smallest();
    bool contributed = false;
    for (int i = 0, n = targets.GetSize(); i < n; ++i) {
        const Object* target = targets.GetAt(i);
        if (!ContributesPosition(target)) continue;
        const Point3d p = static_cast<const Geometric*>(target)->GetXYZ();
        boxMin = Point3d::Min(boxMin, p);
        boxMax = Point3d::Max(boxMax, p);
        contributed = true;
    }
    // Without a position there is no centre to move to.
    if (!contributed) return;

    Point3d centre = (boxMin + boxMax) * 0.5;
    // The box is built in Cartesian coordinates, and only its centre is converted. For a
    // non-orthogonal grid, the extent and size_ below are therefore handled in grid coordinates.
    if (grid && !grid->IsOrthogonal()) centre = grid->CartesianToGrid(centre);

    Point3d newMin, newMax;
    if (sizeGiven_) {
        if (!grid) return;   // no nodes to snap to
        // A centre of 10 and a size of 4 ask for 8 to 12 before snapping. Each corner is snapped
        // and clamped on its own, so the final extent can differ from size_, notably at the grid's
        // edge.
        newMin = SnapToNode(*grid, centre - size_ * 0.5);
        newMax = SnapToNode(*grid, centre + size_ * 0.5);
    } else {
        // Both corners get the same shift, which keeps the size: an extent of 0 to 4 with a centre
        // of 10 shifts by 8 and becomes 8 to 12. This path needs no grid.
        const Point3d shift = centre - (extentMin + extentMax) * 0.5;
        newMin = extentMin + shift;
        newMax = extentMax + shift;
    }
    isosurface->SetDisplayExtent(newMin, newMax);
}

} // namespace Veltrane_Commands
