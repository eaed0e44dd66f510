#include <memory>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/TreeCopy.h"

namespace Veltrane {

ChemDoc* ChemDoc::CreateCheckpoint(uint16_t modelId, int,
                                   const std::shared_ptr<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>& choice) const
{
    auto copy = std::make_unique<ChemDoc>(this);
    TreeRoot* target = copy->GetTreeRoot();
    if (!root_ || !target) return copy.release();
    // A node the copy does not keep gives way to its contents, so that a molecule inside it is
    // in the checkpoint too.
    std::vector<const TreeNode*> pending;
    for (const TreeNode* child : root_->GetChildren()) pending.push_back(child);
    for (size_t i = 0; i < pending.size(); ++i) {
        const TreeNode* node = pending[i];
        if (TreeNode* copied = CopySubtree(node, modelId, choice)) {
            copied->SetParent(target);
        } else if (!node->IsA(Bond::classType)) {
            const auto& inner = node->GetChildren();
            pending.insert(pending.begin() + std::ptrdiff_t(i) + 1, inner.begin(), inner.end());
        }
    }
    return copy.release();
}

} // namespace Veltrane
