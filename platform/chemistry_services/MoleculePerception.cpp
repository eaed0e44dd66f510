/*
 * Answers questions about model atoms by copying them into an RDKit molecule, perceiving the copy
 * and carrying results back by index: RDKit atom i stands for conversion.GetAtom(i). Perceive has
 * to run before hydrogen counts, patterns or stereo are read, since these rest on valences and
 * rings. List results are appended to the caller's vector, which is not cleared, and a structure
 * that cannot be perceived appends nothing.
 */
#include "platform/chemistry_services/MoleculePerception.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include <GraphMol/Conformer.h>
#include <GraphMol/MolChemicalFeatures/MolChemicalFeatureDef.h>
#include <GraphMol/MolChemicalFeatures/MolChemicalFeatureFactory.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/Substruct/SubstructMatch.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

using RDKitAdapter::MoleculeConversion;

// The donor and acceptor definitions of RDKit's base feature set (rdkit-data's
// BaseFeatures.fdef), as RDKit ships them.
const char* const kHBondFeatures = R"(
AtomType NDonor [N&!H0&v3,N&!H0&+1&v4,n&H1&+0]
AtomType AmideN [$(N-C(=O))]
AtomType SulfonamideN [$([N;H0]S(=O)(=O))]
AtomType NDonor [$([Nv3](-C)(-C)-C)]
AtomType NDonor [$(n[n;H1]),$(nc[n;H1])]
AtomType ChalcDonor [O,S;H1;+0]
DefineFeature SingleAtomDonor [{NDonor},{ChalcDonor}]
  Family Donor
  Weights 1
EndFeature
AtomType NAcceptor [n;+0;!X3;!$([n;H1](cc)cc)]
AtomType NAcceptor [$([N;H0]#[C&v4])]
AtomType NAcceptor [N&v3;H0;$(Nc)]
AtomType ChalcAcceptor [O;H0;v2;!$(O=N-*)]
Atomtype ChalcAcceptor [O;-;!$(*-N=O)]
Atomtype ChalcAcceptor [o;+0]
AtomType Hydroxyl [O;H1;v2]
AtomType HalogenAcceptor [F;$(F-[#6]);!$(FC[F,Cl,Br,I])]
DefineFeature SingleAtomAcceptor [{Hydroxyl},{ChalcAcceptor},{NAcceptor},{HalogenAcceptor}]
  Family Acceptor
  Weights 1
EndFeature
)";

// The definitions are parsed on the first call and kept from then on; the static pointer owns the
// factory, so callers must not delete it.
const RDKit::MolChemicalFeatureFactory* HBondFactory()
{
    static const std::unique_ptr<RDKit::MolChemicalFeatureFactory> factory(
        RDKit::buildFeatureFactory(std::string(kHBondFeatures)));
    return factory.get();
}

// Full sanitisation, or valences and rings alone when that fails.
bool Perceive(RDKit::RWMol& mol)
{
    try {
        RDKit::MolOps::sanitizeMol(mol);
        return true;
    } catch (const std::exception&) {
    }
    // Sanitising throws on, say, a neutral carbon with five bonds. Passing false makes the valence
    // update lenient, so such atoms still get hydrogen counts, and the ring search fills the ring
    // information that pattern matching may ask for. Aromaticity is not perceived on this path.
    try {
        mol.updatePropertyCache(false);
        RDKit::MolOps::fastFindRings(mol);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Hydrogens of an RDKit atom that are not atoms of the copy.
unsigned ImplicitHs(const RDKit::Atom* atom)
{
    return atom->getTotalNumHs(false);
}

void RolesOf(MoleculeConversion& conversion, std::vector<std::pair<Atom*, uint8_t>>& out)
{
    const unsigned n = conversion.GetNumAtoms();
    if (n == 0) return;
    RDKit::RWMol& mol = conversion.GetMolecule();
    if (!Perceive(mol)) return;
    std::vector<uint8_t> roles(n, HBondNone);
    const RDKit::MolChemicalFeatureFactory* factory = HBondFactory();
    if (factory) {
        for (auto it = factory->beginFeatureDefs(); it != factory->endFeatureDefs(); ++it) {
            const std::string& family = (*it)->getFamily();
            const uint8_t bit = family == "Donor" ? HBondDonor : family == "Acceptor" ? HBondAcceptor : 0;
            const RDKit::ROMol* pattern = (*it)->getPattern();
            if (!bit || !pattern) continue;
            std::vector<RDKit::MatchVectType> matches;
            try {
                // The last flag lets the recursive $(...) parts of the patterns be evaluated. A
                // pattern that throws is skipped, and roles found by the others stay.
                RDKit::SubstructMatch(mol, *pattern, matches, true, true);
            } catch (const std::exception&) {
                continue;
            }
            // Each pattern describes a single atom, so the first pair's second value is that
            // atom's index in the copy. Bits add up: a neutral hydroxyl oxygen matches both
            // families, 1 | 2 = 3, and ends at 7 when its hydrogen is implicit.
            for (const auto& match : matches)
                if (!match.empty()) roles[unsigned(match.front().second)] |= bit;
        }
    }
    // Atoms without a role are listed too, with 0, so the caller gets one entry per converted
    // atom.
    for (unsigned i = 0; i < n; ++i) {
        if (ImplicitHs(mol.getAtomWithIdx(i)) > 0) roles[i] |= HBondImplicitH;
        out.emplace_back(conversion.GetAtom(i), roles[i]);
    }
}

} // namespace

void MoleculePerception::PerceiveHBondRoles(const Object* subtree, std::vector<std::pair<Atom*, uint8_t>>& out)
{
    MoleculeConversion conversion = MoleculeConversion::FromSubtree(subtree);
    RolesOf(conversion, out);
}

// Neighbours left out of the list are missing from the copy, so an atom at such a cut can gain
// HBondImplicitH.
void MoleculePerception::PerceiveHBondRoles(const std::vector<Atom*>& atoms, std::vector<std::pair<Atom*, uint8_t>>& out)
{
    MoleculeConversion conversion = MoleculeConversion::FromAtoms(atoms);
    RolesOf(conversion, out);
}

double MoleculePerception::MolecularMass(const std::vector<Atom*>& atoms)
{
    MoleculeConversion conversion = MoleculeConversion::FromAtoms(atoms);
    const unsigned n = conversion.GetNumAtoms();
    if (n == 0) return 0.0;
    RDKit::RWMol& mol = conversion.GetMolecule();
    const bool perceived = Perceive(mol);
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    double mass = 0.0;
    for (unsigned i = 0; i < n; ++i) {
        const RDKit::Atom* atom = mol.getAtomWithIdx(i);
        if (atom->getAtomicNum() > 0) mass += table->getAtomicWeight(unsigned(atom->getAtomicNum()));
        // Without perception the hydrogen counts cannot be read, so the sum then covers the listed
        // atoms alone. A lone neutral oxygen gives 15.999 + 2 * 1.008 = 18.015.
        if (perceived) mass += ImplicitHs(atom) * table->getAtomicWeight(1u);
    }
    return mass;
}

int MoleculePerception::ImplicitHydrogenCount(const std::vector<Atom*>& atoms)
{
    MoleculeConversion conversion = MoleculeConversion::FromAtoms(atoms);
    RDKit::RWMol& mol = conversion.GetMolecule();
    // A result of 0 can mean no atoms, no implicit hydrogens or a failed perception.
    if (conversion.GetNumAtoms() == 0 || !Perceive(mol)) return 0;
    int count = 0;
    for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) count += int(ImplicitHs(mol.getAtomWithIdx(i)));
    return count;
}

void MoleculePerception::CipLabelsFrom3D(const Object* subtree, std::vector<std::pair<Atom*, char>>& out)
{
    MoleculeConversion conversion = MoleculeConversion::FromSubtree(subtree);
    const unsigned n = conversion.GetNumAtoms();
    if (n == 0) return;
    RDKit::RWMol& mol = conversion.GetMolecule();
    if (!conversion.AddConformer(true)) return;   // no stereo from a geometry that is not all there
    if (!Perceive(mol)) return;
    try {
        // Derives the chiral tags from the conformer added above, then the CIP codes, which RDKit
        // leaves as atom properties.
        RDKit::MolOps::assignStereochemistryFrom3D(mol);
    } catch (const std::exception&) {
        return;
    }
    for (unsigned i = 0; i < n; ++i) {
        std::string code;
        // Atoms that are no stereocentre lack the property; codes other than R and S are passed
        // over.
        if (mol.getAtomWithIdx(i)->getPropIfPresent(RDKit::common_properties::_CIPCode, code) &&
            (code == "R" || code == "S"))
            out.emplace_back(conversion.GetAtom(i), code[0]);
    }
}

} // namespace Veltrane
