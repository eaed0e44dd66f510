#include "platform/database/PropertyDatabase.h"

#include <memory>
#include <unordered_map>

#include "platform/database/ObjectDatabase.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

DataModelPropertyDatabaseV1* DataModelPropertyDatabaseV1::GetInstance(uint16_t modelId, bool)
{
    if (!TreeRoot::FindRootOfModel(modelId)) return nullptr;
    static std::unordered_map<uint16_t, std::unique_ptr<DataModelPropertyDatabaseV1>> instances;
    std::unique_ptr<DataModelPropertyDatabaseV1>& instance = instances[modelId];
    if (!instance) instance = std::make_unique<DataModelPropertyDatabaseV1>(modelId);
    return instance.get();
}

bool DataModelPropertyDatabaseV1::ObjectDeleted(const Ostrel::ObjectId& id) const
{
    const TreeRoot* root = TreeRoot::FindRootOfModel(modelId_);
    if (!root || id.IsNull()) return false;
    if (!id.IsOffline() && root->FindObject(id.GetObjectNumber())) return false;
    const OstrelDatabase::ObjectDatabase* database = root->FindObjectDatabase();
    return !(database && database->Contains(id));
}

} // namespace Veltrane
