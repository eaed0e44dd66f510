// Chemistry members of the atom and element classes, and the single-atom chemistry tools.
#include <algorithm>

#include "platform/chemistry_services/ChemistryTools.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// N, O, P and S pass whatever their charge or bonds, and other elements need a negative charge. An
// N at +1 therefore passes here and is turned away by the charge test in ProtonateAtom.
bool HasFreePair(const Atom& atom)
{
    switch (atom.GetAtomicNumber()) {
    case 7: case 8: case 15: case 16: return true;
    default: return atom.GetFormalCharge() < 0;
    }
}

// For an atom that is not an Atom3d this does nothing, so the proton tools then change only its
// charge.
void UpdateHydrogensOf(Atom* atom)
{
    if (atom->IsA(ClassTypes::Atom3d)) static_cast<Atom3d*>(atom)->UpdateHydrogens(Atom::AllHydrogens, true, true);
}

} // namespace

// Only CovalentBonds filters, by leaving out coordinate bonds; any other category gives the full
// count.
int Atom::GetNumBonds(int category) const
{
    if (category != CovalentBonds) return GetNumBonds();
    int n = 0;
    for (Bond* bond : GetBonds()) n += !bond->IsCoordinateBond();
    return n;
}

// Values without a case of their own give 8, the largest result.
int Atom::GetCoordinationNumber(int hybridization)
{
    switch (hybridization) {
    case HybridizationSp: return 2;
    case HybridizationSp2: return 3;
    case HybridizationSp3: return 4;
    case HybridizationSp3d: return 5;
    case HybridizationSp3d2: return 6;
    default: return 8;
    }
}

// Takes a name in any letter case with outer spaces allowed, or the value itself in digits; -1
// means the text is neither.
int Atom::HybridizationFromString(const CString& text)
{
    CString word = text;
    word.Trim();
    word.MakeLower();
    static const struct {
        const char* name;
        int value;
    } kNames[] = {{"unknown", HybridizationUnknown}, {"sp", HybridizationSp},       {"sp2", HybridizationSp2},
                  {"sp3", HybridizationSp3},         {"sp3d", HybridizationSp3d},   {"sp3d2", HybridizationSp3d2},
                  {"perceive", HybridizationPerceive}};
    for (const auto& n : kNames)
        if (word == n.name) return n.value;
    // Two characters at most keep the number below 100, so it cannot overflow. "07" reads as 7,
    // while "-1" fails at the minus sign.
    if (word.IsEmpty() || word.GetLength() > 2) return -1;
    int value = 0;
    for (int i = 0; i < word.GetLength(); ++i) {
        const char c = word[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= MaxHybridizationType ? value : -1;
}

// The element only has to be in range: one span of states, -4 to 8, serves them all. OxidizeAtom
// and ReduceAtom stop at the same two ends.
bool Element::IsValidOxidationState(int elementType, int state)
{
    return elementType >= 0 && elementType <= ElementFactory::MaxAtomicNumber && state >= -4 && state <= 8;
}

bool ChemistryTools::ProtonateAtom(Atom* atom)
{
    // All refusals come before the first change, so false means the atom is untouched. A charge of
    // -1 goes to 0 and 0 goes to +1, but +1 is refused.
    if (!atom || atom->IsHydrogen() || !HasFreePair(*atom) || atom->GetFormalCharge() >= 1) return false;
    atom->SetFormalCharge(atom->GetFormalCharge() + 1);
    UpdateHydrogensOf(atom);
    return true;
}

bool ChemistryTools::DeprotonateAtom(Atom* atom)
{
    if (!atom || atom->IsHydrogen() || atom->GetNumHydrogens() < 1 || atom->GetFormalCharge() <= -1) return false;
    const int z = atom->GetAtomicNumber();
    // Elements other than N, O, P and S must be positive to give up a proton: a carbon at +1 goes
    // to 0, one at 0 is refused.
    if (z != 7 && z != 8 && z != 15 && z != 16 && atom->GetFormalCharge() <= 0) return false;
    atom->SetFormalCharge(atom->GetFormalCharge() - 1);
    UpdateHydrogensOf(atom);
    return true;
}

bool ChemistryTools::OxidizeAtom(Atom* atom)
{
    // Both limits are tested first, so charge and oxidation state move together or not at all.
    // Charge +2 with state 8 is refused although the charge has room.
    if (!atom || atom->GetFormalCharge() >= 3 || atom->GetOxidationState() >= 8) return false;
    atom->SetFormalCharge(atom->GetFormalCharge() + 1);
    atom->SetOxidationState(atom->GetOxidationState() + 1);
    return true;
}

bool ChemistryTools::ReduceAtom(Atom* atom)
{
    // The lower limits differ too: -3 for the charge, -4 for the state. Unlike the proton tools,
    // this makes no hydrogen update.
    if (!atom || atom->GetFormalCharge() <= -3 || atom->GetOxidationState() <= -4) return false;
    atom->SetFormalCharge(atom->GetFormalCharge() - 1);
    atom->SetOxidationState(atom->GetOxidationState() - 1);
    return true;
}

// With behaviour 0, hydrogens in hidden molecules do not count; with any other value they do.
bool TreeRoot::CheckHydrogenExists(int behaviour) const
{
    bool found = false;
    ForEachNodeBelow(this, [&](const TreeNode* node) {
        if (node->IsA(ClassTypes::Atom) && static_cast<const Atom*>(node)->IsHydrogen() &&
            (behaviour != 0 || !IsInHiddenMolecule(node)))
            found = true;
        return !found;
    });
    return found;
}

// Adds to target without clearing it, in source order. Nulls and objects that are not atoms are
// skipped, and an atom listed twice is passed to Add twice.
void HydrogenTools::GetHeavyAtoms(const BaseCollection& source, BaseCollection& target)
{
    for (int i = 0; i < source.GetSize(); ++i) {
        Object* o = source.GetAt(i);
        if (o && o->IsA(ClassTypes::Atom) && !static_cast<Atom*>(o)->IsHydrogen()) target.Add(o);
    }
}

} // namespace Veltrane
