/*
 * Holds the range and options that the build commands copy and read back through the getters.
 * SetParameters replaces all the fields at once, while Parse sets only upper bounds and options,
 * leaving the lower bounds at 0.
 */
#include "crystal/CmdCellBuildParameters.h"

#include "framework/detail/TextReader.h"

namespace Veltrane_Commands {

void CmdCellBuildParameters::SetParameters(int minX, int minY, int minZ, int maxX, int maxY, int maxZ, double cutoff,
                                           bool computeBonds)
{
    minX_ = minX;
    minY_ = minY;
    minZ_ = minZ;
    maxX_ = maxX;
    maxY_ = maxY;
    maxZ_ = maxZ;
    cutoff_ = cutoff;
    computeBonds_ = computeBonds;
}

void CmdCellBuildParameters::GetLatticeOffsets(int& minX, int& minY, int& minZ, int& maxX, int& maxY, int& maxZ) const
{
    minX = minX_;
    minY = minY_;
    minZ = minZ_;
    maxX = maxX_;
    maxY = maxY_;
    maxZ = maxZ_;
}

void CmdCellBuildParameters::Parse(const char* text)
{
    detail::TextReader reader(text);
    int nx = 0;
    if (!reader.Integer(nx)) return;
    // Reading into a fresh object keeps values of an earlier call from mixing in: "3 x" gives the
    // range (0,0,0) to (3,1,1) with cutoff 0.001 and no bonds, whatever was set before.
    CmdCellBuildParameters fresh;
    fresh.maxX_ = nx;
    int ny = 0, nz = 0;
    double cutoff = 0.0;
    bool bonds = false;
    if (reader.Integer(ny)) {
        fresh.maxY_ = ny;
        if (reader.Integer(nz)) {
            fresh.maxZ_ = nz;
            if (reader.Real(cutoff)) {
                fresh.cutoff_ = cutoff;
                if (reader.Boolean(bonds)) fresh.computeBonds_ = bonds;
            }
        }
    }
    *this = fresh;
}

} // namespace Veltrane_Commands
