// Script readers for the tree-editing commands that are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <charconv>
#include <cstdint>
#include <string>

#include "document/CmdDelete.h"
#include "document/CmdGroup.h"
#include "document/CmdOffline.h"
#include "document/CmdSetParent.h"
#include "document/CmdTableLayout.h"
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

// ---- data-table layout ----

namespace {

// PAGE or NAME: a word or a double-quoted text of 1 to 255 characters.
bool ReadName(TextReader& in, CString& name)
{
    return in.QuotedWord(name) && !name.IsEmpty() && name.GetLength() <= 255;
}

// COLUMN: a column index (an integer 0 or more) or a column name.
bool ReadColumn(TextReader& in, CString& name, int& index)
{
    index = -1;
    if (in.Integer(index, 0)) return true;
    return ReadName(in, name);
}

template <class Cmd>
Veltrane::Command* ReadColumnCommand(const char* text)
{
    TextReader in(text);
    CString page, name;
    int index = -1;
    if (!ReadName(in, page) || !ReadColumn(in, name, index) || !in.AtEnd()) return nullptr;
    return index >= 0 ? new Cmd(page, index) : new Cmd(page, name);
}

} // namespace

// HideColumn PAGE COLUMN
Veltrane::Command* ReadHideColumn(const char* text) { return ReadColumnCommand<Veltrane_Commands::CmdHideColumn>(text); }

// ShowColumn PAGE COLUMN
Veltrane::Command* ReadShowColumn(const char* text) { return ReadColumnCommand<Veltrane_Commands::CmdShowColumn>(text); }

// MoveColumn PAGE FROM TO
Veltrane::Command* ReadMoveColumn(const char* text)
{
    TextReader in(text);
    CString page;
    int from = -1, to = -1;
    if (!ReadName(in, page) || !in.Integer(from) || !in.Integer(to) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdMoveColumn(page, from, to);
}

// SetColumnWidth PAGE COLUMN WIDTH
Veltrane::Command* ReadSetColumnWidth(const char* text)
{
    TextReader in(text);
    CString page, name;
    int index = -1, width = 0;
    if (!ReadName(in, page) || !ReadColumn(in, name, index) || !in.Integer(width) || !in.AtEnd()) return nullptr;
    return index >= 0 ? new Veltrane_Commands::CmdSetColumnWidth(page, index, width)
                      : new Veltrane_Commands::CmdSetColumnWidth(page, name, width);
}

// SetCurrentPage PAGE
Veltrane::Command* ReadSetCurrentPage(const char* text)
{
    TextReader in(text);
    CString page;
    if (!ReadName(in, page) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSetCurrentPage(page);
}

// SetDefaultLayout
Veltrane::Command* ReadSetDefaultLayout(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdSetDefaultLayout() : nullptr;
}

// ColorRowsByActivityOff
Veltrane::Command* ReadColorRowsByActivityOff(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdColorRowsByActivity(false) : nullptr;
}

} // namespace VhostAdapters
