/*
 * Gathers the selected objects of a tree and copies them by writing them to the archive form in
 * memory and reading that back. AnalyzeSelection or CollectOrphans fills the pairs, and
 * CopyWithOrphans turns them into a detached tree. The copy uses only the first object of each
 * pair and finds the containers itself by walking up to the root.
 */
#include "platform/model/molecules/CopyTools.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "platform/database/NodeArchive.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane::CopyTools {

namespace {

// The search starts at the parent, so a top-level molecule gets null and not itself.
Object* MoleculeOf(const Object* object)
{
    for (Object* o = object->GetParent(); o; o = o->GetParent())
        if (o->IsA(ClassTypes::Molecule)) return o;
    return nullptr;
}

struct Taken {
    std::unordered_set<const TreeNode*> shells;
    bool Takes(const TreeNode* node) const
    {
        // A bond goes by its two ends and its own selection is ignored: a selected bond between a
        // taken and an untaken atom is dropped, since its copy would lack an end.
        if (const Bond* bond = ModelCast<Bond>(node))
            return Takes(bond->GetAtom(0)) && Takes(bond->GetAtom(1));
        return node->IsSelected() || shells.count(node) != 0;
    }
};

bool Include(const TreeNode* node, void* data) { return static_cast<const Taken*>(data)->Takes(node); }

} // namespace

bool AnalyzeSelection(const TreeRoot* root, ObjectPairs& pairs)
{
    if (!root || !root->IsAnySelected()) return false;
    OrdCollection tops;
    root->GetApplicableObjects(tops, false);
    for (Object* object : tops) pairs.emplace_back(object, MoleculeOf(object));
    return !pairs.empty();
}

void CollectOrphans(const TreeRoot* root, ObjectPairs& pairs)
{
    if (!root) return;
    OrdCollection selected;
    root->GetApplicableObjects(selected, true);
    for (Object* object : selected) {
        TreeNode* parent = object->GetParent();
        // An object directly under the root needs no container and is left out.
        if (parent && parent != root && !parent->IsSelected()) pairs.emplace_back(object, parent);
    }
}

TreeNode* CopyWithOrphans(uint16_t, const TreeRoot* root, const ObjectPairs& pairs)
{
    if (!root || pairs.empty()) return nullptr;
    Taken taken;
    std::vector<const TreeNode*> tops;
    std::unordered_set<const TreeNode*> topSet;
    for (const auto& [object, container] : pairs) {
        const auto* node = ModelCast<TreeNode>(object);
        if (!node || node->GetRoot() != root) continue;
        // The containers between the object and the root; the outermost is where the write starts.
        const TreeNode* outermost = node;
        // Every container on the way becomes a shell, so that the filter lets it through although
        // it is not selected; its unselected contents still stay behind.
        for (const TreeNode* up = node->GetParent(); up && up != root; up = up->GetParent()) {
            taken.shells.insert(up);
            outermost = up;
        }
        taken.shells.insert(node);
        // Two atoms of one molecule lead to the same outermost container, which must be written
        // only once.
        if (topSet.insert(outermost).second) tops.push_back(outermost);
    }
    if (tops.empty()) return nullptr;
    OstrelDatabase::NodeArchive::WriteOptions options;
    options.skipUnkept = true;
    options.include = &Include;
    // The options hold a plain pointer to the local `taken`, so they are good only within this
    // call.
    options.includeData = &taken;
    std::string bytes;
    if (!OstrelDatabase::NodeArchive::Write(tops, bytes, options)) return nullptr;
    std::vector<std::unique_ptr<TreeNode>> copies;
    size_t pos = 0;
    CString error;
    if (!OstrelDatabase::NodeArchive::Read(bytes, pos, copies, OstrelDatabase::NodeArchive::ReadOptions{}, error))
        return nullptr;
    auto* holder = new TreeNode(nullptr);
    // Each copy is released from its unique_ptr before it joins the holder; otherwise it would be
    // deleted when `copies` goes out of scope.
    for (auto& copy : copies) copy.release()->SetParent(holder);
    return holder;
}

bool MarkSelection(TreeRoot* root)
{
    if (!root || !root->IsAnySelected()) return false;
    OrdCollection tops;
    root->GetApplicableObjects(tops, false);
    // The list is complete before the first container is selected, so the new selections don't
    // feed back into the walk.
    for (Object* object : tops)
        for (TreeNode* up = object->GetParent(); up && up != root; up = up->GetParent())
            if (!up->IsSelected()) up->Select(false);
    return true;
}

} // namespace Veltrane::CopyTools
