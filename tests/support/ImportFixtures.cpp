/*
 * Helps import tests compare and isolate: a document can be written out as text before and after
 * an operation and the strings compared, while the guard and the temporary file undo their effects
 * when they go out of scope.
 */
#include "tests/support/ImportFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/import_export/Importer.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/TreeRoot.h"

namespace Fixtures {

std::string DescribeDocument(const Veltrane::ChemDoc& doc)
{
    std::ostringstream out;
    out << "view " << doc.GetViewSize();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out << ' ' << doc.GetMatrix()(row, col);
    out << '\n';
    const Veltrane::TreeRoot* root = doc.GetTreeRoot();
    if (!root) return out.str();
    // The walk starts at the root's successor, so the root itself is not listed.
    for (const Veltrane::TreeNode* node = root->NextInTree(root); node; node = node->NextInTree(root)) {
        out << node->GetCommonName() << " \"" << node->GetLabel() << "\" sel=" << node->IsSelected()
            << " vis=" << node->IsVisible() << " exp=" << node->IsExpanded() << " style=" << node->GetDisplayStyle()
            << " color=" << node->GetColor().ToHex();
        if (const auto* g = dynamic_cast<const Veltrane::Geometric3d*>(node)) {
            const Geometry::Point3d p = g->GetXYZ();
            out << " xyz=" << p.x << ',' << p.y << ',' << p.z;
        }
        out << '\n';
    }
    return out.str();
}

// Resetting here as well as in the destructor means a test neither inherits changed preferences
// nor passes its own on. Both ends set the defaults, not the values found on entry.
ImporterPreferencesGuard::ImporterPreferencesGuard() { Veltrane::Importer::RestoreDefaultPreferences(); }

ImporterPreferencesGuard::~ImporterPreferencesGuard() { Veltrane::Importer::RestoreDefaultPreferences(); }

TemporaryFile::TemporaryFile(const std::string& name, const std::string& content)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-XXXXXX").string();
    // mkdtemp writes the generated name into the pattern itself, which is why that string must be
    // writable and is then kept as the folder.
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    path_ = folder_ + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read at once.
    std::ofstream(path_, std::ios::binary) << content;
}

TemporaryFile::~TemporaryFile()
{
    // With an error code, a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Fixtures
