#pragma once
// Detached copies of subtrees of the model, made through the shared stored form
// (platform/database/NodeArchive.h): the copy has new ids and the same shape (children in the
// same order), labels, numeric IDs, properties, styles, colours and colour schemes, coordinates,
// element data, bonds, residue numbers, visibility, locks, activation, expansion, group members,
// monitored items and surfaces. It is not selected unless the choice asks for the selection.
// Subtrees topped by a class the stored form does not keep (cells, grids, plane objects,
// conformers, animations, the 3D pointer) are left out.
#include <memory>
#include <set>

#include "platform/database/ObjectId.h"

namespace OstrelDatabase::CopyAndMoveContext {

// Chooses what a copy takes: the objects whose ids are in the set, with their subtrees (an empty
// or absent set takes everything). The flags are kept for callers that pass them.
class ChoiceHelper {
public:
    ChoiceHelper() = default;
    ChoiceHelper(std::shared_ptr<std::set<Ostrel::ObjectId>> ids, bool a = false, bool b = false, bool c = false)
        : ids_(std::move(ids)), flags_{a, b, c}
    {
    }
    // The second flag: the copy keeps each object's selection state.
    bool KeepsSelection() const { return flags_[1]; }
    // Whether the object is chosen by itself (not through an ancestor).
    bool Chooses(const Ostrel::ObjectId& id) const { return !ids_ || ids_->empty() || ids_->count(id) != 0; }
    bool ChoosesAll() const { return !ids_ || ids_->empty(); }

private:
    std::shared_ptr<std::set<Ostrel::ObjectId>> ids_;
    bool flags_[3] = {false, false, false};
};

} // namespace OstrelDatabase::CopyAndMoveContext

namespace Veltrane {

class TreeNode;

// A detached copy of `node` and its subtree (see above); null for a null node, a bond or a node
// of a class that is not copied. The copy of a tree root is a plain node holding copies of the
// root's children. The model id is kept for callers that pass it: a detached
// copy takes the model id of the tree it is later attached to.
TreeNode* CopySubtree(const TreeNode* node, uint16_t modelId,
                      const std::shared_ptr<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>& choice);

class Bond;
class Bondable;

// One node copied as CopySubtree copies it, without its children, under `parent` (null:
// detached); null for a node of a class that is not copied (bonds included).
TreeNode* CopyNodeAlone(const TreeNode& node, TreeNode* parent);
// A copy of `bond` between `first` and `second` under `parent`.
Bond* CopyBondBetween(const Bond& bond, TreeNode* parent, Bondable* first, Bondable* second);

} // namespace Veltrane
