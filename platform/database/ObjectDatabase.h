#pragma once
// The object database of one document: the records of its offline objects.
//
// An offline object is an object of the document that is not loaded into the tree. Its record
// keeps an id with bit 63 set (model id and class type as for loaded objects, an object number
// from the same process-wide counter, so the two never share a number), the id of its parent (a
// loaded object, or another offline record), a label, its selection, its visibility lock and
// its properties. The children of each parent keep the order in which they were added; that
// order gives offline objects their tree positions. The tree root owns the database.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/common/AnyType.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/CString.h"

namespace Veltrane {
class Object;
}

namespace OstrelDatabase {

struct OfflineRecord {
    Ostrel::ObjectId id;
    Ostrel::ObjectId parentId;
    CString label;
    bool selected = false;
    bool visibilityLocked = false;
    std::map<std::wstring, Common::AnyType> properties;
    // A loaded object taken offline: its stored subtree (SubtreeArchive) and the child index it
    // had, where instantiation puts it back. Empty for records made offline from the start.
    std::string subtree;
    int loadedIndex = -1;
};

class ObjectDatabase {
public:
    static constexpr unsigned AppendIndex = 0xFFFFFFFF;

    explicit ObjectDatabase(uint16_t modelId) : modelId_(modelId) {}
    ObjectDatabase(const ObjectDatabase&) = delete;
    ObjectDatabase& operator=(const ObjectDatabase&) = delete;

    // The database of the live document with this model id (created on first use), or null when
    // no live tree has that model id.
    static ObjectDatabase* GetInstance(uint16_t modelId);
    // The same without creating one.
    static ObjectDatabase* FindInstance(uint16_t modelId);

    uint16_t GetModelId() const { return modelId_; }

    // A new record under `parent` (a loaded or offline id of this model), last among its
    // siblings. `number` 0 takes a fresh object number; a loaded object going offline passes its
    // own. Null when `parent` is null or offline and unknown, or the number is taken.
    Ostrel::ObjectId AddOfflineObject(uint16_t classType, const Ostrel::ObjectId& parent,
                                      const CString& label = CString(), uint32_t number = 0);
    // Removes the record and its offline descendants; false when unknown.
    bool RemoveObject(const Ostrel::ObjectId& id);
    // Moves a record under another parent, at `index` among its offline children (AppendIndex or
    // past the end: last). Refuses unknown ids and a parent inside the record's own subtree.
    bool SetParent(const Ostrel::ObjectId& id, const Ostrel::ObjectId& parent, unsigned index = AppendIndex);

    OfflineRecord* FindRecord(const Ostrel::ObjectId& id);
    const OfflineRecord* FindRecord(const Ostrel::ObjectId& id) const;
    bool Contains(const Ostrel::ObjectId& id) const { return FindRecord(id) != nullptr; }

    // Every record, in the order added.
    int GetNumRecords() const { return int(records_.size()); }
    const OfflineRecord& GetRecord(int i) const { return records_.at(size_t(i)); }
    OfflineRecord& GetRecord(int i) { return records_.at(size_t(i)); }

    // The offline children of a loaded or offline parent, in order.
    int GetNumChildren(const Ostrel::ObjectId& parent) const;
    Ostrel::ObjectId GetChild(const Ostrel::ObjectId& parent, int index) const;
    // The index of a record among its parent's offline children, -1 when unknown.
    int GetChildIndex(const Ostrel::ObjectId& id) const;

    // Whether a loaded object may go offline: molecules and conformations, unless marked not to.
    bool IsOfflineable(const Veltrane::Object& object) const;
    void SetOfflineable(const Veltrane::Object& object, bool offlineable);

    bool AnySelected() const;
    bool AnyDeselected() const;

    // Dynamic properties: values the database keeps by object id (loaded or offline) beside the
    // objects' own properties, each with flags (the data table reads "MonitorActivity" here).
    struct DynamicProperty {
        Common::AnyType value;
        unsigned flags = 0;
    };
    void SetDynamicProperty(const Ostrel::ObjectId& id, const std::wstring& name, const Common::AnyType& value);
    DynamicProperty* FindDynamicProperty(const Ostrel::ObjectId& id, const std::wstring& name);
    bool RemoveDynamicProperty(const Ostrel::ObjectId& id, const std::wstring& name);

private:
    // Records and parents are keyed by object number and offline bit (model and class type
    // fields of a stored id may be stale for loaded parents).
    static uint64_t Key(const Ostrel::ObjectId& id) { return id.GetValue() & 0xFFFFFFFF00000000ULL; }
    const std::vector<uint32_t>* ChildNumbers(const Ostrel::ObjectId& parent) const;
    void Unlink(const OfflineRecord& record);
    void Link(const OfflineRecord& record, unsigned index);
    void RebuildIndex();

    uint16_t modelId_;
    std::vector<OfflineRecord> records_;
    std::unordered_map<uint32_t, size_t> byNumber_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> children_;
    std::unordered_set<uint32_t> notOfflineable_;
    std::unordered_map<uint64_t, std::map<std::wstring, DynamicProperty>> dynamic_;
};

} // namespace OstrelDatabase
