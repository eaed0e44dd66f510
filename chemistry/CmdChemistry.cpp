/*
 * Changes the chemical state of atoms in the document: aromaticity, protons, electrons, oxidation
 * state and hybridization. The proton and electron commands share one routine that gathers the
 * applicable atoms and calls a ChemistryTools function on each; they differ in that function and
 * in whether hydrogens are left out. Aromatizing groups the applicable atoms by molecule first,
 * while oxidation state and hybridization work on the selected atoms and read their value from
 * text in Create. IsSuitable answers beforehand whether a command applies, but Do checks its input
 * again and can still return false.
 */
#include "chemistry/CmdChemistry.h"

#include <climits>
#include <unordered_map>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/common/Color.h"
#include "platform/model/annotation/Labels.h"
#include "platform/chemistry_services/ChemistryTools.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using namespace Veltrane;

namespace {

constexpr const char* kHasHydrogensProperty = "__H__";
const Common::Color kOxidationLabelColor = Common::Color::FromBytes(0, 255, 0, 255);

// Calls `change` on each atom (the heavy ones only with `heavyOnly`); every atom is tried.
// Sets the hint to HintContent when one changed.
template <class Change>
bool ChangeApplicableAtoms(ChemDoc* doc, CommandWithUpdateHint& command, bool heavyOnly, Change change)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    if (atoms.IsEmpty()) return false;
    // With heavyOnly, a choice made up of hydrogens alone leaves this empty, and the function
    // returns false.
    OrdCollection treated;
    if (heavyOnly)
        HydrogenTools::GetHeavyAtoms(atoms, treated);
    else
        treated = atoms;
    // Gathered with |=, which still makes the call when changed is already true; || would stop at
    // the first atom that changed.
    bool changed = false;
    for (Object* o : treated)
        if (Atom* atom = ModelCast<Atom>(o)) changed |= change(atom);
    if (changed) command.SetUpdateHint(Command::HintContent);
    return changed;
}

} // namespace

// One applicable atom is enough. Whether an atom will accept the change shows only in Do.
bool CmdChemistryOnApplicableAtoms::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Atom::classType, 1, INT_MAX, 0);
}

// ---------------------------------------------------------------- aromatize

Command* CmdChemistryAromatize::Create(const char*) { return new CmdChemistryAromatize(); }
Command* CmdChemistryAromatize::Copy() const { return new CmdChemistryAromatize(*this); }
CString CmdChemistryAromatize::GetName() const { return "Aromatize"; }

bool CmdChemistryAromatize::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    // Maps a molecule to its position in the vector, which keeps the order of first appearance
    // that a hash map alone would lose.
    std::unordered_map<Molecule*, size_t> index;
    std::vector<std::pair<Molecule*, OrdCollection>> molecules;
    for (Object* atom : atoms) {
        if (!atom) continue;
        AncestorIterator it(atom, Molecule::classType);
        auto* molecule = static_cast<Molecule*>(it.GetNext());
        if (!molecule) continue;
        // The size is read before the new entry is pushed, so it is the position that entry will
        // get. For atoms from A, B and A, A gets 0 and B gets 1; the third atom finds 0 and joins
        // A's scope.
        auto [at, added] = index.try_emplace(molecule, molecules.size());
        if (added) molecules.push_back({molecule, OrdCollection()});
        molecules[at->second].second.Add(atom);
    }
    if (molecules.empty()) return false;
    for (auto& [molecule, scope] : molecules) {
        // The perception is given the whole molecule, while the scope passes on which of its atoms
        // were applicable. All settings must be made before Perceive.
        RingPerception perception(molecule);
        perception.SetApplyPerception(true);
        perception.SetFindSmallestSetOfRings(true);
        perception.SetApplyAromaticity(true);
        perception.SetAromaticityScope(scope);
        perception.Perceive();
    }
    // Set whenever a molecule was processed, without asking whether its aromaticity changed;
    // ChangeApplicableAtoms is stricter.
    SetUpdateHint(HintContent);
    return true;
}

// ---------------------------------------------------------------- protons and electrons

Command* CmdChemistryProtonate::Create(const char*) { return new CmdChemistryProtonate(); }
Command* CmdChemistryProtonate::Copy() const { return new CmdChemistryProtonate(*this); }
CString CmdChemistryProtonate::GetName() const { return "Protonate"; }
// Passing true leaves hydrogens out, so protons are added to heavy atoms only.
bool CmdChemistryProtonate::Do(ChemDoc* doc) { return ChangeApplicableAtoms(doc, *this, true, ChemistryTools::ProtonateAtom); }

Command* CmdChemistryDeprotonate::Create(const char*) { return new CmdChemistryDeprotonate(); }
Command* CmdChemistryDeprotonate::Copy() const { return new CmdChemistryDeprotonate(*this); }
CString CmdChemistryDeprotonate::GetName() const { return "Deprotonate"; }
bool CmdChemistryDeprotonate::Do(ChemDoc* doc)
{
    return ChangeApplicableAtoms(doc, *this, true, ChemistryTools::DeprotonateAtom);
}

Command* CmdChemistryOxidize::Create(const char*) { return new CmdChemistryOxidize(); }
Command* CmdChemistryOxidize::Copy() const { return new CmdChemistryOxidize(*this); }
CString CmdChemistryOxidize::GetName() const { return "Oxidize"; }
// Passing false here and in Reduce means that applicable hydrogens are treated as well.
bool CmdChemistryOxidize::Do(ChemDoc* doc) { return ChangeApplicableAtoms(doc, *this, false, ChemistryTools::OxidizeAtom); }

Command* CmdChemistryReduce::Create(const char*) { return new CmdChemistryReduce(); }
Command* CmdChemistryReduce::Copy() const { return new CmdChemistryReduce(*this); }
CString CmdChemistryReduce::GetName() const { return "Reduce"; }
bool CmdChemistryReduce::Do(ChemDoc* doc) { return ChangeApplicableAtoms(doc, *this, false, ChemistryTools::ReduceAtom); }

// ---------------------------------------------------------------- oxidation state

CmdChangeOxidationState::CmdChangeOxidationState(int state) : state_(state) {}

// Reads the first word only and returns null when there is none. A word that is not wholly an
// integer gives state 0, so "2" yields 2 but "2x" yields 0. The range is not checked here but in
// IsSuitable and Do.
Command* CmdChangeOxidationState::Create(const char* text)
{
    detail::TextReader in(text ? text : "");
    CString word;
    if (!in.Word(word)) return nullptr;
    detail::TextReader number(word);
    int state = 0;
    if (!number.Integer(state) || !number.AtEnd()) state = 0;
    return new CmdChangeOxidationState(state);
}

Command* CmdChangeOxidationState::Copy() const { return new CmdChangeOxidationState(*this); }
CString CmdChangeOxidationState::GetName() const { return "Change Oxidation State"; }
// Passes 0 in place of an element, so one test serves all atoms whatever their element.
bool CmdChangeOxidationState::IsValidOxidationState(int state) { return Element::IsValidOxidationState(0, state); }

bool CmdChangeOxidationState::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && IsValidOxidationState(state_) && root->CheckTypeSelected(Atom::classType, 0);
}

// An atom already in the wanted state is skipped and gets no new label. The result tells whether
// anything was selected, not whether anything changed.
bool CmdChangeOxidationState::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root || !IsValidOxidationState(state_)) return false;
    OrdCollection atoms;
    root->GetSelectionSet(atoms, Atom::classType, 0, true);
    for (Object* o : atoms) {
        Atom* atom = ModelCast<Atom>(o);
        if (!atom || atom->GetOxidationState() == state_) continue;
        atom->SetOxidationState(state_);
        AnnotationProperty::Create(atom, Atom::GetOxidationStatePropertyName(), kOxidationLabelColor, false);
    }
    return !atoms.IsEmpty();
}

// ---------------------------------------------------------------- hybridization

CmdHybridization::CmdHybridization() : hybridization_(Atom::HybridizationPerceive) {}
CmdHybridization::CmdHybridization(int hybridization) : hybridization_(hybridization) {}

// A negative value means that the text names no hybridization, and no command is made.
Command* CmdHybridization::Create(const char* text)
{
    const int value = Atom::HybridizationFromString(text ? text : "");
    return value < 0 ? nullptr : new CmdHybridization(value);
}

Command* CmdHybridization::Copy() const { return new CmdHybridization(*this); }
CString CmdHybridization::GetName() const { return "Change Hybridization"; }

bool CmdHybridization::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckAnyApplicable(1, INT_MAX, 0) && root->CheckTypeSelected(Atom3d::classType, 0);
}

bool CmdHybridization::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const bool updateHydrogens = doc->GetUpdateHydrogens();
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, 0, true);
    if (selected.GetSize() < 1) return false;
    // Ids are kept instead of pointers because hydrogens are updated inside the loop. An atom that
    // is gone when its turn comes is looked up as null and skipped.
    OIDArray handles;
    selected.GetObjectIds(handles);
    bool any = false;
    for (int i = 0; i < handles.GetSize(); ++i) {
        Atom* atom = ModelCast<Atom>(Base::GetObjectA(handles[i]));
        if (!atom) continue;
        // Counted before the hybridization changes and the hydrogens are updated, since the tests
        // below need the number the atom came with.
        const int h = atom->GetNumHydrogens();
        // Marks the atom as one that has carried hydrogens, so a later run still updates them when
        // it finds none left.
        if (h > 0) atom->SetProperty(kHasHydrogensProperty, 1L, 0);
        // Compares the bonds other than those to hydrogen with what the new hybridization can
        // hold. With 4 covalent bonds, 1 of them to hydrogen, 3 remain; a coordination number of 2
        // skips the atom, one of 3 accepts it. Perceiving names no target, so it passes untested.
        if (hybridization_ != Atom::HybridizationPerceive &&
            atom->GetNumBonds(Atom::CovalentBonds) - h > Atom::GetCoordinationNumber(hybridization_))
            continue;
        atom->SetHybridization(hybridization_);
        any = true;
        auto* atom3d = ModelCast<Atom3d>(atom);
        // Hydrogens are updated if the document asks for it, if the atom has some now, or if the
        // mark says it had some before. An atom without any of these gets only the new
        // hybridization.
        if (atom3d && (updateHydrogens || h > 0 || atom->HasProperty(kHasHydrogensProperty)))
            atom3d->UpdateHydrogens(Atom::AllHydrogens, true, true);
    }
    // False when each selected atom was gone or had too many bonds.
    return any;
}

} // namespace Veltrane_Commands
