/*
 * Bonds a group of donor atoms to a metal, taking both from one selection. SplitDonorsAndAcceptor
 * sorts the atoms, and IsSuitable and Do both rely on it, so the menu state and the run judge a
 * selection alike. A single donor is bonded directly, several through a pseudoatom that stands for
 * the group. If a terminal ligand atom was picked instead of the metal, the donors take its place
 * and it is deleted once the new bond exists.
 */
#include "editing/CmdCreatePiBond.h"

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/FragmentTools.h"
#include "platform/chemistry_services/OrganoMetallic.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/MoleculeTools.h"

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
using Veltrane::PseudoAtom;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;
namespace Metals = Veltrane::OrganoMetallicChemistry;
using Veltrane::FragmentTools;

namespace {

// Only IsSuitable applies this upper limit; Do checks just the lower limit of two atoms.
constexpr int MaxSuitableAtoms = 20;

// The metal of an acceptor: itself, or the other end of a terminal ligand atom's first bond.
Atom3d* MetalOf(Atom3d* acceptor)
{
    // Null when the ligand atom has no bond or its partner is not a 3D atom, which makes the split
    // fail.
    if (Metals::IsMetalAtom(acceptor)) return acceptor;
    Bond* bond = acceptor->GetBond(0);
    return bond ? ModelCast<Atom3d>(bond->GetOther(acceptor)) : nullptr;
}

void SelectedAtoms(const TreeRoot* root, OrdCollection& out) { root->GetSelectionSet(out, Atom3d::classType, 0, true); }

// The type a pi bond takes from its donors: one gives the donor-metal type; two bonded donors
// give a type from their own bond's; anything else keeps `type`.
int PiBondType(const OrdCollection& donors, int type)
{
    // Two carbons joined by a double bond, as in ethene, give Pseudo. Five ring donors keep the
    // type passed in, which is Single for a bond Do has just made.
    if (donors.GetSize() == 1) return Bond::DonorMetal;
    if (donors.GetSize() != 2) return type;
    const Bond* between = static_cast<Atom*>(donors.GetAt(0))->FindBond(static_cast<Atom*>(donors.GetAt(1)));
    if (!between) return type;
    switch (between->GetBondType()) {
    case Bond::Single: return Bond::MetalPi;
    case Bond::Double: case Bond::Triple: case Bond::Amide: return Bond::Pseudo;
    case Bond::Delocalized: return Bond::MetalPiDelocalized;
    default: return type;
    }
}

// Moves the donor fragment into the ligand atom's place, the donors' plane across the
// metal-ligand axis.
void PlaceOnLigand(const OrdCollection& donors, const OrdCollection& fragment, const Atom3d* ligand, const Atom3d* metal)
{
    // Unit vector from the metal out to the ligand, the direction the donors' normal is turned to.
    Point3d u = ligand->GetXYZ() - metal->GetXYZ();
    u.Normalize();
    Geometry::Matrix4x4 m;
    if (donors.GetSize() == 1) {
        // One donor has no plane, so the fragment is only shifted until the donor sits on the
        // ligand's position.
        m.SetTranslation(ligand->GetXYZ() - static_cast<Atom*>(donors.GetAt(0))->GetXYZ());
    } else {
        // Two points fix a line but no plane. With a larger fragment the plane is therefore fitted
        // through all its atoms; with just the two donors there is nothing better to use.
        const bool useFragment = donors.GetSize() == 2 && fragment.GetSize() > 2;
        Point3d centre, normal;
        Veltrane::RMSBestFitTools::FindPlane(FragmentTools::GetCoordinates(useFragment ? fragment : donors), centre, normal);
        // A fitted normal may point either way. Taking the one on the outward side keeps the turn
        // at 90 degrees or less.
        if (normal.Dot(u) < 0.0) normal = -normal;
        m.SetRotation(normal, u);
        // The plane came from the whole fragment, but it is the midpoint of the two donors that
        // must land on the ligand.
        if (useFragment) centre = FragmentTools::GetCenterOfCoordinates(donors);
        // The rotation also moves the centre, to q, so the shift is measured from there. With q at
        // (1, 0, 0) and the ligand at (0, 0, 2) it is (-1, 0, 2). The fourth row of the matrix
        // holds the translation.
        const Point3d q = m.Transform(centre);
        const Point3d t = ligand->GetXYZ() - q;
        m(3, 0) = t.x;
        m(3, 1) = t.y;
        m(3, 2) = t.z;
    }
    for (Object* o : fragment)
        if (auto* atom = ModelCast<Bondable>(o)) atom->SetXYZ(m.Transform(atom->GetXYZ()));
}

} // namespace

CmdCreatePiBond::CmdCreatePiBond() = default;

CmdCreatePiBond::CmdCreatePiBond(const CmdCreatePiBond& other) : Command(other) {}

CmdCreatePiBond::~CmdCreatePiBond() = default;

// The command holds no settings of its own, so there is nothing to assign; for the same reason
// Create ignores its text and Copy makes a new object.
CmdCreatePiBond& CmdCreatePiBond::operator=(const CmdCreatePiBond&) { return *this; }

CmdCreatePiBond* CmdCreatePiBond::Create(const char*) { return new CmdCreatePiBond(); }

Command* CmdCreatePiBond::Copy() const { return new CmdCreatePiBond(); }

CString CmdCreatePiBond::GetName() const { return "Pi Bond"; }

// With ": " as separator this reads "Results of Pi Bond Command: Done"; a null separator is left
// out.
CString CmdCreatePiBond::GetResultString(const char* separator) const
{
    CString text = "Results of ";
    text += GetName();
    text += " Command";
    if (separator) text += separator;
    text += "Done";
    return text;
}

// Accepts exactly one acceptor, together with either one hydrogen or any number of other atoms as
// donors. The output collections are filled only on success. Do casts the donors without checks,
// which holds because only Atom3d objects get through.
bool CmdCreatePiBond::SplitDonorsAndAcceptor(const OrdCollection& selection, OrdCollection& donors,
                                             OrdCollection& acceptors)
{
    OrdCollection foundDonors;
    Atom3d* acceptor = nullptr;
    Atom3d* hydrogen = nullptr;
    for (Object* o : selection) {
        auto* atom = ModelCast<Atom3d>(o);
        if (!atom) continue;
        if (Metals::IsMetalAtom(atom) || Metals::IsTerminalMetalLigandAtom(atom)) {
            if (acceptor) return false;
            acceptor = atom;
        } else if (atom->GetAtomicNumber() == 1) {
            // This test and the one in the branch below refuse a mix of hydrogen and other donors
            // in whichever order they were selected.
            if (foundDonors.GetSize() > 0 || hydrogen) return false;
            hydrogen = atom;
        } else {
            if (hydrogen) return false;
            foundDonors.Add(atom);
        }
    }
    if (!acceptor) return false;
    if (hydrogen) foundDonors.Add(hydrogen);
    Atom3d* metal = MetalOf(acceptor);
    if (!metal) return false;
    // A donor already joined to this metal by a coordinate bond makes the selection unsuitable.
    for (Object* o : foundDonors)
        if (Bond* bond = static_cast<Atom*>(o)->FindBond(metal); bond && bond->IsCoordinateBond()) return false;
    donors.Add(foundDonors);
    acceptors.Add(acceptor);
    return true;
}

bool CmdCreatePiBond::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root || !root->CheckTypeSelected(Atom3d::classType, 2, MaxSuitableAtoms, 0)) return false;
    OrdCollection selection, donors, acceptors, fragment;
    SelectedAtoms(root, selection);
    if (selection.GetSize() < 2 || selection.GetSize() > MaxSuitableAtoms) return false;
    if (!SplitDonorsAndAcceptor(selection, donors, acceptors)) return false;
    // The expanded fragment is thrown away here; what counts is that the donors hang together and
    // can be expanded.
    return FragmentTools::IsSingleFragment(donors) && FragmentTools::ExpandSingleFragment(donors, fragment);
}

bool CmdCreatePiBond::Do(ChemDoc* doc)
{
    if (!doc) {
        SetErrorMessage("No document available");
        return false;
    }
    TreeRoot* root = RootOf(doc);
    if (!root) {
        SetErrorMessage("Document is empty");
        return false;
    }
    OrdCollection selection, donors, acceptors, fragment;
    SelectedAtoms(root, selection);
    if (selection.GetSize() < 2) {
        SetErrorMessage("At least two atoms have to be selected");
        return false;
    }
    if (!SplitDonorsAndAcceptor(selection, donors, acceptors)) {
        SetErrorMessage("Donor and acceptor atoms could not be determined");
        return false;
    }
    if (!FragmentTools::IsSingleFragment(donors) || !FragmentTools::ExpandSingleFragment(donors, fragment)) {
        SetErrorMessage("The donor atoms do not belong to a single fragment");
        return false;
    }
    Bondable* partner = nullptr;
    PseudoAtom* pseudo = nullptr;
    if (donors.GetSize() == 1) {
        partner = static_cast<Atom3d*>(donors.GetAt(0));
    } else {
        // From here on each failure path has to delete the pseudoatom. It stays null for a single
        // donor, and deleting null does nothing.
        pseudo = PseudoAtom::CreatePseudoAtom(donors);
        if (!pseudo) {
            SetErrorMessage("The pseudoatom could not be created");
            return false;
        }
        partner = pseudo;
    }

    int made = 0;
    auto* acceptor = static_cast<Atom3d*>(acceptors.GetAt(0));
    Atom3d* metal = acceptor;
    Atom3d* ligand = nullptr;
    int oldPosition = -1;
    int hybridization = 0;
    bool skip = false;
    if (!Metals::IsMetalAtom(acceptor)) {
        ligand = acceptor;
        Bond* first = ligand->GetBond(0);
        metal = first ? ModelCast<Atom3d>(first->GetOther(ligand)) : nullptr;
        if (!metal) {
            skip = true;
        } else {
            // Position and hybridization are noted while the ligand is still bonded, since adding
            // the new bond and deleting the ligand can change both.
            oldPosition = metal->GetBondPosition(first);
            hybridization = metal->GetHybridization();
            // Donors in the ligand's own fragment are connected to the metal, so moving that
            // fragment would drag metal and ligand along. Testing the first donor is enough, as
            // all donors belong to one fragment.
            if (!ligand->IsInSameFragment(static_cast<Atom*>(donors.GetAt(0)))) PlaceOnLigand(donors, fragment, ligand, metal);
        }
    }
    if (!skip && pseudo) {
        // A metal already bonded through a pseudoatom to one of these donors keeps that pi bond.
        OrdCollection others;
        metal->GetAttached(others, Veltrane::FilterType(PseudoAtom::classType, Veltrane::Filter::Pass));
        Veltrane::SetCollection group;
        pseudo->GetAtomsInAtomGroup(group);
        for (Object* o : others) {
            if (o == pseudo) continue;
            Veltrane::SetCollection theirs;
            static_cast<PseudoAtom*>(o)->GetAtomsInAtomGroup(theirs);
            // Reduces the other group to the atoms both share. If the metal already holds C1 to C5
            // and C1 and C2 are now selected, two remain, no bond is made and the command reports
            // failure.
            theirs &= group;
            if (theirs.GetSize() > 0) {
                skip = true;
                break;
            }
        }
    }
    if (!skip) {
        Bond* bond = partner->FindBond(metal);
        if (!bond) {
            // Donors and metal may sit in different molecules, so these are merged before the bond
            // joins them.
            Veltrane::MoleculeTools::MergeMolecules(partner, metal);
            bond = partner->MakeBond(metal, Bond::Single, true);
            if (!bond) {
                delete pseudo;
                SetErrorMessage("A bond could not be created");
                return false;
            }
            // The ligand goes only after its replacement exists, so a failed bond leaves it in
            // place. The new bond then takes over the ligand's position at the metal, which keeps
            // the arrangement of the other bonds.
            if (ligand) {
                delete ligand;
                if (metal->GetBondPosition(bond) != oldPosition) metal->SetBondPosition(bond, oldPosition);
            }
            ++made;
        }
        bond->SetBondType(PiBondType(donors, bond->GetBondType()));
        // The order is fixed at 1.0 whichever type was chosen.
        bond->SetBondOrder(1.0);
        // One ligand was exchanged for one bond, so the metal gets back the hybridization it had
        // before.
        if (ligand) metal->SetHybridization(hybridization);
    }
    if (made == 0) {
        delete pseudo;
        SetErrorMessage("No bonds were created");
        return false;
    }
    return true;
}

} // namespace Veltrane_Commands
