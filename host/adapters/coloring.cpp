// Script readers for the atom and chain colourings, which are built only by their typed
// constructors.
// Grammar: docs/host-adapters.md.
#include "coloring/CmdColorAminoAcidChain.h"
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

namespace {

bool ReadRgb(TextReader& in, Common::Color& color)
{
    int rgb[3];
    for (int& c : rgb)
        if (!in.Integer(c, 0, 255)) return false;
    color = Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255);
    return true;
}

} // namespace

// ColorAminoAcidChain SCHEME
// ColorAminoAcidChain Custom R G B
// ColorAminoAcidChain Map PROPERTY SPECTRUM MIN MAX
Veltrane::Command* ColorAminoAcidChain(const char* text)
{
    using Veltrane_Commands::CmdColorAminoAcidChain;
    TextReader in(text);
    if (in.Accept("Custom")) {
        Common::Color color;
        if (!ReadRgb(in, color) || !in.AtEnd()) return nullptr;
        auto* command = new CmdColorAminoAcidChain();
        command->SetColor(color);
        return command;
    }
    if (in.Accept("Map")) {
        CString property;
        int spectrum = 0;
        double min = 0, max = 0;
        if (!in.QuotedWord(property) || !in.Integer(spectrum, 0, 11) || !in.Real(min) || !in.Real(max) || min > max ||
            !in.AtEnd())
            return nullptr;
        return new CmdColorAminoAcidChain(property, Coloring::SpectrumType(spectrum), 4, float(min), float(max), false);
    }
    CString scheme;
    if (!in.QuotedWord(scheme) || !in.AtEnd()) return nullptr;
    auto* command = new CmdColorAminoAcidChain();
    command->SetScheme(scheme);
    return command;
}

// ColorNucleicAcidChain [SCHEME] [Backbone R G B] [Basepair R G B]
Veltrane::Command* ColorNucleicAcidChain(const char* text)
{
    using Veltrane_Commands::CmdColorNucleicAcidChain;
    TextReader in(text);
    auto* command = new CmdColorNucleicAcidChain();
    bool schemeRead = false, ok = true;
    while (ok && !in.AtEnd()) {
        Common::Color color;
        if (in.Accept("Backbone")) {
            ok = ReadRgb(in, color);
            if (ok) command->SetBackboneColor(color);
        } else if (in.Accept("Basepair")) {
            ok = ReadRgb(in, color);
            if (ok) command->SetBasepairColor(color);
        } else {
            CString scheme;
            ok = !schemeRead && in.QuotedWord(scheme);
            if (ok) command->SetScheme(scheme);
            schemeRead = true;
        }
    }
    if (!ok) {
        delete command;
        return nullptr;
    }
    return command;
}

} // namespace VhostAdapters
