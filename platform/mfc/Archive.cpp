#include "platform/mfc/Archive.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little, "archives store values in the host's little-endian order");

namespace {

int CauseFromErrno(int error)
{
    switch (error) {
    case ENOENT: return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return CFileException::accessDenied;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EINVAL: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
    }
}

// The fopen mode for MFC open flags; `retryCreate` is set when a missing file is to be created.
const char* OpenMode(UINT flags, bool& retryCreate)
{
    retryCreate = false;
    const UINT access = flags & 0x3;
    if (access == CFile::modeRead) return "rb";
    if (flags & CFile::modeCreate) {
        if (!(flags & CFile::modeNoTruncate)) return "w+b";
        retryCreate = true;
    }
    return "r+b";
}

// fopen(path, "rb") without the wait for a writer that opening a FIFO brings.
std::FILE* OpenForReading(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

CString NameAfterSlash(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

} // namespace

// ---------------------------------------------------------------- CFile

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() = default;

CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile()
{
    if (file_) std::fclose(file_);
}

bool CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    Abort();
    path_ = fileName;
    auto fail = [&](int cause, long osError) {
        if (error) *error = CFileException(cause, osError, path_);
        return false;
    };
    if (path_.IsEmpty()) return fail(CFileException::badPath, -1);
    bool retryCreate = false;
    const char* mode = OpenMode(openFlags, retryCreate);
    errno = 0;
    std::FILE* f = (openFlags & 0x3) == modeRead ? OpenForReading(path_) : std::fopen(path_, mode);
    if (!f && retryCreate && errno == ENOENT) f = std::fopen(path_, "w+b");
    if (!f) return fail(CauseFromErrno(errno), errno);
    struct stat info;
    if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(f);
        return fail(CFileException::accessDenied, EISDIR);
    }
    file_ = f;
    return true;
}

void CFile::ThrowError(int cause) const { throw CFileException(cause, errno, path_); }

UINT CFile::Read(void* buffer, UINT count)
{
    if (!file_) ThrowError(CFileException::genericException);
    if (count == 0) return 0;
    const size_t n = std::fread(buffer, 1, count, file_);
    if (n < count && std::ferror(file_)) ThrowError(CFileException::hardIO);
    return UINT(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!file_) ThrowError(CFileException::genericException);
    if (count == 0) return;
    if (std::fwrite(buffer, 1, count, file_) != count) ThrowError(CauseFromErrno(errno));
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!file_) ThrowError(CFileException::genericException);
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (fseeko(file_, off_t(offset), whence) != 0) ThrowError(CFileException::badSeek);
    return ULONGLONG(ftello(file_));
}

ULONGLONG CFile::GetLength() const
{
    if (!file_) ThrowError(CFileException::genericException);
    std::fflush(file_);
    struct stat info;
    if (fstat(fileno(file_), &info) != 0) ThrowError(CFileException::genericException);
    return ULONGLONG(info.st_size);
}

bool CFile::HasKnownLength() const
{
    struct stat info;
    return file_ && fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
}

ULONGLONG CFile::GetPosition() const
{
    if (!file_) ThrowError(CFileException::genericException);
    return ULONGLONG(ftello(file_));
}

void CFile::Flush()
{
    if (file_ && std::fflush(file_) != 0) ThrowError(CFileException::hardIO);
}

void CFile::Close()
{
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) ThrowError(CFileException::hardIO);
}

void CFile::Abort()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

CString CFile::GetFileName() const { return NameAfterSlash(GetFilePath()); }

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot <= 0 ? name : name.Left(dot);
}

// ---------------------------------------------------------------- CStdioFile

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

bool CStdioFile::ReadString(CString& line)
{
    std::FILE* f = GetHandle();
    if (!f) ThrowError(CFileException::genericException);
    std::string text;
    int ch = 0;
    bool any = false;
    while ((ch = std::getc(f)) != EOF) {
        any = true;
        if (ch == '\n') break;
        text.push_back(char(ch));
    }
    if (std::ferror(f)) ThrowError(CFileException::hardIO);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = std::move(text);
    return any;
}

void CStdioFile::WriteString(const char* text)
{
    if (text) Write(text, UINT(std::strlen(text)));
}

// ---------------------------------------------------------------- CMemFile

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) { Attach(buffer, size, growBytes); }

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    own_.clear();
    data_ = buffer;
    capacity_ = buffer ? size : 0;
    // As in MFC: a growable buffer starts empty, a fixed one holds `size` bytes of data.
    size_ = growBytes == 0 ? capacity_ : 0;
    position_ = 0;
    growBytes_ = growBytes;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (position_ >= size_ || count == 0) return 0;
    const size_t n = std::min<size_t>(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return UINT(n);
}

void CMemFile::Reserve(size_t needed)
{
    if (needed <= capacity_) return;
    if (growBytes_ == 0) throw CMemoryException();
    size_t capacity = std::max(needed, capacity_ + growBytes_);
    capacity = std::max(capacity, capacity_ * 2);
    std::vector<BYTE> grown(capacity, 0);
    if (size_) std::memcpy(grown.data(), data_, size_);
    own_.swap(grown);
    data_ = own_.data();
    capacity_ = capacity;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    Reserve(position_ + count);
    if (position_ > size_) std::memset(data_ + size_, 0, position_ - size_);
    std::memcpy(data_ + position_, buffer, count);
    position_ += count;
    size_ = std::max(size_, position_);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == current ? LONGLONG(position_) : from == end ? LONGLONG(size_) : 0;
    const LONGLONG target = base + offset;
    if (target < 0) ThrowError(CFileException::badSeek);
    position_ = size_t(target);
    return ULONGLONG(target);
}

void CMemFile::Close()
{
    own_.clear();
    data_ = nullptr;
    size_ = capacity_ = position_ = 0;
}

// ---------------------------------------------------------------- CArchive

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : file_(file), mode_(mode), buffer_(size_t(std::max(bufferSize, 128)))
{
    if (!file_) throw CArchiveException(CArchiveException::genericException);
}

CArchive::~CArchive()
{
    if (closed_ || !file_ || (mode_ & bNoFlushOnDelete)) return;
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; the host closes archives it cares about.
    }
}

void CArchive::RequireLoading() const
{
    if (!file_ || closed_) throw CArchiveException(CArchiveException::genericException);
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
}

void CArchive::RequireStoring() const
{
    if (!file_ || closed_) throw CArchiveException(CArchiveException::genericException);
    if (IsLoading()) throw CArchiveException(CArchiveException::readOnly);
}

bool CArchive::FillBuffer()
{
    begin_ = 0;
    end_ = file_->Read(buffer_.data(), UINT(buffer_.size()));
    return end_ > 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    RequireLoading();
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (begin_ == end_) {
            // Large reads bypass the buffer.
            if (count - done >= buffer_.size()) {
                const UINT n = file_->Read(out + done, count - done);
                done += n;
                break;
            }
            if (!FillBuffer()) break;
        }
        const size_t n = std::min<size_t>(count - done, end_ - begin_);
        std::memcpy(out + done, buffer_.data() + begin_, n);
        begin_ += n;
        done += UINT(n);
    }
    return done;
}

bool CArchive::ReadString(CString& line)
{
    RequireLoading();
    std::string text;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !FillBuffer()) break;
        any = true;
        const char* start = buffer_.data() + begin_;
        const size_t available = end_ - begin_;
        const void* newline = std::memchr(start, '\n', available);
        if (newline) {
            const size_t n = size_t(static_cast<const char*>(newline) - start);
            text.append(start, n);
            begin_ += n + 1;
            break;
        }
        text.append(start, available);
        begin_ = end_;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = std::move(text);
    return any;
}

std::string CArchive::ReadToEnd()
{
    RequireLoading();
    std::string text(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_ = 0;
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const UINT n = file_->Read(chunk.data(), UINT(chunk.size()));
        if (n == 0) break;
        text.append(chunk.data(), n);
    }
    return text;
}

bool CArchive::ReadToEnd(std::string& text, ULONGLONG limit)
{
    RequireLoading();
    text.clear();
    const size_t buffered = end_ - begin_;
    if (buffered > limit) {
        text.assign(buffer_.data() + begin_, size_t(limit));
        begin_ += size_t(limit);
        return false;
    }
    text.assign(buffer_.data() + begin_, buffered);
    begin_ = end_ = 0;
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const ULONGLONG room = limit - text.size();
        // One byte past the limit tells a text of exactly `limit` bytes from a longer one.
        const UINT want = UINT(std::min<ULONGLONG>(chunk.size(), room + 1));
        const UINT n = file_->Read(chunk.data(), want);
        if (n == 0) return true;
        if (n > room) {
            text.append(chunk.data(), size_t(room));
            return false;
        }
        text.append(chunk.data(), n);
    }
}

void CArchive::Write(const void* buffer, UINT count)
{
    RequireStoring();
    const char* in = static_cast<const char*>(buffer);
    if (end_ + count > buffer_.size()) {
        Flush();
        if (count >= buffer_.size()) {
            file_->Write(in, count);
            return;
        }
    }
    std::memcpy(buffer_.data() + end_, in, count);
    end_ += count;
}

void CArchive::WriteString(const char* text)
{
    if (text) Write(text, UINT(std::strlen(text)));
}

void CArchive::Flush()
{
    if (!file_ || closed_) return;
    if (IsLoading()) {
        // Give the file back the bytes read ahead, so that it stands where reading stopped.
        if (end_ > begin_) file_->Seek(-LONGLONG(end_ - begin_), CFile::current);
        begin_ = end_ = 0;
        return;
    }
    if (end_ > 0) file_->Write(buffer_.data(), UINT(end_));
    end_ = 0;
    file_->Flush();
}

void CArchive::Close()
{
    if (closed_) return;
    Flush();
    closed_ = true;
    file_ = nullptr;
}

void CArchive::Abort()
{
    closed_ = true;
    file_ = nullptr;
}

void CArchive::ReadExactly(void* buffer, UINT count)
{
    if (Read(buffer, count) != count) throw CArchiveException(CArchiveException::endOfFile);
}

template <class T> void CArchive::WriteValue(T value, unsigned bytes)
{
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    Write(raw, bytes);
}

template <class T> T CArchive::ReadValue(unsigned bytes)
{
    unsigned char raw[sizeof(T)] = {};
    ReadExactly(raw, bytes);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

CArchive& CArchive::operator<<(BYTE value) { WriteValue(value, 1); return *this; }
CArchive& CArchive::operator<<(WORD value) { WriteValue(value, 2); return *this; }
CArchive& CArchive::operator<<(int value) { WriteValue(int32_t(value), 4); return *this; }
CArchive& CArchive::operator<<(UINT value) { WriteValue(uint32_t(value), 4); return *this; }
CArchive& CArchive::operator<<(LONG value) { WriteValue(int32_t(value), 4); return *this; }
CArchive& CArchive::operator<<(DWORD value) { WriteValue(uint32_t(value), 4); return *this; }
CArchive& CArchive::operator<<(LONGLONG value) { WriteValue(int64_t(value), 8); return *this; }
CArchive& CArchive::operator<<(float value) { WriteValue(value, 4); return *this; }
CArchive& CArchive::operator<<(double value) { WriteValue(value, 8); return *this; }
CArchive& CArchive::operator<<(bool value) { WriteValue(BYTE(value ? 1 : 0), 1); return *this; }

CArchive& CArchive::operator<<(const CString& value)
{
    const size_t length = size_t(value.GetLength());
    if (length < 0xFF) {
        *this << BYTE(length);
    } else if (length < 0xFFFF) {
        *this << BYTE(0xFF) << WORD(length);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(length);
    }
    Write(value.GetString(), UINT(length));
    return *this;
}

CArchive& CArchive::operator>>(BYTE& value) { value = ReadValue<BYTE>(1); return *this; }
CArchive& CArchive::operator>>(WORD& value) { value = ReadValue<WORD>(2); return *this; }
CArchive& CArchive::operator>>(int& value) { value = ReadValue<int32_t>(4); return *this; }
CArchive& CArchive::operator>>(UINT& value) { value = ReadValue<uint32_t>(4); return *this; }
CArchive& CArchive::operator>>(LONG& value) { value = ReadValue<int32_t>(4); return *this; }
CArchive& CArchive::operator>>(DWORD& value) { value = ReadValue<uint32_t>(4); return *this; }
CArchive& CArchive::operator>>(LONGLONG& value) { value = ReadValue<int64_t>(8); return *this; }
CArchive& CArchive::operator>>(float& value) { value = ReadValue<float>(4); return *this; }
CArchive& CArchive::operator>>(double& value) { value = ReadValue<double>(8); return *this; }
CArchive& CArchive::operator>>(bool& value) { value = ReadValue<BYTE>(1) != 0; return *this; }

CArchive& CArchive::operator>>(CString& value)
{
    size_t length = ReadValue<BYTE>(1);
    if (length == 0xFF) {
        length = ReadValue<WORD>(2);
        if (length == 0xFFFF) length = ReadValue<uint32_t>(4);
    }
    // Read in chunks, so that a corrupt length cannot allocate more than the data holds.
    std::string text;
    char chunk[4096];
    while (text.size() < length) {
        const UINT want = UINT(std::min(sizeof(chunk), length - text.size()));
        ReadExactly(chunk, want);
        text.append(chunk, want);
    }
    value = std::move(text);
    return *this;
}
