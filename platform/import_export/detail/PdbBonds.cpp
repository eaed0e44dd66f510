#include "platform/import_export/detail/PdbBonds.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/geometry/CellList.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/ResidueTemplates.h"

namespace Veltrane::ImportExport {

namespace {

constexpr double kBondTolerance = 0.45;   // added to the sum of the covalent radii
constexpr double kMinimumBond2 = 0.16;    // atoms nearer than 0.4 A are not bonded

// Elements that may bond across residues: the non-metals and metalloids B to Te.
bool BondsAcrossResidues(int z)
{
    return (z >= 5 && z <= 8) || (z >= 14 && z <= 16) || (z >= 32 && z <= 34) || (z >= 51 && z <= 52);
}

bool IsWaterName(const std::string& name) { return name == "HOH" || name == "WAT" || name == "DOD"; }

uint64_t PairKey(uint32_t a, uint32_t b)
{
    if (a > b) std::swap(a, b);
    return uint64_t(a) << 32 | b;
}

// For each residue, the template double bonds its name has (none for hetero groups):
// entries [start[r], start[r + 1]) of `bonds`.
struct ResidueDoubleBonds {
    std::vector<uint32_t> start;
    std::vector<const ResidueDoubleBond*> bonds;
};

ResidueDoubleBonds DoubleBondsOfResidues(const std::vector<PdbBondResidue>& residues)
{
    std::unordered_map<std::string, std::vector<const ResidueDoubleBond*>> byName;
    ResidueDoubleBonds out;
    out.start.reserve(residues.size() + 1);
    for (const PdbBondResidue& residue : residues) {
        out.start.push_back(uint32_t(out.bonds.size()));
        if (residue.hetero) continue;
        auto it = byName.find(residue.name);
        if (it == byName.end()) {
            std::vector<const ResidueDoubleBond*> list;
            for (const ResidueDoubleBond& d : TemplateDoubleBonds())
                if (ResidueListHas(d.residues, residue.name)) list.push_back(&d);
            it = byName.emplace(residue.name, std::move(list)).first;
        }
        out.bonds.insert(out.bonds.end(), it->second.begin(), it->second.end());
    }
    out.start.push_back(uint32_t(out.bonds.size()));
    return out;
}

} // namespace

std::vector<PdbBond> PerceivePdbBonds(const std::vector<PdbBondAtom>& atoms, const std::vector<PdbBondResidue>& residues,
                                      const std::vector<PdbConectBond>& conect)
{
    std::vector<PdbBond> bonds;
    std::unordered_set<uint64_t> listed;
    listed.reserve(conect.size() * 2);
    std::vector<char> inConect(atoms.size(), 0);
    for (const PdbConectBond& c : conect) {
        if (c.first == c.second || !listed.insert(PairKey(c.first, c.second)).second) continue;
        inConect[c.first] = inConect[c.second] = 1;
        bonds.push_back({c.first, c.second, c.count >= 3 ? int(Bond::Triple) : c.count == 2 ? int(Bond::Double) : int(Bond::Single)});
    }

    // Distance bonds, through a cell list as wide as the longest possible bond.
    ElementFactory* elements = ElementFactory::GetElementFactory();
    std::vector<float> radius(atoms.size());
    std::vector<Geometry::Point3d> positions(atoms.size());
    float largest = 0.0f;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Element* element = elements->FindElementByAtomicNumber(atoms[i].atomicNumber);
        radius[i] = element ? std::max(0.0f, element->GetCovalentRadius()) : 0.0f;
        largest = std::max(largest, radius[i]);
        positions[i] = atoms[i].position;
    }
    std::vector<char> water(residues.size());
    for (size_t r = 0; r < residues.size(); ++r) water[r] = IsWaterName(residues[r].name);
    bonds.reserve(bonds.size() + atoms.size() + atoms.size() / 8);
    const double reach = 2.0 * double(largest) + kBondTolerance;
    const Geometry::CellList cells(positions, reach);
    // A hydrogen keeps its nearest partner: its candidate bonds wait until all are known.
    constexpr uint32_t none = UINT32_MAX;
    std::vector<uint32_t> hydrogenPartner(atoms.size(), none);
    std::vector<float> hydrogenDistance(atoms.size(), 0.0f);
    std::vector<char> hydrogenPartnerInResidue(atoms.size(), 0);
    auto offerToHydrogen = [&](uint32_t h, uint32_t other, double d2) {
        const bool sameResidue = atoms[h].residue == atoms[other].residue;
        const float d = float(d2);
        uint32_t& best = hydrogenPartner[h];
        const bool better = best == none || (sameResidue && !hydrogenPartnerInResidue[h]) ||
                            (sameResidue == bool(hydrogenPartnerInResidue[h]) && d < hydrogenDistance[h]);
        if (!better) return;
        best = other;
        hydrogenDistance[h] = d;
        hydrogenPartnerInResidue[h] = sameResidue;
    };
    cells.ForEachPairWithin(reach, [&](size_t i, size_t j, double d2) {
        const uint32_t a = uint32_t(i), b = uint32_t(j);
        if (d2 < kMinimumBond2) return;
        const double limit = double(radius[a]) + double(radius[b]) + kBondTolerance;
        if (d2 > limit * limit) return;
        const PdbBondAtom& p = atoms[a];
        const PdbBondAtom& q = atoms[b];
        const bool hydrogenA = p.atomicNumber == 1, hydrogenB = q.atomicNumber == 1;
        if (hydrogenA && hydrogenB) return;
        if (p.altloc && q.altloc && p.altloc != q.altloc) return;
        if (p.residue != q.residue) {
            if (!BondsAcrossResidues(p.atomicNumber) || !BondsAcrossResidues(q.atomicNumber)) return;
            if (water[size_t(p.residue)] || water[size_t(q.residue)]) return;
        }
        if (!listed.empty() && listed.count(PairKey(a, b))) return;
        // A hydrogen that CONECT records bond takes no distance bond.
        if (hydrogenA) return inConect[a] ? void() : offerToHydrogen(a, b, d2);
        if (hydrogenB) return inConect[b] ? void() : offerToHydrogen(b, a, d2);
        bonds.push_back({a, b, int(Bond::Single)});
    });
    for (uint32_t h = 0; h < uint32_t(atoms.size()); ++h) {
        const uint32_t partner = hydrogenPartner[h];
        if (partner == none) continue;
        bonds.push_back({std::min(h, partner), std::max(h, partner), int(Bond::Single)});
    }

    // Double bonds of the standard residues, in bond order, at most one per atom.
    const ResidueDoubleBonds table = DoubleBondsOfResidues(residues);
    std::vector<char> hasDouble(atoms.size(), 0);
    for (const PdbBond& b : bonds)
        if (b.type == Bond::Double) hasDouble[b.first] = hasDouble[b.second] = 1;
    for (PdbBond& b : bonds) {
        if (b.type != Bond::Single) continue;
        const PdbBondAtom& p = atoms[b.first];
        const PdbBondAtom& q = atoms[b.second];
        if (p.residue != q.residue || hasDouble[b.first] || hasDouble[b.second]) continue;
        const uint32_t r = uint32_t(p.residue);
        bool isDouble = false;
        for (uint32_t d = table.start[r]; d < table.start[r + 1] && !isDouble; ++d) {
            const ResidueDoubleBond& entry = *table.bonds[d];
            isDouble = (p.name == entry.first && q.name == entry.second) || (p.name == entry.second && q.name == entry.first);
        }
        if (!isDouble) continue;
        b.type = Bond::Double;
        hasDouble[b.first] = hasDouble[b.second] = 1;
    }
    return bonds;
}

} // namespace Veltrane::ImportExport
