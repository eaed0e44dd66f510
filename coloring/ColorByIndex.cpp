/*
 * Empties one colour-by-index table of a tree's model, chosen by name or the general one by
 * default.
 */
#include "coloring/ColorByIndex.h"

#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {
namespace Coloring {

void ResetColorByIndex(const Veltrane::TreeRoot* root)
{
    ResetColorByIndex(root, Veltrane::ColorByIndexTables::General);
}

void ResetColorByIndex(const Veltrane::TreeRoot* root, const CString& table)
{
    if (!root) return;
    Veltrane::ColorByIndexTables* tables = Veltrane::ColorByIndexTables::GetInstance(root, true);
    if (!tables) return;
    // Taken before the reset and held until the function returns, so the table is emptied under
    // it.
    Veltrane::ColorByIndexTables::Locker lock(tables, 1);
    tables->Reset(table);
}

} // namespace Coloring
} // namespace Veltrane_Commands
