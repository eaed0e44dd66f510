/*
 * Turns scheme and spectrum numbers into their names. Each kind of object has its own table, and
 * the public getters differ only in which table they hand to one bounds-checked lookup.
 */
#include "coloring/ColorSchemeNames.h"

#include <iterator>

namespace Veltrane_Commands {
namespace Coloring {

namespace {

// Position is the key in all these tables: entry 3 here is "Element" because AtomElement is 3.
// Inserting or reordering a name means changing the enumeration in step.
const char* const kAtomSchemes[] = {
    "Carbons Only", "Chirality", "Charge", "Element", "Group", "Isotropic Displacement", "Molecule",
    "Parent Color", "Partial Charge", "Molecule Color", "Cell", "Chain", "Residue",
};
const char* const kAminoAcidChainSchemes[] = {
    "CAlpha", "Hydrophobicity", "N-to-C Terminal", "pKa", "Residue", "Secondary Type", "AminoAcidChain", "Cell",
    "Molecule",
};
const char* const kNucleicAcidChainSchemes[] = {"Residue", "Base Type", "Cell", "Molecule", "NucleicAcidChain"};
const char* const kBindingSiteSchemes[] = {"Partition", "Points", "Site"};
const char* const kSurfaceSchemes[] = {"Atom Charge", "Atom Color", "Interpolated Charge", "Parent Color"};
const char* const kSpectra[] = {
    "Black-White", "Blue-Green-Red", "Blue-Red", "Blue-White-Red", "Red-Blue", "Rainbow 1", "Rainbow 1 Reversed",
    "Rainbow 2", "Rainbow 2 Reversed", "Red-White-Blue", "Red-Green-Blue", "White-Black",
};

// N is deduced from the table, so the valid range follows its length: with the three binding site
// names, 2 gives "Site", while 3 and -1 give an empty string.
template <size_t N>
CString NameAt(const char* const (&names)[N], int index)
{
    return index >= 0 && size_t(index) < N ? CString(names[index]) : CString();
}

} // namespace

// The header's extern declarations make these visible to other files; a const at namespace scope
// is otherwise local to its own.
const char* const AminoAcidSchemeName = "AminoAcid";
const char* const AminoAcidChainSchemeName = "AminoAcidChain";
const char* const NucleotideSchemeName = "Nucleotide";
const char* const NucleicAcidChainSchemeName = "NucleicAcidChain";

CString GetAtomColorSchemeName(int scheme) { return NameAt(kAtomSchemes, scheme); }
CString GetAminoAcidChainColorSchemeName(int scheme) { return NameAt(kAminoAcidChainSchemes, scheme); }
CString GetNucleicAcidChainColorSchemeName(int scheme) { return NameAt(kNucleicAcidChainSchemes, scheme); }
CString GetBindingSiteColorSchemeName(int scheme) { return NameAt(kBindingSiteSchemes, scheme); }
CString GetSurfaceColorSchemeName(int scheme) { return NameAt(kSurfaceSchemes, scheme); }
CString GetSpectrumName(int spectrum) { return NameAt(kSpectra, spectrum); }

} // namespace Coloring
} // namespace Veltrane_Commands
