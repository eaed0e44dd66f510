/*
 * Keeps the lookup tables of one model tree and answers queries from them: objects by number,
 * counts by class, the selection, and the applicable set, which is the selection with all that
 * lies below it, or the whole tree when nothing is selected. Register and Unregister keep the
 * number table and the selection index in step with the tree. Class counts, the dense geometric
 * lists and the applicable memo are stamped with a generation and worked out again once it has
 * moved. Live roots also stand in one shared list, through which handles and model ids are
 * resolved.
 */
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
    // Built on first use, so a root constructed during static initialisation finds the list ready.
    static std::vector<TreeRoot*> roots;
    return roots;
}
} // namespace

// Asks the live roots in order of creation and returns the first hit, so a number held by two
// roots resolves to the older one. Handle 0 means no object.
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
    // The root stands in its own table, so FindObject can return it and counts taken from the
    // table size must subtract one.
    objects_.Insert(this);
}

// The root leaves the live list first, so handle lookups no longer reach it. With dying_ set,
// Unregister and the selection index return at once while the children are deleted. The loop
// relies on a deleted child leaving the child list, or it would not end.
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
    if (dying_) return;
    objects_.Insert(node);
    // A node can join the tree already selected, so it must enter the selection index as well.
    if (node->IsSelected()) {
        IndexSelected(node);
        selectionOrderDirty_ = true;   // it keeps the serial of its old place
    }
}

void TreeRoot::Unregister(TreeNode* node)
{
    if (dying_) return;
    objects_.Erase(node);
    // The slot, not the selected flag, tells whether the index points to this node. An entry left
    // behind would dangle once the node is deleted.
    if (node->selectedSlot_ >= 0) UnindexSelected(node);
}

// Counts the nodes of `type` (0: any), stopping past `cap`. A walk that reaches the end counts
// every class on the way, and those counts answer later queries while the tree keeps its shape.
int TreeRoot::CountOfType(uint16_t type, int cap) const
{
    if (type == 0) return int(objects_.size()) - 1;   // the root itself is not counted
    const uint64_t shape = TreeNode::GetShapeGeneration();
    // Counts are kept per exact class, so one full walk also serves queries for other types. With
    // cap 0 the walk stops at the first match and returns 1; its partial counts are dropped,
    // because later queries would read them as totals.
    if (typeCountsGeneration_ != shape) {
        std::vector<int> counts(ClassTypes::Count, 0);
        int count = 0;
        bool whole = true;
        ForEachDescendant([&](const TreeNode* n) {
            const uint16_t t = n->GetClassType();
            if (t < ClassTypes::Count) ++counts[t];
            if (ClassRegistry::IsDerived(t, type) && ++count > cap) whole = false;
            return whole;
        });
        if (!whole) return count;
        typeCounts_.swap(counts);
        typeCountsGeneration_ = shape;
    }
    // A base class sums the classes derived from it: 3 nodes of one and 2 of another give 5. This
    // total is exact even when it is past `cap`.
    int count = 0;
    for (uint16_t t = 1; t < ClassTypes::Count; ++t)
        if (typeCounts_[t] && ClassRegistry::IsDerived(t, type)) count += typeCounts_[t];
    return count;
}

// ---------------------------------------------------------------- Selection index

namespace {
int DepthOf(const TreeNode* n)
{
    int depth = 0;
    for (const TreeNode* p = n->GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

// Whether `a` comes before `b` in tree order (pre-order); both lie in one tree.
bool ComesBefore(const TreeNode* a, const TreeNode* b)
{
    // Equal nodes must give false, since std::sort needs a strict order.
    if (a == b) return false;
    int da = DepthOf(a), db = DepthOf(b);
    const TreeNode* x = a;
    const TreeNode* y = b;
    // The deeper node climbs to the level of the other. With a at depth 4 and b at depth 2, x
    // rises two levels; if it lands on b, then b is the ancestor and the answer is false.
    while (da > db) { x = x->GetParent(); --da; }
    while (db > da) { y = y->GetParent(); --db; }
    if (x == y) return x == a;   // one is the other's ancestor, which comes first
    // Both climb together until they share a parent, and their places in its child list decide.
    while (x->GetParent() != y->GetParent()) {
        x = x->GetParent();
        y = y->GetParent();
    }
    return x->GetIndex() < y->GetIndex();
}

// Neither the node's own state nor that of `root` is looked at, so a selected root does not count
// as an ancestor.
bool HasSelectedAncestorBelow(const TreeNode* n, const TreeNode* root)
{
    for (const TreeNode* p = n->GetParent(); p && p != root; p = p->GetParent())
        if (p->IsSelected()) return true;
    return false;
}
} // namespace

// Adds a selected node at the end of selected_. A node that is selected again moves to the end and
// leaves a null hole, which spares shifting the later entries and rewriting their slots.
// selectedLive_ counts nodes, not slots, so it rises just for a node that was not yet indexed.
void TreeRoot::IndexSelected(TreeNode* node)
{
    if (dying_) return;
    if (node->selectedSlot_ >= 0) {
        if (size_t(node->selectedSlot_) + 1 == selected_.size()) {
            if (node->GetSelectionSerial() < selectedMaxSerial_) selectionOrderDirty_ = true;
            return;
        }
        selected_[size_t(node->selectedSlot_)] = nullptr;
        ++selectedHoles_;
    } else {
        ++selectedLive_;
    }
    // Appending a serial lower than one already stored breaks the order: with 7 stored, adding 5
    // marks the index for sorting at the next ordered read.
    if (node->GetSelectionSerial() < selectedMaxSerial_) selectionOrderDirty_ = true;
    selectedMaxSerial_ = std::max(selectedMaxSerial_, node->GetSelectionSerial());
    node->selectedSlot_ = int(selected_.size());
    selected_.push_back(node);
    // Compacting costs a pass over the vector, so it waits for more than 64 holes that also fill
    // over half of it: 65 holes in 129 entries trigger it, 65 in 130 do not.
    if (selectedHoles_ > 64 && selectedHoles_ * 2 > selected_.size()) CompactSelectionIndex();
}

// Takes the node out of the index but leaves its selected flag as it is. A node without a slot is
// ignored, so a second call does no harm to the counts.
void TreeRoot::UnindexSelected(TreeNode* node)
{
    if (dying_ || node->selectedSlot_ < 0) return;
    const size_t slot = size_t(node->selectedSlot_);
    node->selectedSlot_ = -1;
    --selectedLive_;
    // When the last live node goes, the highest serial is reset too, so a later selection with a
    // low serial does not mark the order dirty.
    if (selectedLive_ == 0) {
        for (TreeNode* n : selected_)
            if (n) n->selectedSlot_ = -1;
        selected_.clear();
        selectedHoles_ = 0;
        selectedMaxSerial_ = 0;
        selectionOrderDirty_ = false;
        return;
    }
    selected_[slot] = nullptr;
    ++selectedHoles_;
    // Trailing holes are popped, so deselecting the newest nodes first leaves no holes behind.
    while (!selected_.empty() && !selected_.back()) {
        selected_.pop_back();
        --selectedHoles_;
    }
    if (selectedHoles_ > 64 && selectedHoles_ * 2 > selected_.size()) CompactSelectionIndex();
}

// Clears the state bit and the slot directly. Calling UnindexSelected for each node would change
// selected_ while this loop reads it.
void TreeRoot::ClearSelectionIndex()
{
    for (TreeNode* n : selected_) {
        if (!n) continue;
        n->stateFlags_ &= uint8_t(~TreeNode::StateSelected);
        n->selectedSlot_ = -1;
    }
    selected_.clear();
    selectedLive_ = 0;
    selectedHoles_ = 0;
    selectedMaxSerial_ = 0;
    selectionOrderDirty_ = false;
}

// Closes the holes in place and keeps the order. `to` never passes the read position, so no entry
// is overwritten before it is read. Each node gets its new slot, on which UnindexSelected depends.
void TreeRoot::CompactSelectionIndex() const
{
    if (selectedHoles_ == 0) return;
    size_t to = 0;
    for (TreeNode* n : selected_) {
        if (!n) continue;
        n->selectedSlot_ = int(to);
        selected_[to++] = n;
    }
    selected_.resize(to);
    selectedHoles_ = 0;
}

// Returns the selection by serial and without holes. The result refers to the index itself, so
// selecting or deselecting while looping over it changes the vector being read. Sorting waits
// until this call, so a run of selections pays for it once.
const std::vector<TreeNode*>& TreeRoot::SelectionInOrder() const
{
    CompactSelectionIndex();
    if (selectionOrderDirty_) {
        if (IsSmallSelection()) {
            // Equal serials fall back to tree order through ComesBefore, which climbs the parents
            // on each tie; that cost suits a small selection.
            std::stable_sort(selected_.begin(), selected_.end(), [](const TreeNode* a, const TreeNode* b) {
                if (a->GetSelectionSerial() != b->GetSelectionSerial())
                    return a->GetSelectionSerial() < b->GetSelectionSerial();
                return ComesBefore(a, b);
            });
        } else {
            // A large selection is read again in tree order, then ordered by serial.
            selected_.clear();
            ForEachNodeBelow(this, [&](TreeNode* n) {
                if (n->IsSelected()) selected_.push_back(n);
                return true;
            });
            // The refill is in tree order and the sort is stable, so equal serials stay in tree
            // order, as in the small case.
            std::stable_sort(selected_.begin(), selected_.end(), [](const TreeNode* a, const TreeNode* b) {
                return a->GetSelectionSerial() < b->GetSelectionSerial();
            });
        }
        // Sorting moved the entries, so the slots are written again; otherwise UnindexSelected
        // would clear another node's entry.
        for (size_t i = 0; i < selected_.size(); ++i) selected_[i]->selectedSlot_ = int(i);
        selectionOrderDirty_ = false;
    }
    return selected_;
}

// Appends the selected nodes that `keep` accepts, in tree order whatever the order of selection. A
// small selection is sorted by position; for a large one the walk over the tree yields that order
// without comparisons.
template <class Pred> void TreeRoot::SelectedInTreeOrder(std::vector<TreeNode*>& out, Pred keep) const
{
    if (selectedLive_ == 0) return;
    if (IsSmallSelection()) {
        const size_t first = out.size();
        for (TreeNode* n : selected_)
            if (n && keep(n)) out.push_back(n);
        // Sorting starts at `first`, so entries the caller already had in `out` stay where they
        // are.
        std::sort(out.begin() + long(first), out.end(), ComesBefore);
        return;
    }
    ForEachNodeBelow(this, [&](TreeNode* n) {
        if (n->IsSelected() && keep(n)) out.push_back(n);
        return true;
    });
}

// Visits just the selected subtrees. Starting from the topmost selected nodes keeps a node from
// being listed twice: if a container and a node inside it are both selected, the inner one is
// reached through the container.
void TreeRoot::ApplicableFromIndex(const Filter& filter, int behaviour, std::vector<TreeNode*>& out) const
{
    std::vector<TreeNode*> tops;
    SelectedInTreeOrder(tops, [this](const TreeNode* n) { return !HasSelectedAncestorBelow(n, this); });
    const auto* typeFilter = dynamic_cast<const FilterType*>(&filter);
    // CheckValue on the class id decides in pass mode only; otherwise the filter's own Passes is
    // asked.
    if (typeFilter && !typeFilter->CheckPassMode()) typeFilter = nullptr;
    auto passes = [&](TreeNode* n) { return typeFilter ? typeFilter->CheckValue(n->GetClassType()) : filter.Passes(n); };
    struct Level {
        const ChildList* children;
        size_t next;
        bool hidden;
    };
    std::vector<Level> stack;
    for (TreeNode* top : tops) {
        // The walk begins partway down the tree, so the hidden state of the top node is looked up
        // through its ancestors. Below it the state is carried on the stack.
        const bool topHidden = IsInHiddenMolecule(top);
        if (!(behaviour == 0 && topHidden) && passes(top)) out.push_back(top);
        if (top->GetChildren().empty()) continue;
        stack.push_back(Level{&top->GetChildren(), 0, topHidden});
        while (!stack.empty()) {
            Level& level = stack.back();
            if (level.next == level.children->size()) {
                stack.pop_back();
                continue;
            }
            TreeNode* n = (*level.children)[level.next++];
            // The nearest molecule decides, so a visible molecule inside a hidden one makes its
            // contents count again. That is why the walk also goes down into hidden nodes.
            const bool hidden =
                ClassRegistry::IsDerived(n->GetClassType(), ClassTypes::Molecule) ? !n->IsVisible() : level.hidden;
            if (!(behaviour == 0 && hidden) && passes(n)) out.push_back(n);
            // push_back may move the stack's storage and leave `level` dangling, so everything
            // read from it is read before this line.
            if (!n->GetChildren().empty()) stack.push_back(Level{&n->GetChildren(), 0, hidden});
        }
    }
}

Object* TreeRoot::FindObject(uint32_t number) const
{
    return objects_.Find(number);
}

template <class Fn> void TreeRoot::ForEachDescendant(Fn fn) const
{
    ForEachNodeBelow(this, fn);
}

// The search starts at the object itself and ends at the first molecule, so molecules further up
// have no say. An object outside a molecule gives false.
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

// With min 2 and max 5 the cap is 5, and a count of 6 is enough to fail. With min 2 and no limit
// the cap is 2, and a count of 3 is enough to pass.
bool TreeRoot::CheckTypeExists(uint16_t type, int min, int max, int) const
{
    return InRange(CountOfType(type, CapFor(min, max)), min, max);
}

bool TreeRoot::CheckTypeSelected(uint16_t type, int behaviour) const
{
    return CheckTypeSelected(type, 1, NoLimit, behaviour);
}

bool TreeRoot::CheckTypeSelected(uint16_t type, int min, int max, int) const
{
    const int cap = CapFor(min, max);
    int count = 0;
    // A count needs no order, so the index is read as it stands, with the holes skipped.
    for (const TreeNode* n : selected_)
        if (n && (type == 0 || n->IsA(type)) && ++count > cap) break;
    return InRange(count, min, max);
}


bool TreeRoot::CheckTypeApplicable(uint16_t type, int min, int max, int behaviour) const
{
    // The whole set is built and counted without an early stop, but its memo lets checks with
    // other limits reuse it.
    return InRange(GetApplicableCount(type, behaviour), min, max);
}

bool TreeRoot::CheckTypeVisible(uint16_t type, int behaviour) const
{
    // With behaviour 0 the node must be visible and also lie outside a hidden molecule; with other
    // values its own visibility is enough.
    return CountIf(type, 1, [behaviour](const TreeNode* n) {
               return n->IsVisible() && (behaviour != 0 || !IsInHiddenMolecule(n));
           }) >= 1;
}

// Type 0 is answered from the size of the object table, so the cap of 0 plays no part.
bool TreeRoot::CheckAnyExist(int min, int max, int) const { return InRange(CountOfType(0, 0), min, max); }

bool TreeRoot::CheckAnySelected(int min, int max, int) const { return InRange(int(selectedLive_), min, max); }

bool TreeRoot::CheckAnyApplicable(int min, int max, int behaviour) const
{
    return InRange(GetApplicableCount(0, behaviour), min, max);
}

// The cap is too high to cut the walk short in practice, so the result is exact and the class
// counts get stored.
int TreeRoot::GetObjectCount(uint16_t type, int) const { return CountOfType(type, INT_MAX - 1); }

int TreeRoot::GetSelectionCount(uint16_t type, int) const
{
    // The size of selected_ would include the holes, so the live count is used.
    if (type == 0) return int(selectedLive_);
    int count = 0;
    for (const TreeNode* n : selected_) count += n && n->IsA(type);
    return count;
}

int TreeRoot::GetApplicableCount(uint16_t type, int behaviour) const
{
    // The filter needs a class, so type 0, meaning any, becomes ClassTypes::Object.
    return int(ApplicableOfTypes(FilterType(type == 0 ? uint16_t(ClassTypes::Object) : type), behaviour).size());
}

// Appends in order of selection serial, while CollectSelected gives tree order. SelectionInOrder
// has closed the holes, so no null test is needed.
void TreeRoot::GetSelectionSet(BaseCollection& out, const Filter& filter, int, bool) const
{
    for (TreeNode* n : SelectionInOrder())
        if (filter.Passes(n)) out.Add(n);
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
    // The selection index holds no unselected nodes, so the whole tree is walked.
    ForEachDescendant([&](TreeNode* n) {
        if (!n->IsSelected() && filter.Passes(n)) out.Add(n);
        return true;
    });
}

bool TreeRoot::IsAnySelected(bool) const { return selectedLive_ > 0; }

bool TreeRoot::IsAnySelected(const Filter& filter, bool) const
{
    return std::any_of(selected_.begin(), selected_.end(), [&](const TreeNode* n) { return n && filter.Passes(n); });
}

// With nothing selected, the root's direct children are given. Otherwise the flag chooses between
// all selected nodes and those whose direct parent is not selected. Higher ancestors are not
// looked at: a selected node under an unselected parent is listed even if its grandparent is
// selected.
void TreeRoot::GetApplicableObjects(BaseCollection& out, bool everySelectedNode) const
{
    if (selectedLive_ == 0) {
        for (TreeNode* c : GetChildren()) out.Add(c);
        return;
    }
    std::vector<TreeNode*> tops;
    SelectedInTreeOrder(tops, [everySelectedNode](const TreeNode* n) {
        return everySelectedNode || !(n->GetParent() && n->GetParent()->IsSelected());
    });
    for (TreeNode* n : tops) out.Add(n);
}

// ---------------------------------------------------------------- Dense index

void TreeRoot::RefreshGeometricIndex() const
{
    // The three lists run in parallel: entry i of each describes the same node. They depend on the
    // tree's shape alone. The molecule is kept as a pointer and its visibility is read at query
    // time, so hiding it needs no rebuild.
    const uint64_t shape = TreeNode::GetShapeGeneration();
    if (geometricGeneration_ == shape) return;
    geometricNodes_.clear();
    geometricTypes_.clear();
    geometricMolecules_.clear();
    struct Level {
        const ChildList* children;
        size_t next;
        const TreeNode* molecule;
    };
    std::vector<Level> stack{Level{&GetChildren(), 0, nullptr}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children->size()) {
            stack.pop_back();
            continue;
        }
        TreeNode* n = (*level.children)[level.next++];
        const uint16_t type = n->GetClassType();
        // A molecule counts as its own nearest molecule; null marks a node outside one.
        const TreeNode* molecule = ClassRegistry::IsDerived(type, ClassTypes::Molecule) ? n : level.molecule;
        if (ClassRegistry::IsDerived(type, ClassTypes::Geometric)) {
            geometricNodes_.push_back(n);
            geometricTypes_.push_back(type);
            geometricMolecules_.push_back(molecule);
        }
        if (!n->GetChildren().empty()) stack.push_back(Level{&n->GetChildren(), 0, molecule});
    }
    geometricGeneration_ = shape;
}

// False means that `type` is not geometric and the index cannot answer, with `out` untouched. True
// with nothing added means that the tree has no such nodes.
bool TreeRoot::GetGeometricDescendants(uint16_t type, std::vector<TreeNode*>& out) const
{
    if (!ClassRegistry::IsDerived(type, ClassTypes::Geometric)) return false;
    RefreshGeometricIndex();
    for (size_t i = 0, n = geometricNodes_.size(); i < n; ++i)
        if (ClassRegistry::IsDerived(geometricTypes_[i], type)) out.push_back(geometricNodes_[i]);
    return true;
}

bool TreeRoot::OnlyGeometric(const FilterType& filter)
{
    // An empty type list names no class that the dense index is known to hold, so it is refused.
    if (!filter.CheckPassMode() || filter.GetTypes().empty()) return false;
    for (uint16_t t : filter.GetTypes())
        if (!ClassRegistry::IsDerived(t, ClassTypes::Geometric)) return false;
    return true;
}

// Finds the nodes that the tree walk would choose, in the same order, but scans the flat geometric
// lists and so passes over the containers.
void TreeRoot::ApplicableFromDenseIndex(const FilterType& filter, int behaviour, std::vector<TreeNode*>& out) const
{
    RefreshGeometricIndex();
    const size_t count = geometricNodes_.size();
    const bool anySelected = selectedLive_ > 0;
    // Consecutive atoms mostly share a parent: whether it lies at or under a selected node is
    // decided once per run of siblings.
    const TreeNode* lastParent = nullptr;
    bool lastParentUnder = false;
    // The null start fits nodes outside a molecule, which are not hidden. Visibility is read again
    // only when the molecule changes from one entry to the next.
    const TreeNode* lastMolecule = nullptr;
    bool lastMoleculeHidden = false;
    // With a selection this is just a first guess: one selected container can bring in many nodes,
    // and the vector then grows.
    out.reserve(out.size() + (anySelected ? selectedLive_ : count));
    for (size_t i = 0; i < count; ++i) {
        if (!filter.CheckValue(geometricTypes_[i])) continue;
        if (behaviour == 0) {
            const TreeNode* molecule = geometricMolecules_[i];
            if (molecule != lastMolecule) {
                lastMolecule = molecule;
                lastMoleculeHidden = molecule && !molecule->IsVisible();
            }
            if (lastMoleculeHidden) continue;
        }
        TreeNode* n = geometricNodes_[i];
        // A selected node qualifies by itself; another needs a selected ancestor below the root.
        // For 20 unselected siblings in a row the climb runs once.
        if (anySelected && !n->IsSelected()) {
            const TreeNode* parent = n->GetParent();
            if (parent != lastParent) {
                lastParent = parent;
                lastParentUnder = false;
                for (const TreeNode* p = parent; p && p != this; p = p->GetParent())
                    if (p->IsSelected()) {
                        lastParentUnder = true;
                        break;
                    }
            }
            if (!lastParentUnder) continue;
        }
        out.push_back(n);
    }
}

// One walk decides every node: whether it lies in a hidden molecule (the nearest molecule above
// it, or itself, is not visible) and whether it or an ancestor is selected, carried down the
// stack so that no node looks up its ancestors.
TreeRoot::ApplicableCounts TreeRoot::WalkApplicable(const Filter& filter, int behaviour, std::vector<TreeNode*>* all,
                                                   std::vector<bool>* underSelectionFlags) const
{
    struct Level {
        const ChildList* children;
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
        // Noted before the filter is asked, so a selection in which nothing passes still counts as
        // a selection, and the callers return nothing instead of the whole tree.
        counts.anySelected = counts.anySelected || n->IsSelected();
        const bool passes = typeFilter ? typeFilter->CheckValue(type) : filter.Passes(n);
        if (!(behaviour == 0 && hidden) && passes) {
            ++counts.all;
            counts.chosen += underSelection;
            // When both are passed, the list and the flags grow together, so entry i of one
            // belongs to entry i of the other. Callers can then choose between selection and whole
            // tree after a single walk.
            if (all) all->push_back(n);
            if (underSelectionFlags) underSelectionFlags->push_back(underSelection);
        }
        if (!n->GetChildren().empty()) stack.push_back(Level{&n->GetChildren(), 0, hidden, underSelection});
    }
    return counts;
}

// Returns a reference to the memo, which the next call with another key overwrites. The key holds
// the types but not the pass mode, so callers must hand in filters in pass mode. Selection and
// visibility affect the result, hence the change generation rather than the shape generation.
const std::vector<TreeNode*>& TreeRoot::ApplicableOfTypes(const FilterType& filter, int behaviour) const
{
    ApplicableMemo& memo = applicableMemo_;
    const uint64_t now = TreeNode::GetChangeGeneration();
    if (memo.generation == now && memo.behaviour == behaviour && memo.types == filter.GetTypes()) return memo.result;
    memo.result.clear();
    memo.generation = now;
    memo.behaviour = behaviour;
    memo.types = filter.GetTypes();
    // Three ways lead to the same set: the selected subtrees for a small selection, the dense
    // lists when the wanted classes are all geometric, and otherwise a walk of the whole tree.
    if (selectedLive_ > 0 && IsSmallSelection()) {
        ApplicableFromIndex(filter, behaviour, memo.result);
        return memo.result;
    }
    if (OnlyGeometric(filter)) {
        ApplicableFromDenseIndex(filter, behaviour, memo.result);
        return memo.result;
    }
    std::vector<TreeNode*> all;
    std::vector<bool> underSelection;
    ApplicableCounts counts = WalkApplicable(filter, behaviour, &all, &underSelection);
    if (counts.anySelected) {
        memo.result.reserve(size_t(counts.chosen));
        for (size_t i = 0; i < all.size(); ++i)
            if (underSelection[i]) memo.result.push_back(all[i]);
    } else {
        memo.result.swap(all);
    }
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
    // Other filters cannot be matched against the memo's key, so their result is worked out on
    // each call.
    if (selectedLive_ > 0 && IsSmallSelection()) {
        std::vector<TreeNode*> chosen;
        ApplicableFromIndex(filter, behaviour, chosen);
        out.Reserve(size_t(out.GetSize()) + chosen.size());
        for (TreeNode* n : chosen) out.Add(n);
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

void TreeRoot::CollectSelected(BaseCollection& out, const Filter& filter) const
{
    std::vector<TreeNode*> chosen;
    // The filter is applied while gathering, so a small selection is sorted only after the
    // rejected nodes are gone.
    SelectedInTreeOrder(chosen, [&](const TreeNode* n) { return filter.Passes(n); });
    for (TreeNode* n : chosen) out.Add(n);
}

// Appends each class once, in the order first met, from a walk over all descendants; the selected
// state is not consulted.
void TreeRoot::GetSelectionTypes(std::vector<uint16_t>& types, int behaviour) const
{
    std::vector<bool> seen(ClassTypes::Count, false);
    ForEachDescendant([&](TreeNode* n) {
        uint16_t t = n->GetClassType();
        // A class is marked seen only when it is accepted, so with behaviour 0 a first node in a
        // hidden molecule does not shut out a later visible one.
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
    // Reversed pre-order puts children before their parent, so a selection made here carries
    // upwards: once all leaves of a container are selected it is selected too, and then its own
    // parent can follow.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TreeNode* n = *it;
        const auto& kids = n->GetChildren();
        // all_of is true for an empty range, so without this test each childless node would be
        // selected.
        if (kids.empty() || n->IsSelected()) continue;
        if (std::all_of(kids.begin(), kids.end(), [](const TreeNode* c) { return c->IsSelected(); })) n->Select(false);
    }
}

// The token is the handle for RemoveObserver. Tokens count upwards and are not reused after a
// removal, so an old token does not remove a newer observer.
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
    // The loop runs over a copy, so an observer may add or remove observers during its call. One
    // removed in this round is still called in it, and one added waits for the next.
    auto observers = observers_;
    for (auto& o : observers) o.second(hint);
}

// Only records the announcement; observers are not called. A null object is stored as id 0.
void TreeRoot::BroadcastChange(uint16_t type, uint16_t kind, Object* object)
{
    announcements_.push_back(Announcement{type, kind, object ? object->GetOID() : 0});
}

// ---------------------------------------------------------------- Offline objects

OstrelDatabase::ObjectDatabase& TreeRoot::GetObjectDatabase() const
{
    // Created on first request. The offline checks below test the pointer instead of calling this,
    // so asking them does not create a database.
    if (!objectDatabase_) objectDatabase_ = std::make_shared<OstrelDatabase::ObjectDatabase>(modelId_);
    return *objectDatabase_;
}

bool TreeRoot::CheckAnyOfflineSelected() const { return objectDatabase_ && objectDatabase_->AnySelected(); }

bool TreeRoot::CheckAnyOfflineDeselected() const { return objectDatabase_ && objectDatabase_->AnyDeselected(); }

bool TreeRoot::CheckAnyOfflineExist() const { return objectDatabase_ && objectDatabase_->GetNumRecords() > 0; }

// Returns the oldest live root with this model id, or null.
TreeRoot* TreeRoot::FindRootOfModel(uint16_t modelId)
{
    for (TreeRoot* root : LiveRoots())
        if (root->GetModelId() == modelId) return root;
    return nullptr;
}

// ---------------------------------------------------------------- Extents

void TreeRoot::DisplayAllExtents(GraphicsCore::DisplayList3D& list, bool selectedOnly) const
{
    // Returning true keeps a tree walk going; the loops below ignore the value.
    auto draw = [&](const TreeNode* n) {
        if (!n->IsVisible() || (selectedOnly && !n->IsSelected())) return true;
        const uint16_t type = n->GetClassType();
        if (ClassRegistry::IsDerived(type, ClassTypes::Geometric3d)) {
            Geometry::Point3d min, max;
            static_cast<const Geometric3d*>(n)->CalculateExtents(min, max);
            list.AddDot(min);
            // An object whose extents shrink to one point gets a single dot instead of two on the
            // same spot.
            if (max != min) list.AddDot(max);
        } else if (ClassRegistry::IsDerived(type, ClassTypes::Geometric2d)) {
            list.AddDot2D(static_cast<const Geometric2d*>(n)->GetXY(), n->GetOID());
        }
        return true;
    };
    if (!selectedOnly) {
        // Only geometric nodes draw dots: the dense index holds them all, in tree order.
        RefreshGeometricIndex();
        for (const TreeNode* n : geometricNodes_) draw(n);
        return;
    }
    std::vector<TreeNode*> selected;
    // The index yields the selected nodes in tree order, the same order as the unrestricted case.
    SelectedInTreeOrder(selected, [](const TreeNode* n) { return n->IsVisible(); });
    for (const TreeNode* n : selected) draw(n);
}

} // namespace Veltrane
