#include "editing/CmdTorsion.h"

#include "framework/detail/CommandSupport.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"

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
    resolved_.clear();
    resolvedRoot_ = 0;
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
        if (!dropTorsion_) dropTorsion_ = static_cast<const CmdDropTorsion*>(other)->MergeCopy();
        return true;
    }
    if (other->IsKindOf(RUNTIME_CLASS(CmdTorsion))) {
        angle_ += static_cast<const CmdTorsion*>(other)->angle_;
        return true;
    }
    return false;
}

Command* CmdTorsion::Copy() const { return new CmdTorsion(*this); }

CString CmdTorsion::GetName() const { return "Torsion"; }

const std::vector<Veltrane::Geometric*>& CmdTorsion::Resolve(const Veltrane::TreeRoot* root)
{
    const uint64_t shape = Veltrane::TreeNode::GetShapeGeneration();
    if (root && root->GetOID() == resolvedRoot_ && shape == resolvedShape_) return resolved_;
    resolved_.clear();
    resolved_.reserve(size_t(objects_.GetSize()));
    for (const Veltrane::OIV& ref : objects_)
        if (auto* object = ModelCast<Veltrane::Geometric>(ref.GetObjectA(root))) resolved_.push_back(object);
    resolvedRoot_ = root ? root->GetOID() : 0;
    resolvedShape_ = shape;
    return resolved_;
}

bool CmdTorsion::Do(ChemDoc* doc)
{
    if (angle_ == 0.0) return true;
    Geometry::Matrix4x4 rotation;
    rotation.SetRotation(first_, second_, angle_);
    for (Veltrane::Geometric* object : Resolve(detail::RootOf(doc))) object->SetXYZ(rotation.Transform(object->GetXYZ()));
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
    if (!parent || objects_.GetObjects(root, objects) != objects_.GetSize()) return true;
    new Veltrane::DihedralMonitor(parent, objects);
    return true;
}

} // namespace Veltrane_Commands
