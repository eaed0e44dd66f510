#pragma once
#include "platform/common/Color.h"
#include "platform/geometry/Point2d.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/utils/Font.h"

namespace Veltrane_Commands {

// The text objects of the annotation layer. Do clears the selection, has the platform create
// the text under the annotation assembly, gives it the sticky flag and selects it. Do fails (no
// message) without a document, tree root or assembly; otherwise it returns true, also when the
// platform made nothing (an empty or too long text, a callout whose target is gone).
// The first flag goes with the first colour, the second with the second; the constructors take
// the second flag first.
class CmdSproutTextBox : public Veltrane::Command {
public:
    CmdSproutTextBox(const CString& text, const Veltrane::Font& font, const Geometry::Point2d& position,
                     const Common::Color& c1, const Common::Color& c2, double width, double size, bool f2, bool f1,
                     bool sticky);
    // The default font, white and blue, width 1, the first flag on, the second off, not sticky.
    CmdSproutTextBox(const Geometry::Point2d& position, double size, const CString& text);
    ~CmdSproutTextBox() override;
    // X Y SIZE TEXT: X and Y reals, SIZE read as a C integer (leading digits) and above 0, TEXT
    // the rest of the line, not empty. Null otherwise.
    static CmdSproutTextBox* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdSproutTextBox(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    bool GetCreateStickyTextBox() const { return sticky_; }
    void SetCreateStickyTextBox(bool sticky) { sticky_ = sticky; }

private:
    CString text_;
    Veltrane::Font font_;
    Geometry::Point2d position_;
    Common::Color c1_, c2_;
    double width_, size_;
    bool f2_, f1_, sticky_;
};

class CmdSproutTextCallout : public Veltrane::Command {
public:
    CmdSproutTextCallout(Veltrane::OIV target, const CString& text, const Veltrane::Font& font,
                         const Geometry::Point2d& position, const Common::Color& c1, const Common::Color& c2,
                         double width, double size, bool f2, bool f1, bool sticky);
    ~CmdSproutTextCallout() override;

    Veltrane::Command* Copy() const override { return new CmdSproutTextCallout(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    // A document with a tree root and at least one geometric object.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool GetCreateStickyTextCallout() const { return sticky_; }
    void SetCreateStickyTextCallout(bool sticky) { sticky_ = sticky; }

private:
    Veltrane::OIV target_;
    CString text_;
    Veltrane::Font font_;
    Geometry::Point2d position_;
    Common::Color c1_, c2_;
    double width_, size_;
    bool f2_, f1_, sticky_;
};

class CmdSproutTextString : public Veltrane::Command {
public:
    CmdSproutTextString(const CString& text, const Veltrane::Font& font, const Geometry::Point2d& position,
                        const Common::Color& c1, const Common::Color& c2, double width, bool f2, bool f1, bool sticky);
    // The default font, white and blue, width 1, both flags off, not sticky.
    CmdSproutTextString(const Geometry::Point2d& position, const CString& text);
    ~CmdSproutTextString() override;
    // X Y TEXT, as CmdSproutTextBox::Create without the size.
    static CmdSproutTextString* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdSproutTextString(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    bool GetCreateStickyTextString() const { return sticky_; }
    void SetCreateStickyTextString(bool sticky) { sticky_ = sticky; }

private:
    CString text_;
    Veltrane::Font font_;
    Geometry::Point2d position_;
    Common::Color c1_, c2_;
    double width_;
    bool f2_, f1_, sticky_;
};

// Named steps of the host's text editing: they change nothing and succeed on a document with a
// tree root.
class CmdEditTextBox : public Veltrane::Command {
public:
    CmdEditTextBox();
    ~CmdEditTextBox() override;
    Veltrane::Command* Copy() const override { return new CmdEditTextBox(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

class CmdEditTextString : public Veltrane::Command {
public:
    CmdEditTextString();
    ~CmdEditTextString() override;
    Veltrane::Command* Copy() const override { return new CmdEditTextString(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
};

} // namespace Veltrane_Commands
