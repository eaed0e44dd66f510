#pragma once
// The MFC-style exceptions. They are thrown and caught by value (catch by reference);
// Delete() exists for MFC-shaped callers and does nothing.
#include <exception>
#include <string>

#include "platform/mfc/CString.h"

class CException : public std::exception {
public:
    CException() = default;
    explicit CException(std::string message) : message_(std::move(message)) {}
    ~CException() override = default;

    // Copies the message into buf (at most max - 1 chars, NUL-terminated); false when buf is
    // null or max is 0.
    virtual bool GetErrorMessage(char* buf, unsigned max) const;
    // The message as a string: what GetErrorMessage copies and what() returns.
    virtual std::string ErrorText() const;
    void Delete() {}

    const char* what() const noexcept override;

private:
    std::string message_;
    mutable std::string whatText_;
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, long osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    std::string ErrorText() const override;

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const char* archiveName = nullptr)
        : m_cause(cause), m_strFileName(archiveName) {}
    // With a message that says what is wrong with the data; it replaces the cause's text.
    CArchiveException(int cause, const char* archiveName, std::string message)
        : CException(std::move(message)), m_cause(cause), m_strFileName(archiveName), hasMessage_(true) {}

    std::string ErrorText() const override;

    int m_cause;
    CString m_strFileName;

private:
    bool hasMessage_ = false;
};

// Thrown for an index or argument out of range (array and string access).
class CInvalidArgException : public CException {
public:
    CInvalidArgException() : CException("Invalid argument") {}
};

class CMemoryException : public CException {
public:
    CMemoryException() : CException("Out of memory") {}
};

class CNotSupportedException : public CException {
public:
    CNotSupportedException() : CException("Operation not supported") {}
};
