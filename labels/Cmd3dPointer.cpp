/*
 * Implements the commands that create, show, move, hide and delete a document's 3D pointer, and
 * those that visit, hide or delete its 3D labels. A command takes the tree root from the document,
 * looks up the pointer or labels beneath it, and returns false from Do when what it needs is
 * absent; IsSuitable tests similar conditions beforehand without changing anything. The goto and
 * stepping commands need an existing pointer, while the set-current and place commands create or
 * reveal one first. Where the update hint depends on what happened, Do gathers it in state_ or
 * updateHint_, so GetUpdateHint describes the change only after Do has run.
 */
#include "labels/Cmd3dPointer.h"

#include <vector>

#include "document/CmdFitView.h"
#include "framework/detail/CommandSupport.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Annotation3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::PointCursor;
using Veltrane::Residue;
using Veltrane::TreeRoot;
namespace P3 = Pointer3dUtils;

namespace {

// The pointer, found or created (adding HintContent on creation), and shown when hidden (adding
// HintVisibility). Null when it could not be created.
template <class Hint>
PointCursor* FindOrCreateVisiblePointer(ChemDoc* doc, TreeRoot* root, Hint&& addHint)
{
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer) {
        pointer = P3::CreatePointer(doc, root);
        if (!pointer) return nullptr;
        addHint(Command::HintContent);
    }
    // This test also covers a pointer created just above, so one call can report both hints. A
    // pointer that already exists and is visible adds none.
    if (!pointer->IsVisible()) {
        pointer->SetVisible(true);
        addHint(Command::HintVisibility);
    }
    return pointer;
}

} // namespace

// ---------------------------------------------------------------- CmdCreate3dPointer

CmdCreate3dPointer::CmdCreate3dPointer() = default;
CmdCreate3dPointer::CmdCreate3dPointer(const CmdCreate3dPointer& other) = default;
CmdCreate3dPointer::~CmdCreate3dPointer() = default;
CmdCreate3dPointer& CmdCreate3dPointer::operator=(const CmdCreate3dPointer& other) = default;

// The value comes from Do: HintVisibility when a hidden pointer was shown, HintContent when a new
// one was made.
Command::UpdateHint CmdCreate3dPointer::GetUpdateHint() const
{
    return UpdateHint(updateHint_);
}

// Mirrors Do, which refuses a pointer that is already visible. A hidden one still qualifies,
// because creating then means showing it again.
bool CmdCreate3dPointer::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const PointCursor* pointer = P3::FindPointer(root);
    return !pointer || !pointer->IsVisible();
}

Command* CmdCreate3dPointer::Copy() const
{
    return new CmdCreate3dPointer(*this);
}

bool CmdCreate3dPointer::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // An existing pointer is reused, so running the command again does not add a second one. Its
    // position is left as it was; only a new pointer is placed from the view.
    if (PointCursor* pointer = P3::FindPointer(root)) {
        if (pointer->IsVisible()) return false;
        pointer->SetVisible(true);
        updateHint_ = HintVisibility;
        return true;
    }
    auto* pointer = new PointCursor(Ostrel::NullObjectId);
    pointer->SetParent(root);
    pointer->SetPointer3dRole();
    // The model-space point that the view maps to its origin.
    Geometry::Matrix4x4 inverse = doc->GetMatrix();
    // Invert works in place and reports whether it succeeded. If the view only shifts by (2, 0,
    // 0), the inverse has translation (-2, 0, 0), the point the view carries to its origin. A
    // matrix with no inverse falls back to a default point.
    pointer->SetXYZ(inverse.Invert() ? inverse.GetTranslation() : Geometry::Point3d());
    updateHint_ = HintContent;
    return true;
}

CString CmdCreate3dPointer::GetName() const
{
    return "Create 3D Pointer";
}

// ---------------------------------------------------------------- CmdGoto3dLabel

CmdGoto3dLabel::CmdGoto3dLabel() = default;
CmdGoto3dLabel::CmdGoto3dLabel(const CmdGoto3dLabel& other) = default;
CmdGoto3dLabel::~CmdGoto3dLabel() = default;
CmdGoto3dLabel& CmdGoto3dLabel::operator=(const CmdGoto3dLabel& other) = default;

// The hint is fixed, because Do works with a local Pointer3dState whose collected hints are gone
// when it returns.
Command::UpdateHint CmdGoto3dLabel::GetUpdateHint() const
{
    return HintContent | HintViewTransform;
}

// A selected label is enough on its own; the pointer's current label is asked for only when none
// is selected. Either way the pointer must exist, since it is what gets moved.
bool CmdGoto3dLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    const PointCursor* pointer = P3::FindPointer(root);
    return pointer && (P3::GetSelectedLabel(root) || P3::GetCurrentLabel(root, pointer));
}

Command* CmdGoto3dLabel::Copy() const
{
    return new CmdGoto3dLabel(*this);
}

bool CmdGoto3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer) return false;
    // The selection takes precedence over the current label, in the same order as in IsSuitable.
    Annotation3d* label = P3::GetSelectedLabel(root);
    if (!label) label = P3::GetCurrentLabel(root, pointer);
    if (!label) return false;
    Pointer3dState local;
    return local.GotoLabel(doc, pointer, label);
}

CString CmdGoto3dLabel::GetName() const
{
    return "Go To 3D Label";
}

// ---------------------------------------------------------------- next and previous

CmdNext3dLabel::CmdNext3dLabel() = default;
CmdNext3dLabel::CmdNext3dLabel(const CmdNext3dLabel& other) = default;
CmdNext3dLabel::~CmdNext3dLabel() = default;
CmdNext3dLabel& CmdNext3dLabel::operator=(const CmdNext3dLabel& other) = default;

// Reports what state_ has gathered, so it must be read from the same command object that ran Do.
Command::UpdateHint CmdNext3dLabel::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

// Stepping needs a current label to start from. This does not look for a following label, so Do
// can still return false for a suitable document.
bool CmdNext3dLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    const PointCursor* pointer = P3::FindPointer(root);
    return pointer && P3::GetCurrentLabel(root, pointer);
}

Command* CmdNext3dLabel::Copy() const
{
    return new CmdNext3dLabel(*this);
}

bool CmdNext3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer || !P3::GetCurrentLabel(root, pointer)) return false;
    // The state picks the neighbour and then performs the move. A null neighbour ends the command
    // before GotoLabel is called.
    Annotation3d* target = state_->GetLabelAfterCurrent(root, pointer);
    return target && state_->GotoLabel(doc, pointer, target);
}

CString CmdNext3dLabel::GetName() const
{
    return "Next 3D Label";
}

CmdPrevious3dLabel::CmdPrevious3dLabel() = default;
CmdPrevious3dLabel::CmdPrevious3dLabel(const CmdPrevious3dLabel& other) = default;
CmdPrevious3dLabel::~CmdPrevious3dLabel() = default;
CmdPrevious3dLabel& CmdPrevious3dLabel::operator=(const CmdPrevious3dLabel& other) = default;

Command::UpdateHint CmdPrevious3dLabel::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

bool CmdPrevious3dLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    const PointCursor* pointer = P3::FindPointer(root);
    return pointer && P3::GetCurrentLabel(root, pointer);
}

Command* CmdPrevious3dLabel::Copy() const
{
    return new CmdPrevious3dLabel(*this);
}

// Same sequence as CmdNext3dLabel::Do, with the neighbour taken from the other side of the current
// label; a change to the preconditions of one belongs in both.
bool CmdPrevious3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer || !P3::GetCurrentLabel(root, pointer)) return false;
    Annotation3d* target = state_->GetLabelBeforeCurrent(root, pointer);
    return target && state_->GotoLabel(doc, pointer, target);
}

CString CmdPrevious3dLabel::GetName() const
{
    return "Previous 3D Label";
}

CmdNext3dPointerResidue::CmdNext3dPointerResidue() = default;
CmdNext3dPointerResidue::CmdNext3dPointerResidue(const CmdNext3dPointerResidue& other) = default;
CmdNext3dPointerResidue::~CmdNext3dPointerResidue() = default;
CmdNext3dPointerResidue& CmdNext3dPointerResidue::operator=(const CmdNext3dPointerResidue& other) = default;

Command::UpdateHint CmdNext3dPointerResidue::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

// The starting point here is the pointer's current residue, not the selected one;
// CmdSetCurrent3dPointerResidue is the command that sets it.
bool CmdNext3dPointerResidue::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    const PointCursor* pointer = P3::FindPointer(root);
    return pointer && P3::GetCurrentResidue(root, pointer);
}

Command* CmdNext3dPointerResidue::Copy() const
{
    return new CmdNext3dPointerResidue(*this);
}

bool CmdNext3dPointerResidue::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer || !P3::GetCurrentResidue(root, pointer)) return false;
    // The pointer's current residue has been confirmed above, so a null target here means only
    // that the state offered no residue to step to.
    Residue* target = state_->GetResidueAfterCurrent(root, pointer);
    return target && state_->GotoResidue(doc, pointer, target);
}

CString CmdNext3dPointerResidue::GetName() const
{
    return "Next 3D Pointer Residue";
}

CmdPrevious3dPointerResidue::CmdPrevious3dPointerResidue() = default;
CmdPrevious3dPointerResidue::CmdPrevious3dPointerResidue(const CmdPrevious3dPointerResidue& other) = default;
CmdPrevious3dPointerResidue::~CmdPrevious3dPointerResidue() = default;
CmdPrevious3dPointerResidue& CmdPrevious3dPointerResidue::operator=(const CmdPrevious3dPointerResidue& other) = default;

Command::UpdateHint CmdPrevious3dPointerResidue::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

bool CmdPrevious3dPointerResidue::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    const PointCursor* pointer = P3::FindPointer(root);
    return pointer && P3::GetCurrentResidue(root, pointer);
}

Command* CmdPrevious3dPointerResidue::Copy() const
{
    return new CmdPrevious3dPointerResidue(*this);
}

// Counterpart of CmdNext3dPointerResidue::Do: the checks and the final GotoResidue are the same,
// and only the lookup of the neighbour differs.
bool CmdPrevious3dPointerResidue::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    PointCursor* pointer = P3::FindPointer(root);
    if (!pointer || !P3::GetCurrentResidue(root, pointer)) return false;
    Residue* target = state_->GetResidueBeforeCurrent(root, pointer);
    return target && state_->GotoResidue(doc, pointer, target);
}

CString CmdPrevious3dPointerResidue::GetName() const
{
    return "Previous 3D Pointer Residue";
}

// ---------------------------------------------------------------- CmdSetCurrent3dLabel

CmdSetCurrent3dLabel::CmdSetCurrent3dLabel() = default;
CmdSetCurrent3dLabel::CmdSetCurrent3dLabel(const CmdSetCurrent3dLabel& other) = default;
CmdSetCurrent3dLabel::~CmdSetCurrent3dLabel() = default;
CmdSetCurrent3dLabel& CmdSetCurrent3dLabel::operator=(const CmdSetCurrent3dLabel& other) = default;

Command::UpdateHint CmdSetCurrent3dLabel::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

// No pointer is required, unlike for the stepping commands, because Do creates one when it is
// absent.
bool CmdSetCurrent3dLabel::IsSuitable(const ChemDoc* doc) const
{
    return P3::GetSelectedLabel(detail::RootOf(doc)) != nullptr;
}

Command* CmdSetCurrent3dLabel::Copy() const
{
    return new CmdSetCurrent3dLabel(*this);
}

bool CmdSetCurrent3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The label is checked before the pointer is looked up or created, so a run without a selected
    // label leaves the document unchanged.
    Annotation3d* label = P3::GetSelectedLabel(root);
    if (!label) return false;
    Pointer3dState& state = *state_;
    // The lambda writes into the state that GotoLabel uses next, so hints from creating or showing
    // the pointer and those from the move end up in one place.
    PointCursor* pointer = FindOrCreateVisiblePointer(doc, root, [&state](int32_t bits) { state.AddUpdateHint(bits); });
    if (!pointer) return false;
    const bool result = state.GotoLabel(doc, pointer, label);
    // Added whatever GotoLabel returned, so the hint includes HintContent even when the result is
    // false.
    state.AddUpdateHint(HintContent);
    return result;
}

CString CmdSetCurrent3dLabel::GetName() const
{
    return "Set Current 3D Label";
}

// ---------------------------------------------------------------- CmdSetCurrent3dPointerResidue

CmdSetCurrent3dPointerResidue::CmdSetCurrent3dPointerResidue() = default;
CmdSetCurrent3dPointerResidue::CmdSetCurrent3dPointerResidue(const CmdSetCurrent3dPointerResidue& other) = default;
CmdSetCurrent3dPointerResidue::~CmdSetCurrent3dPointerResidue() = default;
CmdSetCurrent3dPointerResidue&
CmdSetCurrent3dPointerResidue::operator=(const CmdSetCurrent3dPointerResidue& other) = default;

Command::UpdateHint CmdSetCurrent3dPointerResidue::GetUpdateHint() const
{
    return UpdateHint(state_->GetUpdateHint());
}

// It is enough that some residue exists; none has to be selected, since Do falls back to the first
// one.
bool CmdSetCurrent3dPointerResidue::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Residue::classType, 1, TreeRoot::NoLimit, 0);
}

Command* CmdSetCurrent3dPointerResidue::Copy() const
{
    return new CmdSetCurrent3dPointerResidue(*this);
}

bool CmdSetCurrent3dPointerResidue::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Pointer3dState& state = *state_;
    PointCursor* pointer = FindOrCreateVisiblePointer(doc, root, [&state](int32_t bits) { state.AddUpdateHint(bits); });
    if (!pointer) return false;
    // A selected residue becomes the current one directly. Without a selection the state chooses
    // the first residue and makes it current, and null from that means there was none to choose.
    Residue* residue = P3::GetSelectedResidue(root);
    if (residue)
        P3::SetCurrentResidue(residue, pointer);
    else
        residue = state.SetFirstResidueCurrent(root, pointer);
    if (!residue) return false;
    // The pointer is placed on the anchor directly, not through GotoResidue as in the next and
    // previous commands.
    pointer->SetXYZ(P3::GetResidueAnchor(residue));
    state.AddUpdateHint(HintContent);
    return true;
}

CString CmdSetCurrent3dPointerResidue::GetName() const
{
    return "Set Current 3D Pointer Residue";
}

// ---------------------------------------------------------------- CmdPlace3dPointerAtSelection

CmdPlace3dPointerAtSelection::CmdPlace3dPointerAtSelection() = default;
CmdPlace3dPointerAtSelection::CmdPlace3dPointerAtSelection(const CmdPlace3dPointerAtSelection& other) = default;
CmdPlace3dPointerAtSelection::~CmdPlace3dPointerAtSelection() = default;
CmdPlace3dPointerAtSelection&
CmdPlace3dPointerAtSelection::operator=(const CmdPlace3dPointerAtSelection& other) = default;

Command::UpdateHint CmdPlace3dPointerAtSelection::GetUpdateHint() const
{
    return UpdateHint(updateHint_);
}

// Suitability depends on selected atoms, while Do also looks up a selected residue and carries on
// without one.
bool CmdPlace3dPointerAtSelection::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Veltrane::Atom::classType, 0);
}

bool CmdPlace3dPointerAtSelection::DisplayWaitCursor(ChemDoc*)
{
    return true;
}

Command* CmdPlace3dPointerAtSelection::Copy() const
{
    return new CmdPlace3dPointerAtSelection(*this);
}

bool CmdPlace3dPointerAtSelection::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    int32_t& hint = updateHint_;
    // Hints are OR-ed into updateHint_ and never cleared here, so they accumulate if the same
    // command object runs again.
    PointCursor* pointer = FindOrCreateVisiblePointer(doc, root, [&hint](int32_t bits) { hint |= bits; });
    if (!pointer) return false;
    Residue* residue = P3::GetSelectedResidue(root);
    if (residue) P3::SetCurrentResidue(residue, pointer);
    // Both values start from the pointer itself, so the isosurface step below has a point to work
    // with even when the selection gives no anchor.
    double size = pointer->GetSize();
    Geometry::Point3d point = pointer->GetXYZ();
    if (P3::GetSelectionAnchorAndSize(root, point, size)) {
        pointer->SetXYZ(point);
        // A positive extent is enlarged by half, so a size of 4 becomes 6. Zero or less cannot be
        // scaled usefully and passes -1 with false instead.
        if (size > 0.0)
            pointer->SetSize(1.5 * size, true);
        else
            pointer->SetSize(-1.0, false);
        hint |= HintContent;
    }
    CmdFitView fit;
    // The fit comes after the pointer has its new place and size. If it fails, the command stops
    // before the isosurfaces are touched, and the changes already made to the pointer stay.
    if (!fit.Execute(doc)) return false;
    hint |= int32_t(fit.GetUpdateHint());
    P3::RecentreIsosurfaceExtents(point, root);
    // The isosurface context follows the residue only when one is selected; otherwise it keeps its
    // present setting.
    if (residue) P3::SetIsosurfaceContextToResidue(root, residue);
    return true;
}

CString CmdPlace3dPointerAtSelection::GetName() const
{
    return "Place 3D Pointer At Selection";
}

// ---------------------------------------------------------------- CmdRemove3dLabels

CmdRemove3dLabels::CmdRemove3dLabels() = default;
CmdRemove3dLabels::CmdRemove3dLabels(bool selectedOnly) : selectedOnly_(selectedOnly) {}
// The script reader passes the opposite of "Hide" as remove: "Selected Hide" arrives as (true,
// false), which hides the selected labels and deletes nothing.
CmdRemove3dLabels::CmdRemove3dLabels(bool selectedOnly, bool remove) : remove_(remove), selectedOnly_(selectedOnly) {}
CmdRemove3dLabels::CmdRemove3dLabels(const CmdRemove3dLabels& other) = default;
CmdRemove3dLabels::~CmdRemove3dLabels() = default;
CmdRemove3dLabels& CmdRemove3dLabels::operator=(const CmdRemove3dLabels& other) = default;

// Derived from the mode alone, so it is the same before and after Do, even when no label was
// affected.
Command::UpdateHint CmdRemove3dLabels::GetUpdateHint() const
{
    return remove_ ? HintContent | HintTreeStructure : HintContent | HintVisibility;
}

// Hiding is tested first and asks whether labels are applicable, without looking at selectedOnly_.
// For deletion the question is whether a label is selected or, without that restriction, whether
// one exists at all.
bool CmdRemove3dLabels::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (!remove_) return root->CheckTypeApplicable(Annotation3d::classType, 1, TreeRoot::NoLimit, 0);
    if (selectedOnly_) return root->CheckTypeSelected(Annotation3d::classType, 0);
    return root->CheckTypeExists(Annotation3d::classType, 1, TreeRoot::NoLimit, 0);
}

Command* CmdRemove3dLabels::Copy() const
{
    return new CmdRemove3dLabels(*this);
}

bool CmdRemove3dLabels::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Both branches fill this list before anything is changed, so no walk over the tree or
    // selection is still in progress when labels are deleted.
    std::vector<Annotation3d*> labels;
    if (selectedOnly_) {
        Veltrane::OrdCollection selected;
        root->GetSelectionSet(selected, Annotation3d::classType, 0, true);
        for (Veltrane::Object* object : selected)
            if (auto* label = detail::ModelCast<Annotation3d>(object)) labels.push_back(label);
    } else {
        for (Annotation3d* label : detail::Descendants<Annotation3d>(root)) labels.push_back(label);
    }
    // Labels already hidden are passed over. An empty list still counts as success, both here and
    // in the deletion below.
    if (!remove_) {
        for (Annotation3d* label : labels)
            if (label->IsVisible()) label->SetInvisible(false);
        return true;
    }
    // A label may own another one: record them all first, and delete each that still exists.
    std::vector<Veltrane::OIV> references;
    references.reserve(labels.size());
    for (Annotation3d* label : labels) references.emplace_back(label);
    // Looking each reference up under the root avoids using a dangling pointer. If label A owns
    // label B and A is deleted first, the lookup for B finds nothing and B is skipped instead of
    // being deleted twice.
    for (const Veltrane::OIV& reference : references)
        if (Veltrane::Object* label = reference.GetObjectA(root, Annotation3d::classType)) delete label;
    return true;
}

CString CmdRemove3dLabels::GetName() const
{
    return remove_ ? "Remove 3D Labels" : "Hide 3D Labels";
}

// ---------------------------------------------------------------- CmdRemove3dPointer

CmdRemove3dPointer::CmdRemove3dPointer(bool remove) : remove_(remove) {}
CmdRemove3dPointer::CmdRemove3dPointer(const CmdRemove3dPointer& other) = default;
CmdRemove3dPointer::~CmdRemove3dPointer() = default;
CmdRemove3dPointer& CmdRemove3dPointer::operator=(const CmdRemove3dPointer& other) = default;

// Filled in by Do, because hiding and deleting need different hints and a refused run adds none.
Command::UpdateHint CmdRemove3dPointer::GetUpdateHint() const
{
    return UpdateHint(updateHint_);
}

// Deletion accepts a hidden pointer as well; hiding needs one that is still visible, matching the
// checks in Do.
bool CmdRemove3dPointer::IsSuitable(const ChemDoc* doc) const
{
    const PointCursor* pointer = P3::FindPointer(detail::RootOf(doc));
    return pointer && (remove_ || pointer->IsVisible());
}

Command* CmdRemove3dPointer::Copy() const
{
    return new CmdRemove3dPointer(*this);
}

bool CmdRemove3dPointer::Do(ChemDoc* doc)
{
    PointCursor* pointer = P3::FindPointer(detail::RootOf(doc));
    if (!pointer) return false;
    if (remove_) {
        // The pointer must not be used after this, so the branch only records its hints and
        // returns. HintTreeStructure is included because an object has left the tree, which hiding
        // does not cause.
        delete pointer;
        updateHint_ |= HintContent | HintTreeStructure;
        return true;
    }
    // Hiding a pointer that is already hidden returns false, unlike hiding labels, which succeeds
    // with nothing to do.
    if (!pointer->IsVisible()) return false;
    pointer->SetInvisible(true);
    updateHint_ = HintVisibility;
    return true;
}

CString CmdRemove3dPointer::GetName() const
{
    return "Remove 3D Pointer";
}

} // namespace Veltrane_Commands
