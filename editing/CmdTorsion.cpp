/*
 * Turns a set of objects about an axis in place and keeps the look-up between runs, so that a
 * repeated run is cheap. Do asks Resolve for the targets, rotates atom positions through raw
 * pointers and other objects through their accessors, then runs the merged drop-torsion copy if
 * there is one. The raw pointers hold only while the root id and the global shape generation both
 * match, so each run has to pass through Resolve before it touches them.
 */
#include "editing/CmdTorsion.h"

#include <algorithm>

#include "framework/detail/CommandSupport.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

IMPLEMENT_DYNAMIC(CmdTorsion, Command)

CmdTorsion::CmdTorsion(const Geometry::Point3d& first, const Geometry::Point3d& second,
                       const Veltrane::OIV::Array& objects, double angle)
    : first_(first), second_(second), objects_(objects), angle_(angle)
{
}

// A copy resolves its objects itself.
CmdTorsion::CmdTorsion(const CmdTorsion& other)
    : Command(other), first_(other.first_), second_(other.second_), objects_(other.objects_), angle_(other.angle_),
      dropTorsion_(other.dropTorsion_ ? other.dropTorsion_->Copy() : nullptr)
{
}

CmdTorsion& CmdTorsion::operator=(const CmdTorsion& other)
{
    if (this == &other) return *this;
    first_ = other.first_;
    second_ = other.second_;
    objects_ = other.objects_;
    angle_ = other.angle_;
    // The other command's resolved pointers are not taken over. With both lists empty and the root
    // id at 0, the next run looks up the newly assigned objects.
    positions_.clear();
    others_.clear();
    resolvedRoot_ = 0;
    // The copy is made before the delete, so dropTorsion_ does not dangle if Copy throws.
    Command* drop = other.dropTorsion_ ? other.dropTorsion_->Copy() : nullptr;
    delete dropTorsion_;
    dropTorsion_ = drop;
    return *this;
}

CmdTorsion::~CmdTorsion() { delete dropTorsion_; }

bool CmdTorsion::CanMerge(const Command* other) const
{
    return other && (other->IsKindOf(RUNTIME_CLASS(CmdTorsion)) || other->IsKindOf(RUNTIME_CLASS(CmdDropTorsion)));
}

bool CmdTorsion::Merge(const Command* other)
{
    if (!other) return false;
    if (other->IsKindOf(RUNTIME_CLASS(CmdDropTorsion))) {
        // The first drop torsion is kept; a later one is accepted but changes nothing. MergeCopy
        // is needed here because a plain copy of an unmerged command does nothing when run.
        if (!dropTorsion_) dropTorsion_ = static_cast<const CmdDropTorsion*>(other)->MergeCopy();
        return true;
    }
    if (other->IsKindOf(RUNTIME_CLASS(CmdTorsion))) {
        // Steps of 10 and 15 degrees become one turn of 25. The axis and the objects stay those of
        // this command.
        angle_ += static_cast<const CmdTorsion*>(other)->angle_;
        return true;
    }
    return false;
}

Command* CmdTorsion::Copy() const { return new CmdTorsion(*this); }

CString CmdTorsion::GetName() const { return "Torsion"; }

bool CmdTorsion::Resolve(const Veltrane::TreeRoot* root)
{
    const uint64_t shape = Veltrane::TreeNode::GetShapeGeneration();
    // A null root never counts as a repeat. The true result also tells Do that the list is being
    // reused, which is when sorting it pays.
    if (root && root->GetOID() == resolvedRoot_ && shape == resolvedShape_) return true;
    positions_.clear();
    others_.clear();
    std::vector<Veltrane::Object*> found;
    objects_.Resolve(root, found);
    positions_.reserve(found.size());
    // The class test reads each object: fetch a few ahead.
    constexpr size_t ahead = 24;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + ahead < found.size() && found[i + ahead]) __builtin_prefetch(found[i + ahead]);
        auto* object = ModelCast<Veltrane::Geometric>(found[i]);
        if (!object) continue;
        if (object->IsA(Veltrane::Bondable::classType))
            positions_.push_back(static_cast<Veltrane::Bondable*>(object)->GetStoredXYZ());
        else
            others_.push_back(object);
    }
    // std::less gives pointers into separate objects a total order, which a bare < does not
    // promise. A list found in order here is not sorted later.
    inMemoryOrder_ = std::is_sorted(positions_.begin(), positions_.end(), std::less<>());
    resolvedRoot_ = root ? root->GetOID() : 0;
    resolvedShape_ = shape;
    return false;
}

bool CmdTorsion::Do(ChemDoc* doc)
{
    // A zero angle returns before the drop torsion as well, so such a run makes no monitor.
    if (angle_ == 0.0) return true;
    Geometry::Matrix4x4 rotation;
    rotation.SetRotation(first_, second_, angle_);
    // A run that reuses the resolved positions puts them in memory order once (a drag runs
    // many times); a single run does not pay for the sort.
    if (Resolve(detail::RootOf(doc)) && !inMemoryOrder_) {
        std::sort(positions_.begin(), positions_.end(), std::less<>());
        inMemoryOrder_ = true;
    }
    // The positions lie far apart (one per atom object): fetch a few ahead of the rotation, both
    // cache lines where a position straddles two.
    constexpr size_t ahead = 24;
    const size_t n = positions_.size();
    Geometry::Point3d* const* p = positions_.data();
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            __builtin_prefetch(p[i + ahead], 1);
            __builtin_prefetch(reinterpret_cast<const char*>(p[i + ahead]) + sizeof(Geometry::Point3d) - 1, 1);
        }
        *p[i] = rotation.Transform(*p[i]);
    }
    for (Veltrane::Geometric* object : others_) object->SetXYZ(rotation.Transform(object->GetXYZ()));
    // The monitor is made after the rotation, on the turned coordinates. Its creation advances the
    // shape generation, so the next run resolves again.
    if (dropTorsion_) dropTorsion_->Do(doc);
    return true;
}

IMPLEMENT_DYNAMIC(CmdDropTorsion, Command)

CmdDropTorsion::CmdDropTorsion(const Veltrane::DihedralMonitor& monitor) : parent_(monitor.GetParent())
{
    for (int i = 0; i < monitor.GetNumItemsMonitoring(); ++i) objects_.Add(monitor.GetItem(i));
}

CmdDropTorsion::~CmdDropTorsion() = default;

CmdDropTorsion* CmdDropTorsion::MergeCopy() const
{
    auto* copy = new CmdDropTorsion(*this);
    copy->merged_ = true;
    return copy;
}

Command* CmdDropTorsion::Copy() const { return new CmdDropTorsion(*this); }

CString CmdDropTorsion::GetName() const { return "Torsion"; }

bool CmdDropTorsion::Do(ChemDoc* doc)
{
    if (!merged_) return true;
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    Veltrane::OrdCollection objects;
    Veltrane::Object* parent = parent_.GetObjectA(root);
    // A partial match makes no monitor: with four references and three found, the run changes
    // nothing and still succeeds.
    if (!parent || objects_.GetObjects(root, objects) != objects_.GetSize()) return true;
    new Veltrane::DihedralMonitor(parent, objects);
    return true;
}

} // namespace Veltrane_Commands
