/*
 * Each command here carries its input as members, tests in IsSuitable whether it applies, and
 * changes the document in Do, which looks up the tree root again and returns false without one.
 * Text input is split into a point and a label text when a command is created, but the point is
 * judged only later, by IsSuitable and again by Do. Adding a label at the 3D pointer builds a
 * CmdAnnotation3d and executes it, so creation and selection run through one path. Editing and
 * showing or hiding work on labels already in the tree and leave the selection alone.
 */
#include "labels/CmdAnnotation3d.h"

#include "framework/detail/CommandSupport.h"
#include "labels/Pointer3dUtils.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane_Commands {

using detail::Descendants;

using Geometry::Point3d;
using Veltrane::Annotation3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Font;
using Veltrane::Object;
using Veltrane::TreeRoot;

namespace {

// The bound is inclusive and applies to each axis on its own: 1e6 is accepted, 1000000.5 is not.
constexpr double kMaxCoordinate = 1e6;

// Whether the text starts with three words written as numbers, as strtod reads them (so also
// "nan", "inf" and numbers out of range).
bool StartsWithThreeNumbers(const char* text)
{
    const char* p = text;
    for (int word = 0; word < 3; ++word) {
        while (*p == ' ' || *p == '\t') ++p;
        // A word ends at a line break, but the skip above passes only blanks and tabs. In "1 2\n3"
        // the third word is therefore empty and the answer is false.
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
        if (end == p) return false;
        // strtod needs a terminated string, and the copy keeps it from reading past the end of
        // this word.
        const std::string token(p, end);
        char* parsed = nullptr;
        std::strtod(token.c_str(), &parsed);
        // The whole word must be consumed. "1.5A" stops at the A, and "label" stops at its first
        // character, so both count as text.
        if (parsed != token.c_str() + token.size()) return false;
        p = end;
    }
    return true;
}

// Splits "X Y Z text" into the point and the text after it; a text that does not start with a
// point is all text, at the origin. Three numbers that are no finite point (NaN, infinite, out
// of range) give a point that is not a number, which no command takes.
void ParsePointAndText(const char* input, Point3d& point, CString& text)
{
    // A null input is treated as an empty text.
    text = CString(input ? input : "");
    bool ok = false;
    point = Veltrane::StringUtils::ParsePoint(text, ' ', &ok);
    // Runs only after a failed parse, to tell a bad point from plain text. "1 2 nan note" becomes
    // a NaN point and is refused later, while "1 2 note" fails at its third word and stays a label
    // text at the origin. Without this step the first would silently become a label at the origin
    // too.
    if (!ok && StartsWithThreeNumbers(text)) point = Point3d(NAN, NAN, NAN);
}

// A position a label can take: finite coordinates within 1e6 A.
bool IsPlaceable(const Point3d& p)
{
    // Comparisons with NaN are false, so writing the test as "within the bound" also refuses NaN.
    // The reversed form, "not greater than", would let it through.
    return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}

// The new annotation becomes the only selected object.
void SelectOnly(TreeRoot* root, Veltrane::TreeNode* annotation)
{
    // Clearing has to come first, as the other order would drop the new annotation from the
    // selection again.
    root->UnSelect(true);
    annotation->Select(false);
}

} // namespace

// ---------------------------------------------------------------- CmdAnnotation3d

CmdAnnotation3d::CmdAnnotation3d(Object* parent, const CString& text, const Point3d& point)
    : CmdAnnotation3d(parent, text, Font::DefaultFont, Common::Color::White(), point)
{
}

CmdAnnotation3d::CmdAnnotation3d(const CString& text, const Point3d& point)
    : CmdAnnotation3d(nullptr, text, Font::DefaultFont, Common::Color::White(), point)
{
}

// The other constructors end up here. The parent is kept as an OIV rather than a raw pointer, so
// that Do can find out whether it still exists in the tree. The point is stored unchecked.
CmdAnnotation3d::CmdAnnotation3d(Object* parent, const CString& text, const Font& font, Common::Color color,
                                 const Point3d& point)
    : parent_(parent), position_(point), text_(text), color_(color), font_(font)
{
}

CmdAnnotation3d::CmdAnnotation3d(const CString& text, const Font& font, Common::Color color, const Point3d& point)
    : CmdAnnotation3d(nullptr, text, font, color, point)
{
}

CmdAnnotation3d::CmdAnnotation3d(const CmdAnnotation3d& other) = default;
CmdAnnotation3d::~CmdAnnotation3d() = default;
CmdAnnotation3d& CmdAnnotation3d::operator=(const CmdAnnotation3d& other) = default;

// The caller owns the returned command. An unusable point is not reported here but makes
// IsSuitable return false.
CmdAnnotation3d* CmdAnnotation3d::Create(const char* text)
{
    Point3d point;
    CString labelText;
    ParsePointAndText(text, point, labelText);
    return new CmdAnnotation3d(labelText, point);
}

Command::UpdateHint CmdAnnotation3d::GetUpdateHint() const
{
    // Do changes the selection as well as adding a label, so the selection hint is added to the
    // base class's hint.
    return Command::GetUpdateHint() | HintSelection;
}

bool CmdAnnotation3d::IsSuitable(const ChemDoc*) const
{
    return IsPlaceable(position_);
}

Command* CmdAnnotation3d::Copy() const
{
    return new CmdAnnotation3d(*this);
}

bool CmdAnnotation3d::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    // The position is tested again so that a direct call of Do cannot create a label at a NaN or
    // far-off point.
    if (!root || !IsPlaceable(position_)) return false;
    // The parent is resolved at each run against the current root, so one deleted since
    // construction is replaced by the root and the label is still created.
    Object* parent = parent_.IsValid(root) ? parent_.GetObjectA(root) : root;
    Annotation3d* label = Annotation3d::Create(parent, text_, color_, font_, position_);
    if (!label) return false;
    // Reached only once the label exists, so a failed creation leaves the previous selection
    // untouched.
    SelectOnly(root, label);
    return true;
}

CString CmdAnnotation3d::GetName() const
{
    return "Annotation3d";
}

// ---------------------------------------------------------------- CmdAnnotation

CmdAnnotation::CmdAnnotation(const CString& text, const Point3d& point) : position_(point), text_(text) {}
CmdAnnotation::CmdAnnotation(const CmdAnnotation& other) = default;
CmdAnnotation::~CmdAnnotation() = default;
CmdAnnotation& CmdAnnotation::operator=(const CmdAnnotation& other) = default;

CmdAnnotation* CmdAnnotation::Create(const char* text)
{
    Point3d point;
    CString annotationText;
    ParsePointAndText(text, point, annotationText);
    return new CmdAnnotation(annotationText, point);
}

Command::UpdateHint CmdAnnotation::GetUpdateHint() const
{
    return Command::GetUpdateHint() | HintSelection;
}

bool CmdAnnotation::IsSuitable(const ChemDoc*) const
{
    return IsPlaceable(position_);
}

Command* CmdAnnotation::Copy() const
{
    return new CmdAnnotation(*this);
}

bool CmdAnnotation::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root || !IsPlaceable(position_)) return false;
    // There is no parent to choose here, unlike in CmdAnnotation3d::Do: the annotation goes
    // directly under the root.
    Veltrane::ScreenAnnotation* annotation = Veltrane::ScreenAnnotation::Create(root, text_, position_);
    if (!annotation) return false;
    SelectOnly(root, annotation);
    return true;
}

CString CmdAnnotation::GetName() const
{
    return "Annotation";
}

// ---------------------------------------------------------------- CmdAdd3dLabel

CmdAdd3dLabel::CmdAdd3dLabel() : color_(Common::Color::FromBytes(0, 0, 0, 255)) {}

CmdAdd3dLabel::CmdAdd3dLabel(const Font& font, const Common::Color& color, const CString& text)
    : font_(font), color_(color), text_(text)
{
}

CmdAdd3dLabel::CmdAdd3dLabel(const CmdAdd3dLabel& other) = default;
CmdAdd3dLabel::~CmdAdd3dLabel() = default;
CmdAdd3dLabel& CmdAdd3dLabel::operator=(const CmdAdd3dLabel& other) = default;

Command::UpdateHint CmdAdd3dLabel::GetUpdateHint() const
{
    return HintContent;
}

bool CmdAdd3dLabel::IsSuitable(const ChemDoc* doc) const
{
    // Visibility is a condition of suitability only. Do asks just that a pointer exists.
    const Veltrane::PointCursor* pointer = Pointer3dUtils::FindPointer(detail::RootOf(doc));
    return pointer && pointer->IsVisible();
}

Command* CmdAdd3dLabel::Copy() const
{
    return new CmdAdd3dLabel(*this);
}

bool CmdAdd3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const Veltrane::PointCursor* pointer = Pointer3dUtils::FindPointer(root);
    if (!pointer) return false;
    // The pointer's position is read at run time, so a copied or repeated command follows the
    // pointer to where it is now. The result of the inner command, including its refusal of an
    // unplaceable position, becomes the result of this one.
    CmdAnnotation3d label(root, text_, font_, color_, pointer->GetXYZ());
    return label.Execute(doc);
}

CString CmdAdd3dLabel::GetName() const
{
    return "Add 3D Label";
}

// ---------------------------------------------------------------- CmdEdit3dLabel

CmdEdit3dLabel::CmdEdit3dLabel() : color_(Common::Color::FromBytes(0, 0, 0, 255)) {}

CmdEdit3dLabel::CmdEdit3dLabel(const Font& font, const Common::Color& color, const CString& text)
    : font_(font), color_(color), text_(text)
{
}

CmdEdit3dLabel::CmdEdit3dLabel(Annotation3d* label, const Font& font, const Common::Color& color, const CString& text)
    : label_(label), font_(font), color_(color), text_(text)
{
}

CmdEdit3dLabel::CmdEdit3dLabel(const CmdEdit3dLabel& other) = default;
CmdEdit3dLabel::~CmdEdit3dLabel() = default;
CmdEdit3dLabel& CmdEdit3dLabel::operator=(const CmdEdit3dLabel& other) = default;

Command::UpdateHint CmdEdit3dLabel::GetUpdateHint() const
{
    return HintContent;
}

bool CmdEdit3dLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Annotation3d::classType, 0);
}

Command* CmdEdit3dLabel::Copy() const
{
    return new CmdEdit3dLabel(*this);
}

bool CmdEdit3dLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The cast relies on the class type passed to the lookup. A command built without a label
    // finds none here and moves on to the selection.
    auto* target = static_cast<Annotation3d*>(label_.GetObjectA(root, Annotation3d::classType));
    if (!target) target = Pointer3dUtils::GetSelectedLabel(root);
    if (!target) return false;
    // All three properties are overwritten, with no "keep as is" value. A default-constructed
    // command thus sets opaque black, the default font and an empty text.
    target->SetColor(color_);
    target->SetFont(font_);
    target->SetLabel(text_);
    return true;
}

CString CmdEdit3dLabel::GetName() const
{
    return "Edit 3D Label";
}

// ---------------------------------------------------------------- CmdDisplay3dLabels

CmdDisplay3dLabels::CmdDisplay3dLabels(bool show) : show_(show) {}
CmdDisplay3dLabels::CmdDisplay3dLabels(const CmdDisplay3dLabels& other) = default;
CmdDisplay3dLabels::~CmdDisplay3dLabels() = default;

CmdDisplay3dLabels& CmdDisplay3dLabels::operator=(const CmdDisplay3dLabels& other)
{
    // A hand-written assignment does not assign the base part by itself. Without this call the
    // target would keep its own base state, including its hint.
    CommandWithUpdateHint::operator=(other);
    show_ = other.show_;
    return *this;
}

bool CmdDisplay3dLabels::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Annotation3d::classType, 1, TreeRoot::NoLimit, 0);
}

Command* CmdDisplay3dLabels::Copy() const
{
    return new CmdDisplay3dLabels(*this);
}

bool CmdDisplay3dLabels::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    for (Annotation3d* label : Descendants<Annotation3d>(root)) {
        // Hiding changes visibility alone and leaves the display style as it was, so showing the
        // label later brings back the same style.
        if (!show_) {
            if (label->IsVisible()) {
                label->SetInvisible(false);
                AddUpdateHint(HintVisibility);
            }
            continue;
        }
        // Visibility and style are tested separately, because a label can be visible and still
        // have StyleNone. A hidden label with StyleNone gets both changes and adds both hints; a
        // visible one with StyleText adds neither.
        if (!label->IsVisible()) {
            label->SetVisible(true);
            AddUpdateHint(HintVisibility);
        }
        if (label->GetDisplayStyle() == Veltrane::Annotation::StyleNone) {
            label->SetDisplayStyle(Veltrane::Annotation::StyleText);
            AddUpdateHint(HintContent);
        }
    }
    // Finding nothing to change still counts as success; the hint then simply gains nothing from
    // this run.
    return true;
}

CString CmdDisplay3dLabels::GetName() const
{
    return "Display 3D Labels";
}

} // namespace Veltrane_Commands
