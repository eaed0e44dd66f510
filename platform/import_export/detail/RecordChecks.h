#pragma once
// Checks the readers run before handing a text to the toolkit. They catch damage that the
// toolkit reads wrongly (PDB records cut short) or that makes it fail without releasing what
// it had built (bonds to atoms that do not exist), and name the place in the text.
#include <string>

#include "platform/mfc/CString.h"

namespace Veltrane::ImportExport {

// PDB text: every ATOM and HETATM record reaches its coordinates (columns 31-54) and they are
// numbers, and every model has as many atoms as the first.
bool CheckPdbRecords(const std::string& text, CString& detail);

} // namespace Veltrane::ImportExport
