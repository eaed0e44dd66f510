#pragma once
#include <memory>
#include <string>

#include "platform/mfc/CString.h"

namespace Veltrane {

// The toolkit's own parse of a text, with the same calls and flags as the import reader of
// that format ("pdb", "mol", "sdf", "mol2" or "smi" without the embedding), but without
// building any document object: the floor that import is measured against. Returns the
// number of atoms read, or -1 when the toolkit fails.
int ParseWithToolkitOnly(const std::string& text, const CString& fileType);

class TreeNode;

// The toolkit's own writer for "pdb" or "sdf" on toolkit molecules built once, when this object
// is made, from the molecules under `root` with the same content and flags as the export writer:
// the floor that export is measured against. Defined with the writers (MoleculeWriter.cpp).
class ToolkitWriterBaseline {
public:
    ToolkitWriterBaseline(const TreeNode* root, const CString& fileType);
    ~ToolkitWriterBaseline();
    ToolkitWriterBaseline(const ToolkitWriterBaseline&) = delete;
    ToolkitWriterBaseline& operator=(const ToolkitWriterBaseline&) = delete;
    std::string Write() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Veltrane
