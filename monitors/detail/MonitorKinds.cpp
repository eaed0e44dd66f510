/*
 * Turns a set of picked objects into a labelled geometry monitor. Each kind is a constant row of
 * limits and function pointers, so MakeMonitor can run one sequence for all kinds: test the
 * objects, find the parent, construct, label. The numbers come from static counters that the rows
 * point to, so they are not kept per document.
 */
#include "monitors/detail/MonitorKinds.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands::detail {

using Veltrane::BaseCollection;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Numbers of the next monitor of each kind.
int32_t distanceCounter = 1;
int32_t angleCounter = 1;
int32_t dihedralCounter = 1;
int32_t torsionCounter = 1;

// The common ancestor of the points the items give (atoms, bond ends).
template <bool (*Extract)(const BaseCollection&, BaseCollection&)>
Object* CommonAncestorOfPoints(const BaseCollection& items)
{
    OrdCollection points;
    Extract(items, points);
    return points.FindCommonAncestor();
}

// Fixes the third argument of ExtractObjects, which gives the two-parameter signature
// CommonAncestorOfPoints needs.
bool DistancePoints(const BaseCollection& items, BaseCollection& out)
{
    return Veltrane::GeometryMonitor::ExtractObjects(items, out, 0);
}

// Shared by the dihedral and torsion rows; the parent follows DihedralMonitor's own rule instead
// of the common ancestor of the points.
Object* DihedralParent(const BaseCollection& items)
{
    OrdCollection points;
    Veltrane::DihedralMonitor::ExtractObjects(items, points);
    return Veltrane::DihedralMonitor::ExtractParent(points);
}

// A constructor has no address, so this wrapper supplies one for the row's make pointer.
template <class M>
Veltrane::Monitor* Make(TreeNode* parent, const BaseCollection& items)
{
    return new M(parent, items);
}

} // namespace

const MonitorKind kDistanceMonitor = {
    "Distance Monitor", "Distance", &distanceCounter, 1, 2, &Veltrane::DistanceMonitor::CanCreate,
    &CommonAncestorOfPoints<&DistancePoints>, &Make<Veltrane::DistanceMonitor>};
const MonitorKind kAngleMonitor = {
    "Angle Monitor", "Angle", &angleCounter, 2, 3, &Veltrane::AngleMonitor::CanCreate,
    &CommonAncestorOfPoints<&Veltrane::AngleMonitor::ExtractObjects>, &Make<Veltrane::AngleMonitor>};
const MonitorKind kDihedralMonitor = {
    "Dihedral Monitor", "Dihedral", &dihedralCounter, 3, 4, &Veltrane::DihedralMonitor::CanCreate,
    &DihedralParent, &Make<Veltrane::DihedralMonitor>};
const MonitorKind kTorsionMonitor = {
    "Torsion Monitor", "Torsion", &torsionCounter, 3, 4, &Veltrane::TorsionMonitor::CanCreate,
    &DihedralParent, &Make<Veltrane::TorsionMonitor>};

void CollectVisibleSelection(const TreeRoot& root, OrdCollection& out)
{
    root.CollectObjects(out, Veltrane::FilterVisibleSelection(2, Veltrane::Filter::Pass), false);
}

Veltrane::Monitor* MakeMonitor(const MonitorKind& kind, const OrdCollection& objects, CString& name)
{
    if (!kind.canCreate(objects)) return nullptr;
    TreeNode* parent = ModelCast<TreeNode>(kind.parentOf(objects));
    // Leaving before make and the label step means a failed call uses up no number.
    if (!parent) return nullptr;
    Veltrane::Monitor* monitor = kind.make(parent, objects);
    // A given name leaves the counter alone. With an empty name and the distance counter at 3, the
    // label is "Distance3" and the counter becomes 4.
    if (name.IsEmpty()) {
        name.Format("%s%d", kind.labelPrefix, int(*kind.counter));
        ++*kind.counter;
    }
    monitor->SetLabel(name);
    return monitor;
}

} // namespace Veltrane_Commands::detail
