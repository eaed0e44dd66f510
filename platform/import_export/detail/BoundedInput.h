#pragma once
// Reading what an import takes in, within bounds: every reader gets its text through these.
#include <string>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"

namespace Veltrane::ImportExport {

// The most one read takes in when the importer's options set no other limit: 2 GiB.
constexpr ULONGLONG kDefaultInputLimit = ULONGLONG(2) << 30;

// Reads the rest of the data into `text`. Refused before anything is read (false, with
// `error`): data without a known length (a device such as /dev/zero, a FIFO, a socket) and data
// longer than `limit` bytes. Data that grows past `limit` while it is read is refused too.
bool ReadBounded(CFile& file, ULONGLONG limit, std::string& text, CString& error);
bool ReadBounded(CArchive& archive, ULONGLONG limit, std::string& text, CString& error);

// Opens the file at `path` and reads it as above; a path that names no regular file is
// refused without being opened. `error` is the file error's text when it cannot be opened.
bool ReadFileBounded(const std::string& path, ULONGLONG limit, std::string& text, CString& error);

// The limit that the importer's options set (Importer::GetInputLimit).
ULONGLONG InputLimit();

} // namespace Veltrane::ImportExport
