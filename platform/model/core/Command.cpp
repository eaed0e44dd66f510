/*
 * Supplies the neutral behaviour a command has until its class overrides it. Execute forwards to
 * Do, the operation each concrete class must write, and passes its result back unchanged. The
 * defaults agree in pairs: CanMerge with Merge, IsReversible with Revert, and IsSerializable with
 * Read and Write all answer false, so a class that overrides one of a pair should override its
 * partner too.
 */
#include "platform/model/core/Command.h"

namespace Veltrane {

const CRuntimeClass Command::classCommand = {"Command", &CObject::classCObject};

const CRuntimeClass* Command::GetRuntimeClass() const { return &classCommand; }
Command::~Command() = default;
void Command::Serialize(CArchive&) {}
void Command::AssertValid() const {}
void Command::Dump(CDumpContext&) const {}
bool Command::CanMerge(const Command*) const { return false; }
bool Command::DisplayWaitCursor(ChemDoc*) { return false; }
bool Command::Execute(ChemDoc* doc) { return Do(doc); }
// Returns the text last stored by SetErrorMessage, empty until then. GetErrorString does not read
// it and stays empty unless overridden.
CString Command::GetErrorMessage() const { return errorMessage_; }
CString Command::GetErrorString(const char*) const { return CString(); }
CString Command::GetResultString(const char*) const { return CString(); }
// A command that does not say what it changed gets a full refresh.
Command::UpdateHint Command::GetUpdateHint() const { return HintAll; }
bool Command::HasCheckpoint() const { return false; }
bool Command::IsPrivate() const { return false; }
bool Command::IsReversible() const { return false; }
bool Command::IsSuitable(const ChemDoc*) const { return true; }
bool Command::IsUndoable() const { return true; }
bool Command::Merge(const Command*) { return false; }
bool Command::Revert(ChemDoc*) { return false; }
void Command::SetErrorMessage(const CString& message) { errorMessage_ = message; }
Command::HowBadly Command::WantsCheckpoint() const { return NoCheckpoint; }
bool Command::CheckSerialNumber(const Command&) const { return true; }
int Command::CompareSerialNumber(const Command&) const { return 0; }
const Command* Command::GetCommand() const { return this; }
bool Command::IsSerializable() const { return false; }
bool Command::Write(std::ostream&) const { return false; }
bool Command::Read(std::istream&) { return false; }

} // namespace Veltrane
