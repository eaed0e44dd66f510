/*
 * Relaxes structures with the force field: gathers atoms, maps them to their molecules, prepares
 * rings, hydrogens and charges, then minimises all molecules in one joint run or each in a run of
 * its own. Energy and error properties found on a molecule decide which schedule it gets. One
 * Clean3d object serves the whole command, so each schedule sets the iteration count and energy
 * terms again before relying on them. Afterwards the secondary structure of the amino acid chains
 * is predicted anew.
 */
#include "chemistry/CmdClean.h"

#include <climits>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/Clean3d.h"
#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"

namespace Veltrane_Commands {

using namespace Veltrane;

namespace {

constexpr int kPrePassIterations = 50;
// Each round is two runs of 50, so a retry spends up to 10 x 2 x 50 = 1000 iterations before the
// full run begins.
constexpr int kAgainRounds = 10;

bool Interrupted(Feedback* feedback) { return feedback && feedback->CheckInterrupted(); }

// Charges come last, so that they are worked out for the hydrogens the molecule ends up with.
void Prepare(Molecule* molecule, bool aromaticity, bool regenerateHydrogens)
{
    RingPerception rings(molecule);
    rings.SetApplyPerception(true);
    rings.SetFindSmallestSetOfRings(true);
    rings.SetApplyAromaticity(aromaticity);
    rings.Perceive();
    if (regenerateHydrogens) {
        // The atoms are listed before any update, because updating can change the hydrogens in the
        // very subtree the iterator walks.
        OrdCollection atoms;
        DescendentIterator it(molecule, Atom3d::classType);
        while (Object* o = it.GetNext()) atoms.Add(o);
        // Passing means being hydrogen here, so removing what passes leaves the heavy atoms.
        atoms.ApplyFilter(FilterElement(1, Filter::Pass), BaseCollection::RemovePassing);
        for (Object* o : atoms) static_cast<Atom3d*>(o)->UpdateHydrogens(Atom::AllHydrogens, true, true);
    }
    if (molecule->GetAutoCalculateCharges()) {
        GasteigerCharge charges;
        charges.CalculateCharges(molecule, true);
    }
}

} // namespace

// ---------------------------------------------------------------- feedback context

Clean3dFeedbackContext::~Clean3dFeedbackContext() = default;
Feedback* Clean3dFeedbackContext::CreateFeedback() const { return new Clean3dFeedback(); }
FeedbackContext* Clean3dFeedbackContext::Copy() const { return new Clean3dFeedbackContext(); }

// ---------------------------------------------------------------- the command

CmdClean::CmdClean(int iterations, bool visibleAsWhole, bool atomLevel, bool perceiveAromaticity, bool regenerateHydrogens)
    : iterations_(iterations), visibleAsWhole_(visibleAsWhole), atomLevel_(atomLevel),
      perceiveAromaticity_(perceiveAromaticity), regenerateHydrogens_(regenerateHydrogens)
{
}

// The context has a single owner, so the copy gets a context of its own, or none when the source
// has none.
CmdClean::CmdClean(const CmdClean& other)
    : Command(other), iterations_(other.iterations_), visibleAsWhole_(other.visibleAsWhole_), atomLevel_(other.atomLevel_),
      perceiveAromaticity_(other.perceiveAromaticity_), regenerateHydrogens_(other.regenerateHydrogens_),
      context_(other.context_ ? other.context_->Copy() : nullptr)
{
}

CmdClean& CmdClean::operator=(const CmdClean& other)
{
    iterations_ = other.iterations_;
    visibleAsWhole_ = other.visibleAsWhole_;
    atomLevel_ = other.atomLevel_;
    perceiveAromaticity_ = other.perceiveAromaticity_;
    regenerateHydrogens_ = other.regenerateHydrogens_;
    return *this;
}

CmdClean::~CmdClean() = default;

Command* CmdClean::Create(const char*) { return new CmdClean(); }
Command* CmdClean::Copy() const { return new CmdClean(*this); }
CString CmdClean::GetName() const { return "Clean"; }
Command::HowBadly CmdClean::WantsCheckpoint() const { return HowBadly(1); }
int CmdClean::GetWaitThreshold() const { return 500; }

void CmdClean::AttachFeedbackContext(const FeedbackContext* context)
{
    // The copy is made before reset drops the old context, so passing in the context this command
    // already holds works.
    context_.reset(context ? context->Copy() : nullptr);
}

bool CmdClean::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, INT_MAX, 0)) return false;
    return root->CheckTypeExists(Atom::classType, 1, INT_MAX, 0) || root->CheckTypeExists(Bond::classType, 1, INT_MAX, 0);
}

// Counts the selected atoms, or the root's atoms when none is selected. The comparison is strict:
// with the threshold of 500, 500 atoms show no wait cursor and 501 do.
bool CmdClean::DisplayWaitCursor(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, 0, true);
    int count = selected.GetSize();
    if (count == 0) count = root->GetObjectCount(Atom::classType, 1);
    return count > GetWaitThreshold();
}

void CmdClean::CleanIt(Clean3d& clean, bool prePass, Feedback* feedback)
{
    if (prePass) {
        clean.SetNumberOfIterations(kPrePassIterations);
        clean.SetDoNonbondEnergy(false);
        clean.SetDoTorsionEnergy(false);
        clean.Clean(feedback);
    }
    // Also tested when there was no pre-pass, so a pending interrupt keeps the full run from
    // starting.
    if (Interrupted(feedback)) return;
    clean.SetNumberOfIterations(iterations_);
    clean.SetDoNonbondEnergy(true);
    clean.SetDoTorsionEnergy(true);
    clean.Clean(feedback);
}

// Non-bonded terms stay off through all the rounds; only the torsion term alternates, 50
// iterations without it and 50 with it. An interrupt is noticed once a round, after both runs, and
// also skips the full run.
void CmdClean::CleanItAgain(Clean3d& clean, Feedback* feedback)
{
    clean.SetNumberOfIterations(kPrePassIterations);
    clean.SetDoNonbondEnergy(false);
    for (int round = 0; round < kAgainRounds; ++round) {
        clean.SetDoTorsionEnergy(false);
        clean.Clean(feedback);
        clean.SetDoTorsionEnergy(true);
        clean.Clean(feedback);
        if (Interrupted(feedback)) return;
    }
    clean.SetNumberOfIterations(iterations_);
    clean.SetDoNonbondEnergy(true);
    clean.SetDoTorsionEnergy(true);
    clean.Clean(feedback);
}

// Gives false only when there is no tree root or no atom to work on; an interrupted clean-up still
// gives true.
bool CmdClean::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms;
    if (visibleAsWhole_)
        root->GetVisibleSet(atoms, Atom::classType, 0, false);
    else
        root->GetApplicableObjects(atoms, Atom::classType, false);
    if (atoms.GetSize() < 1) return false;

    // Many atoms lead to the same molecule, and the sets keep it once. A molecule counts as
    // selected as soon as one of its gathered atoms is.
    SetCollection allMolecules(47, 50), selectedMolecules(47, 50);
    bool anySelected = false;
    const FilterType moleculeFilter(Molecule::classType, Filter::Pass);
    for (Object* o : atoms) {
        if (!o) continue;
        auto* molecule = ModelCast<Molecule>(o->FindAncestor(moleculeFilter));
        if (!molecule) continue;
        allMolecules.Add(molecule);
        if (static_cast<TreeNode*>(o)->IsSelected()) {
            selectedMolecules.Add(molecule);
            anySelected = true;
        }
    }
    std::vector<Molecule*> molecules;
    for (int i = 0; i < allMolecules.GetSize(); ++i) molecules.push_back(static_cast<Molecule*>(allMolecules.GetAt(i)));

    bool prePass = false;
    for (Molecule* molecule : molecules) {
        // With a selection, molecules without a selected atom are not prepared; the joint run
        // below still includes them.
        if (anySelected && !selectedMolecules.Contains(molecule)) continue;
        // The joint run has a single schedule, so one molecule with no stored energy or with a
        // recorded error brings the pre-pass for all of them.
        if (!molecule->HasProperty(Clean3d::kEnergyProperty) || molecule->HasProperty(Clean3d::kErrorProperty)) prePass = true;
        Prepare(molecule, perceiveAromaticity_, regenerateHydrogens_);
    }

    CleanAtoms clean;
    clean.SetUseAllHydrogens(!regenerateHydrogens_);
    std::unique_ptr<Feedback> feedback(context_ ? context_->CreateFeedback() : nullptr);
    if (feedback) feedback->Start(iterations_);

    if (visibleAsWhole_) {
        // The fixed collection is a subset of what is cleaned and stays empty without a selection.
        // With 3 of a molecule's 20 visible atoms selected, atom level fixes the other 17, while
        // molecule level fixes none of them.
        OrdCollection toClean, fixed;
        for (Molecule* molecule : molecules) {
            if (atomLevel_) {
                const FilterType atomType(Atom::classType, Filter::Pass);
                const FilterVisible visible(false, Filter::Pass, &atomType);
                DescendentIterator it(molecule, visible);
                while (Object* a = it.GetNext()) {
                    toClean.Add(a);
                    if (anySelected && !static_cast<TreeNode*>(a)->IsSelected()) fixed.Add(a);
                }
            } else {
                toClean.Add(molecule);
                if (anySelected && !selectedMolecules.Contains(molecule)) fixed.Add(molecule);
            }
        }
        clean.SetApplyTo(toClean, &fixed);
        CleanIt(clean, prePass, feedback.get());
    } else {
        for (Molecule* molecule : molecules) {
            const bool cleaned = molecule->HasProperty(Clean3d::kEnergyProperty);
            long error = 0;
            // No stored energy asks for the pre-pass. A recorded error does too, and its value
            // picks the schedule: 3 leads to CleanItAgain, while 0 or an unreadable value, turned
            // into -1, leads to CleanIt with the pre-pass. Energy without an error goes straight
            // to the full run.
            bool ownPrePass = !cleaned;
            if (cleaned && molecule->HasProperty(Clean3d::kErrorProperty)) {
                ownPrePass = true;
                if (!molecule->GetProperty(Clean3d::kErrorProperty, error)) error = -1;
            }
            if (atomLevel_) {
                OrdCollection toClean, fixed;
                for (Atom* a : Descendants<Atom>(molecule)) {
                    toClean.Add(a);
                    if (anySelected && !a->IsSelected()) fixed.Add(a);
                }
                clean.SetApplyTo(toClean, &fixed);
            } else {
                clean.SetApplyTo(molecule);
            }
            if (error > 0)
                CleanItAgain(clean, feedback.get());
            else
                CleanIt(clean, ownPrePass, feedback.get());
            // Molecules not reached yet are left without minimisation.
            if (Interrupted(feedback.get())) break;
        }
    }
    if (feedback) feedback->Finished();
    feedback.reset();

    // The chains are listed first, so the walk is over before prediction touches them. Every chain
    // under the root is covered, not just those of the cleaned molecules, and an interrupt does
    // not skip this step.
    OrdCollection chains;
    DescendentIterator it(root, AminoAcidChain::classType);
    while (Object* o = it.GetNext()) chains.Add(o);
    for (Object* o : chains) {
        SecondaryPredict predict;
        predict.Predict(static_cast<AminoAcidChain*>(o));
        o->ReapplyColorScheme();
    }
    return true;
}

} // namespace Veltrane_Commands
