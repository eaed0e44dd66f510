#pragma once
// The document model's property database of one model, as far as import asks it: whether an
// object of the model was deleted, and the data-storage event manager that loaded documents
// are registered with. The stand-in keeps objects in the tree and offline records in the
// object database, so the property database answers from those two; it holds no event
// manager (this process has no data-storage service).
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "platform/common/AnyType.h"
#include "platform/database/ObjectId.h"

namespace Veltrane {

class ChemDoc;

namespace DataStorage {

// Keeps track of the documents a data-storage service serves.
class EventManager {
public:
    virtual ~EventManager() = default;
    virtual void AddModelObject(const boost::shared_ptr<ChemDoc>& document) = 0;

    // Brackets one command's changes to the store; this process keeps no change log, so the
    // bracket only marks the scope.
    class CommandHelper {
    public:
        explicit CommandHelper(int /*commandData*/) {}
        CommandHelper(const CommandHelper&) = delete;
        CommandHelper& operator=(const CommandHelper&) = delete;
    };
};

// The batch side of the store: what a batch of changes needs prepared (nothing here).
class DataStorageManager {
public:
    // Readies the store for a batch; true when it is ready.
    bool PrepareBatch() { return true; }
};

class RemoveProperty {
public:
    // Removes the named properties from the offline records with these ids in the model's object
    // database (loaded objects keep their own properties and are not touched); `argumentName`
    // names the batch for the store. Returns how many properties were removed.
    static int BatchRemove(const std::vector<Ostrel::ObjectId>& ids, uint16_t modelId,
                           const std::wstring& argumentName, const std::vector<std::wstring>& names);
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
    DataStorage::DataStorageManager* GetDataStorageManager() { return &storage_; }
    // The model the database serves.
    uint16_t GetOstrel() const { return modelId_; }

    explicit DataModelPropertyDatabaseV1(uint16_t modelId) : modelId_(modelId) {}

private:
    uint16_t modelId_;
    DataStorage::DataStorageManager storage_;
};

} // namespace Veltrane

namespace OstrelDatabase {

class PropertyDatabaseV1;

// The parent-child relation of a model as the database sees it.
class HierarchicalPropertyTableV1 {
public:
    // Child types: loaded children only, or loaded and offline children.
    enum ChildType { LoadedChildren = 2, AllChildren = 6 };
    explicit HierarchicalPropertyTableV1(uint16_t modelId) : modelId_(modelId) {}
    // The children of `id` (loaded first, in tree order, then offline ones in record order),
    // appended to `out`; how many were appended. Nothing for an id of another model.
    int GetChildren(const Ostrel::ObjectId& id, int childType, std::vector<Ostrel::ObjectId>& out) const;

private:
    uint16_t modelId_;
};

// Dynamic properties by object id (kept in the model's ObjectDatabase).
class DynamicPropertiesPropertyTableV1 {
public:
    enum Status { Missing = 0, Present = 1 };
    explicit DynamicPropertiesPropertyTableV1(uint16_t modelId) : modelId_(modelId) {}
    // False when the id names nothing of the model.
    bool Set(const Ostrel::ObjectId& id, const std::wstring& name, const Common::AnyType& value, bool = true,
             bool = true);
    bool SetFlags(const Ostrel::ObjectId& id, const std::wstring& name, unsigned flags, bool = true, bool = false,
                  bool = true);
    bool Remove(const Ostrel::ObjectId& id, const std::wstring& name, bool = true, bool = true);
    // Present when the object carries the property.
    Status Query(const Ostrel::ObjectId& id, const std::wstring& name) const;
    // The value and flags; false when the object does not carry the property.
    bool Get(const Ostrel::ObjectId& id, const std::wstring& name, Common::AnyType& value,
             unsigned* flags = nullptr) const;

private:
    uint16_t modelId_;
};

// The property database of one live model: its hierarchy and dynamic-property tables.
class PropertyDatabaseV1 {
public:
    // Null when no live tree has that model id.
    static PropertyDatabaseV1* GetInstance(uint16_t modelId, bool create);
    explicit PropertyDatabaseV1(uint16_t modelId) : modelId_(modelId), hierarchy_(modelId), dynamic_(modelId) {}

    uint16_t GetModelId() const { return modelId_; }
    HierarchicalPropertyTableV1* GetHierarchyTable() { return &hierarchy_; }
    DynamicPropertiesPropertyTableV1* GetDynamicPropertiesTable() { return &dynamic_; }

    // Held locks (this process has one thread, so a lock never waits; the counts let tests
    // see that a lock is held).
    int GetReadLocks() const { return readLocks_; }
    int GetWriteLocks() const { return writeLocks_; }

private:
    friend class DatabaseLocker;
    uint16_t modelId_;
    HierarchicalPropertyTableV1 hierarchy_;
    DynamicPropertiesPropertyTableV1 dynamic_;
    int readLocks_ = 0;
    int writeLocks_ = 0;
};

// A scoped read (0) or write (1) lock on a property database; null holds nothing.
class DatabaseLocker {
public:
    template <class Database>
    DatabaseLocker(Database* database, int type) : DatabaseLocker(Counts(database), type)
    {
    }
    DatabaseLocker(const DatabaseLocker&) = delete;
    DatabaseLocker& operator=(const DatabaseLocker&) = delete;
    ~DatabaseLocker()
    {
        if (count_) --*count_;
    }

private:
    struct Pair {
        int* read;
        int* write;
    };
    static Pair Counts(PropertyDatabaseV1* db) { return db ? Pair{&db->readLocks_, &db->writeLocks_} : Pair{}; }
    static Pair Counts(Veltrane::DataModelPropertyDatabaseV1*) { return Pair{}; }
    DatabaseLocker(Pair counts, int type) : count_(type == 1 ? counts.write : counts.read)
    {
        if (count_) ++*count_;
    }
    int* count_ = nullptr;
};

} // namespace OstrelDatabase
