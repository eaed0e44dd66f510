#pragma once
// The DCD trajectory reader and the ENE energy table of trajectory import
// (docs/trajectories.md has the file layouts). Internal to the conformations family; the fuzz
// target and the tests call it directly.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Veltrane_Commands::detail::Dcd {

// ---- Records ----

// Whether numbers are read with their bytes reversed; set from the first marker of each file.
extern bool needsByteSwap;

// Reads the first four bytes as a native 32-bit integer (0 when the file is shorter), sets
// needsByteSwap when it is above 65535 and seeks back to offset 0.
void DetectByteOrder(std::istream& in);

// How one record read ended.
enum class RecordStatus {
    Ok,
    End,          // the file ended cleanly before the record (no byte of it)
    Cut,          // the file ends inside the record (its markers or payload)
    BadLength,    // a leading length of 0 or less, or one the rest of the file cannot hold
    BadTrailer,   // the trailing marker differs from the leading one
};

// Reads one record: a 32-bit length L, L bytes, and L again. Up to `capacity` bytes of the
// payload go into `buffer`; the rest of a longer record is skipped. `remaining` is the number
// of bytes left in the file from the read position; no read goes past it and a length it cannot
// hold is refused before anything is read. `length` gets L.
RecordStatus ReadRecord(std::istream& in, void* buffer, int64_t capacity, uint64_t& remaining, int64_t& length);
// The plain form: true for a record read whole.
bool ReadRecord(std::istream& in, void* buffer, int capacity, uint64_t& remaining);

// Byte reversal under needsByteSwap (no change when it is clear).
void SwapInt32(int32_t& value);
void SwapFloat(float& value);
void SwapDouble(double& value);

// ---- Trajectory ----

// The header fields the import uses, the titles and the frames, read detached.
struct Trajectory {
    int32_t control[20] = {};
    char magic[5] = {};          // the first four header bytes, as text
    std::string title1, title2;
    int32_t atomCount = 0;       // NATOM
    int32_t freeCount = 0;       // NFREE
    std::vector<int32_t> freeAtoms;   // 0-based, ascending; empty when every atom moves
    // Each frame: 3 x NATOM floats, the x block, then the y and the z block, in atom order.
    // Without fixed atoms every frame lies in one allocation sized from the file (the frames
    // the file can hold), made of whole pages at once; with fixed atoms each frame has its own.
    std::vector<std::shared_ptr<float>> frames;
    bool hasCell = false;
    double cell[6] = {};         // the crystal record of the last frame
};

// Told before each frame is read and after it was read, with the number of frames read so far;
// it may throw to stop the read (cancellation).
struct FrameObserver {
    virtual ~FrameObserver() = default;
    virtual void BeforeFrame(int framesRead) = 0;
    virtual void FrameRead(int framesRead) = 0;
};

// Reads a whole DCD stream of `size` bytes. `expectedAtoms` is the atom count the molecule has
// (negative: any), compared before anything is sized by the file's count. `name` is the file
// name used in messages; header diagnostics go to `log` when it is set. Frames are read until
// the file ends; a file that ends inside a record, holds fewer frames than its header says, or
// has a coordinate that is not finite or beyond 1e6 fails. On failure returns false with
// `error` set; `trajectory` then holds only what was read.
bool ReadTrajectory(std::istream& in, uint64_t size, const std::string& name, int64_t expectedAtoms,
                    Trajectory& trajectory, std::string& error, std::ostream* log, FrameObserver* observer);

// ---- Energy table ----

// Whether a token starts a data row: a number can be extracted from its beginning, or the
// extraction failed only on reaching the token's end.
bool IsNumericToken(const std::string& token);

// The companion ENE name: the path up to the last ".dcd" then ".ene", or the path + ".ene".
std::string CompanionName(const std::string& dcdPath);

class EnergyTable {
public:
    // Reads the whole stream (the first line is skipped); true when it reached the end.
    bool Read(std::istream& in);
    void RenameTitles();
    std::vector<std::string> GetTitles() const { return titles_; }
    int GetRowCount() const { return int(rows_.size()); }
    void Rewind() { cursor_ = 0; }
    // The row at the cursor, which moves on; an empty row once past the last.
    std::vector<std::string> NextRow();
    // The first line (1-based) where a row started on the line where the one before it ended:
    // a line holding more values than there are titles; 0 when there is none.
    int GetOverfullLine() const { return overfullLine_; }

private:
    std::vector<std::string> titles_;
    std::vector<std::vector<std::string>> rows_;
    size_t cursor_ = 0;
    int overfullLine_ = 0;
};

} // namespace Veltrane_Commands::detail::Dcd
