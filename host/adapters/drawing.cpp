// Script readers for the 2D shapes, the callout, the text edit steps, page layouts and the
// grid, which are built only by their typed constructors. Grammars: docs/drawing.md.
#include <vector>

#include "drawing/CmdPageLayout.h"
#include "drawing/CmdSproutEllipse.h"
#include "drawing/CmdSproutText.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "host/adapters/ObjectWords.h"
#include "platform/model/core/Object.h"

namespace VhostAdapters {

namespace {

using Geometry::Point2d;
using Veltrane_Commands::detail::TextReader;

constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxWidth = 1000.0;

bool ReadPoint(TextReader& in, Point2d& p)
{
    return in.Real(p.x, -kMaxCoordinate, kMaxCoordinate) && in.Real(p.y, -kMaxCoordinate, kMaxCoordinate);
}

// X1 Y1 X2 Y2 WIDTH, nothing after.
bool ReadTwoPointsAndWidth(const char* text, Point2d& p1, Point2d& p2, double& width)
{
    TextReader in(text);
    return ReadPoint(in, p1) && ReadPoint(in, p2) && in.Real(width, 0.0, kMaxWidth) && in.AtEnd();
}

} // namespace

// SproutEllipse X1 Y1 X2 Y2 WIDTH
Veltrane::Command* ReadSproutEllipse(const char* text)
{
    Point2d p1, p2;
    double width = 0.0;
    if (!ReadTwoPointsAndWidth(text, p1, p2, width)) return nullptr;
    return new Veltrane_Commands::CmdSproutEllipse(p1, p2, Common::Color::White(), Common::Color::Blue(), width, true,
                                                   false);
}

// SproutRectangle X1 Y1 X2 Y2 WIDTH
Veltrane::Command* ReadSproutRectangle(const char* text)
{
    Point2d p1, p2;
    double width = 0.0;
    if (!ReadTwoPointsAndWidth(text, p1, p2, width)) return nullptr;
    return new Veltrane_Commands::CmdSproutRectangle(p1, p2, Common::Color::White(), Common::Color::Blue(), width,
                                                     true, false);
}

// SproutLine X1 Y1 X2 Y2 WIDTH
Veltrane::Command* ReadSproutLine(const char* text)
{
    Point2d start, end;
    double width = 0.0;
    if (!ReadTwoPointsAndWidth(text, start, end, width)) return nullptr;
    return new Veltrane_Commands::CmdSproutLine(start, end, Common::Color::White(), width);
}

// SproutPolyline WIDTH X Y [X Y ...]
Veltrane::Command* ReadSproutPolyline(const char* text)
{
    TextReader in(text);
    double width = 0.0;
    if (!in.Real(width, 0.0, kMaxWidth)) return nullptr;
    Common::LegacyArray<Point2d> points;
    while (!in.AtEnd()) {
        Point2d p;
        if (!ReadPoint(in, p)) return nullptr;
        points.Add(p);
    }
    if (points.IsEmpty()) return nullptr;
    return new Veltrane_Commands::CmdSproutPolyline(points, Common::Color::White(), width);
}

// SproutTextCallout TARGET X Y SIZE [Face "NAME"] [Points N] [Sticky] TEXT
Veltrane::Command* ReadSproutTextCallout(const char* text)
{
    TextReader in(text);
    uint32_t target = 0;
    Point2d position;
    double size = 0.0;
    if (!ReadObjectNumber(in, target) || !ReadPoint(in, position) || !in.Real(size, 0.0, kMaxCoordinate))
        return nullptr;
    Veltrane::Font font;
    bool sticky = false;
    while (true) {
        if (in.Accept("Face")) {
            CString face;
            if (!in.QuotedWord(face)) return nullptr;
            font.SetFace(face);
        } else if (in.Accept("Points")) {
            int points = 0;
            if (!in.Integer(points, 0, 100000)) return nullptr;
            font.SetSize(points);
        } else if (in.Accept("Sticky")) {
            sticky = true;
        } else {
            break;
        }
    }
    const CString words = in.Rest();
    if (words.IsEmpty()) return nullptr;
    return new Veltrane_Commands::CmdSproutTextCallout(Veltrane::OIV(target, 0), words, font, position,
                                                       Common::Color::White(), Common::Color::Blue(), 1.0, size,
                                                       false, true, sticky);
}

// EditTextBox (nothing after)
Veltrane::Command* ReadEditTextBox(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdEditTextBox() : nullptr;
}

// EditTextString (nothing after)
Veltrane::Command* ReadEditTextString(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdEditTextString() : nullptr;
}

// AddPageLayout "NAME" CLASS ["COLUMN" ...]: CLASS a model class name (rows), up to 256 columns.
Veltrane::Command* ReadAddPageLayout(const char* text)
{
    TextReader in(text);
    CString name, className;
    if (!in.QuotedWord(name) || name.IsEmpty() || !in.Word(className)) return nullptr;
    const uint16_t rowClass = Veltrane::Base::FindClassType(className);
    if (!rowClass) return nullptr;
    Veltrane::PageLayout layout(name, rowClass);
    while (!in.AtEnd()) {
        CString column;
        if (layout.GetNumColumns() >= 256 || !in.QuotedWord(column) || column.IsEmpty()) return nullptr;
        layout.AddColumn(column);
    }
    return new Veltrane_Commands::CmdAddPageLayout(layout);
}

// SetGrid VALUE On|Off
Veltrane::Command* ReadSetGrid(const char* text)
{
    TextReader in(text);
    double grid = 0.0;
    bool on = false;
    if (!in.Real(grid, 0.0, kMaxCoordinate) || !in.Keyword<bool>({{"On", true}, {"Off", false}}, on) || !in.AtEnd())
        return nullptr;
    return new Veltrane_Commands::CmdSetGrid(grid, on);
}

} // namespace VhostAdapters
