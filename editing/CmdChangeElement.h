#pragma once
#include "editing/CmdSketch.h"
#include "platform/mfc/CString.h"

namespace Veltrane_Commands {

// Gives every selected atom the element an element text names (a symbol or an atomic number).
// A marker atom (head, tail, R group) is replaced by a real atom; an atom that becomes "H"
// loses its other hydrogens and its bonds become single; formal-charge labels go; each touched
// molecule's rings are perceived again. Built with its typed constructor only.
class CmdChangeElement : public CmdSketch {
public:
    explicit CmdChangeElement(const CString& element);
    CmdChangeElement(const CmdChangeElement& other);
    ~CmdChangeElement() override;
    CmdChangeElement& operator=(const CmdChangeElement& other);

    // HintContent, with HintSelection once an atom was changed and HintTreeStructure once a
    // marker was replaced or a charge label deleted; repeated runs add up.
    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdChangeElement();

    CString element_;
    UpdateHint updateHint_;
};

} // namespace Veltrane_Commands
