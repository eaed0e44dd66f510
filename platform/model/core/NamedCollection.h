#pragma once
#include <cstdint>
#include <unordered_set>

#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {

// A labelled group of objects. Members are kept as references, so deleted members drop out.
// Membership is a hash lookup: adding, and asking whether an object is a member, cost O(1).
class NamedCollection : public TreeNode {
    VELTRANE_MODEL_CLASS(NamedCollection)
public:
    NamedCollection(TreeNode* parent = nullptr, const CString& label = CString(), Ostrel::ObjectId = Ostrel::ObjectId());

    void Add(Object* member);
    void Add(const BaseCollection& members);
    bool Remove(const Object* member);
    void RemoveAll()
    {
        members_.RemoveAll();
        held_.clear();
    }
    // The live members in the order added.
    void GetMembers(OrdCollection& out) const;
    int GetNumMembers() const;
    // The references held, those to objects that are gone included.
    int GetNumMembersHeld() const { return members_.GetSize(); }
    // Removes every member that is among `members`, in one pass; returns how many went.
    int RemoveMembers(const BaseCollection& members);
    Object* GetFirstItem() const;
    bool Contains(const Object* member) const;

    // The group together with its members.
    void SelectObject(bool subtree = true);
    void UnSelectObject(bool subtree = true);
    void SetObjectVisible(bool subtree = true);
    void SetObjectInvisible(bool subtree = true);

private:
    OIV::Array members_;
    std::unordered_set<uint32_t> held_;   // the object numbers of members_
};

} // namespace Veltrane
