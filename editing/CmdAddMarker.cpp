/*
 * Swaps selected end atoms for marker atoms and carries the bonds over. The marker kind is fixed
 * at construction, or parsed by Create, and both Do and GetName switch on it. Do records the ids
 * of the selected atoms, then handles them one by one, since replacing one atom can remove others
 * on the list.
 */
#include "editing/CmdAddMarker.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using detail::ModelCast;
using detail::RootOf;

namespace {

// How far a marker sits from its neighbour.
constexpr double MarkerDistance = 1.55;

// Returns null for a kind outside the enum, which Do treats as failure.
Atom3d* NewMarker(int type, TreeNode* parent)
{
    switch (type) {
    case CmdAddMarker::RGroupMarker: return new Veltrane::RGroup(parent);
    case CmdAddMarker::HeadMarker: return new Veltrane::Head(parent);
    case CmdAddMarker::TailMarker: return new Veltrane::Tail(parent);
    default: return nullptr;
    }
}

} // namespace

// Zero matches no marker kind: Do then fails and GetName falls back to the general name.
CmdAddMarker::CmdAddMarker() : type_(0) {}

CmdAddMarker::CmdAddMarker(MarkerType type) : type_(type) {}

CmdAddMarker::CmdAddMarker(const CmdAddMarker& other) : Command(other), type_(other.type_) {}

CmdAddMarker::~CmdAddMarker() = default;

CmdAddMarker& CmdAddMarker::operator=(const CmdAddMarker& other)
{
    type_ = other.type_;
    return *this;
}

CmdAddMarker* CmdAddMarker::Create(const char* text)
{
    detail::TextReader in(text);
    const CString whole = in.Rest();
    MarkerType type = RGroupMarker;
    if (whole.CompareNoCase("Head") == 0)
        type = HeadMarker;
    else if (whole.CompareNoCase("Tail") == 0)
        type = TailMarker;
    return new CmdAddMarker(type);
}

Command::UpdateHint CmdAddMarker::GetUpdateHint() const { return HintContent | HintTreeStructure; }

bool CmdAddMarker::IsSuitable(const ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeSelected(Atom::classType, 0);
}

Command* CmdAddMarker::Copy() const { return new CmdAddMarker(*this); }

CString CmdAddMarker::GetName() const
{
    switch (type_) {
    case RGroupMarker: return "Add RGroup(s)";
    case HeadMarker: return "Add Head Marker";
    case TailMarker: return "Add Tail Marker";
    default: return "Add Marker Atom";
    }
}

bool CmdAddMarker::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, 0, true);
    if (selected.IsEmpty()) return false;
    Veltrane::OIDArray ids;
    selected.GetObjectIds(ids);
    bool created = false;
    for (uint32_t id : ids) {
        // Each id is resolved again because an earlier round may have deleted the atom, for
        // example a selected hydrogen. Such atoms are passed over.
        auto* atom = ModelCast<Atom>(Veltrane::Base::GetObjectA(id));
        if (!atom) continue;
        TreeNode* parent = atom->GetParent();
        // An atom without neighbours passes too; its marker stays unbonded at the atom's position.
        if (!parent || atom->GetNumAttached() > 1) continue;
        Atom3d* marker = NewMarker(type_, parent);
        // The kind is the same for each atom, so an unknown one fails at the first candidate,
        // before anything is changed.
        if (!marker) return false;
        marker->SetXYZ(atom->GetXYZ());
        marker->SetDisplayStyle(atom->GetDisplayStyle());
        // Hydrogens go first, so that they are not collected as neighbours and bonded to the
        // marker.
        if (auto* atom3d = ModelCast<Atom3d>(atom)) atom3d->RemoveHydrogens(Atom::AllHydrogens);
        OrdCollection neighbours;
        atom->GetAttached(neighbours, Veltrane::FilterType(Atom3d::classType, Veltrane::Filter::Pass));
        // Position, style and neighbours must all have been read by now, as the atom is gone after
        // this.
        delete atom;
        for (Object* o : neighbours) static_cast<Atom3d*>(o)->MakeBond(marker, Veltrane::Bond::Single, true);
        if (marker->GetNumAttached() == 1) {
            const Geometry::Point3d at = marker->GetAttached(0)->GetXYZ();
            Geometry::Point3d d = marker->GetXYZ() - at;
            // The vector d points from the neighbour to the marker. With the neighbour at the
            // origin and the atom at (1.1, 0, 0), the marker moves to (1.55, 0, 0). If the length
            // cannot be changed, it keeps the atom's position.
            if (d.ChangeLength(MarkerDistance)) marker->SetXYZ(at + d);
        }
        created = true;
    }
    return created;
}

} // namespace Veltrane_Commands
