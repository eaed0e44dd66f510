#pragma once
// What the standard residues' templates say about their bonds, read by the PDB reader and by
// bond-order perception.
#include <span>
#include <string_view>

namespace Veltrane {

// A double bond of a standard residue's Kekule structure, by residue and atom names.
struct ResidueDoubleBond {
    const char* residues;   // blank-separated residue names
    const char* first;
    const char* second;
};

// The double bonds of the amino acids, ACE and the nucleotides.
std::span<const ResidueDoubleBond> TemplateDoubleBonds();

// Whether the blank-separated `list` holds `word`.
bool ResidueListHas(std::string_view list, std::string_view word);

} // namespace Veltrane
