/*
 * Reads a CCP4 or MRC density map from memory into a VolumeGrid, with statistics for choosing a
 * contour level. ReadCcp4Map first checks size, stamp and byte order, then has CheckHeader test
 * the header, so that a bad size is refused before gemmi allocates for it. After that gemmi
 * decodes the values and puts the axes in x, y, z order, and the grid gets its spacing, angles and
 * origin. The results are handed over only at the end, so a failure sets the message and leaves
 * grid and statistics as they were.
 */
#include "platform/import_export/MapReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

#include <gemmi/ccp4.hpp>

namespace Veltrane::MapIO {

namespace {

constexpr size_t kHeaderBytes = 1024;
constexpr double kMaxCellEdge = 1e6;
constexpr double kMaxCoordinate = 1e6;

// The arguments reach Format as long long, so the format strings must use %lld even for int
// values.
CString Text(const char* format, long long a = 0, long long b = 0, long long c = 0)
{
    CString text;
    text.Format(format, a, b, c);
    return text;
}

// The sizes are those of signed 8-bit, signed 16-bit, 32-bit float and unsigned 16-bit values; 0
// marks a mode that is not read.
int BytesPerValue(int mode)
{
    switch (mode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 6: return 2;
    default: return 0;
    }
}

// The header checks that need no allocation beyond the header itself.
bool CheckHeader(const std::string& data, const gemmi::Ccp4Base& header, CString& what)
{
    // Header words are four bytes each and numbered from 1.
    const int mode = header.header_i32(4);
    const int bytes = BytesPerValue(mode);
    if (!bytes) {
        what = Text("the data mode %lld is not supported (modes 0, 1, 2 and 6 are read)", mode);
        return false;
    }
    const std::array<int, 3> n = header.header_3i32(1);
    for (int count : n)
        if (count < 1 || count > kMaxNodesPerAxis) {
            what = Text("the grid size %lld x %lld x %lld is not valid", n[0], n[1], n[2]);
            what.AppendFormat(" (1 to %d nodes per axis)", kMaxNodesPerAxis);
            return false;
        }
    // The product is taken in 64 bits because int would overflow: 2000 nodes on each axis make
    // 8,000,000,000, above the int limit of 2,147,483,647.
    const uint64_t points = uint64_t(n[0]) * uint64_t(n[1]) * uint64_t(n[2]);
    if (points > uint64_t(std::numeric_limits<int>::max())) {
        what = Text("the grid of %lld x %lld x %lld nodes is too large", n[0], n[1], n[2]);
        return false;
    }
    const int extended = header.header_i32(24);
    // The subtraction cannot wrap, because ReadCcp4Map has already required a full header. The
    // negative test must come before the cast to unsigned.
    if (extended < 0 || uint64_t(extended) > data.size() - kHeaderBytes) {
        what = Text("the extended header of %lld bytes does not fit in the file of %lld bytes", extended,
                    (long long)data.size());
        return false;
    }
    // A 100 x 100 x 100 map in mode 2 without an extended header needs 1024 + 4,000,000 =
    // 4,001,024 bytes. Extra bytes at the end are accepted.
    const uint64_t needed = kHeaderBytes + uint64_t(extended) + points * uint64_t(bytes);
    if (needed > data.size()) {
        what = Text("the file is truncated: the map needs %lld bytes, the file holds %lld", (long long)needed,
                    (long long)data.size());
        return false;
    }
    bool axisSeen[3] = {};
    for (int w = 17; w <= 19; ++w) {
        const int axis = header.header_i32(w);
        // The range test comes first because the axis number then indexes axisSeen. An order such
        // as 1, 1, 3 fails at the repeated axis.
        if (axis < 1 || axis > 3 || axisSeen[axis - 1]) {
            what = "the axis order (MAPC, MAPR, MAPS) is not an order of the axes 1, 2 and 3";
            return false;
        }
        axisSeen[axis - 1] = true;
    }
    for (int w = 5; w <= 7; ++w) {
        const int start = header.header_i32(w);
        if (start < -kMaxNodesPerAxis || start > kMaxNodesPerAxis) {
            what = Text("the start index %lld lies beyond the %lld nodes an axis may have", start, kMaxNodesPerAxis);
            return false;
        }
    }
    const std::array<int, 3> sampling = header.header_3i32(8);
    // The sampling later divides the cell edges, so a zero must not get through.
    for (int s : sampling)
        if (s < 1 || s > kMaxNodesPerAxis) {
            what = Text("the sampling %lld x %lld x %lld of the cell is not valid", sampling[0], sampling[1], sampling[2]);
            return false;
        }
    for (int w = 11; w <= 13; ++w) {
        const double edge = header.header_float(w);
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // as well.
        if (!(edge > 0.0 && edge <= kMaxCellEdge)) {
            what = "the cell edges are not positive lengths up to 1e6 A";
            return false;
        }
    }
    for (int w = 14; w <= 16; ++w) {
        // Tests each angle alone. Three valid angles can still enclose no volume, such as 10, 10
        // and 170; SetCellAngles decides that later.
        const double angle = header.header_float(w);
        if (!(angle > 0.0 && angle < 180.0)) {
            what = "the cell angles are not between 0 and 180 degrees";
            return false;
        }
    }
    return true;
}

} // namespace

bool IsMapFileType(const CString& fileType)
{
    CString type = fileType;
    type.Trim();
    type.MakeLower();
    return type == "ccp4" || type == "map" || type == "mrc";
}

bool LooksLikeMap(const std::string& data)
{
    return data.size() >= kHeaderBytes && data.compare(208, 4, "MAP ") == 0;
}

bool ReadCcp4Map(const std::string& data, std::shared_ptr<VolumeGrid>& grid, MapStatistics& statistics, CString& what)
{
    if (data.size() < kHeaderBytes) {
        what = Text("the file of %lld bytes is too short for a map header of 1024 bytes", (long long)data.size());
        return false;
    }
    if (!LooksLikeMap(data)) {
        what = "the file is not a CCP4 or MRC map (no \"MAP \" stamp at byte 208)";
        return false;
    }
    // This copy holds just the fixed header, enough for the checks to run before the whole map is
    // decoded.
    gemmi::Ccp4Base header;
    header.ccp4_header.resize(kHeaderBytes / 4);
    std::memcpy(header.ccp4_header.data(), data.data(), kHeaderBytes);
    // 0x44 stands for little-endian data and 0x11 for big-endian.
    const unsigned char stamp = static_cast<unsigned char>(data[212]);
    if (stamp != 0x44 && stamp != 0x11) {
        what = "the machine stamp of the map names no byte order that is read";
        return false;
    }
    // Must be set before CheckHeader, since the header accessors swap bytes according to it.
    header.same_byte_order = stamp == (gemmi::is_little_endian() ? 0x44 : 0x11);
    if (!CheckHeader(data, header, what)) return false;

    gemmi::Ccp4<float> map;
    try {
        map.read_ccp4_from_memory(data.data(), data.size(), "map");
        // ReorderOnly rearranges the stored axes to x, y, z without extending the map to the full
        // cell.
        map.setup(std::numeric_limits<float>::quiet_NaN(), gemmi::MapSetup::ReorderOnly);
    } catch (const std::bad_alloc&) {
        what = "not enough memory to read the map";
        return false;
    } catch (const std::exception& e) {
        what = CString("the map could not be read (") + e.what() + ")";
        return false;
    }
    const int nx = map.grid.nu, ny = map.grid.nv, nz = map.grid.nw;
    std::vector<float>& values = map.grid.data;
    if (values.size() != size_t(nx) * size_t(ny) * size_t(nz)) {
        what = "the map could not be read (its size changed while reordering the axes)";
        return false;
    }
    MapStatistics stats;
    stats.min = std::numeric_limits<double>::infinity();
    stats.max = -stats.min;
    double sum = 0.0;
    for (float v : values) {
        // Checked before the comparisons, because std::min and std::max can silently pass over a
        // NaN.
        if (!std::isfinite(v)) {
            what = "the map holds values that are not finite numbers";
            return false;
        }
        stats.min = std::min(stats.min, double(v));
        stats.max = std::max(stats.max, double(v));
        sum += v;
    }
    stats.mean = sum / double(values.size());
    // A second pass is needed because the deviation is taken from the finished mean. The values 1
    // and 3 have mean 2 and rms 1.
    double squares = 0.0;
    for (float v : values) squares += (v - stats.mean) * (v - stats.mean);
    stats.rms = std::sqrt(squares / double(values.size()));

    const double a = header.header_float(11), b = header.header_float(12), c = header.header_float(13);
    const std::array<int, 3> sampling = map.header_3i32(8);
    // Spacing comes from the cell sampling and not from the node count, since a map may cover only
    // part of the cell. An edge of 50 A sampled 100 times gives 0.5 A.
    const Geometry::Point3d spacing(a / sampling[0], b / sampling[1], c / sampling[2]);
    // Built at the zero point first: the origin worked out below may need the grid's own matrix,
    // which depends on the cell angles.
    auto result = std::make_shared<VolumeGrid>(nx, ny, nz, Geometry::Point3d(), spacing, 1);
    if (!result->SetCellAngles(header.header_float(14), header.header_float(15), header.header_float(16))) {
        what = "the cell angles make no cell of positive volume";
        return false;
    }
    // The first node: the origin words of an MRC map when they are set, else the start indices.
    const Geometry::Point3d explicitOrigin(header.header_float(50), header.header_float(51), header.header_float(52));
    Geometry::Point3d origin;
    if ((explicitOrigin.x != 0.0 || explicitOrigin.y != 0.0 || explicitOrigin.z != 0.0) &&
        std::isfinite(explicitOrigin.x) && std::isfinite(explicitOrigin.y) && std::isfinite(explicitOrigin.z)) {
        origin = explicitOrigin;
    } else {
        // Read from map and not from header, so that the start indices are in the reordered x, y,
        // z order, like the spacing they multiply.
        const std::array<int, 3> start = map.header_3i32(5);
        const Geometry::Point3d along(start[0] * spacing.x, start[1] * spacing.y, start[2] * spacing.z);
        // The offsets run along the cell axes, which may be skewed, so the matrix turns them into
        // Cartesian ones. In a rectangular cell, a start of -20 at 0.5 A gives -10 A.
        origin = result->GetFractionalToCartesian().Transform(along);
    }
    result->SetOrigin(origin);
    Geometry::Point3d first, last;
    result->GetBounds(first, last);
    // The origin must be set by now, as the last node's position depends on it. The negated test
    // also refuses NaN.
    for (const Geometry::Point3d& corner : {origin, result->GridToCartesian(last)})
        for (int a = 0; a < 3; ++a)
            if (!(std::fabs(corner[a]) <= kMaxCoordinate)) {
                what = "the map reaches beyond 1e6 A from the origin";
                return false;
            }
    // The values are moved, not copied, so map.grid.data must not be used after this.
    result->GetComponent(0) = std::move(values);
    grid = std::move(result);
    statistics = stats;
    return true;
}

// Takes one rms above the mean, or halfway from mean to maximum when that would reach the maximum
// and leave nothing above the level. The values 0 and 1 have mean 0.5 and rms 0.5; the sum 1.0 is
// not below the maximum, so the level is 0.75. A constant map gives its own value.
double DefaultContourLevel(const MapStatistics& statistics)
{
    const double level = statistics.mean + statistics.rms;
    return level < statistics.max ? level : 0.5 * (statistics.mean + statistics.max);
}

} // namespace Veltrane::MapIO
