#pragma once
// Showing and hiding for the selection family's commands: a visibility-locked node keeps its
// visibility through every show and hide, whether it is the node acted on or lies in its subtree.
#include "platform/model/core/Object.h"

namespace Veltrane_Commands::detail {

inline void SetShownNode(Veltrane::TreeNode* node, bool show)
{
    if (node) node->SetVisibilityUnlocked(show, false);
}

// Shows or hides the node, with its subtree when asked; locked nodes are left as they are.
inline void SetShown(Veltrane::TreeNode* node, bool show, bool subtree)
{
    if (node) node->SetVisibilityUnlocked(show, subtree);
}

} // namespace Veltrane_Commands::detail
