/*
 * Commands that derive new contours from selected isosurfaces or change the box in which
 * isosurfaces are displayed. Each Do starts from the document's tree root and gathers its
 * isosurfaces afresh, so a command object holds only settings and, for adding a contour, a
 * reference to a parent. The two contour commands share a pattern: create the contour from its
 * source, copy or set its look, place it in the tree, label it, then move the selection to it.
 * Labelling comes after placing because the label uses the contour's index among its siblings.
 */
#include "surfaces/CmdIsosurfaceAddContour.h"

#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;
using detail::RootOf;
using Veltrane::Atom;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::IsosurfaceObject;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// The source's label, with " - N" for the contour's place N among its siblings.
void LabelContour(const IsosurfaceObject& source, IsosurfaceObject& contour)
{
    CString label = source.GetLabel();
    // The index counts from 0 and the label from 1, so index 2 gives " - 3". A negative index
    // leaves the source's label without a number.
    if (contour.GetIndex() >= 0) label.AppendFormat(" - %d", contour.GetIndex() + 1);
    contour.SetLabel(label);
}

void SelectedIsosurfaces(const TreeRoot& root, OrdCollection& isosurfaces)
{
    root.GetSelectionSet(isosurfaces, IsosurfaceObject::classType, 0, true);
}

} // namespace

// ---------------------------------------------------------------- CmdIsosurfaceAddContour

CmdIsosurfaceAddContour::CmdIsosurfaceAddContour(double level)
    : level_(level), colorGiven_(false), color_(Common::Color::FromBytes(0, 0, 0, 255)), styleGiven_(false),
      style_(IsosurfaceObject::StyleOff), updateHint_(HintContent)
{
}

// A null parent is stored as a null reference, which Do takes as leaving the contour where
// CreateContour put it.
CmdIsosurfaceAddContour::CmdIsosurfaceAddContour(double level, Common::Color color, TreeNode* parent,
                                                 IsosurfaceObject::SurfaceStyle style)
    : level_(level), colorGiven_(true), color_(color), parent_(parent ? Veltrane::OIV(parent) : Veltrane::OIV()),
      styleGiven_(true), style_(style), updateHint_(HintContent)
{
}

CmdIsosurfaceAddContour::CmdIsosurfaceAddContour(const CmdIsosurfaceAddContour& other) = default;

CmdIsosurfaceAddContour& CmdIsosurfaceAddContour::operator=(const CmdIsosurfaceAddContour& other)
{
    if (this == &other) return *this;
    level_ = other.level_;
    colorGiven_ = other.colorGiven_;
    color_ = other.color_;
    parent_ = other.parent_;
    styleGiven_ = other.styleGiven_;
    style_ = other.style_;
    // The hint is copied too, so a command copied after a run carries the flags that run added.
    updateHint_ = other.updateHint_;
    return *this;
}

CmdIsosurfaceAddContour::~CmdIsosurfaceAddContour() = default;

CmdIsosurfaceAddContour* CmdIsosurfaceAddContour::Create(const char* text)
{
    detail::TextReader in(text);
    double level = 1.0;
    // Reset on failure because trailing text can spoil the input after a number has been read:
    // "0.5 x" gives 1.0, not 0.5.
    if (!in.Real(level) || !in.AtEnd()) level = 1.0;
    return new CmdIsosurfaceAddContour(level);
}

// Do adds flags for colours and selection as it makes those changes, so the hint is complete only
// after Do has run.
Command::UpdateHint CmdIsosurfaceAddContour::GetUpdateHint() const { return updateHint_; }

bool CmdIsosurfaceAddContour::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->GetSelectionCount(IsosurfaceObject::classType) == 1;
}

Command* CmdIsosurfaceAddContour::Copy() const { return new CmdIsosurfaceAddContour(*this); }

bool CmdIsosurfaceAddContour::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Clears the message of an earlier run, so that a failure without a message of its own doesn't
    // show an old one.
    SetErrorMessage(CString());
    OrdCollection selected;
    SelectedIsosurfaces(*root, selected);
    // Repeats the condition of IsSuitable, as Do can't count on the selection being unchanged or
    // tested beforehand.
    if (selected.GetSize() != 1) return false;
    auto* source = ModelCast<IsosurfaceObject>(selected.GetAt(0));
    if (!source) return false;
    // Tested before anything is created, so a level outside the grid's values leaves the tree and
    // the selection as they were and only sets the message.
    if (!source->IsLevelInRange(level_)) {
        double min = 0.0, max = 0.0;
        CString message;
        if (source->GetValueRange(min, max))
            message.Format("There is no contour at level %g: the values of the grid run from %g to %g", level_, min, max);
        else
            message = "There is no contour: the isosurface has no grid values";
        SetErrorMessage(message);
        return false;
    }
    IsosurfaceObject* contour = source->CreateContour(level_);
    if (!contour) return false;
    // Colour and style are applied only if the longer constructor supplied them; otherwise the
    // contour keeps what CreateContour gave it.
    if (colorGiven_) {
        contour->SetColor(color_);
        updateHint_ |= HintColors;
    }
    if (styleGiven_) contour->SetDisplayStyle(int(style_), true);
    // The reference is resolved against the current root at this point. If it no longer leads to a
    // tree node, the contour stays where it was made.
    if (!parent_.IsNull())
        if (auto* parent = ModelCast<TreeNode>(parent_.GetObjectA(root))) contour->SetParent(parent);
    LabelContour(*source, *contour);
    // The source is deselected so that the contour takes its place, leaving one selected
    // isosurface for a further run to start from.
    source->UnSelect(false);
    contour->Select(true);
    updateHint_ |= HintSelection;
    return true;
}

CString CmdIsosurfaceAddContour::GetName() const { return "Add Contour"; }

// ---------------------------------------------------------------- CmdIsosurfaceContext

CmdIsosurfaceContext::CmdIsosurfaceContext() : CmdIsosurfaceContext(true, 0.5) {}

CmdIsosurfaceContext::CmdIsosurfaceContext(bool useContext, double distance)
    : useContext_(useContext), distance_(distance)
{
}

CmdIsosurfaceContext::CmdIsosurfaceContext(const CmdIsosurfaceContext& other) = default;

CmdIsosurfaceContext& CmdIsosurfaceContext::operator=(const CmdIsosurfaceContext& other)
{
    useContext_ = other.useContext_;
    distance_ = other.distance_;
    return *this;
}

CmdIsosurfaceContext::~CmdIsosurfaceContext() = default;

CmdIsosurfaceContext* CmdIsosurfaceContext::Create(const char*) { return new CmdIsosurfaceContext(); }

bool CmdIsosurfaceContext::DisplayWaitCursor(ChemDoc*) { return true; }

bool CmdIsosurfaceContext::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeSelected(IsosurfaceObject::classType);
}

Command* CmdIsosurfaceContext::Copy() const { return new CmdIsosurfaceContext(*this); }

// Builds two atom lists once, then gives both to a fresh contour of each gathered isosurface. The
// sources keep their own level, colour and place in the tree; only their selection changes.
// Without a usable root the answer is false, and in other cases it is true even if no contour was
// made.
bool CmdIsosurfaceContext::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection candidates, context;
    // With useContext_ off both lists stay empty, and SetContext is still called with them.
    if (useContext_) {
        for (Atom* atom : Descendants<Atom>(root)) candidates.Add(atom);
        // Runs from the end because RemoveAt shifts the later entries down; a forward walk would
        // skip the atom after each one removed.
        for (int i = candidates.GetSize() - 1; i >= 0; --i) {
            const auto* atom = static_cast<const Atom*>(candidates.GetAt(i));
            // Hidden atoms and those flagged StateNoMonitorInput leave the candidates, and since
            // this comes before the selection test they can't enter the context either, even when
            // selected.
            if (!atom->IsVisible() || (atom->GetStateFlags() & TreeNode::StateNoMonitorInput)) {
                candidates.RemoveAt(i);
                continue;
            }
            if (atom->IsSelected()) context.Add(candidates.GetAt(i));
        }
    }
    OrdCollection selected;
    // Gathered before the first contour is created, so the loop works from a fixed list and
    // doesn't pick up the contours it selects itself.
    SelectedIsosurfaces(*root, selected);
    for (Object* object : selected) {
        auto* isosurface = ModelCast<IsosurfaceObject>(object);
        if (!isosurface) continue;
        IsosurfaceObject* contour = isosurface->CreateContour(isosurface->GetIsoValue());
        if (!contour) continue;
        contour->SetColor(isosurface->GetColor());
        contour->SetDisplayStyle(isosurface->GetDisplayStyle(), true);
        // Set before LabelContour, which reads the index the contour has under this parent.
        contour->SetParent(isosurface->GetParent());
        LabelContour(*isosurface, *contour);
        // Selection moves to the contour only if this source is itself selected; otherwise both
        // keep the state they have.
        if (isosurface->IsSelected()) {
            contour->Select(true);
            isosurface->UnSelect(false);
        }
        contour->SetContext(candidates, context, distance_);
    }
    return true;
}

CString CmdIsosurfaceContext::GetName() const { return "Set Isosurface Use Context"; }

// ---------------------------------------------------------------- CmdIsosurfaceExtents

CmdIsosurfaceExtents::CmdIsosurfaceExtents() : mode_(1) {}

// Only the edge lengths lose their sign. Mode 2 keeps each box's centre, so there is no offset to
// store.
CmdIsosurfaceExtents::CmdIsosurfaceExtents(double x, double y, double z)
    : extentSize_(std::fabs(x), std::fabs(y), std::fabs(z)), mode_(2)
{
}

// The offsets keep their sign, so the first corner can lie on either side of the grid's origin.
CmdIsosurfaceExtents::CmdIsosurfaceExtents(double x, double y, double z, double offsetX, double offsetY,
                                           double offsetZ)
    : extentSize_(std::fabs(x), std::fabs(y), std::fabs(z)), extentOffset_(offsetX, offsetY, offsetZ), mode_(3)
{
}

CmdIsosurfaceExtents::CmdIsosurfaceExtents(const CmdIsosurfaceExtents& other) = default;

CmdIsosurfaceExtents& CmdIsosurfaceExtents::operator=(const CmdIsosurfaceExtents& other)
{
    extentSize_ = other.extentSize_;
    extentOffset_ = other.extentOffset_;
    mode_ = other.mode_;
    return *this;
}

CmdIsosurfaceExtents::~CmdIsosurfaceExtents() = default;

bool CmdIsosurfaceExtents::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeApplicable(IsosurfaceObject::classType, 1, TreeRoot::NoLimit);
}

Command* CmdIsosurfaceExtents::Copy() const { return new CmdIsosurfaceExtents(*this); }

// Works on the applicable isosurfaces rather than strictly the selected ones, and answers false
// when there are none. The mode was fixed by the constructor that made the command and picks the
// same treatment for each object.
bool CmdIsosurfaceExtents::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection isosurfaces;
    root->GetApplicableObjects(isosurfaces, IsosurfaceObject::classType, false);
    if (isosurfaces.GetSize() == 0) return false;
    for (Object* object : isosurfaces) {
        auto* isosurface = ModelCast<IsosurfaceObject>(object);
        if (!isosurface) continue;
        if (mode_ == 1)
            isosurface->ResetDisplayExtent();
        else if (mode_ == 2)
            ScaleExtent(isosurface);
        else if (mode_ == 3)
            ModifyExtent(isosurface);
    }
    return true;
}

CString CmdIsosurfaceExtents::GetName() const
{
    return mode_ == 1 ? "Reset Isosurface Extents" : "Set Isosurface Extents";
}

// Gives the interval from a to b the length `size` while keeping its midpoint and direction, by
// moving both ends equally in opposite senses. For a = 2, b = 6 and size 10, d is -4, s is -10 and
// h is -3, giving -1 and 9 around the same centre 4.
void CmdIsosurfaceExtents::AdjustRange(double& a, double& b, double size)
{
    const double d = a - b;
    // The size takes the sign of a - b, so an interval stored with its larger end first stays that
    // way. Equal ends count as positive, which makes a the upper end.
    const double s = d >= 0.0 ? size : -size;
    const double h = (s - d) * 0.5;
    a += h;
    b -= h;
}

void CmdIsosurfaceExtents::ScaleExtent(IsosurfaceObject* isosurface)
{
    Geometry::Point3d first, second;
    isosurface->GetDisplayExtent(first, second);
    // Each axis is resized on its own, so the box can change its proportions but not its centre.
    for (int axis = 0; axis < 3; ++axis) AdjustRange(first[axis], second[axis], extentSize_[axis]);
    isosurface->SetDisplayExtent(first, second);
}

// Ignores the current extent and builds the box from the grid's origin. On one axis, origin 1,
// offset 2 and edge 5 give a box from 3 to 8.
void CmdIsosurfaceExtents::ModifyExtent(IsosurfaceObject* isosurface)
{
    const Veltrane::VolumeGrid* grid = isosurface->GetVolume();
    // Without a grid, a default Point3d stands in for the origin and the extent is still set.
    const Geometry::Point3d origin = grid ? grid->GetOrigin() : Geometry::Point3d();
    const Geometry::Point3d first = origin + extentOffset_;
    isosurface->SetDisplayExtent(first, first + extentSize_);
}

} // namespace Veltrane_Commands
