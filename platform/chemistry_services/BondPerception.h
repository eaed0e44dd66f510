#pragma once
// Bonds and bond orders from 3D coordinates.
//
// Atom::ConstructBonds (BondPerception.cpp) joins atoms whose distance lies within the sum of
// their covalent radii plus 0.45 A (and above 0.4 A), found through a cell list: linear in the
// atoms. Each atom takes at most as many bonds as its element holds, nearest partners first
// (a hydrogen one); existing bonds count and are kept. For a residue, the atoms of the residues
// beside it in its chain are partners too, so that peptide and phosphodiester links form.
//
// BondOrderPerception assigns bond orders and formal charges from the connectivity:
// - residues of the standard amino acids and nucleotides (by residue and atom names) take their
//   template: the Kekule double bonds, carboxylates, guanidinium and ammonium charges, the
//   C-terminal carboxylate;
// - every other atom by valence, in the manner of xyz2mol: each atom's unsaturation is the
//   valence of its element (with the hydrogens it carries) less its bonds; unsaturated
//   neighbours are paired into multiple bonds by a maximum matching (leaves first, then
//   augmenting paths with blossoms), and unsaturation left over becomes a formal charge
//   (O-, S-, N+ in nitro and N-oxide groups). A fragment without any hydrogen atom is read by
//   bond lengths instead: only bonds shorter than a single bond may become multiple, and
//   unsaturation left over is implicit hydrogens.
// The result for non-template atoms is checked by RDKit's sanitisation before anything is
// written; a structure RDKit refuses leaves the model unchanged and throws.
#include <stdexcept>

namespace Veltrane {

class Object;

class BondOrderPerception {
public:
    explicit BondOrderPerception(Object* target) : target_(target) {}

    // Bond orders and formal charges of the atoms below the target (bonds leaving the target
    // keep their orders and count towards the valences), then each atom's hybridization from
    // its bonds (sp, sp2 for double, aromatic and conjugated atoms, sp3). With `aromaticity`
    // the rings are perceived and aromatic bonds typed as such. Throws std::runtime_error when
    // the perceived structure fails sanitisation; the model is then unchanged.
    void PerceiveHybridization(bool aromaticity = false);

private:
    Object* target_;
};

} // namespace Veltrane
