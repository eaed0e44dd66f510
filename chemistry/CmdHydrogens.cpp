/*
 * Adds, removes, shows or hides hydrogens on 3D atoms. Do fixes the random seed, takes the
 * selected atoms or those of the visible molecules, and hands the list to one handler chosen by
 * the operation. The handlers that add share one per-atom call and are followed by a renaming of
 * the chains' hydrogens. The update hint is gathered along the way, so it is complete only after
 * Do.
 */
#include "chemistry/CmdHydrogens.h"

#include <climits>
#include <memory>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/utils/Random.h"

namespace Veltrane_Commands {

using namespace Veltrane;

namespace {

// Put on each heavy atom that AddHydrogens visits, even when none is added, and taken off again by
// RemoveHydrogens.
constexpr const char* kHasHydrogensProperty = "__H__";
constexpr const char* kHeteroProperty = "__HET__";
constexpr const char* kHeteroGroup = "Hetatm";
constexpr int kHydrogen = 1;
constexpr int kCarbon = 6;

// Read when a command is constructed, so a change reaches later commands only. Zero leaves the
// choice to Do.
unsigned g_defaultSeed = 0;

// The generator is made on first use and starts from a fixed 1, not from the clock; commands
// without a seed of their own draw from it in turn.
RandomInteger& SeedSequence()
{
    static std::unique_ptr<RandomInteger> generator = std::make_unique<RandomInteger>(1u);
    return *generator;
}

bool IsHydrogenAtom(const Object* o) { return o && o->IsA(ClassTypes::Atom) && static_cast<const Atom*>(o)->IsHydrogen(); }
bool IsCarbon(const Atom* a) { return a->GetElementType() == kCarbon; }

// The 3D atoms of the visible molecules, molecule by molecule in tree order.
void AtomsOfVisibleMolecules(TreeRoot* root, OrdCollection& out)
{
    // Visibility is asked of the molecule alone, so atoms hidden inside a visible molecule are
    // listed too.
    const FilterType molecules(Molecule::classType, Filter::Pass);
    const FilterVisible visible(false, Filter::Pass, &molecules);
    OrdCollection found;
    DescendentIterator it(root, visible);
    while (Object* o = it.GetNext()) found.Add(o);
    for (Object* molecule : found) {
        DescendentIterator atoms(molecule, Atom3d::classType);
        while (Object* a = atoms.GetNext()) out.Add(a);
    }
}

// Every hydrogen of a molecule's subtree that carries the hetero mark joins its "Hetatm" group.
void FillHeteroGroups(TreeRoot* root)
{
    for (Molecule* molecule : Descendants<Molecule>(root)) {
        NamedCollection* group = nullptr;
        for (NamedCollection* g : Descendants<NamedCollection>(molecule))
            if (g->GetLabel() == kHeteroGroup) {
                group = g;
                break;
            }
        // No group is created here; a molecule without one is passed over.
        if (!group) continue;
        for (Atom* atom : Descendants<Atom>(molecule))
            if (atom->IsHydrogen() && atom->HasProperty(kHeteroProperty)) group->Add(atom);
    }
}

void NameHydrogensOfChains(TreeRoot* root)
{
    for (Molecule* molecule : Descendants<Molecule>(root)) {
        ChildIterator it(molecule, Chain::classType);
        while (Object* o = it.GetNext()) static_cast<Chain*>(o)->NameHydrogens();
    }
}

// What a removal or display change sizes its set by: 1 for a hydrogen, else its hydrogens.
int HydrogenCount(const OrdCollection& atoms)
{
    // An upper estimate: a CH3 whose carbon and hydrogens are all listed counts 3 + 1 + 1 + 1 = 6,
    // yet the set built from them holds 3.
    int n = 0;
    for (Object* o : atoms)
        if (const Atom* a = ModelCast<Atom>(o)) n += a->IsHydrogen() ? 1 : a->GetNumHydrogens();
    return n;
}

} // namespace

CmdHydrogens::CmdHydrogens() : CmdHydrogens(Add, Atom::AllHydrogens) {}

CmdHydrogens::CmdHydrogens(int operation, int hydrogenSet)
    : operation_(operation), hydrogenSet_(hydrogenSet), updateHint_(HintContent), seed_(g_defaultSeed)
{
}

Command* CmdHydrogens::Create(const char* text)
{
    CString word = text ? text : "";
    word.MakeLower();
    int operation = Add, set = Atom::AllHydrogens;
    if (word == "addchiral") operation = AddChiral;
    else if (word == "addpolar") set = Atom::PolarHydrogens;
    else if (word == "show") operation = Show;
    else if (word == "delete") operation = Remove;
    else if (word == "hide") operation = Hide;
    else if (word == "addtoallatoms") operation = AddToAllAtoms;
    return new CmdHydrogens(operation, set);
}

Command* CmdHydrogens::Copy() const { return new CmdHydrogens(*this); }

CString CmdHydrogens::GetName() const
{
    switch (operation_) {
    case Add: case AddChiral: return "Add Hydrogens";
    case Remove: return "Remove Hydrogens";
    case Show: return "Show Hydrogens";
    case Hide: return "Hide Hydrogens";
    default: return "";
    }
}

Command::UpdateHint CmdHydrogens::GetUpdateHint() const { return updateHint_; }
void CmdHydrogens::SetDefaultSeed(unsigned seed) { g_defaultSeed = seed; }
unsigned CmdHydrogens::GetDefaultSeed() { return g_defaultSeed; }

bool CmdHydrogens::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, INT_MAX, 0)) return false;
    switch (operation_) {
    case Add: case AddChiral: return root->CheckTypeExists(Atom3d::classType, 1, INT_MAX, 0);
    case Show: case Hide: {
        const FilterElement hydrogens(kHydrogen, Filter::Pass);
        DescendentIterator it(root, hydrogens);
        // Hide is suitable when a hydrogen is active, Show when one is inactive. The equality
        // covers both: for Show the right side is false, so an inactive hydrogen matches.
        while (Object* o = it.GetNext())
            if (static_cast<TreeNode*>(o)->IsActive() == (operation_ == Hide)) return true;
        return false;
    }
    case Remove: return root->CheckHydrogenExists(0);
    default: return true;
    }
}

bool CmdHydrogens::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // A drawn seed is kept in the command, so doing it again, or doing a copy made afterwards,
    // starts from the same seed.
    if (seed_ == 0) seed_ = SeedSequence().GetNextSeed();
    RandomInteger::SetDefaultSeed(seed_);

    OrdCollection atoms;
    if (operation_ != AddToAllAtoms) root->GetSelectionSet(atoms, Atom3d::classType, 0, false);
    // An empty selection falls back to the visible molecules for adding, removing, showing and
    // hiding alike. AddToSelected is the exception and then works on an empty list.
    if (operation_ == AddToAllAtoms || (atoms.IsEmpty() && operation_ != AddToSelected)) {
        atoms.RemoveAll();
        AtomsOfVisibleMolecules(root, atoms);
    }
    bool result = false;
    switch (operation_) {
    case Add: case AddToAllAtoms: case AddToSelected: result = AddHydrogens(doc, atoms); break;
    case AddChiral: result = AddChiralHydrogens(atoms); break;
    case Remove: return RemoveHydrogens(doc, atoms);
    case Show: return ShowHydrogens(doc, atoms, true);
    case Hide: return ShowHydrogens(doc, atoms, false);
    default: return false;
    }
    NameHydrogensOfChains(root);
    return result;
}

// Callers read the sign of the answer: above zero raises the content hint, below zero the tree
// structure hint, and zero neither.
int CmdHydrogens::UpdateAtomHydrogens(Atom3d* atom, int hydrogenSet)
{
    // New hydrogens take the next IDs of the atom's molecule (the platform's own rule).
    return atom->UpdateHydrogens(hydrogenSet, true, true);
}

bool CmdHydrogens::AddHydrogens(ChemDoc* doc, const OrdCollection& atoms)
{
    TreeRoot* root = doc->GetTreeRoot();
    for (Object* o : atoms) {
        auto* atom = ModelCast<Atom3d>(o);
        if (!atom || atom->IsHydrogen()) continue;
        atom->SetProperty(kHasHydrogensProperty, 1L, 0);
        // Hydrogens that are already there come back first, which also serves atoms that need no
        // new ones. With the polar set, those on carbon are left as they are.
        for (Bond* bond : atom->GetBonds()) {
            Bondable* other = bond->GetOther(atom);
            if (IsHydrogenAtom(other) && !(hydrogenSet_ == Atom::PolarHydrogens && IsCarbon(atom))) other->Activate();
        }
        if (atom->GetNumImplicitHydrogens() <= 0) continue;
        SetCollection before(47, 50);
        // Stays -1 for a visible atom, whose new hydrogens need no further step. For a hidden atom
        // the present hydrogens are noted, so that only the new ones are treated afterwards: with
        // 1 before and 3 now, 2 are.
        int present = -1;
        if (!atom->IsVisible()) {
            atom->GetHydrogens(before);
            present = before.GetSize();
        }
        const int r = UpdateAtomHydrogens(atom, hydrogenSet_);
        if (r > 0) {
            if (present >= 0) {
                OrdCollection now;
                atom->GetHydrogens(now);
                for (Object* h : now)
                    if (present == 0 || !before.Contains(h)) static_cast<TreeNode*>(h)->SetInvisible(false);
            }
            updateHint_ |= HintContent;
        } else if (r < 0) {
            updateHint_ |= HintTreeStructure;
        }
    }
    // A hydrogen bonded to nothing is reached through no heavy atom, so the whole tree is searched
    // for such atoms, whatever the selection.
    const FilterElement hydrogens(kHydrogen, Filter::Pass);
    DescendentIterator it(root, hydrogens);
    while (Object* o = it.GetNext())
        if (auto* h = ModelCast<Atom>(o); h && h->GetNumAttached() < 1) h->Activate();
    doc->SetHideHydrogens(false);
    FillHeteroGroups(root);
    return true;
}

bool CmdHydrogens::AddChiralHydrogens(OrdCollection& atoms)
{
    const FilterElement hydrogens(kHydrogen, Filter::Pass);
    atoms.ApplyFilter(hydrogens, BaseCollection::RemovePassing);
    for (Object* o : atoms) {
        auto* atom = ModelCast<Atom3d>(o);
        if (!atom) continue;
        // Chirality is judged with the hydrogen in place, so it is added on trial and removed
        // again if the carbon proves not chiral. CHFClBr keeps its hydrogen; the middle carbon of
        // isopropanol loses it.
        if (IsCarbon(atom) && atom->GetNumAttached() == 3) {
            const int r = UpdateAtomHydrogens(atom, Atom::AllHydrogens);
            if (r > 0) updateHint_ |= HintContent;
            if (r < 0) updateHint_ |= HintTreeStructure;
            if (r > 0 && atom->GetChirality(true) == Atom::NotChiral) atom->RemoveHydrogens(Atom::AllHydrogens);
        } else if (atom->GetNumAttached() == 4 && atom->GetNumHydrogens() == 1) {
            // Here the hydrogen exists already, so it is only made active and visible, and a
            // display style of 0 is replaced by that of the atom it is bonded to.
            OrdCollection mine;
            atom->GetHydrogens(mine);
            auto* h = ModelCast<Atom>(mine.GetAt(0));
            if (!h) continue;
            if (h->GetDisplayStyle() == 0 && h->GetAttached(0)) h->SetDisplayStyle(h->GetAttached(0)->GetDisplayStyle());
            if (!h->IsActive()) h->Activate();
            if (!h->IsVisible()) {
                h->SetVisible(true);
                updateHint_ |= HintVisibility;
            }
        }
    }
    return true;
}

bool CmdHydrogens::RemoveHydrogens(ChemDoc* doc, const OrdCollection& atoms)
{
    for (Object* o : atoms)
        if (auto* a = ModelCast<Atom>(o); a && !a->IsHydrogen()) a->RemoveProperty(kHasHydrogensProperty);
    // A hydrogen can be reached both by itself and through its heavy atom; the set holds it once,
    // so it is deleted once.
    SetCollection doomed(HydrogenCount(atoms), 50);
    for (Object* o : atoms) {
        auto* atom = ModelCast<Atom>(o);
        if (!atom) continue;
        if (!atom->IsHydrogen()) {
            const bool carbon = IsCarbon(atom);
            if ((carbon && hydrogenSet_ == Atom::PolarHydrogens) || (!carbon && hydrogenSet_ == Atom::CarbonHydrogens)) continue;
            atom->GetHydrogens(doomed);
        } else if (atom->GetNumAttached() == 1) {
            // A hydrogen listed itself is taken only when it has exactly one neighbour. For the
            // full set that is enough; otherwise the partner's element decides, so under the polar
            // set O-H goes and C-H stays.
            if (hydrogenSet_ == Atom::AllHydrogens) {
                doomed.Add(atom);
                continue;
            }
            const Atom* partner = ModelCast<Atom>(atom->GetBond(0)->GetOther(atom));
            if (!partner) continue;
            const bool carbon = IsCarbon(partner);
            if ((carbon && hydrogenSet_ == Atom::CarbonHydrogens) || (!carbon && hydrogenSet_ == Atom::PolarHydrogens))
                doomed.Add(atom);
        }
    }
    bool result = false;
    if (!doomed.IsEmpty()) {
        // The caller's list may still point at the deleted hydrogens, so it must not be read from
        // here on.
        doomed.DeleteObjects();
        updateHint_ |= HintTreeStructure;
        result = true;
    }
    doc->SetHideHydrogens(false);
    return result;
}

bool CmdHydrogens::ShowHydrogens(ChemDoc* doc, const OrdCollection& atoms, bool show)
{
    SetCollection changing(HydrogenCount(atoms), 50);
    auto take = [&](Object* h) {
        auto* node = static_cast<TreeNode*>(h);
        // Hydrogens already in the wanted state are left out, so the result tells whether anything
        // changed. A carbon with 3 hydrogens, 1 of them inactive, adds just 1 for Show.
        if (node->IsActive() != show) changing.Add(h);
    };
    for (Object* o : atoms) {
        auto* atom = ModelCast<Atom>(o);
        if (!atom) continue;
        if (atom->IsHydrogen()) {
            take(atom);
            continue;
        }
        OrdCollection hydrogens;
        atom->GetHydrogens(hydrogens);
        for (Object* h : hydrogens) take(h);
    }
    const bool result = !changing.IsEmpty();
    for (int i = 0; i < changing.GetSize(); ++i) {
        auto* h = static_cast<TreeNode*>(changing.GetAt(i));
        if (show)
            h->Activate();
        else
            h->Deactivate(false);
    }
    // Set even when no hydrogen changed, so the document's flag follows the last request.
    doc->SetHideHydrogens(!show);
    return result;
}

} // namespace Veltrane_Commands
