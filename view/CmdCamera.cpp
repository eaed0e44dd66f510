/*
 * Changes how a document is seen: centring, going home, zooming, rotating and translating. Create
 * turns command text into an object, and Do applies it to the ChemDoc. Zoom, rotate and translate
 * save the old size or matrix in Do; Revert then raises restore_ and passes the same command to
 * ApplyCommand, and the next Do puts the saved value back. Merge changes the target but not the
 * saved value, so one reversal covers a run of merged steps if the command was done before it took
 * in the later ones.
 */
#include "view/CmdCamera.h"

#include <cmath>

#include "document/CmdFitView.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane_Commands {

using Geometry::Matrix4x4;
using Geometry::Point2d;
using Geometry::Point3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Geometric2d;
using Veltrane::TreeRoot;

namespace {

// Guards the document's matrix: a NaN or infinity multiplied in would spread to other elements and
// could not be multiplied out again.
bool IsFinite(const Matrix4x4& m)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

// The next word as a finite number, 0 when it is none (the word is consumed either way).
double NumberOrZero(detail::TextReader& reader)
{
    double value = 0.0;
    if (reader.Real(value)) return value;
    CString skipped;
    // Moving past the bad word keeps the later words in their places: "x 5 2" reads as 0, 5, 2.
    reader.Word(skipped);
    return 0.0;
}

// A float the value fits in, 0 when it does not.
float AsFloat(double value)
{
    // 1e39 is finite as a double but lies above the float limit of about 3.4e38, so it comes back
    // as 0.
    const float f = float(value);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

// --- CmdCenter

CmdCenter::~CmdCenter() = default;

CmdCenter* CmdCenter::Create(const char*) { return new CmdCenter(); }

Command::UpdateHint CmdCenter::GetUpdateHint() const { return HintViewTransform; }

bool CmdCenter::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->GetNumChildren() > 0;
}

Command* CmdCenter::Copy() const { return new CmdCenter(*this); }

CString CmdCenter::GetName() const { return "Center"; }

bool CmdCenter::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const bool selectedOnly = root->IsAnySelected(true);
    Point3d min, max;
    const Point3d centre = CmdFitView::GetBoundingBox3d(doc, min, max, selectedOnly);
    Matrix4x4 shift;
    shift.SetTranslation(centre * -1.0);
    doc->MultiplyMatrix(shift);

    Point2d min2, max2;
    const Point2d centre2 = CmdFitView::GetBoundingBox2d(doc, min2, max2, selectedOnly);
    if (centre2.x != 0.0 || centre2.y != 0.0) {
        // The 3D shift went into the view matrix, but 2D shapes have their own coordinates
        // changed. Every visible one moves by the same amount, selected or not, so their layout
        // relative to one another stays.
        for (Geometric2d* shape : detail::Descendants<Geometric2d>(root)) {
            if (shape->IsVisible()) shape->Translate(-centre2.x, -centre2.y);
        }
    }
    return true;
}

// --- CmdHome

CmdHome::CmdHome(bool restoreMatrix, bool restoreSize) : restoreMatrix_(restoreMatrix), restoreSize_(restoreSize) {}

CmdHome::~CmdHome() = default;

Command::UpdateHint CmdHome::GetUpdateHint() const { return HintViewTransform; }

bool CmdHome::IsSuitable(const ChemDoc* doc) const { return detail::RootOf(doc) != nullptr; }

Command* CmdHome::Copy() const { return new CmdHome(*this); }

CString CmdHome::GetName() const { return restoreSize_ && !restoreMatrix_ ? "Reset Zoom" : "Home"; }

bool CmdHome::Do(ChemDoc* doc)
{
    if (!doc) return false;
    bool result = false;
    if (restoreMatrix_) result = doc->RestoreViewMatrix();
    if (restoreSize_) result = doc->RestoreViewSize();
    return result;
}

// --- CmdZoom

IMPLEMENT_DYNAMIC(CmdZoom, Command)

CmdZoom::~CmdZoom() = default;

CmdZoom* CmdZoom::Create(const char* text)
{
    detail::TextReader reader(text);
    double size = 0.0;
    // Trailing words spoil the number: "12" gives 12, but "12 x" gives 0.
    if (!reader.Real(size) || !reader.AtEnd()) size = 0.0;
    return new CmdZoom(AsFloat(size));
}

bool CmdZoom::CanMerge(const Command* other) const { return other && other->IsKindOf(RUNTIME_CLASS(CmdZoom)); }

bool CmdZoom::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    // savedViewSize_ is left as it is. After a zoom from 10 to 20, merging a zoom to 30 leaves a
    // target of 30 and a saved size of 10, so Revert goes back to 10.
    viewSize_ = static_cast<const CmdZoom*>(other)->viewSize_;
    return true;
}

bool CmdZoom::Revert(ChemDoc* doc)
{
    if (!doc) return false;
    restore_ = true;
    return doc->ApplyCommand(*this);
}

Command::UpdateHint CmdZoom::GetUpdateHint() const { return HintViewTransform; }
Command::HowBadly CmdZoom::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdZoom::Copy() const { return new CmdZoom(*this); }
CString CmdZoom::GetName() const { return "Zoom"; }

bool CmdZoom::Do(ChemDoc* doc)
{
    if (!doc) return false;
    if (restore_) {
        // Cleared at once, so the same object run again zooms to viewSize_ instead of restoring a
        // second time.
        restore_ = false;
        doc->SetViewSize(savedViewSize_);
        return true;
    }
    if (!std::isfinite(viewSize_)) return false;
    savedViewSize_ = float(doc->GetViewSize());
    doc->SetViewSize(viewSize_);
    return true;
}

// --- CmdRotate

IMPLEMENT_DYNAMIC(CmdRotate, Command)

CmdRotate::CmdRotate(float a, float b, float c, int absolute) : absolute_(absolute != 0)
{
    Matrix4x4 rx, ry, rz;
    rx.SetRotation(0, a);
    ry.SetRotation(1, b);
    rz.SetRotation(2, c);
    rotation_ = rx * ry * rz;
}

CmdRotate::CmdRotate(const Matrix4x4& rotation, int absolute) : rotation_(rotation), absolute_(absolute != 0) {}

CmdRotate::~CmdRotate() = default;

CmdRotate* CmdRotate::Create(const char* text)
{
    detail::TextReader reader(text);
    double angles[3];
    // Reduced as a double, before the cast to float, which keeps precision for large angles: 450
    // becomes 90 and -450 becomes -90. The text "0 30 0 true" then gives an absolute command with
    // b = -30.
    for (double& angle : angles) angle = std::fmod(NumberOrZero(reader), 360.0);
    const bool absolute = reader.Accept("true");
    return new CmdRotate(float(angles[0]), float(-angles[1]), float(angles[2]), absolute);
}

bool CmdRotate::CanMerge(const Command* other) const { return other && other->IsKindOf(RUNTIME_CLASS(CmdRotate)); }

bool CmdRotate::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    const auto* next = static_cast<const CmdRotate*>(other);
    // One flag covers the whole command, so a relative and an absolute turn stay separate steps.
    if (next->absolute_ != absolute_) return false;
    // An absolute rotation replaces the orientation, so of two the second one stands.
    rotation_ = absolute_ ? next->rotation_ : rotation_ * next->rotation_;
    return true;
}

bool CmdRotate::Revert(ChemDoc* doc)
{
    if (!doc) return false;
    restore_ = true;
    return doc->ApplyCommand(*this);
}

Command::UpdateHint CmdRotate::GetUpdateHint() const { return HintViewTransform; }
Command::HowBadly CmdRotate::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdRotate::Copy() const { return new CmdRotate(*this); }
CString CmdRotate::GetName() const { return "Rotate"; }

bool CmdRotate::Do(ChemDoc* doc)
{
    if (!doc) return false;
    if (restore_) {
        restore_ = false;
        doc->SetMatrix(saved_, true);
        return true;
    }
    if (!IsFinite(rotation_)) return false;
    Matrix4x4 unturn;
    if (absolute_) {
        Matrix4x4 orientation = doc->GetMatrix();
        // Only the orientation is to be undone. With the translation left in, the inverse would
        // carry the reverse shift too and move the view as well as turn it.
        orientation.SetTranslation(0.0, 0.0, 0.0);
        orientation(3, 3) = 1.0;
        bool invertible = false;
        unturn = orientation.Inverse(&invertible);
        if (!invertible) return false;
    }
    // Saved in full, translation included, and only after the checks above have passed, so a
    // refused rotation leaves the earlier saved_ in place.
    saved_ = doc->GetMatrix();
    // For a relative turn unturn is still as constructed and has to act as the identity; for an
    // absolute one it cancels the present orientation.
    doc->MultiplyMatrix(unturn * rotation_);
    return true;
}

// --- CmdTranslate

IMPLEMENT_DYNAMIC(CmdTranslate, Command)

CmdTranslate::~CmdTranslate() = default;

CmdTranslate* CmdTranslate::Create(const char* text)
{
    detail::TextReader reader(text);
    double xyz[3];
    for (double& value : xyz) value = NumberOrZero(reader);
    return new CmdTranslate(AsFloat(xyz[0]), AsFloat(xyz[1]), AsFloat(xyz[2]));
}

bool CmdTranslate::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdTranslate));
}

bool CmdTranslate::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    const auto* next = static_cast<const CmdTranslate*>(other);
    // Shifts add by component: (1, 0, 0) then (2, 3, 0) gives (3, 3, 0). saved_ still holds the
    // matrix from before the first shift.
    x_ += next->x_;
    y_ += next->y_;
    z_ += next->z_;
    return true;
}

bool CmdTranslate::Revert(ChemDoc* doc)
{
    if (!doc) return false;
    restore_ = true;
    return doc->ApplyCommand(*this);
}

Command::UpdateHint CmdTranslate::GetUpdateHint() const { return HintViewTransform; }
Command::HowBadly CmdTranslate::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdTranslate::Copy() const { return new CmdTranslate(*this); }
CString CmdTranslate::GetName() const { return "Translate"; }

bool CmdTranslate::Do(ChemDoc* doc)
{
    if (!doc) return false;
    if (restore_) {
        restore_ = false;
        doc->SetMatrix(saved_, true);
        return true;
    }
    // Tested here as well as in Create, since the constructors take their values as given and
    // merged sums can overflow.
    if (!std::isfinite(x_) || !std::isfinite(y_) || !std::isfinite(z_)) return false;
    saved_ = doc->GetMatrix();
    Matrix4x4 shift;
    shift.SetTranslation(x_, y_, z_);
    doc->MultiplyMatrix(shift);
    return true;
}

} // namespace Veltrane_Commands
