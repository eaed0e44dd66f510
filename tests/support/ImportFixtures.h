#pragma once
#include <string>

#include "platform/model/core/ChemDoc.h"

namespace Fixtures {

// A text that lists every object of the document's tree in tree order (class, label,
// selection, visibility, expansion, style, colour, coordinates) and the view: equal texts mean
// the document was left exactly as it was.
std::string DescribeDocument(const Veltrane::ChemDoc& doc);

// Restores the importer's preferences when it goes out of scope.
class ImporterPreferencesGuard {
public:
    ImporterPreferencesGuard();
    ~ImporterPreferencesGuard();
    ImporterPreferencesGuard(const ImporterPreferencesGuard&) = delete;
    ImporterPreferencesGuard& operator=(const ImporterPreferencesGuard&) = delete;
};

// A file in a fresh temporary folder, removed with the folder when the object goes.
class TemporaryFile {
public:
    TemporaryFile(const std::string& name, const std::string& content);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& GetPath() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// The whole content of a file.
std::string ReadFileText(const std::string& path);

} // namespace Fixtures
