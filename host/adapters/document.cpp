// Script readers for the tree-editing commands that are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <charconv>
#include <cstdint>
#include <string>

#include "document/CmdDelete.h"
#include "document/CmdGroup.h"
#include "document/CmdOffline.h"
#include "document/CmdSetParent.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "host/adapters/ObjectWords.h"
#include "platform/model/core/Object.h"

namespace VhostAdapters {

namespace {

using Veltrane_Commands::detail::TextReader;

// OBJECT: a decimal object number, or a 64-bit object id in hexadecimal after "0x" (the form a
// `.let` name stands for). The reference is kept even when it names nothing now; the command's
// run then fails.
bool ReadObject(TextReader& in, Veltrane::OIV& ref)
{
    uint32_t number = 0;
    if (!ReadObjectNumber(in, number)) return false;
    ref = Veltrane::OIV(number, 0);
    return true;
}

} // namespace

// Offline [OBJECT]
Veltrane::Command* ReadOffline(const char* text)
{
    TextReader in(text);
    if (in.AtEnd()) return new Veltrane_Commands::CmdOffline();
    Veltrane::OIV ref;
    if (!ReadObject(in, ref) || !in.AtEnd()) return nullptr;
    auto* command = new Veltrane_Commands::CmdOffline();
    // The typed constructor takes an object; a reference that names none now gives a command
    // with nothing stored, which then works on the selection like the default one.
    if (Veltrane::Base* object = Veltrane::Base::GetObjectA(ref.GetObjectNumber())) {
        delete command;
        command = new Veltrane_Commands::CmdOffline(static_cast<Veltrane::Object*>(object));
    }
    return command;
}

// DeleteOffline
Veltrane::Command* ReadDeleteOffline(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdDeleteOfflineObjects() : nullptr;
}

// DeleteMixedObjects
Veltrane::Command* ReadDeleteMixedObjects(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdDeleteMixedObjects() : nullptr;
}

// GroupAttached NAME
Veltrane::Command* ReadGroupAttached(const char* text)
{
    TextReader in(text);
    CString name;
    if (!in.QuotedWord(name) || name.IsEmpty() || name.GetLength() > 255 || !in.AtEnd()) return nullptr;
    auto* command = new Veltrane_Commands::CmdGroup(name, true);
    command->SetAttachCreatedGroupToMoleculeIfPossible(true);
    return command;
}

// SetParent CHILD PARENT [expand]
Veltrane::Command* ReadSetParent(const char* text)
{
    TextReader in(text);
    Veltrane::OIV child, parent;
    if (!ReadObject(in, child) || !ReadObject(in, parent)) return nullptr;
    const bool expand = in.Accept("expand");
    if (!in.AtEnd()) return nullptr;
    auto* command = new Veltrane_Commands::CmdSetParent(parent, child);
    command->SetExpandParentNode(expand);
    return command;
}

} // namespace VhostAdapters
