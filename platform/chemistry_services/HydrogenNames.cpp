// Standard hydrogen names for the residues of chains.
#include <string>
#include <vector>

#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

std::vector<Atom*> HydrogensOf(const Atom* atom)
{
    std::vector<Atom*> out;
    for (Bond* bond : atom->GetBonds()) {
        Bondable* other = bond->GetOther(atom);
        if (other && other->IsA(ClassTypes::Atom) && static_cast<Atom*>(other)->IsTerminalHydrogen())
            out.push_back(static_cast<Atom*>(other));
    }
    return out;
}

// `stem` followed by `suffix` (appended in place: GCC 12 misreads `"H" + string` as overlapping).
std::string Joined(std::string stem, const std::string& suffix)
{
    stem.append(suffix);
    return stem;
}

// The part of a heavy atom's name after its element symbol ("CB" -> "B", "CG1" -> "G1").
std::string Remoteness(const Atom& atom)
{
    const std::string name = atom.GetLabel().GetString();
    const std::string symbol = atom.GetElementSymbol().GetString();
    if (name.size() >= symbol.size() && name.compare(0, symbol.size(), symbol) == 0 && name.size() > symbol.size())
        return name.substr(symbol.size());
    return name.empty() || name == symbol ? std::string() : name.substr(1);
}

// The PDB names of the hydrogens on one heavy atom of an amino acid: H on the backbone N (H1,
// H2, H3 on a free amine), HA on CA; elsewhere H + the atom's remoteness, numbered 2, 3 on
// methylene carbons, 1, 2 on amine and amide nitrogens, 1, 2, 3 on methyl and ammonium groups.
std::vector<std::string> AminoAcidNames(const Atom& heavy, size_t count, bool terminalAmine)
{
    std::vector<std::string> names;
    const std::string name = heavy.GetLabel().GetString();
    std::string stem = Joined("H", Remoteness(heavy));
    if (name == "N") {
        if (!terminalAmine && count == 1) return {"H"};
        for (size_t i = 0; i < count; ++i) names.push_back(Joined("H", std::to_string(i + 1)));
        return names;
    }
    if (name == "OXT") stem = "HXT";
    if (count == 1) return {stem};
    const int first = count == 2 && heavy.GetAtomicNumber() == 6 ? 2 : 1;
    for (size_t i = 0; i < count; ++i) names.push_back(Joined(stem, std::to_string(first + int(i))));
    return names;
}

bool LinksToOtherResidue(const Atom& atom)
{
    for (Bond* bond : atom.GetBonds()) {
        const Bondable* other = bond->GetOther(&atom);
        if (other && !static_cast<const Atom*>(other)->IsHydrogen() && other->GetParent() != atom.GetParent()) return true;
    }
    return false;
}

} // namespace

void Chain::NameHydrogens()
{
    for (Atom* heavy : Descendants<Atom>(this)) {
        if (heavy->IsHydrogen()) continue;
        const std::vector<Atom*> hydrogens = HydrogensOf(heavy);
        if (hydrogens.empty()) continue;
        const std::string stem = Joined("H", Remoteness(*heavy));
        for (size_t i = 0; i < hydrogens.size(); ++i)
            hydrogens[i]->SetLabel(hydrogens.size() == 1 ? stem.c_str() : Joined(stem, std::to_string(i + 1)).c_str());
    }
}

void AminoAcidChain::NameHydrogens()
{
    for (Atom* heavy : Descendants<Atom>(this)) {
        if (heavy->IsHydrogen()) continue;
        const std::vector<Atom*> hydrogens = HydrogensOf(heavy);
        if (hydrogens.empty()) continue;
        const bool terminal = heavy->GetLabel() == "N" && !LinksToOtherResidue(*heavy);
        const std::vector<std::string> names = AminoAcidNames(*heavy, hydrogens.size(), terminal);
        for (size_t i = 0; i < hydrogens.size(); ++i) hydrogens[i]->SetLabel(names[i].c_str());
    }
}

} // namespace Veltrane
