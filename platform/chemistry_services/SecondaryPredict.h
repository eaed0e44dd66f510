#pragma once
// Secondary structure of a protein chain from its backbone geometry.
//
// Backbone hydrogen bonds by the electrostatic energy of DSSP (Kabsch and Sander): the N-H of one
// residue and the C=O of another bond when E = 0.084 * 332 * (1/rON + 1/rCH - 1/rOH - 1/rCN)
// lies below -0.5 kcal/mol, the amide hydrogen placed 1.0 A from N opposite the previous
// residue's C=O when the chain carries none. Candidate pairs come from a cell list over the
// backbone oxygens, so the work is linear in the residues. Two consecutive i -> i+4 turns make a
// helix, bridges (parallel or antiparallel) a sheet, other i -> i+3 and i -> i+4 turns a turn;
// the result is written into each amino acid's "Secondary Structure" property ("Helix",
// "Sheet", "Turn"; coil has none).
namespace Veltrane {

class AminoAcidChain;

class SecondaryPredict {
public:
    SecondaryPredict() = default;
    // False (nothing changed) for a null chain or one with fewer than three complete backbones.
    bool Predict(AminoAcidChain* chain);
};

} // namespace Veltrane
