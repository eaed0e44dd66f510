/*
 * Joins two separate fragments by fusing one of them onto an atom or a bond of the other.
 * IsSuitable and Do read the selection through the same helper, and both ask GetBondObjects which
 * atoms correspond when bonds are selected. Do settles its refusals before it changes the model,
 * then merges the two molecules if they differ, gathers the moving fragment and hands it to
 * FuseChain or FuseFragment. The update hint grows when a molecule is merged away, so it is
 * complete only after Do has run.
 */
#include "editing/CmdFuse.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/Guards.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Atom;
using Veltrane::Bond;
using Veltrane::Bondable;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;

namespace {

Object* NearestAncestor(const Object* object, uint16_t type)
{
    return object->FindAncestor(Veltrane::FilterType(type, Veltrane::Filter::Pass));
}

// The selected atoms, and the selected bonds between atoms.
void Selection(const TreeRoot* root, OrdCollection& atoms, OrdCollection& bonds)
{
    root->GetSelectionSet(atoms, Atom::classType, 0, true);
    OrdCollection all;
    root->GetSelectionSet(all, Bond::classType, 0, true);
    // A bond with an end that is no Atom is dropped here. The unchecked casts in End rely on this,
    // so bonds have to pass this filter before they reach End or GetBondObjects.
    for (Object* o : all)
        if (auto* b = ModelCast<Bond>(o); b && ModelCast<Atom>(b->GetAtom(0)) && ModelCast<Atom>(b->GetAtom(1))) bonds.Add(b);
}

Atom* End(const Bond* bond, int i) { return static_cast<Atom*>(bond->GetAtom(i)); }

// x or y when attached to `atom` (attached order, x before y at each place), else null.
Atom* AttachedOneOf(const Atom* atom, Atom* x, Atom* y)
{
    for (int i = 0; i < atom->GetNumAttached(); ++i) {
        Bondable* a = atom->GetAttached(i);
        if (a == x) return x;
        if (a == y) return y;
    }
    return nullptr;
}

Veltrane::SymmetryMap* SharedSymmetryMap(const Object* a, const Object* b)
{
    auto* cellA = static_cast<Veltrane::Cell3d*>(NearestAncestor(a, Veltrane::Cell3d::classType));
    auto* cellB = static_cast<Veltrane::Cell3d*>(NearestAncestor(b, Veltrane::Cell3d::classType));
    // The null test on cellA also covers two failed lookups, which would otherwise compare equal
    // and be dereferenced.
    if (!cellA || cellA != cellB || !cellA->IsSymmetryMapEnabled()) return nullptr;
    return cellA->GetSymmetryMap();
}

} // namespace

CmdFuse::CmdFuse() : updateHint_(HintContent) {}

CmdFuse::CmdFuse(const CmdFuse& other) : Command(other), updateHint_(other.updateHint_) {}

CmdFuse::~CmdFuse() = default;

CmdFuse& CmdFuse::operator=(const CmdFuse& other)
{
    updateHint_ = other.updateHint_;
    return *this;
}

CmdFuse* CmdFuse::Create(const char*) { return new CmdFuse(); }

CString CmdFuse::GetMenuName(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return "&Fuse Atoms";
    OrdCollection atoms, bonds;
    Selection(root, atoms, bonds);
    return bonds.GetSize() == 2 ? "&Fuse Bonds" : "&Fuse Atoms";
}

Command::UpdateHint CmdFuse::GetUpdateHint() const { return updateHint_; }

bool CmdFuse::DisplayWaitCursor(ChemDoc*) { return true; }

Command* CmdFuse::Copy() const { return new CmdFuse(*this); }

CString CmdFuse::GetName() const { return "Fuse"; }

bool CmdFuse::GetBondObjects(const OrdCollection& atoms, const OrdCollection& bonds, Bond*& first, Bond*& second,
                             Atom*& end1, Atom*& end2, Atom*& bridge1, Atom*& bridge2) const
{
    if (bonds.GetSize() != 2 || (atoms.GetSize() != 0 && atoms.GetSize() != 2)) return false;
    first = static_cast<Bond*>(bonds.GetAt(0));
    second = static_cast<Bond*>(bonds.GetAt(1));
    // This case and the one with selected bond ends leave the bridges unassigned, so callers set
    // them to null beforehand.
    if (atoms.IsEmpty()) {
        end1 = End(second, 0);
        end2 = End(second, 1);
        return true;
    }
    auto* x = static_cast<Atom*>(atoms.GetAt(0));
    auto* y = static_cast<Atom*>(atoms.GetAt(1));
    // If both ends of the bond are selected the later match wins, which gives the bond's second
    // atom.
    auto selectedEnd = [&](const Bond* bond) {
        Atom* found = nullptr;
        for (Atom* candidate : {End(bond, 0), End(bond, 1)})
            for (Atom* s : {x, y})
                if (candidate == s) found = s;
        return found;
    };
    Atom* s1 = selectedEnd(first);
    Atom* s2 = selectedEnd(second);
    if (s1 && s2) {
        end1 = s2;
        end2 = static_cast<Atom*>(second->GetOther(s2));
        // End 1 has to answer the first bond's atom 0 and end 2 its atom 1. With bonds A-B and C-D
        // and B and C selected, end1 starts as C and end2 as D; B is atom 1 of the first bond, so
        // they are swapped and C falls on B.
        if (End(first, 1) == x || End(first, 1) == y) std::swap(end1, end2);
        return true;
    }
    // The selected atoms are not ends of both bonds, so they are tried as neighbours. For either
    // bond a match at its second end replaces one at its first, and the end of the second bond
    // that touches its bridge becomes end 1.
    Atom* b1 = AttachedOneOf(End(first, 0), x, y);
    if (Atom* again = AttachedOneOf(End(first, 1), x, y)) b1 = again;
    Atom* b2 = nullptr;
    Atom *e1 = nullptr, *e2 = nullptr;
    if (Atom* found = AttachedOneOf(End(second, 0), x, y)) {
        e1 = End(second, 0);
        e2 = End(second, 1);
        b2 = found;
    }
    if (Atom* found = AttachedOneOf(End(second, 1), x, y)) {
        e1 = End(second, 1);
        e2 = End(second, 0);
        b2 = found;
    }
    if (!b1 || !b2) {
        end1 = end2 = bridge1 = bridge2 = nullptr;
        return false;
    }
    end1 = e1;
    end2 = e2;
    bridge1 = b1;
    bridge2 = b2;
    return true;
}

bool CmdFuse::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    const int atomCount = root->GetSelectionCount(Atom::classType, 0);
    const int bondCount = root->GetSelectionCount(Bond::classType, 0);
    // Accepts two atoms, two bonds, or two of each; a single atom or bond, or nothing at all, is
    // refused.
    auto countsFit = [](int a, int b) { return !(a == 0 && b == 0) && (a == 0 || a == 2) && (b == 0 || b == 2); };
    if (!countsFit(atomCount, bondCount)) return false;
    OrdCollection atoms, bonds;
    Selection(root, atoms, bonds);
    // The counts are tested again because Selection may have dropped bonds: two selected bonds of
    // which one ends on something other than an atom leave one, which no longer fits.
    if (!countsFit(atoms.GetSize(), bonds.GetSize())) return false;
    if (bonds.GetSize() == 2)
        for (Object* o : bonds)
            for (int i = 0; i < 2; ++i) {
                const Bondable* end = static_cast<Bond*>(o)->GetAtom(i);
                if (!end->IsA(Veltrane::Atom3d::classType) || static_cast<const Atom*>(end)->GetElementType() == 1) return false;
            }
    // With no bonds the count test guarantees exactly two atoms, so both GetAt calls are in range.
    if (bonds.IsEmpty()) {
        auto* p = static_cast<Atom*>(atoms.GetAt(0));
        auto* q = static_cast<Atom*>(atoms.GetAt(1));
        if (p->IsBonded(q) || p->GetElementType() == 1 || q->GetElementType() == 1) return false;
        if (NearestAncestor(p, Molecule::classType) == NearestAncestor(q, Molecule::classType)) return false;
        const auto* pp = p->GetParent();
        const auto* qp = q->GetParent();
        if (!pp || !qp) return false;
        if (pp == qp) return pp->GetNumDescendents(Atom::classType) >= 4;
        // A lone atom is not enough on either side: parents holding 5 and 1 atoms are refused, 5
        // and 2 accepted.
        return pp->GetNumDescendents(Atom::classType) >= 2 && qp->GetNumDescendents(Atom::classType) >= 2;
    }
    Bond *first = nullptr, *second = nullptr;
    Atom *e1 = nullptr, *e2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    if (!GetBondObjects(atoms, bonds, first, second, e1, e2, b1, b2)) return false;
    return !first->GetAtom(0)->IsInSameFragment(second->GetAtom(1));
}

bool CmdFuse::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection atoms, bonds;
    Selection(root, atoms, bonds);
    const bool chain = atoms.GetSize() == 2 && bonds.IsEmpty();
    Atom* p = nullptr;
    Atom* q = nullptr;
    if (chain) {
        p = static_cast<Atom*>(atoms.GetAt(0));
        q = static_cast<Atom*>(atoms.GetAt(1));
        // p is the atom that stays and q the one whose fragment is moved, so an atom in a ring is
        // preferred as p. The test for atomic number 0 comes second and can undo that choice.
        if (!p->IsInRing() && q->IsInRing()) std::swap(p, q);
        if (p->GetAtomicNumber() == 0) std::swap(p, q);
    } else if (bonds.GetSize() == 2) {
        p = End(static_cast<Bond*>(bonds.GetAt(0)), 0);
        q = End(static_cast<Bond*>(bonds.GetAt(1)), 0);
    }
    // Any other selection leaves p and q null and ends here. Atoms already in one fragment are
    // refused too, since the fusion needs two separate pieces.
    if (!p || !q || p->IsInSameFragment(q)) return false;
    auto* mp = static_cast<Molecule*>(NearestAncestor(p, Molecule::classType));
    auto* mq = static_cast<Molecule*>(NearestAncestor(q, Molecule::classType));
    if (!mp || !mq) return false;
    // The bond objects are found before anything changes: a pair that gives none is no fusion.
    Bond *first = nullptr, *second = nullptr;
    Atom *e1 = nullptr, *e2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    if (!chain && !GetBondObjects(atoms, bonds, first, second, e1, e2, b1, b2)) return false;
    // The map is looked up before the merge, because afterwards q has the ancestors of mp and the
    // comparison of cells would tell nothing. The guard lives until Do returns and so spans both
    // the merge and the fusion.
    const detail::EventsHeldBack<Veltrane::SymmetryMap> heldBack(SharedSymmetryMap(p, q));
    // The loop takes child 0 each time and relies on SetParent removing it from mq; only the
    // emptied molecule is deleted. Two fragments of one molecule skip this step.
    if (mp != mq) {
        while (mq->GetNumChildren() > 0) mq->GetChild(0)->SetParent(mp);
        delete mq;
        updateHint_ |= HintTreeStructure;
    }
    Veltrane::SetCollection fragmentAtoms, fragmentBonds;
    // The fragment is gathered from q, which in the bond case is an atom of the second bond, so
    // the first bond's side is the one fused onto.
    q->GetFragment(fragmentAtoms, fragmentBonds, nullptr, nullptr, false);
    OrdCollection fragment = fragmentAtoms.ToOrdCollection();
    if (chain) {
        // FuseChain is told which atom of the fragment to join by its index in this same
        // collection, not by pointer.
        p->FuseChain(fragment, 0.0f, fragment.Find(q), false);
    } else {
        first->FuseFragment(fragment, 0.0f, e1, e2, b1, b2);
    }
    return true;
}

} // namespace Veltrane_Commands
