#pragma once
#include <string>

#include "platform/mfc/CString.h"

namespace Veltrane {

// The toolkit's own parse of a text, with the same calls and flags as the import reader of
// that format ("pdb", "mol", "sdf", "mol2" or "smi" without the embedding), but without
// building any document object: the floor that import is measured against. Returns the
// number of atoms read, or -1 when the toolkit fails.
int ParseWithToolkitOnly(const std::string& text, const CString& fileType);

} // namespace Veltrane
