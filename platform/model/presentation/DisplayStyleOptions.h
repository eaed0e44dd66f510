#pragma once
#include "platform/mfc/CString.h"

namespace Veltrane {

// A global display-style recipe: the styles that give a whole document a coherent look.
struct DisplayStyleRecipe {
    CString name;
    int ligandAtomStyle;         // Atom::DisplayStyle of small molecules and ligands
    int proteinAtomStyle;        // Atom::DisplayStyle of protein atoms
    int proteinStyle;            // AminoAcidChain display style
    int nucleicAcidAtomStyle;    // Atom::DisplayStyle of nucleic-acid atoms
    int nucleicAcidStyle;        // NucleicAcidChain display style

    int GetLigandDisplayStyle() const { return ligandAtomStyle; }
    int GetProteinAtomDisplayStyle() const { return proteinAtomStyle; }
    int GetProteinDisplayStyle() const { return proteinStyle; }
    int GetNucleicAcidAtomDisplayStyle() const { return nucleicAcidAtomStyle; }
    int GetNucleicAcidDisplayStyle() const { return nucleicAcidStyle; }
};

// Process-wide display-style settings of the document model.
//
// The recipes, by index:
//   0 "Ribbons"        ligands ball and stick, protein solid ribbon without atoms, DNA/RNA
//                      tube rings without atoms;
//   1 "Lines"          ligands stick, protein line ribbon with line atoms, DNA/RNA arrow
//                      ladder with line atoms;
//   2 "Space Filling"  every atom space-filling, no chain drawing;
//   3 "Tubes"          ligands ball and stick, protein tube with stick atoms, DNA/RNA tubes with stick
//                      atoms.
class DisplayStyleOptions {
public:
    // The recipe with this index, or null when there is none.
    static const DisplayStyleRecipe* GetGlobalRecipe(int index);
    static int GetNumGlobalRecipes();
    // The style given to atoms that are sketched; 1 (line) until set.
    static void SetGlobalSketchAtomDisplayStyle(int style);
    static int GetGlobalSketchAtomDisplayStyle();
};

} // namespace Veltrane
