/*
 * Answers which nodes below a root are shown or hidden, and reduces lists of object references.
 * The visibility queries walk the tree through ForEachNodeBelow, whose callback returns true to go
 * on and false to stop, while FindAncestorMolecules climbs parent links. SortedOIVArray works in
 * order: the constructor sorts, Compress drops redundant entries, and GetOIVArray writes out what
 * is left.
 */
#include <algorithm>
#include <unordered_set>

#include "platform/model/core/Filters.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/SortedOIVArray.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"

namespace Veltrane {

void TreeRoot::GetInvisibleSet(BaseCollection& out, const std::vector<uint16_t>& types, int, bool) const
{
    const FilterType filter(types);
    ForEachNodeBelow(this, [&](TreeNode* n) {
        if (!n->IsVisible() && filter.CheckValue(n->GetClassType())) out.Add(n);
        return true;
    });
}

void TreeRoot::GetVisibleSet(BaseCollection& out, uint16_t type, int, bool) const
{
    const FilterType filter(type);
    ForEachNodeBelow(this, [&](TreeNode* n) {
        if (n->IsVisible() && filter.CheckValue(n->GetClassType())) out.Add(n);
        return true;
    });
}

int TreeRoot::GetVisibleCount(uint16_t type, int behaviour) const
{
    // Type 0 asks for no particular type, so the filter is then built on Object.
    const FilterType filter(type == 0 ? uint16_t(ClassTypes::Object) : type);
    int count = 0;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        if (n->IsVisible() && filter.CheckValue(n->GetClassType()) && (behaviour != 0 || !IsInHiddenMolecule(n)))
            ++count;
        return true;
    });
    return count;
}

bool TreeRoot::CheckAnyVisible(int behaviour) const
{
    bool found = false;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        found = n->IsVisible() && (behaviour != 0 || !IsInHiddenMolecule(n));
        // Ends the walk at the first node that passes; going on would let the next node overwrite
        // found.
        return !found;
    });
    return found;
}

int FindAncestorMolecules(const TreeRoot* root, const OIV::Array& objects, BaseCollection& molecules)
{
    if (!root) return 0;
    std::unordered_set<const Object*> seen;
    int added = 0;
    for (int i = 0, n = objects.GetSize(); i < n; ++i) {
        for (Object* o = GetObjectFromOIVArray(root, objects, i); o; o = o->GetParent()) {
            if (!o->IsA(ClassTypes::Molecule)) continue;
            if (seen.insert(o).second) {
                molecules.Add(o);
                ++added;
            }
            // Stops at the nearest molecule even when it was seen before, so a molecule enclosing
            // it is not added.
            break;
        }
    }
    return added;
}

// ---------------------------------------------------------------- SortedOIVArray

SortedOIVArray::SortedOIVArray(const OIV::Array& references) : refs_(references.begin(), references.end())
{
    // std::unique in Compress removes only adjacent repeats, so references to one object must
    // stand side by side.
    std::sort(refs_.begin(), refs_.end(),
              [](const OIV& a, const OIV& b) { return a.GetObjectNumber() < b.GetObjectNumber(); });
}

int SortedOIVArray::Compress()
{
    const size_t before = refs_.size();
    refs_.erase(std::unique(refs_.begin(), refs_.end()), refs_.end());
    // Filled completely before the filtering pass, because the list is in number order, not tree
    // order, and a parent may come after its child. With a live molecule 5, its atom 9 and a
    // number 12 that no longer resolves, the list 5, 5, 9, 12 shrinks to 5 and the result is 3.
    std::unordered_set<const Object*> listed;
    std::vector<const Object*> resolved(refs_.size());
    for (size_t i = 0; i < refs_.size(); ++i) {
        resolved[i] = ModelCast<Object>(Base::GetObjectA(refs_[i].GetObjectNumber()));
        if (resolved[i]) listed.insert(resolved[i]);
    }
    size_t kept = 0;
    for (size_t i = 0; i < refs_.size(); ++i) {
        const Object* o = resolved[i];
        if (!o) continue;
        bool underListed = false;
        for (const Object* p = o->GetParent(); p && !underListed; p = p->GetParent()) underListed = listed.count(p) != 0;
        if (!underListed) refs_[kept++] = refs_[i];
    }
    refs_.resize(kept);
    return int(before - kept);
}

void SortedOIVArray::GetOIVArray(OIV::Array& out) const
{
    out.RemoveAll();
    for (const OIV& ref : refs_) out.Add(ref);
}

} // namespace Veltrane
