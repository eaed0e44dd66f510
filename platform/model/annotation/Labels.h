#pragma once
// Labels, annotations and the 3D pointer.
//
// An annotation is a text (its label) at a point, drawn with a font and a colour; its display
// style 0 draws nothing, 1 draws the text. Annotations made by the Create factories start
// visible, unselected, with display style 1.
#include "platform/common/Color.h"
#include "platform/database/ObjectId.h"
#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Geometric.h"
#include "platform/utils/Font.h"

namespace Veltrane {

class TreeRoot;

// A text with a font at a point; the text is the object's label.
class Annotation : public Geometric3d {
    VELTRANE_MODEL_CLASS(Annotation)
public:
    enum DisplayStyle { StyleNone = 0, StyleText = 1 };

    explicit Annotation(TreeNode* parent = nullptr) : Geometric3d(parent) {}

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font) { font_ = font; }

private:
    Font font_;
};

// A 3D label: an annotation at a point in model space.
class Annotation3d : public Annotation {
    VELTRANE_MODEL_CLASS(Annotation3d)
public:
    explicit Annotation3d(TreeNode* parent = nullptr) : Annotation(parent) {}

    // A new label under `parent` (which must be a tree node) with the text, colour, font and
    // position given; null when there is no parent to hold it.
    static Annotation3d* Create(Object* parent, const CString& text, const Common::Color& color, const Font& font,
                                const Geometry::Point3d& position);
};

// An annotation drawn in screen space, at a point of the view.
class ScreenAnnotation : public Annotation {
    VELTRANE_MODEL_CLASS(ScreenAnnotation)
public:
    explicit ScreenAnnotation(TreeNode* parent = nullptr) : Annotation(parent) {}

    // A new annotation under the root with the text at the point; null without a root.
    static ScreenAnnotation* Create(TreeRoot* root, const CString& text, const Geometry::Point3d& position);

    // Whether the annotation was read from a document of the older layout; false for new ones.
    bool GetIsOldAnnotation() const { return isOldAnnotation_; }
    void SetIsOldAnnotation(bool old) { isOldAnnotation_ = old; }

private:
    bool isOldAnnotation_ = false;
};

// A text-string annotation (a free text object of the document). On the 2D page it lies in the
// diagram plane (z 0) at its position; its colour is the text colour.
class TextStringAnnotation : public Annotation {
    VELTRANE_MODEL_CLASS(TextStringAnnotation)
public:
    explicit TextStringAnnotation(TreeNode* parent = nullptr) : Annotation(parent) {}

    // A text string on the page under `assembly`: the text (also its label) in colour c1 with
    // the first flag, the fill colour c2 with the second, the line width and the font (drawn as
    // PageText::DrawnFont). Null (nothing made) for a parent that is not a tree node, a position
    // that is not finite or within 1e6, or a text that PageText refuses.
    static TextStringAnnotation* Create(Object* assembly, const CString& text, const Geometry::Point2d& position,
                                        const Common::Color& c1, float width, bool f1, const Common::Color& c2,
                                        bool f2, const Font& font);
    const Common::Color& GetFillColor() const { return fillColor_; }
    float GetLineWidth() const { return lineWidth_; }
    bool GetShowLine() const { return showLine_; }
    bool GetShowFill() const { return showFill_; }
    bool GetSticky() const { return sticky_; }
    void SetSticky(bool sticky) { sticky_ = sticky; }
    // The extent (width, height) of its text in diagram units.
    Geometry::Point2d GetSize() const;

private:
    Common::Color fillColor_ = Common::Color::Blue();
    float lineWidth_ = 1.0f;
    bool showLine_ = false;
    bool showFill_ = false;
    bool sticky_ = false;
};

// A label under an object that shows one of its properties. The shown text (GetText) is read
// from the object each time, so it follows the property as it changes; a custom label shows its
// own label text instead. The factory also writes the value of the moment into the label text.
// For an atom's formal charge the text is the signed charge ("+1", "-2", "+1/2"), empty for 0;
// for its oxidation state the signed state ("+2", "+0"); other properties show their value as
// text (built-in properties first, then the object's own, see BuiltinProperties.h).
class AnnotationProperty : public Annotation {
    VELTRANE_MODEL_CLASS(AnnotationProperty)
public:
    explicit AnnotationProperty(TreeNode* parent = nullptr) : Annotation(parent) {}

    // The label of `propertyName` under `object`, drawn in `color` at the object's position: an
    // existing label of that property under the object is brought up to date, else a new one
    // is made. `custom` marks a label the user placed, which shows any property name. Null when
    // the object is no tree node, or, for a label that is not custom, when the object has no
    // property of that name (HasLabelProperty).
    static AnnotationProperty* Create(Object* object, const CString& propertyName, const Common::Color& color,
                                      bool custom);
    // The label of `labelKind` ("Label", "Type", "Range", "List", ...) under `object`, in the
    // default annotation colour; a pharmacophore feature's label sits at the feature's centre.
    // The kind "Label" shows the object's label unless the object has a property of that name.
    static AnnotationProperty* Create(Object* object, const CString& labelKind, bool custom);
    const CString& GetPropertyName() const { return propertyName_; }
    bool IsCustom() const { return custom_; }
    // Restores the shown property and the custom mark (the stored form).
    void SetPropertyName(const CString& name, bool custom)
    {
        propertyName_ = name;
        custom_ = custom;
    }
    // The text shown now: the label text of a custom label, else the property of the object the
    // label belongs to (its parent; empty without one, or once the property is gone).
    CString GetText() const;
    // The text the label shows for the property of `object` now.
    static CString GetPropertyText(const Object* object, const CString& propertyName);
    // Whether `object` has the property: a built-in one, one of its own, or for atoms the
    // oxidation state.
    static bool HasLabelProperty(const Object* object, const CString& propertyName);

private:
    CString propertyName_;
    bool custom_ = false;
};

// A 3D cursor object. The document's 3D pointer is the point cursor under the tree root that
// carries the 3D-pointer role.
class PointCursor : public Geometric3d {
    VELTRANE_MODEL_CLASS(PointCursor)
public:
    // The stand-in numbers every object itself: the id argument (null for a new object) is
    // accepted for the platform's signature and otherwise ignored. The cursor starts detached;
    // give it a parent with SetParent.
    explicit PointCursor(Ostrel::ObjectId id = Ostrel::NullObjectId);

    // Gives the cursor the role of the document's 3D pointer (index 0).
    void SetPointer3dRole();
    // The role name and index; false (outputs unchanged) while the cursor has no role.
    bool GetCursorRole(CString& role, int& index) const;
    // Any role (an empty name clears it).
    void SetCursorRole(const CString& role, int index)
    {
        role_ = role;
        roleIndex_ = role.IsEmpty() ? -1 : index;
    }
    static const char* const Pointer3dRoleName;

    // The drawn size. A fixed size is set with `fixed` true; -1.0 with false asks for the
    // automatic size, which is also the starting state.
    double GetSize() const { return size_; }
    void SetSize(double size, bool fixed);
    bool IsSizeFixed() const { return sizeFixed_; }

private:
    CString role_;
    int roleIndex_ = -1;
    double size_ = -1.0;
    bool sizeFixed_ = false;
};

} // namespace Veltrane
