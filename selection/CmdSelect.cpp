/*
 * Changes which objects of a document are selected, both the nodes of its tree and the objects
 * that the database holds offline. Commands keep persistent references or tree positions and
 * resolve them against the tree root in each run, so a command can be built now and executed
 * later. Selecting and deselecting everything reuse the CmdSelect run with a one-item or empty
 * target list, then treat the offline objects in a nested CmdSelectOfflineObjects. Toggling one
 * object and inverting work on the nodes directly. CmdSelect resets its update hint at the start
 * of a run, so whatever a derived command adds must come after that call.
 */
#include "selection/CmdSelect.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::ModelCast;

using Veltrane::ChemDoc;
using Veltrane::ClassTypes::Atom;
using Veltrane::ClassTypes::Bond;
using Veltrane::ClassTypes::Cell;
using Veltrane::ClassTypes::Conformation;
using Veltrane::ClassTypes::Molecule;
using Veltrane::Command;
using Veltrane::DescendentIterator;
using Veltrane::Filter;
using Veltrane::FilterSelection;
using Veltrane::FilterType;
using Veltrane::NamedCollection;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::SetCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

typedef Common::StdVector<Ostrel::ObjectId> IdList;

// An object that is not a TreeNode has no visibility to ask for and counts as not hidden.
bool IsHidden(const Object* object)
{
    const TreeNode* node = ModelCast<TreeNode>(object);
    return node && !node->IsVisible();
}

bool RootHasChild(const ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The count below comes from a cache, so a cache marked invalid is rebuilt first. Otherwise a
    // root that has just gained its first child could still report none, and the commands that ask
    // here would be judged unsuitable.
    if (!root->IsChildrenCacheValid()) root->UpdateChildrenCache();
    return root->GetCachedChildCount() >= 1;
}

// Selects the offline objects below the offlineable parents that are, or lie under, a newly
// selected object.
void SelectOfflineUnderSelection(const Ostrel::ObjectId& rootId, const std::vector<TreeNode*>& selected)
{
    IdList parents, matched, offline;
    if (Veltrane::PropertyDatabaseUtilities::GetOfflineableParents(rootId, parents) == 0) return;
    // A hash set keeps each lookup cheap, since every ancestor of every parent is tested against
    // it. Objects are compared by address.
    const std::unordered_set<const Object*> selectSet(selected.begin(), selected.end());
    // The walk starts at the parent itself, so selecting the parent counts just as selecting
    // something above it does. For an atom in a molecule, a selected molecule is found one or more
    // steps up. A parent with no online object gives a null start and is not matched.
    for (const Ostrel::ObjectId& parent : parents.GetVector())
        for (const Object* o = Veltrane::GetOnlineZelObject(parent); o; o = o->GetParent())
            if (selectSet.count(o)) matched.Add(parent);
    // Without a match the offline selection is left as it was.
    if (matched.IsEmpty()) return;
    Veltrane::PropertyDatabaseUtilities::GetOfflineablesOptimized(matched, offline);
    Veltrane::SelectOfflineObjects(offline, true);
}

// Deselects every member of the first set, then selects every member of the second, each as a
// single node (a named group through its own operations).
void InvertSelectionSets(const SetCollection& selected, const SetCollection& unselected)
{
    for (int i = 0; i < selected.GetSize(); ++i) {
        Object* o = selected.GetAt(i);
        // The group test comes before the cast so that a named group always goes through its own
        // operation, even if it could also be treated as a node. A member that is neither is
        // passed over.
        if (o->IsA(NamedCollection::classType))
            static_cast<NamedCollection*>(o)->UnSelectObject(false);
        else if (TreeNode* node = ModelCast<TreeNode>(o))
            node->UnSelect(false);
    }
    for (int i = 0; i < unselected.GetSize(); ++i) {
        Object* o = unselected.GetAt(i);
        if (o->IsA(NamedCollection::classType))
            static_cast<NamedCollection*>(o)->SelectObject(false);
        else if (TreeNode* node = ModelCast<TreeNode>(o))
            node->Select(false);
    }
}

} // namespace

// ---------------------------------------------------------------- CmdSelectCore

CmdSelectCore::CmdSelectCore(unsigned hint) { SetUpdateHint(hint); }

// A null object leaves the target list empty. A replacing CmdSelect run then only clears the
// selection.
CmdSelectCore::CmdSelectCore(Object* object, bool extend, unsigned hint) : extend_(extend)
{
    if (object) targets_.Add(object);
    SetUpdateHint(hint);
}

CmdSelectCore::CmdSelectCore(const OrdCollection& objects, bool extend, unsigned hint) : extend_(extend)
{
    // The order of the collection is kept, and a replacing run selects the targets in this same
    // order.
    for (int i = 0, n = objects.GetNumItems(); i < n; ++i) targets_.Add(objects.GetAt(i));
    SetUpdateHint(hint);
}

// The references are not resolved here. One that no longer leads to an object is noticed only
// during the run, where ResolveTarget returns null for it and the target is skipped.
CmdSelectCore::CmdSelectCore(const OIV::Array& references, bool extend, unsigned hint)
    : targets_(references), extend_(extend)
{
    SetUpdateHint(hint);
}

CmdSelectCore::CmdSelectCore(const CmdSelectCore& other) = default;

CmdSelectCore::~CmdSelectCore() = default;

// Written out member by member, so a field added to the class must be added here as well. The
// defaulted copy constructor, which Copy in the derived commands relies on, picks it up by itself.
CmdSelectCore& CmdSelectCore::operator=(const CmdSelectCore& other)
{
    CommandWithUpdateHint::operator=(other);
    targets_ = other.targets_;
    extend_ = other.extend_;
    includeHiddenMolecules_ = other.includeHiddenMolecules_;
    return *this;
}

bool CmdSelectCore::IsUndoable() const { return true; }

Command::HowBadly CmdSelectCore::WantsCheckpoint() const { return CheckpointInteractive; }

Command::UpdateHint CmdSelectCore::GetUpdateHint() const { return CommandWithUpdateHint::GetUpdateHint(); }

// The tests go from the object itself, to what it holds, to what holds it. A null object is not
// excluded, so callers have to check for null on their own.
bool CmdSelectCore::IsInExcludedHiddenMolecule(const Object* object, bool includeHiddenMolecules)
{
    if (includeHiddenMolecules || !object) return false;
    if (object->IsA(Molecule)) return IsHidden(object);
    if (object->IsA(Cell)) {
        // One hidden molecule is enough to leave out the whole cell: with three molecules of which
        // one is hidden, the result is true. An empty cell is kept.
        DescendentIterator molecules(object, Molecule);
        while (const Object* m = molecules.GetNext())
            if (IsHidden(m)) return true;
        return false;
    }
    // Anything else follows the molecule it lies in. An object outside any molecule has no such
    // ancestor and is kept.
    const Object* molecule = object->FindAncestor(FilterType(Molecule, Filter::Pass));
    return molecule && IsHidden(molecule);
}

// ---------------------------------------------------------------- CmdSelect

CmdSelect::CmdSelect() : CmdSelectCore(HintSelection) {}

CmdSelect::CmdSelect(Object* object, bool extend, bool propagateUp)
    : CmdSelectCore(object, extend, HintSelection), propagateUp_(propagateUp)
{
}

CmdSelect::CmdSelect(const OrdCollection& objects, bool extend, bool propagateUp)
    : CmdSelectCore(objects, extend, HintSelection), propagateUp_(propagateUp)
{
}

CmdSelect::CmdSelect(const OIV::Array& references, bool extend, bool propagateUp)
    : CmdSelectCore(references, extend, HintSelection), propagateUp_(propagateUp)
{
}

CmdSelect::CmdSelect(const CmdSelect& other) = default;

CmdSelect::~CmdSelect() = default;

CmdSelect& CmdSelect::operator=(const CmdSelect& other)
{
    CmdSelectCore::operator=(other);
    propagateUp_ = other.propagateUp_;
    return *this;
}

Command* CmdSelect::Copy() const { return new CmdSelect(*this); }

CString CmdSelect::GetName() const { return "Select"; }

bool CmdSelect::Do(ChemDoc* doc)
{
    // The same command can run more than once, so hints added by an earlier run, such as
    // HintContent for a conformation, are dropped first.
    SetUpdateHint(HintSelection);
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (!GetExtend()) {
        // SelectTargets depends on this clearing: it reads a selected node as one that this run
        // has already handled.
        root->UnSelect(true);
        // Offline objects are cleared separately from the tree. The nested command is built
        // without ids, which makes it act on all of them, and it runs only when at least one is
        // selected.
        if (GetIncludeHiddenMolecules() && root->CheckAnyOfflineSelected()) {
            CmdSelectOfflineObjects deselectOffline(false);
            if (deselectOffline.Execute(doc)) AddUpdateHint(HintOfflineObjects);
        }
    }

    // Collects only nodes that go from unselected to selected in this run. Targets toggled off are
    // not listed, so they bring no offline objects into the selection.
    std::vector<TreeNode*> selected;
    if (GetExtend())
        ToggleTargets(root, selected);
    else
        SelectTargets(root, selected);
    if (GetIncludeHiddenMolecules()) {
        SelectOfflineUnderSelection(doc->GetTreeRootId(), selected);
        AddUpdateHint(HintOfflineObjects);
    }
    // Comes after all selecting and deselecting, so that it works on the final state of the
    // targets.
    if (propagateUp_) root->SelectIfChildrenSelected();
    // A run whose targets are all gone or hidden still succeeds, as clearing the selection is a
    // valid result.
    return true;
}

TreeNode* CmdSelect::ResolveTarget(const TreeRoot* root, int i)
{
    TreeNode* node = ModelCast<TreeNode>(Veltrane::GetObjectFromOIVArray(root, GetTargets(), i));
    if (!node || HiddenMoleculeExcluded(node)) return nullptr;
    // The hint is added as soon as a conformation is resolved, even if SelectTargets then skips it
    // because it is already selected.
    if (node->IsA(Conformation)) AddUpdateHint(HintContent);
    return node;
}

// Replacing: the tree was cleared, so a target found selected was selected earlier in this run,
// with its subtree, as itself or under another target; it is skipped. That keeps each object
// once in the select set and gives the state that selecting all targets in order gives.
void CmdSelect::SelectTargets(const TreeRoot* root, std::vector<TreeNode*>& selected)
{
    selected.reserve(size_t(GetTargets().GetSize()));
    for (int i = 0, n = GetTargets().GetSize(); i < n; ++i) {
        TreeNode* node = ResolveTarget(root, i);
        // With a molecule and then one of its atoms as targets, selecting the molecule also
        // selects the atom, so the atom is skipped and only the molecule is listed. In the
        // opposite order the atom is selected first and both are listed.
        if (!node || node->IsSelected()) continue;
        node->Select(true);
        selected.push_back(node);
    }
}

// Extending: each object once, sorted by its state before this run changes anything; all
// selections come before all deselections, so that deselecting a child of a newly selected
// parent sticks.
void CmdSelect::ToggleTargets(const TreeRoot* root, std::vector<TreeNode*>& selected)
{
    // Sets drop duplicates, so an object named twice is toggled once instead of being switched on
    // and off again.
    SetCollection toSelect, toDeselect;
    // All targets are sorted before any node changes. Take an unselected molecule and its selected
    // atom, both targets: the molecule goes to toSelect and the atom to toDeselect. Selecting the
    // molecule selects its whole subtree, and the later pass then deselects the atom. Sorting
    // while changing would judge the atom by the state its parent had just given it.
    for (int i = 0, n = GetTargets().GetSize(); i < n; ++i)
        if (TreeNode* node = ResolveTarget(root, i)) (node->IsSelected() ? toDeselect : toSelect).Add(node);
    for (int i = 0, n = toSelect.GetSize(); i < n; ++i) {
        // The cast holds because only nodes returned by ResolveTarget were put into the sets.
        auto* node = static_cast<TreeNode*>(toSelect.GetAt(i));
        node->Select(true);
        selected.push_back(node);
    }
    for (int i = 0, n = toDeselect.GetSize(); i < n; ++i) static_cast<TreeNode*>(toDeselect.GetAt(i))->UnSelect(true);
}

// The parents are looked up now, not when the command runs, so later changes of the selection do
// not alter its targets. Without a tree root the command has no targets. The caller owns the
// returned object.
CmdSelect* CmdSelect::CreateSelectParent(const ChemDoc* doc, bool extend)
{
    OrdCollection objects;
    if (const TreeRoot* root = detail::RootOf(doc)) root->GetSelectionSet(objects, 0, true);
    for (int i = 0, n = objects.GetSize(); i < n; ++i) {
        Object* object = objects.GetAt(i);
        // Replacing in place keeps the order and the length of the list. Two selected atoms of one
        // parent put that parent in twice, which does no harm: a replacing run skips the second
        // one, and a toggling run merges both in its set.
        if (object && object->GetParent()) objects.SetAt(i, object->GetParent());
    }
    return new CmdSelect(objects, extend, false);
}

CmdSelect* CmdSelect::CreateSelectParent(const ChemDoc* doc, const OIV::Array& references, bool extend)
{
    SetCollection parents(47, 50);
    if (const TreeRoot* root = detail::RootOf(doc))
        for (int i = 0, n = references.GetSize(); i < n; ++i) {
            const Object* object = Veltrane::GetObjectFromOIVArray(root, references, i);
            if (object && object->GetParent()) parents.Add(object->GetParent());
        }
    // The set has already merged equal parents; it is turned into a list because the constructor
    // takes an ordered collection.
    return new CmdSelect(parents.ToOrdCollection(), extend, false);
}

CmdSelect* CmdSelect::CreateInvertSelection(const ChemDoc* doc)
{
    OrdCollection unselected;
    if (const TreeRoot* root = detail::RootOf(doc)) root->GetUnselectedSet(unselected, {Atom, Bond}, 0, true);
    const FilterSelection selectedDescendant(false, Filter::Pass);
    // Goes from the end to the start, so that removing an item does not shift the ones still to be
    // visited.
    for (int i = unselected.GetSize() - 1; i >= 0; --i) {
        const Object* object = unselected.GetAt(i);
        // The later run selects each target with its subtree, so an object with a selected
        // descendant would select that descendant again, although inverting has to drop it. Asking
        // for a first child beforehand spares objects without children the search.
        if (object && object->GetChild(0) && object->FindDescendent(selectedDescendant)) unselected.RemoveAt(i);
    }
    return new CmdSelect(unselected, false, false);
}

// ---------------------------------------------------------------- CmdSelectAll

CmdSelectAll::CmdSelectAll() = default;
CmdSelectAll::CmdSelectAll(const CmdSelectAll& other) = default;
CmdSelectAll::~CmdSelectAll() = default;

CmdSelectAll& CmdSelectAll::operator=(const CmdSelectAll& other)
{
    CmdSelect::operator=(other);
    return *this;
}

CmdSelectAll* CmdSelectAll::Create(const char*) { return new CmdSelectAll(); }

Command* CmdSelectAll::Copy() const { return new CmdSelectAll(*this); }

CString CmdSelectAll::GetName() const { return "Select All"; }

bool CmdSelectAll::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The root is the only target, and selecting it with its subtree covers the tree. The array
    // needs a name because SetOivArray takes a reference that a temporary cannot bind to.
    OIV::Array wholeTree;
    wholeTree.Add(root);
    SetOivArray(wholeTree);

    const bool includeOffline = GetIncludeHiddenMolecules();
    // Switched off only for the inner run, which would otherwise look for offline objects under
    // the selection and add HintOfflineObjects even if none changed. The flag is put back
    // afterwards because this command may be copied or run again.
    SetIncludeHiddenMolecules(false);
    const bool selectedTree = CmdSelect::Do(doc);
    SetIncludeHiddenMolecules(includeOffline);

    bool selectedOffline = false;
    if (includeOffline && root->CheckAnyOfflineDeselected()) {
        CmdSelectOfflineObjects selectOffline(true);
        selectedOffline = selectOffline.Execute(doc);
        // Has to follow CmdSelect::Do, which resets the hint; added any earlier, it would be lost.
        if (selectedOffline) AddUpdateHint(HintOfflineObjects);
    }
    return selectedTree || selectedOffline;
}

// ---------------------------------------------------------------- CmdUnSelectAll

CmdUnSelectAll::CmdUnSelectAll() = default;
CmdUnSelectAll::CmdUnSelectAll(const CmdUnSelectAll& other) = default;
CmdUnSelectAll::~CmdUnSelectAll() = default;

CmdUnSelectAll& CmdUnSelectAll::operator=(const CmdUnSelectAll& other)
{
    CmdSelect::operator=(other);
    return *this;
}

CmdUnSelectAll* CmdUnSelectAll::Create(const char*) { return new CmdUnSelectAll(); }

Command* CmdUnSelectAll::Copy() const { return new CmdUnSelectAll(*this); }

CString CmdUnSelectAll::GetName() const { return "Deselect All"; }

bool CmdUnSelectAll::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // With no targets and without extending, the inner run does no more to the tree than clear its
    // selection.
    OIV::Array none;
    SetOivArray(none);

    const bool includeOffline = GetIncludeHiddenMolecules();
    // With the flag on, the inner run would clear the offline objects itself, and the check below
    // would then find none left. Switching it off keeps that step, its result and its hint in one
    // place.
    SetIncludeHiddenMolecules(false);
    const bool clearedTree = CmdSelect::Do(doc);
    SetIncludeHiddenMolecules(includeOffline);

    bool clearedOffline = false;
    if (includeOffline && root->CheckAnyOfflineSelected()) {
        CmdSelectOfflineObjects deselectOffline(false);
        clearedOffline = deselectOffline.Execute(doc);
        if (clearedOffline) AddUpdateHint(HintOfflineObjects);
    }
    return clearedTree || clearedOffline;
}

// ---------------------------------------------------------------- CmdToggleSelect

CmdToggleSelect::CmdToggleSelect() = default;

// The direction is decided here and not in Do. If the object is selected now, the command
// deselects it later, whatever has happened to the selection in between.
CmdToggleSelect::CmdToggleSelect(Object* object)
{
    if (!object) return;
    target_.emplace(object);
    const TreeNode* node = ModelCast<TreeNode>(object);
    deselect_ = node && node->IsSelected();
}

CmdToggleSelect::CmdToggleSelect(Object* object, bool select)
{
    // A null object leaves target_ empty, so Do clears the selection whatever the value of select.
    if (!object) return;
    target_.emplace(object);
    deselect_ = !select;
}

CmdToggleSelect::CmdToggleSelect(const CmdToggleSelect& other)
    : Command(other), target_(other.target_), deselect_(other.deselect_)
{
}

CmdToggleSelect::~CmdToggleSelect() = default;

// Assignment is not offered: it does nothing.
CmdToggleSelect& CmdToggleSelect::operator=(const CmdToggleSelect&) { return *this; }

Command::HowBadly CmdToggleSelect::WantsCheckpoint() const { return CheckpointInteractive; }

bool CmdToggleSelect::IsSuitable(const ChemDoc* doc) const { return RootHasChild(doc); }

Command* CmdToggleSelect::Copy() const { return new CmdToggleSelect(*this); }

CString CmdToggleSelect::GetName() const { return "Select"; }

bool CmdToggleSelect::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (!target_) {
        root->UnSelect(true);
        return true;
    }
    // Resolved before anything is cleared, so a target that is gone fails the command and leaves
    // the selection as it was.
    TreeNode* node = ModelCast<TreeNode>(target_->GetObjectA(root));
    if (!node) return false;
    // Happens in both directions, so other objects that were selected do not stay selected even
    // when the target is only being deselected.
    root->UnSelect(true);
    if (deselect_)
        node->UnSelect(true);
    else
        node->Select(true);
    return true;
}

// ---------------------------------------------------------------- CmdInvertSelection

CmdInvertSelection::CmdInvertSelection() = default;
CmdInvertSelection::CmdInvertSelection(const CmdInvertSelection& other) = default;
CmdInvertSelection::~CmdInvertSelection() = default;

CmdInvertSelection& CmdInvertSelection::operator=(const CmdInvertSelection& other)
{
    Command::operator=(other);
    includeHiddenMolecules_ = other.includeHiddenMolecules_;
    return *this;
}

CmdInvertSelection* CmdInvertSelection::Create(const char*) { return new CmdInvertSelection(); }

Command::UpdateHint CmdInvertSelection::GetUpdateHint() const { return HintSelection; }

bool CmdInvertSelection::IsSuitable(const ChemDoc* doc) const { return RootHasChild(doc); }

Command* CmdInvertSelection::Copy() const { return new CmdInvertSelection(*this); }

CString CmdInvertSelection::GetName() const { return "Invert Selection"; }

bool CmdInvertSelection::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    root->ResetApplicabilityTracker();
    std::vector<uint16_t> types;
    // The types found here become the filter of the walk below; objects of other types are not
    // visited.
    root->GetSelectionTypes(types, includeHiddenMolecules_ ? 1 : 0);

    // Both sets are complete before a node changes, so every object is judged by its state before
    // the inversion. With A selected and B and C not, A is deselected first, then B and C are
    // selected.
    SetCollection selected(47, 50), unselected(47, 50);
    DescendentIterator selectable(root, FilterType(types, Filter::Pass));
    while (Object* object = selectable.GetNext()) {
        const TreeNode* node = ModelCast<TreeNode>(object);
        // Objects skipped here go into neither set, so the inversion does not act on them
        // directly.
        if (!node || CmdSelectCore::IsInExcludedHiddenMolecule(node, includeHiddenMolecules_)) continue;
        (node->IsSelected() ? selected : unselected).Add(object);
    }
    InvertSelectionSets(selected, unselected);

    if (includeHiddenMolecules_) {
        const Ostrel::ObjectId rootId = doc->GetTreeRootId();
        IdList selectedOffline, deselectedOffline;
        // Both lists are read before either is changed. If the first were deselected before the
        // second was read, its objects would turn up as deselected and be selected again.
        Veltrane::GetSelectedOfflineObjectIds(rootId, selectedOffline);
        Veltrane::GetDeselectedOfflineObjectIds(rootId, deselectedOffline);
        Veltrane::SelectOfflineObjects(selectedOffline, false);
        Veltrane::SelectOfflineObjects(deselectedOffline, true);
    }
    return true;
}

// ---------------------------------------------------------------- CmdSelectOfflineObjects

CmdSelectOfflineObjects::CmdSelectOfflineObjects(bool select) : select_(select) {}

// The ids are turned into tree positions here and back into ids in each run. Do takes empty
// positions to mean all objects, so a caller whose list is empty and who wants no change must not
// run the command.
CmdSelectOfflineObjects::CmdSelectOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids, bool select)
    : positions_(ids), select_(select)
{
}

CmdSelectOfflineObjects::CmdSelectOfflineObjects(const std::vector<Ostrel::ObjectId>& ids, bool select)
    : positions_(ids), select_(select)
{
}

CmdSelectOfflineObjects::CmdSelectOfflineObjects(const std::set<Ostrel::ObjectId>& ids, bool select)
    : positions_(ids), select_(select)
{
}

CmdSelectOfflineObjects::CmdSelectOfflineObjects(const CmdSelectOfflineObjects& other) = default;

CmdSelectOfflineObjects::~CmdSelectOfflineObjects() = default;

CmdSelectOfflineObjects& CmdSelectOfflineObjects::operator=(const CmdSelectOfflineObjects& other)
{
    Command::operator=(other);
    positions_ = other.positions_;
    select_ = other.select_;
    return *this;
}

Command::UpdateHint CmdSelectOfflineObjects::GetUpdateHint() const
{
    return positions_.IsEmpty() ? HintNone : UpdateHint(HintOfflineObjects | HintSelection);
}

Command* CmdSelectOfflineObjects::Copy() const { return new CmdSelectOfflineObjects(*this); }

CString CmdSelectOfflineObjects::GetName() const { return select_ ? "Select" : "Deselect"; }

bool CmdSelectOfflineObjects::Do(ChemDoc* doc)
{
    // A missing document gives a null id, so one check covers both cases.
    const Ostrel::ObjectId rootId = doc ? doc->GetTreeRootId() : Ostrel::ObjectId();
    if (rootId.IsNull()) return false;
    if (!positions_.IsEmpty()) {
        IdList ids;
        positions_.GetOstrelObjectIds(rootId, ids);
        Veltrane::SelectOfflineObjects(ids, select_);
        // Fails when none of the positions leads to an object any more.
        return !ids.IsEmpty();
    }
    if (select_)
        Veltrane::SelectAllOfflineObjects(rootId);
    else
        Veltrane::DeselectAllOfflineObjects(rootId);
    // True even if no object changed its state, which is why the callers above first ask whether
    // there is anything to change.
    return true;
}

} // namespace Veltrane_Commands
