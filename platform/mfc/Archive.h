#pragma once
// Files and archives in the MFC style: CFile over a disk file, CStdioFile with line reads,
// CMemFile over memory, and CArchive, a buffered reader or writer over any of them.
//
// Errors are thrown as CFileException (opening, reading and writing files) and
// CArchiveException (reading past the end of an archive, using it in the wrong mode).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Types.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens the file; throws CFileException (with the file name) when it cannot be opened.
    CFile(const char* fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // Opens the file; on failure fills `error` (when given) and returns false. Opening for
    // reading never waits: a FIFO without a writer opens at once (and reads as empty).
    virtual bool Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // Reads up to `count` bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position; throws CFileException (badSeek) for a position before the start.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    // Whether the data has a length known before it is read: a regular file or memory, not a
    // device, FIFO or socket (which may never end).
    virtual bool HasKnownLength() const;
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    bool IsOpen() const { return file_ != nullptr; }

    // The path as given when opening, the name after the last '/', and the name without its
    // extension.
    virtual CString GetFilePath() const { return path_; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    void SetFilePath(const CString& path) { path_ = path; }

protected:
    [[noreturn]] void ThrowError(int cause) const;
    std::FILE* GetHandle() const { return file_; }

private:
    std::FILE* file_ = nullptr;
    CString path_;
};

// A file read and written in lines of text.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(const char* fileName, UINT openFlags) : CFile(fileName, openFlags) {}

    // The next line without its line end ("\n" or "\r\n"); false at the end of the file.
    virtual bool ReadString(CString& line);
    virtual void WriteString(const char* text);
};

// A file in memory: over a caller's buffer (not owned; it grows only when growBytes is not
// 0, into memory of its own) or over memory of its own.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return size_; }
    ULONGLONG GetPosition() const override { return position_; }
    bool HasKnownLength() const override { return true; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    // The bytes written or attached.
    const BYTE* GetData() const { return data_; }

private:
    void Reserve(size_t needed);

    std::vector<BYTE> own_;
    BYTE* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t position_ = 0;
    UINT growBytes_ = 1024;
};

// A buffered archive over a file, for loading or for storing.
class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // `bufferSize` below 128 is raised to 128; an own buffer is always used.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive that was not closed is flushed (errors are dropped).
    ~CArchive();

    bool IsLoading() const { return (mode_ & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return file_; }

    // Up to `count` bytes; fewer only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // The next line without its line end; false at the end of the data.
    bool ReadString(CString& line);
    void WriteString(const char* text);
    // Everything from the present position to the end of the data.
    std::string ReadToEnd();
    // The same, but at most `limit` bytes: false (with the first `limit` bytes in `text`) when
    // the data goes on past them.
    bool ReadToEnd(std::string& text, ULONGLONG limit);
    void Flush();
    void Close();
    void Abort();

    // Fixed-size values in little-endian byte order; a short read throws CArchiveException
    // (endOfFile). CString is stored with a length prefix (1, 3 or 7 bytes).
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int value);
    CArchive& operator<<(UINT value);
    CArchive& operator<<(LONG value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(LONGLONG value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(bool value);
    CArchive& operator<<(const CString& value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(UINT& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(bool& value);
    CArchive& operator>>(CString& value);

private:
    bool FillBuffer();
    void RequireLoading() const;
    void RequireStoring() const;
    void ReadExactly(void* buffer, UINT count);
    template <class T> void WriteValue(T value, unsigned bytes);
    template <class T> T ReadValue(unsigned bytes);

    CFile* file_;
    UINT mode_;
    std::vector<char> buffer_;
    size_t begin_ = 0;   // next unread byte (loading)
    size_t end_ = 0;     // end of valid bytes (loading) or of bytes written (storing)
    bool closed_ = false;
};
