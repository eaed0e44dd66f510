#pragma once
#include "platform/model/core/Command.h"
#include "platform/model/table/PageLayout.h"

namespace Veltrane_Commands {

// Adds its own copy of a data-table page to the document (which keeps a copy of its own and
// replaces a page of the same name). False without a document.
class CmdAddPageLayout : public Veltrane::Command {
public:
    explicit CmdAddPageLayout(const Veltrane::PageLayout& layout);
    ~CmdAddPageLayout() override;
    Veltrane::Command* Copy() const override { return new CmdAddPageLayout(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    const Veltrane::PageLayout& GetPageLayout() const { return layout_; }

private:
    Veltrane::PageLayout layout_;
};

// The host's grid step: it carries the grid value and flag and changes nothing; true on a
// document with a tree root.
class CmdSetGrid : public Veltrane::Command {
public:
    CmdSetGrid(double grid, bool on);
    ~CmdSetGrid() override;
    Veltrane::Command* Copy() const override { return new CmdSetGrid(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    double GetGrid() const { return grid_; }
    bool GetGridOn() const { return on_; }

private:
    double grid_;
    bool on_;
};

} // namespace Veltrane_Commands
