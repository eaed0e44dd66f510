/*
 * Two small commands: one passes its stored page layout to the document, the other checks for a
 * tree root and leaves the document as it is.
 */
#include "drawing/CmdPageLayout.h"

#include "framework/detail/CommandSupport.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

CmdAddPageLayout::CmdAddPageLayout(const Veltrane::PageLayout& layout) : layout_(layout) {}

CmdAddPageLayout::~CmdAddPageLayout() = default;

bool CmdAddPageLayout::Do(ChemDoc* doc)
{
    // Only the document is required here, not a tree root as in CmdSetGrid.
    if (!doc) return false;
    doc->AddPageLayout(layout_);
    return true;
}

CString CmdAddPageLayout::GetName() const { return "Add Page Layout"; }

Command::UpdateHint CmdAddPageLayout::GetUpdateHint() const { return HintTableLayout; }

CmdSetGrid::CmdSetGrid(double grid, bool on) : grid_(grid), on_(on) {}

CmdSetGrid::~CmdSetGrid() = default;

// Neither grid_ nor on_ is read here; their getters expose them.
bool CmdSetGrid::Do(ChemDoc* doc) { return detail::RootOf(doc) != nullptr; }

CString CmdSetGrid::GetName() const { return "Set Grid"; }

} // namespace Veltrane_Commands
