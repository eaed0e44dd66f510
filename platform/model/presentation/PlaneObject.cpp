/*
 * Gathers the clipping planes of a document in one tree walk and passes them to its view state,
 * replacing the previous list.
 */
#include "platform/model/presentation/PlaneObject.h"

#include <array>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"

namespace Veltrane {

PlaneObject::PlaneObject(TreeRoot* parent, unsigned index) : Geometric3d(parent), index_(index)
{
    // The base constructor cannot reach this class's GetDefaultColor override, so the colour is
    // set here.
    SetColor(GetDefaultColor());
}

void PlaneObject::UpdateAllClipMasks(ChemDoc* doc)
{
    const TreeRoot* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) return;
    std::array<const PlaneObject*, kMaxPlanes> planes{};
    std::array<int, kMaxPlanes> clipped{};
    ForEachNodeBelow(root, [&](const TreeNode* n) {
        // A zero mask bit rejects indexes outside 1 to 8, which keeps the subscript below in
        // range.
        if (const PlaneObject* plane = ModelCast<PlaneObject>(n); plane && MaskBit(plane->GetPlaneIndex()))
            planes[plane->GetPlaneIndex() - 1] = plane;
        if (const uint8_t mask = n->GetClippingPlaneMask()) {
            // Mask 5 (binary 101) adds one to the counts of planes 1 and 3.
            for (unsigned i = 0; i < kMaxPlanes; ++i) clipped[i] += (mask >> i) & 1u;
        }
        return true;
    });
    std::vector<ClipPlane> active;
    for (unsigned i = 0; i < kMaxPlanes; ++i) {
        if (planes[i]) active.push_back(ClipPlane{i + 1, planes[i]->GetXYZ(), planes[i]->GetNormal(), clipped[i]});
    }
    doc->GetViewState().SetClipPlanes(std::move(active));
}

} // namespace Veltrane
