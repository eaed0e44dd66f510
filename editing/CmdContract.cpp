/*
 * Two opposite edits of a selected bond: merging its two ends into one atom, or putting a carbon
 * between them. Both take the bonds as handles up front and look each one up again in the loop,
 * because an earlier step may have deleted it. Both start from the document's hydrogen setting and
 * switch hydrogen updating on once an end carries hydrogens, which then holds for the later bonds
 * of that run. Contracting cleans the geometry after each bond, expanding once at the end.
 */
#include "editing/CmdContract.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/chemistry_services/Clean3d.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Bond;
using Veltrane::Bondable;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;

namespace {

// The handles of the selected bonds between 3D atoms, taken before anything changes.
Veltrane::OIDArray SelectedBondHandles(const TreeRoot* root)
{
    // Two collections are used so that bonds with an end that is not a 3D atom drop out before the
    // handles are taken.
    OrdCollection all, bonds;
    root->GetSelectionSet(all, Bond::classType, 0, false);
    for (Object* o : all)
        if (auto* b = ModelCast<Bond>(o); b && ModelCast<Atom3d>(b->GetAtom(0)) && ModelCast<Atom3d>(b->GetAtom(1))) bonds.Add(b);
    Veltrane::OIDArray handles;
    bonds.GetObjectIds(handles);
    return handles;
}

bool BondsSuitable(const ChemDoc* doc)
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeSelected(Bond::classType, 0) &&
           !root->CheckTypeSelected(Veltrane::ClassTypes::ConformerBond, 0);
}

bool ReadFlag(const char* text)
{
    // Text other than "true", such as "1" or "yes", gives false.
    detail::TextReader in(text);
    return in.Rest().CompareNoCase("true") == 0;
}

void Clean(const OrdCollection& atoms)
{
    Veltrane::CleanAtoms clean;
    clean.SetApplyTo(atoms, nullptr);
    clean.Clean(nullptr);
}

// The type a neighbour bond of type 3 is remade with: its order tells single, amide or triple.
int RemadeType(const Bond& bond)
{
    // Types other than triple pass straight through. A triple whose order equals neither the
    // single nor the amide default stays triple.
    if (bond.GetBondType() != Bond::Triple) return bond.GetBondType();
    if (bond.GetBondOrder() == Bond::GetBondOrderDefault(Bond::Single)) return Bond::Single;
    if (bond.GetBondOrder() == Bond::GetBondOrderDefault(Bond::Amide)) return Bond::Amide;
    return Bond::Triple;
}

} // namespace

// ================================================================ CmdContract

CmdContract::CmdContract(bool updateHydrogens) : updateHydrogens_(updateHydrogens), updateHint_(HintContent) {}

CmdContract::CmdContract(const CmdContract& other)
    : Command(other), updateHydrogens_(other.updateHydrogens_), updateHint_(other.updateHint_)
{
}

CmdContract::~CmdContract() = default;

CmdContract& CmdContract::operator=(const CmdContract& other)
{
    updateHydrogens_ = other.updateHydrogens_;
    updateHint_ = other.updateHint_;
    return *this;
}

CmdContract* CmdContract::Create(const char* text) { return new CmdContract(ReadFlag(text)); }

Command::UpdateHint CmdContract::GetUpdateHint() const { return updateHint_; }
bool CmdContract::DisplayWaitCursor(ChemDoc*) { return true; }
bool CmdContract::IsSuitable(const ChemDoc* doc) const { return BondsSuitable(doc); }
Command* CmdContract::Copy() const { return new CmdContract(*this); }
CString CmdContract::GetName() const { return "Contract"; }

bool CmdContract::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Replaces whatever the constructor or Create stored, so a flag raised in an earlier run does
    // not leak into this one.
    updateHydrogens_ = doc->GetUpdateHydrogens();
    bool result = false;
    // Take a chain A-B-C-D with B-C contracted first and B removed. A-B dies with B and comes back
    // as a new bond A-C. If A-B was selected too, its handle now finds nothing and is skipped, and
    // the new bond is not on the list.
    for (uint32_t handle : SelectedBondHandles(root)) {
        auto* bond = ModelCast<Bond>(Veltrane::Base::GetObjectA(handle));
        if (!bond) continue;
        auto* a = ModelCast<Atom3d>(bond->GetAtom(0));
        auto* b = ModelCast<Atom3d>(bond->GetAtom(1));
        if (!a || !b || a->GetAtomicNumber() == 1 || b->GetAtomicNumber() == 1) continue;
        if (a->GetNumHydrogens() != 0 || b->GetNumHydrogens() != 0) updateHydrogens_ = true;
        // Hydrogens must go before the bond counts are compared. In an acetyl group the methyl
        // carbon has four bonds with hydrogens and the carbonyl carbon three, so the carbonyl
        // carbon would be removed. Without hydrogens it is one against three and the methyl carbon
        // goes.
        if (updateHydrogens_) {
            a->RemoveHydrogens(Atom::AllHydrogens);
            b->RemoveHydrogens(Atom::AllHydrogens);
        }
        // The first atom is the default, so it goes when both counts and elements tie. For C-O
        // with two bonds each, the carbon goes in either order, as 6 is below 8.
        Atom3d* removed = a;
        if (b->GetNumBonds() < a->GetNumBonds() ||
            (b->GetNumBonds() == a->GetNumBonds() && b->GetAtomicNumber() < a->GetAtomicNumber()))
            removed = b;
        Atom3d* remaining = removed == a ? b : a;
        // The bonds are remade while the removed atom still exists, because its neighbours and
        // bond types are read from it. Skipping the remaining atom avoids a bond from that atom to
        // itself.
        for (int i = 0; i < removed->GetNumBonds(); ++i) {
            Bondable* other = removed->GetAttached(i);
            Bond* moved = removed->GetBond(i);
            if (other && other != remaining) remaining->MakeBond(other, RemadeType(*moved), true);
        }
        // One tree delete: the removed atom takes its bonds, and the ring flags of what is left
        // are perceived again (a three-membered ring leaves a plain bond).
        Veltrane::TreeNode::DeleteSubtrees({removed});
        updateHint_ |= HintTreeStructure;
        result = true;
        // The selected bond has just been deleted, so another one is selected in its place. If the
        // two atoms were the whole fragment there is none left to select.
        if (remaining->GetNumBonds() > 0) {
            remaining->GetBond(0)->Select(true);
            updateHint_ |= HintSelection;
        }
        // The bonds have changed, so hybridization is perceived anew before hydrogens are placed
        // by it.
        remaining->SetHybridization(Atom::HybridizationPerceive);
        if (updateHydrogens_) {
            OrdCollection attached;
            remaining->GetAttached(attached);
            for (Object* o : attached)
                if (auto* neighbour = ModelCast<Atom3d>(o)) {
                    neighbour->SetHybridization(Atom::HybridizationPerceive);
                    neighbour->UpdateHydrogens(Atom::AllHydrogens, true, true);
                }
            remaining->UpdateHydrogens(Atom::AllHydrogens, true, true);
        }
        // The fragment is collected after the hydrogen update so that new hydrogens are cleaned
        // too. Doing this inside the loop gives the next bond settled coordinates to start from.
        Veltrane::SetCollection fragment(47, 50), fragmentBonds(47, 50);
        remaining->GetFragment(fragment, fragmentBonds, nullptr, nullptr, false);
        Clean(fragment.ToOrdCollection());
    }
    // False when no bond was contracted, for instance when the selection held only bonds to
    // hydrogen.
    return result;
}

// ================================================================ CmdExpand

CmdExpand::CmdExpand(bool updateHydrogens) : updateHydrogens_(updateHydrogens), updateHint_(HintContent) {}

CmdExpand::CmdExpand(const CmdExpand& other)
    : Command(other), updateHydrogens_(other.updateHydrogens_), updateHint_(other.updateHint_)
{
}

CmdExpand::~CmdExpand() = default;

CmdExpand& CmdExpand::operator=(const CmdExpand& other)
{
    updateHydrogens_ = other.updateHydrogens_;
    updateHint_ = other.updateHint_;
    return *this;
}

CmdExpand* CmdExpand::Create(const char* text) { return new CmdExpand(ReadFlag(text)); }

Command::UpdateHint CmdExpand::GetUpdateHint() const { return updateHint_; }
bool CmdExpand::DisplayWaitCursor(ChemDoc*) { return true; }
bool CmdExpand::IsSuitable(const ChemDoc* doc) const { return BondsSuitable(doc); }
Command* CmdExpand::Copy() const { return new CmdExpand(*this); }
CString CmdExpand::GetName() const { return "Insert Atom"; }

bool CmdExpand::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    updateHydrogens_ = doc->GetUpdateHydrogens();
    Veltrane::SetCollection toClean(47, 50);
    bool inserted = false;
    for (uint32_t handle : SelectedBondHandles(root)) {
        auto* bond = ModelCast<Bond>(Veltrane::Base::GetObjectA(handle));
        if (!bond) continue;
        auto* a = ModelCast<Atom3d>(bond->GetAtom(0));
        auto* b = ModelCast<Atom3d>(bond->GetAtom(1));
        if (!a || !b) continue;
        // A C-H bond becomes C-CH3: the hydrogen turns into carbon and gets its hydrogens whatever
        // the flag says. If both ends are hydrogen, only the first is changed. Nothing is added to
        // the cleaning set here.
        if (a->GetElementType() == 1 || b->GetElementType() == 1) {
            Atom3d* h = a->GetElementType() == 1 ? a : b;
            h->ChangeElement("C");
            h->UpdateHydrogens(Atom::AllHydrogens, true, true);
            continue;
        }
        delete bond;
        updateHint_ |= HintTreeStructure;
        // Deleting the bond leaves its atoms alone, so their positions can still be read. Ends at
        // x = 0 and x = 1.5 put the carbon at 0.75.
        const Point3d mid = (a->GetXYZ() + b->GetXYZ()) * 0.5;
        auto* c = new Atom3d(a->GetParent(), "C");
        c->SetLabel("C");
        c->SetDisplayStyle(a->GetDisplayStyle());
        c->SetXYZ(mid);
        c->SetHybridization(3);
        // Only the bond to the first end is selected, so running the command again lengthens the
        // chain by one more atom.
        if (Bond* toA = c->MakeBond(a, Bond::Single, true)) {
            toA->SetDisplayStyle(a->GetDisplayStyle());
            toA->Select(true);
            updateHint_ |= HintSelection;
        }
        if (Bond* toB = c->MakeBond(b, Bond::Single, true)) toB->SetDisplayStyle(a->GetDisplayStyle());
        // The old bond may have been double or triple and both new ones are single, so the two
        // ends need a new hybridization as much as the inserted carbon does.
        for (Atom3d* x : {c, a, b}) x->SetHybridization(Atom::HybridizationPerceive);
        // The new carbon gets hydrogens if either end shows them, even when the document setting
        // is off. Otherwise it stays bare like its neighbours.
        if (a->GetNumHydrogens() > 0 || b->GetNumHydrogens() > 0) updateHydrogens_ = true;
        if (updateHydrogens_)
            for (Atom3d* x : {c, a, b}) x->UpdateHydrogens(Atom::AllHydrogens, true, true);
        toClean.Add(c);
        // Two shells around the new carbon are collected: its neighbours and their neighbours.
        // This follows the hydrogen update, so the hydrogens just added are included.
        for (int i = 0; i < c->GetNumAttached(); ++i) {
            Bondable* first = c->GetAttached(i);
            toClean.Add(first);
            for (int j = 0; j < first->GetNumAttached(); ++j) toClean.Add(first->GetAttached(j));
        }
        inserted = true;
    }
    if (inserted) Clean(toClean.ToOrdCollection());
    // True even if no bond was split, unlike contraction, since turning a hydrogen into carbon is
    // also a result.
    return true;
}

} // namespace Veltrane_Commands
