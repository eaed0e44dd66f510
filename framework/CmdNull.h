#pragma once
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// A named step that changes nothing.
class CmdNull : public Veltrane::Command {
public:
    explicit CmdNull(const CString& name);
    CmdNull(const CmdNull& other);
    ~CmdNull() override;
    CmdNull& operator=(const CmdNull& other);

    // The text is the name; null gives "".
    static Veltrane::Command* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
};

// A named step that changes nothing and asks the host for a document checkpoint.
class CmdCheckpoint : public Veltrane::Command {
public:
    explicit CmdCheckpoint(const CString& name);
    CmdCheckpoint(const CmdCheckpoint& other);
    ~CmdCheckpoint() override;
    CmdCheckpoint& operator=(const CmdCheckpoint& other);

    // The text is the name; null gives "".
    static Veltrane::Command* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
};

// A step that always fails, yet asks for a checkpoint and a full refresh. Named by its
// message, "FAIL" when the message is empty.
class CmdFailWithCheckpoint : public Veltrane::Command {
public:
    explicit CmdFailWithCheckpoint(const CString& message);
    CmdFailWithCheckpoint(const CmdFailWithCheckpoint& other);
    ~CmdFailWithCheckpoint() override;
    CmdFailWithCheckpoint& operator=(const CmdFailWithCheckpoint& other);

    // The text is the message; null or empty gives "FAIL".
    static Veltrane::Command* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString message_;
};

// A step that changes nothing and only reports an update hint; leaves no undo step.
class CmdUpdate : public Veltrane::Command {
public:
    explicit CmdUpdate(UpdateHint hint);
    CmdUpdate(const CmdUpdate& other);
    ~CmdUpdate() override;
    CmdUpdate& operator=(const CmdUpdate& other);

    UpdateHint GetUpdateHint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    UpdateHint hint_;
};

// Passes its update hint to the observers of the document's tree root.
class CmdBroadcastChange : public Veltrane::Command {
public:
    explicit CmdBroadcastChange(UpdateHint hint);
    CmdBroadcastChange(const CmdBroadcastChange& other);
    ~CmdBroadcastChange() override;
    CmdBroadcastChange& operator=(const CmdBroadcastChange& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    UpdateHint hint_;
};

} // namespace Veltrane_Commands
