#pragma once
// Locations (URLs) for import. This machine reads local data only: `file:` locations are
// opened as local files; every other scheme is recognised as a location and refused with a
// message that says so.
#include <string>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"

// A file whose data comes over a network connection. The URL handler here opens local files
// only, so it never returns one; the class exists for the kind-of test of its callers.
class CStdioSocketFile : public CStdioFile {
    DECLARE_DYNAMIC(CStdioSocketFile)
public:
    // Asks the file to keep the received data in a temporary file (nothing to do locally).
    void UseTempFile() { usesTempFile_ = true; }
    bool UsesTempFile() const { return usesTempFile_; }

private:
    bool usesTempFile_ = false;
};

namespace Veltrane {

// A file error with a message of its own (a refused location).
class CURLException : public CFileException {
public:
    CURLException(int cause, const CString& location, const CString& message)
        : CFileException(cause, -1, location), message_(message.str()) {}
    std::string ErrorText() const override { return message_; }

private:
    std::string message_;
};

// The parts of a location: scheme, host, port and path (percent-decoded).
class CURLParser {
public:
    explicit CURLParser(const CString& location);

    // Whether the text starts with a scheme of at least two characters ("C:" is a drive).
    bool HasScheme() const { return !scheme_.IsEmpty(); }
    // Lower case, without the ':'.
    const CString& GetScheme() const { return scheme_; }
    const CString& GetHost() const { return host_; }
    int GetPort() const { return port_; }   // -1 when none is given
    const CString& GetPath() const { return path_; }
    // The extension of the path's last segment, in lower case and without the dot; empty
    // when it has none.
    CString GetExtension() const;
    // The local path of a `file:` location on this machine (no host or "localhost").
    bool GetLocalPath(CString& path) const;

    // The location to request through a proxy: "http://HOST:PORT/" followed by the location.
    static CString EncodeProxyServer(const CString& location, const CString& proxyHost, int port);

private:
    CString scheme_, host_, path_;
    int port_ = -1;
};

// The platform's single URL handler.
class CURLHandler {
public:
    static CURLHandler* GetURLHandler();

    // 1 for a `file:` location, 2 for a location of any other scheme (which OpenInputURL
    // refuses), 0 for text that is not a location (a plain path).
    int IsValidInputURL(const CString& location) const;
    // Opens a `file:` location for reading; the caller owns the file. Throws CFileException
    // when the file cannot be opened, and a CURLException for every other location.
    CStdioFile* OpenInputURL(const CString& location);

private:
    CURLHandler() = default;
};

} // namespace Veltrane
