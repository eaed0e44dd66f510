#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Locks (or unlocks) the visibility of the applicable loaded objects with their subtrees: a
// locked object keeps its visibility through the show and hide commands.
class CmdLockDisplay : public Veltrane::Command {
public:
    explicit CmdLockDisplay(bool unlock = false);
    CmdLockDisplay(const CmdLockDisplay& other) = default;
    CmdLockDisplay& operator=(const CmdLockDisplay& other) = default;
    ~CmdLockDisplay() override;

    // Null or empty text: lock; otherwise a boolean ("true" unlocks), else null.
    static CmdLockDisplay* Create(const char* text);
    // Ignore their texts.
    static CmdLockDisplay* CreateLockCommand(const char* text);
    static CmdLockDisplay* CreateUnlockCommand(const char* text);

    bool GetUnlock() const { return unlock_; }
    UpdateHint GetUpdateHint() const override;
    // A selected node whose lock would change and whose parent is not locked.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool unlock_;
};

// Locks (or unlocks) the visibility of the selected offline objects.
class CmdLockOfflineObjectsDisplay : public Veltrane::Command {
public:
    explicit CmdLockOfflineObjectsDisplay(bool unlock);
    CmdLockOfflineObjectsDisplay(const CmdLockOfflineObjectsDisplay& other) = default;
    CmdLockOfflineObjectsDisplay& operator=(const CmdLockOfflineObjectsDisplay& other) = default;
    ~CmdLockOfflineObjectsDisplay() override;

    UpdateHint GetUpdateHint() const override;
    // A selected offline object whose lock would change.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool unlock_;
};

// Both: the loaded and the offline objects; succeeds when either part ran.
class CmdLockMixedObjectsDisplay : public Veltrane::Command {
public:
    explicit CmdLockMixedObjectsDisplay(bool unlock);
    CmdLockMixedObjectsDisplay(const CmdLockMixedObjectsDisplay& other) = default;
    CmdLockMixedObjectsDisplay& operator=(const CmdLockMixedObjectsDisplay& other) = default;
    ~CmdLockMixedObjectsDisplay() override;

    // The bits of every run so far.
    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool unlock_;
    unsigned updateHint_ = 0;
};

} // namespace Veltrane_Commands
