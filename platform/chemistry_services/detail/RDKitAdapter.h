#pragma once
// Internal to platform/: an RDKit copy of model atoms and the bonds among them, with index maps
// both ways, so that results computed on the copy can be written back. Only sources under
// platform/ include this header (it brings in RDKit).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>

namespace Veltrane {

class Atom;
class Bond;
class Bondable;
class Object;

namespace RDKitAdapter {

class MoleculeConversion {
public:
    // Every atom at or below `subtree`, in tree order, and the bonds among them.
    static MoleculeConversion FromSubtree(const Object* subtree);
    // The given atoms, in that order (repeats ignored), and the bonds among them.
    static MoleculeConversion FromAtoms(const std::vector<Atom*>& atoms);

    MoleculeConversion(MoleculeConversion&&) noexcept = default;
    MoleculeConversion& operator=(MoleculeConversion&&) noexcept = default;
    ~MoleculeConversion();

    RDKit::RWMol& GetMolecule() { return *molecule_; }
    const RDKit::RWMol& GetMolecule() const { return *molecule_; }
    unsigned GetNumAtoms() const { return unsigned(atoms_.size()); }
    unsigned GetNumBonds() const { return unsigned(bonds_.size()); }
    // Model object of an RDKit index, and the RDKit index of a model atom (-1: not converted).
    Atom* GetAtom(unsigned index) const { return atoms_[index]; }
    Bond* GetBond(unsigned index) const { return bonds_[index]; }
    int GetAtomIndex(const Atom* atom) const;
    const std::vector<Atom*>& GetAtoms() const { return atoms_; }
    const std::vector<Bond*>& GetBonds() const { return bonds_; }

    // Copies RDKit's ring membership of every atom and bond into the model's ring flags. The
    // ring information must have been computed (fastFindRings or findSSSR).
    void WriteRingFlags() const;
    // Adds a 3D conformer holding the converted atoms' positions. With `finiteOnly`, a position
    // that is not finite adds nothing and gives false.
    bool AddConformer(bool finiteOnly = false);

private:
    MoleculeConversion();
    void AddAtom(Atom* atom);
    void AddBondsAmongAtoms();

    // The converted atoms by address (as bond ends): open addressing with linear probing, at
    // most half full.
    struct AtomIndex {
        std::vector<std::pair<const Bondable*, unsigned>> slots;
        size_t count = 0;
        unsigned shift = 64;
        size_t Home(const Bondable* atom) const
        {
            return size_t(((reinterpret_cast<uintptr_t>(atom) >> 4) * 0x9E3779B97F4A7C15ull) >> shift);
        }
        // The index of the atom, or -1 (also for null and for any other bond end).
        int Find(const Bondable* atom) const;
        // Adds the atom with that index unless it is there; false when it was.
        bool Insert(const Bondable* atom, unsigned index);
        void Reserve(size_t atoms);
    };

    std::unique_ptr<RDKit::RWMol> molecule_;
    std::vector<Atom*> atoms_;
    std::vector<Bond*> bonds_;
    AtomIndex atomIndex_;
};

// Model bond types (Bond::BondType) and RDKit's. Types without an RDKit match become SINGLE
// (amide, delocalised), ZERO (pseudo) or UNSPECIFIED (unknown).
RDKit::Bond::BondType ToRDKitBondType(int bondType);
// SINGLE, DOUBLE, TRIPLE, AROMATIC and DATIVE map back; anything else gives Unknown (0).
int FromRDKitBondType(RDKit::Bond::BondType type);

} // namespace RDKitAdapter
} // namespace Veltrane
