/*
 * Answers property queries about a model from two sources, its loaded tree and its object
 * database. The GetInstance functions hand out one object per model id, and these look up the root
 * or database again on each query, so they follow the current state. Listing children and setting
 * a dynamic property first check that the id names something in the model. The other
 * dynamic-property calls go straight to the database, where no database simply means no property.
 */
#include "platform/database/PropertyDatabase.h"

#include <memory>
#include <unordered_map>

#include "platform/database/ObjectDatabase.h"
#include "platform/model/core/TreeRoot.h"

#include "platform/database/OfflineObjects.h"

namespace Veltrane {

DataModelPropertyDatabaseV1* DataModelPropertyDatabaseV1::GetInstance(uint16_t modelId, bool)
{
    // The tree is checked on every call, before the cache, so a cached instance is not handed out
    // once its model has no live root.
    if (!TreeRoot::FindRootOfModel(modelId)) return nullptr;
    static std::unordered_map<uint16_t, std::unique_ptr<DataModelPropertyDatabaseV1>> instances;
    // Indexing adds an empty entry for a new model id, which the next line fills. Entries are not
    // erased here, so returned pointers stay usable across later calls.
    std::unique_ptr<DataModelPropertyDatabaseV1>& instance = instances[modelId];
    if (!instance) instance = std::make_unique<DataModelPropertyDatabaseV1>(modelId);
    return instance.get();
}

bool DataModelPropertyDatabaseV1::ObjectDeleted(const Ostrel::ObjectId& id) const
{
    const TreeRoot* root = TreeRoot::FindRootOfModel(modelId_);
    if (!root || id.IsNull()) return false;
    // A loaded id that is absent from the tree still goes on to the database check, so it counts
    // as deleted only if both lack it.
    if (!id.IsOffline() && root->FindObject(id.GetObjectNumber())) return false;
    const OstrelDatabase::ObjectDatabase* database = root->FindObjectDatabase();
    // With no database there is nowhere else for the object to be, so the answer is true.
    return !(database && database->Contains(id));
}

} // namespace Veltrane

namespace Veltrane::DataStorage {

int RemoveProperty::BatchRemove(const std::vector<Ostrel::ObjectId>& ids, uint16_t modelId, const std::wstring&,
                                const std::vector<std::wstring>& names)
{
    OstrelDatabase::ObjectDatabase* db = OstrelDatabase::ObjectDatabase::FindInstance(modelId);
    if (!db) return 0;
    int removed = 0;
    for (const Ostrel::ObjectId& id : ids) {
        OstrelDatabase::OfflineRecord* record = db->FindRecord(id);
        if (!record) continue;
        // Erase returns how many entries went, so absent names add 0 and a name listed twice
        // counts once. A record holding two of three given names adds 2.
        for (const std::wstring& name : names) removed += int(record->properties.erase(name));
    }
    return removed;
}

} // namespace Veltrane::DataStorage

namespace OstrelDatabase {

using Veltrane::TreeRoot;

namespace {

// The database of the model that holds `id`, when the id belongs to `modelId` and names a
// loaded object or an offline record of it.
bool NamesSomething(uint16_t modelId, const Ostrel::ObjectId& id)
{
    // The model must match first, because the tree lookup below uses the object number alone and
    // could find an unrelated object with the same number.
    if (id.IsNull() || id.GetModelId() != modelId) return false;
    const TreeRoot* root = TreeRoot::FindRootOfModel(modelId);
    if (!root) return false;
    if (id.IsOffline()) {
        const ObjectDatabase* db = root->FindObjectDatabase();
        return db && db->Contains(id);
    }
    return root->FindObject(id.GetObjectNumber()) != nullptr;
}

} // namespace

PropertyDatabaseV1* PropertyDatabaseV1::GetInstance(uint16_t modelId, bool)
{
    if (!TreeRoot::FindRootOfModel(modelId)) return nullptr;
    static std::unordered_map<uint16_t, std::unique_ptr<PropertyDatabaseV1>> instances;
    std::unique_ptr<PropertyDatabaseV1>& instance = instances[modelId];
    if (!instance) instance = std::make_unique<PropertyDatabaseV1>(modelId);
    return instance.get();
}

int HierarchicalPropertyTableV1::GetChildren(const Ostrel::ObjectId& id, int childType,
                                             std::vector<Ostrel::ObjectId>& out) const
{
    if (!NamesSomething(modelId_, id)) return 0;
    // `out` may already hold ids, so the result is the growth. With 2 ids present, 3 loaded
    // children and 1 offline child, AllChildren returns 6 - 2 = 4 and LoadedChildren returns 3.
    const size_t before = out.size();
    const TreeRoot* root = TreeRoot::FindRootOfModel(modelId_);
    if (!id.IsOffline())
        if (const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(root->FindObject(id.GetObjectNumber())))
            for (const Veltrane::TreeNode* child : node->GetChildren()) out.push_back(child->GetObjectId());
    // Any type other than AllChildren gives loaded children only, so an offline id then yields 0.
    if (childType == AllChildren)
        if (const ObjectDatabase* db = root->FindObjectDatabase()) {
            const int n = db->GetNumChildren(id);
            for (int i = 0; i < n; ++i) out.push_back(db->GetChild(id, i));
        }
    return int(out.size() - before);
}

bool DynamicPropertiesPropertyTableV1::Set(const Ostrel::ObjectId& id, const std::wstring& name,
                                           const Common::AnyType& value, bool, bool)
{
    if (!NamesSomething(modelId_, id)) return false;
    ObjectDatabase::GetInstance(modelId_)->SetDynamicProperty(id, name, value);
    return true;
}

bool DynamicPropertiesPropertyTableV1::SetFlags(const Ostrel::ObjectId& id, const std::wstring& name, unsigned flags,
                                                bool, bool, bool)
{
    ObjectDatabase* db = ObjectDatabase::FindInstance(modelId_);
    ObjectDatabase::DynamicProperty* property = db ? db->FindDynamicProperty(id, name) : nullptr;
    if (!property) return false;
    // The flags are replaced, not merged: 5 followed by a call with 2 leaves 2. The value is
    // untouched.
    property->flags = flags;
    return true;
}

bool DynamicPropertiesPropertyTableV1::Remove(const Ostrel::ObjectId& id, const std::wstring& name, bool, bool)
{
    ObjectDatabase* db = ObjectDatabase::FindInstance(modelId_);
    return db && db->RemoveDynamicProperty(id, name);
}

DynamicPropertiesPropertyTableV1::Status DynamicPropertiesPropertyTableV1::Query(const Ostrel::ObjectId& id,
                                                                                 const std::wstring& name) const
{
    Common::AnyType value;
    // Goes through Get so that both agree on what is present; the copied value is dropped.
    return Get(id, name, value) ? Present : Missing;
}

bool DynamicPropertiesPropertyTableV1::Get(const Ostrel::ObjectId& id, const std::wstring& name,
                                           Common::AnyType& value, unsigned* flags) const
{
    ObjectDatabase* db = ObjectDatabase::FindInstance(modelId_);
    const ObjectDatabase::DynamicProperty* property = db ? db->FindDynamicProperty(id, name) : nullptr;
    // On failure neither `value` nor `flags` is written, so callers keep what they had.
    if (!property) return false;
    value = property->value;
    if (flags) *flags = property->flags;
    return true;
}

} // namespace OstrelDatabase
