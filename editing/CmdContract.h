#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Contracts each selected bond between 3D atoms to nothing: the end with fewer bonds (then the
// lighter element, then the bond's first atom) goes, its other bonds move to the end that
// stays, and that end's fragment is cleaned. Bonds to hydrogen are left alone.
class CmdContract : public Veltrane::Command {
public:
    explicit CmdContract(bool updateHydrogens = false);
    CmdContract(const CmdContract& other);
    ~CmdContract() override;
    CmdContract& operator=(const CmdContract& other);

    // "true" in any case sets the hydrogen flag; every run starts from the document's setting.
    static CmdContract* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool updateHydrogens_;
    UpdateHint updateHint_;
};

// Puts a new carbon into the middle of each selected bond between 3D atoms (a hydrogen end
// becomes a carbon instead) and cleans the new atoms' surroundings.
class CmdExpand : public Veltrane::Command {
public:
    explicit CmdExpand(bool updateHydrogens = false);
    CmdExpand(const CmdExpand& other);
    ~CmdExpand() override;
    CmdExpand& operator=(const CmdExpand& other);

    static CmdExpand* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool updateHydrogens_;
    UpdateHint updateHint_;
};

} // namespace Veltrane_Commands
