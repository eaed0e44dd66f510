#pragma once
// Conversion of toolkit (RDKit) molecules into document objects. Internal to the import
// services; nothing outside platform/ includes this header.
#include <memory>
#include <string>
#include <vector>

#include <GraphMol/ROMol.h>

#include "platform/import_export/detail/StructureReaders.h"

namespace Veltrane::ImportExport {

// The document's bond type for a toolkit bond type.
int BondTypeFromToolkit(RDKit::Bond::BondType type);

// The atom's name as the file gave it (Tripos atom name or PDB atom name), else its element
// symbol followed by its 1-based index.
CString ToolkitAtomName(const RDKit::Atom& atom);

// A detached molecule with one Atom3d per toolkit atom (element, name, formal and partial
// charge, coordinates of conformer `confId`) and one bond per toolkit bond.
std::unique_ptr<Molecule> MoleculeFromToolkit(const RDKit::ROMol& mol, const CString& label, int confId = -1);

// Bonds between the given atoms, indexed as the toolkit's atoms.
void AddToolkitBonds(const RDKit::ROMol& mol, const std::vector<Atom3d*>& atoms);

// The molecule's own name ("_Name"), trimmed; `fallback` when it has none.
CString ToolkitMoleculeName(const RDKit::ROMol& mol, const CString& fallback);

// The message of a toolkit exception, or a general text.
CString ToolkitErrorText(const std::exception& e);

// Keeps the toolkit's own log output off the console while a reader runs.
class ToolkitLogSilencer {
public:
    ToolkitLogSilencer();
    ~ToolkitLogSilencer();
    ToolkitLogSilencer(const ToolkitLogSilencer&) = delete;
    ToolkitLogSilencer& operator=(const ToolkitLogSilencer&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Veltrane::ImportExport
