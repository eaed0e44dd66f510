/*
 * Changes bond types and formal charges of the selection, then brings the dependent data up to
 * date. The bond command either retypes selected bonds or joins exactly two selected atoms,
 * merging their molecules first when they differ; both routes feed the same lists of changed bonds
 * and molecules for ring perception and hydrogen updates. The charge command works out and checks
 * the new charges in one pass and applies them in a second. Both keep object handles across
 * hydrogen updates, as these can delete atoms.
 */
#include "editing/CmdChangeBondType.h"

#include <limits>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/Guards.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/common/Color.h"
#include "platform/common/Rational.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Base;
using Veltrane::Bond;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;

namespace {

// Used as the upper limit of a count, where it means no limit.
constexpr int AnyCount = std::numeric_limits<int32_t>::max();

Object* NearestAncestor(const Object* object, uint16_t type)
{
    return object->FindAncestor(Veltrane::FilterType(type, Veltrane::Filter::Pass));
}

// The cast relies on the type filter letting only molecules through; an object outside any
// molecule gives null.
Molecule* MoleculeOf(const Object* object) { return static_cast<Molecule*>(NearestAncestor(object, Molecule::classType)); }

// The symmetry map of the one cell both atoms lie in, when that map is enabled.
Veltrane::SymmetryMap* SharedSymmetryMap(const Atom3d* a, const Atom3d* b)
{
    auto* cellA = static_cast<Veltrane::Cell3d*>(NearestAncestor(a, Veltrane::Cell3d::classType));
    auto* cellB = static_cast<Veltrane::Cell3d*>(NearestAncestor(b, Veltrane::Cell3d::classType));
    // Two atoms that are both outside a cell also give null, because cellA is tested before the
    // comparison.
    if (!cellA || cellA != cellB || !cellA->IsSymmetryMapEnabled()) return nullptr;
    return cellA->GetSymmetryMap();
}

// One past the node's last chain child; 0 when it has none, -1 for no node.
int ChainInsertPosition(TreeNode* node)
{
    if (!node) return -1;
    // The cache is refreshed before the children are indexed. For the children chain, atom, chain
    // the result is 3; for chain, chain, atom it is 2.
    node->UpdateChildrenCache();
    int position = 0;
    for (int i = 0; i < node->GetNumChildren(); ++i)
        if (TreeNode* child = node->GetChild(i); child && child->IsA(Veltrane::Chain::classType)) position = i + 1;
    return position;
}

// Returns a separate list so that callers can give the children new parents while looping, without
// disturbing a live iterator.
std::vector<TreeNode*> ChildrenOf(TreeNode* node, uint16_t type)
{
    std::vector<TreeNode*> out;
    Veltrane::ChildIterator it(node, type);
    while (Object* o = it.GetNext()) out.push_back(static_cast<TreeNode*>(o));
    return out;
}

// Wraps the chainless molecule into a new chain (its residues as they are, its loose atoms in
// one new residue), lays each bond under its atoms' nearest common ancestor, and places the
// chain after the target's last chain.
void WrapIntoChain(Molecule* molecule, Molecule* target)
{
    auto* chain = new Veltrane::Chain(molecule);
    // The chain starts out inside the source molecule, and the units move under it there. Only the
    // finished chain is moved to the target.
    for (TreeNode* unit : ChildrenOf(molecule, Veltrane::SubUnit::classType)) unit->SetParent(chain);
    const std::vector<TreeNode*> loose = ChildrenOf(molecule, Veltrane::Bondable::classType);
    // The extra residue is made only when there are loose atoms, so no empty one is left behind.
    if (!loose.empty()) {
        auto* residue = new Veltrane::Residue(chain);
        for (TreeNode* atom : loose) atom->SetParent(residue);
    }
    // The bonds are listed before any of them moves, since SetParent changes the tree being
    // walked.
    std::vector<Bond*> bonds;
    for (Bond* bond : detail::Descendants<Bond>(molecule)) bonds.push_back(bond);
    for (Bond* bond : bonds) {
        // The search climbs past bondable objects, so a bond is never placed under an atom. A bond
        // within one residue ends up under that residue, and one between two residues of the chain
        // under the chain. Without a common ancestor the bond stays where it is.
        auto* common = ModelCast<TreeNode>(Object::FindCommonAncestor(bond->GetAtom(0), bond->GetAtom(1)));
        while (common && common->IsA(Veltrane::Bondable::classType)) common = common->GetParent();
        if (common && common != bond->GetParent()) bond->SetParent(common);
    }
    // The source molecule itself survives this step; the caller then merges what is left of it and
    // deletes it.
    chain->SetParentAt(target, ChainInsertPosition(target));
}

// Moves every child of `source` into `target` and deletes `source`.
void MergeMolecules(Molecule* source, Molecule* target)
{
    source->UpdateChildrenCache();
    // Each move takes the first child out of the source, so index 0 is always the next one. The
    // cache must be refreshed each round, or the count and the child would be out of date.
    while (source->GetNumChildren() > 0) {
        source->GetChild(0)->SetParent(target);
        source->UpdateChildrenCache();
    }
    // The caller's pointer to the source is invalid from here on; Do continues with the target
    // only.
    delete source;
}

// The next type of the cycle single, amide, delocalised, single.
int NextInCycle(int type)
{
    switch (type) {
    case Bond::Single: return Bond::Amide;
    case Bond::Amide: return Bond::Delocalized;
    // The default covers the delocalised type and also those outside the cycle, such as double or
    // triple, which start again at single.
    default: return Bond::Single;
    }
}

} // namespace

// ================================================================ CmdChangeBondType

CmdChangeBondType::CmdChangeBondType() : bondType_(0) {}

CmdChangeBondType::CmdChangeBondType(int bondType) : bondType_(bondType) {}

CmdChangeBondType::CmdChangeBondType(const CmdChangeBondType& other) : CmdSketch(other), bondType_(other.bondType_) {}

CmdChangeBondType::~CmdChangeBondType() = default;

CmdChangeBondType& CmdChangeBondType::operator=(const CmdChangeBondType& other)
{
    CmdSketch::operator=(other);
    bondType_ = other.bondType_;
    return *this;
}

Command* CmdChangeBondType::Copy() const { return new CmdChangeBondType(*this); }

CString CmdChangeBondType::GetName() const { return "Change Bond Type"; }

bool CmdChangeBondType::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, AnyCount, 0)) return false;
    // The two tests mirror the two routes in Do: at least one bond, or exactly two atoms.
    return root->CheckTypeSelected(Bond::classType, 0) || root->CheckTypeSelected(Atom::classType, 2, 2, 0);
}

// A type that is no bond type (0, the cycle, aside) changes nothing and fails.
bool CmdChangeBondType::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root || (bondType_ != 0 && !Bond::IsBondType(bondType_))) return false;
    std::vector<Molecule*> molecules;
    std::unordered_set<const Molecule*> inMolecules;
    auto addMolecule = [&](Molecule* m) {
        // The set filters out repeats while the vector keeps the order, so rings are perceived
        // once per molecule even when several of its bonds change. Null, for an object outside any
        // molecule, is ignored.
        if (m && inMolecules.insert(m).second) molecules.push_back(m);
    };
    std::vector<Bond*> changed;

    OrdCollection atoms, selectedBonds;
    root->GetSelectionSet(atoms, Atom3d::classType, 0, true);
    root->GetSelectionSet(selectedBonds, Bond::classType, 0, true);
    std::vector<Bond*> bonds;
    for (Object* o : selectedBonds)
        if (auto* bond = ModelCast<Bond>(o);
            bond && ModelCast<Atom3d>(bond->GetAtom(0)) && ModelCast<Atom3d>(bond->GetAtom(1)))
            bonds.push_back(bond);

    bool result = true;
    // Bonds take precedence: two selected atoms together with a usable bond go to the other
    // branch, and no new bond is made.
    if (atoms.GetSize() == 2 && bonds.empty()) {
        auto* a = static_cast<Atom3d*>(atoms.GetAt(0));
        auto* b = static_cast<Atom3d*>(atoms.GetAt(1));
        // The guard lives until the end of this block, so it spans both the merge and the making
        // of the bond. It must be set up before the atoms start to move.
        const detail::EventsHeldBack<Veltrane::SymmetryMap> heldBack(SharedSymmetryMap(a, b));
        Molecule* ma = MoleculeOf(a);
        Molecule* mb = MoleculeOf(b);
        Molecule* survivor = ma;
        // Atoms outside any molecule are only bonded: there is nothing to merge.
        if (ma && mb && ma != mb) {
            const bool chainsA = ma->GetNumDescendents(Veltrane::Chain::classType) > 0;
            const bool chainsB = mb->GetNumDescendents(Veltrane::Chain::classType) > 0;
            Molecule* source = ma;
            Molecule* target = mb;
            // If just one side has chains, that side becomes the target and the other is wrapped
            // into a chain first. With chains only in a's molecule, b's molecule is the source. If
            // both or neither have chains, a's molecule goes into b's unwrapped.
            if (chainsA != chainsB) {
                source = chainsA ? mb : ma;
                target = chainsA ? ma : mb;
                WrapIntoChain(source, target);
            }
            MergeMolecules(source, target);
            // One of ma and mb has just been deleted, so later steps must use survivor. The atoms
            // a and b were only moved and stay valid.
            survivor = target;
        }
        Bond* bond = a->MakeBond(b, bondType_, true);
        if (!bond) return false;
        changed.push_back(bond);
        addMolecule(survivor);
    } else {
        // Reached, for example, with one or three atoms and no usable bond selected.
        if (bonds.empty()) return false;
        for (Bond* bond : bonds) {
            auto* a = static_cast<Atom*>(bond->GetAtom(0));
            auto* b = static_cast<Atom*>(bond->GetAtom(1));
            // Bonds to hydrogen keep their type. If nothing else was selected, the run still
            // succeeds without a change.
            if (a->GetAtomicNumber() == 1 || b->GetAtomicNumber() == 1) continue;
            // The cycle, type 0, clears the donated lone pairs as well; only an explicit triple
            // bond leaves them alone.
            if (bondType_ != Bond::Triple) {
                a->ClearDonatedLonePairs();
                b->ClearDonatedLonePairs();
            }
            addMolecule(MoleculeOf(bond));
            changed.push_back(bond);
        }
        // In cycle mode each bond advances from its own type, so in one run a single bond becomes
        // amide while a delocalised one becomes single.
        for (Bond* bond : changed) bond->SetBondType(bondType_ != 0 ? bondType_ : NextInCycle(bond->GetBondType()));
    }

    // This comes after the merge and the type changes, so that the perception sees the final
    // bonds.
    for (Molecule* molecule : molecules) {
        Veltrane::RingPerception perception(molecule);
        perception.SetApplyPerception(true);
        perception.SetApplyAromaticity(false);
        perception.Perceive();
    }
    if (doc->GetUpdateHydrogens()) {
        // Regenerating hydrogens deletes only hydrogens, never a bond between two heavy atoms;
        // the handles guard the ends all the same.
        std::vector<uint32_t> ends;
        // An atom shared by two changed bonds is listed twice and simply updated twice.
        for (Bond* bond : changed) {
            ends.push_back(bond->GetAtom(0)->GetOID());
            ends.push_back(bond->GetAtom(1)->GetOID());
        }
        for (uint32_t handle : ends)
            if (auto* atom = ModelCast<Atom>(Base::GetObjectA(handle))) UpdateHydrogens(atom, true, true);
    }
    return result;
}

// ================================================================ CmdChangeFormalCharge

CmdChangeFormalCharge::CmdChangeFormalCharge() : numerator_(0), denominator_(1), absolute_(false) {}

// A whole, relative charge: 1 adds one to each atom and -1 takes one away, but 0 sets the charge
// to zero, as Do treats a zero numerator as absolute.
CmdChangeFormalCharge::CmdChangeFormalCharge(int charge) : numerator_(charge), denominator_(1), absolute_(false) {}

// Accepts a zero denominator, which Do rejects before it builds the fraction.
CmdChangeFormalCharge::CmdChangeFormalCharge(int numerator, int denominator, bool absolute)
    : numerator_(numerator), denominator_(denominator), absolute_(absolute)
{
}

CmdChangeFormalCharge::CmdChangeFormalCharge(const CmdChangeFormalCharge& other)
    : CmdSketch(other), numerator_(other.numerator_), denominator_(other.denominator_), absolute_(other.absolute_)
{
}

CmdChangeFormalCharge::~CmdChangeFormalCharge() = default;

CmdChangeFormalCharge& CmdChangeFormalCharge::operator=(const CmdChangeFormalCharge& other)
{
    CmdSketch::operator=(other);
    numerator_ = other.numerator_;
    denominator_ = other.denominator_;
    absolute_ = other.absolute_;
    return *this;
}

Command* CmdChangeFormalCharge::Copy() const { return new CmdChangeFormalCharge(*this); }

CString CmdChangeFormalCharge::GetName() const { return "Change Formal Charge"; }

bool CmdChangeFormalCharge::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, AnyCount, 0)) return false;
    return root->CheckTypeSelected(Atom3d::classType, 0);
}

bool CmdChangeFormalCharge::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root || denominator_ == 0) return false;
    const Common::Rational value(numerator_, denominator_);
    // With the value 1/2 and an atom at +1, relative mode gives 3/2 and absolute mode gives 1/2. A
    // zero numerator always means a reset to neutral, since adding zero would do nothing.
    const bool relative = numerator_ != 0 && !absolute_;

    OrdCollection selection;
    root->GetSelectionSet(selection, Atom::classType, 0, false);
    struct Target {
        uint32_t handle;
        Common::Rational charge;
    };
    // Holds handles instead of pointers, together with charges computed from the state before the
    // run, so the updates of one atom cannot alter the charge planned for another.
    std::vector<Target> targets;
    for (Object* o : selection)
        if (auto* atom = ModelCast<Atom>(o)) {
            const Common::Rational charge = relative ? atom->GetFormalChargeRational() + value : value;
            // A charge the atom cannot hold fails the run before anything changes.
            if (!Atom::IsValidFormalCharge(charge)) return false;
            targets.push_back({atom->GetOID(), charge});
        }

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    const Common::Color green(0.0, 1.0, 0.0, 1.0);
    for (const Target& target : targets) {
        // An atom removed meanwhile (a selected hydrogen of an earlier atom) is passed over.
        auto* atom = ModelCast<Atom>(Base::GetObjectA(target.handle));
        if (!atom) continue;
        UpdateHydrogenInfo(atom, hasHydrogens, shown);
        // The atom is looked up again because the call above may have removed it.
        atom = ModelCast<Atom>(Base::GetObjectA(target.handle));
        if (!atom) continue;
        // Only the charge is skipped when it already matches; the label, hybridization and
        // hydrogens are still refreshed.
        if (!(atom->GetFormalChargeRational() == target.charge)) atom->SetFormalCharge(target.charge);
        Veltrane::AnnotationProperty::Create(atom, Atom::GetFormalChargePropertyName(), green, false);
        atom->SetHybridization(Atom::HybridizationPerceive);
        // The hydrogens come last, after the new charge and the reset hybridization are in place.
        UpdateHydrogens(atom, hasHydrogens, shown);
    }
    // An empty selection also counts as success.
    return true;
}

} // namespace Veltrane_Commands
