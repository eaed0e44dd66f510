#pragma once
// Property labels: a label on every applicable object of one class that shows one of its
// properties (or a custom text), or the removal of the annotations of objects of that class.
#include <cstdint>

#include "platform/common/Color.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"
#include "platform/utils/Font.h"

namespace Veltrane {
class TreeRoot;
}

namespace Veltrane_Commands {

class CmdLabel : public Veltrane::Command {
public:
    // The property name "Custom text" (exactly) labels with the custom text; an empty name
    // removes, from the applicable annotations, those whose parent is of the class.
    CmdLabel();
    CmdLabel(const CString& propertyName, unsigned short classType, const CString& text, const Veltrane::Font& font,
             const Common::Color& color);
    CmdLabel(const CmdLabel& other);
    CmdLabel& operator=(const CmdLabel& other);
    ~CmdLabel() override;

    // "CLASS [PROPERTY]", or "CLASS CustomText TEXT" (the keyword in any case) for a custom
    // text, which is the input from its (length of CLASS + 12)-th character on, blanks kept
    // (empty when the input is shorter). Null for an unknown class, a text without a word or a
    // word longer than 255 characters.
    static CmdLabel* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    const CString& GetPropertyName() const { return propertyName_; }
    const CString& GetText() const { return text_; }
    unsigned short GetClassType() const { return classType_; }

    static const char* const CustomTextName;

private:
    bool AddLabels(Veltrane::TreeRoot& root);
    bool RemoveLabels(Veltrane::TreeRoot& root);

    CString propertyName_;
    CString text_;
    unsigned short classType_;
    Veltrane::Font font_;
    Common::Color color_;
    int32_t updateHint_;
};

} // namespace Veltrane_Commands
