/*
 * Turns text entries or ready-made values into commands that add a text box, callout or text
 * string to a document's annotation assembly. For boxes and strings, the static factories parse a
 * line with ReadText and hand the pieces to a short constructor, which fills in that class's
 * file-level defaults; a callout takes its values directly. Each creating command keeps its
 * settings as members, and Do first finds the root and assembly through AssemblyOf, then clears
 * the selection, then creates and selects the new object. The two edit commands only test that a
 * tree root exists.
 */
#include "drawing/CmdSproutText.h"

#include <climits>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/TextBox.h"

namespace Veltrane_Commands {

using Geometry::Point2d;
using Veltrane::AnnotationAssembly;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::TreeRoot;

namespace {

// Lets the colours below be const, since the colour is filled by a setter call after construction.
Common::Color MakeColor(double r, double g, double b, double a)
{
    Common::Color color;
    color.SetRGB(r, g, b, a);
    return color;
}

// The defaults of the short constructors and the factories, one set per class.
const Veltrane::Font kTextBoxFont;
// These constants are set through a function call at start-up, so a static object in another
// source file must not rely on the short constructors during its own initialisation.
const Common::Color kTextBoxWhite = MakeColor(1, 1, 1, 1);
const Common::Color kTextBoxBlue = MakeColor(0, 0, 1, 1);
const Veltrane::Font kTextStringFont;
const Common::Color kTextStringWhite = MakeColor(1, 1, 1, 1);
const Common::Color kTextStringBlue = MakeColor(0, 0, 1, 1);

// The root's annotation assembly; null without a document, root or assembly.
Object* AssemblyOf(ChemDoc* doc, TreeRoot*& root)
{
    // The root is handed back through the reference because the callers need it to clear the
    // selection. A non-null result implies a non-null root, so they test only the assembly.
    root = detail::RootOf(doc);
    return root ? AnnotationAssembly::FindAnnotationAssembly(root) : nullptr;
}

// A word read as the C library's text-to-integer conversion does: an optional sign, then the
// leading digits; 0 when there are none. Large values stop at INT_MAX.
int LeadingInteger(const CString& word)
{
    const std::string& s = word.str();
    size_t i = 0;
    bool negative = false;
    // The sign is consumed here, so a lone "-" leaves no digits and gives 0. For "-12pt" the loop
    // reads 12, stops at "p" and the result is -12.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Capping after each digit keeps the next step within long long, however many digits
        // follow. Negative input stops at -INT_MAX for the same reason.
        if (value > INT_MAX) value = INT_MAX;
    }
    return int(negative ? -value : value);
}

// X Y, then (with `size`) SIZE, then the non-empty rest as the text.
bool ReadText(const char* text, Point2d& position, int* size, CString& rest)
{
    // The order of the reads is the input format. On failure, size and rest may already have been
    // written, while position is set only on success, so callers must drop all three when this
    // returns false.
    detail::TextReader in(text);
    double x = 0.0, y = 0.0;
    if (!in.Real(x) || !in.Real(y)) return false;
    if (size) {
        CString word;
        if (!in.Word(word)) return false;
        *size = LeadingInteger(word);
        // This also rejects a word without leading digits, as LeadingInteger gives 0 for it.
        // "12.9" passes as 12, but "0.5" becomes 0 and fails.
        if (*size <= 0) return false;
    }
    rest = in.Rest();
    if (rest.IsEmpty()) return false;
    position = Point2d(x, y);
    return true;
}

} // namespace

// --- CmdSproutTextBox

CmdSproutTextBox::CmdSproutTextBox(const CString& text, const Veltrane::Font& font, const Point2d& position,
                                   const Common::Color& c1, const Common::Color& c2, double width, double size,
                                   bool f2, bool f1, bool sticky)
    : text_(text), font_(font), position_(position), c1_(c1), c2_(c2), width_(width), size_(size), f2_(f2), f1_(f1),
      sticky_(sticky)
{
}

// Delegates to the full constructor, where the flag belonging to the second colour comes first:
// false is f2_, true is f1_.
CmdSproutTextBox::CmdSproutTextBox(const Point2d& position, double size, const CString& text)
    : CmdSproutTextBox(text, kTextBoxFont, position, kTextBoxWhite, kTextBoxBlue, 1.0, size, false, true, false)
{
}

CmdSproutTextBox::~CmdSproutTextBox() = default;

// The caller receives a new command and owns it, or gets null when the line does not parse.
CmdSproutTextBox* CmdSproutTextBox::Create(const char* text)
{
    Point2d position;
    int size = 0;
    CString words;
    if (!ReadText(text, position, &size, words)) return nullptr;
    return new CmdSproutTextBox(position, double(size), words);
}

bool CmdSproutTextBox::Do(ChemDoc* doc)
{
    TreeRoot* root = nullptr;
    Object* assembly = AssemblyOf(doc, root);
    if (!assembly) return false;
    // The selection is cleared only once the assembly is known, so a failed run leaves it as it
    // was.
    root->UnSelect(true);
    // Here each flag follows its own colour, f1_ before f2_, the reverse of the constructor. Both
    // are bool, so swapping them would compile without a warning.
    if (auto* box = Veltrane::TextBoxAnnotation::Create(assembly, text_, position_, c1_, float(width_), f1_, c2_, f2_,
                                                        font_, float(size_))) {
        box->SetSticky(sticky_);
        box->Select(false);
    }
    return true;
}

CString CmdSproutTextBox::GetName() const { return "Create Text Box"; }

// The selection hint is added because Do clears the old selection and selects the new object.
Command::UpdateHint CmdSproutTextBox::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

// --- CmdSproutTextCallout

CmdSproutTextCallout::CmdSproutTextCallout(Veltrane::OIV target, const CString& text, const Veltrane::Font& font,
                                           const Point2d& position, const Common::Color& c1, const Common::Color& c2,
                                           double width, double size, bool f2, bool f1, bool sticky)
    : target_(target), text_(text), font_(font), position_(position), c1_(c1), c2_(c2), width_(width), size_(size),
      f2_(f2), f1_(f1), sticky_(sticky)
{
}

CmdSproutTextCallout::~CmdSproutTextCallout() = default;

bool CmdSproutTextCallout::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // The upper limit is the largest 32-bit int, so one geometric object or more will do. This
    // does not check that target_ itself can still be found; Do looks it up.
    return root && root->CheckTypeExists(Veltrane::Geometric::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdSproutTextCallout::Do(ChemDoc* doc)
{
    TreeRoot* root = nullptr;
    Object* assembly = AssemblyOf(doc, root);
    if (!assembly) return false;
    root->UnSelect(true);
    // The target is kept as an OIV and looked up under the root on each run, so the command holds
    // no pointer to an object that may be deleted in between. When the lookup fails, the selection
    // has already been cleared.
    Object* target = target_.GetObjectA(root, Veltrane::Geometric::classType);
    if (!target) return true;
    if (auto* callout = Veltrane::TextCalloutAnnotation::Create(assembly, text_, position_, c1_, float(width_), f1_,
                                                                c2_, f2_, font_, float(size_), target)) {
        callout->Select(false);
        callout->SetSticky(sticky_);
    }
    return true;
}

CString CmdSproutTextCallout::GetName() const { return "Create Text Callout"; }

Command::UpdateHint CmdSproutTextCallout::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

// --- CmdSproutTextString

CmdSproutTextString::CmdSproutTextString(const CString& text, const Veltrane::Font& font, const Point2d& position,
                                         const Common::Color& c1, const Common::Color& c2, double width, bool f2,
                                         bool f1, bool sticky)
    : text_(text), font_(font), position_(position), c1_(c1), c2_(c2), width_(width), f2_(f2), f1_(f1),
      sticky_(sticky)
{
}

CmdSproutTextString::CmdSproutTextString(const Point2d& position, const CString& text)
    : CmdSproutTextString(text, kTextStringFont, position, kTextStringWhite, kTextStringBlue, 1.0, false, false,
                          false)
{
}

CmdSproutTextString::~CmdSproutTextString() = default;

CmdSproutTextString* CmdSproutTextString::Create(const char* text)
{
    Point2d position;
    CString words;
    // The null size makes ReadText skip the SIZE step, so a third number belongs to the text: from
    // "1 2 12 Hello" the string's text starts at 12, whereas a text box would take 12 as its size.
    if (!ReadText(text, position, nullptr, words)) return nullptr;
    return new CmdSproutTextString(position, words);
}

bool CmdSproutTextString::Do(ChemDoc* doc)
{
    TreeRoot* root = nullptr;
    Object* assembly = AssemblyOf(doc, root);
    if (!assembly) return false;
    root->UnSelect(true);
    if (auto* string = Veltrane::TextStringAnnotation::Create(assembly, text_, position_, c1_, float(width_), f1_,
                                                              c2_, f2_, font_)) {
        string->SetSticky(sticky_);
        string->Select(false);
    }
    return true;
}

CString CmdSproutTextString::GetName() const { return "Create Text String"; }

Command::UpdateHint CmdSproutTextString::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

// --- CmdEditTextBox, CmdEditTextString

CmdEditTextBox::CmdEditTextBox() = default;
CmdEditTextBox::~CmdEditTextBox() = default;
// Do and IsSuitable make the same test, so the command succeeds exactly where it is offered. The
// update hint is left to the base class.
bool CmdEditTextBox::Do(ChemDoc* doc) { return detail::RootOf(doc) != nullptr; }
CString CmdEditTextBox::GetName() const { return "Edit Text Box"; }
bool CmdEditTextBox::IsSuitable(const ChemDoc* doc) const { return detail::RootOf(doc) != nullptr; }

CmdEditTextString::CmdEditTextString() = default;
CmdEditTextString::~CmdEditTextString() = default;
bool CmdEditTextString::Do(ChemDoc* doc) { return detail::RootOf(doc) != nullptr; }
CString CmdEditTextString::GetName() const { return "Edit Text String"; }
bool CmdEditTextString::IsSuitable(const ChemDoc* doc) const { return detail::RootOf(doc) != nullptr; }

} // namespace Veltrane_Commands
