/*
 * Wraps a single subtree in a short header and leaves the node encoding to NodeArchive; reading
 * checks everything before the parent is touched.
 */
#include "platform/database/SubtreeArchive.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/database/NodeArchive.h"
#include "platform/model/core/Object.h"

namespace OstrelDatabase {

using namespace Veltrane;

namespace {
const char kMagic[4] = {'V', 'S', 'U', 'B'};
constexpr uint8_t kVersion = 2;
} // namespace

bool SubtreeArchive::IsStorableClass(unsigned short classType) { return NodeArchive::IsKeptClass(classType); }

bool SubtreeArchive::Write(const TreeNode& top, std::string& out)
{
    // Built in a local string so that a failed write leaves no header in `out`.
    std::string bytes(kMagic, 4);
    bytes.push_back(char(kVersion));
    if (!NodeArchive::Write({&top}, bytes, NodeArchive::WriteOptions{})) return false;
    out.append(bytes);
    return true;
}

TreeNode* SubtreeArchive::Read(const std::string& bytes, TreeNode* parent, int index)
{
    if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0 || uint8_t(bytes[4]) != kVersion) return nullptr;
    size_t pos = 5;
    std::vector<std::unique_ptr<TreeNode>> tops;
    CString error;
    // Trailing bytes, or a forest with no top or several, are refused; the unique_ptrs then free
    // what was built.
    if (!NodeArchive::Read(bytes, pos, tops, NodeArchive::ReadOptions{}, error) || pos != bytes.size() ||
        tops.size() != 1)
        return nullptr;
    TreeNode* result = tops.front().release();
    // The node was released from its unique_ptr, so it must be deleted by hand if the parent
    // refuses it.
    if (!result->SetParentAt(parent, index)) {
        delete result;
        return nullptr;
    }
    return result;
}

} // namespace OstrelDatabase
