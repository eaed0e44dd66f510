// Deleting many subtrees at once.
#include <algorithm>
#include <utility>

#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {
// Set on every node that DeleteSubtrees is about to delete; such a node never survives the call.
constexpr uint8_t kDoomed = 0x80;
// Set on a node while MoveNodes takes it from its parent.
constexpr uint8_t kMoving = 0x40;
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

    // Surviving ends of ring bonds that go: their ring systems are perceived again.
    std::vector<Bondable*> ringSeeds;
    for (const Doomed& d : doomed) {
        const Bond* bond = ModelCast<Bond>(d.node);
        if (!bond || !bond->IsInRing()) continue;
        for (int end = 0; end < 2; ++end)
            if (Bondable* b = bond->GetAtom(end); b && !(b->stateFlags_ & kDoomed)) ringSeeds.push_back(b);
    }

    // 3. Unlink the tops: each parent that loses children compacts its child array once.
    for (TreeNode* top : tops)
        if (top->atomsBelow_ && top->parent_) AddAtoms(top->parent_, -top->atomsBelow_, 0);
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
    NoteShapeChange();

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

    // Each touched ring system once: a seed that an earlier perception reached is skipped.
    const uint32_t batch = Bondable::NewWalk();
    for (Bondable* seed : ringSeeds)
        if (seed->GetWalkStamp() <= batch) RingPerception::PerceiveRingSystems(seed);
}

int TreeNode::MoveNodes(const std::vector<std::pair<TreeNode*, TreeNode*>>& moves)
{
    struct Move {
        TreeNode* node;
        TreeNode* parent;
        TreeRoot* from;
    };
    std::vector<Move> valid;
    valid.reserve(moves.size());
    for (const auto& [node, parent] : moves) {
        if (!node || node->IsA(ClassTypes::TreeRoot) || (node->stateFlags_ & kMoving) || !node->IsValidParent(parent)) continue;
        node->stateFlags_ |= kMoving;
        valid.push_back({node, parent, node->GetRoot()});
    }
    if (valid.empty()) return 0;
    // Atom counts: each moving subtree leaves its old ancestors, deepest first, so that a subtree
    // moving out of another moving one is taken from it before that one leaves; what each takes
    // along then joins the new ancestors.
    std::vector<std::pair<int, size_t>> byDepth;
    for (size_t i = 0; i < valid.size(); ++i)
        if (valid[i].node->atomsBelow_ && valid[i].node->parent_) {
            int depth = 0;
            for (const TreeNode* p = valid[i].node->parent_; p; p = p->parent_) ++depth;
            byDepth.push_back({-depth, i});
        }
    std::sort(byDepth.begin(), byDepth.end());
    std::vector<int> carried(valid.size(), 0);
    for (const auto& [negDepth, i] : byDepth) {
        carried[i] = valid[i].node->atomsBelow_;
        AddAtoms(valid[i].node->parent_, -carried[i], 0);
    }
    for (size_t i = 0; i < valid.size(); ++i)
        if (!valid[i].node->parent_) carried[i] = valid[i].node->atomsBelow_;
    std::vector<TreeNode*> sources;
    sources.reserve(valid.size());
    for (const Move& m : valid)
        if (m.node->parent_) sources.push_back(m.node->parent_);
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    for (TreeNode* source : sources) {
        auto& kids = source->children_;
        const auto first = std::find_if(kids.begin(), kids.end(), [](const TreeNode* c) { return c->stateFlags_ & kMoving; });
        const size_t from = size_t(first - kids.begin());
        kids.erase(std::remove_if(first, kids.end(), [](const TreeNode* c) { return c->stateFlags_ & kMoving; }), kids.end());
        source->RenumberChildren(from);
    }
    for (const Move& m : valid) {
        TreeNode* node = m.node;
        node->stateFlags_ &= uint8_t(~kMoving);
        node->parent_ = m.parent;
        node->indexInParent_ = int(m.parent->children_.size());
        m.parent->children_.push_back(node);
    }
    for (size_t i = 0; i < valid.size(); ++i)
        if (carried[i]) AddAtoms(valid[i].parent, carried[i], HighestAtomIdIn(valid[i].node));
    for (const Move& m : valid) {
        TreeNode* node = m.node;
        TreeRoot* to = m.parent->GetRoot();
        if (to == m.from) continue;
        auto reRegister = [&](TreeNode* n) {
            if (m.from) m.from->Unregister(n);
            if (to) to->Register(n);
        };
        reRegister(node);
        ForEachNodeBelow(node, [&](TreeNode* n) {
            reRegister(n);
            return true;
        });
    }
    valid.front().node->SetStateFlags(0, true);   // moves the change generation on
    NoteShapeChange();
    return int(valid.size());
}

} // namespace Veltrane
