#pragma once
// The stored form of a loaded subtree, as an offline record keeps it: "VSUB", a version byte (2),
// then one forest of the shared node form (platform/database/NodeArchive.h) with the subtree.
#include <string>

namespace Veltrane {
class TreeNode;
}

namespace OstrelDatabase {

class SubtreeArchive {
public:
    // Appends the stored form of the subtree of `top` to `out`; false, leaving `out` as it was,
    // when the subtree holds a node of a class this form does not keep.
    static bool Write(const Veltrane::TreeNode& top, std::string& out);
    // Builds the stored subtree under `parent` at child `index` (past the end: last). All or
    // nothing: null, with nothing changed, when the bytes are not a complete stored subtree.
    static Veltrane::TreeNode* Read(const std::string& bytes, Veltrane::TreeNode* parent, int index);
    // Whether the form keeps nodes of this class.
    static bool IsStorableClass(unsigned short classType);
};

} // namespace OstrelDatabase
