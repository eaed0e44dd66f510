#pragma once
// The label display style: the display style, font face and size, and colour (one custom colour
// or the default label colouring) of the document's annotations and text-string annotations.
// No text factory: a host builds it with the setters, usually after SetInitialValues.
#include "platform/utils/Font.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleLabel : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleLabel)
public:
    // Style 0 defined.
    CmdDisplayStyleLabel();
    CmdDisplayStyleLabel(const CmdDisplayStyleLabel& other);
    ~CmdDisplayStyleLabel() override;
    CmdDisplayStyleLabel& operator=(const CmdDisplayStyleLabel& other);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    CString GetFontFace() const { return font_.GetFace(); }
    void SetFontFace(const CString& face);
    bool IsFontFaceDefined() const { return fontFaceDefined_; }
    void UndefineFontFace() { fontFaceDefined_ = false; }
    long GetFontSize() const { return font_.GetSize(); }
    void SetFontSize(long size);
    bool IsFontSizeDefined() const { return fontSizeDefined_; }
    void UndefineFontSize() { fontSizeDefined_ = false; }
    // Whether the scheme is the default label colouring; false undefines that scheme only.
    bool GetDefaultColor();
    void SetDefaultColor(bool on);

private:
    Veltrane::Font font_;
    bool fontFaceDefined_ = false;
    bool fontSizeDefined_ = false;
};

} // namespace Veltrane_Commands
