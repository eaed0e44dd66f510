/*
 * Keeps a molecule's coordinates apart from its atoms and writes them back on request. Positions
 * are matched to atoms purely by their order in the tree, so adding, removing or reordering atoms
 * changes which atom a stored position belongs to. GetReference finds the molecule afresh on each
 * call, and MakeActive does nothing when that fails.
 */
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
    // Matches are appended; what `out` already holds stays.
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
    std::vector<Geometry::Point3d> points;
    for (const Atom* atom : Descendants<Atom>(molecule)) points.push_back(copyCoordinates ? atom->GetXYZ() : Geometry::Point3d());
    count_ = points.size();
    // The array deleter is needed because a shared_ptr<float> would otherwise release the block
    // with plain delete. count_ is set first, as SetPosition uses it for its range check and block
    // offsets.
    xyz_ = std::shared_ptr<float>(new float[3 * count_], std::default_delete<float[]>());
    for (size_t i = 0; i < count_; ++i) SetPosition(int(i), points[i]);
}

Conformation::Conformation(Molecule* molecule, std::shared_ptr<float> blocks, size_t count)
    : ConformationBase(molecule), reference_(molecule), xyz_(std::move(blocks)), count_(xyz_ ? count : 0)
{
}

// Flags of other conformations are left alone, so the caller passes `active` as true for at most
// one per molecule.
void Conformation::Restore(std::shared_ptr<float> blocks, size_t count, bool active)
{
    xyz_ = std::move(blocks);
    count_ = xyz_ ? count : 0;
    active_ = active;
}

Object* Conformation::GetReference() const
{
    if (const TreeRoot* root = GetRoot()) return reference_.GetObjectA(root);
    // In a detached tree (a copy being made) the molecule it lies under.
    TreeNode* parent = GetParent();
    return parent && parent->GetOID() == reference_.GetObjectNumber() ? parent : nullptr;
}

Geometry::Point3d Conformation::GetPosition(int index) const
{
    if (index < 0 || index >= GetNumPositions()) return {};
    const size_t i = size_t(index);
    // With 4 atoms, index 1 reads floats 1, 5 and 9.
    return {xyz_.get()[i], xyz_.get()[count_ + i], xyz_.get()[2 * count_ + i]};
}

void Conformation::SetPosition(int index, const Geometry::Point3d& p)
{
    if (index < 0 || index >= GetNumPositions()) return;
    const size_t i = size_t(index);
    xyz_.get()[i] = float(p.x);
    xyz_.get()[count_ + i] = float(p.y);
    xyz_.get()[2 * count_ + i] = float(p.z);
}

void Conformation::MakeActive()
{
    Object* reference = GetReference();
    if (!reference || !reference->IsA(ClassTypes::Molecule)) return;
    auto* molecule = static_cast<Molecule*>(reference);
    size_t i = 0;
    for (Atom* atom : Descendants<Atom>(molecule)) {
        // Atoms beyond the stored count keep their places.
        if (i == count_) break;
        atom->SetXYZ({xyz_.get()[i], xyz_.get()[count_ + i], xyz_.get()[2 * count_ + i]});
        ++i;
    }
    // Siblings are cleared before the flag is set, because this conformation is normally among
    // these children.
    for (TreeNode* child : molecule->GetChildren())
        if (Conformation* other = ModelCast<Conformation>(child)) other->active_ = false;
    active_ = true;
}

} // namespace Veltrane
