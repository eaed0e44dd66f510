// Script readers for the colouring commands, which are built only by their typed constructors.
// Grammar: docs/host-adapters.md.
#include "coloring/CmdColorAminoAcidChain.h"
#include "coloring/CmdColorAtom.h"
#include "coloring/CmdColorBindingSite.h"
#include "coloring/CmdColorSurface.h"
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
    // Ownership rule for this reader and those below: a non-null result is a new command that
    // passes to the caller, and null means the line did not fit the grammar. Nothing is executed
    // here; the reader only sets up the command.
    TextReader in(text);
    if (in.Accept("Custom")) {
        int rgb[3];
        // The three numbers are read before the command is allocated, so a missing or out-of-range
        // component can return at once with nothing to free.
        for (int& c : rgb)
            if (!in.Integer(c, 0, 255)) return nullptr;
        auto* command = new CmdColorAtom();
        command->SetColor(Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255));
        // Carbons is optional, so its absence stores false rather than failing. Any other word
        // stays unread and is caught by the end check that follows, which must therefore come
        // after this call.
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
        // The operands run left to right and each read moves the reader on, so their order is the
        // grammar itself. Equal limits pass: 2 2 is accepted, while 2 1 is refused.
        if (!in.QuotedWord(property) || !in.Integer(spectrum, 0, 11) || !in.Real(min) || !in.Real(max) || min > max ||
            !in.AtEnd())
            return nullptr;
        // The cast relies on the 0 to 11 check above. Narrowing to float comes after the
        // comparison and can make close limits equal, but cannot reverse them.
        return new CmdColorAtom(property, Coloring::SpectrumType(spectrum), 0, float(min), float(max), false);
    }
    CString scheme;
    if (!in.QuotedWord(scheme) || !in.AtEnd()) return nullptr;
    auto* command = new CmdColorAtom();
    command->SetScheme(scheme);
    return command;
}

namespace {

// Reads three integers from 0 to 255 and sets the fourth byte to 255. On failure color is left
// untouched, though the reader may already have consumed some numbers. Trailing text is not
// checked, because callers such as ColorNucleicAcidChain allow more words after the colour.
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
        // Unlike ColorAtom, this form has no Carbons word, so the text must end right after the
        // third number.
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
    // The parts may come in any order, and an empty text skips the loop and gives a
    // default-constructed command. Each pass must either consume a part or clear ok, otherwise the
    // loop would not end.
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
            // Reached only when neither keyword matched, so a plain word here is the scheme. A
            // second one fails: in "A Backbone 1 2 3 B", A is stored, the colour is set, and B
            // makes the whole line null.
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

// ColorBindingSite [SCHEME] [Partitioning N]
Veltrane::Command* ColorBindingSite(const char* text)
{
    TextReader in(text);
    auto* command = new Veltrane_Commands::CmdColorBindingSite();
    bool ok = true;
    bool schemeRead = false;
    while (ok && !in.AtEnd()) {
        int n = 0;
        if (in.Accept("Partitioning")) {
            // The range check comes before the setter, so -1 and 1000 are passed on while 1001
            // ends the loop with ok false and the command is deleted.
            ok = in.Integer(n, -1, 1000);
            if (ok) command->SetColorPartitioning(n);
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

// ColorCell [R G B]
Veltrane::Command* ColorCell(const char* text)
{
    TextReader in(text);
    auto* command = new Veltrane_Commands::CmdColorCell();
    // The colour is optional as a whole: no text keeps the constructor's defaults, but one or two
    // numbers are an error.
    if (in.AtEnd()) return command;
    Common::Color color;
    if (!ReadRgb(in, color) || !in.AtEnd()) {
        delete command;
        return nullptr;
    }
    command->SetColor(color);
    return command;
}

// ColorLabel Custom R G B | Default
Veltrane::Command* ColorLabel(const char* text)
{
    TextReader in(text);
    auto* command = new Veltrane_Commands::CmdColorLabel();
    Common::Color color;
    // Starts false so that an empty text or an unknown word is refused; this command has no bare
    // form, unlike ColorCell.
    bool ok = false;
    if (in.Accept("Custom")) {
        ok = ReadRgb(in, color);
        if (ok) command->SetColor(color);
    } else if (in.Accept("Default")) {
        command->SetUseDefaultScheme(true);
        ok = true;
    }
    if (!ok || !in.AtEnd()) {
        delete command;
        return nullptr;
    }
    return command;
}

// ColorSurface [SCHEME | Custom R G B | Map PROPERTY SPECTRUM MIN MAX] [Transparency LEVEL]
Veltrane::Command* ColorSurface(const char* text)
{
    TextReader in(text);
    // Stays null until the form is known, because Map needs a different constructor. That is why a
    // bad Map line can return without a delete, whereas later failures must free the command.
    Veltrane_Commands::CmdColorSurface* command = nullptr;
    if (in.Accept("Map")) {
        CString property;
        int spectrum = 0;
        double min = 0, max = 0;
        // There is no end check here, since a Transparency part may still follow the limits.
        if (!in.QuotedWord(property) || !in.Integer(spectrum, 0, 11) || !in.Real(min) || !in.Real(max) || min > max)
            return nullptr;
        command = new Veltrane_Commands::CmdColorSurface(property, Coloring::SpectrumType(spectrum), 0, float(min),
                                                         float(max), false, "");
    } else {
        command = new Veltrane_Commands::CmdColorSurface();
        Common::Color color;
        if (in.Accept("Custom")) {
            if (!ReadRgb(in, color)) {
                delete command;
                return nullptr;
            }
            // The default-constructed command takes at most one of a colour or a scheme, and with
            // neither it keeps its defaults.
            command->SetColor(color);
        } else if (!in.AtEnd() && in.PeekWord().CompareNoCase("Transparency") != 0) {
            CString scheme;
            in.QuotedWord(scheme);
            command->SetScheme(scheme);
        }
    }
    // Shared by all the forms above, so it must run after the command exists. The level is limited
    // to 0.0 through 1.0.
    if (in.Accept("Transparency")) {
        double level = 0;
        if (!in.Real(level, 0.0, 1.0)) {
            delete command;
            return nullptr;
        }
        command->SetTransparencyLevel(float(level));
    }
    if (!in.AtEnd()) {
        delete command;
        return nullptr;
    }
    return command;
}

} // namespace VhostAdapters
