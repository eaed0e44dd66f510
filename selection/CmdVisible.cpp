/*
 * Shows and hides tree nodes through two groups of commands. CmdVisible and the classes derived
 * from it keep their targets as references, fill an empty target list from the applicable objects,
 * and set or toggle whole subtrees. The other commands go through the helpers at the top, which
 * mostly set single nodes, or set the root's subtree directly. Where only the targets shall remain
 * in view, the whole tree is hidden first and the targets are shown after, an order that must be
 * kept. Without a tree root, each Do returns false.
 */
#include "selection/CmdVisible.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/SortedOIVArray.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/detail/Visibility.h"

namespace Veltrane_Commands {

using detail::RootOf;
using detail::SetShown;
using detail::SetShownNode;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::ModelCast;
using Veltrane::NamedCollection;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace ClassTypes = Veltrane::ClassTypes;

namespace {

// Whether some descendant of the root meets the test.
template <class Test>
bool AnyNode(const ChemDoc* doc, Test test)
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    bool found = false;
    Veltrane::ForEachNodeBelow(root, [&](const TreeNode* n) {
        // The negated result tells the walk whether to go on, so it ends at the first hit and
        // found keeps the answer for the last node tested. The root itself is not tested.
        found = test(n);
        return !found;
    });
    return found;
}

bool ExtendWord(const char* text)
{
    const CString whole(text ? text : "");
    // The whole text must match, in any letter case: "YES" counts, "yes please" does not. Null is
    // treated as empty text and gives false.
    return whole.CompareNoCase("true") == 0 || whole.CompareNoCase("yes") == 0 || whole.CompareNoCase("extend") == 0;
}

// Toggles the node with its subtree by its own present state.
void Toggle(TreeNode* node) { SetShown(node, !node->IsVisible(), true); }

// A named group shows or hides itself and its members, each as a node.
void SetGroupShown(NamedCollection* group, bool show)
{
    SetShownNode(group, show);
    OrdCollection members;
    group->GetMembers(members);
    for (Object* member : members) SetShownNode(ModelCast<TreeNode>(member), show);
}

// Shows the node and every hidden ancestor above it, as nodes, up to the root (excluded);
// nothing for the root, a null node, hiding, or a node that is visible already.
void ShowHiddenAncestorChain(TreeNode* node, const TreeRoot* root, bool show)
{
    if (!node || node == root || !show || node->IsVisible()) return;
    SetShownNode(node, true);
    // A visible ancestor is passed over, not taken as the end of the chain, because a hidden one
    // may lie above it. With a hidden parent, a visible grandparent and a hidden
    // great-grandparent, the first and the last are shown.
    for (TreeNode* p = node->GetParent(); p && p != root; p = p->GetParent())
        if (!p->IsVisible()) SetShownNode(p, true);
}

void ShowHideApplicable(TreeRoot* root, bool show, bool revealAncestors)
{
    OrdCollection applicable;
    root->GetApplicableObjects(applicable, true);
    for (Object* object : applicable) {
        // Groups are tested first because a group is also a tree node: handled below as a plain
        // node, it would change without its members. The continue also means that a group's
        // ancestors are not revealed, even with revealAncestors.
        if (NamedCollection* group = ModelCast<NamedCollection>(object)) {
            SetGroupShown(group, show);
            continue;
        }
        TreeNode* node = ModelCast<TreeNode>(object);
        if (!node) continue;
        // Sets this node alone; its descendants change only if they are in the applicable list
        // themselves.
        SetShownNode(node, show);
        if (revealAncestors) ShowHiddenAncestorChain(node->GetParent(), root, show);
    }
}

void ShowHideObjects(TreeRoot* root, const OIV::Array& objects, bool show, bool keepContents)
{
    OrdCollection resolved;
    // All references are resolved before the first visibility change.
    objects.GetObjects(root, resolved);
    for (Object* object : resolved) {
        TreeNode* node = ModelCast<TreeNode>(object);
        if (!node) continue;
        bool subtree = true;
        // With keepContents a molecule's atoms keep their own settings where possible. Hiding
        // touches the molecule node alone. Showing does the same if something active inside is
        // visible, but takes the whole subtree if nothing is, since the molecule would otherwise
        // come up empty. For ten atoms with three visible, the seven hidden ones stay hidden; with
        // none visible, all ten are shown. Objects of other classes are set with their subtree in
        // either case.
        if (node->IsA(ClassTypes::Molecule) && keepContents)
            subtree = show ? !ShowHide::HasActiveVisibleDescendent(node) : false;
        SetShown(node, show, subtree);
        // Does nothing when hiding, so the ancestors of a hidden object keep their state.
        ShowHiddenAncestorChain(node->GetParent(), root, show);
    }
}

} // namespace

bool ShowHide::HasActiveVisibleDescendent(const Object* object)
{
    const Veltrane::FilterActive active(Veltrane::Filter::Pass);
    // The active filter is chained into the visibility filter, so a descendant has to pass both.
    // The first one found settles the answer.
    Veltrane::DescendentIterator it(object, Veltrane::FilterVisible(false, Veltrane::Filter::Pass, &active));
    return it.GetNext() != nullptr;
}

// ---------------------------------------------------------------- CmdVisible

CmdVisible::CmdVisible() : CmdSelectCore(HintVisibility) {}
CmdVisible::CmdVisible(Object* object, bool extend) : CmdSelectCore(object, extend, HintVisibility) {}
CmdVisible::CmdVisible(OrdCollection& objects, bool extend) : CmdSelectCore(objects, extend, HintVisibility) {}
CmdVisible::CmdVisible(OIV::Array& references, bool extend) : CmdSelectCore(references, extend, HintVisibility) {}
CmdVisible::CmdVisible(const CmdVisible& other) = default;
CmdVisible::~CmdVisible() = default;

CmdVisible& CmdVisible::operator=(const CmdVisible& other)
{
    CmdSelectCore::operator=(other);
    algorithm_ = other.algorithm_;
    return *this;
}

// The text sets the extend flag, which decides what Do does: with it each target is toggled by its
// own state, without it the whole tree is hidden and the targets are shown.
CmdVisible* CmdVisible::Create(const char* text) { return new CmdVisible(nullptr, ExtendWord(text)); }
CmdVisible* CmdVisible::CreateShow(const char*) { return new CmdVisible(nullptr, true); }
CmdVisible* CmdVisible::CreateShowOnly(const char*) { return new CmdVisible(nullptr, false); }

CmdVisible* CmdVisible::CreateInvertVisibility(ChemDoc* doc)
{
    OrdCollection hidden;
    if (const TreeRoot* root = RootOf(doc)) root->GetInvisibleSet(hidden, {ClassTypes::Atom, ClassTypes::Bond}, 0, true);
    const Veltrane::FilterVisible visible(false, Veltrane::Filter::Pass);
    // Targets are later shown with their subtrees, so a hidden parent that has a visible
    // descendant must go from the list: showing it would bring back the very object that inversion
    // has to hide. Objects without children cannot have this problem and stay. Running from the
    // end keeps RemoveAt from shifting entries not yet examined.
    for (int i = hidden.GetSize() - 1; i >= 0; --i) {
        const Object* object = hidden.GetAt(i);
        if (object && object->GetChild(0) && object->FindDescendent(visible)) hidden.RemoveAt(i);
    }
    // Inversion is a show-only run over what was hidden: everything visible until now goes dark
    // and the listed objects appear. It needs the first algorithm because that one also shows the
    // molecules above the targets after hiding the tree; the second shows just the root again.
    auto* command = new CmdVisible(hidden, false);
    command->SetAlgorithm(AlgorithmV1);
    return command;
}

bool CmdVisible::IsInvertVisibilitySuitable(const ChemDoc* doc)
{
    bool visible = false, hidden = false;
    // Inverting needs both kinds of node, so a tree that is wholly visible or wholly hidden is
    // unsuitable. The walk ends as soon as one of each has been seen, after two nodes at the
    // earliest.
    return AnyNode(doc, [&](const TreeNode* n) {
        (n->IsVisible() ? visible : hidden) = true;
        return visible && hidden;
    });
}

bool CmdVisible::IsSuitable(const ChemDoc* doc) const
{
    // Judged by the present selection, not by targets the command may already hold.
    return AnyNode(doc, [](const TreeNode* n) { return n->IsSelected() && !n->IsVisible(); });
}

Command* CmdVisible::Copy() const { return new CmdVisible(*this); }

CString CmdVisible::GetName() const { return "Show"; }

bool CmdVisible::Do(ChemDoc* doc) { return algorithm_ == AlgorithmV2 ? DoV2(doc) : DoV1(doc); }

bool CmdVisible::PrepareTargets(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Targets taken from the document are stored in the command, so a repeated run works on the
    // same objects even if the selection has changed since.
    if (GetTargets().IsEmpty()) {
        OrdCollection applicable;
        root->GetApplicableObjects(applicable, true);
        OIV::Array references(applicable);
        SetOivArray(references);
    }
    return true;
}

bool CmdVisible::DoV1(ChemDoc* doc)
{
    SetUpdateHint(HintVisibility);
    if (!PrepareTargets(doc)) return false;
    TreeRoot* root = RootOf(doc);
    OrdCollection molecules;
    if (!GetExtend()) {
        // Hiding must come before the loop, or it would undo the targets just shown. The molecules
        // above the targets are hidden by it too, so they are collected here and shown again after
        // the loop.
        SetShown(root, false, true);
        Veltrane::FindAncestorMolecules(root, GetTargets(), molecules);
    }
    // Subtrees toggled in this run: a later target inside one is left as that toggle set it.
    std::unordered_set<const TreeNode*> toggled;
    auto insideToggled = [&](const TreeNode* node) {
        // The walk starts at the node itself, so a target listed twice is also found and toggled
        // only once.
        for (const TreeNode* n = node; n; n = n->GetParent())
            if (toggled.count(n)) return true;
        return false;
    };
    for (int i = 0, n = GetTargets().GetSize(); i < n; ++i) {
        TreeNode* node = ModelCast<TreeNode>(Veltrane::GetObjectFromOIVArray(root, GetTargets(), i));
        if (!node) continue;
        if (!GetExtend()) {
            // Repeated or nested targets need no check in this mode, since showing a subtree twice
            // gives the same result. Toggling differs: with a residue and one of its atoms as
            // targets, in that order, the residue flips the atom along with it, and a second flip
            // would set the atom against its residue.
            SetShown(node, true, true);
        } else if (!insideToggled(node)) {
            Toggle(node);
            toggled.insert(node);
        }
    }
    // Shown as single nodes, so their other contents stay hidden. If atom 2 of a three-atom
    // molecule is the target, the tree is hidden, atom 2 is shown, then the molecule and the root;
    // atoms 1 and 3 remain hidden.
    for (Object* molecule : molecules) SetShownNode(ModelCast<TreeNode>(molecule), true);
    if (!GetExtend()) SetShownNode(root, true);
    return true;
}

bool CmdVisible::DoV2(ChemDoc* doc)
{
    SetUpdateHint(HintVisibility);
    if (!PrepareTargets(doc)) return false;
    TreeRoot* root = RootOf(doc);
    // The targets are sorted and compressed up front in place of DoV1's record of toggled
    // subtrees. The result replaces the stored targets, so the loop must read its count after
    // that, and later runs start from the compressed list.
    Veltrane::SortedOIVArray sorted(GetTargets());
    sorted.Compress();
    OIV::Array compressed;
    sorted.GetOIVArray(compressed);
    SetOivArray(compressed);
    if (!GetExtend()) SetShown(root, false, true);
    for (int i = 0, n = GetTargets().GetSize(); i < n; ++i) {
        TreeNode* node = ModelCast<TreeNode>(Veltrane::GetObjectFromOIVArray(root, GetTargets(), i));
        if (!node) continue;
        if (GetExtend())
            Toggle(node);
        else
            SetShown(node, true, true);
    }
    // The root was hidden together with its subtree, so it is shown again as a node, without
    // touching what the loop left hidden.
    if (!GetExtend()) SetShownNode(root, true);
    return true;
}

// ---------------------------------------------------------------- CmdInVisible

CmdInVisible::CmdInVisible() = default;
CmdInVisible::CmdInVisible(Object* object, bool extend) : CmdVisible(object, extend) {}
CmdInVisible::CmdInVisible(OrdCollection& objects, bool extend) : CmdVisible(objects, extend) {}
CmdInVisible::CmdInVisible(OIV::Array& references, bool extend) : CmdVisible(references, extend) {}
CmdInVisible::CmdInVisible(const CmdInVisible& other) = default;
CmdInVisible::~CmdInVisible() = default;

CmdInVisible& CmdInVisible::operator=(const CmdInVisible& other)
{
    CmdVisible::operator=(other);
    return *this;
}

CmdInVisible* CmdInVisible::Create(const char* text) { return new CmdInVisible(nullptr, ExtendWord(text)); }
CmdInVisible* CmdInVisible::CreateHide(const char*) { return new CmdInVisible(nullptr, true); }

bool CmdInVisible::IsSuitable(const ChemDoc* doc) const
{
    return AnyNode(doc, [](const TreeNode* n) { return n->IsSelected() && n->IsVisible(); });
}

Command* CmdInVisible::Copy() const { return new CmdInVisible(*this); }

CString CmdInVisible::GetName() const { return "Hide"; }

bool CmdInVisible::Do(ChemDoc* doc)
{
    SetUpdateHint(HintVisibility);
    if (!PrepareTargets(doc)) return false;
    TreeRoot* root = RootOf(doc);
    // Compressing only shortens the work here: hiding the same subtree twice ends in the same
    // state. The extend flag plays no part in this command, which hides its targets and never
    // toggles them.
    if (GetAlgorithm() == AlgorithmV2) {
        Veltrane::SortedOIVArray sorted(GetTargets());
        sorted.Compress();
        OIV::Array compressed;
        sorted.GetOIVArray(compressed);
        SetOivArray(compressed);
    }
    for (int i = 0, n = GetTargets().GetSize(); i < n; ++i)
        SetShown(ModelCast<TreeNode>(Veltrane::GetObjectFromOIVArray(root, GetTargets(), i)), false, true);
    return true;
}

// ---------------------------------------------------------------- CmdVisibleAll, CmdInVisibleAll

CmdVisibleAll::CmdVisibleAll() = default;
CmdVisibleAll::CmdVisibleAll(const CmdVisibleAll& other) = default;
CmdVisibleAll::~CmdVisibleAll() = default;

CmdVisibleAll& CmdVisibleAll::operator=(const CmdVisibleAll& other)
{
    CmdVisible::operator=(other);
    return *this;
}

CmdVisibleAll* CmdVisibleAll::Create(const char*) { return new CmdVisibleAll(); }

bool CmdVisibleAll::IsSuitable(const ChemDoc* doc) const
{
    return AnyNode(doc, [](const TreeNode* n) { return !n->IsVisible(); });
}

Command* CmdVisibleAll::Copy() const { return new CmdVisibleAll(*this); }

CString CmdVisibleAll::GetName() const { return "Show All"; }

bool CmdVisibleAll::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OIV::Array wholeTree;
    // With the root as the one target, the list is not empty and PrepareTargets does not turn to
    // the applicable objects, so the run covers the whole tree whatever is selected. Any targets
    // held before are dropped.
    wholeTree.Add(root);
    SetOivArray(wholeTree);
    return CmdVisible::Do(doc);
}

CmdInVisibleAll::CmdInVisibleAll() = default;
CmdInVisibleAll::CmdInVisibleAll(const CmdInVisibleAll& other) = default;
CmdInVisibleAll::~CmdInVisibleAll() = default;

CmdInVisibleAll& CmdInVisibleAll::operator=(const CmdInVisibleAll& other)
{
    CmdVisible::operator=(other);
    return *this;
}

CmdInVisibleAll* CmdInVisibleAll::Create(const char*) { return new CmdInVisibleAll(); }

bool CmdInVisibleAll::IsSuitable(const ChemDoc* doc) const
{
    return AnyNode(doc, [](const TreeNode* n) { return n->IsVisible(); });
}

Command* CmdInVisibleAll::Copy() const { return new CmdInVisibleAll(*this); }

CString CmdInVisibleAll::GetName() const { return "Hide All"; }

bool CmdInVisibleAll::Do(ChemDoc* doc)
{
    SetUpdateHint(HintVisibility);
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // The targets are emptied and the root is hidden directly. Going through CmdInVisible::Do with
    // an empty list would hide just the applicable objects instead.
    OIV::Array none;
    SetOivArray(none);
    SetShown(root, false, true);
    return true;
}

// ---------------------------------------------------------------- the fieldless commands

#define VELTRANE_FIELDLESS_VISIBILITY(Cls, Name)                                    \
    Cls::~Cls() = default;                                                          \
    Cls* Cls::Create(const char*) { return new Cls(); }                             \
    Command::UpdateHint Cls::GetUpdateHint() const { return HintVisibility; }       \
    Command::HowBadly Cls::WantsCheckpoint() const { return CheckpointInteractive; } \
    Command* Cls::Copy() const { return new Cls(*this); }                           \
    CString Cls::GetName() const { return Name; }

// The five commands hold no data of their own, so Create ignores its text and the update hint is a
// constant, known before Do has run. They differ only in name, suitability and Do, which are
// written out below.
VELTRANE_FIELDLESS_VISIBILITY(CmdShow, "Show")
VELTRANE_FIELDLESS_VISIBILITY(CmdHide, "Hide")
VELTRANE_FIELDLESS_VISIBILITY(CmdShowAll, "Show All")
VELTRANE_FIELDLESS_VISIBILITY(CmdHideAll, "Hide All")
VELTRANE_FIELDLESS_VISIBILITY(CmdShowOnly, "Show Only")
#undef VELTRANE_FIELDLESS_VISIBILITY

bool CmdShow::IsSuitable(const ChemDoc* doc) const
{
    return AnyNode(doc, [](const TreeNode* n) {
        // Locked nodes and bonds do not count, so a selection made up of nothing else leaves the
        // command unsuitable.
        return n->IsSelected() && !n->IsVisible() && !n->IsVisibilityLocked() && !n->IsA(ClassTypes::Bond);
    });
}

bool CmdHide::IsSuitable(const ChemDoc* doc) const
{
    return AnyNode(doc, [](const TreeNode* n) {
        return n->IsSelected() && n->IsVisible() && !n->IsVisibilityLocked() && !n->IsA(ClassTypes::Bond);
    });
}

bool CmdShowAll::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    // Both counts take the same class and flag, so any surplus of the total means that something
    // is hidden: 12 objects with 11 visible is suitable, 12 with 12 is not.
    return root && root->GetObjectCount(ClassTypes::Object, 0) > root->GetVisibleCount(ClassTypes::Object, 0);
}

bool CmdHideAll::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckAnyVisible(0);
}

bool CmdShowOnly::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckAnySelected(1, TreeRoot::NoLimit, 1);
}

bool CmdShow::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Ancestors are left as they are: an object below a hidden parent has its own state set to
    // shown while the parent stays hidden.
    ShowHideApplicable(root, true, false);
    return true;
}

bool CmdHide::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    ShowHideApplicable(root, false, false);
    return true;
}

bool CmdShowOnly::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Hides the tree before showing the applicable objects; the other way round nothing would be
    // left in view. As this also hides the ancestors of those objects, the next call asks for them
    // to be revealed.
    SetShown(root, false, true);
    ShowHideApplicable(root, true, true);
    return true;
}

bool CmdShowAll::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    SetShown(root, true, true);
    return true;
}

bool CmdHideAll::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    SetShown(root, false, true);
    return true;
}

// ---------------------------------------------------------------- CmdShowObjects, CmdHideObjects

CmdShowObjects::CmdShowObjects(const Veltrane::BaseCollection& objects, bool keepContents)
    : objects_(objects), keepContents_(keepContents)
{
}
CmdShowObjects::~CmdShowObjects() = default;
Command::UpdateHint CmdShowObjects::GetUpdateHint() const { return HintVisibility; }
Command::HowBadly CmdShowObjects::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdShowObjects::Copy() const { return new CmdShowObjects(*this); }
CString CmdShowObjects::GetName() const { return "Show"; }

bool CmdShowObjects::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Works on the objects given at construction and resolves them against this document's root.
    // The selection plays no part, so an empty list changes nothing, unlike in CmdVisible, where
    // it stands for the applicable objects.
    ShowHideObjects(root, objects_, true, keepContents_);
    return true;
}

CmdHideObjects::CmdHideObjects(const Veltrane::BaseCollection& objects, bool keepContents)
    : objects_(objects), keepContents_(keepContents)
{
}
CmdHideObjects::~CmdHideObjects() = default;
Command::UpdateHint CmdHideObjects::GetUpdateHint() const { return HintVisibility; }
Command::HowBadly CmdHideObjects::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdHideObjects::Copy() const { return new CmdHideObjects(*this); }
CString CmdHideObjects::GetName() const { return "Hide"; }

bool CmdHideObjects::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // With keepContents_ set, a molecule is hidden by its own node alone, so a later
    // CmdShowObjects with the same flag can bring it back with its contents as they were.
    ShowHideObjects(root, objects_, false, keepContents_);
    return true;
}

} // namespace Veltrane_Commands
