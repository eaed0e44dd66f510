/*
 * Chooses the molecule to treat as the receptor, trying a labelled group directly under the root
 * before a walk of the whole tree.
 */
#include "monitors/ReceptorUtils.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace ReceptorUtils {

Molecule* GetCurrentReceptor(const TreeRoot& root)
{
    for (TreeNode* child : root.GetChildren()) {
        const auto* group = ModelCast<NamedCollection>(child);
        if (!group || group->GetLabel().Compare("RLX_Receptor") != 0) continue;
        if (Molecule* receptor = ModelCast<Molecule>(group->GetFirstItem())) return receptor;
        break;
    }
    // Returns on its first pass, so the loop only fetches the first molecule below the root.
    for (Molecule* molecule : Veltrane_Commands::detail::Descendants<Molecule>(&root)) return molecule;
    return nullptr;
}

} // namespace ReceptorUtils
