#pragma once
// Checks the readers run before handing a text to the toolkit. They catch damage that the
// toolkit reads wrongly or that makes it fail without releasing what
// it had built (bonds to atoms that do not exist), and name the place in the text.
#include <string>

#include "platform/mfc/CString.h"

namespace Veltrane::ImportExport {

// MOL record (V2000 or V3000): every bond joins two different atoms of the record. Returns
// false with `detail` on the first bond that does not; counts or lines it cannot read are
// left for the toolkit to report.
bool CheckMolBondAtoms(const std::string& record, CString& detail);

} // namespace Veltrane::ImportExport
