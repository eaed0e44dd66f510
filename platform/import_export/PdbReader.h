#pragma once
// What the PDB reader keeps on the molecules it makes besides atoms, residues and chains.
#include <string>

namespace Veltrane::ImportExport {

// A molecule read from a PDB file with a CRYST1 record keeps its cell as six real properties
// (a, b, c in angstrom; alpha, beta, gamma in degrees) and its Hermann-Mauguin space-group
// symbol as a text property. Files without a crystal cell (no CRYST1, or the 1 A cell that
// stands for none) set none of them.
inline constexpr const char* kPdbCellProperties[6] = {"__CELL_A__",     "__CELL_B__",    "__CELL_C__",
                                                      "__CELL_ALPHA__", "__CELL_BETA__", "__CELL_GAMMA__"};
inline constexpr const char* kPdbSpaceGroupProperty = "__SPACE_GROUP__";

// gemmi's own read of a PDB text, building nothing else: the number of atoms of every model,
// or -1 when gemmi refuses the text. The floor of the import benchmark.
int ReadPdbWithGemmiOnly(const std::string& text);

} // namespace Veltrane::ImportExport
