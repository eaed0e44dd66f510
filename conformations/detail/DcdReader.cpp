#include "conformations/detail/DcdReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Veltrane_Commands::detail::Dcd {

bool needsByteSwap = false;

namespace {

constexpr float kMaxCoordinate = 1e6f;

uint32_t Reverse32(uint32_t v) { return __builtin_bswap32(v); }

int32_t ToInt32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (needsByteSwap) v = Reverse32(v);
    int32_t out;
    std::memcpy(&out, &v, 4);
    return out;
}

// Reads exactly n bytes; false when the stream gives fewer.
bool ReadBytes(std::istream& in, void* buffer, int64_t n)
{
    if (n <= 0) return true;
    in.read(static_cast<char*>(buffer), std::streamsize(n));
    return in.gcount() == std::streamsize(n);
}

void SwapFloats(float* values, size_t n)
{
    if (!needsByteSwap) return;
    for (size_t i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, &values[i], 4);
        v = Reverse32(v);
        std::memcpy(&values[i], &v, 4);
    }
}

std::string TextOf(const char* bytes, size_t slot)
{
    return std::string(bytes, strnlen(bytes, slot));
}

// Reads a record whose payload must be exactly `bytes` long into `buffer`.
bool ReadExact(std::istream& in, void* buffer, int64_t bytes, uint64_t& remaining)
{
    int64_t length = 0;
    return ReadRecord(in, buffer, bytes, remaining, length) == RecordStatus::Ok && length == bytes;
}

// Whether every value is finite and within the coordinate bound (written without branches so
// that it runs as a vector loop).
bool Sound(const float* values, size_t n)
{
    bool sound = true;
    for (size_t i = 0; i < n; ++i) sound &= std::fabs(values[i]) <= kMaxCoordinate;
    return sound;
}

// Storage for `floats` values that is filled right away: on Linux anonymous pages mapped and
// populated in one call (huge pages where the system offers them), which costs a fraction of
// taking one page fault per 4 KiB as the values arrive; elsewhere an ordinary array.
std::shared_ptr<float> FrameStorage(size_t floats)
{
#ifdef __linux__
    const size_t bytes = floats * sizeof(float);
    if (bytes >= (size_t(2) << 20)) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            madvise(p, bytes, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
            madvise(p, bytes, MADV_POPULATE_WRITE);   // kernels before 5.14 refuse it: faults then
#endif
            return std::shared_ptr<float>(static_cast<float*>(p), [bytes](float* q) { munmap(q, bytes); });
        }
    }
#endif
    return std::shared_ptr<float>(new float[floats], std::default_delete<float[]>());
}

} // namespace

void DetectByteOrder(std::istream& in)
{
    unsigned char bytes[4] = {};
    in.clear();
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes), 4);
    int32_t first = 0;
    if (in.gcount() == 4) std::memcpy(&first, bytes, 4);
    needsByteSwap = first > 65535;
    in.clear();
    in.seekg(0);
}

RecordStatus ReadRecord(std::istream& in, void* buffer, int64_t capacity, uint64_t& remaining, int64_t& length)
{
    length = 0;
    if (remaining == 0) return RecordStatus::End;
    unsigned char marker[4];
    if (remaining < 4 || !ReadBytes(in, marker, 4)) return RecordStatus::Cut;
    remaining -= 4;
    length = ToInt32(marker);
    if (length <= 0) return RecordStatus::BadLength;
    if (uint64_t(length) + 4 > remaining) return RecordStatus::Cut;
    const int64_t n = std::min(std::max<int64_t>(capacity, 0), length);
    if (!ReadBytes(in, buffer, n)) return RecordStatus::Cut;
    if (length > n) {
        in.seekg(std::streamoff(length - n), std::ios::cur);
        if (!in) return RecordStatus::Cut;
    }
    if (!ReadBytes(in, marker, 4)) return RecordStatus::Cut;
    remaining -= uint64_t(length) + 4;
    return ToInt32(marker) == length ? RecordStatus::Ok : RecordStatus::BadTrailer;
}

bool ReadRecord(std::istream& in, void* buffer, int capacity, uint64_t& remaining)
{
    int64_t length = 0;
    return ReadRecord(in, buffer, capacity, remaining, length) == RecordStatus::Ok;
}

void SwapInt32(int32_t& value)
{
    if (!needsByteSwap) return;
    uint32_t v;
    std::memcpy(&v, &value, 4);
    v = Reverse32(v);
    std::memcpy(&value, &v, 4);
}

void SwapFloat(float& value) { SwapFloats(&value, 1); }

void SwapDouble(double& value)
{
    if (!needsByteSwap) return;
    uint64_t v;
    std::memcpy(&v, &value, 8);
    v = __builtin_bswap64(v);
    std::memcpy(&value, &v, 8);
}

bool ReadTrajectory(std::istream& in, uint64_t size, const std::string& name, int64_t expectedAtoms,
                    Trajectory& t, std::string& error, std::ostream* log, FrameObserver* observer)
{
    DetectByteOrder(in);
    uint64_t remaining = size;

    // Header: "CORD" and 20 control words.
    unsigned char header[84] = {};
    if (!ReadRecord(in, header, 84, remaining)) {
        error = "Failed to read header information from " + name;
        return false;
    }
    std::memcpy(t.magic, header, 4);
    t.magic[4] = 0;
    for (int i = 0; i < 20; ++i) t.control[i] = ToInt32(header + 4 + 4 * i);
    const int32_t* c = t.control;
    if (c[2] == 0) {
        error = "Incorrect DCD header. Only DCD files generated by Dynaxa are supported.";
        return false;
    }
    if (int64_t(c[3]) / int64_t(c[2]) != int64_t(c[0])) {
        error = "Failed header control condition";
        return false;
    }
    if (log) {
        *log << "Number of frames: " << c[0] << "\n"
             << "Number of steps in previous run: " << c[1] << "\n"
             << "Frequency of saving results: " << c[2] << "\n"
             << "Total number of steps: " << c[3] << "\n"
             << "Number of fixed atoms: " << c[8] << "\n"
             << "Has PBC: " << c[10] << "\n"
             << "Delta: " << c[9] << "\n";
    }
    if (std::memcmp(header, "CORD", 4) != 0) {
        error = "Wrong header format " + TextOf(t.magic, 4) + "; expected CORD\n";
        return false;
    }
    if (c[0] < 0) {
        error = "Incorrect number of frames (" + std::to_string(c[0]) + ") in " + name;
        return false;
    }

    // Titles: a count and two 80-byte lines (further lines skipped).
    char titles[164] = {};
    if (!ReadRecord(in, titles, 164, remaining)) {
        error = "Failed to read title from " + name;
        return false;
    }
    t.title1 = TextOf(titles + 4, 80);
    t.title2 = TextOf(titles + 84, 80);

    unsigned char atomBytes[4] = {};
    if (!ReadRecord(in, atomBytes, 4, remaining)) {
        error = "Failed to read number of atoms from " + name;
        return false;
    }
    t.atomCount = ToInt32(atomBytes);
    const int64_t natom = t.atomCount;
    if (natom <= 0) {
        error = "Read negative number of atoms " + std::to_string(natom);
        return false;
    }
    // Compared before anything is sized by the count.
    if (expectedAtoms >= 0 && natom != expectedAtoms) {
        error = "Number of atoms in molecule (" + std::to_string(expectedAtoms) +
                ") was different from number of atoms in DCD (" + std::to_string(natom) + ")";
        return false;
    }
    const int64_t nfree = natom - int64_t(c[8]);
    if (log) *log << "Number of atoms: " << natom << "\n" << "Number of moving atoms: " << nfree << "\n";
    if (nfree > natom) {
        error = "Moving atoms (" + std::to_string(nfree) + ") was greater than number of atoms (" +
                std::to_string(natom) + ")";
        return false;
    }
    if (nfree <= 0) {
        error = "Invalid moving-atom data in " + name;
        return false;
    }
    t.freeCount = int32_t(nfree);
    // One frame needs at least three coordinate records of NATOM values, so a count the file
    // cannot hold is refused before the buffers are made.
    if (remaining > 0 && uint64_t(natom) * 12 > remaining) {
        error = "Failed to read X coordinates from " + name;
        return false;
    }
    if (nfree != natom) {
        if (uint64_t(nfree) * 4 + 8 > remaining) {
            error = "Failed to read coordinates for moving atoms from " + name;
            return false;
        }
        t.freeAtoms.resize(size_t(nfree));
        if (!ReadExact(in, t.freeAtoms.data(), nfree * 4, remaining)) {
            error = "Failed to read coordinates for moving atoms from " + name;
            return false;
        }
        for (int32_t& index : t.freeAtoms) {
            SwapInt32(index);
            if (index < 1 || index > natom) {
                error = "Invalid moving-atom data in " + name;
                return false;
            }
            --index;
        }
        std::sort(t.freeAtoms.begin(), t.freeAtoms.end());
        if (std::adjacent_find(t.freeAtoms.begin(), t.freeAtoms.end()) != t.freeAtoms.end()) {
            error = "Invalid moving-atom data in " + name;
            return false;
        }
    }

    // Frames until the file ends.
    t.hasCell = c[10] != 0;
    const uint64_t cellBytes = t.hasCell ? 56 : 0;
    const uint64_t firstBytes = cellBytes + 3 * (uint64_t(natom) * 4 + 8);
    const uint64_t laterBytes = cellBytes + 3 * (uint64_t(nfree) * 4 + 8);
    const size_t capacity = remaining >= firstBytes ? size_t(1 + (remaining - firstBytes) / laterBytes) : 0;
    t.frames.reserve(capacity);
    const size_t count = size_t(natom);
    // Without fixed atoms the stored frames take no more than the file's bytes.
    std::shared_ptr<float> storage;
    if (t.freeAtoms.empty() && capacity > 0) storage = FrameStorage(capacity * 3 * count);
    // Later frames with fixed atoms read their free atoms' blocks here first.
    std::vector<float> scratch;
    if (remaining > 0 && !t.freeAtoms.empty()) scratch.resize(size_t(nfree) * 3);
    while (remaining > 0) {
        const bool first = t.frames.empty();
        const bool whole = first || t.freeAtoms.empty();
        const int64_t n = whole ? natom : nfree;
        if (observer) observer->BeforeFrame(int(t.frames.size()));
        if (t.hasCell) {
            if (!ReadExact(in, t.cell, 48, remaining)) {
                error = "Failed to read crystal cell from " + name;
                return false;
            }
            for (double& v : t.cell) SwapDouble(v);
            for (double v : t.cell)
                if (!std::isfinite(v)) {
                    error = "Crystal cell values that are not finite in frame " + std::to_string(t.frames.size() + 1) +
                            " of " + name;
                    return false;
                }
        }
        // Whole frames are read straight into their blocks; the storage is not zeroed first, as
        // every value is read or copied before the frame is kept.
        std::shared_ptr<float> frame =
            storage && t.frames.size() < capacity
                ? std::shared_ptr<float>(storage, storage.get() + t.frames.size() * 3 * count)
                : std::shared_ptr<float>(new float[3 * count], std::default_delete<float[]>());
        float* blocks = whole ? frame.get() : scratch.data();
        const size_t stride = size_t(n);
        if (!ReadExact(in, blocks, n * 4, remaining)) {
            error = "Failed to read X coordinates from " + name;
            return false;
        }
        if (!ReadExact(in, blocks + stride, n * 4, remaining)) {
            error = "Failed to read Y coordinates from " + name;
            return false;
        }
        if (!ReadExact(in, blocks + 2 * stride, n * 4, remaining)) {
            error = "Failed to read Z coordinates from " + name + "\n";
            return false;
        }
        SwapFloats(blocks, 3 * stride);
        if (!Sound(blocks, 3 * stride)) {
            error = "Coordinates that are not finite or beyond 1e6 in frame " + std::to_string(t.frames.size() + 1) +
                    " of " + name;
            return false;
        }
        if (!whole) {
            // Fixed atoms keep the first frame's coordinates; free atom i takes value i.
            std::copy(t.frames.front().get(), t.frames.front().get() + 3 * count, frame.get());
            for (size_t axis = 0; axis < 3; ++axis)
                for (size_t i = 0; i < stride; ++i)
                    frame.get()[axis * count + size_t(t.freeAtoms[i])] = blocks[axis * stride + i];
        }
        t.frames.push_back(std::move(frame));
        if (observer) observer->FrameRead(int(t.frames.size()));
    }
    if (int64_t(t.frames.size()) < int64_t(c[0])) {
        error = "DCD file " + name + " holds " + std::to_string(t.frames.size()) + " frames; its header says " +
                std::to_string(c[0]);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- energy table

bool IsNumericToken(const std::string& token)
{
    std::istringstream in(token);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (!in.fail()) return true;
    return in.eof();
}

std::string CompanionName(const std::string& dcdPath)
{
    const size_t at = dcdPath.rfind(".dcd");
    return (at == std::string::npos ? dcdPath : dcdPath.substr(0, at)) + ".ene";
}

namespace {

// Tokens separated by white space, with the line each starts on.
class Tokens {
public:
    explicit Tokens(std::istream& in) : in_(in) {}
    bool Next(std::string& token, int& line)
    {
        token.clear();
        int ch;
        while ((ch = in_.get()) != EOF && std::isspace(static_cast<unsigned char>(ch)))
            if (ch == '\n') ++line_;
        if (ch == EOF) return false;
        line = line_;
        token.push_back(char(ch));
        while ((ch = in_.peek()) != EOF && !std::isspace(static_cast<unsigned char>(ch))) {
            token.push_back(char(ch));
            in_.get();
        }
        return true;
    }
    bool AtEnd() const { return in_.eof() || in_.peek() == EOF; }
    void SetLine(int line) { line_ = line; }

private:
    std::istream& in_;
    int line_ = 1;
};

} // namespace

bool EnergyTable::Read(std::istream& in)
{
    // The first line: up to 256 characters or through its newline.
    for (int i = 0; i < 256; ++i) {
        const int ch = in.get();
        if (ch == EOF || ch == '\n') break;
    }
    Tokens tokens(in);
    tokens.SetLine(2);
    std::string token;
    int line = 0, lastRowEnd = 0;
    while (!tokens.AtEnd() && tokens.Next(token, line)) {
        if (!IsNumericToken(token)) {
            titles_.push_back(token);
            continue;
        }
        if (!titles_.empty() && line == lastRowEnd && overfullLine_ == 0) overfullLine_ = line;
        std::vector<std::string> row{token};
        for (size_t k = 1; k < titles_.size() && tokens.Next(token, line); ++k) row.push_back(token);
        lastRowEnd = line;
        rows_.push_back(std::move(row));
    }
    return in.eof();
}

void EnergyTable::RenameTitles()
{
    static const char* const kKeys[14][2] = {
        {"STEP", "Step"}, {"TIME", "Time"}, {"TOTE", "Total Energy"}, {"TOTK", "Kinetic Energy"},
        {"ENER", "Potential Energy"}, {"TEMP", "Temperature"}, {"BOND", "Bond Energy"},
        {"ANGL", "Angle Energy"}, {"IMPR", "Improper Torsion Energy"}, {"VDW", "Van der Waals Energy"},
        {"ELEC", "Electrostatic Energy"}, {"HARM", "Harmonic Energy"}, {"DIHE", "Torsion Energy"},
        {"RGY", "Radius of Gyration"}};
    for (std::string& title : titles_)
        for (const auto& key : kKeys)
            if (title == key[0]) {
                title = key[1];
                break;
            }
}

std::vector<std::string> EnergyTable::NextRow()
{
    if (cursor_ >= rows_.size()) return {};
    return rows_[cursor_++];
}

} // namespace Veltrane_Commands::detail::Dcd
