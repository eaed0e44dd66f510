// Script readers for the 3D pointer commands, which are built only by their typed
// constructors. Grammar: docs/pointer.md.
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "labels/Cmd3dPointer.h"
#include "labels/CmdGoto3dPointer.h"

namespace VhostAdapters {

using namespace Veltrane_Commands;
using Veltrane_Commands::detail::TextReader;

namespace {

// A command that takes no words: anything after the keyword gives null.
template <class Cmd>
Veltrane::Command* NoWords(const char* text)
{
    TextReader in(text);
    return in.AtEnd() ? new Cmd() : nullptr;
}

} // namespace

// Create3dPointer
Veltrane::Command* Create3dPointer(const char* text)
{
    return NoWords<CmdCreate3dPointer>(text);
}

// Goto3dPointer
Veltrane::Command* Goto3dPointer(const char* text)
{
    return NoWords<CmdGoto3dPointer>(text);
}

// Goto3dLabel
Veltrane::Command* Goto3dLabel(const char* text)
{
    return NoWords<CmdGoto3dLabel>(text);
}

// Next3dLabel
Veltrane::Command* Next3dLabel(const char* text)
{
    return NoWords<CmdNext3dLabel>(text);
}

// Previous3dLabel
Veltrane::Command* Previous3dLabel(const char* text)
{
    return NoWords<CmdPrevious3dLabel>(text);
}

// Next3dPointerResidue
Veltrane::Command* Next3dPointerResidue(const char* text)
{
    return NoWords<CmdNext3dPointerResidue>(text);
}

// Previous3dPointerResidue
Veltrane::Command* Previous3dPointerResidue(const char* text)
{
    return NoWords<CmdPrevious3dPointerResidue>(text);
}

// SetCurrent3dLabel
Veltrane::Command* SetCurrent3dLabel(const char* text)
{
    return NoWords<CmdSetCurrent3dLabel>(text);
}

// SetCurrent3dPointerResidue
Veltrane::Command* SetCurrent3dPointerResidue(const char* text)
{
    return NoWords<CmdSetCurrent3dPointerResidue>(text);
}

// Place3dPointerAtSelection
Veltrane::Command* Place3dPointerAtSelection(const char* text)
{
    return NoWords<CmdPlace3dPointerAtSelection>(text);
}

// Remove3dLabels [Selected] [Hide]
Veltrane::Command* Remove3dLabels(const char* text)
{
    TextReader in(text);
    const bool selectedOnly = in.Accept("Selected");
    const bool hide = in.Accept("Hide");
    if (!in.AtEnd()) return nullptr;
    return new CmdRemove3dLabels(selectedOnly, !hide);
}

// Remove3dPointer [Hide]
Veltrane::Command* Remove3dPointer(const char* text)
{
    TextReader in(text);
    const bool hide = in.Accept("Hide");
    if (!in.AtEnd()) return nullptr;
    return new CmdRemove3dPointer(!hide);
}

} // namespace VhostAdapters
