#include "framework/CmdNull.h"

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

const char* const FailName = "FAIL";

CString TextOrEmpty(const char* text)
{
    return CString(text ? text : "");
}

CString MessageOrFail(const CString& message)
{
    return message.IsEmpty() ? CString(FailName) : message;
}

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
    Veltrane::TreeRoot* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) return false;
    Veltrane::OrdCollection objects;
    if (targets.GetObjects(root, objects) == 0) return false;
    Veltrane::CollectionIterator it(objects);
    while (Veltrane::Object* object = it.GetNext())
        if (auto* node = dynamic_cast<Veltrane::TreeNode*>(object)) operation(*node);
    return true;
}

} // namespace

// --- CmdNull

CmdNull::CmdNull(const CString& name) : name_(name) {}
CmdNull::CmdNull(const CmdNull& other) : Command(other), name_(other.name_) {}
CmdNull::~CmdNull() = default;

CmdNull& CmdNull::operator=(const CmdNull& other)
{
    Command::operator=(other);
    name_ = other.name_;
    return *this;
}

Command* CmdNull::Create(const char* text)
{
    return new CmdNull(TextOrEmpty(text));
}

Command::UpdateHint CmdNull::GetUpdateHint() const { return HintNone; }
Command* CmdNull::Copy() const { return new CmdNull(*this); }
bool CmdNull::Do(ChemDoc*) { return true; }
CString CmdNull::GetName() const { return name_; }

// --- CmdCheckpoint

CmdCheckpoint::CmdCheckpoint(const CString& name) : name_(name) {}
CmdCheckpoint::CmdCheckpoint(const CmdCheckpoint& other) : Command(other), name_(other.name_) {}
CmdCheckpoint::~CmdCheckpoint() = default;

CmdCheckpoint& CmdCheckpoint::operator=(const CmdCheckpoint& other)
{
    Command::operator=(other);
    name_ = other.name_;
    return *this;
}

Command* CmdCheckpoint::Create(const char* text)
{
    return new CmdCheckpoint(TextOrEmpty(text));
}

Command::UpdateHint CmdCheckpoint::GetUpdateHint() const { return HintAll; }
Command::HowBadly CmdCheckpoint::WantsCheckpoint() const { return CheckpointWanted; }
Command* CmdCheckpoint::Copy() const { return new CmdCheckpoint(*this); }
bool CmdCheckpoint::Do(ChemDoc*) { return true; }
CString CmdCheckpoint::GetName() const { return name_; }

// --- CmdFailWithCheckpoint

CmdFailWithCheckpoint::CmdFailWithCheckpoint(const CString& message) : message_(MessageOrFail(message)) {}

CmdFailWithCheckpoint::CmdFailWithCheckpoint(const CmdFailWithCheckpoint& other)
    : Command(other), message_(other.message_)
{
}

CmdFailWithCheckpoint::~CmdFailWithCheckpoint() = default;

CmdFailWithCheckpoint& CmdFailWithCheckpoint::operator=(const CmdFailWithCheckpoint& other)
{
    Command::operator=(other);
    message_ = other.message_;
    return *this;
}

Command* CmdFailWithCheckpoint::Create(const char* text)
{
    return new CmdFailWithCheckpoint(TextOrEmpty(text));
}

Command::UpdateHint CmdFailWithCheckpoint::GetUpdateHint() const { return HintAll; }
Command::HowBadly CmdFailWithCheckpoint::WantsCheckpoint() const { return CheckpointWanted; }
Command* CmdFailWithCheckpoint::Copy() const { return new CmdFailWithCheckpoint(*this); }
// Fails on purpose and stores no error message: the name already says why.
bool CmdFailWithCheckpoint::Do(ChemDoc*) { return false; }
CString CmdFailWithCheckpoint::GetName() const { return message_; }

// --- CmdUpdate

CmdUpdate::CmdUpdate(UpdateHint hint) : hint_(hint) {}
CmdUpdate::CmdUpdate(const CmdUpdate& other) : Command(other), hint_(other.hint_) {}
CmdUpdate::~CmdUpdate() = default;

CmdUpdate& CmdUpdate::operator=(const CmdUpdate& other)
{
    Command::operator=(other);
    hint_ = other.hint_;
    return *this;
}

Command::UpdateHint CmdUpdate::GetUpdateHint() const { return hint_; }
bool CmdUpdate::IsUndoable() const { return false; }
Command* CmdUpdate::Copy() const { return new CmdUpdate(*this); }
bool CmdUpdate::Do(ChemDoc*) { return true; }
CString CmdUpdate::GetName() const { return "Update"; }

// --- CmdBroadcastChange

CmdBroadcastChange::CmdBroadcastChange(UpdateHint hint) : hint_(hint) {}
CmdBroadcastChange::CmdBroadcastChange(const CmdBroadcastChange& other) : Command(other), hint_(other.hint_) {}
CmdBroadcastChange::~CmdBroadcastChange() = default;

CmdBroadcastChange& CmdBroadcastChange::operator=(const CmdBroadcastChange& other)
{
    Command::operator=(other);
    hint_ = other.hint_;
    return *this;
}

Command::UpdateHint CmdBroadcastChange::GetUpdateHint() const { return hint_; }
Command* CmdBroadcastChange::Copy() const { return new CmdBroadcastChange(*this); }
CString CmdBroadcastChange::GetName() const { return "Broadcast Change command"; }

bool CmdBroadcastChange::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) return false;
    // Virtual, so that a subclass's hint is the one broadcast.
    root->BroadcastChange(GetUpdateHint());
    return true;
}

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
        node.UnregisterEvent(event_.GetCode(), event_.GetType(), event_.GetHandler(), event_.GetFlag(),
                             event_.GetClient(), event_.GetName());
    });
}

} // namespace Veltrane_Commands
