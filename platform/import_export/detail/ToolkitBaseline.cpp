/*
 * Chooses the RDKit parser by the canonical file type and keeps nothing of the result but its atom
 * count, as the molecule is freed on return. For SMILES only the text before the first blank or
 * line end is parsed.
 */
#include "platform/import_export/detail/ToolkitBaseline.h"

#include <memory>

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "platform/import_export/MoleculeIO.h"

namespace Veltrane {

int ParseWithToolkitOnly(const std::string& text, const CString& fileType)
{
    const CString type = MoleculeIO::CanonicalFileType(fileType);
    try {
        std::unique_ptr<RDKit::RWMol> mol;
        if (type == "pdb")
            mol.reset(RDKit::PDBBlockToMol(text, false, false));
        else if (type == "mol" || type == "sdf")
            mol.reset(RDKit::MolBlockToMol(text, false, false, true));
        else if (type == "mol2")
            mol.reset(RDKit::Mol2BlockToMol(text, false, false));
        else if (type == "smi")
            mol.reset(RDKit::SmilesToMol(text.substr(0, text.find_first_of(" \t\r\n"))));
        // The pointer is still null when no branch matches the type; an empty molecule gives 0,
        // not -1.
        return mol ? int(mol->getNumAtoms()) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace Veltrane
