/*
 * Reads a whole input into a string while holding it to a byte limit. ReadFileBounded checks the
 * kind of file, opens it and hands over to the CFile overload; the CArchive overload makes the
 * same checks but leaves the reading to the archive. Each reader clears the text first and again
 * when the data proves too large, so a refusal leaves no partial data behind.
 */
#include "platform/import_export/detail/BoundedInput.h"

#include <algorithm>
#include <vector>
#include <sys/stat.h>

#include "platform/import_export/Importer.h"
#include "platform/mfc/Exceptions.h"

namespace Veltrane::ImportExport {

namespace {

const char* const kNotRegular = "not a regular file (devices, FIFOs and sockets are not read)";

CString TooLarge(ULONGLONG limit)
{
    CString text;
    text.Format("the data is larger than the import limit of %llu bytes", (unsigned long long)limit);
    return text;
}

// What is left to read of a file whose length is known.
ULONGLONG Remaining(const CFile& file)
{
    const ULONGLONG length = file.GetLength(), position = file.GetPosition();
    // A position past the end gives 0 instead of wrapping round to a huge unsigned number.
    return length > position ? length - position : 0;
}

} // namespace

ULONGLONG InputLimit() { return Importer::GetInputLimit(); }

bool ReadBounded(CFile& file, ULONGLONG limit, std::string& text, CString& error)
{
    text.clear();
    if (!file.HasKnownLength()) {
        error = kNotRegular;
        return false;
    }
    // Refuses by the reported length before anything is read; the loop below still counts the
    // bytes that actually arrive.
    if (Remaining(file) > limit) {
        error = TooLarge(limit);
        return false;
    }
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        // Cannot wrap, since text never grows past the limit.
        const ULONGLONG room = limit - text.size();
        // One byte past the limit tells data of exactly `limit` bytes from longer data.
        const UINT n = file.Read(chunk.data(), UINT(std::min<ULONGLONG>(chunk.size(), room + 1)));
        if (n == 0) return true;
        // With a limit of 10, the first read asks for 11 bytes: getting 11 ends in the error,
        // while getting 10 leaves room 0 and one more read that must return nothing.
        if (n > room) break;
        text.append(chunk.data(), n);
    }
    text.clear();
    error = TooLarge(limit);
    return false;
}

bool ReadBounded(CArchive& archive, ULONGLONG limit, std::string& text, CString& error)
{
    text.clear();
    CFile* file = archive.GetFile();
    if (!file || !file->HasKnownLength()) {
        error = kNotRegular;
        return false;
    }
    if (Remaining(*file) > limit) {
        error = TooLarge(limit);
        return false;
    }
    if (archive.ReadToEnd(text, limit)) return true;
    text.clear();
    error = TooLarge(limit);
    return false;
}

bool ReadFileBounded(const std::string& path, ULONGLONG limit, std::string& text, CString& error)
{
    text.clear();
    struct stat info;
    // Checked before opening, because opening a FIFO can block until a writer appears. When stat
    // itself fails, Open is still tried, so that its error text reaches the caller.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a folder, not a file" : kNotRegular;
        return false;
    }
    CFile file;
    CFileException failure;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, &failure)) {
        error = CString(failure.ErrorText());
        return false;
    }
    return ReadBounded(file, limit, text, error);
}

} // namespace Veltrane::ImportExport
