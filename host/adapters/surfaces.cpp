// Script readers for the surfaces family's commands that are built only by their typed
// constructors. Grammar: docs/host-adapters.md.
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "surfaces/CmdIsosurfaceAddContour.h"
#include "surfaces/CmdSolventSurfaceArea.h"

namespace VhostAdapters {

using Veltrane_Commands::CmdIsosurfaceExtents;
using Veltrane_Commands::CmdSolventSurfaceArea;
using Veltrane_Commands::detail::TextReader;

namespace {

// R G B THRESHOLD
bool ReadGroupColor(TextReader& in, Common::Color& color, double& threshold)
{
    int rgb[3];
    for (int& c : rgb)
        if (!in.Integer(c, 0, 255)) return false;
    color = Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255);
    return in.Real(threshold);
}

} // namespace

// SolventSurfaceArea [Grid N] [Probe R] [Buried R G B T] [Exposed R G B T] [NoGroups] [Whole]
Veltrane::Command* SolventSurfaceArea(const char* text)
{
    TextReader in(text);
    int grid = 20;
    double probe = 1.4, buriedThreshold = 10.0, exposedThreshold = 75.0;
    Common::Color buried = Common::Color::FromBytes(0, 0, 0, 255), exposed = buried;
    bool colorBuried = false, colorExposed = false, groups = true, whole = false;
    while (!in.AtEnd()) {
        if (in.Accept("Grid")) {
            if (!in.Integer(grid)) return nullptr;
        } else if (in.Accept("Probe")) {
            if (!in.Real(probe)) return nullptr;
        } else if (in.Accept("Buried")) {
            if (!ReadGroupColor(in, buried, buriedThreshold)) return nullptr;
            colorBuried = true;
        } else if (in.Accept("Exposed")) {
            if (!ReadGroupColor(in, exposed, exposedThreshold)) return nullptr;
            colorExposed = true;
        } else if (in.Accept("NoGroups")) {
            groups = false;
        } else if (in.Accept("Whole")) {
            whole = true;
        } else {
            return nullptr;
        }
    }
    return new CmdSolventSurfaceArea(grid, probe, groups, colorBuried, buried, buriedThreshold, colorExposed, exposed,
                                     exposedThreshold, true, whole);
}

// IsosurfaceExtents [X Y Z [OX OY OZ]]: no numbers reset the extents, three scale them to
// those edge lengths, six place them at that offset from the grid's origin.
Veltrane::Command* IsosurfaceExtents(const char* text)
{
    TextReader in(text);
    if (in.AtEnd()) return new CmdIsosurfaceExtents();
    double v[6];
    for (int i = 0; i < 3; ++i)
        if (!in.Real(v[i])) return nullptr;
    if (in.AtEnd()) return new CmdIsosurfaceExtents(v[0], v[1], v[2]);
    for (int i = 3; i < 6; ++i)
        if (!in.Real(v[i])) return nullptr;
    if (!in.AtEnd()) return nullptr;
    return new CmdIsosurfaceExtents(v[0], v[1], v[2], v[3], v[4], v[5]);
}

} // namespace VhostAdapters
