#pragma once
// The names of the built-in colour schemes of each kind of object, and of the spectra.
#include "platform/mfc/CString.h"

namespace Veltrane_Commands {
namespace Coloring {

enum AtomColorScheme {
    AtomCarbonsOnly = 0,
    AtomChirality = 1,
    AtomCharge = 2,
    AtomElement = 3,
    AtomGroup = 4,
    AtomIsotropicDisplacement = 5,
    AtomMolecule = 6,
    AtomParentColor = 7,
    AtomPartialCharge = 8,
    AtomMoleculeColor = 9,
    AtomCell = 10,
    AtomChain = 11,
    AtomResidue = 12,
};

enum AminoAcidChainColorScheme {
    AminoAcidChainCAlpha = 0,
    AminoAcidChainHydrophobicity = 1,
    AminoAcidChainNToCTerminal = 2,
    AminoAcidChainpKa = 3,
    AminoAcidChainResidue = 4,
    AminoAcidChainSecondaryType = 5,
    AminoAcidChainAminoAcidChain = 6,
    AminoAcidChainCell = 7,
    AminoAcidChainMolecule = 8,
};

enum NucleicAcidChainColorScheme {
    NucleicAcidChainResidue = 0,
    NucleicAcidChainBaseType = 1,
    NucleicAcidChainCell = 2,
    NucleicAcidChainMolecule = 3,
    NucleicAcidChainNucleicAcidChain = 4,
};

enum BindingSiteColorScheme { BindingSitePartition = 0, BindingSitePoints = 1, BindingSiteSite = 2 };

enum SurfaceColorScheme {
    SurfaceAtomCharge = 0,
    SurfaceAtomColor = 1,
    SurfaceInterpolatedCharge = 2,
    SurfaceParentColor = 3,
};

enum SpectrumType {
    SpectrumBlackWhite = 0,
    SpectrumBlueGreenRed = 1,
    SpectrumBlueRed = 2,
    SpectrumBlueWhiteRed = 3,
    SpectrumRedBlue = 4,
    SpectrumRainbow1 = 5,
    SpectrumRainbow1Reversed = 6,
    SpectrumRainbow2 = 7,
    SpectrumRainbow2Reversed = 8,
    SpectrumRedWhiteBlue = 9,
    SpectrumRedGreenBlue = 10,
    SpectrumWhiteBlack = 11,
};

// Each gives the name of a value, or "" for a value outside its enumeration.
CString GetAtomColorSchemeName(int scheme);
CString GetAminoAcidChainColorSchemeName(int scheme);
CString GetNucleicAcidChainColorSchemeName(int scheme);
CString GetBindingSiteColorSchemeName(int scheme);
CString GetSurfaceColorSchemeName(int scheme);
CString GetSpectrumName(int spectrum);

// Atom schemes named by no enumeration value; each has a colour-by-index table of its own.
extern const char* const AminoAcidSchemeName;        // "AminoAcid"
extern const char* const AminoAcidChainSchemeName;   // "AminoAcidChain"
extern const char* const NucleotideSchemeName;       // "Nucleotide"
extern const char* const NucleicAcidChainSchemeName; // "NucleicAcidChain"

} // namespace Coloring
} // namespace Veltrane_Commands
