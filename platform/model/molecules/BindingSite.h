#pragma once
#include "platform/model/core/Geometric.h"

namespace Veltrane {

// A binding site of a receptor: a node (usually under the receptor molecule) whose points mark
// the site's space.
class BindingSite : public TreeNode {
    VELTRANE_MODEL_CLASS(BindingSite)
public:
    explicit BindingSite(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

// One point of a binding site.
class BindingSitePoint : public Geometric3d {
    VELTRANE_MODEL_CLASS(BindingSitePoint)
public:
    explicit BindingSitePoint(TreeNode* parent = nullptr) : Geometric3d(parent) {}
};

} // namespace Veltrane
