#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Superimposes the molecules joined by tethers (TupleMonitor objects) with the platform's
// aligner, rebuilds the surfaces on the moved atoms and fits the view ("Align Molecules").
class CmdAlign : public Veltrane::Command {
public:
    CmdAlign() = default;
    // Ignores the text.
    static CmdAlign* Create(const char* text);
    // At least one applicable tether.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override { return new CmdAlign(*this); }
    // True, also without tethers; false only without a document.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
