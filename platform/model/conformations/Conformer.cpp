/*
 * Keeps alternative coordinate sets for a molecule's atoms and writes a chosen set into them. The
 * model's atoms_ and each conformer's positions_ run in parallel, entry i belonging to entry i, so
 * Add and UpdateChemistry change both together. Members are held by object number and resolved
 * through the tree root, so an entry can outlast its atom until UpdateChemistry drops it. Lookups
 * from an atom or bond climb to its molecule, scan the models below it and end at the active
 * conformer.
 */
#include "platform/model/conformations/Conformer.h"

#include <deque>

#include "platform/model/annotation/Animations.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {
// The climb starts at the parent, so an object is never its own molecule. The nearest enclosing
// molecule wins; null, or an object outside a molecule, gives null.
const Molecule* MoleculeOf(const Object* object)
{
    for (const Object* o = object ? object->GetParent() : nullptr; o; o = o->GetParent())
        if (o->IsA(ClassTypes::Molecule)) return static_cast<const Molecule*>(o);
    return nullptr;
}

// Examines only direct children of the molecule and returns the first model that passes the test,
// so for an atom in two models the earlier child wins.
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
        // The insert fails for a number already present, so a repeated atom gets a single entry
        // and a single index.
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

Conformer* ConformerModel::CreateConformerCopy(const Conformer* conformer)
{
    if (!conformer || conformer->GetParent() != this) return nullptr;
    auto* copy = new Conformer(this);
    copy->positions_ = conformer->positions_;
    return copy;
}

void ConformerModel::ApplyConformerToReference(Conformer* conformer)
{
    // A conformer of another model is ignored, as its positions are indexed by that model's atoms.
    if (conformer && conformer->GetParent() == this) conformer->MakeActive();
}

// Rebuilds the membership lists and leaves every conformer's positions_ alone, so the atoms must
// come in the order the stored coordinates use. Repeats and objects of other classes are dropped.
void ConformerModel::Restore(const BaseCollection& atoms, const BaseCollection& bonds, const Conformer* active)
{
    atoms_.RemoveAll();
    bonds_.RemoveAll();
    atomNumbers_.clear();
    bondNumbers_.clear();
    for (int i = 0, n = atoms.GetSize(); i < n; ++i)
        if (const Object* o = atoms.GetAt(i); o && o->IsA(ClassTypes::Atom) && atomNumbers_.insert(o->GetOID()).second)
            atoms_.Add(o);
    for (int i = 0, n = bonds.GetSize(); i < n; ++i)
        if (const Object* o = bonds.GetAt(i); o && o->IsA(ClassTypes::Bond) && bondNumbers_.insert(o->GetOID()).second)
            bonds_.Add(o);
    active_ = active ? active->GetOID() : 0;
}

std::vector<Geometry::Point3d> Conformer::GetLivePositions() const
{
    std::vector<Geometry::Point3d> out;
    const ConformerModel* model = GetConformerModel();
    if (!model) return out;
    const TreeRoot* root = GetRoot();
    // The index counts entries whose atom is gone, so survivors keep their own coordinates. With
    // atoms A, B, C and B deleted, positions 0 and 2 are returned.
    for (int i = 0, n = model->atoms_.GetSize(); i < n && size_t(i) < positions_.size(); ++i)
        if (model->atoms_.GetAt(i).GetObjectA(root)) out.push_back(positions_[size_t(i)]);
    return out;
}

void ConformerModel::Add(const Object* o)
{
    if (o->IsA(ClassTypes::Atom)) {
        // Returning here for a known atom matters: a position pushed without a new atoms_ entry
        // would shift the pairing of atoms added later.
        if (!atomNumbers_.insert(o->GetOID()).second) return;
        atoms_.Add(o);
        const Geometry::Point3d p = static_cast<const Atom*>(o)->GetXYZ();
        for (TreeNode* child : GetChildren())
            if (Conformer* c = ModelCast<Conformer>(child)) c->positions_.push_back(p);
    } else if (o->IsA(ClassTypes::Bond)) {
        if (bondNumbers_.insert(o->GetOID()).second) bonds_.Add(o);
    }
}

// Works in two passes: entries whose object no longer resolves are dropped, then objects of the
// two sets that are new to the model go to Add. The change reaches every conformer of the model,
// whichever one is passed. Without a root or a parent molecule nothing is touched.
bool ConformerModel::UpdateChemistry(Conformer*, const BaseCollection& atoms, const BaseCollection& bonds)
{
    const TreeRoot* root = GetRoot();
    const Molecule* molecule = ModelCast<Molecule>(GetParent());
    if (!root || !molecule) return false;
    bool changed = false;
    // Members that are gone leave the model, with their coordinates in every conformer.
    for (int i = atoms_.GetSize() - 1; i >= 0; --i) {
        // Walking from the end keeps the indices still to be visited valid. With entries 0 to 3
        // where 1 and 2 are gone, 2 is removed first and 1 is still found at 1.
        if (atoms_.GetAt(i).GetObjectA(root)) continue;
        // The number must be read before RemoveAt, after which index i no longer names this entry.
        atomNumbers_.erase(atoms_.GetAt(i).GetObjectNumber());
        atoms_.RemoveAt(i);
        for (TreeNode* child : GetChildren())
            if (Conformer* c = ModelCast<Conformer>(child); c && size_t(i) < c->positions_.size())
                c->positions_.erase(c->positions_.begin() + i);
        changed = true;
    }
    for (int i = bonds_.GetSize() - 1; i >= 0; --i) {
        if (bonds_.GetAt(i).GetObjectA(root)) continue;
        bondNumbers_.erase(bonds_.GetAt(i).GetObjectNumber());
        bonds_.RemoveAt(i);
        changed = true;
    }
    for (const BaseCollection* set : {&atoms, &bonds})
        for (int i = 0, n = set->GetSize(); i < n; ++i) {
            const Object* o = set->GetAt(i);
            if (!o || MoleculeOf(o) != molecule || ContainsAtom(o) || ContainsBond(o)) continue;
            Add(o);
            changed = true;
        }
    return changed;
}

int ConformerModel::GetNumConformers() const { return GetNumChildren(ClassTypes::Conformer); }

Conformer* ConformerModel::GetConformer(int index) const
{
    // The index drops only at children that are conformers, as && stops before the decrement
    // otherwise. For index 1 the first conformer sees 1, the second sees 0 and is returned. A
    // negative or too large index ends in null.
    for (TreeNode* child : GetChildren())
        if (Conformer* c = ModelCast<Conformer>(child); c && index-- == 0) return c;
    return nullptr;
}

// When active_ is 0 or names a conformer that is no longer a child, the first conformer stands in.
// Null means the model has no conformers.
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

// Only records the choice and moves no atom; MakeActive does both.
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

Conformer::Conformer(ConformerModel* parent) : ConformationBase(parent)
{
    if (!parent) return;
    OrdCollection atoms;
    parent->GetAtoms(atoms);
    positions_.reserve(size_t(atoms.GetSize()));
    for (const Object* a : atoms) positions_.push_back(static_cast<const Atom*>(a)->GetXYZ());
}

ConformerModel* Conformer::GetConformerModel() const { return ModelCast<ConformerModel>(GetParent()); }

Object* Conformer::GetReference() const { return GetConformerModel(); }

Geometry::Point3d Conformer::GetPosition(int index) const
{
    return index >= 0 && size_t(index) < positions_.size() ? positions_[size_t(index)] : Geometry::Point3d();
}

// Asks the model, so the first conformer counts as active even when none was chosen.
bool Conformer::IsActive() const
{
    const ConformerModel* model = GetConformerModel();
    return model && model->GetActiveConformer() == this;
}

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
    // Stops at the shorter list. An entry that resolves to no atom is passed over without shifting
    // i, so later atoms still get their own coordinates.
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

// ---------------------------------------------------------------- ConformerHelper

bool ConformerHelper::ConvertConformationModel(Conformation* conformation, bool makeActive)
{
    Molecule* molecule = conformation ? ModelCast<Molecule>(conformation->GetReference()) : nullptr;
    if (!molecule) return false;
    OrdCollection atoms, bonds;
    for (Atom* atom : Descendants<Atom>(molecule)) atoms.Add(atom);
    for (Bond* bond : Descendants<Bond>(molecule)) bonds.Add(bond);
    // The molecule's whole-molecule model: the one that holds every atom, made when missing.
    ConformerModel* model = nullptr;
    for (TreeNode* child : molecule->GetChildren())
        if (auto* m = ModelCast<ConformerModel>(child); m && m->GetNumAtoms() == atoms.GetSize()) model = m;
    if (!model) model = new ConformerModel(molecule, atoms, bonds);
    Conformer* conformer = model->CreateNewConformer();
    // The new conformer already holds the atoms' present coordinates, so a shorter conformation
    // overwrites only the start. With 10 atoms and 8 positions, atoms 8 and 9 keep their present
    // place.
    for (int i = 0, n = conformer->GetNumPositions(); i < n && i < conformation->GetNumPositions(); ++i)
        conformer->SetPosition(i, conformation->GetPosition(i));
    if (makeActive) conformer->MakeActive();
    return true;
}

ConformerModel* ConformerHelper::GetConformerModel(const Conformer* conformer) const
{
    return conformer ? conformer->GetConformerModel() : nullptr;
}

// Tries the bond's own model first, then those of its atoms 0 and 1, stopping at the first hit.
// The output is cleared at the start, so it is null whenever the result is false.
bool ConformerHelper::FindFragmentConformer(const Bond* bond, Conformer*& conformer) const
{
    conformer = nullptr;
    if (!bond) return false;
    conformer = Conformer::FindBondConformer(bond);
    for (int end = 0; !conformer && end < 2; ++end) conformer = Conformer::FindAtomConformer(bond->GetAtom(end));
    return conformer != nullptr;
}

// The atoms collection doubles as the visited set, which ends the search in rings. It should come
// in empty, since an atom already in it is not queued and its neighbours may be missed.
bool ConformerHelper::GetConformerFragment(const Bond* bond, SetCollection& atoms, SetCollection& bonds) const
{
    if (!bond || !bond->GetAtom(0)) return false;
    // The bonded fragment that holds the bond, breadth first from its first atom.
    std::deque<Bondable*> queue{bond->GetAtom(0)};
    atoms.Add(bond->GetAtom(0));
    while (!queue.empty()) {
        Bondable* atom = queue.front();
        queue.pop_front();
        for (Bond* b : atom->GetBonds()) {
            // Added whether or not the other atom is new, so a bond that closes a ring is
            // included. A bond is met from both of its atoms, so the collection must cope with
            // repeats.
            bonds.Add(b);
            Bondable* other = b->GetOther(atom);
            if (other && !atoms.Contains(other)) {
                atoms.Add(other);
                queue.push_back(other);
            }
        }
    }
    return atoms.GetSize() > 0 && bonds.GetSize() > 0;
}

// ---------------------------------------------------------------- Bondable, Bond

bool Bondable::HasConformers() const { return Conformer::FindAtomConformer(this) != nullptr; }

bool Bond::HasConformers() const { return Conformer::FindBondConformer(this) != nullptr; }

} // namespace Veltrane
