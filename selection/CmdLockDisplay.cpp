/*
 * Locks or unlocks the display of loaded nodes, of offline objects, or of both. In all three
 * commands unlock_ gives the direction, and a suitability test looks for an object whose locked
 * state equals unlock_, meaning that running the command would change it. The mixed command holds
 * no locking logic: it builds the other two with its own direction, runs each one that is suitable
 * and merges their update hints.
 */
#include "selection/CmdLockDisplay.h"

#include "framework/detail/CommandSupport.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/Iterators.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane_Commands {

using detail::RootOf;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Stops at the first offline object whose lock would change.
class LockableObjectFinder : public Veltrane::IObjectChooser {
public:
    explicit LockableObjectFinder(bool unlock) : unlock_(unlock) {}
    bool Choose(const Ostrel::ObjectId& id) override
    {
        const Ostrel::IObject::Ptr object = Veltrane::GetAbstractObject(id);
        // Comparing with unlock_ serves both directions: unlocking (true) looks for a locked
        // object, locking (false) for an unlocked one. An id that yields no object is passed over.
        if (object && object->IsVisibilityLocked() == unlock_) found_ = true;
        return !found_;
    }
    bool Found() const { return found_; }

private:
    bool unlock_;
    bool found_ = false;
};

CString LockName(bool unlock) { return unlock ? "Unlock Display" : "Lock Display"; }

} // namespace

// ---------------------------------------------------------------- CmdLockDisplay

CmdLockDisplay::CmdLockDisplay(bool unlock) : unlock_(unlock) {}
CmdLockDisplay::~CmdLockDisplay() = default;

CmdLockDisplay* CmdLockDisplay::Create(const char* text)
{
    // The caller owns the returned command. Text that cannot be read as a boolean gives null and
    // not a default lock, so callers must check the result.
    if (!text || !*text) return new CmdLockDisplay(false);
    bool unlock = false;
    if (!Veltrane::StringUtils::StringToBoolean(CString(text), unlock)) return nullptr;
    return new CmdLockDisplay(unlock);
}

CmdLockDisplay* CmdLockDisplay::CreateLockCommand(const char*) { return new CmdLockDisplay(false); }
CmdLockDisplay* CmdLockDisplay::CreateUnlockCommand(const char*) { return Create("true"); }

Command::UpdateHint CmdLockDisplay::GetUpdateHint() const { return HintVisibility | HintDisplayLock; }

bool CmdLockDisplay::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root || !root->CheckAnySelected(1, TreeRoot::NoLimit, 0)) return false;
    bool found = false;
    Veltrane::ForEachNodeBelow(root, [&](const TreeNode* n) {
        const TreeNode* parent = n->GetParent();
        // `found` is overwritten at each node, which works because returning false stops the walk
        // at the first match. A selected node under a locked parent does not count: when
        // unlocking, a locked child of a locked parent is passed over, while the locked parent
        // counts if it is selected itself.
        found = n->IsSelected() && n->IsVisibilityLocked() == unlock_ && (!parent || !parent->IsVisibilityLocked());
        return !found;
    });
    return found;
}

Command* CmdLockDisplay::Copy() const { return new CmdLockDisplay(*this); }

CString CmdLockDisplay::GetName() const { return LockName(unlock_); }

bool CmdLockDisplay::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root || !root->IsAnySelected(true)) return false;
    Veltrane::OrdCollection applicable;
    // The nodes are collected before any lock changes. Objects that are not tree nodes are
    // skipped, and the command returns true even if no lock had to change.
    root->GetApplicableObjects(applicable, false);
    for (Veltrane::Object* object : applicable) {
        TreeNode* node = Veltrane::ModelCast<TreeNode>(object);
        if (!node) continue;
        if (unlock_)
            node->UnlockVisibility(false, true);
        else
            node->LockVisibility(true, true);
    }
    return true;
}

// ---------------------------------------------------------------- CmdLockOfflineObjectsDisplay

CmdLockOfflineObjectsDisplay::CmdLockOfflineObjectsDisplay(bool unlock) : unlock_(unlock) {}
CmdLockOfflineObjectsDisplay::~CmdLockOfflineObjectsDisplay() = default;

Command::UpdateHint CmdLockOfflineObjectsDisplay::GetUpdateHint() const
{
    return HintOfflineObjects | HintVisibility | HintDisplayLock;
}

bool CmdLockOfflineObjectsDisplay::IsSuitable(const ChemDoc* doc) const
{
    if (!doc) return false;
    LockableObjectFinder finder(unlock_);
    // Only the tree root's id is needed here, and the finder ends the search at the first object
    // that would change.
    Veltrane::ChooseSelectedOfflineObjectIds(doc->GetTreeRootId(), finder);
    return finder.Found();
}

Command* CmdLockOfflineObjectsDisplay::Copy() const { return new CmdLockOfflineObjectsDisplay(*this); }

CString CmdLockOfflineObjectsDisplay::GetName() const { return LockName(unlock_); }

bool CmdLockOfflineObjectsDisplay::Do(ChemDoc* doc)
{
    if (!doc) return false;
    Common::StdVector<Ostrel::ObjectId> ids;
    // Takes all selected offline ids, including those already in the wanted state, and succeeds if
    // there was at least one. IsSuitable is stricter, since it asks for a lock that would change.
    Veltrane::GetSelectedOfflineObjectIds(doc->GetTreeRootId(), ids);
    for (const Ostrel::ObjectId& id : ids.GetVector()) {
        if (unlock_)
            Veltrane::UnlockObjectVisibility(id);
        else
            Veltrane::LockObjectVisibility(id);
    }
    return !ids.IsEmpty();
}

// ---------------------------------------------------------------- CmdLockMixedObjectsDisplay

CmdLockMixedObjectsDisplay::CmdLockMixedObjectsDisplay(bool unlock) : unlock_(unlock) {}
CmdLockMixedObjectsDisplay::~CmdLockMixedObjectsDisplay() = default;

// Zero until a run has succeeded in at least one part, so the hint is meaningful only after Do.
Command::UpdateHint CmdLockMixedObjectsDisplay::GetUpdateHint() const { return updateHint_; }

bool CmdLockMixedObjectsDisplay::IsSuitable(const ChemDoc* doc) const
{
    // Short-lived commands with the same direction answer the question, so the rules stay in one
    // place.
    return CmdLockDisplay(unlock_).IsSuitable(doc) || CmdLockOfflineObjectsDisplay(unlock_).IsSuitable(doc);
}

Command* CmdLockMixedObjectsDisplay::Copy() const { return new CmdLockMixedObjectsDisplay(*this); }

CString CmdLockMixedObjectsDisplay::GetName() const { return CmdLockDisplay(unlock_).GetName(); }

bool CmdLockMixedObjectsDisplay::Do(ChemDoc* doc)
{
    bool any = false;
    CmdLockDisplay online(unlock_);
    // Each part is tested separately, since the document may suit only one of them, and the
    // offline part is tried whatever the result here. Do can be called directly, so it does not
    // rely on an earlier IsSuitable.
    if (online.IsSuitable(doc) && online.Execute(doc)) {
        updateHint_ |= HintVisibility | HintDisplayLock;
        any = true;
    }
    CmdLockOfflineObjectsDisplay offline(unlock_);
    if (offline.IsSuitable(doc) && offline.Execute(doc)) {
        // The bits are added and never cleared, and copies carry them along. A run on loaded nodes
        // followed by one on offline objects leaves all three bits set.
        updateHint_ |= HintOfflineObjects | HintVisibility | HintDisplayLock;
        any = true;
    }
    return any;
}

} // namespace Veltrane_Commands
