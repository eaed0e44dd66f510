#pragma once
#include "platform/geometry/Matrix4x4.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Copies the camera of another view into the document. Consecutive steps merge into one that
// ends at the last camera.
class CmdSyncView : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdSyncView)
public:
    CmdSyncView(const Geometry::Matrix4x4& matrix, float viewSize) : matrix_(matrix), viewSize_(viewSize) {}
    CmdSyncView(const CmdSyncView&) = default;
    ~CmdSyncView() override;
    CmdSyncView& operator=(const CmdSyncView&) = default;

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    // False (the view stays) when the camera has a value that is not finite.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Matrix4x4 matrix_;
    float viewSize_;
};

// Switches the synchronisation of the document's views.
class CmdSetSyncedView : public Veltrane::Command {
public:
    explicit CmdSetSyncedView(bool on = true) : on_(on) {}
    CmdSetSyncedView(const CmdSetSyncedView&) = default;
    ~CmdSetSyncedView() override;
    CmdSetSyncedView& operator=(const CmdSetSyncedView&) = default;

    // "off" in any case switches off; any other text switches on.
    static CmdSetSyncedView* Create(const char* text);

    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool on_;
};

// Switches the redrawing of the document's views (0 off, anything else on).
class CmdSetUpdateView : public Veltrane::Command {
public:
    explicit CmdSetUpdateView(int value = 1) : value_(value) {}
    CmdSetUpdateView(const CmdSetUpdateView&) = default;
    ~CmdSetUpdateView() override;
    CmdSetUpdateView& operator=(const CmdSetUpdateView&) = default;

    // "off" in any case gives 0; any other text 1.
    static CmdSetUpdateView* Create(const char* text);

    int GetValue() const { return value_; }
    // A full refresh when the value is positive, else nothing.
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    int value_;
};

// Switches stereo display; not while the view is tiled.
class CmdStereo : public Veltrane::Command {
public:
    explicit CmdStereo(bool on = true) : on_(on) {}
    CmdStereo(const CmdStereo&) = default;
    ~CmdStereo() override;
    CmdStereo& operator=(const CmdStereo&) = default;

    // On when the text is "true" in any case.
    static CmdStereo* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsUndoable() const override;
    // The tree holds an object and the view is not tiled.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool on_;
};

// Switches the tiled view and its overview tile; not in stereo.
class CmdTileView : public Veltrane::Command {
public:
    explicit CmdTileView(bool tileView = true, bool overviewTile = true) : tileView_(tileView), overviewTile_(overviewTile) {}
    CmdTileView(const CmdTileView&) = default;
    ~CmdTileView() override;
    CmdTileView& operator=(const CmdTileView&) = default;

    // Two words read as booleans ("true", "false"): tile view, overview tile; a missing or
    // unreadable word gives false.
    static CmdTileView* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsUndoable() const override;
    // Not in stereo, and more than one object to tile.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool tileView_;
    bool overviewTile_;
};

} // namespace Veltrane_Commands
