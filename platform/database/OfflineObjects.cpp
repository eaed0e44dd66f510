/*
 * Lets callers work with objects by id, whether they are loaded in the tree or kept as offline
 * records. An id's model id leads to its document and its offline bit decides where to look:
 * RecordOf for records, GetOnlineZelObject for loaded objects. Functions that serve both kinds try
 * the record first and then the tree. Functions over a whole document go through ForEachRecord,
 * while those over children follow the database's child lists. Nothing is cached between calls, so
 * an id whose object has gone gives null, false, zero or an empty value.
 */
#include "platform/database/OfflineObjects.h"

#include <unordered_set>

#include <boost/make_shared.hpp>

#include "platform/database/ObjectDatabase.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

using OstrelDatabase::ObjectDatabase;
using OstrelDatabase::OfflineRecord;

namespace {

// Uses FindInstance, so that asking about a document never creates a database for it.
ObjectDatabase* DatabaseOf(const Ostrel::ObjectId& id)
{
    return id.IsNull() ? nullptr : ObjectDatabase::FindInstance(id.GetModelId());
}

// The pointer is good only until a record is added to or removed from that database.
OfflineRecord* RecordOf(const Ostrel::ObjectId& id)
{
    ObjectDatabase* db = id.IsOffline() ? DatabaseOf(id) : nullptr;
    return db ? db->FindRecord(id) : nullptr;
}

// Wide property names of the database, narrowed for loaded objects (non-ASCII becomes '?').
CString Narrow(const std::wstring& name)
{
    std::string text;
    text.reserve(name.size());
    // The test against 0 matters where wchar_t is signed. Different names can narrow to the same
    // text, as each character outside ASCII becomes the same '?'.
    for (wchar_t c : name) text.push_back(c >= 0 && c < 128 ? char(c) : '?');
    return CString(text);
}

// Widens int to long and float to double before the call. True means that the type was accepted;
// the outcome of the object's own SetProperty is not looked at.
bool SetObjectProperty(Object& object, const CString& name, const Common::AnyType& value)
{
    if (const bool* b = value.GetPtr<bool>()) object.SetProperty(name, *b);
    else if (const int* i = value.GetPtr<int>()) object.SetProperty(name, long(*i));
    else if (const long* l = value.GetPtr<long>()) object.SetProperty(name, *l);
    else if (const float* f = value.GetPtr<float>()) object.SetProperty(name, double(*f));
    else if (const double* d = value.GetPtr<double>()) object.SetProperty(name, *d);
    else if (const std::string* s = value.GetPtr<std::string>()) object.SetProperty(name, CString(*s));
    else return false;
    return true;
}

// Keep this list in step with SetObjectProperty, so that offline and loaded objects accept the
// same value types.
bool IsPropertyValue(const Common::AnyType& value)
{
    return value.Is<bool>() || value.Is<int>() || value.Is<long>() || value.Is<float>() || value.Is<double>() ||
           value.Is<std::string>();
}

// A database object held by id: every call looks the object up afresh.
class DatabaseObject : public Ostrel::IObject {
public:
    explicit DatabaseObject(const Ostrel::ObjectId& id) : id_(id) {}

    Ostrel::ObjectId GetId() const override { return id_; }

    // Gives null both when there is no parent and when the parent's id no longer names anything,
    // since GetAbstractObject checks it.
    Ptr GetParent() const override
    {
        if (const OfflineRecord* record = RecordOf(id_)) return GetAbstractObject(record->parentId);
        const Object* object = GetOnlineZelObject(id_);
        const Object* parent = object ? object->GetParent() : nullptr;
        return parent ? GetAbstractObject(parent->GetObjectId()) : Ptr();
    }

    bool IsVisibilityLocked() const override
    {
        if (const OfflineRecord* record = RecordOf(id_)) return record->visibilityLocked;
        const Object* object = GetOnlineZelObject(id_);
        // The cast is unchecked and relies on loaded objects found by id being tree nodes.
        return object && static_cast<const TreeNode*>(object)->IsVisibilityLocked();
    }

    bool SetProperty(const std::wstring& name, const Common::AnyType& value, bool) override
    {
        if (OfflineRecord* record = RecordOf(id_)) {
            if (!IsPropertyValue(value)) return false;
            // A record keeps the wide name and the value's own type; narrowing and widening apply
            // only to loaded objects.
            record->properties[name] = value;
            return true;
        }
        Object* object = GetOnlineZelObject(id_);
        return object && SetObjectProperty(*object, Narrow(name), value);
    }

private:
    Ostrel::ObjectId id_;
};

// Calls fn on every record of the document of `rootId`; returns how many it visited.
template <class Fn>
int ForEachRecord(const Ostrel::ObjectId& rootId, Fn fn)
{
    // Only the model id of rootId is used, so any loaded id of the document serves; an offline id
    // visits nothing.
    ObjectDatabase* db = rootId.IsOffline() ? nullptr : DatabaseOf(rootId);
    if (!db) return 0;
    // The count is fixed before the loop and fn gets a reference into the record vector, so fn
    // must not add or remove records.
    for (int i = 0, n = db->GetNumRecords(); i < n; ++i) fn(db->GetRecord(i));
    return db->GetNumRecords();
}

// Takes a plain function pointer, so the tests passed in must be lambdas without captures.
int AppendIf(const Ostrel::ObjectId& rootId, ObjectIdList& out, bool (*keep)(const OfflineRecord&))
{
    int added = 0;
    ForEachRecord(rootId, [&](const OfflineRecord& r) {
        if (!keep(r)) return;
        out.Add(r.id);
        ++added;
    });
    return added;
}

} // namespace

Object* GetOnlineZelObject(const Ostrel::ObjectId& id)
{
    if (id.IsNull() || id.IsOffline()) return nullptr;
    // The class type in the id is not compared; model id and object number decide.
    const TreeRoot* root = TreeRoot::FindRootOfModel(id.GetModelId());
    return root ? root->FindObject(id.GetObjectNumber()) : nullptr;
}

Ostrel::IObject::Ptr GetAbstractObject(const Ostrel::ObjectId& id)
{
    if (!RecordOf(id) && !GetOnlineZelObject(id)) return Ostrel::IObject::Ptr();
    // The existence check above holds only for this moment. The handle stores just the id, so it
    // may outlive its object, and its calls then return null or false.
    return boost::make_shared<DatabaseObject>(id);
}

int SelectOfflineObjects(const ObjectIdList& ids, bool select)
{
    int found = 0;
    for (int i = 0, n = ids.GetSize(); i < n; ++i)
        if (OfflineRecord* record = RecordOf(ids.GetAt(i))) {
            record->selected = select;
            // Counts list entries, so an id listed twice counts twice, and a record already in the
            // wanted state counts too.
            ++found;
        }
    return found;
}

int SelectAllOfflineObjects(const Ostrel::ObjectId& rootId)
{
    // The result is the number of records visited, not the number whose selection changed.
    return ForEachRecord(rootId, [](OfflineRecord& r) { r.selected = true; });
}

int DeselectAllOfflineObjects(const Ostrel::ObjectId& rootId)
{
    return ForEachRecord(rootId, [](OfflineRecord& r) { r.selected = false; });
}

bool CheckAbstractObjectSelected(const Ostrel::ObjectId& id)
{
    if (const OfflineRecord* record = RecordOf(id)) return record->selected;
    const Object* object = GetOnlineZelObject(id);
    return object && static_cast<const TreeNode*>(object)->IsSelected();
}

int GetOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    return AppendIf(rootId, out, [](const OfflineRecord&) { return true; });
}

int GetSelectedOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    return AppendIf(rootId, out, [](const OfflineRecord& r) { return r.selected; });
}

int GetDeselectedOfflineObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    return AppendIf(rootId, out, [](const OfflineRecord& r) { return !r.selected; });
}

// Looks at direct children only and reads the class from each child's id, without fetching its
// record.
int GetOfflineableIds(const Ostrel::ObjectId& parentId, ObjectIdList& out, uint16_t type)
{
    ObjectDatabase* db = DatabaseOf(parentId);
    if (!db) return 0;
    int added = 0;
    for (int i = 0, n = db->GetNumChildren(parentId); i < n; ++i) {
        const Ostrel::ObjectId child = db->GetChild(parentId, i);
        if (!ClassRegistry::IsDerived(child.GetClassType(), type)) continue;
        out.Add(child);
        ++added;
    }
    return added;
}

bool CheckForOfflineObjects(const Ostrel::ObjectId& id)
{
    // The list is filled only to be counted. A conformation below an offline child is not seen, as
    // only direct children are listed.
    Common::StdVector<Ostrel::ObjectId> ids;
    return GetOfflineableIds(id, ids, ClassTypes::ConformationBase) > 0;
}

CString GetOfflineObjectLabel(const Ostrel::ObjectId& id)
{
    const OfflineRecord* record = RecordOf(id);
    // An empty result can mean an unknown id or a record without a label.
    return record ? record->label : CString();
}

Ostrel::ObjectId GetAbstractParentId(const Ostrel::ObjectId& id)
{
    // The parent id is returned as stored, without checking that it still names an object.
    if (const OfflineRecord* record = RecordOf(id)) return record->parentId;
    const Object* object = GetOnlineZelObject(id);
    const Object* parent = object ? object->GetParent() : nullptr;
    return parent ? parent->GetObjectId() : Ostrel::ObjectId();
}

int GetAbstractChildCount(const Ostrel::ObjectId& id, bool)
{
    const ObjectDatabase* db = DatabaseOf(id);
    const int offline = db ? db->GetNumChildren(id) : 0;
    // An offline id has no loaded children to add. For a loaded object both kinds add up: 3 loaded
    // and 2 offline children give 5.
    if (id.IsOffline()) return RecordOf(id) ? offline : 0;
    const Object* object = GetOnlineZelObject(id);
    return object ? object->GetNumChildren() + offline : 0;
}

bool ReparentAbstractChildren(const Ostrel::ObjectId& from, const Ostrel::ObjectId& to, bool)
{
    if (from.IsOffline() || to.IsOffline()) return false;
    auto* source = ModelCast<TreeNode>(GetOnlineZelObject(from));
    auto* target = ModelCast<TreeNode>(GetOnlineZelObject(to));
    // All refusals come before the first move, so a false result leaves both objects as they were.
    if (!source || !target || source == target || target->HasAncestor(source)) return false;
    // A copy, because SetParent takes each child out of the list being walked.
    const std::vector<TreeNode*> children(source->GetChildren());
    for (TreeNode* child : children) child->SetParent(target);
    if (ObjectDatabase* db = DatabaseOf(from)) {
        // Each move takes the first child out of the list, so index 0 is the next one. Appending
        // keeps the order: moving A, B to a parent that has X gives X, A, B.
        while (db->GetNumChildren(from) > 0) {
            // Without the break, a refused move would leave the count unchanged and the loop would
            // not end.
            if (!db->SetParent(db->GetChild(from, 0), target->GetObjectId())) break;
        }
    }
    return true;
}

bool DeleteObject(const Ostrel::ObjectId& id)
{
    ObjectDatabase* db = id.IsOffline() ? DatabaseOf(id) : nullptr;
    return db && db->RemoveObject(id);
}

// Affects offline records only. The result tells whether a record was found, so locking one twice
// returns true both times.
bool LockObjectVisibility(const Ostrel::ObjectId& id)
{
    OfflineRecord* record = RecordOf(id);
    if (record) record->visibilityLocked = true;
    return record != nullptr;
}

bool UnlockObjectVisibility(const Ostrel::ObjectId& id)
{
    OfflineRecord* record = RecordOf(id);
    if (record) record->visibilityLocked = false;
    return record != nullptr;
}

namespace {
// Hands the ids of the records that `keep` accepts to the chooser until it stops. The ids are
// taken first, so that a chooser may change the records.
template <class Keep>
int ChooseRecords(const Ostrel::ObjectId& rootId, IObjectChooser& chooser, Keep keep)
{
    std::vector<Ostrel::ObjectId> ids;
    ForEachRecord(rootId, [&](const OfflineRecord& r) {
        if (keep(r)) ids.push_back(r.id);
    });
    int given = 0;
    for (const Ostrel::ObjectId& id : ids) {
        // Counted before the call, so the id at which the chooser stops is included: stopping at
        // the second of three returns 2.
        ++given;
        if (!chooser.Choose(id)) break;
    }
    return given;
}
} // namespace

int ChooseOfflineableObjectIds(const Ostrel::ObjectId& rootId, const IObjectIdFilter& filter, IObjectChooser& chooser)
{
    // The filter has run over all records before the chooser gets its first id.
    return ChooseRecords(rootId, chooser, [&](const OfflineRecord& r) { return filter.Accept(r.id); });
}

int ChooseSelectedOfflineObjectIds(const Ostrel::ObjectId& rootId, IObjectChooser& chooser)
{
    return ChooseRecords(rootId, chooser, [](const OfflineRecord& r) { return r.selected; });
}

int PropertyDatabaseUtilities::GetOfflineableParents(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    std::unordered_set<uint32_t> seen;
    int added = 0;
    ForEachRecord(rootId, [&](const OfflineRecord& r) {
        // Offline parents are ruled out first, so the object number alone identifies a loaded
        // parent. Records under parents 4, 9 and 4 give 4, 9.
        if (r.parentId.IsOffline() || !seen.insert(r.parentId.GetObjectNumber()).second) return;
        out.Add(r.parentId);
        ++added;
    });
    return added;
}

int PropertyDatabaseUtilities::GetOfflineablesOptimized(const ObjectIdList& parents, ObjectIdList& out)
{
    std::unordered_set<uint64_t> taken, expanded;
    int added = 0;
    std::vector<Ostrel::ObjectId> pending;
    for (int i = 0, n = parents.GetSize(); i < n; ++i) {
        const Ostrel::ObjectId parent = parents.GetAt(i);
        const ObjectDatabase* db = DatabaseOf(parent);
        // The mask drops the class type in bits 16-31, so the same parent listed with two class
        // values is expanded once. The model id stays in, as the list may span documents.
        if (!db || !expanded.insert(parent.GetValue() & 0xFFFFFFFF0000FFFFULL).second) continue;
        pending.assign(1, parent);
        // Depth first, children in order: a record is taken before its own offline children.
        while (!pending.empty()) {
            const Ostrel::ObjectId current = pending.back();
            pending.pop_back();
            if (current.IsOffline()) {
                // Skipping a taken record also skips its children, which were queued when it was
                // taken. With P holding A and B, the list A, P gives A with its descendants and
                // then B.
                if (!db->Contains(current) || !taken.insert(current.GetValue()).second) continue;
                out.Add(current);
                ++added;
            }
            // Pushed last to first, because the stack hands back the latest entry. If P has
            // children A and B, and A has child C, the output is A, C, B.
            for (int c = db->GetNumChildren(current) - 1; c >= 0; --c) pending.push_back(db->GetChild(current, c));
        }
    }
    return added;
}

int PropertyDatabaseUtilities::GetOfflineablesOptimized(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    // Follows the order in which records were added, not the tree order of the overload that takes
    // a list.
    return GetOfflineObjectIds(rootId, out);
}

} // namespace Veltrane
