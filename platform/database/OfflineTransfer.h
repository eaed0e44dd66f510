#pragma once
// Moving objects between the tree and the object database: taking loaded objects offline,
// loading offline records back, and parenting offline records.
#include "platform/database/OfflineObjects.h"

namespace Veltrane {

class TreeNode;

// Takes a loaded object offline: its subtree is stored in a new record (with the object's own
// number, label, selection, visibility lock and properties) under the object's parent, last
// among the parent's offline children, and the loaded subtree is deleted. False, with nothing
// changed, for an object that is not offlineable, not in a tree, or holds a node the stored
// form does not keep.
bool OfflineObject(Object* object);
// Whether the object may go offline (the object database's flag).
bool IsOfflineable(const Object* object);
// Loads an offline record back under its loaded parent (at the child index it had) and drops
// the record; offline records below it move under the loaded object. Null when the id names no
// record with a stored subtree, its parent is not loaded, or the stored form does not read.
TreeNode* InstantiateOfflineObject(const Ostrel::ObjectId& id);
// Re-parents an offline record under another loaded or offline object, at `index` among its
// offline children (0xFFFFFFFF: last).
bool SetAbstractParent(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent, unsigned index);
// The loaded parents of the selected offline objects, each once, in database order; returns how
// many were appended. The flag is kept for the callers' signature.
int GetSelectedOfflineParentIds(const Ostrel::ObjectId& rootId, ObjectIdList& out, bool = false);
// The selected objects that can go offline or are offline: the selected offlineable loaded
// objects in tree order, then the selected offline records; returns how many were appended.
int GetSelectedOfflineableObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out);

} // namespace Veltrane
