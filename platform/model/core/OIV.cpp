#include "platform/model/core/OIV.h"

#include <charconv>

#include "platform/model/core/Collections.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

void OIDArray::RemoveAt(int i, int count)
{
    if (i < 0 || count <= 0 || size_t(i) >= ids_.size()) return;
    size_t end = std::min(ids_.size(), size_t(i) + size_t(count));
    ids_.erase(ids_.begin() + i, ids_.begin() + long(end));
}

OIV::OIV(const Object* object) : number_(object ? object->GetOID() : 0) {}

Object* OIV::GetObjectA(const TreeRoot* root, uint16_t type) const
{
    if (!root || number_ == 0) return nullptr;
    Object* o = root->FindObject(number_);
    if (o && type && !o->IsA(type)) return nullptr;
    return o;
}

OIV::OIV(const TreeRoot*, const CString& invariantString)
{
    const std::string& text = invariantString.str();
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, number);
    if (parsed.ec == std::errc() && parsed.ptr == end) number_ = number;
}

CString OIV::GetInvariantString() const
{
    CString s;
    s.Format("%u", number_);
    return s;
}

void OIV::Array::Resolve(const TreeRoot* root, std::vector<Object*>& out) const
{
    const size_t n = refs_.size();
    out.assign(n, nullptr);
    if (!root) return;
    constexpr size_t ahead = 32;
    for (size_t i = 0; i < n && i < ahead; ++i) root->PrefetchObject(refs_[i].number_);
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) root->PrefetchObject(refs_[i + ahead].number_);
        if (refs_[i].number_ != 0) out[i] = root->FindObject(refs_[i].number_);
    }
}

void OIV::Array::RemoveAt(int i, int count)
{
    if (i < 0 || count <= 0 || size_t(i) >= refs_.size()) return;
    size_t end = std::min(refs_.size(), size_t(i) + size_t(count));
    refs_.erase(refs_.begin() + i, refs_.begin() + long(end));
}

int OIV::Array::AddObjects(const BaseCollection& objects)
{
    int added = 0;
    for (int i = 0, n = objects.GetSize(); i < n; ++i)
        if (Object* o = objects.GetAt(i)) {
            refs_.emplace_back(o);
            ++added;
        }
    return added;
}

int OIV::Array::AddObjects(const OIDArray& ids)
{
    int added = 0;
    for (uint32_t id : ids)
        if (id) {
            refs_.emplace_back(id, 0);
            ++added;
        }
    return added;
}

int OIV::Array::GetObjects(const TreeRoot* root, BaseCollection& out) const
{
    int count = 0;
    for (const OIV& ref : refs_)
        if (Object* o = ref.GetObjectA(root)) {
            out.Add(o);
            ++count;
        }
    return count;
}

int OIV::Array::GetObjects(const TreeRoot* root, OIDArray& out) const
{
    int count = 0;
    for (const OIV& ref : refs_)
        if (ref.GetObjectA(root)) {
            out.Add(ref.GetObjectNumber());
            ++count;
        }
    return count;
}

Object* GetObjectFromOIVArray(const TreeRoot* root, const OIV::Array& array, int i)
{
    if (i < 0 || i >= array.GetSize()) return nullptr;
    return array.GetAt(i).GetObjectA(root);
}

} // namespace Veltrane
