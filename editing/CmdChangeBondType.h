#pragma once
#include <cstdint>

#include "editing/CmdSketch.h"

namespace Veltrane_Commands {

// Built with their typed constructors only; both report the sketch base's hint (HintContent).

// Sets the type of the selected bonds (bonds to hydrogen are left alone), or with type 0 steps
// each through single, amide, delocalised and back to single. With exactly two atoms and no
// bond selected it joins the two atoms with a new bond of the type instead, merging their
// molecules (a molecule without chains is wrapped into a chain of its own when the other has
// chains).
class CmdChangeBondType : public CmdSketch {
public:
    explicit CmdChangeBondType(int bondType);
    CmdChangeBondType(const CmdChangeBondType& other);
    ~CmdChangeBondType() override;
    CmdChangeBondType& operator=(const CmdChangeBondType& other);

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdChangeBondType();

    int32_t bondType_;
};

// Sets (absolute) or adds to (relative) the formal charge of the selected atoms, an exact
// fraction, and labels each atom with its charge. A relative value of 0 sets the charge to 0.
// A zero denominator, or a charge the model cannot hold (beyond +-32), fails before any
// change.
class CmdChangeFormalCharge : public CmdSketch {
public:
    explicit CmdChangeFormalCharge(int charge);
    CmdChangeFormalCharge(int numerator, int denominator, bool absolute);
    CmdChangeFormalCharge(const CmdChangeFormalCharge& other);
    ~CmdChangeFormalCharge() override;
    CmdChangeFormalCharge& operator=(const CmdChangeFormalCharge& other);

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdChangeFormalCharge();

    int32_t numerator_;
    int32_t denominator_;
    bool absolute_;
};

} // namespace Veltrane_Commands
