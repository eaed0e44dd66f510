#pragma once
// The format writers behind MoleculeIO::ExportMol. Each turns molecules of the document into the
// whole text of a file; nothing is written anywhere until the text is complete.
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

namespace Veltrane {
class Molecule;
}

namespace Veltrane::ImportExport {

using ConstMoleculeList = std::vector<const Molecule*>;

// Each returns false with `error` (what went wrong, without the destination name).
// MOL: one connection table of every atom (V3000 past 999 atoms or bonds, or for coordinates that
// do not fit the V2000 columns). SDF: one record per molecule.
bool WriteMolText(const ConstMoleculeList& molecules, bool sdFile, std::string& out, CString& error);
// PDB: chains, residues, ATOM and HETATM records, serials and CONECT records; one MODEL per
// molecule when there are several of equal size, else one model of every atom.
bool WritePdbText(const ConstMoleculeList& molecules, std::string& out, CString& error);
// SMILES: one line per molecule, "SMILES label".
bool WriteSmilesText(const ConstMoleculeList& molecules, std::string& out, CString& error);
// Tripos MOL2: one MOLECULE section per molecule, SYBYL atom types from the toolkit's perception.
bool WriteMol2Text(const ConstMoleculeList& molecules, std::string& out, CString& error);

} // namespace Veltrane::ImportExport
