#pragma once
// The text objects of the 2D annotation layer: text boxes and callouts. (The free text string is
// a TextStringAnnotation, platform/model/annotation/Labels.h, placed on the page.)
#include "platform/mfc/CString.h"
#include "platform/model/core/OIV.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/utils/Font.h"

namespace Veltrane {

// The rules every page text shares.
namespace PageText {

// Texts longer than this (bytes) are refused whole.
constexpr int kMaxTextLength = 32767;
// Font sizes the page draws, in points; other sizes are drawn in the default size.
constexpr long kMinFontSize = 1;
constexpr long kMaxFontSize = 1000;

// Whether the text can be drawn: not empty and at most kMaxTextLength bytes.
bool IsUsableText(const CString& text);
// Whether the page has this face (exact name): Arial, Courier New, Helvetica, Symbol,
// Times New Roman, Verdana.
bool IsKnownFace(const CString& face);
// The font the text is drawn in: an unknown face becomes the default face and a size outside
// kMinFontSize to kMaxFontSize the default size.
Font DrawnFont(const Font& font);
// One em of the font in diagram units (a tenth of its size in points); a character advances
// 0.6 em and a line is 1.2 em high.
double EmOf(const Font& font);
// The extent (width, height) of the text's lines ('\n' breaks a line), unwrapped.
Geometry::Point2d Extent(const CString& text, const Font& font);
// The number of lines of the text wrapped at `width` diagram units (a line breaks wherever it
// would grow wider than the box, at least one character per line).
int WrappedLines(const CString& text, const Font& font, double width);

} // namespace PageText

// A text box: a text wrapped at its box width, drawn from its position (the box's corner)
// downwards. Size: (box width, height of the wrapped lines).
class TextBoxAnnotation : public Annotation2d {
    VELTRANE_MODEL_CLASS(TextBoxAnnotation)
public:
    explicit TextBoxAnnotation(TreeNode* parent = nullptr) : Annotation2d(parent) {}
    // Null (nothing made) for a parent that is not a tree node, a position that is not finite or
    // within 1e6, a text that PageText refuses, or a box width that is not above 0 and within 1e6.
    static TextBoxAnnotation* Create(Object* assembly, const CString& text, const Geometry::Point2d& position,
                                     const Common::Color& c1, float width, bool f1, const Common::Color& c2, bool f2,
                                     const Font& font, float size);

    float GetBoxWidth() const { return boxWidth_; }
    void SetBoxWidth(float width) { boxWidth_ = width; }
    const CString& GetText() const { return text_; }
    const Font& GetFont() const { return font_; }
    // Text and font as given (a stored box read back: the caller checks them).
    void SetText(const CString& text) { text_ = text; }
    void SetFont(const Font& font) { font_ = font; }
    Geometry::Point2d GetSize() const override;

protected:
    // Whether Create takes these arguments.
    static bool Accepts(const CString& text, const Geometry::Point2d& position, float size);
    void Init(const CString& text, const Geometry::Point2d& position, const Common::Color& c1, float width, bool f1,
              const Common::Color& c2, bool f2, const Font& font, float size);

private:
    CString text_;
    Font font_;
    float boxWidth_ = 0.0f;
};

// A text box that points at a model object. The object is held by reference: once it is
// deleted the callout has no target.
class TextCalloutAnnotation : public TextBoxAnnotation {
    VELTRANE_MODEL_CLASS(TextCalloutAnnotation)
public:
    explicit TextCalloutAnnotation(TreeNode* parent = nullptr) : TextBoxAnnotation(parent) {}
    // As TextBoxAnnotation::Create; also null without a geometric target in the same tree.
    static TextCalloutAnnotation* Create(Object* assembly, const CString& text, const Geometry::Point2d& position,
                                         const Common::Color& c1, float width, bool f1, const Common::Color& c2,
                                         bool f2, const Font& font, float size, Object* target);
    // The target while it is in the callout's tree, else null.
    Geometric* GetTarget() const;
    const OIV& GetTargetReference() const { return target_; }
    // Points the callout at `target`; null leaves it without one.
    void SetTarget(const Object* target) { target_ = target ? OIV(target) : OIV(); }

private:
    OIV target_;
};

} // namespace Veltrane
