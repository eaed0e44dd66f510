/*
 * Holds the table of double bonds by residue and atom name, and looks up a residue in a row's
 * blank-separated name list. The span refers to static storage, so callers may keep it.
 */
#include "platform/model/molecules/ResidueTemplates.h"

namespace Veltrane {

namespace {

const ResidueDoubleBond kDoubleBonds[] = {
    {"ACE ALA ARG ASN ASP CYS GLN GLU GLY HIS ILE LEU LYS MET PHE PRO SER THR TRP TYR VAL", "C", "O"},
    {"ARG", "CZ", "NH2"},
    {"ASN ASP", "CG", "OD1"},
    {"GLN GLU", "CD", "OE1"},
    {"HIS", "CG", "CD2"},
    {"HIS", "ND1", "CE1"},
    {"PHE TYR TRP", "CG", "CD1"},
    {"PHE TYR", "CD2", "CE2"},
    {"PHE TYR", "CE1", "CZ"},
    {"TRP", "CD2", "CE2"},
    {"TRP", "CE3", "CZ3"},
    {"TRP", "CZ2", "CH2"},
    {"A DA", "N1", "C6"},
    {"A DA G DG", "C2", "N3"},
    {"A DA G DG", "C4", "C5"},
    {"A DA G DG", "N7", "C8"},
    {"G DG", "C6", "O6"},
    {"C DC T DT U DU", "C2", "O2"},
    {"C DC", "N3", "C4"},
    {"C DC T DT U DU", "C5", "C6"},
    {"T DT U DU", "C4", "O4"},
    {"A DA G DG C DC T DT U DU", "P", "OP1"},
};

} // namespace

std::span<const ResidueDoubleBond> TemplateDoubleBonds() { return kDoubleBonds; }

bool ResidueListHas(std::string_view list, std::string_view word)
{
    // Whole words are compared, so `A` does not match inside `DA`. Looking for `DA` in `A DA G
    // DG`, the first pass compares `A` and the second starts at 2 and matches.
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(at, end - at) == word) return true;
        at = end + 1;
    }
    return false;
}

} // namespace Veltrane
