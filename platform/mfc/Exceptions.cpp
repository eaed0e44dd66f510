/*
 * Builds the text of an exception when it is asked for. ErrorText is the virtual centre:
 * GetErrorMessage copies its result into a caller's buffer and what() keeps it in whatText_, so an
 * override changes both. The file and archive exceptions turn their cause number into a phrase and
 * add the file name, while the base class uses its stored message.
 */
#include "platform/mfc/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

std::string WithFileName(const char* text, const CString& fileName) {
    std::string result(text);
    // Gives "File not found: a.dat", or just the phrase when no name is known.
    if (!fileName.IsEmpty())
        result += ": " + fileName.str();
    return result;
}

const char* FileCauseText(int cause) {
    switch (cause) {
    case CFileException::none: return "No error";
    case CFileException::fileNotFound: return "File not found";
    case CFileException::badPath: return "Invalid path";
    case CFileException::tooManyOpenFiles: return "Too many open files";
    case CFileException::accessDenied: return "Access denied";
    case CFileException::invalidFile: return "Invalid file";
    case CFileException::removeCurrentDir: return "Cannot remove the current directory";
    case CFileException::directoryFull: return "Directory full";
    case CFileException::badSeek: return "Seek failed";
    case CFileException::hardIO: return "Hardware input/output error";
    case CFileException::sharingViolation: return "Sharing violation";
    case CFileException::lockViolation: return "Lock violation";
    case CFileException::diskFull: return "Disk full";
    case CFileException::endOfFile: return "Attempt to read past the end of the file";
    // Takes genericException as well as numbers outside the enum.
    default: return "File error";
    }
}

const char* ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::none: return "No error";
    case CArchiveException::readOnly: return "Attempt to write to an archive opened for loading";
    case CArchiveException::endOfFile: return "Unexpected end of archive";
    case CArchiveException::writeOnly: return "Attempt to read from an archive opened for storing";
    case CArchiveException::badIndex: return "Invalid archive format";
    case CArchiveException::badClass: return "Unexpected object type in archive";
    case CArchiveException::badSchema: return "Unsupported archive version";
    default: return "Archive error";
    }
}

} // namespace

bool CException::GetErrorMessage(char* buf, unsigned max) const {
    if (buf == nullptr || max == 0)
        return false;
    const std::string text = ErrorText();
    // max is at least 1 here, so max - 1 can't wrap. "Disk full" with max 5 is cut to "Disk" plus
    // the NUL, and the result is still true.
    const std::size_t n = std::min<std::size_t>(text.size(), max - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return true;
}

std::string CException::ErrorText() const { return message_.empty() ? "Unknown error" : message_; }

// Building the text may allocate and throw, which noexcept would turn into termination, hence the
// literal as fallback. The pointer refers to whatText_, so it lasts only until the next what()
// call on this object or its destruction.
const char* CException::what() const noexcept {
    try {
        whatText_ = ErrorText();
    } catch (...) {
        return "Unknown error";
    }
    return whatText_.c_str();
}

std::string CFileException::ErrorText() const { return WithFileName(FileCauseText(m_cause), m_strFileName); }

std::string CArchiveException::ErrorText() const {
    // A stored message is returned alone, without the file name.
    if (hasMessage_) return CException::ErrorText();
    return WithFileName(ArchiveCauseText(m_cause), m_strFileName);
}
