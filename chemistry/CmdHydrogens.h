#pragma once
// Adding, removing, showing and hiding the hydrogens of 3D atoms.
#include <cstdint>

#include "platform/model/core/Command.h"

namespace Veltrane {
class Atom3d;
class OrdCollection;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdHydrogens : public Veltrane::Command {
public:
    // 1 add (to the selection, else to the visible molecules), 2 remove, 3 show, 4 hide,
    // 5 add at stereo centres, 6 add to every atom of the visible molecules, 7 add to the
    // selection only.
    enum hOperation { Add = 1, Remove = 2, Show = 3, Hide = 4, AddChiral = 5, AddToAllAtoms = 6, AddToSelected = 7 };

    CmdHydrogens();
    CmdHydrogens(int operation, int hydrogenSet);
    CmdHydrogens(const CmdHydrogens& other) = default;
    CmdHydrogens& operator=(const CmdHydrogens& other) = default;

    // The text, lower-cased, as a whole: "add", "addchiral", "addpolar" (polar hydrogens),
    // "show", "delete", "hide", "addtoallatoms"; anything else adds.
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    virtual void SetSeed(unsigned seed) { seed_ = seed; }
    virtual unsigned GetSeed() const { return seed_; }
    static void SetDefaultSeed(unsigned seed);
    static unsigned GetDefaultSeed();

    int GetOperation() const { return operation_; }
    int GetHydrogenSet() const { return hydrogenSet_; }

protected:
    virtual bool AddChiralHydrogens(Veltrane::OrdCollection& atoms);

private:
    bool AddHydrogens(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& atoms);
    bool RemoveHydrogens(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& atoms);
    bool ShowHydrogens(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& atoms, bool show);
    // Hydrogens for one atom (the id base kept around it); the platform's answer.
    int UpdateAtomHydrogens(Veltrane::Atom3d* atom, int hydrogenSet);

    int32_t operation_;
    int32_t hydrogenSet_;
    UpdateHint updateHint_;
    uint32_t seed_;
};

} // namespace Veltrane_Commands
