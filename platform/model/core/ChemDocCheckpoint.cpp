#include <memory>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/TreeCopy.h"

namespace Veltrane {

ChemDoc* ChemDoc::CreateCheckpoint(uint16_t modelId, int,
                                   const std::shared_ptr<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>& choice) const
{
    auto copy = std::make_unique<ChemDoc>(this);
    TreeRoot* target = copy->GetTreeRoot();
    if (!root_ || !target) return copy.release();
    std::vector<Object*> children;
    ChildIterator it(root_.get());
    while (Object* child = it.GetNext()) children.push_back(child);
    for (Object* child : children)
        if (TreeNode* node = CopySubtree(static_cast<TreeNode*>(child), modelId, choice)) node->SetParent(target);
    return copy.release();
}

} // namespace Veltrane
