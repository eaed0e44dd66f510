#pragma once
// The text-driven property commands: an object path "step;...;step:property" names the
// objects (resolved to references on the first run) and the property they read or write.
#include <cstdint>
#include <vector>

#include "framework/CommandWithMultipleResults.h"
#include "framework/CommandWithUpdateHint.h"
#include "platform/mfc/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Enumerators.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/PropertyWriter.h"

namespace Veltrane {
class BaseCollection;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdProperty : public Veltrane::Command {
public:
    CmdProperty(const CString& path, bool access);
    CmdProperty(const CmdProperty& other) = default;
    CmdProperty& operator=(const CmdProperty& other) = default;
    ~CmdProperty() override;

    CString GetSpecification() const { return specification_; }
    CString GetPropertyName() const { return propertyName_; }
    CString GetPropertyValue() const { return propertyValue_; }
    const Veltrane::OIV::Array& GetObjects() const { return objects_; }
    void GetIdentifiedObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& out) const;

    bool Do(Veltrane::ChemDoc* doc) override;

    virtual bool AccessProperties(const Veltrane::TreeRoot& root);
    // A new enumerator for the property access, owned by the caller.
    virtual Veltrane::Enumerator* CreateEnumerator() = 0;
    virtual bool EnumerateObjects(const Veltrane::TreeRoot& root, Veltrane::Enumerator& enumerator);
    virtual bool IdentifyObjects(const Veltrane::TreeRoot& root);

protected:
    // Entry i is the object of reference i in `root` (null when it does not resolve). The list is
    // kept from the identification or the last run while the same root is asked and no tree
    // anywhere changed its shape (TreeNode::GetShapeGeneration); otherwise it is resolved again.
    const std::vector<Veltrane::Object*>& Resolve(const Veltrane::TreeRoot& root);
    // The object of reference i for a walk over Resolve's list that began at shape generation
    // `shape`: the listed one while the shape holds, else the reference resolved afresh (a step
    // of the walk may have deleted objects).
    Veltrane::Object* ObjectAt(const Veltrane::TreeRoot& root, size_t i, uint64_t shape) const;
    uint64_t GetResolvedShape() const { return resolvedShape_; }

private:
    Veltrane::OIV::Array objects_;
    std::vector<Veltrane::Object*> resolved_;
    uint32_t resolvedRoot_ = 0;
    uint64_t resolvedShape_ = 0;
    CString specification_;
    CString propertyName_;
    CString propertyValue_;
    bool access_;
};

// Lists the named property of the specified objects, one record per object that has it.
class CmdGetProperty : public CmdProperty {
public:
    struct PropertyData {
        CString identity;
        CString value;
    };
    typedef CArray<PropertyData, const PropertyData&> PropertyList;

    CmdGetProperty(const CString& path, bool access);
    CmdGetProperty(const CmdGetProperty& other) = default;
    CmdGetProperty& operator=(const CmdGetProperty& other) = default;
    ~CmdGetProperty() override;
    // The whole text is the object path; never null.
    static CmdGetProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override;
    // "identity : name=value" per record, joined by the separator (a NUL character when the
    // separator is null or empty).
    CString GetResultString(const char* separator) const override;
    Veltrane::Enumerator* CreateEnumerator() override;
    const PropertyList& GetPropertyList() const { return list_; }

    // "Class label=L ; id=I ; index=N" of an object.
    static CString GetIdentity(const Veltrane::Object& object);

protected:
    // Joins one text per record.
    template <class Text>
    CString Join(const char* separator, Text text) const;

private:
    PropertyList list_;
};

// The same list, each record giving its value alone.
class CmdGetTerseProperty : public CmdGetProperty {
public:
    CmdGetTerseProperty(const CString& path, bool access);
    CmdGetTerseProperty(const CmdGetTerseProperty& other) = default;
    CmdGetTerseProperty& operator=(const CmdGetTerseProperty& other) = default;
    ~CmdGetTerseProperty() override;
    static CmdGetTerseProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    CString GetResultString(const char* separator) const override;
};

// Sets the property, given as "name=value", on the specified objects; reports how many took it.
class CmdSetProperty : public CmdProperty {
public:
    explicit CmdSetProperty(const CString& path);
    CmdSetProperty(const CmdSetProperty& other) = default;
    CmdSetProperty& operator=(const CmdSetProperty& other) = default;
    ~CmdSetProperty() override;
    static CmdSetProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    CString GetResultString(const char* separator) const override;
    bool AccessProperties(const Veltrane::TreeRoot& root) override;
    Veltrane::Enumerator* CreateEnumerator() override;
    virtual int GetChangeCount() const { return changeCount_; }

private:
    int changeCount_ = 0;
    // The user property each object took in the last run, kept for the next while the root, the
    // tree's shape and every object's property layout (Object::GetPropertyLayoutGeneration) hold;
    // empty after a run that wrote a built-in or met a missing object.
    std::vector<Veltrane::Property*> slots_;
    uint32_t slotsRoot_ = 0;
    uint64_t slotsShape_ = 0;
    uint64_t slotsLayout_ = 0;
};

// Gathers the named property of every object it visits.
class GetPropertyEnumerator : public Veltrane::Enumerator {
public:
    GetPropertyEnumerator(CmdGetProperty::PropertyList& list, const CString& name) : list_(list), name_(name) {}
    bool Enumerate(Veltrane::Object* object, void* arg) override;

private:
    CmdGetProperty::PropertyList& list_;
    CString name_;
};

// Sets the named property from text on every object it visits and counts those that took it.
class SetPropertyEnumerator : public Veltrane::Enumerator {
public:
    SetPropertyEnumerator(const CString& name, const CString& value) : writer_(name, value) {}
    bool Enumerate(Veltrane::Object* object, void* arg) override;
    int GetCount() const { return count_; }

private:
    int count_ = 0;
    Veltrane::PropertyWriter writer_;
};

// Sets several properties of one object from text; one success flag per property.
class CmdModifyProperty : public CommandWithUpdateHint, public CommandWithMultipleResults {
public:
    CmdModifyProperty() = default;
    CmdModifyProperty(const Veltrane::OIV& object, const CStringArray& names, const CStringArray& values);
    CmdModifyProperty(const CmdModifyProperty& other) = default;
    CmdModifyProperty& operator=(const CmdModifyProperty& other) = default;
    ~CmdModifyProperty() override;
    // Ignores the text: an empty command.
    static CmdModifyProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return false; }
    bool IsUndoable() const override { return true; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool Do(Veltrane::ChemDoc* doc) override;
    virtual bool ModifiesDocument() const { return true; }
    void GetResults(CArray<bool, bool>& out) const { GetAllResults(out); }

private:
    Veltrane::OIV object_;
    CStringArray names_;
    CStringArray values_;
};

} // namespace Veltrane_Commands
