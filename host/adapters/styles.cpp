// Script reader for the label display style, which has no text factory.
// Grammar: docs/host-adapters.md.
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "styles/CmdDisplayStyleLabel.h"

namespace VhostAdapters {

using Veltrane_Commands::detail::TextReader;

// DisplayStyleLabel [Style N] [Face NAME] [Size N] [Color R G B | Default]
Veltrane::Command* DisplayStyleLabel(const char* text)
{
    TextReader in(text);
    auto* command = new Veltrane_Commands::CmdDisplayStyleLabel();
    bool ok = true;
    while (ok && !in.AtEnd()) {
        int value = 0;
        if (in.Accept("Style")) {
            ok = in.Integer(value, 0, 1);
            if (ok) command->SetStyle(value);
        } else if (in.Accept("Face")) {
            CString face;
            ok = in.QuotedWord(face) && !face.IsEmpty();
            if (ok) command->SetFontFace(face);
        } else if (in.Accept("Size")) {
            ok = in.Integer(value, 1, 1000);
            if (ok) command->SetFontSize(value);
        } else if (in.Accept("Color")) {
            int rgb[3];
            for (int& c : rgb) ok = ok && in.Integer(c, 0, 255);
            if (ok) command->SetColor(Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255));
        } else if (in.Accept("Default")) {
            command->SetDefaultColor(true);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        delete command;
        return nullptr;
    }
    return command;
}

} // namespace VhostAdapters
