#include "platform/import_export/detail/PdbBonds.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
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

// For each atom, the template double bonds of its residue (none for hetero groups) that name
// it first and second, as bits over TemplateDoubleBonds(): a bond within a residue is a
// template double bond when one end's first bits meet the other's second bits. The names of
// each residue name are compared once; an atom then costs a look-up in that short list.
struct DoubleBondEnds {
    std::vector<uint32_t> first, second;
};

DoubleBondEnds DoubleBondEndsOfAtoms(const std::vector<PdbBondAtom>& atoms, const std::vector<PdbBondResidue>& residues)
{
    struct NameBits {
        std::string_view name;
        uint32_t first = 0, second = 0;
    };
    const std::span<const ResidueDoubleBond> templates = TemplateDoubleBonds();
    DoubleBondEnds out;
    out.first.assign(atoms.size(), 0);
    out.second.assign(atoms.size(), 0);
    if (templates.size() > 32) return out;   // the bits would not hold them
    std::unordered_map<std::string, std::vector<NameBits>> byName;
    std::vector<const std::vector<NameBits>*> ofResidue(residues.size(), nullptr);
    for (size_t r = 0; r < residues.size(); ++r) {
        const PdbBondResidue& residue = residues[r];
        if (residue.hetero) continue;
        auto it = byName.find(residue.name);
        if (it == byName.end()) {
            std::vector<NameBits> list;
            auto bitsOf = [&list](std::string_view name) -> NameBits& {
                for (NameBits& entry : list)
                    if (entry.name == name) return entry;
                list.push_back({name, 0, 0});
                return list.back();
            };
            for (size_t d = 0; d < templates.size(); ++d)
                if (ResidueListHas(templates[d].residues, residue.name)) {
                    bitsOf(templates[d].first).first |= uint32_t(1) << d;
                    bitsOf(templates[d].second).second |= uint32_t(1) << d;
                }
            it = byName.emplace(residue.name, std::move(list)).first;
        }
        if (!it->second.empty()) ofResidue[r] = &it->second;
    }
    // Atom names are a few characters: compared in place rather than by a library call each.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k]) return false;
        return true;
    };
    for (size_t i = 0; i < atoms.size(); ++i) {
        const std::vector<NameBits>* list = ofResidue[size_t(atoms[i].residue)];
        if (!list) continue;
        for (const NameBits& entry : *list)
            if (same(entry.name, atoms[i].name)) {
                out.first[i] = entry.first;
                out.second[i] = entry.second;
                break;
            }
    }
    return out;
}

} // namespace

std::vector<PdbBond> PerceivePdbBonds(const std::vector<Geometry::Point3d>& positions, const std::vector<PdbBondAtom>& atoms,
                                      const std::vector<PdbBondResidue>& residues, const std::vector<PdbConectBond>& conect)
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

    // Distance bonds, through a cell list as wide as the longest possible bond. The pair test
    // reads one packed record per atom (the pairs come in cell order, not in atom order).
    enum : uint8_t { kHydrogen = 1, kAcross = 2, kWater = 4, kInConect = 8 };
    struct PairAtom {
        float radius;
        uint32_t residue;
        uint8_t flags;
        char altloc;
    };
    ElementFactory* elements = ElementFactory::GetElementFactory();
    float radiusOf[ElementFactory::MaxAtomicNumber + 1];
    for (int z = 0; z <= ElementFactory::MaxAtomicNumber; ++z) {
        const Element* element = elements->FindElementByAtomicNumber(z);
        radiusOf[z] = element ? std::max(0.0f, element->GetCovalentRadius()) : 0.0f;
    }
    std::vector<char> water(residues.size());
    for (size_t r = 0; r < residues.size(); ++r) water[r] = IsWaterName(residues[r].name);
    std::vector<PairAtom> pairAtoms(atoms.size());
    float largest = 0.0f;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const PdbBondAtom& atom = atoms[i];
        const int z = atom.atomicNumber;
        const float radius = z >= 0 && z <= ElementFactory::MaxAtomicNumber ? radiusOf[z] : 0.0f;   // no element: none
        uint8_t flags = 0;
        if (z == 1) flags |= kHydrogen;
        if (BondsAcrossResidues(z)) flags |= kAcross;
        if (water[size_t(atom.residue)]) flags |= kWater;
        if (inConect[i]) flags |= kInConect;
        pairAtoms[i] = {radius, uint32_t(atom.residue), flags, atom.altloc};
        largest = std::max(largest, radius);
    }
    bonds.reserve(bonds.size() + atoms.size() + atoms.size() / 8);
    const double reach = 2.0 * double(largest) + kBondTolerance;
    const Geometry::CellList cells(positions, reach);
    // A hydrogen keeps its nearest partner: its candidate bonds wait until all are known.
    constexpr uint32_t none = UINT32_MAX;
    std::vector<uint32_t> hydrogenPartner(atoms.size(), none);
    std::vector<float> hydrogenDistance(atoms.size(), 0.0f);
    std::vector<char> hydrogenPartnerInResidue(atoms.size(), 0);
    auto offerToHydrogen = [&](uint32_t h, uint32_t other, double d2) {
        const bool sameResidue = pairAtoms[h].residue == pairAtoms[other].residue;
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
        const PairAtom& p = pairAtoms[a];
        const PairAtom& q = pairAtoms[b];
        const double limit = double(p.radius) + double(q.radius) + kBondTolerance;
        if (d2 > limit * limit) return;
        const bool hydrogenA = p.flags & kHydrogen, hydrogenB = q.flags & kHydrogen;
        if (hydrogenA && hydrogenB) return;
        if (p.altloc && q.altloc && p.altloc != q.altloc) return;
        if (p.residue != q.residue) {
            if (!(p.flags & q.flags & kAcross)) return;
            if ((p.flags | q.flags) & kWater) return;
        }
        if (!listed.empty() && listed.count(PairKey(a, b))) return;
        // A hydrogen that CONECT records bond takes no distance bond.
        if (hydrogenA) return (p.flags & kInConect) ? void() : offerToHydrogen(a, b, d2);
        if (hydrogenB) return (q.flags & kInConect) ? void() : offerToHydrogen(b, a, d2);
        bonds.push_back({a, b, int(Bond::Single)});
    });
    for (uint32_t h = 0; h < uint32_t(atoms.size()); ++h) {
        const uint32_t partner = hydrogenPartner[h];
        if (partner == none) continue;
        bonds.push_back({std::min(h, partner), std::max(h, partner), int(Bond::Single)});
    }

    // Double bonds of the standard residues, in bond order, at most one per atom.
    const DoubleBondEnds ends = DoubleBondEndsOfAtoms(atoms, residues);
    std::vector<char> hasDouble(atoms.size(), 0);
    for (const PdbBond& b : bonds)
        if (b.type == Bond::Double) hasDouble[b.first] = hasDouble[b.second] = 1;
    for (PdbBond& b : bonds) {
        if (b.type != Bond::Single) continue;
        const PdbBondAtom& p = atoms[b.first];
        const PdbBondAtom& q = atoms[b.second];
        if (p.residue != q.residue || hasDouble[b.first] || hasDouble[b.second]) continue;
        const bool isDouble = (ends.first[b.first] & ends.second[b.second]) | (ends.second[b.first] & ends.first[b.second]);
        if (!isDouble) continue;
        b.type = Bond::Double;
        hasDouble[b.first] = hasDouble[b.second] = 1;
    }
    return bonds;
}

} // namespace Veltrane::ImportExport
