#pragma once
// Copying the selection out of a document (the clipboard copy): which objects go, and the
// containers they need on the way.
#include <cstdint>
#include <utility>
#include <vector>

namespace Veltrane {

class Object;
class TreeNode;
class TreeRoot;

namespace CopyTools {

// (object, container) pairs: a selected object and the molecule it lies in (null when it lies
// in none).
typedef std::vector<std::pair<Object*, Object*>> ObjectPairs;

// Fills `pairs` with the top-most selected objects (selected, parent not selected) and their
// molecules, in tree order; false when nothing is selected.
bool AnalyzeSelection(const TreeRoot* root, ObjectPairs& pairs);
// Fills `pairs` with the orphans of the selection: selected objects whose parent is not
// selected, each with that parent.
void CollectOrphans(const TreeRoot* root, ObjectPairs& pairs);
// A new detached tree (a plain node; the caller owns it) holding copies of the selected objects
// of the pairs with their selected contents, inside copies of the containers between them and
// the root (chains, residues, molecules keep their labels, numbers and properties, and only
// the copied content), plus the bonds between copied atoms. Selection states are kept.
// Objects of classes the stored form does not keep are left out. The model id is taken by the
// tree the copy joins; null when nothing could be copied.
TreeNode* CopyWithOrphans(uint16_t modelId, const TreeRoot* root, const ObjectPairs& pairs);
// Selects (the node alone) every container of a selected object up to the root; whether
// anything is selected.
bool MarkSelection(TreeRoot* root);

} // namespace CopyTools
} // namespace Veltrane
