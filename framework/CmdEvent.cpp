/*
 * Registers or unregisters one event handler on a set of model objects. Whatever form the targets
 * arrive in, TargetsOf turns them into one OIV::Array when the command is built, and Do looks them
 * up again under the root of the document it is given. ForEachResolvedTarget holds that lookup for
 * both commands, which differ only in the TreeNode call they hand to it. Neither command is
 * undoable, so the way to take a registration back is a CmdRemoveEvent with the same event and
 * targets.
 */
#include "framework/CmdEvent.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using detail::ModelCast;

namespace {

Veltrane::OIV::Array TargetsOf(const Veltrane::Object& target)
{
    Veltrane::OIV::Array targets;
    targets.Add(&target);
    return targets;
}

Veltrane::OIV::Array TargetsOf(const Veltrane::BaseCollection& objects)
{
    return Veltrane::OIV::Array(objects);
}

// Works from ids alone, so the caller needs no object pointers when it builds the command.
Veltrane::OIV::Array TargetsOf(const Veltrane::OIDArray& ids)
{
    Veltrane::OIV::Array targets;
    targets.AddObjects(ids);
    return targets;
}

// Applies `operation` to every target that still resolves, in order; false when none does.
template <class Operation>
bool ForEachResolvedTarget(ChemDoc* doc, const Veltrane::OIV::Array& targets, Operation operation)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Veltrane::OrdCollection objects;
    // The whole list is looked up before the first operation runs. A zero result ends the run as a
    // failure, so a command whose targets are all gone returns false from Do.
    if (targets.GetObjects(root, objects) == 0) return false;
    Veltrane::CollectionIterator it(objects);
    // An object that is not a TreeNode is skipped without changing the result: if three objects
    // resolve and one is no node, the operation runs twice and the answer is true.
    while (Veltrane::Object* object = it.GetNext())
        if (auto* node = ModelCast<Veltrane::TreeNode>(object)) operation(*node);
    return true;
}

} // namespace

// --- CmdAddEvent

IMPLEMENT_DYNAMIC(CmdAddEvent, Command)

CmdAddEvent::CmdAddEvent(const Veltrane::Object& target, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(target))
{
}

CmdAddEvent::CmdAddEvent(const Veltrane::BaseCollection& targets, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(targets))
{
}

CmdAddEvent::CmdAddEvent(const Veltrane::OIDArray& targets, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(targets))
{
}

CmdAddEvent::CmdAddEvent(const Veltrane::OIV::Array& targets, const Veltrane::Event& event)
    : event_(event), targets_(targets)
{
}

// Copy goes through this constructor, so a field added to the class must be copied here and in
// operator= too.
CmdAddEvent::CmdAddEvent(const CmdAddEvent& other)
    : Command(other), event_(other.event_), targets_(other.targets_)
{
}

CmdAddEvent::~CmdAddEvent() = default;

CmdAddEvent& CmdAddEvent::operator=(const CmdAddEvent& other)
{
    Command::operator=(other);
    event_ = other.event_;
    targets_ = other.targets_;
    return *this;
}

Command::UpdateHint CmdAddEvent::GetUpdateHint() const { return HintNone; }
bool CmdAddEvent::IsPrivate() const { return true; }
bool CmdAddEvent::IsUndoable() const { return false; }
Command* CmdAddEvent::Copy() const { return new CmdAddEvent(*this); }
CString CmdAddEvent::GetName() const { return "Add Event"; }

bool CmdAddEvent::Do(ChemDoc* doc)
{
    // The lambda reads event_ through this, which is enough because the helper calls it before
    // returning and does not keep it.
    return ForEachResolvedTarget(doc, targets_, [this](Veltrane::TreeNode& node) {
        node.RegisterEvent(event_.GetCode(), event_.GetType(), event_.GetHandler(), event_.GetFlag(),
                           event_.GetClient(), event_.GetName());
    });
}

// --- CmdRemoveEvent

IMPLEMENT_DYNAMIC(CmdRemoveEvent, Command)

CmdRemoveEvent::CmdRemoveEvent(const Veltrane::Object& target, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(target))
{
}

CmdRemoveEvent::CmdRemoveEvent(const Veltrane::BaseCollection& targets, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(targets))
{
}

CmdRemoveEvent::CmdRemoveEvent(const Veltrane::OIDArray& targets, const Veltrane::Event& event)
    : event_(event), targets_(TargetsOf(targets))
{
}

CmdRemoveEvent::CmdRemoveEvent(const Veltrane::OIV::Array& targets, const Veltrane::Event& event)
    : event_(event), targets_(targets)
{
}

CmdRemoveEvent::CmdRemoveEvent(const CmdRemoveEvent& other)
    : Command(other), event_(other.event_), targets_(other.targets_)
{
}

CmdRemoveEvent::~CmdRemoveEvent() = default;

CmdRemoveEvent& CmdRemoveEvent::operator=(const CmdRemoveEvent& other)
{
    Command::operator=(other);
    event_ = other.event_;
    targets_ = other.targets_;
    return *this;
}

Command::UpdateHint CmdRemoveEvent::GetUpdateHint() const { return HintNone; }
bool CmdRemoveEvent::IsPrivate() const { return true; }
bool CmdRemoveEvent::IsUndoable() const { return false; }
Command* CmdRemoveEvent::Copy() const { return new CmdRemoveEvent(*this); }
CString CmdRemoveEvent::GetName() const { return "Remove Event"; }

bool CmdRemoveEvent::Do(ChemDoc* doc)
{
    return ForEachResolvedTarget(doc, targets_, [this](Veltrane::TreeNode& node) {
        // Passes the same six values in the same order as CmdAddEvent::Do, so that an equal event
        // describes the same registration. A change to one call needs the same change in the
        // other.
        node.UnregisterEvent(event_.GetCode(), event_.GetType(), event_.GetHandler(), event_.GetFlag(),
                             event_.GetClient(), event_.GetName());
    });
}

} // namespace Veltrane_Commands
