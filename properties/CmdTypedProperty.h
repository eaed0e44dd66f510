#pragma once
// Commands that manage property entries: typed properties added to a class of objects, user
// properties removed or renamed, and a property shown or hidden on one object.
#include <cstdint>

#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class BaseCollection;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Adds a property of one type and value to the objects of a class in a scope.
class CmdAddTypedProperty : public Veltrane::Command {
public:
    enum Scope { ScopeApplicable = 0, ScopeSelectedOrAll = 1, ScopeAll = 2 };

    CmdAddTypedProperty();
    CmdAddTypedProperty(uint16_t classType, const CString& name, const CString& value, Scope scope);
    CmdAddTypedProperty(uint16_t classType, const CString& name, bool value, Scope scope);
    CmdAddTypedProperty(uint16_t classType, const CString& name, float value, Scope scope);
    CmdAddTypedProperty(uint16_t classType, const CString& name, long value, Scope scope);
    CmdAddTypedProperty(const CmdAddTypedProperty& other) = default;
    CmdAddTypedProperty& operator=(const CmdAddTypedProperty& other) = default;
    ~CmdAddTypedProperty() override;
    // Ignores the text: the default command.
    static CmdAddTypedProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return false; }
    bool IsUndoable() const override { return true; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // Fails, writing nothing, when the property name is empty.
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    uint16_t classType_ = 0;
    CString name_;
    bool boolValue_ = false;
    float floatValue_ = 0.0f;
    long longValue_ = 0;
    CString stringValue_;
    int kind_ = 3;
    Scope scope_ = ScopeSelectedOrAll;
};

// The objects of a class that the remove and rename commands act on (all classes for type 0):
// with the selection flag, the selected ones of the class, or all of the class when nothing is
// selected; without it, the applicable ones. Returns how many were gathered.
int GetApplicableObjectsOfClass(const Veltrane::TreeRoot* root, uint16_t classType, bool selection,
                                Veltrane::BaseCollection& out);

class CmdRemoveUserProperty : public Veltrane::Command {
public:
    CmdRemoveUserProperty(const CString& name, uint16_t classType, bool selection);
    CmdRemoveUserProperty(const CmdRemoveUserProperty& other) = default;
    CmdRemoveUserProperty& operator=(const CmdRemoveUserProperty& other) = default;
    ~CmdRemoveUserProperty() override;
    // "name class": each a quoted text or a word; the class the rest of the text. Never null.
    static CmdRemoveUserProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString name_;
    uint16_t classType_;
    bool selection_;
};

class CmdRenameUserProperty : public Veltrane::Command {
public:
    CmdRenameUserProperty(const CString& oldName, const CString& newName, uint16_t classType, bool selection);
    CmdRenameUserProperty(const CString& oldName, const CString& newName, const CString& className, bool selection);
    CmdRenameUserProperty(const CmdRenameUserProperty& other) = default;
    CmdRenameUserProperty& operator=(const CmdRenameUserProperty& other) = default;
    ~CmdRenameUserProperty() override;
    // "old new class", read as the remove command's text. Never null.
    static CmdRenameUserProperty* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintProperties; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString oldName_;
    CString newName_;
    uint16_t classType_;
    bool selection_;
};

// Shows or hides one property of one object (shown properties are the data table's columns).
class CmdShowProperty : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdShowProperty)
public:
    CmdShowProperty(uint32_t objectNumber, const char* propertyName, bool show);
    CmdShowProperty(const CmdShowProperty& other) = default;
    CmdShowProperty& operator=(const CmdShowProperty& other) = default;
    ~CmdShowProperty() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintProperties; }
    HowBadly WantsCheckpoint() const override { return CheckpointInteractive; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Veltrane::OIV object_;
    CString name_;
    bool show_;
};

} // namespace Veltrane_Commands
