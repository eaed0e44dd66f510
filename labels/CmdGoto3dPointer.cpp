/*
 * Moves the view to the position of the document's 3D pointer and shifts isosurface extents to the
 * same point. Do looks the pointer up on each run and hands its coordinates to two helpers in
 * Pointer3dUtils, so the command keeps no state of its own.
 */
#include "labels/CmdGoto3dPointer.h"

#include "framework/detail/CommandSupport.h"
#include "labels/Pointer3dUtils.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

CmdGoto3dPointer::CmdGoto3dPointer() = default;
CmdGoto3dPointer::CmdGoto3dPointer(const CmdGoto3dPointer& other) = default;
CmdGoto3dPointer::~CmdGoto3dPointer() = default;
CmdGoto3dPointer& CmdGoto3dPointer::operator=(const CmdGoto3dPointer& other) = default;

Command::UpdateHint CmdGoto3dPointer::GetUpdateHint() const
{
    // Replaces the base hint instead of adding to it.
    return HintContent | HintViewTransform;
}

bool CmdGoto3dPointer::IsSuitable(const ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    const Veltrane::PointCursor* pointer = Pointer3dUtils::FindPointer(root);
    // Stricter than Do, which does not ask about visibility and so also works with a hidden
    // pointer.
    return pointer && pointer->IsVisible();
}

Command* CmdGoto3dPointer::Copy() const
{
    return new CmdGoto3dPointer(*this);
}

bool CmdGoto3dPointer::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const Veltrane::PointCursor* pointer = Pointer3dUtils::FindPointer(root);
    if (!pointer) return false;
    // Held by value, so both helpers work with the same point.
    const Geometry::Point3d position = pointer->GetXYZ();
    Pointer3dUtils::CenterViewOnPoint(position, doc, root);
    Pointer3dUtils::RecentreIsosurfaceExtents(position, root);
    return true;
}

CString CmdGoto3dPointer::GetName() const
{
    return "Go To 3D Pointer";
}

} // namespace Veltrane_Commands
