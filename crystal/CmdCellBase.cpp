/*
 * Resolves the one cell a command works on: SetCell keeps it as an OIV, and GetCell looks it up
 * again under the given root.
 */
#include "crystal/CmdCellBase.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/crystal/Crystal.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

bool CmdCellBase::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Cell3d::classType, 1, 1, 0);
}

void CmdCellBase::SetCell(Cell3d* cell)
{
    cell_ = cell ? Veltrane::OIV(cell) : Veltrane::OIV();
    // GetCell goes by this flag, so a stored cell that is gone gives null instead of starting a
    // search.
    hasCell_ = cell != nullptr;
}

Cell3d* CmdCellBase::GetCell(Veltrane::TreeRoot* root) const
{
    if (!root) return nullptr;
    if (hasCell_) return detail::ModelCast<Cell3d>(cell_.GetObjectA(root));
    Veltrane::OrdCollection cells;
    root->GetApplicableObjects(cells, Cell3d::classType, false);
    return cells.GetSize() == 1 ? detail::ModelCast<Cell3d>(cells.GetAt(0)) : nullptr;
}

} // namespace Veltrane_Commands
