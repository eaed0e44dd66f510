// Script readers for the 2D shapes, which are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <vector>

#include "drawing/CmdSproutEllipse.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"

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

} // namespace VhostAdapters
