/*
 * Converts the outermost molecules of a document to MOL blocks through RDKit and writes them to
 * the archive as one text. The text is gathered in memory first, so a molecule that fails to
 * convert leaves the archive unwritten.
 */
#include "platform/import_export/ClipboardMOL.h"

#include <string>

#include <GraphMol/Conformer.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/RWMol.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

bool ClipboardMOL::ExportChemDoc(const ChemDoc& doc, CArchive& archive, Common::IProgressMonitor*)
{
    const TreeRoot* root = doc.GetTreeRoot();
    if (!root) return false;
    std::string text;
    bool any = false;
    for (const Molecule* molecule : Descendants<Molecule>(root)) {
        // A molecule inside another is passed over, since the subtree conversion starts from the
        // outermost one.
        if (molecule->HasAncestor(ClassTypes::Molecule)) continue;
        try {
            auto conversion = RDKitAdapter::MoleculeConversion::FromSubtree(molecule);
            if (conversion.GetNumAtoms() == 0) continue;
            RDKit::RWMol& mol = conversion.GetMolecule();
            conversion.AddConformer();
            mol.setProp("_Name", std::string(molecule->GetLabel().GetString()));
            // The -1 selects the default conformer, and the last argument turns kekulization off.
            text += RDKit::MolToMolBlock(mol, true, -1, false);
            text += "$$$$\n";
            any = true;
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!any) return false;
    archive.Write(text.data(), UINT(text.size()));
    return true;
}

} // namespace Veltrane
