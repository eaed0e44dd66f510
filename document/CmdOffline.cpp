/*
 * Takes molecules and conformations out of the loaded tree, asks for stored ones to be brought
 * back, and lists the ids of those that can make the trip. The commands keep references or tree
 * positions instead of pointers and resolve them against the document's root each time Do runs, so
 * an entry that no longer resolves is skipped. Do also records what changed, and the framework's
 * update hint is built from that record, so the hint describes a run only after Do has finished.
 * The listing helper changes nothing but the vector its caller passes in.
 */
#include "document/CmdOffline.h"

#include <boost/make_shared.hpp>

#include "document/CmdFitView.h"
#include "framework/detail/CommandSupport.h"
#include "platform/database/Instantiation.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/model/core/Collections.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::SetCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;
using detail::RootOf;

namespace {
constexpr unsigned kInstantiatedHint = Command::HintInstantiation | Command::HintOfflineObjects;   // 0x81000000

// A document without a tree root gives a null id, which InstantiateObjectList refuses.
Ostrel::ObjectId RootIdOf(const ChemDoc* doc) { return RootOf(doc) ? doc->GetTreeRootId() : Ostrel::ObjectId(); }
} // namespace

// ---------------------------------------------------------------- CmdOffline

CmdOffline::CmdOffline() = default;

// A null object leaves the list empty, and Do then works on the selection.
CmdOffline::CmdOffline(const Object* object)
{
    if (object) objects_.Add(object);
}

CmdOffline::CmdOffline(const OrdCollection& objects)
{
    for (int i = 0, n = objects.GetSize(); i < n; ++i) objects_.Add(objects.GetAt(i));
}

CmdOffline::CmdOffline(const CmdOffline& other) = default;
CmdOffline::~CmdOffline() = default;

CmdOffline& CmdOffline::operator=(const CmdOffline& other)
{
    if (this == &other) return *this;
    CommandWithUpdateHint::operator=(other);
    objects_ = other.objects_;
    return *this;
}

bool CmdOffline::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && (root->CheckTypeSelected(Types::Molecule, 0) || root->CheckTypeSelected(Types::Conformation, 0));
}

Command* CmdOffline::Copy() const { return new CmdOffline(*this); }

CString CmdOffline::GetName() const { return "Offline"; }

bool CmdOffline::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // The hint of an earlier run must go first, or a run that changes nothing would still report
    // the old changes.
    ClearUpdateHint();
    OrdCollection targets;
    // An empty list stands for the current selection. Both calls fill the same set, which then
    // becomes the ordered target list.
    if (objects_.IsEmpty()) {
        SetCollection selected;
        root->GetSelectionSet(selected, Types::Molecule, 0, true);
        root->GetSelectionSet(selected, Types::Conformation, 0, true);
        targets = selected.ToOrdCollection();
    } else {
        // References that no longer lead to an object under this root are dropped.
        for (int i = 0; i < objects_.GetSize(); ++i)
            if (Object* o = Veltrane::GetObjectFromOIVArray(root, objects_, i)) targets.Add(o);
    }
    if (targets.IsEmpty()) return false;
    // Each target is looked up again: one going offline may take another with it.
    OIV::Array refs(targets);
    // Partial success counts: with three targets of which one goes offline, Do returns true and
    // sets the hint.
    bool any = false;
    for (const OIV& ref : refs) {
        Object* target = ref.GetObjectA(root);
        // The order of the tests matters: the lookup may give null, and OfflineObject is reached
        // only for an object that passed IsOfflineable.
        if (target && Veltrane::IsOfflineable(target) && Veltrane::OfflineObject(target)) any = true;
    }
    if (any) AddUpdateHint(HintTreeStructure | HintOfflineObjects | HintContent);
    return any;
}

// ---------------------------------------------------------------- CmdInstantiateObjects

CmdInstantiateObjects::CmdInstantiateObjects(const Common::StdVector<Ostrel::ObjectId>& ids, bool reportInstantiation,
                                             bool alreadyInstantiated, bool noFitView)
    : alreadyInstantiated_(alreadyInstantiated), noFitView_(noFitView), reportInstantiation_(reportInstantiation),
      instantiatedHint_(reportInstantiation), loadedHint_(alreadyInstantiated)
{
    // Ids that give no valid position are left out here, so positions_ can be shorter than ids, or
    // empty.
    for (int i = 0; i < ids.GetSize(); ++i) {
        OstrelDatabase::TreePosition position(ids.GetAt(i));
        if (position.IsValid()) positions_.push_back(position);
    }
}

// The single id is stored without a validity test; Do passes over a position that resolves to a
// null id.
CmdInstantiateObjects::CmdInstantiateObjects(const Ostrel::ObjectId& id, bool reportInstantiation,
                                             bool alreadyInstantiated, bool noFitView)
    : positions_{OstrelDatabase::TreePosition(id)}, alreadyInstantiated_(alreadyInstantiated), noFitView_(noFitView),
      reportInstantiation_(reportInstantiation), instantiatedHint_(reportInstantiation), loadedHint_(alreadyInstantiated)
{
    // Fitting is for molecules only: an id of another class type switches it off even when the
    // caller passed noFitView as false.
    if (id.GetClassType() != Types::Molecule) noFitView_ = true;
}

CmdInstantiateObjects::CmdInstantiateObjects(const CmdInstantiateObjects& other) = default;
CmdInstantiateObjects::~CmdInstantiateObjects() = default;
CmdInstantiateObjects& CmdInstantiateObjects::operator=(const CmdInstantiateObjects& other) = default;

Command::UpdateHint CmdInstantiateObjects::InstantiateObjectList(const Ostrel::ObjectId& rootId, const IdListPtr& ids,
                                                                 bool report)
{
    if (rootId.IsNull() || !ids || ids->GetSize() == 0) return 0;
    // The returned hint depends on report alone, not on whether a broadcaster exists or what its
    // listeners did.
    if (Veltrane::ZelSignalBroadcaster::Ptr broadcaster = Veltrane::ZelSignalBroadcaster::GetGlobalBroadcaster())
        broadcaster->NotifyRequestObjectsInstantiated(rootId, ids, report);
    return report ? kInstantiatedHint : 0;
}

void CmdInstantiateObjects::ShowHiddenAncestors(const Ostrel::ObjectId& id, const Ostrel::ObjectId& rootId)
{
    // The object itself need not be loaded, so the first step up goes through its database record.
    // From the parent on, the walk uses loaded nodes, and it does not start when that parent is
    // not loaded.
    const Ostrel::IObject::Ptr object = Veltrane::GetAbstractObject(id);
    const Ostrel::IObject::Ptr parent = object ? object->GetParent() : Ostrel::IObject::Ptr();
    Object* loaded = parent ? Veltrane::GetOnlineZelObject(parent->GetId()) : nullptr;
    // The walk ends before the root, whose visibility is left alone.
    for (auto* node = ModelCast<TreeNode>(loaded); node && node->GetObjectId() != rootId; node = node->GetParent())
        if (!node->IsVisible()) node->SetVisible(false);
}

// Before Do the flags hold the constructor's choices. With alreadyInstantiated true and
// reportInstantiation false, only HintObjectsLoaded is set at first; after Do the 0x81000000 bits
// join it, and HintViewTransform too if the view was fitted.
Command::UpdateHint CmdInstantiateObjects::GetUpdateHint() const
{
    return (instantiatedHint_ ? kInstantiatedHint : 0) | (loadedHint_ ? unsigned(HintObjectsLoaded) : 0u) |
           (fitViewHint_ ? unsigned(HintViewTransform) : 0u);
}

Command* CmdInstantiateObjects::Copy() const { return new CmdInstantiateObjects(*this); }

CString CmdInstantiateObjects::GetName() const { return "Show"; }

// Tells whether the document holds exactly one molecule, which Do stores as the view hint. The
// result of the fit itself is not looked at.
bool CmdInstantiateObjects::FitViewToSingleMolecule(ChemDoc* doc)
{
    const TreeRoot* root = RootOf(doc);
    const bool single = root && root->CheckTypeExists(Types::Molecule, 1, 1, 0);
    if (single) {
        CmdFitView fit;
        fit.Execute(doc);
    }
    return single;
}

bool CmdInstantiateObjects::Do(ChemDoc* doc)
{
    const Ostrel::ObjectId rootId = RootIdOf(doc);
    bool result = false;
    if (alreadyInstantiated_) {
        // This shortcut works once: the objects are in the tree already, so the first run only
        // reports them, and a later run of the same command goes through the request below.
        alreadyInstantiated_ = false;
        instantiatedHint_ = true;
        fitViewHint_ = noFitView_ ? false : FitViewToSingleMolecule(doc);
        result = true;
    } else {
        // Ids the tracker already follows are not requested again, but their ancestors are still
        // shown. With three positions, one resolving to null and one tracked, one id is requested
        // and two get their ancestors shown.
        const Veltrane::InstantiationTracker tracker;
        auto ids = boost::make_shared<Common::StdVector<Ostrel::ObjectId>>();
        for (const OstrelDatabase::TreePosition& position : positions_) {
            const Ostrel::ObjectId id = position.GetTreePositionObject(rootId);
            if (id.IsNull()) continue;
            if (!tracker.CheckTrackingInstance(id)) ids->Add(id);
            ShowHiddenAncestors(id, rootId);
        }
        // With nothing to request, the hint flags keep their values and Do returns false.
        if (ids->GetSize() > 0) {
            if (!rootId.IsNull()) InstantiateObjectList(rootId, ids, reportInstantiation_);
            instantiatedHint_ = reportInstantiation_;
            loadedHint_ = false;
            // A request made without reporting never touches the view.
            if (!reportInstantiation_ || noFitView_) fitViewHint_ = false;
            else fitViewHint_ = FitViewToSingleMolecule(doc);
            result = true;
        }
    }
    // A quiet run is quiet once; the next run of this command reports.
    reportInstantiation_ = true;
    return result;
}

// ---------------------------------------------------------------- OfflineablesHelper

OfflineablesHelper::OfflineablesHelper(Scope scope) : scope_(scope) {}
// The scope -1 matches no case in GetObjects, so an object built from ids never falls back to a
// search by scope.
OfflineablesHelper::OfflineablesHelper(const Ostrel::ObjectId& id) : scope_(-1), positions_(id) {}
OfflineablesHelper::OfflineablesHelper(const std::vector<Ostrel::ObjectId>& ids) : scope_(-1), positions_(ids) {}
OfflineablesHelper::OfflineablesHelper(const OfflineablesHelper& other) = default;
OfflineablesHelper::~OfflineablesHelper() = default;

OfflineablesHelper& OfflineablesHelper::operator=(const OfflineablesHelper& other)
{
    if (this == &other) return *this;
    scope_ = other.scope_;
    positions_ = other.positions_;
    return *this;
}

unsigned OfflineablesHelper::GetObjects(TreeRoot* root, const unsigned short& classType,
                                        std::vector<Ostrel::ObjectId>& out) const
{
    if (!root || root->GetRootId().IsNull()) return 0;
    const Ostrel::ObjectId rootId = root->GetRootId();
    // Stored positions win over the scope. They are resolved under the given root, and ids of
    // another class type are dropped.
    if (!positions_.IsEmpty()) {
        out.reserve(out.size() + size_t(positions_.GetSize()));
        for (int i = 0; i < positions_.GetSize(); ++i) {
            const Ostrel::ObjectId id = positions_.GetOstrelObjectId(rootId, i);
            if (!id.IsNull() && id.GetClassType() == classType) out.push_back(id);
        }
        // The count includes what the caller had in the vector already: two old entries and three
        // new ones give 5.
        return unsigned(out.size());
    }
    Common::StdVector<Ostrel::ObjectId> found;
    switch (scope_) {
    case AllOfflineables: Veltrane::PropertyDatabaseUtilities::GetOfflineablesOptimized(rootId, found); break;
    case SelectedOfflineables: Veltrane::GetSelectedOfflineableObjectIds(rootId, found); break;
    case SelectedOrAllOfflineables:
        // Everything is listed only when neither this class type nor any offline object is
        // selected. A selected offline object of another type therefore keeps the search on the
        // selection, even if the filter below then leaves nothing.
        if (root->CheckTypeSelected(classType, 0) || root->CheckAnyOfflineSelected())
            Veltrane::GetSelectedOfflineableObjectIds(rootId, found);
        else
            Veltrane::PropertyDatabaseUtilities::GetOfflineablesOptimized(rootId, found);
        break;
    default: break;
    }
    // An upper bound, as the class type filter may drop some of the ids found.
    out.reserve(out.size() + found.GetVector().size());
    for (const Ostrel::ObjectId& id : found.GetVector())
        if (!id.IsNull() && id.GetClassType() == classType) out.push_back(id);
    return unsigned(out.size());
}

} // namespace Veltrane_Commands
