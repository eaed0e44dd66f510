/*
 * Grows structure from existing atoms or bonds: a single atom, a chain or a ring. The chain and
 * ring commands first delete what the step before built, which the caller passes in as the
 * previous atoms and bonds, then build afresh, fuse the result to the start object or put it in a
 * new molecule, number the new atoms and refresh hydrogens. Merging takes over a later step's
 * inputs, so that one command can stand for a run of interactive steps. Inputs are held as OIVs
 * and resolved against the tree root in each run; results are held as handles, because hydrogen
 * updates and later edits may delete the objects.
 */
#include "editing/CmdSprout.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Base;
using Veltrane::Bond;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;

namespace {

// The single-bond length the chain and ring builders are given.
constexpr double SproutBondLength = 1.54;

// Handles of a run's created objects (0 for a null entry), and the live objects back.
std::vector<uint32_t> HandlesOf(const OrdCollection& objects)
{
    std::vector<uint32_t> handles;
    handles.reserve(size_t(objects.GetSize()));
    // A null entry still takes a slot, so each handle has the same index as its object.
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* o = objects.GetAt(i);
        handles.push_back(o ? o->GetOID() : 0);
    }
    return handles;
}

void ResolveHandles(const std::vector<uint32_t>& handles, OrdCollection& out)
{
    // The caller's collection is emptied first. Each handle is looked up anew, and a handle of 0
    // is passed on as null without a lookup.
    out.RemoveAll();
    for (uint32_t h : handles) out.Add(h ? ModelCast<Object>(Base::GetObjectA(h)) : nullptr);
}

// Deletes `container` when it still exists, is not the tree root and has no child left.
void DeleteIfEmpty(uint32_t container)
{
    // Takes a handle rather than a pointer because the container may itself have gone in the
    // deletions before this call; 0 means there is none.
    auto* node = container ? ModelCast<TreeNode>(Base::GetObjectA(container)) : nullptr;
    if (!node || node->IsA(TreeRoot::classType)) return;
    // The children were deleted just before this, so the cache is brought up to date before the
    // count is trusted to decide a deletion.
    node->UpdateChildrenCache();
    if (node->GetNumChildren() == 0) delete node;
}

// A new molecule that a failed build left empty goes again.
void DropIfEmpty(Veltrane::Molecule* molecule, const OrdCollection& created)
{
    // Judges by the list of created atoms, not by the molecule's children, so it must run straight
    // after the builder and before anything is taken out of that list.
    if (molecule && created.IsEmpty()) delete molecule;
}

// The number that new atom IDs continue from: when the molecule of `object` counts 5 atoms, the
// first new atom gets ID 6. Callers read it before they build, or the new atoms would be counted
// too.
int MoleculeAtomCount(const Object* object)
{
    return Veltrane::AtomUtils::GetMoleculeAtomCount(Veltrane::AtomUtils::FindParentMolecule(object));
}

} // namespace

// ================================================================ CmdSproutAtom

CmdSproutAtom::CmdSproutAtom() : element_("C"), bondType_(0) {}

CmdSproutAtom::CmdSproutAtom(Atom3d* fromAtom, const CString& element, long bondType)
    : fromAtom_(fromAtom), element_(element), bondType_(int32_t(bondType))
{
}

// The base is default constructed, so a copy starts with a fresh update hint while the inputs
// carry over.
CmdSproutAtom::CmdSproutAtom(const CmdSproutAtom& other)
    : CmdSketch(), fromAtom_(other.fromAtom_), element_(other.element_), bondType_(other.bondType_)
{
}

CmdSproutAtom::~CmdSproutAtom() = default;

CmdSproutAtom& CmdSproutAtom::operator=(const CmdSproutAtom& other)
{
    // The base assignment changes nothing in the target, whose update hint therefore survives.
    CmdSketch::operator=(other);
    fromAtom_ = other.fromAtom_;
    element_ = other.element_;
    bondType_ = other.bondType_;
    return *this;
}

Command::UpdateHint CmdSproutAtom::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdSproutAtom::Copy() const { return new CmdSproutAtom(*this); }

CString CmdSproutAtom::GetName() const { return "Sprout Atom"; }

// An atom at full valence (or an unknown element or bond type) sprouts nothing: the atom grown
// from is selected instead and the run still succeeds.
bool CmdSproutAtom::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // The selection is cleared before the start atom is resolved, so a run that fails on a missing
    // atom still leaves everything deselected.
    root->UnSelect(true);
    auto* from = ModelCast<Atom3d>(fromAtom_.GetObjectA(root));
    if (!from) return false;

    bool hasHydrogens = doc->GetUpdateHydrogens();
    // With automatic hydrogens on, both flags start true and UpdateHydrogenInfo returns at once.
    // With them off, the flags come from the start atom, read before the sprouting changes its
    // neighbours.
    bool shown = hasHydrogens;
    UpdateHydrogenInfo(from, hasHydrogens, shown);
    Atom3d* created = from->SproutAtom(element_, bondType_, hasHydrogens, true);
    Atom3d* selected = created ? created : from;
    selected->Select(true);
    UpdateHydrogens(selected, hasHydrogens, shown);
    return true;
}

// ================================================================ CmdSproutChain

IMPLEMENT_DYNAMIC(CmdSproutChain, Command)

CmdSproutChain::CmdSproutChain()
    : chainFlag_(false), alignToView_(false), atomCount_(0), displayStyle_(0)
{
}

CmdSproutChain::CmdSproutChain(Object* fromObject, OrdCollection& previousAtoms, const Point3d& start, const Point3d& end,
                               int atomCount, int chainFlag, int displayStyle, int alignToView)
    : fromObject_(fromObject), chainFlag_(chainFlag != 0), alignToView_(alignToView != 0), start_(start), end_(end),
      atomCount_(atomCount), displayStyle_(displayStyle)
{
    // The atoms are recorded for lookup in a later run, so they need not outlive this call's
    // collection.
    for (int i = 0; i < previousAtoms.GetSize(); ++i) previousAtoms_.Add(previousAtoms.GetAt(i));
}

CmdSproutChain::CmdSproutChain(const CmdSproutChain& other)
    : CmdSketch(), fromObject_(other.fromObject_), previousAtoms_(other.previousAtoms_), chainFlag_(other.chainFlag_),
      alignToView_(other.alignToView_), start_(other.start_), end_(other.end_), atomCount_(other.atomCount_),
      createdAtoms_(other.createdAtoms_), displayStyle_(other.displayStyle_)
{
}

CmdSproutChain::~CmdSproutChain() = default;

CmdSproutChain& CmdSproutChain::operator=(const CmdSproutChain& other)
{
    CmdSketch::operator=(other);
    fromObject_ = other.fromObject_;
    previousAtoms_ = other.previousAtoms_;
    chainFlag_ = other.chainFlag_;
    alignToView_ = other.alignToView_;
    start_ = other.start_;
    end_ = other.end_;
    atomCount_ = other.atomCount_;
    createdAtoms_ = other.createdAtoms_;
    displayStyle_ = other.displayStyle_;
    return *this;
}

Command::UpdateHint CmdSproutChain::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command::HowBadly CmdSproutChain::WantsCheckpoint() const { return CheckpointInteractive; }

bool CmdSproutChain::CanMerge(const Command* other) const
{
    // A null command is refused here, which lets Merge rely on this one test for both null and
    // type.
    return other && other->IsKindOf(RUNTIME_CLASS(CmdSproutChain));
}

bool CmdSproutChain::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    // The cast holds because CanMerge has just checked the runtime class.
    const auto& later = static_cast<const CmdSproutChain&>(*other);
    fromObject_ = later.fromObject_;
    previousAtoms_ = later.previousAtoms_;
    start_ = later.start_;
    end_ = later.end_;
    atomCount_ = later.atomCount_;
    chainFlag_ = later.chainFlag_;
    alignToView_ = later.alignToView_;
    displayStyle_ = later.displayStyle_;
    return true;
}

Command* CmdSproutChain::Copy() const { return new CmdSproutChain(*this); }

CString CmdSproutChain::GetName() const { return "Sprout Chain"; }

void CmdSproutChain::GetCreatedAtoms(OrdCollection& atoms) const { ResolveHandles(createdAtoms_, atoms); }

// Removes the previous chain, then builds the new one in one of three ways: fused to the start
// atom without a drawn direction, fused by its first atom along the drawn line, or free in a new
// molecule. Numbering, style and hydrogens come last and are common to all three. Once there is a
// root the run succeeds, even when nothing was created; a start object that is not a 3D atom gets
// no chain.
bool CmdSproutChain::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    root->UnSelect(true);
    // Every run starts afresh: atoms of an earlier run are never touched again.
    createdAtoms_.clear();

    // The chain of the step before goes, with its hydrogens and an emptied container.
    OrdCollection doomed;
    // Kept as a handle because the parent is needed only after the deletions. Each pass overwrites
    // it, so the last atom found decides unless the common ancestor below replaces it.
    uint32_t container = 0;
    for (int i = 0; i < previousAtoms_.GetSize(); ++i) {
        Object* o = Veltrane::GetObjectFromOIVArray(root, previousAtoms_, i);
        if (!o) continue;
        // Hydrogens that a run generates are not in its list of created atoms. Left behind, they
        // would keep the container from becoming empty.
        if (auto* atom = ModelCast<Atom3d>(o)) atom->RemoveHydrogens(Atom::AllHydrogens);
        doomed.Add(o);
        container = o->GetParent() ? o->GetParent()->GetOID() : 0;
    }
    if (previousAtoms_.GetSize() >= 2) {
        // Must be asked while the atoms still exist; after DeleteObjects there is nothing left to
        // compare. With fewer than two previous atoms, the parent noted in the loop is used.
        Object* common = doomed.FindCommonAncestor();
        container = common ? common->GetOID() : 0;
    }
    doomed.DeleteObjects();
    DeleteIfEmpty(container);
    // The recorded atoms are gone now, so a further run of this command has no earlier chain to
    // remove.
    previousAtoms_.RemoveAll();

    const bool updateHydrogens = doc->GetUpdateHydrogens();
    int number = 0;
    OrdCollection created, bonds;
    // Looked up after the deletions, so that an object removed with the previous chain is not
    // picked up as the start.
    Object* from = fromObject_.GetObjectA(root);
    if (from) {
        number = MoleculeAtomCount(from);
        if (auto* atom = ModelCast<Atom3d>(from)) {
            // The chain is built under the start atom's own parent, so the fused result lies in
            // one container.
            Atom3d::CreateChain(atom->GetParent(), atomCount_, SproutBondLength, start_, end_, chainFlag_, created, bonds);
            // A hydrogen grown from becomes carbon; with automatic hydrogens that carbon gets its
            // own hydrogens too, rather than staying short of its valence.
            const bool wasHydrogen = atom->GetElementType() == 1;
            if (wasHydrogen) {
                if (Veltrane::ElementFactory* table = Veltrane::ElementFactory::GetElementFactory())
                    atom->ChangeElement(table->GetElementSymbol(6));
            }
            // Both points exactly at the origin mean that no line was given, and FuseChain is left
            // to place the chain. Any other pair of points has already placed it, and only its
            // first atom has to be joined.
            if (start_ == Point3d::origin && end_ == Point3d::origin) {
                atom->FuseChain(created, 0.0f, 0, false);
                if (wasHydrogen && updateHydrogens) atom->UpdateHydrogens(Atom::AllHydrogens, true, true);
            } else if (!created.IsEmpty()) {
                // Counted before the removal, since the count decides whether hydrogens are put
                // back. For a methane carbon it is 4: all four go, the chain is fused, and
                // regeneration then fills the valence that the new bond leaves. A bare atom stays
                // bare unless it was a hydrogen and automatic hydrogens are on.
                const int hydrogens = atom->GetNumHydrogens();
                if (hydrogens > 0) atom->RemoveHydrogens(Atom::AllHydrogens);
                auto* first = ModelCast<Atom>(created.GetAt(0));
                // The first chain atom is merged into the start atom, so it leaves the list before
                // the fusion; otherwise it would be numbered, styled and reported as a new atom. A
                // list of 4 atoms leaves 3.
                created.RemoveAt(0, 1);
                atom->Fuse(first);
                if (hydrogens > 0 || (wasHydrogen && updateHydrogens)) atom->UpdateHydrogens(Atom::AllHydrogens, true, true);
            }
        }
    } else {
        Veltrane::Molecule* molecule = CmdSketch::CreateMolecule(root);
        Atom3d::CreateChain(molecule, atomCount_, SproutBondLength, start_, end_, chainFlag_, created, bonds);
        DropIfEmpty(molecule, created);
        if (alignToView_ && created.GetSize() == 2) {
            auto* a = ModelCast<Atom>(created.GetAt(0));
            auto* b = ModelCast<Atom>(created.GetAt(1));
            // Turns the direction from the first atom to the second by the inverse of the document
            // matrix, keeping the first atom in place. With atoms at (1, 0, 0) and (2.54, 0, 0),
            // the offset (1.54, 0, 0) is rotated and added back to (1, 0, 0). A matrix that cannot
            // be inverted leaves the pair as built.
            Geometry::Matrix4x4 inverse = doc->GetMatrix();
            if (a && b && inverse.Invert()) b->SetXYZ(a->GetXYZ() + inverse.Rotate(b->GetXYZ() - a->GetXYZ()));
        }
    }

    // A chain grown from an object takes that object's style; the style given to the command
    // counts only for a free chain.
    const int style = from ? from->GetDisplayStyle() : displayStyle_;
    // Selection depends on this count: a single new atom is selected, while the atoms of a longer
    // chain are not.
    const int n = created.GetSize();
    // Numbers the whole list before the next loop generates hydrogens. A free chain starts at 1,
    // because `number` is then still 0.
    for (Object* o : created)
        if (o) o->SetID(++number);
    for (Object* o : created) {
        auto* atom = ModelCast<Atom3d>(o);
        if (!atom) continue;
        atom->SetDisplayStyle(style);
        if (n == 1) atom->Select(true);
        if (updateHydrogens) atom->UpdateHydrogens(Atom::AllHydrogens, true, true);
    }
    // Taken after fusing, so the merged first atom is not among the handles and GetCreatedAtoms
    // returns only atoms the chain added.
    createdAtoms_ = HandlesOf(created);
    return true;
}

// ================================================================ CmdSproutRing

IMPLEMENT_DYNAMIC(CmdSproutRing, Command)

CmdSproutRing::CmdSproutRing() : ringFlag_(false), ringSize_(0), displayStyle_(0) {}

CmdSproutRing::CmdSproutRing(Object* fromObject, OrdCollection& previousAtoms, const Point3d& start, const Point3d& end,
                             int ringSize, int ringFlag, int displayStyle)
    : fromObject_(fromObject), ringFlag_(ringFlag != 0), start_(start), end_(end), ringSize_(ringSize),
      displayStyle_(displayStyle)
{
    for (int i = 0; i < previousAtoms.GetSize(); ++i) previousAtoms_.Add(previousAtoms.GetAt(i));
}

CmdSproutRing::CmdSproutRing(Object* fromObject, OrdCollection& previousAtoms, OrdCollection& previousBonds,
                             const Point3d& start, const Point3d& end, int ringSize, int ringFlag, int displayStyle)
    : CmdSproutRing(fromObject, previousAtoms, start, end, ringSize, ringFlag, displayStyle)
{
    // The delegated constructor has stored everything else; the bonds are the ones a previous ring
    // step made between atoms that were there before it.
    for (int i = 0; i < previousBonds.GetSize(); ++i) previousBonds_.Add(previousBonds.GetAt(i));
}

CmdSproutRing::CmdSproutRing(const CmdSproutRing& other)
    : CmdSketch(), fromObject_(other.fromObject_), previousAtoms_(other.previousAtoms_),
      previousBonds_(other.previousBonds_), ringFlag_(other.ringFlag_), start_(other.start_), end_(other.end_),
      ringSize_(other.ringSize_), createdAtoms_(other.createdAtoms_), createdBonds_(other.createdBonds_),
      displayStyle_(other.displayStyle_)
{
}

CmdSproutRing::~CmdSproutRing() = default;

CmdSproutRing& CmdSproutRing::operator=(const CmdSproutRing& other)
{
    CmdSketch::operator=(other);
    fromObject_ = other.fromObject_;
    previousAtoms_ = other.previousAtoms_;
    previousBonds_ = other.previousBonds_;
    ringFlag_ = other.ringFlag_;
    start_ = other.start_;
    end_ = other.end_;
    ringSize_ = other.ringSize_;
    createdAtoms_ = other.createdAtoms_;
    createdBonds_ = other.createdBonds_;
    displayStyle_ = other.displayStyle_;
    return *this;
}

Command::UpdateHint CmdSproutRing::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command::HowBadly CmdSproutRing::WantsCheckpoint() const { return CheckpointInteractive; }

bool CmdSproutRing::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdSproutRing));
}

bool CmdSproutRing::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    // CanMerge has checked the runtime class, so the cast holds.
    const auto& later = static_cast<const CmdSproutRing&>(*other);
    fromObject_ = later.fromObject_;
    previousAtoms_ = later.previousAtoms_;
    previousBonds_ = later.previousBonds_;
    start_ = later.start_;
    end_ = later.end_;
    ringFlag_ = later.ringFlag_;
    ringSize_ = later.ringSize_;
    displayStyle_ = later.displayStyle_;
    return true;
}

Command* CmdSproutRing::Copy() const { return new CmdSproutRing(*this); }

CString CmdSproutRing::GetName() const { return "Sprout Ring"; }

void CmdSproutRing::GetCreatedAtoms(OrdCollection& atoms) const { ResolveHandles(createdAtoms_, atoms); }

void CmdSproutRing::GetCreatedBonds(OrdCollection& bonds) const { ResolveHandles(createdBonds_, bonds); }

// Works in a fixed order: remove the previous ring, note which atoms and bonds exist, build and
// fuse the new ring, compare to find added bonds, then number and refresh hydrogens. The noting
// must come before the building, or new bonds could not be told from old ones. Once there is a
// root the run succeeds, even when the start object has no parent and nothing is built.
bool CmdSproutRing::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    root->UnSelect(true);
    createdAtoms_.clear();
    createdBonds_.clear();

    // The ring of the step before: its atoms (hydrogens first) and bonds go; the atoms those
    // bonds joined are refreshed for hydrogens; an emptied container goes too.
    Veltrane::OIDArray atomHandles, bondHandles;
    // The recorded objects are turned into handles before the lists are cleared. From here on only
    // handles are used, each looked up again when needed.
    previousAtoms_.GetObjects(root, atomHandles);
    previousBonds_.GetObjects(root, bondHandles);
    previousAtoms_.RemoveAll();
    previousBonds_.RemoveAll();
    uint32_t container = 0;
    for (int i = 0; i < atomHandles.GetSize(); ++i)
        if (auto* atom = ModelCast<Atom>(Base::GetObjectA(atomHandles[i]))) {
            // Done for all atoms in a pass of its own, because removing hydrogens may delete an
            // atom further down the same list.
            if (auto* atom3d = ModelCast<Atom3d>(atom)) atom3d->RemoveHydrogens(Atom::AllHydrogens);
            container = atom->GetParent() ? atom->GetParent()->GetOID() : 0;
        }
    // Collected by a second lookup, so atoms that went with the hydrogens are left out and nothing
    // is deleted twice.
    OrdCollection doomed;
    for (int i = 0; i < atomHandles.GetSize(); ++i)
        if (auto* o = ModelCast<Object>(Base::GetObjectA(atomHandles[i]))) doomed.Add(o);
    doomed.DeleteObjects();
    // The refresh set keeps handles: members deleted later in the run are passed over.
    std::vector<uint32_t> refresh;
    // Guards against duplicates while the vector keeps the order of arrival: adding atoms 7, 8 and
    // then 7 again gives 7, 8.
    std::unordered_set<uint32_t> inRefresh;
    auto addRefresh = [&](const Object* atom) {
        if (atom && inRefresh.insert(atom->GetOID()).second) refresh.push_back(atom->GetOID());
    };
    for (int i = 0; i < bondHandles.GetSize(); ++i) {
        // A bond may have gone with the atoms deleted above; its handle then finds nothing and is
        // skipped.
        auto* bond = ModelCast<Bond>(Base::GetObjectA(bondHandles[i]));
        if (!bond) continue;
        auto* a = ModelCast<Atom>(bond->GetAtom(0));
        auto* b = ModelCast<Atom>(bond->GetAtom(1));
        if (a && b) {
            // Both ends are noted before the bond is deleted, since they regain free valence and
            // the bond is the only way to reach them here.
            addRefresh(a);
            addRefresh(b);
        }
        delete bond;
    }
    // Comes after the bonds are deleted too, as a remaining child would keep the container.
    DeleteIfEmpty(container);

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    int number = 0;
    OrdCollection created, bonds;
    // Resolved after the old ring has gone, so the start is an object that survived the clean-up.
    Object* from = fromObject_.GetObjectA(root);
    TreeNode* parent = from ? from->GetParent() : nullptr;
    if (!from) {
        Veltrane::Molecule* molecule = CmdSketch::CreateMolecule(root);
        Atom3d::CreateRing(molecule, ringSize_, SproutBondLength, start_, end_, ringFlag_, created, bonds);
        DropIfEmpty(molecule, created);
        for (Object* o : created) o->SetDisplayStyle(displayStyle_);
    } else if (parent) {
        number = MoleculeAtomCount(from);
        // A record of the parent's content before the ring is built; the search for added bonds
        // below compares against it.
        std::unordered_set<uint32_t> oldAtoms, oldBonds;
        for (Atom* atom : detail::Descendants<Atom>(parent)) {
            oldAtoms.insert(atom->GetOID());
            addRefresh(atom);
        }
        for (Bond* bond : detail::Descendants<Bond>(parent)) oldBonds.insert(bond->GetOID());

        auto* bond = ModelCast<Bond>(from);
        auto* a = bond ? ModelCast<Atom>(bond->GetAtom(0)) : nullptr;
        auto* b = bond ? ModelCast<Atom>(bond->GetAtom(1)) : nullptr;
        if (a && b) {
            addRefresh(a);
            addRefresh(b);
            // The ring is built with the start bond's own length so that its sides match the bond
            // it is fused to: ends 1.40 apart give 1.40, not the default 1.54.
            const double length = Geometry::Distance(a->GetXYZ(), b->GetXYZ());
            Atom3d::CreateRing(parent, ringSize_, length, start_, end_, ringFlag_, created, bonds);
            bond->FuseRing(created, 0.5f, 0, 1);
        } else if (auto* atom = ModelCast<Atom3d>(from)) {
            Atom3d::CreateRing(parent, ringSize_, SproutBondLength, start_, end_, ringFlag_, created, bonds);
            // An atom with any bond lies in a fragment of more than one atom.
            if (atom->GetNumBonds() > 0) {
                atom->FuseRing(created, 0);
            } else if (auto* first = ModelCast<Atom>(created.IsEmpty() ? nullptr : created.GetAt(0))) {
                // The ring's first atom takes the isolated atom's place.
                const Point3d offset = atom->GetXYZ() - first->GetXYZ();
                for (Object* o : created) {
                    auto* ringAtom = static_cast<Atom*>(o);
                    ringAtom->SetDisplayStyle(displayStyle_);
                    ringAtom->SetXYZ(ringAtom->GetXYZ() + offset);
                }
                // Deleted last because its position was needed for the shift. Its handle stays in
                // the refresh list, where the lookup finds nothing and passes it over.
                delete atom;
            }
        }

        // Lists bonds that are new but join two old atoms, which deleting the ring atoms would not
        // remove. If 10 and 11 are old and 20 is new, a new bond 10-11 is listed and 11-20 is not.
        // The next step gets these bonds as its previous bonds. Bonds to terminal hydrogens are
        // left out.
        for (Bond* candidate : detail::Descendants<Bond>(parent)) {
            if (oldBonds.count(candidate->GetOID())) continue;
            auto* x = ModelCast<Atom3d>(candidate->GetAtom(0));
            auto* y = ModelCast<Atom3d>(candidate->GetAtom(1));
            if (x && y && oldAtoms.count(x->GetOID()) && oldAtoms.count(y->GetOID()) && !x->IsTerminalHydrogen() &&
                !y->IsTerminalHydrogen())
                createdBonds_.push_back(candidate->GetOID());
        }
    }

    // IDs go on from the molecule's atom count: after 6 atoms the ring starts at 7. In a new
    // molecule it starts at 1.
    for (Object* o : created)
        if (o) o->SetID(++number);
    // Each handle is resolved just before use, because refreshing one atom may delete another on
    // the list. The two flags carry over from atom to atom and are not reset.
    for (uint32_t handle : refresh)
        if (Atom* atom = ModelCast<Atom>(Base::GetObjectA(handle))) {
            UpdateHydrogenInfo(atom, hasHydrogens, shown);
            UpdateHydrogens(atom, hasHydrogens, shown);
        }
    // The new ring atoms come after the old ones and use the flags as the loop above left them, so
    // the ring's hydrogens follow those already present.
    for (Object* o : created)
        if (auto* atom = ModelCast<Atom>(o)) UpdateHydrogens(atom, hasHydrogens, shown);
    createdAtoms_ = HandlesOf(created);
    return true;
}

} // namespace Veltrane_Commands
