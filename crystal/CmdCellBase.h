#pragma once
// The base of the commands that work on one crystal cell: the cell given with SetCell, or the
// only applicable cell.
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Cell3d;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdCellBase : public Veltrane::Command {
public:
    CmdCellBase() = default;
    CmdCellBase(const CmdCellBase&) = default;
    CmdCellBase& operator=(const CmdCellBase&) = default;
    ~CmdCellBase() override = default;

    // Exactly one applicable cell (a stored cell is not looked at).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // A null cell clears the stored one.
    void SetCell(Veltrane::Cell3d* cell);
    // The stored cell when one was set (null when it is gone or no longer a cell), else the
    // only applicable cell; null without a root or with none or several.
    virtual Veltrane::Cell3d* GetCell(Veltrane::TreeRoot* root) const;

protected:
    bool HasStoredCell() const { return hasCell_; }

private:
    Veltrane::OIV cell_;
    bool hasCell_ = false;
};

} // namespace Veltrane_Commands
