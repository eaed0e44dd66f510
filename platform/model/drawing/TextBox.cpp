/*
 * Makes text boxes and callouts and estimates how much room their text takes. No font metrics are
 * consulted: every character counts as equally wide, and both sizes follow from the em. Create
 * checks its input, then Init stores the text with a font already limited to known faces and
 * sizes, which GetSize later measures with. A callout also keeps a reference to an object in the
 * same tree.
 */
#include "platform/model/drawing/TextBox.h"

#include <algorithm>
#include <cmath>

#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

constexpr double kMaxCoordinate = 1e6;
constexpr double kAdvance = 0.6;     // em per character
constexpr double kLineHeight = 1.2;  // em per line

bool Usable(const Geometry::Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

// Calls `line(length)` for each line of the text.
template <class F>
void ForEachLine(const CString& text, F line)
{
    const std::string& s = text.str();
    size_t start = 0;
    // Runs at least once, so an empty text counts as one line of length 0, and "ab\n" gives
    // lengths 2 and 0. Lengths are counted in bytes of the stored string.
    while (true) {
        const size_t end = s.find('\n', start);
        line(double((end == std::string::npos ? s.size() : end) - start));
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

} // namespace

namespace PageText {

bool IsUsableText(const CString& text) { return !text.IsEmpty() && text.GetLength() <= kMaxTextLength; }

bool IsKnownFace(const CString& face)
{
    for (const char* known : {"Arial", "Courier New", "Helvetica", "Symbol", "Times New Roman", "Verdana"})
        if (face == known) return true;
    return false;
}

// Face and size are replaced independently, so an unknown face keeps a usable size and the
// reverse.
Font DrawnFont(const Font& font)
{
    Font drawn = font;
    if (!IsKnownFace(font.GetFace())) drawn.SetFace(Font::DefaultFont.GetFace());
    if (font.GetSize() < kMinFontSize || font.GetSize() > kMaxFontSize) drawn.SetSize(Font::DefaultFont.GetSize());
    return drawn;
}

// Converts the font size to diagram units: size 10 gives an em of 1.
double EmOf(const Font& font) { return double(font.GetSize()) * 0.1; }

// Measures without wrapping. At size 10, "ab\nabcd" has a longest line of 4 and two lines, so
// about 2.4 by 2.4.
Geometry::Point2d Extent(const CString& text, const Font& font)
{
    const double em = EmOf(font);
    double longest = 0.0;
    int lines = 0;
    ForEachLine(text, [&](double length) {
        longest = std::max(longest, length);
        ++lines;
    });
    return {longest * kAdvance * em, lines * kLineHeight * em};
}

int WrappedLines(const CString& text, const Font& font, double width)
{
    const double advance = kAdvance * EmOf(font);
    // A box narrower than one character still takes one per line, which also keeps the division
    // below from dividing by zero.
    const double perLine = std::max(1.0, std::floor(width / advance));
    double lines = 0.0;
    // Breaks by character count, not at words. With width 6.5 at size 10 there are 10 characters
    // per line, so a line of 25 takes 3; an empty line still takes 1.
    ForEachLine(text, [&](double length) { lines += std::max(1.0, std::ceil(length / perLine)); });
    return int(lines);
}

} // namespace PageText

// `size` is the box width, not the font size. The parent is checked separately by each Create.
bool TextBoxAnnotation::Accepts(const CString& text, const Geometry::Point2d& position, float size)
{
    return Usable(position) && PageText::IsUsableText(text) && std::isfinite(size) && size > 0.0f &&
           size <= kMaxCoordinate;
}

// Stores what it is given apart from the font and line width adjustments, so Accepts must have
// passed first.
void TextBoxAnnotation::Init(const CString& text, const Geometry::Point2d& position, const Common::Color& c1,
                             float width, bool f1, const Common::Color& c2, bool f2, const Font& font, float size)
{
    SetXY(position);
    SetStyle(width, c1, f1, c2, f2);
    text_ = text;
    font_ = PageText::DrawnFont(font);
    boxWidth_ = size;
}

TextBoxAnnotation* TextBoxAnnotation::Create(Object* assembly, const CString& text, const Geometry::Point2d& position,
                                             const Common::Color& c1, float width, bool f1, const Common::Color& c2,
                                             bool f2, const Font& font, float size)
{
    auto* node = ModelCast<TreeNode>(assembly);
    if (!node || !Accepts(text, position, size)) return nullptr;
    auto* made = new TextBoxAnnotation(node);
    made->Init(text, position, c1, width, f1, c2, f2, font, size);
    return made;
}

Geometry::Point2d TextBoxAnnotation::GetSize() const
{
    const double width = boxWidth_ > 0.0f ? double(boxWidth_) : 0.0;
    // A box without width or text has no height; returning here also keeps a zero width away from
    // the wrapping.
    if (text_.IsEmpty() || width <= 0.0) return {width, 0.0};
    return {width, PageText::WrappedLines(text_, font_, width) * kLineHeight * PageText::EmOf(font_)};
}

TextCalloutAnnotation* TextCalloutAnnotation::Create(Object* assembly, const CString& text,
                                                     const Geometry::Point2d& position, const Common::Color& c1,
                                                     float width, bool f1, const Common::Color& c2, bool f2,
                                                     const Font& font, float size, Object* target)
{
    auto* node = ModelCast<TreeNode>(assembly);
    const auto* geometric = ModelCast<Geometric>(target);
    // The node must have a root of its own, because two detached objects would otherwise compare
    // equal with null roots.
    if (!node || !geometric || !node->GetRoot() || geometric->GetRoot() != node->GetRoot() ||
        !Accepts(text, position, size))
        return nullptr;
    auto* callout = new TextCalloutAnnotation(node);
    callout->Init(text, position, c1, width, f1, c2, f2, font, size);
    callout->target_ = OIV(geometric);
    return callout;
}

Geometric* TextCalloutAnnotation::GetTarget() const
{
    // The target is looked up from the callout's current root on each call, not held as a pointer.
    // The cast relies on the class given to the lookup.
    return static_cast<Geometric*>(target_.GetObjectA(GetRoot(), Geometric::classType));
}

} // namespace Veltrane
