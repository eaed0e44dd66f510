// Deleting many subtrees at once.
#include <algorithm>

#include "platform/model/core/Object.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {
// Set on every node that DeleteSubtrees is about to delete; such a node never survives the call.
constexpr uint8_t kDoomed = 0x80;
} // namespace

void TreeNode::DeleteSubtrees(const std::vector<TreeNode*>& nodes)
{
    // 1. The listed nodes, each once; then those that lie under another listed node drop out.
    std::vector<TreeNode*> tops;
    tops.reserve(nodes.size());
    for (TreeNode* n : nodes) {
        if (!n || n->IsA(ClassTypes::TreeRoot) || (n->stateFlags_ & kDoomed)) continue;
        n->stateFlags_ |= kDoomed;
        tops.push_back(n);
    }
    if (tops.empty()) return;
    std::erase_if(tops, [](const TreeNode* n) {
        for (const TreeNode* p = n->parent_; p; p = p->parent_)
            if (p->stateFlags_ & kDoomed) return true;
        return false;
    });

    // 2. Every node that goes, with the tree it leaves: the subtrees, then the bonds that leave
    //    them (a bond may hang anywhere above its ends).
    struct Doomed {
        TreeNode* node;
        TreeRoot* root;
    };
    std::vector<Doomed> doomed;
    doomed.reserve(tops.size());
    auto takeSubtree = [&](TreeNode* top, TreeRoot* root) {
        const size_t begin = doomed.size();
        doomed.push_back({top, root});
        for (size_t i = begin; i < doomed.size(); ++i)
            for (TreeNode* child : doomed[i].node->children_) {
                child->stateFlags_ |= kDoomed;
                doomed.push_back({child, root});
            }
    };
    std::vector<TreeRoot*> topRoots;
    topRoots.reserve(tops.size());
    for (TreeNode* top : tops) {
        topRoots.push_back(top->GetRoot());
        takeSubtree(top, topRoots.back());
    }
    for (size_t i = 0; i < doomed.size(); ++i) {
        const Bondable* end = ModelCast<Bondable>(doomed[i].node);
        if (!end) continue;
        for (Bond* bond : end->GetBonds()) {
            if (bond->stateFlags_ & kDoomed) continue;
            bond->stateFlags_ |= kDoomed;
            tops.push_back(bond);
            topRoots.push_back(bond->GetRoot());
            takeSubtree(bond, topRoots.back());
        }
    }

    // 3. Unlink the tops: each parent that loses children compacts its child array once.
    std::vector<TreeNode*> parents;
    parents.reserve(tops.size());
    for (TreeNode* top : tops)
        if (top->parent_ && !(top->parent_->stateFlags_ & kDoomed)) parents.push_back(top->parent_);
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (TreeNode* parent : parents) {
        auto& kids = parent->children_;
        const auto first = std::find_if(kids.begin(), kids.end(), [](const TreeNode* c) { return c->stateFlags_ & kDoomed; });
        const size_t from = size_t(first - kids.begin());
        kids.erase(std::remove_if(first, kids.end(), [](const TreeNode* c) { return c->stateFlags_ & kDoomed; }), kids.end());
        parent->RenumberChildren(from);
    }
    tops.front()->SetStateFlags(0, true);   // moves the change generation on

    // 4. Forget the ids, cut every link, then destroy: bonds first, while both ends still live,
    //    so that no destructor walks or erases anything but its own bond lists.
    for (const Doomed& d : doomed) {
        if (d.root) d.root->Unregister(d.node);
        d.node->parent_ = nullptr;
        d.node->indexInParent_ = -1;
        d.node->children_.clear();
    }
    for (Doomed& d : doomed)
        if (d.node->IsA(ClassTypes::Bond)) {
            delete d.node;
            d.node = nullptr;
        }
    for (const Doomed& d : doomed) delete d.node;
}

} // namespace Veltrane
