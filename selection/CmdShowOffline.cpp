/*
 * Commands for offline objects, which are reached by database id under the document's tree root id
 * rather than as tree nodes. One selects loaded parents, one writes the visibility property of
 * given objects, and one pairs a show command for loaded nodes with the instantiation of offline
 * objects. The two that show collect ids in a shared list and pass it to InstantiateObjectList,
 * whose result goes into the update hint, so a hint is complete only after Do has run. Without a
 * tree root each Do changes nothing and still returns true.
 */
#include "selection/CmdShowOffline.h"

#include <boost/make_shared.hpp>

#include "document/CmdOffline.h"
#include "framework/detail/CommandSupport.h"
#include "platform/common/AnyType.h"
#include "platform/common/StringLoader.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/OfflineTransfer.h"
#include "selection/CmdVisible.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::RootOf;

namespace {

typedef Common::StdVector<Ostrel::ObjectId> IdList;

// The values the show and hide commands write into the offline visibility property.
const Common::AnyType kHiddenValue = false;
const Common::AnyType kShownValue = true;

std::wstring GetOfflineVisibilityPropertyName()
{
    static std::wstring name;
    // The name is loaded on the first call and kept in the static; while it is still empty, the
    // next call loads it again.
    if (name.empty()) name = LoadResourceString(Common::StringLoader::OfflineVisibilityId);
    return name;
}

// Stops at the first selected offline object whose visibility is not locked.
class UnlockedObjectFinder : public Veltrane::IObjectChooser {
public:
    bool Choose(const Ostrel::ObjectId& id) override
    {
        const Ostrel::IObject::Ptr object = Veltrane::GetAbstractObject(id);
        // An id that resolves to no object is passed over like a locked one, so neither can make
        // the command suitable.
        if (object && !object->IsVisibilityLocked()) {
            found = true;
            return false;
        }
        return true;
    }
    bool found = false;
};

// The loaded show command of a mixed show type, run or asked through `fn`; false for another type.
template <class Fn> bool WithLoadedCommand(CmdShowMixedObjects::CommandType type, Fn fn)
{
    // Each case builds its command on the stack, so fn must not keep a reference to it. Asking and
    // running are separate calls and therefore use separate instances; nothing carries over from
    // one to the other.
    switch (type) {
    case CmdShowMixedObjects::Show: {
        CmdShow command;
        return fn(command);
    }
    case CmdShowMixedObjects::ShowAll: {
        CmdShowAll command;
        return fn(command);
    }
    case CmdShowMixedObjects::ShowOnly: {
        CmdShowOnly command;
        return fn(command);
    }
    default: return false;
    }
}

} // namespace

std::wstring LoadResourceString(unsigned id) { return Common::StringLoader::Instance().GetString(id); }

// ---------------------------------------------------------------- CmdSelectOfflineParents

CmdSelectOfflineParents::CmdSelectOfflineParents() = default;
CmdSelectOfflineParents::CmdSelectOfflineParents(const CmdSelectOfflineParents& other) = default;
CmdSelectOfflineParents::~CmdSelectOfflineParents() = default;

CmdSelectOfflineParents& CmdSelectOfflineParents::operator=(const CmdSelectOfflineParents& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    updateHint_ = other.updateHint_;
    return *this;
}

Command::UpdateHint CmdSelectOfflineParents::GetUpdateHint() const { return updateHint_; }

bool CmdSelectOfflineParents::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckAnyOfflineSelected();
}

Command* CmdSelectOfflineParents::Copy() const { return new CmdSelectOfflineParents(*this); }

CString CmdSelectOfflineParents::GetName() const { return "Select Parents"; }

bool CmdSelectOfflineParents::Do(ChemDoc* doc)
{
    // Reset first, so a run that selects nothing does not report the hint of an earlier run.
    updateHint_ = 0;
    if (!RootOf(doc)) return true;
    IdList parents;
    Veltrane::GetSelectedOfflineParentIds(doc->GetTreeRootId(), parents, false);
    int selected = 0;
    for (const Ostrel::ObjectId& id : parents.GetVector()) {
        auto* node = ModelCast<TreeNode>(Veltrane::GetOnlineZelObject(id));
        // A parent without a loaded node is skipped, the tree root is never selected, and a parent
        // selected already does not count as a change. With three parents, one not loaded and one
        // already selected, selected ends at 1 and both hint bits are set; with all of them
        // selected already, the hint stays 0.
        if (!node || node->IsA(Veltrane::ClassTypes::TreeRoot) || node->IsSelected()) continue;
        node->Select(true);
        ++selected;
    }
    updateHint_ = selected > 0 ? (HintOfflineObjects | HintSelection) : 0;
    return true;
}

// ---------------------------------------------------------------- CmdShowOfflineObjects

CmdShowOfflineObjects::CmdShowOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids, bool show)
    : positions_(ids), show_(show)
{
}
CmdShowOfflineObjects::CmdShowOfflineObjects(const std::vector<Ostrel::ObjectId>& ids, bool show)
    : positions_(ids), show_(show)
{
}
CmdShowOfflineObjects::CmdShowOfflineObjects(const std::set<Ostrel::ObjectId>& ids, bool show)
    : positions_(ids), show_(show)
{
}
CmdShowOfflineObjects::CmdShowOfflineObjects(const CmdShowOfflineObjects& other) = default;
CmdShowOfflineObjects::~CmdShowOfflineObjects() = default;

CmdShowOfflineObjects& CmdShowOfflineObjects::operator=(const CmdShowOfflineObjects& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    positions_ = other.positions_;
    show_ = other.show_;
    updateHint_ = other.updateHint_;
    reportInstantiation_ = other.reportInstantiation_;
    return *this;
}

Command::UpdateHint CmdShowOfflineObjects::GetUpdateHint() const
{
    // A hiding run leaves updateHint_ untouched, so the visibility bit for it comes from the
    // positions alone.
    return updateHint_ | (positions_.IsEmpty() ? 0u : unsigned(HintVisibility));
}

Command* CmdShowOfflineObjects::Copy() const { return new CmdShowOfflineObjects(*this); }

CString CmdShowOfflineObjects::GetName() const { return show_ ? "Show" : "Hide"; }

bool CmdShowOfflineObjects::Do(ChemDoc* doc)
{
    if (!RootOf(doc)) return true;
    const Ostrel::ObjectId rootId = doc->GetTreeRootId();
    const std::wstring property = GetOfflineVisibilityPropertyName();
    auto shown = boost::make_shared<IdList>();
    for (int i = 0; i < positions_.GetSize(); ++i) {
        const Ostrel::IObject::Ptr object = positions_.GetOstrelObject(rootId, i);
        // Positions that no longer resolve are skipped along with locked objects, so one of them
        // does not stop the rest.
        if (!object || object->IsVisibilityLocked()) continue;
        object->SetProperty(property, show_ ? kShownValue : kHiddenValue, true);
        // Hiding is finished once the property is written. Showing goes on: the hidden ancestors
        // are shown and the id is queued for instantiation.
        if (!show_) continue;
        CmdInstantiateObjects::ShowHiddenAncestors(object->GetId(), rootId);
        shown->Add(object->GetId());
    }
    if (shown->GetSize() > 0) {
        // One call takes all the queued ids, after every property has been written. The report
        // flag starts as false in this class and turns true after the first instantiating run, so
        // later runs, and copies made after it, pass true.
        updateHint_ = CmdInstantiateObjects::InstantiateObjectList(rootId, shown, reportInstantiation_);
        reportInstantiation_ = true;
    }
    return true;
}

// ---------------------------------------------------------------- CmdShowMixedObjects

CmdShowMixedObjects::CmdShowMixedObjects(CommandType type) : commandType_(type)
{
    // The name is taken from the loaded command of the same type, so both carry the same label; a
    // type other than ShowAll and ShowOnly is named like CmdShow.
    name_ = type == ShowAll ? CmdShowAll().GetName() : type == ShowOnly ? CmdShowOnly().GetName() : CmdShow().GetName();
}

CmdShowMixedObjects::CmdShowMixedObjects(const CmdShowMixedObjects& other) = default;
CmdShowMixedObjects::~CmdShowMixedObjects() = default;

CmdShowMixedObjects& CmdShowMixedObjects::operator=(const CmdShowMixedObjects& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    name_ = other.name_;
    commandType_ = other.commandType_;
    updateHint_ = other.updateHint_;
    reportInstantiation_ = other.reportInstantiation_;
    return *this;
}

Command::UpdateHint CmdShowMixedObjects::GetUpdateHint() const { return updateHint_; }

bool CmdShowMixedObjects::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Either half is enough. If the loaded command has nothing to do, ShowAll needs just one
    // existing offline object, while Show and ShowOnly need a selected one that is not locked.
    if (WithLoadedCommand(commandType_, [doc](const Command& c) { return c.IsSuitable(doc); })) return true;
    if (commandType_ == ShowAll) return root->CheckAnyOfflineExist();
    UnlockedObjectFinder finder;
    Veltrane::ChooseSelectedOfflineObjectIds(doc->GetTreeRootId(), finder);
    return finder.found;
}

Command* CmdShowMixedObjects::Copy() const { return new CmdShowMixedObjects(*this); }

CString CmdShowMixedObjects::GetName() const { return name_; }

bool CmdShowMixedObjects::Do(ChemDoc* doc)
{
    if (!RootOf(doc)) return true;
    const Ostrel::ObjectId rootId = doc->GetTreeRootId();
    auto ids = boost::make_shared<IdList>();
    // The ids are gathered before the loaded command runs or anything is instantiated, so the list
    // reflects the tree and selection as they were at the start.
    const int count = commandType_ == ShowAll ? Veltrane::GetOfflineObjectIds(rootId, *ids)
                                              : Veltrane::GetSelectedOfflineObjectIds(rootId, *ids);
    const bool loadedSuitable = WithLoadedCommand(commandType_, [doc](const Command& c) { return c.IsSuitable(doc); });
    if (loadedSuitable) {
        WithLoadedCommand(commandType_, [&](Command& c) {
            // Hints are OR-ed together, so the loaded half and the instantiation below are both
            // reported.
            if (c.Execute(doc)) updateHint_ |= c.GetUpdateHint();
            return true;
        });
    } else if (commandType_ == ShowOnly && count > 0) {
        // Reached when CmdShowOnly has nothing to work on but offline objects are selected. With
        // two such objects, everything loaded is hidden here and the two are then instantiated;
        // without this step the rest of the tree would stay in view beside them.
        CmdHideAll hideAll;
        if (hideAll.Execute(doc)) updateHint_ |= HintVisibility;
    }
    if (count > 0) {
        updateHint_ |= CmdInstantiateObjects::InstantiateObjectList(rootId, ids, reportInstantiation_);
        reportInstantiation_ = true;
    }
    return true;
}

} // namespace Veltrane_Commands
