// Script reader for the atom colouring, which is built only by its typed constructors.
// Grammar: docs/host-adapters.md.
#include "coloring/CmdColorAtom.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"

namespace VhostAdapters {

using Veltrane_Commands::CmdColorAtom;
using Veltrane_Commands::detail::TextReader;
namespace Coloring = Veltrane_Commands::Coloring;

// ColorAtom SCHEME
// ColorAtom Custom R G B [Carbons]
// ColorAtom Map PROPERTY SPECTRUM MIN MAX      (SPECTRUM an index 0-11, MIN <= MAX)
Veltrane::Command* ColorAtom(const char* text)
{
    TextReader in(text);
    if (in.Accept("Custom")) {
        int rgb[3];
        for (int& c : rgb)
            if (!in.Integer(c, 0, 255)) return nullptr;
        auto* command = new CmdColorAtom();
        command->SetColor(Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255));
        command->SetCarbonsOnly(in.Accept("Carbons"));
        if (!in.AtEnd()) {
            delete command;
            return nullptr;
        }
        return command;
    }
    if (in.Accept("Map")) {
        CString property;
        int spectrum = 0;
        double min = 0, max = 0;
        if (!in.QuotedWord(property) || !in.Integer(spectrum, 0, 11) || !in.Real(min) || !in.Real(max) || min > max ||
            !in.AtEnd())
            return nullptr;
        return new CmdColorAtom(property, Coloring::SpectrumType(spectrum), 0, float(min), float(max), false);
    }
    CString scheme;
    if (!in.QuotedWord(scheme) || !in.AtEnd()) return nullptr;
    auto* command = new CmdColorAtom();
    command->SetScheme(scheme);
    return command;
}

} // namespace VhostAdapters
