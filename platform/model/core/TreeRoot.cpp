#include "platform/model/core/TreeRoot.h"

#include <algorithm>

#include "platform/model/core/Iterators.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/graphics/DisplayList3D.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane {

namespace {
// Every live root, for resolving 32-bit handles without a root at hand.
std::vector<TreeRoot*>& LiveRoots()
{
    static std::vector<TreeRoot*> roots;
    return roots;
}
} // namespace

Base* Base::GetObjectA(uint32_t handle)
{
    if (handle == 0) return nullptr;
    for (TreeRoot* root : LiveRoots())
        if (Object* o = root->FindObject(handle)) return o;
    return nullptr;
}

TreeRoot::TreeRoot(uint16_t modelId) : modelId_(modelId)
{
    LiveRoots().push_back(this);
    objects_.emplace(GetOID(), this);
}

TreeRoot::~TreeRoot()
{
    auto& roots = LiveRoots();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    dying_ = true;
    objects_.clear();
    while (GetNumChildren() > 0) delete GetChild(GetNumChildren() - 1);
}

void TreeRoot::Register(TreeNode* node)
{
    if (!dying_) objects_[node->GetOID()] = node;
}

void TreeRoot::Unregister(TreeNode* node)
{
    if (!dying_) objects_.erase(node->GetOID());
}

Object* TreeRoot::FindObject(uint32_t number) const
{
    auto it = objects_.find(number);
    return it == objects_.end() ? nullptr : it->second;
}

template <class Fn> void TreeRoot::ForEachDescendant(Fn fn) const
{
    ForEachNodeBelow(this, fn);
}

bool TreeRoot::IsInHiddenMolecule(const Object* object)
{
    for (const Object* o = object; o; o = o->GetParent()) {
        if (o->IsA(ClassTypes::Molecule)) return !static_cast<const TreeNode*>(o)->IsVisible();
    }
    return false;
}

// Counts nodes of `type` (0: any) passing `pred`, stopping once the count exceeds `cap`.
int TreeRoot::CountIf(uint16_t type, int cap, const std::function<bool(const TreeNode*)>& pred) const
{
    int count = 0;
    ForEachDescendant([&](const TreeNode* n) {
        if ((type == 0 || n->IsA(type)) && (!pred || pred(n))) ++count;
        return count <= cap;
    });
    return count;
}

namespace {
// The count needed to decide a [min, max] test: past max it fails, reaching min with no upper
// bound it succeeds.
int CapFor(int min, int max) { return max == TreeRoot::NoLimit ? std::max(min, 0) : max; }

} // namespace

bool TreeRoot::CheckTypeExists(uint16_t type, int min, int max, int) const
{
    return InRange(CountIf(type, CapFor(min, max), nullptr), min, max);
}

bool TreeRoot::CheckTypeSelected(uint16_t type, int behaviour) const
{
    return CheckTypeSelected(type, 1, NoLimit, behaviour);
}

bool TreeRoot::CheckTypeSelected(uint16_t type, int min, int max, int) const
{
    int count = CountIf(type, CapFor(min, max), [](const TreeNode* n) { return n->IsSelected(); });
    return InRange(count, min, max);
}


bool TreeRoot::CheckTypeApplicable(uint16_t type, int min, int max, int behaviour) const
{
    return InRange(GetApplicableCount(type, behaviour), min, max);
}

bool TreeRoot::CheckTypeVisible(uint16_t type, int behaviour) const
{
    return CountIf(type, 1, [behaviour](const TreeNode* n) {
               return n->IsVisible() && (behaviour != 0 || !IsInHiddenMolecule(n));
           }) >= 1;
}

bool TreeRoot::CheckAnyExist(int min, int max, int) const
{
    return InRange(CountIf(0, CapFor(min, max), nullptr), min, max);
}

bool TreeRoot::CheckAnySelected(int min, int max, int) const
{
    return InRange(CountIf(0, CapFor(min, max), [](const TreeNode* n) { return n->IsSelected(); }), min, max);
}

bool TreeRoot::CheckAnyApplicable(int min, int max, int behaviour) const
{
    return InRange(GetApplicableCount(0, behaviour), min, max);
}

int TreeRoot::GetObjectCount(uint16_t type, int) const { return CountIf(type, INT_MAX - 1, nullptr); }

int TreeRoot::GetSelectionCount(uint16_t type, int) const
{
    return CountIf(type, INT_MAX - 1, [](const TreeNode* n) { return n->IsSelected(); });
}

int TreeRoot::GetApplicableCount(uint16_t type, int behaviour) const
{
    return int(ApplicableOfTypes(FilterType(type == 0 ? uint16_t(ClassTypes::Object) : type), behaviour).size());
}

namespace {
void SortBySelectionOrder(std::vector<TreeNode*>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const TreeNode* a, const TreeNode* b) {
        return a->GetSelectionSerial() < b->GetSelectionSerial();
    });
}
} // namespace

void TreeRoot::GetSelectionSet(BaseCollection& out, const Filter& filter, int, bool) const
{
    std::vector<TreeNode*> selected;
    ForEachDescendant([&](TreeNode* n) {
        if (n->IsSelected() && filter.Passes(n)) selected.push_back(n);
        return true;
    });
    SortBySelectionOrder(selected);
    for (TreeNode* n : selected) out.Add(n);
}

void TreeRoot::GetSelectionSet(BaseCollection& out, int setType, bool flag) const
{
    GetSelectionSet(out, FilterType(ClassTypes::Object), setType, flag);
}

void TreeRoot::GetSelectionSet(BaseCollection& out, uint16_t type, int setType, bool flag) const
{
    GetSelectionSet(out, FilterType(type), setType, flag);
}

void TreeRoot::GetSelectionSet(BaseCollection& out, const std::vector<uint16_t>& types, int setType, bool flag) const
{
    GetSelectionSet(out, FilterType(types), setType, flag);
}

void TreeRoot::GetUnselectedSet(BaseCollection& out, const std::vector<uint16_t>& types, int, bool) const
{
    FilterType filter(types);
    ForEachDescendant([&](TreeNode* n) {
        if (!n->IsSelected() && filter.Passes(n)) out.Add(n);
        return true;
    });
}

bool TreeRoot::IsAnySelected(bool) const
{
    const uint64_t now = TreeNode::GetChangeGeneration();
    if (anySelectedGeneration_ != now) {
        anySelected_ = CountIf(0, 1, [](const TreeNode* n) { return n->IsSelected(); }) >= 1;
        anySelectedGeneration_ = now;
    }
    return anySelected_;
}

bool TreeRoot::IsAnySelected(const Filter& filter, bool) const
{
    return CountIf(0, 1, [&](const TreeNode* n) { return n->IsSelected() && filter.Passes(n); }) >= 1;
}

void TreeRoot::GetApplicableObjects(BaseCollection& out, bool everySelectedNode) const
{
    bool any = false;
    ForEachDescendant([&](TreeNode* n) {
        if (n->IsSelected() && (everySelectedNode || !(n->GetParent() && n->GetParent()->IsSelected()))) {
            out.Add(n);
            any = true;
        }
        return true;
    });
    if (!any)
        for (TreeNode* c : GetChildren()) out.Add(c);
}

// One walk decides every node: whether it lies in a hidden molecule (the nearest molecule above
// it, or itself, is not visible) and whether it or an ancestor is selected, carried down the
// stack so that no node looks up its ancestors.
TreeRoot::ApplicableCounts TreeRoot::WalkApplicable(const Filter& filter, int behaviour, std::vector<TreeNode*>* all,
                                                   std::vector<bool>* underSelectionFlags) const
{
    struct Level {
        const std::vector<TreeNode*>* children;
        size_t next;
        bool hidden;
        bool underSelection;
    };
    ApplicableCounts counts;
    // A type filter in pass mode is tested on the class type read once per node.
    const auto* typeFilter = dynamic_cast<const FilterType*>(&filter);
    if (typeFilter && !typeFilter->CheckPassMode()) typeFilter = nullptr;
    std::vector<Level> stack{Level{&GetChildren(), 0, false, false}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children->size()) {
            stack.pop_back();
            continue;
        }
        TreeNode* n = (*level.children)[level.next++];
        const uint16_t type = n->GetClassType();
        const bool hidden = ClassRegistry::IsDerived(type, ClassTypes::Molecule) ? !n->IsVisible() : level.hidden;
        const bool underSelection = level.underSelection || n->IsSelected();
        counts.anySelected = counts.anySelected || n->IsSelected();
        const bool passes = typeFilter ? typeFilter->CheckValue(type) : filter.Passes(n);
        if (!(behaviour == 0 && hidden) && passes) {
            ++counts.all;
            counts.chosen += underSelection;
            if (all) all->push_back(n);
            if (underSelectionFlags) underSelectionFlags->push_back(underSelection);
        }
        if (!n->GetChildren().empty()) stack.push_back(Level{&n->GetChildren(), 0, hidden, underSelection});
    }
    return counts;
}

const std::vector<TreeNode*>& TreeRoot::ApplicableOfTypes(const FilterType& filter, int behaviour) const
{
    ApplicableMemo& memo = applicableMemo_;
    const uint64_t now = TreeNode::GetChangeGeneration();
    if (memo.generation == now && memo.behaviour == behaviour && memo.types == filter.GetTypes()) return memo.result;
    std::vector<TreeNode*> all;
    std::vector<bool> underSelection;
    ApplicableCounts counts = WalkApplicable(filter, behaviour, &all, &underSelection);
    memo.result.clear();
    if (counts.anySelected) {
        memo.result.reserve(size_t(counts.chosen));
        for (size_t i = 0; i < all.size(); ++i)
            if (underSelection[i]) memo.result.push_back(all[i]);
    } else {
        memo.result.swap(all);
    }
    memo.generation = now;
    memo.behaviour = behaviour;
    memo.types = filter.GetTypes();
    return memo.result;
}

void TreeRoot::GetApplicableObjects(BaseCollection& out, const Filter& filter, bool, int behaviour) const
{
    const auto* typeFilter = dynamic_cast<const FilterType*>(&filter);
    if (typeFilter && typeFilter->CheckPassMode()) {
        const std::vector<TreeNode*>& result = ApplicableOfTypes(*typeFilter, behaviour);
        out.Reserve(size_t(out.GetSize()) + result.size());
        for (TreeNode* n : result) out.Add(n);
        return;
    }
    std::vector<TreeNode*> all;
    std::vector<bool> underSelection;
    ApplicableCounts counts = WalkApplicable(filter, behaviour, &all, &underSelection);
    const bool selectionOnly = counts.anySelected;
    out.Reserve(size_t(out.GetSize()) + size_t(selectionOnly ? counts.chosen : counts.all));
    for (size_t i = 0; i < all.size(); ++i)
        if (!selectionOnly || underSelection[i]) out.Add(all[i]);
}

void TreeRoot::GetApplicableObjects(BaseCollection& out, uint16_t type, bool flag, int behaviour) const
{
    GetApplicableObjects(out, FilterType(type), flag, behaviour);
}

void TreeRoot::CollectObjects(BaseCollection& out, const Filter& filter, bool) const
{
    ForEachDescendant([&](TreeNode* n) {
        if (filter.Passes(n)) out.Add(n);
        return true;
    });
}

void TreeRoot::GetSelectionTypes(std::vector<uint16_t>& types, int behaviour) const
{
    std::vector<bool> seen(ClassTypes::Count, false);
    ForEachDescendant([&](TreeNode* n) {
        uint16_t t = n->GetClassType();
        if (!seen[t] && (behaviour != 0 || !IsInHiddenMolecule(n))) {
            seen[t] = true;
            types.push_back(t);
        }
        return true;
    });
}

void TreeRoot::SelectIfChildrenSelected()
{
    // Post-order: a container is decided after its children.
    std::vector<TreeNode*> order;
    ForEachDescendant([&](TreeNode* n) {
        order.push_back(n);
        return true;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TreeNode* n = *it;
        const auto& kids = n->GetChildren();
        if (kids.empty() || n->IsSelected()) continue;
        if (std::all_of(kids.begin(), kids.end(), [](const TreeNode* c) { return c->IsSelected(); })) n->Select(false);
    }
}

int TreeRoot::AddObserver(Observer observer)
{
    int token = nextObserverToken_++;
    observers_.emplace_back(token, std::move(observer));
    return token;
}

void TreeRoot::RemoveObserver(int token)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [token](const auto& o) { return o.first == token; }),
                     observers_.end());
}

void TreeRoot::BroadcastChange(unsigned hint)
{
    broadcasts_.push_back(hint);
    auto observers = observers_;
    for (auto& o : observers) o.second(hint);
}

void TreeRoot::BroadcastChange(uint16_t type, uint16_t kind, Object* object)
{
    announcements_.push_back(Announcement{type, kind, object ? object->GetOID() : 0});
}

// ---------------------------------------------------------------- Offline objects

OstrelDatabase::ObjectDatabase& TreeRoot::GetObjectDatabase() const
{
    if (!objectDatabase_) objectDatabase_ = std::make_shared<OstrelDatabase::ObjectDatabase>(modelId_);
    return *objectDatabase_;
}

bool TreeRoot::CheckAnyOfflineSelected() const { return objectDatabase_ && objectDatabase_->AnySelected(); }

bool TreeRoot::CheckAnyOfflineDeselected() const { return objectDatabase_ && objectDatabase_->AnyDeselected(); }

bool TreeRoot::CheckAnyOfflineExist() const { return objectDatabase_ && objectDatabase_->GetNumRecords() > 0; }

TreeRoot* TreeRoot::FindRootOfModel(uint16_t modelId)
{
    for (TreeRoot* root : LiveRoots())
        if (root->GetModelId() == modelId) return root;
    return nullptr;
}

// ---------------------------------------------------------------- Extents

void TreeRoot::DisplayAllExtents(GraphicsCore::DisplayList3D& list, bool selectedOnly) const
{
    ForEachNodeBelow(this, [&](const TreeNode* n) {
        if (!n->IsVisible() || (selectedOnly && !n->IsSelected())) return true;
        const uint16_t type = n->GetClassType();
        if (ClassRegistry::IsDerived(type, ClassTypes::Geometric3d)) {
            Geometry::Point3d min, max;
            static_cast<const Geometric3d*>(n)->CalculateExtents(min, max);
            list.AddDot(min);
            if (max != min) list.AddDot(max);
        } else if (ClassRegistry::IsDerived(type, ClassTypes::Geometric2d)) {
            list.AddDot2D(static_cast<const Geometric2d*>(n)->GetXY(), n->GetOID());
        }
        return true;
    });
}

} // namespace Veltrane
