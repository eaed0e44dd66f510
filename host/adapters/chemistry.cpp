// Script readers for the chemistry commands built only by their typed constructors.
// Grammars: docs/chemistry.md.
#include "chemistry/CmdCalcGasteiger.h"
#include "chemistry/CmdUnsetAtomLabels.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "platform/model/molecules/StructureEditing.h"
#include "platform/model/molecules/Element.h"

namespace VhostAdapters {

using Veltrane_Commands::detail::TextReader;

// CalculateBonds3D
Veltrane::Command* ReadCalculateBonds3D(const char* text)
{
    TextReader in(text);
    // The command takes no arguments, so leftover text such as `1` gives null instead of being
    // ignored.
    return in.AtEnd() ? new Veltrane_Commands::CmdCalculateBonds3D() : nullptr;
}

// SetElementVDWRadius ELEMENT RADIUS
Veltrane::Command* ReadSetElementVDWRadius(const char* text)
{
    TextReader in(text);
    CString element;
    double radius = 0.0;
    // The reads consume the text left to right, so their order is the grammar; `C 1.7 x` fails at
    // the last test.
    if (!in.Word(element) || !in.Real(radius, 0.0, 100.0) || !in.AtEnd()) return nullptr;
    const Veltrane::Element* e = Veltrane::FindElementFromText(element);
    // An unknown element must stop here, since the next line dereferences the pointer.
    if (!e) return nullptr;
    // Real's 0 to 100 limits keep the narrowing to float from overflowing; it can only round.
    return new Veltrane_Commands::CmdSetElementVDWRadius(e->GetAtomicNumber(), float(radius));
}

// UnsetAtomLabels
Veltrane::Command* ReadUnsetAtomLabels(const char* text)
{
    TextReader in(text);
    return in.AtEnd() ? new Veltrane_Commands::CmdUnsetAtomLabels() : nullptr;
}

} // namespace VhostAdapters
