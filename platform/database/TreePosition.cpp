/*
 * Turns object ids into paths from the root and paths back into ids. A path is recorded by
 * climbing from the object through its offline parents, then its loaded ones, and is replayed
 * downwards from whichever root is passed in. Collections keep one position per id in the given
 * order, and the mapped variant relies on that to pair each id with its index. Resolving changes
 * nothing stored, so the same position can be used again after a rebuild.
 */
#include "platform/database/TreePosition.h"

#include <algorithm>

#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/TreeRoot.h"

namespace OstrelDatabase {

namespace {
// The live root that the id names, or null.
const Veltrane::TreeRoot* RootOf(const Ostrel::ObjectId& rootId)
{
    if (rootId.IsNull() || rootId.IsOffline()) return nullptr;
    const Veltrane::TreeRoot* root = Veltrane::TreeRoot::FindRootOfModel(rootId.GetModelId());
    return root && root->GetOID() == rootId.GetObjectNumber() ? root : nullptr;
}
} // namespace

// Each early return leaves the position invalid with an empty path, because both members are set
// only at the end. The root itself is valid with an empty path, which is why validity needs its
// own flag.
TreePosition::TreePosition(const Ostrel::ObjectId& id)
{
    if (id.IsNull()) return;
    const Veltrane::TreeRoot* root = Veltrane::TreeRoot::FindRootOfModel(id.GetModelId());
    if (!root) return;
    std::vector<Step> reversed;
    Ostrel::ObjectId current = id;
    const ObjectDatabase* db = root->FindObjectDatabase();
    // Climbs to the first loaded ancestor. For offline B, first below A, where A is the root's
    // child 2, this adds B with index 0; the loop further down adds A with index 2, and reversing
    // gives A, then B.
    while (current.IsOffline()) {
        const OfflineRecord* record = db ? db->FindRecord(current) : nullptr;
        if (!record) return;
        reversed.push_back(Step{record->id.GetClassType(), true, db->GetChildIndex(current)});
        current = record->parentId;
    }
    const Veltrane::Object* object = root->FindObject(current.GetObjectNumber());
    if (!object) return;
    for (const Veltrane::TreeNode* n = static_cast<const Veltrane::TreeNode*>(object); n != root; n = n->GetParent())
        reversed.push_back(Step{n->GetClassType(), false, n->GetIndex()});
    path_.assign(reversed.rbegin(), reversed.rend());
    valid_ = true;
}

Ostrel::ObjectId TreePosition::GetTreePositionObject(const Ostrel::ObjectId& rootId) const
{
    const Veltrane::TreeRoot* root = RootOf(rootId);
    if (!valid_ || !root) return Ostrel::ObjectId();
    const Veltrane::TreeNode* node = root;
    // `current` follows every step, while `node` follows loaded ones only. An empty path falls
    // through the loop and returns the root's id.
    Ostrel::ObjectId current = root->GetObjectId();
    for (const Step& step : path_) {
        if (!step.offline) {
            node = node ? node->GetChild(step.index) : nullptr;
            // The class type is the only identity check, so a different object of the same class
            // at this index is accepted.
            if (!node || node->GetClassType() != step.classType) return Ostrel::ObjectId();
            current = node->GetObjectId();
        } else {
            const ObjectDatabase* db = root->FindObjectDatabase();
            // Offline children are looked up by the parent's id, which works whether that parent
            // is loaded or offline.
            const Ostrel::ObjectId child = db ? db->GetChild(current, step.index) : Ostrel::ObjectId();
            if (child.IsNull() || child.GetClassType() != step.classType) return Ostrel::ObjectId();
            current = child;
            node = nullptr;   // offline objects have no loaded children
        }
    }
    return current;
}

TreePositionCollection::TreePositionCollection(const Ostrel::ObjectId& id) { positions_.emplace_back(id); }

TreePositionCollection::TreePositionCollection(const Common::VectorInterface<Ostrel::ObjectId>& ids)
{
    // A negative size would become a huge size_t, so it is clamped to 0 before reserving.
    positions_.reserve(size_t(std::max(0, ids.GetSize())));
    for (int i = 0; i < ids.GetSize(); ++i) positions_.emplace_back(ids.GetAt(i));
}

TreePositionCollection::TreePositionCollection(const std::vector<Ostrel::ObjectId>& ids)
{
    positions_.reserve(ids.size());
    for (const Ostrel::ObjectId& id : ids) positions_.emplace_back(id);
}

TreePositionCollection::TreePositionCollection(const std::set<Ostrel::ObjectId>& ids)
{
    positions_.reserve(ids.size());
    for (const Ostrel::ObjectId& id : ids) positions_.emplace_back(id);
}

Ostrel::ObjectId TreePositionCollection::GetOstrelObjectId(const Ostrel::ObjectId& rootId, int i) const
{
    if (i < 0 || i >= GetSize()) return Ostrel::ObjectId();
    return positions_[size_t(i)].GetTreePositionObject(rootId);
}

Ostrel::IObject::Ptr TreePositionCollection::GetOstrelObject(const Ostrel::ObjectId& rootId, int i) const
{
    return Veltrane::GetAbstractObject(GetOstrelObjectId(rootId, i));
}

int TreePositionCollection::GetOstrelObjectIds(const Ostrel::ObjectId& rootId,
                                               Common::VectorInterface<Ostrel::ObjectId>& out) const
{
    int added = 0;
    for (const TreePosition& position : positions_) {
        const Ostrel::ObjectId id = position.GetTreePositionObject(rootId);
        // Skipped positions shift the output: if position 1 of 0, 1, 2 no longer resolves, `out`
        // gains two ids and the second belongs to position 2.
        if (id.IsNull()) continue;
        out.Add(id);
        ++added;
    }
    return added;
}

TreePositionCollectionWithMap::TreePositionCollectionWithMap(const Ostrel::ObjectId& id) : TreePositionCollection(id)
{
    Index({id});
}

TreePositionCollectionWithMap::TreePositionCollectionWithMap(const Common::VectorInterface<Ostrel::ObjectId>& ids)
    : TreePositionCollection(ids)
{
    std::vector<Ostrel::ObjectId> list;
    list.reserve(size_t(std::max(0, ids.GetSize())));
    for (int i = 0; i < ids.GetSize(); ++i) list.push_back(ids.GetAt(i));
    Index(list);
}

TreePositionCollectionWithMap::TreePositionCollectionWithMap(const std::vector<Ostrel::ObjectId>& ids)
    : TreePositionCollection(ids)
{
    Index(ids);
}

TreePositionCollectionWithMap::TreePositionCollectionWithMap(const std::set<Ostrel::ObjectId>& ids)
    : TreePositionCollection(ids)
{
    // The base constructor walks the same set in the same order, so these indexes match its
    // positions.
    Index(std::vector<Ostrel::ObjectId>(ids.begin(), ids.end()));
}

void TreePositionCollectionWithMap::Index(const std::vector<Ostrel::ObjectId>& ids)
{
    // emplace keeps the first entry for a repeated id: for a, b, a the map holds a at 0 and b at
    // 1, although there are three positions.
    for (size_t i = 0; i < ids.size(); ++i) indexOf_.emplace(ids[i], int(i));
}

int TreePositionCollectionWithMap::FindIndex(const Ostrel::ObjectId& id) const
{
    // The search is by original id, so it succeeds even when the position at that index is invalid
    // or no longer resolves.
    const auto it = indexOf_.find(id);
    return it == indexOf_.end() ? -1 : it->second;
}

} // namespace OstrelDatabase
