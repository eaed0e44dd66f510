/*
 * Steps the 3D pointer through labels and residues and carries out the jump to one of them. The
 * After and Before methods pick a target relative to the pointer's current item; GotoLabel and
 * GotoResidue then record the target as current, move the pointer, and run local commands that
 * centre the view and select. The current item is stored in properties of the pointer, while this
 * class keeps the cached ends and the gathered hint bits. The pointer has to move before the view
 * does, because the go-to command reads its position from the pointer.
 */
#include "labels/Pointer3dState.h"

#include "labels/CmdGoto3dPointer.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"
#include "selection/CmdSelect.h"

namespace Veltrane_Commands {

using Veltrane::Annotation3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::PointCursor;
using Veltrane::Residue;
using Veltrane::TreeRoot;

namespace {

// A cached lookup: the cached object while it exists, else the search result (then cached).
template <class Item, class Search>
Item* Cached(OIV& cache, const TreeRoot* root, Search search)
{
    // An existing cached object wins without a look at the tree, even if items were added before
    // or after it. The cast relies on the class type given to the lookup.
    if (Object* cached = cache.GetObjectA(root, Item::classType)) return static_cast<Item*>(cached);
    Item* found = search(root);
    // A search that finds nothing is not remembered, so the next call searches again.
    if (found) cache = OIV(found);
    return found;
}

// Runs a local go-to-pointer and, when the target is not yet selected, a local selection of it.
// The hints of both are added when the selection ran.
bool CenterAndSelect(ChemDoc* doc, Veltrane::TreeNode* target, int32_t& hint)
{
    CmdGoto3dPointer gotoPointer;
    if (!gotoPointer.Execute(doc)) return false;
    if (target->IsSelected()) return true;
    CmdSelect select(target, false, false);
    if (!select.Execute(doc)) return false;
    hint |= int32_t(gotoPointer.GetUpdateHint());
    hint |= int32_t(select.GetUpdateHint());
    return true;
}

} // namespace

Annotation3d* Pointer3dState::GetFirstLabel(const TreeRoot* root)
{
    return Cached<Annotation3d>(firstLabel_, root, Pointer3dUtils::FindFirstLabel);
}

Residue* Pointer3dState::GetFirstResidue(const TreeRoot* root)
{
    return Cached<Residue>(firstResidue_, root, Pointer3dUtils::FindFirstResidue);
}

Annotation3d* Pointer3dState::GetLastLabel(const TreeRoot* root)
{
    return Cached<Annotation3d>(lastLabel_, root, Pointer3dUtils::FindLastLabel);
}

Residue* Pointer3dState::GetLastResidue(const TreeRoot* root)
{
    return Cached<Residue>(lastResidue_, root, Pointer3dUtils::FindLastResidue);
}

Annotation3d* Pointer3dState::GetLabelAfterCurrent(const TreeRoot* root, const PointCursor* pointer)
{
    Annotation3d* current = Pointer3dUtils::GetCurrentLabel(root, pointer);
    // One return serves two cases: null when there is no current item, and the current item itself
    // when the stored id does not match it.
    if (!current || !Pointer3dUtils::IsCurrentLabel(pointer, current)) return current;
    if (Annotation3d* next = Pointer3dUtils::FindNextLabel(current, root)) return next;
    // With labels A, B and C and C current, there is no next label and the result wraps to A. With
    // a single label the wrap leads back to that label.
    Annotation3d* first = GetFirstLabel(root);
    return first ? first : current;
}

Residue* Pointer3dState::GetResidueAfterCurrent(const TreeRoot* root, const PointCursor* pointer)
{
    Residue* current = Pointer3dUtils::GetCurrentResidue(root, pointer);
    if (!current || !Pointer3dUtils::IsCurrentResidue(pointer, current)) return current;
    if (Residue* next = Pointer3dUtils::FindNextResidue(current, root)) return next;
    Residue* first = GetFirstResidue(root);
    return first ? first : current;
}

Annotation3d* Pointer3dState::GetLabelBeforeCurrent(const TreeRoot* root, const PointCursor* pointer)
{
    // Unlike the step forward, the stored id is not checked, so a mismatch still moves on to the
    // previous label.
    Annotation3d* current = Pointer3dUtils::GetCurrentLabel(root, pointer);
    if (!current) return nullptr;
    if (Annotation3d* previous = Pointer3dUtils::FindPreviousLabel(current, root)) return previous;
    Annotation3d* last = GetLastLabel(root);
    return last ? last : current;
}

Residue* Pointer3dState::GetResidueBeforeCurrent(const TreeRoot* root, const PointCursor* pointer)
{
    Residue* current = Pointer3dUtils::GetCurrentResidue(root, pointer);
    if (!current) return nullptr;
    if (Residue* previous = Pointer3dUtils::FindPreviousResidue(current, root)) return previous;
    // With residues 1, 2 and 3 and 1 current, the search for a previous one gives null and the
    // result wraps to 3.
    Residue* last = GetLastResidue(root);
    return last ? last : current;
}

bool Pointer3dState::GotoLabel(ChemDoc* doc, PointCursor* pointer, Annotation3d* label)
{
    if (!doc || !pointer || !label) return false;
    Pointer3dUtils::SetCurrentLabel(label, pointer);
    pointer->SetXYZ(label->GetXYZ());
    // Added before the local commands run, so the moved pointer is reported even when one of them
    // fails.
    AddUpdateHint(Command::HintContent);
    return CenterAndSelect(doc, label, updateHint_);
}

bool Pointer3dState::GotoResidue(ChemDoc* doc, PointCursor* pointer, Residue* residue)
{
    if (!doc || !pointer || !residue) return false;
    Pointer3dUtils::SetCurrentResidue(residue, pointer);
    Geometry::Point3d anchor = pointer->GetXYZ();
    double size = pointer->GetSize();
    // A residue without atoms leaves the pointer where it was, and the view is then centred on
    // that old place.
    if (Pointer3dUtils::GetResidueAnchorAndSize(residue, anchor, size)) {
        pointer->SetXYZ(anchor);
        // The pointer is drawn half as large again as the anchor size: 2.0 gives 3.0.
        if (size > 0.0)
            pointer->SetSize(1.5 * size, true);
        else
            pointer->SetSize(-1.0, false);
        AddUpdateHint(Command::HintContent);
    }
    // Read before CenterAndSelect, which selects the residue; afterwards a new selection could not
    // be told from an old one.
    const bool wasSelected = residue->IsSelected();
    if (!CenterAndSelect(doc, residue, updateHint_)) return false;
    // The isosurface context follows only a fresh selection; a jump to a residue that was already
    // selected leaves the context atoms alone.
    if (!wasSelected)
        if (TreeRoot* root = doc->GetTreeRoot()) Pointer3dUtils::SetIsosurfaceContextToResidue(root, residue);
    return true;
}

Residue* Pointer3dState::SetFirstResidueCurrent(const TreeRoot* root, PointCursor* pointer)
{
    // Searches the tree directly and leaves firstResidue_ untouched, so the result does not depend
    // on what was cached before.
    Residue* first = Pointer3dUtils::FindFirstResidue(root);
    if (first) Pointer3dUtils::SetCurrentResidue(first, pointer);
    return first;
}

} // namespace Veltrane_Commands
