/*
 * Supplies small commands that edit no model data themselves and matter for what they tell the
 * host: a name, an update hint, a wish for a checkpoint, or a failure. The three with a Create
 * function can be built from plain text, which passes through TextOrEmpty before it reaches the
 * constructor. CmdUpdate and CmdBroadcastChange carry a caller's hint instead; the first only
 * reports it, while the second also sends it through the tree root when it runs.
 */
#include "framework/CmdNull.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

const char* const FailName = "FAIL";

// The whole text, exactly as given; "" for null.
CString TextOrEmpty(const char* text)
{
    return detail::TextReader(text).Remaining();
}

// Called from the constructor, so that both new CmdFailWithCheckpoint("") and Create(nullptr) end
// up with the name "FAIL", and the host has some text to show.
CString MessageOrFail(const CString& message)
{
    return message.IsEmpty() ? CString(FailName) : message;
}

} // namespace

// --- CmdNull

CmdNull::CmdNull(const CString& name) : name_(name) {}
CmdNull::CmdNull(const CmdNull& other) : Command(other), name_(other.name_) {}
CmdNull::~CmdNull() = default;

// The base state is assigned along with the name. The other assignments in this file follow the
// same pattern, so a new field has to be added to both the copy constructor and the assignment of
// its class.
CmdNull& CmdNull::operator=(const CmdNull& other)
{
    Command::operator=(other);
    name_ = other.name_;
    return *this;
}

// Nothing here keeps the new command, so the caller has to take ownership of it.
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

// Reports a full hint although Do changes nothing; this and WantsCheckpoint are what set the class
// apart from CmdNull.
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

// The hint and the checkpoint wish are constants that do not depend on the run, so they can still
// be read after Do has returned false.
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

// Gives back the constructor's hint unchanged, before a run as well as after it. The hint is the
// whole effect of this command, since Do only returns true.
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

// Serves two readers: the host that asks the command for its hint, and Do below, which broadcasts
// the same value.
Command::UpdateHint CmdBroadcastChange::GetUpdateHint() const { return hint_; }
Command* CmdBroadcastChange::Copy() const { return new CmdBroadcastChange(*this); }
CString CmdBroadcastChange::GetName() const { return "Broadcast Change command"; }

bool CmdBroadcastChange::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    // Without a root there is nobody to notify, so the run counts as failed.
    if (!root) return false;
    // Virtual, so that a subclass's hint is the one broadcast.
    root->BroadcastChange(GetUpdateHint());
    return true;
}

} // namespace Veltrane_Commands
