#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Brings the region of interest of a receptor-ligand study into view: the first visible binding
// site (or, without one, the first visible sphere, which is tagged as the site sphere) is
// selected, its molecule is kept as the receptor in the group "RLX_Receptor" with its
// visibility locked, the view is fitted to the selection and the selection is cleared again.
class CmdRLXFitViewToInterest : public Veltrane::Command {
public:
    CmdRLXFitViewToInterest() = default;
    CmdRLXFitViewToInterest(const CmdRLXFitViewToInterest&) = default;
    ~CmdRLXFitViewToInterest() override;
    CmdRLXFitViewToInterest& operator=(const CmdRLXFitViewToInterest&) = default;

    // Ignores its text.
    static CmdRLXFitViewToInterest* Create(const char* text);

    Veltrane::Command* Copy() const override;
    // True whenever the document has a tree root.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
