/*
 * Gathers molecules, residues or chains from the document's tree and hands them to chemistry
 * services; one command changes the shared element table instead. Charges and bonds start at the
 * applicable atoms and climb to the molecules that hold them, while hydrogen naming starts at the
 * visible molecules and descends to their protein chains. Each walk is finished and its results
 * stored before a service changes what was found, so no iterator runs over a tree that is being
 * modified. The commands on the tree return false without a root.
 */
#include "chemistry/CmdCalcGasteiger.h"

#include <climits>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/BondPerception.h"
#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using namespace Veltrane;

namespace {

// Takes the first molecule met on the way up, or null when the atom lies in none, so callers must
// test the result. The cast relies on the iterator's type filter.
Molecule* MoleculeOf(const Object* atom)
{
    AncestorIterator it(atom, Molecule::classType);
    return static_cast<Molecule*>(it.GetNext());
}

// The molecules of the applicable atoms, each once, in order of first appearance.
std::vector<Molecule*> MoleculesOfApplicableAtoms(TreeRoot* root)
{
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    std::vector<Molecule*> molecules;
    std::unordered_set<Molecule*> seen;
    // insert().second is true only at a molecule's first appearance. Atoms from A, B and A again
    // give the list A, B.
    for (Object* atom : atoms)
        if (Molecule* m = atom ? MoleculeOf(atom) : nullptr; m && seen.insert(m).second) molecules.push_back(m);
    return molecules;
}

// Bonds from distances and orders from connectivity for one object (residue or molecule).
void Perceive(Object* target)
{
    Atom::ConstructBonds(target);
    // Made after ConstructBonds, because the orders are derived from the connectivity which that
    // call sets up.
    BondOrderPerception perception(target);
    perception.PerceiveHybridization(false);
}

// The residues of a molecule, selected ones only when asked; each treated. The count treated.
int PerceiveResidues(Molecule* molecule, bool selectedOnly)
{
    // The residues are listed first, since perception changes bonds below the molecule being
    // walked.
    OrdCollection residues;
    DescendentIterator it(molecule, Residue::classType);
    while (Object* o = it.GetNext()) residues.Add(o);
    int treated = 0;
    for (Object* o : residues) {
        auto* residue = ModelCast<Residue>(o);
        if (!residue || (selectedOnly && !residue->IsSelected())) continue;
        Perceive(residue);
        ++treated;
    }
    // Zero tells CmdCalculateBonds3D::Do that nothing matched and that it should try the next
    // wider choice.
    return treated;
}

} // namespace

// ---------------------------------------------------------------- Gasteiger charges

Command* CmdCalcGasteiger::Create(const char*) { return new CmdCalcGasteiger(); }
Command* CmdCalcGasteiger::Copy() const { return new CmdCalcGasteiger(*this); }
CString CmdCalcGasteiger::GetName() const { return "Calculate Gasteiger Charges"; }

// Asks separately whether something is applicable and whether an atom exists. Do still checks for
// applicable atoms itself and can return false.
bool CmdCalcGasteiger::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckAnyApplicable(1, INT_MAX, 0) && root->CheckTypeExists(Atom::classType, 1, INT_MAX, 0);
}

bool CmdCalcGasteiger::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    if (atoms.GetSize() < 1) return false;
    // Collecting into a set means that a molecule with many applicable atoms is calculated once,
    // not once per atom.
    SetCollection molecules(47, 50);
    for (Object* atom : atoms)
        if (Molecule* m = atom ? MoleculeOf(atom) : nullptr) molecules.Add(m);
    for (int i = 0; i < molecules.GetSize(); ++i) {
        // A new calculator for each molecule, so that nothing carries over from the one before.
        GasteigerCharge calculator;
        calculator.CalculateCharges(static_cast<Molecule*>(molecules.GetAt(i)), true);
    }
    // False when none of the applicable atoms lies in a molecule.
    return molecules.GetSize() > 0;
}

// ---------------------------------------------------------------- bonds from 3D

Command* CmdCalculateBonds3D::Copy() const { return new CmdCalculateBonds3D(*this); }
CString CmdCalculateBonds3D::GetName() const { return "Bond Order From 3D"; }

bool CmdCalculateBonds3D::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Atom::classType, 1, INT_MAX, 0);
}

bool CmdCalculateBonds3D::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const std::vector<Molecule*> molecules = MoleculesOfApplicableAtoms(root);
    if (molecules.empty()) return false;
    for (Molecule* molecule : molecules) {
        try {
            // Each step is a fallback for the one before. With 2 of 10 residues selected, those 2
            // are treated; with none selected, all 10; a molecule without residues is perceived as
            // a whole.
            if (PerceiveResidues(molecule, true) > 0) continue;
            if (PerceiveResidues(molecule, false) > 0) continue;
            Perceive(molecule);
        } catch (...) {
            // This molecule keeps what it received; the next one is still treated.
        }
    }
    // Also true when perception threw for some or all of the molecules.
    return true;
}

// ---------------------------------------------------------------- hydrogen names

Command* CmdNameHydrogens::Create(const char*) { return new CmdNameHydrogens(); }
Command* CmdNameHydrogens::Copy() const { return new CmdNameHydrogens(*this); }
CString CmdNameHydrogens::GetName() const { return "Name Hydrogens"; }

bool CmdNameHydrogens::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Atom::classType, 1, INT_MAX, 0);
}

bool CmdNameHydrogens::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const FilterType molecules(Molecule::classType, Filter::Pass);
    // This filter refers to the type filter by pointer, so molecules must stay alive for as long
    // as visible is used.
    const FilterVisible visible(false, Filter::Pass, &molecules);
    OrdCollection visibleMolecules;
    DescendentIterator it(root, visible);
    while (Object* o = it.GetNext()) visibleMolecules.Add(o);
    for (Object* molecule : visibleMolecules) {
        OrdCollection chains;
        DescendentIterator chainIt(molecule, AminoAcidChain::classType);
        while (Object* o = chainIt.GetNext()) chains.Add(o);
        for (Object* chain : chains)
            if (auto* protein = ModelCast<AminoAcidChain>(chain)) protein->NameHydrogens();
    }
    // Having no visible molecule or no protein chain still counts as success.
    return true;
}

// ---------------------------------------------------------------- element radii

CmdSetElementVDWRadius::CmdSetElementVDWRadius() : element_(0), radius_(1.0f) {}
CmdSetElementVDWRadius::CmdSetElementVDWRadius(int element, float radius) : element_(element), radius_(radius) {}

CmdSetElementVDWRadius& CmdSetElementVDWRadius::operator=(const CmdSetElementVDWRadius& other)
{
    CommandWithUpdateHint::operator=(other);
    element_ = other.element_;
    radius_ = other.radius_;
    return *this;
}

Command* CmdSetElementVDWRadius::Copy() const { return new CmdSetElementVDWRadius(*this); }
CString CmdSetElementVDWRadius::GetName() const { return "Set Element VDW Radius"; }
bool CmdSetElementVDWRadius::IsUndoable() const { return false; }

// The old hint is cleared first, so a repeated or refused run does not report an earlier change.
// Element 0 and a missing table return true before the radius is looked at. The finite test is
// needed besides the sign test, because NaN < 0 is false; a radius of 0 passes both. The hint is
// added only once the table has accepted the value.
bool CmdSetElementVDWRadius::Do(ChemDoc* doc)
{
    ClearUpdateHint();
    if (!doc) return false;
    if (element_ == 0) return true;
    ElementFactory* table = ElementFactory::GetElementFactory();
    if (!table) return true;
    if (!std::isfinite(radius_) || radius_ < 0.0f) return false;
    if (!table->ChangeVDWRadius(element_, radius_)) return false;
    AddUpdateHint(HintElementRadius);
    return true;
}

} // namespace Veltrane_Commands
