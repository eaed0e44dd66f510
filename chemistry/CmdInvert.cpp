/*
 * Flips handedness or the geometry of double bonds by changing coordinates in place. Do picks one
 * kind of selected object, molecules before bonds before atoms: a molecule is mirrored, the
 * smaller side of a bond is turned by 180 degrees, and an atom goes to FragmentTools. The
 * stereochemistry command at the end reuses the single-atom inversion, but first compares the
 * chirality found with the one asked for, and can set marks instead of moving anything.
 */
#include "chemistry/CmdInvert.h"

#include <climits>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/FragmentTools.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using namespace Veltrane;
using Geometry::Point3d;

namespace {

constexpr const char* kChiralityPlusProperty = "ChiralityPlus";

bool BondQualifies(const Bond* bond)
{
    // Orders 1.5 and 2 pass, 1 and 3 do not. A ring bond is refused because its two ends stay
    // connected without it, so there is no separate side to turn.
    return bond && !bond->IsInRing() && bond->GetBondOrder() > 1.0 && bond->GetBondOrder() < 2.5;
}

} // namespace

CmdInvert::~CmdInvert() = default;

Command* CmdInvert::Create(const char*) { return new CmdInvert(); }
Command* CmdInvert::Copy() const { return new CmdInvert(*this); }
CString CmdInvert::GetName() const { return "Invert"; }

bool CmdInvert::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, INT_MAX, 0)) return false;
    return CheckForMolecules(doc) || CheckForAtoms(doc) || CheckForBonds(doc);
}

CString CmdInvert::GetMenuName(const ChemDoc* doc) const
{
    if (CheckForAtoms(doc)) return "&Invert Atom(s)";
    if (CheckForMolecules(doc)) return "&Invert Molecule(s)";
    if (CheckForBonds(doc)) return "&Invert Bond(s)";
    return "&Invert";
}

bool CmdInvert::CheckForMolecules(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Molecule::classType, 1, INT_MAX, 0);
}

bool CmdInvert::CheckForAtoms(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || root->CheckTypeSelected(Bond::classType, 0) || root->GetSelectionCount(Atom::classType, 0) < 1) return false;
    OrdCollection atoms;
    root->GetSelectionSet(atoms, Atom::classType, 0, true);
    // Only the first selected atom is judged, while Do goes through them all.
    const Atom3d* atom = ModelCast<Atom3d>(atoms.GetAt(0));
    if (!atom || atom->GetHybridization() != Atom::HybridizationSp3) return false;
    switch (atom->GetElementType()) {
    // Hydrogens do not count for carbon: CHFClBr has 4 - 1 = 3 and qualifies, a CH2 has 4 - 2 = 2
    // and does not. Nitrogen counts every bond.
    case 6: return atom->GetNumBonds() - atom->GetNumHydrogens() >= 3;
    case 7: return atom->GetNumBonds() > 2;
    default: return false;
    }
}

bool CmdInvert::CheckForBonds(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || root->GetSelectionCount(Bond::classType, 0) < 1) return false;
    OrdCollection bonds;
    root->GetSelectionSet(bonds, Bond::classType, 0, true);
    return BondQualifies(ModelCast<Bond>(bonds.GetAt(0)));
}

bool CmdInvert::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Molecule::classType, 0, true);
    // The first kind found ends the command, so atoms selected along with a molecule are not
    // inverted separately. True also comes back when nothing was selected.
    if (!selected.IsEmpty()) {
        InvertSelectedMolecules(selected);
        return true;
    }
    root->GetSelectionSet(selected, Bond::classType, 0, true);
    if (!selected.IsEmpty()) {
        InvertBond(selected);
        return true;
    }
    root->GetSelectionSet(selected, Atom3d::classType, 0, true);
    if (!selected.IsEmpty()) InvertAtoms(selected);
    return true;
}

void CmdInvert::InvertSelectedMolecules(const OrdCollection& molecules)
{
    for (Object* o : molecules) {
        auto* molecule = ModelCast<Molecule>(o);
        if (!molecule) continue;
        // The centre is taken once, before any atom moves. Reflecting z alone is a mirror
        // operation and so reverses every stereocentre; with the centre at 2, a z of 5 becomes 2 *
        // 2 - 5 = -1.
        const Point3d c = molecule->CalculateCenter();
        for (Atom3d* atom : Descendants<Atom3d>(molecule)) {
            Point3d p = atom->GetXYZ();
            p.z = 2.0 * c.z - p.z;
            atom->SetXYZ(p);
        }
    }
}

void CmdInvert::InvertBond(const OrdCollection& bonds)
{
    for (Object* o : bonds) {
        auto* bond = ModelCast<Bond>(o);
        if (!BondQualifies(bond)) continue;
        Bondable* a = bond->GetAtom(0);
        Bondable* b = bond->GetAtom(1);
        if (!a || !b) continue;
        const Point3d axis = b->GetXYZ() - a->GetXYZ();
        if (!(axis.Length() > 1e-9)) continue;   // coincident atoms give no axis
        OrdCollection sideA, sideB;
        const int countA = CollectAtoms(sideA, a, b);
        const int countB = CollectAtoms(sideB, b, a);
        if (countA == 0 || countB == 0) continue;
        // Half a turn about the bond swaps cis and trans. The axis runs through both atoms, so
        // they stay in place. Turning the smaller side moves fewer atoms: with 9 and 4 the side of
        // 4 turns, and on a tie the first atom's side does.
        const Geometry::Matrix4x4 halfTurn(axis, a->GetXYZ(), 180.0);
        TransformAtoms(countB < countA ? sideB : sideA, halfTurn);
    }
}

// Walks from start over the bonds with its own stack, so a long chain cannot exhaust the call
// stack. The other atom and its neighbours are barred, which keeps the walk on start's side.
int CmdInvert::CollectAtoms(OrdCollection& out, Bondable* start, Bondable* other)
{
    if (!start || !other) return 0;
    SetCollection excluded;
    excluded.Add(other);
    other->GetAttached(excluded);
    // GetAttached brings in start as well when the two are bonded, but start belongs to this side.
    excluded.Remove(start);
    int added = 0;
    SetCollection reached;
    std::vector<Bondable*> stack{start};
    reached.Add(start);
    while (!stack.empty()) {
        Bondable* b = stack.back();
        stack.pop_back();
        out.Add(b);
        ++added;
        for (int i = b->GetNumBonds() - 1; i >= 0; --i) {
            Bondable* next = b->GetBond(i)->GetOther(b);
            if (!next || excluded.Contains(next) || reached.Contains(next)) continue;
            // Marked when pushed, not when popped, so an atom reached by two ways round a ring is
            // listed and counted once.
            reached.Add(next);
            stack.push_back(next);
        }
    }
    return added;
}

void CmdInvert::InvertAtoms(const OrdCollection& atoms)
{
    for (Object* o : atoms)
        if (Atom* atom = ModelCast<Atom>(o)) InvertOneAtom(atom);
}

void CmdInvert::InvertOneAtom(Atom* atom) { FragmentTools::InvertOneAtom(atom); }

void CmdInvert::TransformAtoms(const OrdCollection& atoms, const Geometry::Matrix4x4& matrix)
{
    FragmentTools::TransformAtoms(atoms, matrix);
}

void CmdInvert::CleanAroundAtom(Atom* atom) { FragmentTools::CleanAroundAtom(atom); }

// ---------------------------------------------------------------- stereochemistry

CmdStereochemistry::CmdStereochemistry() : chirality_(0) {}
CmdStereochemistry::CmdStereochemistry(int chirality) : chirality_(chirality) {}

Command* CmdStereochemistry::Create(const char*) { return new CmdStereochemistry(0); }
Command* CmdStereochemistry::Copy() const { return new CmdStereochemistry(chirality_); }
CString CmdStereochemistry::GetName() const { return "Change Stereochemistry"; }
bool CmdStereochemistry::IsSuitable(const ChemDoc* doc) const { return CheckForAtoms(doc); }

bool CmdStereochemistry::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms;
    root->GetSelectionSet(atoms, Atom3d::classType, 0, true);
    if (atoms.IsEmpty()) return false;
    const int r = chirality_;
    for (Object* o : atoms) {
        auto* atom = ModelCast<Atom3d>(o);
        if (!atom) continue;
        const int c = atom->GetChirality(true);
        const bool centre = c == Atom::ChiralityR || c == Atom::ChiralityS;
        if (r == Atom::ChiralityEither) {
            // A centre gets the mark and keeps its coordinates; other atoms fall through and only
            // lose the property below.
            if (centre) {
                atom->SetChiralityExt(Atom::ChiralityEither);
                continue;
            }
        } else if (r == Atom::ChiralityQuery) {
            if (centre) atom->SetChiralityExt(Atom::ChiralityQuery);
            atom->SetQueryStereoParity(3);
            if (centre) continue;
        } else if (c == Atom::NotChiral) {
            atom->SetQueryStereoParity(0);
        } else if ((r == Atom::ChiralityR && c == Atom::ChiralityS) || (r == Atom::ChiralityS && c == Atom::ChiralityR)) {
            // Only the opposite hand is inverted: asked for R, an S atom is flipped and an R atom
            // stays where it is.
            InvertOneAtom(atom);
        }
        // Reached by all atoms except centres given the either or query mark, which skip it with
        // continue.
        atom->RemoveProperty(kChiralityPlusProperty);
    }
    return true;
}

} // namespace Veltrane_Commands
