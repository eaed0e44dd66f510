#pragma once
// Showing and hiding for the selection family's commands: a visibility-locked node keeps its
// visibility through every show and hide, whether it is the node acted on or lies in its subtree.
#include "platform/model/core/Iterators.h"
#include "platform/model/core/Object.h"

namespace Veltrane_Commands::detail {

inline void SetShownNode(Veltrane::TreeNode* node, bool show)
{
    if (!node || node->IsVisibilityLocked() || node->IsVisible() == show) return;
    if (show)
        node->SetVisible(false);
    else
        node->SetInvisible(false);
}

// Shows or hides the node, with its subtree when asked; locked nodes are left as they are.
inline void SetShown(Veltrane::TreeNode* node, bool show, bool subtree)
{
    if (!node) return;
    SetShownNode(node, show);
    if (!subtree) return;
    Veltrane::ForEachNodeBelow(node, [show](Veltrane::TreeNode* n) {
        SetShownNode(n, show);
        return true;
    });
}

} // namespace Veltrane_Commands::detail
