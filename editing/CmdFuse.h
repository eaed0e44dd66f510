#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane {
class Atom;
class Bond;
class OrdCollection;
} // namespace Veltrane

namespace Veltrane_Commands {

// Joins two separate fragments: with two selected atoms the second atom's fragment is fused
// onto the first atom (a chain fusion); with two selected bonds the second bond's fragment is
// laid onto the first bond (a ring fusion), two selected atoms telling which ends correspond or
// naming neighbours of the bonds. Fragments of two molecules are merged into one molecule first.
class CmdFuse : public Veltrane::Command {
public:
    CmdFuse();
    CmdFuse(const CmdFuse& other);
    ~CmdFuse() override;
    CmdFuse& operator=(const CmdFuse& other);

    // The text is ignored.
    static CmdFuse* Create(const char* text);
    // "&Fuse Bonds" when exactly two bonds are selected, else "&Fuse Atoms".
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;

    UpdateHint GetUpdateHint() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    // The bonds and the atoms that correspond: with no selected atom, the second bond's first and
    // second atom are ends 1 and 2; with two selected atoms that are ends of the two bonds, the
    // second bond's ends ordered to match the first bond's; with two atoms that neighbour the
    // bonds, those atoms as bridges. False (outputs untouched) when none of these applies.
    bool GetBondObjects(const Veltrane::OrdCollection& atoms, const Veltrane::OrdCollection& bonds,
                        Veltrane::Bond*& first, Veltrane::Bond*& second, Veltrane::Atom*& end1, Veltrane::Atom*& end2,
                        Veltrane::Atom*& bridge1, Veltrane::Atom*& bridge2) const;

private:
    UpdateHint updateHint_;
};

} // namespace Veltrane_Commands
