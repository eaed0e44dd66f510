#pragma once
// References to objects by their place in the tree, so that a stored command finds its objects
// again after the document was rebuilt (undo and redo), even when their ids changed.
//
// A position is the path from the tree root: for each loaded step the class type and index of
// the child, then for each offline step the class type and index among the offline children of
// the object reached so far. It is resolved against a root id on every use; a step whose index
// is gone or whose class type differs resolves to nothing.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/common/Vector.h"
#include "platform/database/IObject.h"
#include "platform/database/ObjectId.h"

namespace OstrelDatabase {

class TreePosition {
public:
    TreePosition() = default;
    // The position of a loaded or offline object of a live document; not valid when the id is
    // null or names no such object.
    explicit TreePosition(const Ostrel::ObjectId& id);

    bool IsValid() const { return valid_; }
    // The id of the object now at this position in the tree with that root id, or null.
    Ostrel::ObjectId GetTreePositionObject(const Ostrel::ObjectId& rootId) const;

    bool operator==(const TreePosition& other) const = default;

private:
    struct Step {
        uint16_t classType = 0;
        bool offline = false;
        int index = 0;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> path_;
    bool valid_ = false;
};

// Positions in the order given. Every id given gets a position, valid or not, so that a
// collection built from ids that no longer exist is not mistaken for an empty one.
class TreePositionCollection {
public:
    TreePositionCollection() = default;
    explicit TreePositionCollection(const Ostrel::ObjectId& id);
    explicit TreePositionCollection(const Common::VectorInterface<Ostrel::ObjectId>& ids);
    explicit TreePositionCollection(const std::vector<Ostrel::ObjectId>& ids);
    explicit TreePositionCollection(const std::set<Ostrel::ObjectId>& ids);

    int GetSize() const { return int(positions_.size()); }
    bool IsEmpty() const { return positions_.empty(); }
    const TreePosition& GetAt(int i) const { return positions_.at(size_t(i)); }
    void Add(const TreePosition& position) { positions_.push_back(position); }
    void RemoveAll() { positions_.clear(); }

    // The id at position i now (null when it resolves to nothing or i is out of range).
    Ostrel::ObjectId GetOstrelObjectId(const Ostrel::ObjectId& rootId, int i) const;
    // The database object at position i, or null.
    Ostrel::IObject::Ptr GetOstrelObject(const Ostrel::ObjectId& rootId, int i) const;
    // Appends the ids that resolve, in order; returns how many were appended.
    int GetOstrelObjectIds(const Ostrel::ObjectId& rootId, Common::VectorInterface<Ostrel::ObjectId>& out) const;

    bool operator==(const TreePositionCollection& other) const = default;

private:
    std::vector<TreePosition> positions_;
};

// Positions together with the ids they were built from: FindIndex answers, for one of those
// ids, where it stands in the collection.
class TreePositionCollectionWithMap : public TreePositionCollection {
public:
    TreePositionCollectionWithMap() = default;
    explicit TreePositionCollectionWithMap(const Ostrel::ObjectId& id);
    explicit TreePositionCollectionWithMap(const Common::VectorInterface<Ostrel::ObjectId>& ids);
    explicit TreePositionCollectionWithMap(const std::vector<Ostrel::ObjectId>& ids);
    explicit TreePositionCollectionWithMap(const std::set<Ostrel::ObjectId>& ids);

    // The index of the position built from `id`, or -1.
    int FindIndex(const Ostrel::ObjectId& id) const;

    bool operator==(const TreePositionCollectionWithMap& other) const = default;

private:
    void Index(const std::vector<Ostrel::ObjectId>& ids);
    std::map<Ostrel::ObjectId, int> indexOf_;
};

} // namespace OstrelDatabase
