#include "platform/model/conformations/Conformation.h"

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

// ---------------------------------------------------------------- ConformationBase

void ConformationBase::GetConformationList(OrdCollection& out) const
{
    const Object* reference = GetReference();
    const TreeRoot* root = GetRoot();
    if (!reference || !root) return;
    for (ConformationBase* c : Descendants<ConformationBase>(root))
        if (c->GetReference() == reference) out.Add(c);
}

Object* ConformationBase::RealizeConformation()
{
    MakeActive();
    return GetReference();
}

// ---------------------------------------------------------------- Conformation

Conformation::Conformation(Molecule* molecule, bool copyCoordinates) : ConformationBase(molecule), reference_(molecule)
{
    if (!molecule) return;
    for (const Atom* atom : Descendants<Atom>(molecule)) {
        const Geometry::Point3d p = copyCoordinates ? atom->GetXYZ() : Geometry::Point3d();
        xyz_.insert(xyz_.end(), {float(p.x), float(p.y), float(p.z)});
    }
}

Conformation::Conformation(Molecule* molecule, std::vector<float>&& xyz)
    : ConformationBase(molecule), reference_(molecule), xyz_(std::move(xyz))
{
    xyz_.resize(xyz_.size() / 3 * 3);
}

Object* Conformation::GetReference() const
{
    const TreeRoot* root = GetRoot();
    return root ? reference_.GetObjectA(root) : nullptr;
}

Geometry::Point3d Conformation::GetPosition(int index) const
{
    if (index < 0 || index >= GetNumPositions()) return {};
    const float* p = &xyz_[size_t(index) * 3];
    return {p[0], p[1], p[2]};
}

void Conformation::SetPosition(int index, const Geometry::Point3d& p)
{
    if (index < 0 || index >= GetNumPositions()) return;
    float* q = &xyz_[size_t(index) * 3];
    q[0] = float(p.x);
    q[1] = float(p.y);
    q[2] = float(p.z);
}

bool Conformation::SetPackedPositions(std::vector<float>&& xyz)
{
    if (xyz.size() != xyz_.size()) return false;
    xyz_ = std::move(xyz);
    return true;
}

void Conformation::MakeActive()
{
    Object* reference = GetReference();
    if (!reference || !reference->IsA(ClassTypes::Molecule)) return;
    auto* molecule = static_cast<Molecule*>(reference);
    const size_t n = xyz_.size() / 3;
    size_t i = 0;
    for (Atom* atom : Descendants<Atom>(molecule)) {
        if (i == n) break;
        const float* p = &xyz_[i++ * 3];
        atom->SetXYZ({p[0], p[1], p[2]});
    }
    for (TreeNode* child : molecule->GetChildren())
        if (Conformation* other = ModelCast<Conformation>(child)) other->active_ = false;
    active_ = true;
}

} // namespace Veltrane
