/*
 * Keeps a group's members twice: as an ordered array of references and as a set of their object
 * numbers for quick membership tests. Adding and removing must change both together, or Contains
 * and the duplicate check would disagree with the array. Reading the members resolves the
 * references through the tree's root, and the selection and visibility calls work on that resolved
 * list. The root's functions at the end find a group by its label or make one from the current
 * selection.
 */
#include "platform/model/core/NamedCollection.h"

#include <unordered_set>

#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"

namespace Veltrane {

NamedCollection::NamedCollection(TreeNode* parent, const CString& label, Ostrel::ObjectId) : TreeNode(parent)
{
    SetLabel(label);
}

void NamedCollection::Add(Object* member)
{
    // The insert reports false for a number already held, so a duplicate changes neither
    // container. Null and the group itself are refused before that.
    if (member && member != this && held_.insert(member->GetOID()).second) members_.Add(member);
}

void NamedCollection::Add(const BaseCollection& members)
{
    // Room for the case where every new member is distinct, so the set does not rehash during the
    // loop.
    held_.reserve(size_t(members_.GetSize() + members.GetSize()));
    for (int i = 0, n = members.GetSize(); i < n; ++i) {
        Object* member = members.GetAt(i);
        if (member && member != this && held_.insert(member->GetOID()).second) members_.Add(member);
    }
}

bool NamedCollection::Remove(const Object* member)
{
    // A non-member is turned away by the set alone; only a real member costs the linear search
    // through the array.
    if (!member || !held_.erase(member->GetOID())) return false;
    OIV ref(member);
    for (int i = 0; i < members_.GetSize(); ++i)
        if (members_[i] == ref) {
            members_.RemoveAt(i);
            return true;
        }
    return false;
}

int NamedCollection::RemoveMembers(const BaseCollection& members)
{
    // Collecting the numbers first makes the cost grow with the sum of both sizes, not their
    // product. Duplicates or non-members in the argument do not affect the count returned, which
    // is the shrinkage of the array.
    std::unordered_set<uint32_t> doomed;
    for (int i = 0, n = members.GetSize(); i < n; ++i)
        if (const Object* o = members.GetAt(i)) doomed.insert(o->GetOID());
    OIV::Array kept;
    for (const OIV& ref : members_) {
        if (!doomed.count(ref.GetObjectNumber())) kept.Add(ref);
        else held_.erase(ref.GetObjectNumber());
    }
    const int removed = members_.GetSize() - kept.GetSize();
    members_ = kept;
    return removed;
}

void NamedCollection::GetMembers(OrdCollection& out) const { members_.GetObjects(GetRoot(), out); }

// Resolves the whole list to count it, so the cost grows with the group; GetNumMembersHeld just
// reads the array size.
int NamedCollection::GetNumMembers() const
{
    OrdCollection members;
    GetMembers(members);
    return members.GetSize();
}

Object* NamedCollection::GetFirstItem() const
{
    OrdCollection members;
    GetMembers(members);
    return members.GetAt(0);
}

bool NamedCollection::Contains(const Object* member) const { return member && held_.count(member->GetOID()) != 0; }

namespace {
// Runs over a separate list of the resolved members, and passes over those that are not tree
// nodes.
template <class Fn> void ForEachMemberNode(const NamedCollection& group, Fn fn)
{
    OrdCollection members;
    group.GetMembers(members);
    for (Object* o : members)
        if (o && o->IsA(ClassTypes::TreeNode)) fn(static_cast<TreeNode*>(o));
}
} // namespace

void NamedCollection::SelectObject(bool subtree)
{
    Select(false);
    ForEachMemberNode(*this, [subtree](TreeNode* n) { n->Select(subtree); });
}

void NamedCollection::UnSelectObject(bool subtree)
{
    UnSelect(false);
    ForEachMemberNode(*this, [subtree](TreeNode* n) { n->UnSelect(subtree); });
}

void NamedCollection::SetObjectVisible(bool subtree)
{
    SetVisible(false);
    ForEachMemberNode(*this, [subtree](TreeNode* n) { n->SetVisible(subtree); });
}

void NamedCollection::SetObjectInvisible(bool subtree)
{
    SetInvisible(false);
    ForEachMemberNode(*this, [subtree](TreeNode* n) { n->SetInvisible(subtree); });
}

// ---------------------------------------------------------------- TreeRoot's groups

NamedCollection* TreeRoot::FindNamedCollection(const CString& name) const
{
    // Direct children are tried first, so a group directly under the root wins over a deeper one
    // of the same name, and finding it needs no walk of the whole tree.
    for (TreeNode* child : GetChildren())
        if (child->IsA(NamedCollection::classType) && child->GetLabel() == name) return static_cast<NamedCollection*>(child);
    for (NamedCollection* group : Descendants<NamedCollection>(this))
        if (group->GetLabel() == name) return group;
    return nullptr;
}

NamedCollection* TreeRoot::CreateNamedCollection(const CString& name)
{
    OrdCollection selected;
    GetSelectionSet(selected, FilterType(NamedCollection::classType, Filter::Block), 0, true);
    // With nothing selected no group is created, so callers must expect null.
    if (selected.IsEmpty()) return nullptr;
    auto* group = new NamedCollection(this, name);
    group->Add(selected);
    return group;
}

} // namespace Veltrane
