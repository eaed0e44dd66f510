/*
 * Moves objects between a loaded tree and the offline records of its object database, and gathers
 * selected ids across both. Going offline archives the subtree, adds a record, copies the object's
 * state into it and then deletes the node. Coming back rebuilds the node from the archive, lays
 * the record's state over it, hands it the offline children and drops the record. Both directions
 * destroy their source last, so what they still need to read is there. The record carries the
 * state between them, which is how edits made while offline reach the loaded object.
 */
#include "platform/database/OfflineTransfer.h"

#include "platform/common/StringLoader.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/SubtreeArchive.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

using OstrelDatabase::ObjectDatabase;
using OstrelDatabase::OfflineRecord;

namespace {

// An id with another object number gives null even when its model is live, so a child's id cannot
// stand in for the root's.
ObjectDatabase* DatabaseOfRoot(const Ostrel::ObjectId& rootId)
{
    if (rootId.IsNull() || rootId.IsOffline()) return nullptr;
    TreeRoot* root = TreeRoot::FindRootOfModel(rootId.GetModelId());
    return root && root->GetOID() == rootId.GetObjectNumber() ? &root->GetObjectDatabase() : nullptr;
}

// Tries the alternatives in turn; what is left must be a CString, since std::get throws on any
// other.
Common::AnyType ToAny(const PropertyValue& value)
{
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const long* l = std::get_if<long>(&value)) return *l;
    if (const double* d = std::get_if<double>(&value)) return *d;
    return std::string(std::get<CString>(value).GetString());
}

// A record property as a loaded property; false for a value with no property form.
bool ApplyProperty(Object& object, const std::wstring& name, const Common::AnyType& value)
{
    const CString narrow(Common::ToSString(name));
    // Properties are set as bool, long, double or string, so narrower numbers are widened first:
    // an int 3 is passed as long 3, a float 0.5 as double 0.5.
    if (const bool* b = value.GetPtr<bool>()) object.SetProperty(narrow, *b);
    else if (const int* i = value.GetPtr<int>()) object.SetProperty(narrow, long(*i));
    else if (const long* l = value.GetPtr<long>()) object.SetProperty(narrow, *l);
    else if (const float* f = value.GetPtr<float>()) object.SetProperty(narrow, double(*f));
    else if (const double* d = value.GetPtr<double>()) object.SetProperty(narrow, *d);
    else if (const std::string* s = value.GetPtr<std::string>()) object.SetProperty(narrow, CString(*s));
    else return false;
    return true;
}

// The properties that mark an offline state and mean nothing on a loaded object.
bool IsOfflineMark(const std::wstring& name)
{
    const Common::StringLoader& strings = Common::StringLoader::Instance();
    return name == strings.GetString(Common::StringLoader::OfflineVisibilityId) ||
           name == strings.GetString(Common::StringLoader::OfflineSelectionId);
}

} // namespace

bool IsOfflineable(const Object* object)
{
    const TreeRoot* root = object ? object->GetRoot() : nullptr;
    if (!root || object == root) return false;
    const ObjectDatabase* db = root->FindObjectDatabase();
    return db ? db->IsOfflineable(*object) : root->GetObjectDatabase().IsOfflineable(*object);
}

bool OfflineObject(Object* object)
{
    auto* node = ModelCast<TreeNode>(object);
    if (!node || !IsOfflineable(node) || !node->GetParent()) return false;
    std::string stored;
    // Archiving comes before the record is added, so a subtree that cannot be stored leaves no
    // record behind.
    if (!OstrelDatabase::SubtreeArchive::Write(*node, stored)) return false;
    ObjectDatabase& db = node->GetRoot()->GetObjectDatabase();
    const Ostrel::ObjectId id = db.AddOfflineObject(node->GetClassType(), node->GetParent()->GetObjectId(),
                                                     node->GetLabel(), node->GetOID());
    OfflineRecord* record = db.FindRecord(id);
    if (!record) return false;
    record->selected = node->IsSelected();
    record->visibilityLocked = node->IsVisibilityLocked();
    // Only the top object's properties are copied here; those of its descendants travel in the
    // archive alone.
    for (const Property& p : node->GetProperties()) record->properties[Common::ToWString(p.name.GetString())] = ToAny(p.value);
    record->subtree.swap(stored);
    record->loadedIndex = node->GetIndex();
    // Every step above reads the node, its index included, so deletion comes last. The caller's
    // pointer must not be used after a true result.
    TreeNode::DeleteSubtrees({node});
    return true;
}

TreeNode* InstantiateOfflineObject(const Ostrel::ObjectId& id)
{
    TreeRoot* root = id.IsOffline() ? TreeRoot::FindRootOfModel(id.GetModelId()) : nullptr;
    ObjectDatabase* db = root ? root->FindObjectDatabase() : nullptr;
    const OfflineRecord* record = db ? db->FindRecord(id) : nullptr;
    // A record under an offline parent has to wait for that parent. With B offline under offline
    // A, loading B gives null; loading A first moves B under the loaded A, and then B can load.
    if (!record || record->subtree.empty() || record->parentId.IsOffline()) return nullptr;
    auto* parent = ModelCast<TreeNode>(root->FindObject(record->parentId.GetObjectNumber()));
    if (!parent) return nullptr;
    TreeNode* node = OstrelDatabase::SubtreeArchive::Read(record->subtree, parent, record->loadedIndex);
    // The database has not been changed yet, so a failed read keeps the record.
    if (!node) return nullptr;

    // What changed while the object was offline wins over what was stored.
    for (const auto& [name, value] : record->properties)
        if (!IsOfflineMark(name)) ApplyProperty(*node, name, value);
    if (node->GetLabel() != record->label) node->SetLabel(record->label);
    if (record->selected && !node->IsSelected()) node->Select(true);
    if (!record->selected && node->IsSelected()) node->UnSelect(true);
    if (record->visibilityLocked != node->IsVisibilityLocked()) {
        if (record->visibilityLocked) node->LockVisibility(true);
        else node->UnlockVisibility(true);
    }
    // Child 0 is taken each time because a moved child leaves this list: children b, c, d are each
    // child 0 in turn. They move before the record goes, while `id` still names their parent.
    const Ostrel::ObjectId loadedId = node->GetObjectId();
    while (db->GetNumChildren(id) > 0) db->SetParent(db->GetChild(id, 0), loadedId);
    db->RemoveObject(id);
    return node;
}

bool SetAbstractParent(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent, unsigned index)
{
    TreeRoot* root = child.IsOffline() ? TreeRoot::FindRootOfModel(child.GetModelId()) : nullptr;
    ObjectDatabase* db = root ? root->FindObjectDatabase() : nullptr;
    if (!db || parent.IsNull() || parent.GetModelId() != child.GetModelId()) return false;
    // Only a loaded parent is looked up here; an offline one is left for the database to judge.
    if (!parent.IsOffline() && !root->FindObject(parent.GetObjectNumber())) return false;
    return db->SetParent(child, parent, index);
}

int GetSelectedOfflineParentIds(const Ostrel::ObjectId& rootId, ObjectIdList& out, bool)
{
    ObjectDatabase* db = DatabaseOfRoot(rootId);
    if (!db) return 0;
    std::unordered_set<uint32_t> seen;
    int added = 0;
    for (int i = 0, n = db->GetNumRecords(); i < n; ++i) {
        const OfflineRecord& r = db->GetRecord(i);
        // The insert must be tested last. Run earlier, an unselected record under parent 7 would
        // mark 7 as seen and hide a later selected one. Selected records under 7, 7 and 9 add 7
        // and 9 and return 2.
        if (!r.selected || r.parentId.IsOffline() || !seen.insert(r.parentId.GetObjectNumber()).second) continue;
        out.Add(r.parentId);
        ++added;
    }
    return added;
}

int GetSelectedOfflineableObjectIds(const Ostrel::ObjectId& rootId, ObjectIdList& out)
{
    ObjectDatabase* db = DatabaseOfRoot(rootId);
    if (!db) return 0;
    // Needs no null check, since DatabaseOfRoot has just found this root.
    const TreeRoot* root = TreeRoot::FindRootOfModel(rootId.GetModelId());
    int added = 0;
    ForEachNodeBelow(root, [&](TreeNode* n) {
        if (n->IsSelected() && db->IsOfflineable(*n)) {
            out.Add(n->GetObjectId());
            ++added;
        }
        return true;
    });
    for (int i = 0, n = db->GetNumRecords(); i < n; ++i)
        if (db->GetRecord(i).selected) {
            out.Add(db->GetRecord(i).id);
            ++added;
        }
    return added;
}

} // namespace Veltrane
