/*
 * Keeps one document's offline objects in three structures that must agree: records_ holds the
 * records in the order added, byNumber_ maps an object number to its position there, and children_
 * lists the child numbers of each parent that has offline children. Adding, removing and
 * reparenting update them together, and the lookups rely on that. Record pointers point into
 * records_, so adding or removing a record can leave them dangling. Dynamic properties and the
 * marks against going offline sit in containers of their own, with no check against the records.
 */
#include "platform/database/ObjectDatabase.h"

#include <algorithm>

#include "platform/model/core/TreeRoot.h"

namespace OstrelDatabase {

namespace {
// A number from the process-wide object counter, so that offline and loaded objects never
// share one.
uint32_t FreshObjectNumber()
{
    // Constructed only to draw a number, which is read before the object goes out of scope.
    const Veltrane::Base numberTaker;
    return numberTaker.GetOID();
}
} // namespace

ObjectDatabase* ObjectDatabase::GetInstance(uint16_t modelId)
{
    Veltrane::TreeRoot* root = Veltrane::TreeRoot::FindRootOfModel(modelId);
    return root ? &root->GetObjectDatabase() : nullptr;
}

ObjectDatabase* ObjectDatabase::FindInstance(uint16_t modelId)
{
    const Veltrane::TreeRoot* root = Veltrane::TreeRoot::FindRootOfModel(modelId);
    return root ? root->FindObjectDatabase() : nullptr;
}

Ostrel::ObjectId ObjectDatabase::AddOfflineObject(uint16_t classType, const Ostrel::ObjectId& parent,
                                                  const CString& label, uint32_t number)
{
    // Only an offline parent can be checked here; a loaded parent's id is taken as given.
    if (parent.IsNull() || (parent.IsOffline() && !Contains(parent))) return Ostrel::ObjectId();
    if (number == 0) number = FreshObjectNumber();
    if (byNumber_.count(number)) return Ostrel::ObjectId();
    OfflineRecord record;
    record.id = Ostrel::ObjectId::Make(modelId_, classType, number, true);
    record.parentId = parent;
    record.label = label;
    // The size before push_back is the position the new record will get, so this line must come
    // first.
    byNumber_.emplace(number, records_.size());
    records_.push_back(record);
    Link(records_.back(), AppendIndex);
    return record.id;
}

bool ObjectDatabase::RemoveObject(const Ostrel::ObjectId& id)
{
    const OfflineRecord* record = FindRecord(id);
    if (!record) return false;
    // doomed is both result and work queue: each number reached appends its children. If 5 has
    // children 7 and 9, and 7 has child 8, it grows from 5 to 5, 7, 9 and then to 5, 7, 9, 8. The
    // loop goes by index because the insert may reallocate the vector.
    std::vector<uint32_t> doomed{record->id.GetObjectNumber()};
    for (size_t i = 0; i < doomed.size(); ++i) {
        const OfflineRecord& r = records_[byNumber_.at(doomed[i])];
        if (const std::vector<uint32_t>* kids = ChildNumbers(r.id)) doomed.insert(doomed.end(), kids->begin(), kids->end());
    }
    // Must run before the erase below, since record points into records_. Only the top record
    // needs unlinking, because the child lists that name its descendants are dropped whole on the
    // next line.
    Unlink(*record);
    // Key keeps only the upper 32 bits, so model and class can be 0 here.
    for (uint32_t number : doomed) children_.erase(Key(Ostrel::ObjectId::Make(0, 0, number, true)));
    // The binary search below needs sorted numbers.
    std::sort(doomed.begin(), doomed.end());
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const OfflineRecord& r) {
                                      return std::binary_search(doomed.begin(), doomed.end(), r.id.GetObjectNumber());
                                  }),
                   records_.end());
    // The erase moves later records forward, so the positions in byNumber_ no longer hold.
    RebuildIndex();
    return true;
}

bool ObjectDatabase::SetParent(const Ostrel::ObjectId& id, const Ostrel::ObjectId& parent, unsigned index)
{
    OfflineRecord* record = FindRecord(id);
    if (!record || parent.IsNull() || (parent.IsOffline() && !Contains(parent))) return false;
    // A parent inside the record's own subtree would cut the subtree loose.
    for (const OfflineRecord* p = FindRecord(parent); p; p = FindRecord(p->parentId))
        if (p == record) return false;
    // Unlink finds the old list through parentId, so it must run before parentId changes. The
    // index therefore counts siblings without the record: moving A to index 2 in A, B, C gives B,
    // C, A.
    Unlink(*record);
    record->parentId = parent;
    Link(*record, index);
    return true;
}

OfflineRecord* ObjectDatabase::FindRecord(const Ostrel::ObjectId& id)
{
    return const_cast<OfflineRecord*>(static_cast<const ObjectDatabase*>(this)->FindRecord(id));
}

// Matches by offline bit and number alone; the caller must already have picked the database of the
// right model.
const OfflineRecord* ObjectDatabase::FindRecord(const Ostrel::ObjectId& id) const
{
    if (!id.IsOffline()) return nullptr;
    const auto it = byNumber_.find(id.GetObjectNumber());
    return it == byNumber_.end() ? nullptr : &records_[it->second];
}

const std::vector<uint32_t>* ObjectDatabase::ChildNumbers(const Ostrel::ObjectId& parent) const
{
    const auto it = children_.find(Key(parent));
    return it == children_.end() ? nullptr : &it->second;
}

int ObjectDatabase::GetNumChildren(const Ostrel::ObjectId& parent) const
{
    const std::vector<uint32_t>* kids = ChildNumbers(parent);
    return kids ? int(kids->size()) : 0;
}

Ostrel::ObjectId ObjectDatabase::GetChild(const Ostrel::ObjectId& parent, int index) const
{
    const std::vector<uint32_t>* kids = ChildNumbers(parent);
    if (!kids || index < 0 || size_t(index) >= kids->size()) return Ostrel::ObjectId();
    // Every number in a child list must have a record; at() throws if the two ever disagree.
    return records_[byNumber_.at((*kids)[size_t(index)])].id;
}

int ObjectDatabase::GetChildIndex(const Ostrel::ObjectId& id) const
{
    const OfflineRecord* record = FindRecord(id);
    if (!record) return -1;
    const std::vector<uint32_t>* kids = ChildNumbers(record->parentId);
    if (!kids) return -1;
    const auto it = std::find(kids->begin(), kids->end(), id.GetObjectNumber());
    return it == kids->end() ? -1 : int(it - kids->begin());
}

bool ObjectDatabase::IsOfflineable(const Veltrane::Object& object) const
{
    // The marks only take objects out: clearing one does not make an object of another class
    // offlineable.
    return (object.IsA(Veltrane::ClassTypes::Molecule) || object.IsA(Veltrane::ClassTypes::ConformationBase)) &&
           !notOfflineable_.count(object.GetOID());
}

void ObjectDatabase::SetOfflineable(const Veltrane::Object& object, bool offlineable)
{
    if (offlineable) notOfflineable_.erase(object.GetOID());
    else notOfflineable_.insert(object.GetOID());
}

// False without records, as is AnyDeselected; both are true when the selection is mixed.
bool ObjectDatabase::AnySelected() const
{
    return std::any_of(records_.begin(), records_.end(), [](const OfflineRecord& r) { return r.selected; });
}

bool ObjectDatabase::AnyDeselected() const
{
    return std::any_of(records_.begin(), records_.end(), [](const OfflineRecord& r) { return !r.selected; });
}

void ObjectDatabase::Unlink(const OfflineRecord& record)
{
    const auto it = children_.find(Key(record.parentId));
    if (it == children_.end()) return;
    std::vector<uint32_t>& kids = it->second;
    kids.erase(std::remove(kids.begin(), kids.end(), record.id.GetObjectNumber()), kids.end());
    // Dropping an emptied list keeps children_ to parents that have offline children.
    if (kids.empty()) children_.erase(it);
}

void ObjectDatabase::Link(const OfflineRecord& record, unsigned index)
{
    std::vector<uint32_t>& kids = children_[Key(record.parentId)];
    // AppendIndex is the largest 32-bit value, so it falls into the same case as an index past the
    // end.
    const size_t at = index >= kids.size() ? kids.size() : size_t(index);
    kids.insert(kids.begin() + long(at), record.id.GetObjectNumber());
}

void ObjectDatabase::RebuildIndex()
{
    byNumber_.clear();
    for (size_t i = 0; i < records_.size(); ++i) byNumber_.emplace(records_[i].id.GetObjectNumber(), i);
}

void ObjectDatabase::SetDynamicProperty(const Ostrel::ObjectId& id, const std::wstring& name,
                                        const Common::AnyType& value)
{
    // Creates the entry if needed, with flags 0; on an existing property only the value changes
    // and the flags stay.
    dynamic_[Key(id)][name].value = value;
}

ObjectDatabase::DynamicProperty* ObjectDatabase::FindDynamicProperty(const Ostrel::ObjectId& id,
                                                                     const std::wstring& name)
{
    const auto object = dynamic_.find(Key(id));
    if (object == dynamic_.end()) return nullptr;
    const auto found = object->second.find(name);
    return found == object->second.end() ? nullptr : &found->second;
}

bool ObjectDatabase::RemoveDynamicProperty(const Ostrel::ObjectId& id, const std::wstring& name)
{
    const auto object = dynamic_.find(Key(id));
    // The erase happens inside this condition, and a count of 0 means the object had no property
    // of that name.
    if (object == dynamic_.end() || object->second.erase(name) == 0) return false;
    if (object->second.empty()) dynamic_.erase(object);
    return true;
}

} // namespace OstrelDatabase
