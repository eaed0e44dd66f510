#pragma once
// The document model's functions over offline objects (see ObjectDatabase.h). Ids carry their
// model id, so functions given ids find the document themselves; functions given a root id
// act on that document's offline objects. Ids that name nothing are skipped.
#include "platform/common/Vector.h"
#include "platform/database/IObject.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;

typedef Common::VectorInterface<Ostrel::ObjectId> ObjectIdList;

// The loaded object with this id (null for offline or unknown ids).
Object* GetOnlineZelObject(const Ostrel::ObjectId& id);
// The database object for a loaded or offline id, or null when it names nothing.
Ostrel::IObject::Ptr GetAbstractObject(const Ostrel::ObjectId& id);

// Selection. The select functions return how many records they found.
int SelectOfflineObjects(const ObjectIdList& ids, bool select);
int SelectAllOfflineObjects(const Ostrel::ObjectId& rootId);
int DeselectAllOfflineObjects(const Ostrel::ObjectId& rootId);
bool CheckAbstractObjectSelected(const Ostrel::ObjectId& id);

// Id lists: each appends to `out` in database order and returns how many it appended.
int GetOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out);
int GetSelectedOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out);
int GetDeselectedOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out);

// Record fields.
CString GetOfflineObjectLabel(const Ostrel::ObjectId& id);
Ostrel::ObjectId GetAbstractParentId(const Ostrel::ObjectId& id);
// The children of an object in the database's sense: its loaded children and its offline
// children (the flag is accepted and both kinds count). 0 for an id that names nothing.
int GetAbstractChildCount(const Ostrel::ObjectId& id, bool);
// Moves every loaded and offline child of `from` under the loaded object `to`, after its own
// children and in their order. False (nothing moved) when either names no loaded object or
// `to` lies inside `from`'s subtree.
bool ReparentAbstractChildren(const Ostrel::ObjectId& from, const Ostrel::ObjectId& to, bool);
// Deletes an offline record with its offline descendants; false when the id names no record.
bool DeleteObject(const Ostrel::ObjectId& id);
bool LockObjectVisibility(const Ostrel::ObjectId& id);
bool UnlockObjectVisibility(const Ostrel::ObjectId& id);

// Offline conformations: whether the loaded object `id` has offline children that derive from
// ConformationBase, and their ids (those whose class derives from `type`), appended to `out`
// in child order; the count appended.
bool CheckForOfflineObjects(const Ostrel::ObjectId& id);
int GetOfflineableIds(const Ostrel::ObjectId& parentId, ObjectIdList& out, uint16_t type);

// Walks over offline ids: the chooser gets each id in database order and answers whether the
// walk goes on.
class IObjectChooser {
public:
    virtual ~IObjectChooser() = default;
    virtual bool Choose(const Ostrel::ObjectId& id) = 0;
};
// Which ids an offline walk hands on.
class IObjectIdFilter {
public:
    virtual ~IObjectIdFilter() = default;
    virtual bool Accept(const Ostrel::ObjectId& id) const = 0;
};
// Passes the ids of offline objects.
class OfflineObjectFilter : public IObjectIdFilter {
public:
    bool Accept(const Ostrel::ObjectId& id) const override { return id.IsOffline(); }
};
// The offlineable objects of the document of `rootId` (its offline records) that pass the
// filter, handed to the chooser; returns how many it was given.
int ChooseOfflineableObjectIds(const Ostrel::ObjectId& rootId, const IObjectIdFilter& filter, IObjectChooser& chooser);
// The selected offline objects, handed to the chooser; returns how many it was given.
int ChooseSelectedOfflineObjectIds(const Ostrel::ObjectId& rootId, IObjectChooser& chooser);

// The relation between loaded objects and the offline objects below them.
class PropertyDatabaseUtilities {
public:
    // The loaded objects that have offline children, each once, in database order.
    static int GetOfflineableParents(const Ostrel::ObjectId& rootId, ObjectIdList& out);
    // The offline objects that a list of parents stands for: every offline object below a
    // listed parent (children, their offline children and so on), each once, parents in list
    // order and children in tree-position order. Offline ids in the list stand for themselves and
    // their offline descendants.
    static int GetOfflineablesOptimized(const ObjectIdList& parents, ObjectIdList& out);
    // Every offline object of the document of `rootId`, in database order.
    static int GetOfflineablesOptimized(const Ostrel::ObjectId& rootId, ObjectIdList& out);
};

} // namespace Veltrane
