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
// Set on a parent while DeleteSubtrees lists it among the parents that lose children.
constexpr uint8_t kListed = 0x20;

// Asks for the first cache lines of a node that a pass over many nodes reads soon.
inline void PrefetchNode(const TreeNode* node)
{
    const char* p = reinterpret_cast<const char*>(node);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(p + 64 * line);
}
} // namespace

void TreeNode::DeleteSubtrees(const std::vector<TreeNode*>& nodes)
{
    // Each node is visited in a few passes only, each of them over a packed list: the listed
    // nodes, every node that goes (with its number and its kind, so that later passes need not
    // ask the node), and the parents that lose children.
    //
    // 1. The listed nodes, each once.
    std::vector<TreeNode*> tops;
    tops.reserve(nodes.size());
    for (TreeNode* n : nodes) {
        if (!n || (n->stateFlags_ & kDoomed) || n->IsA(ClassTypes::TreeRoot)) continue;
        n->stateFlags_ |= kDoomed;
        tops.push_back(n);
    }
    if (tops.empty()) return;

    // 2. Every node that goes, with the tree it leaves: the subtrees of the listed nodes that lie
    //    under no other listed node (the bonds that leave them follow in step 3; a bond may hang
    //    anywhere above its ends). Each top leaves its parent's child array as a null entry
    //    (compacted in step 4) and takes its atoms off the counts above it.
    //    Kinds: a bondable; a bond that its end's destructor deletes; a bond not yet known to
    //    have an end that goes; anything else.
    enum Kind : uint8_t { Plain, BondOfDoomedEnd, LooseBond, BondEnd };
    struct Doomed {
        TreeNode* node;
        TreeRoot* root;
        uint32_t number;
        Kind kind;
        bool done = false;   // forgotten already (step 3)
    };
    std::vector<Doomed> doomed;
    doomed.reserve(tops.size() * 2);
    std::vector<TreeNode*> parents;   // each once (kListed), in the order first met
    bool staleIndex = false;          // a child array entry was not where its index said
    auto leaveParent = [&](TreeNode* top) {
        TreeNode* parent = top->parent_;
        if (!parent) return;
        if (top->atomsBelow_) AddAtoms(parent, -top->atomsBelow_, 0);
        auto& kids = parent->children_;
        const size_t at = size_t(top->indexInParent_);
        if (at < kids.size() && kids[at] == top) kids[at] = nullptr;
        else staleIndex = true;
        if (!(parent->stateFlags_ & kListed)) {
            parent->stateFlags_ |= kListed;
            parents.push_back(parent);
        }
    };
    auto kindOf = [](const TreeNode* n) {
        const uint16_t type = n->GetClassType();
        if (ClassRegistry::IsDerived(type, ClassTypes::Bondable)) return BondEnd;
        if (ClassRegistry::IsDerived(type, ClassTypes::Bond)) return LooseBond;
        return Plain;
    };
    auto takeSubtree = [&](TreeNode* top, TreeRoot* root, Kind topKind) {
        const size_t begin = doomed.size();
        doomed.push_back({top, root, top->GetOID(), topKind});
        for (size_t i = begin; i < doomed.size(); ++i)
            for (TreeNode* child : doomed[i].node->children_) {
                child->stateFlags_ |= kDoomed;
                doomed.push_back({child, root, child->GetOID(), kindOf(child)});
            }
    };
    const TreeNode* lastParent = nullptr;
    TreeRoot* lastRoot = nullptr;
    bool haveLast = false;
    auto rootOf = [&](const TreeNode* n) {
        if (!haveLast || n->parent_ != lastParent) {
            haveLast = true;
            lastParent = n->parent_;
            lastRoot = n->GetRoot();
        }
        return lastRoot;
    };
    for (TreeNode* top : tops) {
        bool covered = false;
        for (const TreeNode* p = top->parent_; p && !covered; p = p->parent_) covered = (p->stateFlags_ & kDoomed) != 0;
        if (covered) continue;   // it goes with the listed node above it
        TreeRoot* root = rootOf(top);
        leaveParent(top);
        takeSubtree(top, root, kindOf(top));
    }
    tops.clear();   // from here on: the nodes taken out of a parent that stays

    // 3. Bonds of the bondables that go; ring bonds that go (their surviving ends seed the ring
    //    perception below); and every node forgets its id and its links once nothing needs them
    //    (its subtree is listed already, and no parent chain walked below passes through a node
    //    that goes). A bond with an end that goes is deleted by that end's destructor.
    std::vector<const Bond*> ringBonds;
    auto forget = [](const Doomed& d) {
        TreeNode* node = d.node;
        if (d.root) d.root->Unregister(node);
        node->parent_ = nullptr;
        node->indexInParent_ = -1;
        node->children_.clear();
    };
    constexpr size_t kAhead = 8;   // how many entries ahead a pass asks for the memory it reads
    for (size_t i = 0; i < doomed.size(); ++i) {
        if (i + kAhead < doomed.size()) {
            const Doomed& next = doomed[i + kAhead];
            if (!next.done) {
                PrefetchNode(next.node);
                if (next.root) next.root->PrefetchObject(next.number);
            }
        }
        if (i + kAhead / 2 < doomed.size()) {
            const Doomed& next = doomed[i + kAhead / 2];
            if (!next.done && next.kind == BondEnd)
                for (const Bond* bond : static_cast<const Bondable*>(next.node)->GetBonds()) PrefetchNode(bond);
        }
        if (doomed[i].done) continue;
        TreeNode* node = doomed[i].node;
        if (doomed[i].kind == BondEnd) {
            for (Bond* bond : static_cast<const Bondable*>(node)->GetBonds()) {
                if (bond->stateFlags_ & kDoomed) continue;
                bond->stateFlags_ |= kDoomed;
                TreeRoot* root = rootOf(bond);
                leaveParent(bond);
                if (bond->children_.empty()) {
                    // Done at once, while the bond is in the cache.
                    if (bond->IsInRing()) ringBonds.push_back(bond);
                    doomed.push_back({bond, root, bond->GetOID(), BondOfDoomedEnd, true});
                    forget(doomed.back());
                } else {
                    takeSubtree(bond, root, BondOfDoomedEnd);   // may move `doomed`
                }
            }
        } else if (doomed[i].kind != Plain) {
            const Bond* bond = static_cast<const Bond*>(node);
            if (doomed[i].kind == LooseBond)
                for (int end = 0; end < 2; ++end)
                    if (const Bondable* b = bond->GetAtom(end); b && (b->stateFlags_ & kDoomed))
                        doomed[i].kind = BondOfDoomedEnd;
            if (bond->IsInRing()) ringBonds.push_back(bond);
        }
        forget(doomed[i]);
    }
    std::vector<Bondable*> ringSeeds;
    for (const Bond* bond : ringBonds)
        for (int end = 0; end < 2; ++end)
            if (Bondable* b = bond->GetAtom(end); b && !(b->stateFlags_ & kDoomed)) ringSeeds.push_back(b);

    // 4. Each parent that loses children compacts its child array once, renumbering what stays.
    for (TreeNode* parent : parents) {
        parent->stateFlags_ &= uint8_t(~kListed);
        auto& kids = parent->children_;
        size_t write = 0;
        while (write < kids.size() && kids[write] && !(staleIndex && (kids[write]->stateFlags_ & kDoomed))) ++write;
        for (size_t read = write; read < kids.size(); ++read) {
            TreeNode* child = kids[read];
            if (!child || (staleIndex && (child->stateFlags_ & kDoomed))) continue;
            if (child->indexInParent_ != int(write)) child->indexInParent_ = int(write);
            kids[write++] = child;
        }
        kids.erase(kids.begin() + write, kids.end());
    }
    doomed.front().node->SetStateFlags(0, true);   // moves the change generation on
    NoteShapeChange();

    // 5. Destroy. A bondable's destructor deletes its bonds while their other ends still live, so
    //    that bonds go beside the atoms they join; only bonds with no end among the doomed are
    //    deleted on their own. No destructor walks or erases anything but its own bond lists.
    //    Ahead of each deletion come the nodes, then the bonds that the destructors walk, then the
    //    bond lists of the surviving ends they erase themselves from.
    auto endAt = [&](size_t i) -> const Bondable* {
        return i < doomed.size() && doomed[i].kind == BondEnd ? static_cast<const Bondable*>(doomed[i].node) : nullptr;
    };
    for (size_t i = 0; i < doomed.size(); ++i) {
        if (i + kAhead < doomed.size() && doomed[i + kAhead].kind != BondOfDoomedEnd) PrefetchNode(doomed[i + kAhead].node);
        if (const Bondable* end = endAt(i + kAhead / 2))
            for (const Bond* bond : end->GetBonds()) PrefetchNode(bond);
        if (const Bondable* end = endAt(i + kAhead / 4))
            for (const Bond* bond : end->GetBonds())
                if (const Bondable* other = bond->GetOther(end)) __builtin_prefetch(&other->GetBonds());
        if (doomed[i].kind != BondOfDoomedEnd) delete doomed[i].node;
    }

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
