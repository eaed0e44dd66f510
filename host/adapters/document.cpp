// Script readers for the tree-editing commands that are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <charconv>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <cstdint>
#include <string>

#include "document/CmdClipboard.h"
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

// ---- clipboard ----

namespace {

// vhost's clipboard: each Copy line makes a new clip (the archives its command writes, the
// document form and the MOL form); a Paste line reads the newest clip's document form when its
// command runs. Clips and paste archives live as long as the process, so that every command
// built from a line keeps valid archives.
struct Clip {
    CMemFile documentFile, molFile;
    CArchive documentArchive{&documentFile, CArchive::store};
    CArchive molArchive{&molFile, CArchive::store};
    Veltrane_Commands::CmdCopy::FormatMap formats{
        {Veltrane_Commands::CmdCopy::FormatDocument, &documentArchive},
        {Veltrane_Commands::CmdCopy::FormatClipboardMol, &molArchive}};
};

struct HostClipboard {
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<std::unique_ptr<CFile>> sources;
    std::vector<std::unique_ptr<CArchive>> pasteArchives;
};

HostClipboard& Clipboard()
{
    static HostClipboard clipboard;
    return clipboard;
}

// Reads the document form of the newest clip as it stands when read.
class ClipSource : public CFile {
public:
    UINT Read(void* buffer, UINT count) override
    {
        HostClipboard& clipboard = Clipboard();
        if (clipboard.clips.empty()) return 0;
        Clip& clip = *clipboard.clips.back();
        clip.documentArchive.Flush();
        const size_t length = size_t(clip.documentFile.GetLength());
        const size_t n = position_ < length ? std::min<size_t>(count, length - position_) : 0;
        std::memcpy(buffer, clip.documentFile.GetData() + position_, n);
        position_ += n;
        return UINT(n);
    }
    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        const LONGLONG base = from == begin ? 0 : LONGLONG(position_);
        if (base + offset < 0) ThrowError(CFileException::badSeek);
        position_ = size_t(base + offset);
        return position_;
    }
    ULONGLONG GetPosition() const override { return position_; }
    bool HasKnownLength() const override { return true; }
    void Close() override {}
    void Abort() override {}

private:
    size_t position_ = 0;
};

} // namespace

// Copy [tree]
Veltrane::Command* ReadCopy(const char* text)
{
    TextReader in(text);
    const bool tree = in.Accept("tree");
    if (!in.AtEnd()) return nullptr;
    HostClipboard& clipboard = Clipboard();
    clipboard.clips.push_back(std::make_unique<Clip>());
    auto* command = new Veltrane_Commands::CmdCopy(&clipboard.clips.back()->formats);
    if (tree) command->SetCopyMethod(Veltrane_Commands::CmdCopy::MethodTreeCopy);
    return command;
}

// Paste
Veltrane::Command* ReadPaste(const char* text)
{
    if (!TextReader(text).AtEnd()) return nullptr;
    HostClipboard& clipboard = Clipboard();
    clipboard.sources.push_back(std::make_unique<ClipSource>());
    clipboard.pasteArchives.push_back(std::make_unique<CArchive>(clipboard.sources.back().get(), CArchive::load));
    return new Veltrane_Commands::CmdPaste(clipboard.pasteArchives.back().get());
}

} // namespace VhostAdapters
