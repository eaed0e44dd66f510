#pragma once
#include <cstdint>
#include <memory>

#include "platform/common/Color.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Atom;
class Bond;
class Monitor;
class RotatableBondMonitor;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Puts a rotatable-bond monitor on every rotatable bond among the selected bonds, or of every
// molecule when no bond is selected. Rotatable: a single bond in no ring between two atoms with
// more than one neighbour each, no amide C-N bond, and no CX3 group (three hydrogens, or three
// neighbours of one element other than carbon) at either end. A bond that already has a
// monitor gets no second one. The selection is captured at the first run.
class CmdAddRotatableBondMonitors : public Veltrane::Command {
public:
    CmdAddRotatableBondMonitors();
    explicit CmdAddRotatableBondMonitors(const Common::Color& color);
    ~CmdAddRotatableBondMonitors() override;
    CmdAddRotatableBondMonitors& operator=(const CmdAddRotatableBondMonitors& other);

    // The text is ignored.
    static CmdAddRotatableBondMonitors* Create(const char* text);

    // "Error" and "OK", whatever the separator.
    CString GetErrorString(const char* separator) const override;
    CString GetResultString(const char* separator) const override;
    UpdateHint GetUpdateHint() const override;
    // Some applicable bond is in no ring and joins two atoms that are not terminal.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // False, with "Failed to create a monitor", when no monitor was made.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    CmdAddRotatableBondMonitors(const CmdAddRotatableBondMonitors& other);

    virtual int CreateMonitor(Veltrane::TreeRoot& root, Veltrane::OrdCollection& candidates,
                              Veltrane::OrdCollection& created) const;
    virtual bool IsBondRotatable(const Veltrane::Bond* bond) const;
    virtual bool IsAmideBond(const Veltrane::Bond* bond) const;
    virtual bool IsCX3(const Veltrane::Atom* atom) const;
    virtual Veltrane::RotatableBondMonitor* CreateRotatableBondMonitor(Veltrane::Object* parent, Veltrane::Bond* bond) const;
    virtual void UpdateMonitor(Veltrane::TreeRoot& root, Veltrane::Monitor& monitor) const;

    void SetObjects(const Veltrane::BaseCollection& objects);
    void ExtractObjects(Veltrane::TreeRoot& root);
    void GetCandidateObjects(Veltrane::TreeRoot& root, Veltrane::OrdCollection& out);

private:
    struct WatchedBonds;

    Veltrane::OIV::Array objects;
    Common::Color color;
    bool useDefaultColor;
    // The bonds already watched below each parent met in the present run.
    mutable std::shared_ptr<WatchedBonds> watched;
};

} // namespace Veltrane_Commands
