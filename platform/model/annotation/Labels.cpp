/*
 * Makes text annotations under tree nodes, works out the text of property labels, and keeps the
 * role and size of the 3D cursor. The factories test their arguments before they allocate, so a
 * refused call returns null and leaves the tree as it was; they then pass the new object through
 * InitAnnotation and set colour, font or flags on top. A property label holds only a property
 * name: GetText goes back to the parent through GetPropertyText on each call, unless the label is
 * custom.
 */
#include "platform/model/annotation/Labels.h"

#include <cmath>

#include "platform/model/core/BuiltinProperties.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"

namespace Veltrane {

namespace {

// Fills the fields every new annotation gets from its factory.
void InitAnnotation(Annotation& annotation, const CString& text, const Geometry::Point3d& position)
{
    annotation.SetLabel(text);
    annotation.SetXYZ(position);
    annotation.SetDisplayStyle(Annotation::StyleText);
}

} // namespace

Annotation3d* Annotation3d::Create(Object* parent, const CString& text, const Common::Color& color, const Font& font,
                                   const Geometry::Point3d& position)
{
    auto* node = ModelCast<TreeNode>(parent);
    if (!node) return nullptr;
    auto* label = new Annotation3d(node);
    InitAnnotation(*label, text, position);
    label->SetColor(color);
    label->SetFont(font);
    return label;
}

TextStringAnnotation* TextStringAnnotation::Create(Object* assembly, const CString& text,
                                                   const Geometry::Point2d& position, const Common::Color& c1,
                                                   float width, bool f1, const Common::Color& c2, bool f2,
                                                   const Font& font)
{
    auto* node = ModelCast<TreeNode>(assembly);
    // The limit is inclusive and applies to each coordinate by itself: (1e6, -1e6) passes, while
    // an x of 1000001 or a NaN refuses the whole string.
    const bool placeable = std::isfinite(position.x) && std::isfinite(position.y) && std::fabs(position.x) <= 1e6 &&
                           std::fabs(position.y) <= 1e6;
    if (!node || !placeable || !PageText::IsUsableText(text)) return nullptr;
    auto* string = new TextStringAnnotation(node);
    InitAnnotation(*string, text, Geometry::Point3d(position.x, position.y, 0.0));
    string->SetColor(c1);
    // The font is stored as PageText::DrawnFont returns it, so GetSize measures with that font and
    // not with the one passed in.
    string->SetFont(PageText::DrawnFont(font));
    string->fillColor_ = c2;
    // A NaN, infinite, zero or negative width becomes 0 and does not refuse the string: -2 gives
    // 0, 1.5 stays 1.5.
    string->lineWidth_ = std::isfinite(width) && width > 0.0f ? width : 0.0f;
    string->showLine_ = f1;
    string->showFill_ = f2;
    return string;
}

Geometry::Point2d TextStringAnnotation::GetSize() const { return PageText::Extent(GetLabel(), GetFont()); }

ScreenAnnotation* ScreenAnnotation::Create(TreeRoot* root, const CString& text, const Geometry::Point3d& position)
{
    if (!root) return nullptr;
    auto* annotation = new ScreenAnnotation(root);
    InitAnnotation(*annotation, text, position);
    return annotation;
}

CString AnnotationProperty::GetPropertyText(const Object* object, const CString& propertyName)
{
    CString text;
    if (const Atom* atom = ModelCast<Atom>(object); atom && propertyName == Atom::GetFormalChargePropertyName()) {
        const Common::Rational q = atom->GetFormalChargeRational();
        // Zero has to leave early, since the signed format below would print it as "+0".
        if (q.GetNumerator() == 0) return text;
        // The sign comes from the numerator alone: -2 over 1 gives "-2", 1 over 2 gives "+1/2".
        if (q.GetDenominator() == 1)
            text.Format("%+ld", q.GetNumerator());
        else
            text.Format("%+ld/%ld", q.GetNumerator(), q.GetDenominator());
        return text;
    }
    if (const Atom* atom = ModelCast<Atom>(object); atom && propertyName == Atom::GetOxidationStatePropertyName()) {
        text.Format("%+d", atom->GetOxidationState());
        return text;
    }
    if (object) text = object->GetPropertyAsString(propertyName);
    // HasProperty separates a missing "Label" property from one whose value is empty: only the
    // missing one falls back to the object's label, the empty one stays empty.
    if (object && text.IsEmpty() && propertyName == "Label" && !object->HasProperty(propertyName)) text = object->GetLabel();
    return text;
}

bool AnnotationProperty::HasLabelProperty(const Object* object, const CString& propertyName)
{
    if (!object || propertyName.IsEmpty()) return false;
    // This must agree with the special case in GetPropertyText, which produces an oxidation state
    // for an atom without asking whether the property exists.
    if (ModelCast<Atom>(object) && propertyName == Atom::GetOxidationStatePropertyName()) return true;
    if (propertyName == "Label") return true;   // shows the object's label when no such property
    return BuiltinProperties::IsBuiltin(*object, propertyName) || object->HasProperty(propertyName);
}

CString AnnotationProperty::GetText() const
{
    if (custom_) return GetLabel();
    return GetPropertyText(GetParent(), propertyName_);
}

AnnotationProperty* AnnotationProperty::Create(Object* object, const CString& labelKind, bool custom)
{
    auto* node = ModelCast<TreeNode>(object);
    if (!node) return nullptr;
    AnnotationProperty* label = Create(object, labelKind, Common::Color::White(), custom);
    // This runs after the other overload has placed the label, so a feature's centre replaces that
    // position, also on a reused label. If a coordinate of the centre is not finite, the earlier
    // position stays.
    if (const auto* feature = ModelCast<Feature>(object); label && feature) {
        const Geometry::Point3d centre = feature->GetCenter();
        if (std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z)) label->SetXYZ(centre);
    }
    return label;
}

AnnotationProperty* AnnotationProperty::Create(Object* object, const CString& propertyName, const Common::Color& color,
                                               bool custom)
{
    auto* node = ModelCast<TreeNode>(object);
    if (!node || (!custom && !HasLabelProperty(object, propertyName))) return nullptr;
    AnnotationProperty* label = nullptr;
    // The iterator is given this class as its filter, which is what permits the static_cast below.
    // The search compares names only, so a custom and a plain label for one property are the same
    // label, and the latest call decides which it is.
    ChildIterator it(node, classType);
    while (Object* o = it.GetNext())
        if (static_cast<AnnotationProperty*>(o)->propertyName_ == propertyName) {
            label = static_cast<AnnotationProperty*>(o);
            break;
        }
    if (!label) {
        label = new AnnotationProperty(node);
        label->propertyName_ = propertyName;
    }
    const Geometric* place = ModelCast<Geometric>(object);
    // A reused label is reset as well: its text, position and display style are overwritten, but
    // its font is kept. For a custom label the value written here is what GetText returns until
    // the label text is changed.
    InitAnnotation(*label, GetPropertyText(object, propertyName), place ? place->GetXYZ() : Geometry::Point3d());
    label->SetColor(color);
    label->custom_ = custom;
    return label;
}

const char* const PointCursor::Pointer3dRoleName = "Pointer3d";

PointCursor::PointCursor(Ostrel::ObjectId) : Geometric3d(nullptr) {}

void PointCursor::SetPointer3dRole()
{
    role_ = Pointer3dRoleName;
    roleIndex_ = 0;
}

bool PointCursor::GetCursorRole(CString& role, int& index) const
{
    // An empty role name alone means "no role"; the index is not consulted.
    if (role_.IsEmpty()) return false;
    role = role_;
    index = roleIndex_;
    return true;
}

void PointCursor::SetSize(double size, bool fixed)
{
    size_ = size;
    sizeFixed_ = fixed;
}

} // namespace Veltrane
