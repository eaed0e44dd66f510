/*
 * Runs text commands that read or write one property on the objects a path names. Do looks the
 * path up only while the command holds no object references, then hands over to AccessProperties:
 * reading visits the objects with an enumerator that appends to the command's list, writing goes
 * straight through a PropertyWriter. Both start from Resolve, which caches raw object pointers
 * beside the references. Those pointers, and the property slots the set command keeps, are used
 * only while the root and the generation counters match. The last command class works without a
 * path, on one referenced object.
 */
#include "properties/CmdProperty.h"

#include <memory>
#include <sstream>
#include <string>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/ObjectSelector.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

using namespace Veltrane;

namespace Veltrane_Commands {

// ---------------------------------------------------------------- CmdProperty

CmdProperty::CmdProperty(const CString& path, bool access) : specification_(path), access_(access) {}

CmdProperty::~CmdProperty() = default;

void CmdProperty::GetIdentifiedObjects(const TreeRoot* root, BaseCollection& out) const
{
    objects_.GetObjects(root, out);
}

bool CmdProperty::IdentifyObjects(const TreeRoot& root)
{
    const std::string& text = specification_.str();
    // The first colon splits the text, so a property value may hold colons but a step may not:
    // "A;B:label=x:y" gives the steps "A" and "B" and the property text "label=x:y".
    const size_t colon = text.find(':');
    NamedProperty property;
    if (colon != std::string::npos) {
        CString propertyText(text.substr(colon + 1));
        propertyText.Trim();
        property.Parse(propertyText);
    }
    propertyName_ = property.GetName();
    propertyValue_ = property.GetValue();
    if (colon == std::string::npos) return false;

    std::vector<CString> steps;
    std::istringstream in(text.substr(0, colon));
    while (!in.eof() && !in.fail()) {
        CString field = StringUtils::ExtractString(in, ';');
        // An empty path, as in ":label", makes the first read fail, which leaves `steps` empty. A
        // trailing ';' adds no step.
        if (in.fail()) break;
        field.TrimRight();
        steps.push_back(field);
    }
    if (steps.empty()) return false;

    OrdCollection current;
    current.Add(const_cast<TreeRoot*>(&root));
    std::vector<TreeNode*> found;
    // What one step finds becomes the collection the next one searches; the last step's finds stay
    // in `found`. A step with no match returns before `objects_` is touched, so the references
    // stay as they were.
    for (size_t s = 0; s < steps.size(); ++s) {
        found.clear();
        if (!ObjectSelector(steps[s]).GetObjects(current, found) || found.empty()) return false;
        if (s + 1 == steps.size()) break;
        current.RemoveAll();
        current.Reserve(found.size());
        for (TreeNode* node : found) current.Add(node);
    }
    // Taken before the loop adds anything: if references were already there, `found` covers just
    // the newly added ones and cannot stand for the whole list.
    const bool fresh = objects_.IsEmpty();
    constexpr size_t ahead = 16;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + ahead < found.size()) __builtin_prefetch(found[i + ahead]);
        objects_.Add(found[i]);
    }
    // The objects just found are the references' objects now: the first run needs no look-up.
    resolvedRoot_ = 0;
    if (fresh) {
        resolved_.assign(found.begin(), found.end());
        resolvedRoot_ = root.GetOID();
        resolvedShape_ = TreeNode::GetShapeGeneration();
    }
    return true;
}

const std::vector<Object*>& CmdProperty::Resolve(const TreeRoot& root)
{
    const uint64_t shape = TreeNode::GetShapeGeneration();
    const size_t n = size_t(objects_.GetSize());
    // The size test catches references added since the list was made. The returned vector is the
    // member itself, so a later Resolve or IdentifyObjects may change it under the caller.
    if (root.GetOID() == resolvedRoot_ && shape == resolvedShape_ && resolved_.size() == n) return resolved_;
    objects_.Resolve(&root, resolved_);
    resolvedRoot_ = root.GetOID();
    resolvedShape_ = shape;
    return resolved_;
}

Object* CmdProperty::ObjectAt(const TreeRoot& root, size_t i, uint64_t shape) const
{
    // Once the generation differs, a listed pointer may refer to a deleted object, so the
    // reference is asked instead. The list is not refreshed here, so the remaining steps of the
    // walk are looked up one by one too.
    if (TreeNode::GetShapeGeneration() == shape) return resolved_[i];
    return objects_[int(i)].GetObjectA(&root);
}

bool CmdProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The outcome is not checked: with no match the reference list stays empty and the next run
    // searches again. After a match the same references are kept, even if the path would by then
    // name other objects.
    if (objects_.IsEmpty()) IdentifyObjects(*root);
    if (!access_) return true;
    return AccessProperties(*root);
}

bool CmdProperty::AccessProperties(const TreeRoot& root)
{
    std::unique_ptr<Enumerator> enumerator(CreateEnumerator());
    if (!enumerator) return false;
    return EnumerateObjects(root, *enumerator);
}

bool CmdProperty::EnumerateObjects(const TreeRoot& root, Enumerator& enumerator)
{
    const std::vector<Object*>& objects = Resolve(root);
    const size_t n = objects.size();
    const uint64_t shape = resolvedShape_;
    constexpr size_t ahead = 8;
    enumerator.Initialize();
    int visited = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n && TreeNode::GetShapeGeneration() == shape) __builtin_prefetch(objects[i + ahead]);
        Object* object = ObjectAt(root, i, shape);
        if (!enumerator.IsValidObject(object)) continue;
        ++visited;
        // Stopping early still leads to Finalize, and the object that asked to stop has been
        // counted. The result tells that something was visited, not that it had the property.
        if (!enumerator.Enumerate(object, nullptr)) break;
    }
    enumerator.Finalize();
    return visited != 0;
}

// ---------------------------------------------------------------- CmdGetProperty

CmdGetProperty::CmdGetProperty(const CString& path, bool access) : CmdProperty(path, access) {}
CmdGetProperty::~CmdGetProperty() = default;

CmdGetProperty* CmdGetProperty::Create(const char* text) { return new CmdGetProperty(CString(text), true); }

// The member-wise copy carries the references, the cached pointers and the gathered list along, so
// the copy of a command that found its objects does not search the path again.
Command* CmdGetProperty::Copy() const { return new CmdGetProperty(*this); }
CString CmdGetProperty::GetName() const { return "Get Property"; }
Command::UpdateHint CmdGetProperty::GetUpdateHint() const { return 0; }

CString CmdGetProperty::GetIdentity(const Object& object)
{
    std::string identity = object.GetCommonName();
    identity += " label=";
    identity += object.GetPropertyAsString("label").str();
    identity += " ; id=";
    identity += object.GetPropertyAsString("id").str();
    identity += " ; index=";
    identity += object.GetPropertyAsString("index").str();
    return CString(std::move(identity));
}

template <class Text>
CString CmdGetProperty::Join(const char* separator, Text text) const
{
    // Appending an empty string would run the texts together, so a NUL is pushed instead: "a" and
    // "b" give three characters, which code that stops at the first NUL reads as just "a".
    const bool nul = !separator || !*separator;
    std::string out;
    for (int i = 0; i < list_.GetSize(); ++i) {
        if (i > 0) {
            if (nul) out.push_back('\0');
            else out += separator;
        }
        out += text(list_[i]);
    }
    return CString(std::move(out));
}

CString CmdGetProperty::GetResultString(const char* separator) const
{
    const std::string name = GetPropertyName().str();
    return Join(separator, [&](const PropertyData& record) {
        return record.identity.str() + " : " + name + "=" + record.value.str();
    });
}

// The enumerator holds a reference to `list_` and writes into it directly, so it must not outlive
// this command.
Enumerator* CmdGetProperty::CreateEnumerator() { return new GetPropertyEnumerator(list_, GetPropertyName()); }

bool GetPropertyEnumerator::Enumerate(Object* object, void*)
{
    if (!object) return true;
    CString value = object->GetPropertyAsString(name_);
    // An empty text counts as not having the property. Returning true keeps the walk going.
    if (value.IsEmpty()) return true;
    // The record is made in place: its texts are moved in, not copied.
    const int at = list_.GetSize();
    list_.SetSize(at + 1);
    CmdGetProperty::PropertyData& record = list_.ElementAt(at);
    record.identity = CmdGetProperty::GetIdentity(*object);
    record.value = std::move(value);
    return true;
}

// ---------------------------------------------------------------- CmdGetTerseProperty

CmdGetTerseProperty::CmdGetTerseProperty(const CString& path, bool access)
    : CmdGetProperty(path, access)
{
}
CmdGetTerseProperty::~CmdGetTerseProperty() = default;

CmdGetTerseProperty* CmdGetTerseProperty::Create(const char* text) { return new CmdGetTerseProperty(CString(text), true); }

Command* CmdGetTerseProperty::Copy() const { return new CmdGetTerseProperty(*this); }
CString CmdGetTerseProperty::GetName() const { return "Get Terse _ZEL Property"; }

CString CmdGetTerseProperty::GetResultString(const char* separator) const
{
    return Join(separator, [](const PropertyData& record) { return record.value.str(); });
}

// ---------------------------------------------------------------- CmdSetProperty

CmdSetProperty::CmdSetProperty(const CString& path) : CmdProperty(path, true) {}
CmdSetProperty::~CmdSetProperty() = default;

CmdSetProperty* CmdSetProperty::Create(const char* text) { return new CmdSetProperty(CString(text)); }

Command* CmdSetProperty::Copy() const { return new CmdSetProperty(*this); }
CString CmdSetProperty::GetName() const { return "Set Property"; }

CString CmdSetProperty::GetResultString(const char*) const
{
    CString s;
    s.Format("%d", GetChangeCount());
    return s;
}

bool CmdSetProperty::AccessProperties(const TreeRoot& root)
{
    // What SetPropertyEnumerator does over EnumerateObjects.
    const std::vector<Object*>& objects = Resolve(root);
    const size_t n = objects.size();
    if (n == 0) return false;
    const uint64_t shape = GetResolvedShape();
    PropertyWriter writer(GetPropertyName(), GetPropertyValue());
    constexpr size_t ahead = 8;
    int count = 0;
    // All four must match before the remembered slots may be written through: they are raw
    // pointers, and a change of root, shape or layout could leave them pointing at the wrong
    // storage or at none.
    if (slots_.size() == n && slotsRoot_ == root.GetOID() && slotsShape_ == shape &&
        slotsLayout_ == Object::GetPropertyLayoutGeneration()) {
        // Every object still keeps the property where the last run wrote it.
        for (size_t i = 0; i < n; ++i) {
            if (i + ahead < n) {
                __builtin_prefetch(slots_[i + ahead], 1);
                __builtin_prefetch(&slots_[i + ahead]->flags, 1);
            }
            // No null test is needed: slots are kept only from a run in which none was null.
            if (writer.Store(*slots_[i])) ++count;
        }
        changeCount_ = count;
        return true;
    }
    // The property storage of the objects a few steps ahead is loaded while one is written.
    slotsRoot_ = 0;
    slots_.assign(n, nullptr);
    bool keep = true;
    for (size_t i = 0; i < n; ++i) {
        Object* object;
        if (TreeNode::GetShapeGeneration() == shape) {
            // An object passes through three stages before its turn: number 24 gets stage 0 at i =
            // 0, stage 1 at i = 8 and stage 2 at i = 16, and is written at i = 24.
            if (i + 3 * ahead < n && objects[i + 3 * ahead]) PropertyWriter::Prefetch(*objects[i + 3 * ahead], 0, 0);
            if (i + 2 * ahead < n && objects[i + 2 * ahead]) PropertyWriter::Prefetch(*objects[i + 2 * ahead], 1, 0);
            if (i + ahead < n && objects[i + ahead]) PropertyWriter::Prefetch(*objects[i + ahead], 2, writer.GetSlotHint());
            object = objects[i];
        } else {
            object = ObjectAt(root, i, shape);
            keep = false;
        }
        Property* slot = nullptr;
        // `slot` stays null when the object is missing, and also when Set reports no slot; one
        // such case is enough to give up the cache for the whole run.
        if (object && writer.Set(*object, &slot)) ++count;
        slots_[i] = slot;
        keep = keep && slot;
    }
    // Tested again because the loop checks the shape before a write, not after the last one. The
    // layout generation is read after the writes so that changes they made are already included.
    if (keep && TreeNode::GetShapeGeneration() == shape) {
        slotsRoot_ = root.GetOID();
        slotsShape_ = shape;
        slotsLayout_ = Object::GetPropertyLayoutGeneration();
    } else {
        slots_.clear();
    }
    changeCount_ = count;
    return true;
}

// AccessProperties above writes without this enumerator. Running it through EnumerateObjects
// leaves the count in the enumerator and `changeCount_` as it was.
Enumerator* CmdSetProperty::CreateEnumerator() { return new SetPropertyEnumerator(GetPropertyName(), GetPropertyValue()); }

bool SetPropertyEnumerator::Enumerate(Object* object, void*)
{
    if (object && writer_.Set(*object)) ++count_;
    return true;
}

// ---------------------------------------------------------------- CmdModifyProperty

CmdModifyProperty::CmdModifyProperty(const OIV& object, const CStringArray& names, const CStringArray& values)
    : object_(object)
{
    // Lists of different length leave the command empty, and Do then returns false.
    if (names.GetSize() != values.GetSize()) return;
    names_.Copy(names);
    values_.Copy(values);
    SetResultCount(names.GetSize());
}

CmdModifyProperty::~CmdModifyProperty() = default;

CmdModifyProperty* CmdModifyProperty::Create(const char*) { return new CmdModifyProperty(); }

Command* CmdModifyProperty::Copy() const { return new CmdModifyProperty(*this); }

CString CmdModifyProperty::GetName() const { return names_.GetSize() == 1 ? "Modify Property" : "Modify Properties"; }

bool CmdModifyProperty::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && (root->CheckAnySelected(1, 0x7fffffff, 0) || root->CheckAnyExist(1, 0x7fffffff, 0));
}

bool CmdModifyProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || values_.GetSize() == 0 || names_.GetSize() != values_.GetSize()) return false;
    Object* object = object_.GetObjectA(root);
    if (!object) return false;
    bool anySet = false;
    bool visibility = false;
    for (int i = 0; i < names_.GetSize(); ++i) {
        // A failing pair does not stop the rest, and earlier changes are not undone; SetResult
        // keeps the outcome at the pair's index.
        const bool set = object->SetPropertyFromString(names_[i], values_[i]);
        SetResult(i, set);
        anySet |= set;
        if (set && names_[i] == "Visible") visibility = true;
    }
    if (!anySet) return false;
    // The two hints differ in one bit, 0x80, which is added when "Visible" was among the
    // properties that took their value.
    SetUpdateHint(visibility ? 0x481 : 0x401);
    return true;
}

} // namespace Veltrane_Commands
