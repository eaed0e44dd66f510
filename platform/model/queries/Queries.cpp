#include "platform/model/queries/Queries.h"

namespace Veltrane {

int QueryOp::GetChildOperators(BaseCollection& out) const
{
    int added = 0;
    for (TreeNode* child : GetChildren())
        if (child->IsA(QueryOp::classType)) {
            out.Add(child);
            ++added;
        }
    return added;
}

} // namespace Veltrane
