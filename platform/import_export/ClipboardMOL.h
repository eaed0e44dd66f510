#pragma once
// The importer's clipboard form of a document: every molecule of the document as an MDL MOL
// block (V2000, coordinates in angstrom), the blocks joined as an SD file ("$$$$" lines).
#include "platform/common/ProgressMonitor.h"
#include "platform/mfc/Archive.h"

namespace Veltrane {

class ChemDoc;

class ClipboardMOL {
public:
    // Writes the document's molecules (outermost molecules, in tree order) into the archive;
    // false when the document holds no molecule with atoms or a molecule does not convert.
    bool ExportChemDoc(const ChemDoc& doc, CArchive& archive, Common::IProgressMonitor* monitor = nullptr);
};

} // namespace Veltrane
