#include "platform/model/conformations/Conformer.h"

#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {
const Molecule* MoleculeOf(const Object* object)
{
    for (const Object* o = object ? object->GetParent() : nullptr; o; o = o->GetParent())
        if (o->IsA(ClassTypes::Molecule)) return static_cast<const Molecule*>(o);
    return nullptr;
}

template <class Contains>
ConformerModel* FindModel(const Object* object, Contains contains)
{
    const Molecule* molecule = MoleculeOf(object);
    if (!molecule) return nullptr;
    for (TreeNode* child : molecule->GetChildren())
        if (ConformerModel* model = ModelCast<ConformerModel>(child); model && contains(*model, object)) return model;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- ConformerModel

ConformerModel::ConformerModel(Molecule* parent, const BaseCollection& atoms, const BaseCollection& bonds)
    : TreeNode(parent)
{
    for (int i = 0, n = atoms.GetSize(); i < n; ++i) {
        const Object* o = atoms.GetAt(i);
        if (!o || !o->IsA(ClassTypes::Atom) || MoleculeOf(o) != parent) continue;
        if (atomNumbers_.insert(o->GetOID()).second) atoms_.Add(o);
    }
    for (int i = 0, n = bonds.GetSize(); i < n; ++i) {
        const Object* o = bonds.GetAt(i);
        if (!o || !o->IsA(ClassTypes::Bond) || MoleculeOf(o) != parent) continue;
        if (bondNumbers_.insert(o->GetOID()).second) bonds_.Add(o);
    }
}

ConformerModel* ConformerModel::GetConformerModel(const Conformer* conformer)
{
    return conformer ? conformer->GetConformerModel() : nullptr;
}

Conformer* ConformerModel::CreateNewConformer() { return new Conformer(this); }

int ConformerModel::GetNumConformers() const { return GetNumChildren(ClassTypes::Conformer); }

Conformer* ConformerModel::GetConformer(int index) const
{
    for (TreeNode* child : GetChildren())
        if (Conformer* c = ModelCast<Conformer>(child); c && index-- == 0) return c;
    return nullptr;
}

Conformer* ConformerModel::GetActiveConformer() const
{
    Conformer* first = nullptr;
    for (TreeNode* child : GetChildren())
        if (Conformer* c = ModelCast<Conformer>(child)) {
            if (c->GetOID() == active_) return c;
            if (!first) first = c;
        }
    return first;
}

void ConformerModel::SetActiveConformer(const Conformer* conformer)
{
    if (conformer && conformer->GetParent() == this) active_ = conformer->GetOID();
}

bool ConformerModel::ContainsAtom(const Object* atom) const { return atom && atomNumbers_.count(atom->GetOID()); }
bool ConformerModel::ContainsBond(const Object* bond) const { return bond && bondNumbers_.count(bond->GetOID()); }

void ConformerModel::GetAtoms(BaseCollection& out) const { atoms_.GetObjects(GetRoot(), out); }
void ConformerModel::GetBonds(BaseCollection& out) const { bonds_.GetObjects(GetRoot(), out); }

ConformerModel* ConformerModel::FindModelOfAtom(const Object* atom)
{
    return FindModel(atom, [](const ConformerModel& m, const Object* o) { return m.ContainsAtom(o); });
}

ConformerModel* ConformerModel::FindModelOfBond(const Object* bond)
{
    return FindModel(bond, [](const ConformerModel& m, const Object* o) { return m.ContainsBond(o); });
}

// ---------------------------------------------------------------- Conformer

Conformer::Conformer(ConformerModel* parent) : TreeNode(parent)
{
    if (!parent) return;
    OrdCollection atoms;
    parent->GetAtoms(atoms);
    positions_.reserve(size_t(atoms.GetSize()));
    for (const Object* a : atoms) positions_.push_back(static_cast<const Atom*>(a)->GetXYZ());
}

ConformerModel* Conformer::GetConformerModel() const { return ModelCast<ConformerModel>(GetParent()); }

void Conformer::GetConformerAtomSet(BaseCollection& out) const
{
    if (const ConformerModel* model = GetConformerModel()) model->GetAtoms(out);
}

void Conformer::GetConformerBondSet(BaseCollection& out) const
{
    if (const ConformerModel* model = GetConformerModel()) model->GetBonds(out);
}

void Conformer::SetPosition(int index, const Geometry::Point3d& p)
{
    if (index >= 0 && size_t(index) < positions_.size()) positions_[size_t(index)] = p;
}

void Conformer::MakeActive()
{
    ConformerModel* model = GetConformerModel();
    if (!model) return;
    model->SetActiveConformer(this);
    for (int i = 0, n = model->atoms_.GetSize(); i < n && size_t(i) < positions_.size(); ++i)
        if (Atom* atom = ModelCast<Atom>(GetObjectFromOIVArray(GetRoot(), model->atoms_, i))) atom->SetXYZ(positions_[size_t(i)]);
}

Conformer* Conformer::FindAtomConformer(const Object* atom)
{
    const ConformerModel* model = ConformerModel::FindModelOfAtom(atom);
    return model ? model->GetActiveConformer() : nullptr;
}

Conformer* Conformer::FindBondConformer(const Object* bond)
{
    const ConformerModel* model = ConformerModel::FindModelOfBond(bond);
    return model ? model->GetActiveConformer() : nullptr;
}

// ---------------------------------------------------------------- Bondable, Bond

bool Bondable::HasConformers() const { return Conformer::FindAtomConformer(this) != nullptr; }

bool Bond::HasConformers() const { return Conformer::FindBondConformer(this) != nullptr; }

} // namespace Veltrane
