#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane {
class OrdCollection;
} // namespace Veltrane

namespace Veltrane_Commands {

// Joins selected donor atoms (a ring, a double bond, one atom or one hydrogen) to a selected
// metal by one bond: a single donor directly (type 11), two or more through a new pseudoatom at
// their centre. A terminal ligand atom of the metal may be selected instead of the metal: the
// donor fragment then takes its place and the new bond its place in the metal's bond list.
class CmdCreatePiBond : public Veltrane::Command {
public:
    CmdCreatePiBond();
    CmdCreatePiBond(const CmdCreatePiBond& other);
    ~CmdCreatePiBond() override;
    CmdCreatePiBond& operator=(const CmdCreatePiBond& other);

    // The text is ignored.
    static CmdCreatePiBond* Create(const char* text);

    CString GetResultString(const char* separator) const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    // Splits the selected 3D atoms into donors and the one acceptor (a metal or a terminal
    // ligand atom of one); appends to the two collections only when that succeeds.
    static bool SplitDonorsAndAcceptor(const Veltrane::OrdCollection& selection, Veltrane::OrdCollection& donors,
                                       Veltrane::OrdCollection& acceptors);
};

} // namespace Veltrane_Commands
