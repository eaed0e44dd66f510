#pragma once
// Reading CCP4 and MRC density maps (through gemmi) into volume grids.
//
// The reader checks the header before anything is allocated: the "MAP " stamp and machine
// stamp, the data mode (0, 1, 2 or 6), the grid size, the axis order, the sampling and the cell,
// and that the file holds the whole extended header and every value. Values must be finite.
// Layout and frame: docs/contours.md.
#include <memory>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/model/surfaces/Surfaces.h"

namespace Veltrane::MapIO {

// The most nodes along one axis that a map may have.
constexpr int kMaxNodesPerAxis = 65536;

struct MapStatistics {
    double min = 0.0;
    double max = 0.0;
    double mean = 0.0;
    double rms = 0.0;  // the root mean square deviation from the mean
};

// Whether a file type names a map: "ccp4", "map" or "mrc", in any case.
bool IsMapFileType(const CString& fileType);
// Whether the data carries the stamp of a CCP4 or MRC map ("MAP " at byte 208).
bool LooksLikeMap(const std::string& data);
// Reads the map in `data` into a new grid of one component, its axes in X, Y, Z order and its
// origin in Cartesian space; false with `what` saying what is wrong (grid and statistics
// untouched).
bool ReadCcp4Map(const std::string& data, std::shared_ptr<VolumeGrid>& grid, MapStatistics& statistics,
                 CString& what);
// The contour level a new map is shown at: one root mean square deviation above the mean,
// kept below the largest value.
double DefaultContourLevel(const MapStatistics& statistics);

} // namespace Veltrane::MapIO
