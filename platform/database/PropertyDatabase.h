#pragma once
// The document model's property database of one model, as far as import asks it: whether an
// object of the model was deleted, and the data-storage event manager that loaded documents
// are registered with. The stand-in keeps objects in the tree and offline records in the
// object database, so the property database answers from those two; it holds no event
// manager (this process has no data-storage service).
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "platform/database/ObjectId.h"

namespace Veltrane {

class ChemDoc;

namespace DataStorage {

// Keeps track of the documents a data-storage service serves.
class EventManager {
public:
    virtual ~EventManager() = default;
    virtual void AddModelObject(const boost::shared_ptr<ChemDoc>& document) = 0;
};

} // namespace DataStorage

class DataModelPropertyDatabaseV1 {
public:
    // The database of the live document with this model id, or null when there is none.
    // Without `create` it exists only while the document does, as with it.
    static DataModelPropertyDatabaseV1* GetInstance(uint16_t modelId, bool create);

    uint16_t GetModelId() const { return modelId_; }
    // True when the id names an object of this model that is neither loaded in its tree nor
    // kept offline in its object database.
    bool ObjectDeleted(const Ostrel::ObjectId& id) const;
    // Always null here.
    DataStorage::EventManager* GetEventManager() const { return nullptr; }

    explicit DataModelPropertyDatabaseV1(uint16_t modelId) : modelId_(modelId) {}

private:
    uint16_t modelId_;
};

} // namespace Veltrane
