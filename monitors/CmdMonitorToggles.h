#pragma once
#include "framework/CommandWithUpdateHint.h"
#include "platform/mfc/CString.h"

namespace Veltrane {
class Object;
}

namespace Veltrane_Commands {

// One menu entry each, for a whole class of monitors: when any is hidden (or, for tether lines,
// has its lines off) every one is shown, otherwise every one is hidden. The state is read once,
// before anything changes.

// Tethers (TupleMonitor).
class CmdHideShowAlignments : public CommandWithUpdateHint {
public:
    CmdHideShowAlignments();
    CmdHideShowAlignments(const CmdHideShowAlignments& other);
    ~CmdHideShowAlignments() override;
    CmdHideShowAlignments& operator=(const CmdHideShowAlignments& other);

    // The text is ignored.
    static CmdHideShowAlignments* Create(const char* text);

    // A tether exists.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // "Show &Tethers" while some tether is hidden, else "Hide &Tethers".
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;
    virtual bool AnyTuplesInvisible(const Veltrane::Object* object) const;
};

// Rotatable-bond monitors.
class CmdShowRotatableBondMonitors : public CommandWithUpdateHint {
public:
    CmdShowRotatableBondMonitors();
    CmdShowRotatableBondMonitors(const CmdShowRotatableBondMonitors& other);
    ~CmdShowRotatableBondMonitors() override;
    CmdShowRotatableBondMonitors& operator=(const CmdShowRotatableBondMonitors& other);

    // The text is ignored.
    static CmdShowRotatableBondMonitors* Create(const char* text);

    // A rotatable-bond monitor exists.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // "Show &Rotatable Bonds" while some monitor is hidden, else "Hide &Rotatable Bonds".
    CString GetMenuName(const Veltrane::ChemDoc* doc) const;

protected:
    bool AnyTuplesInvisible(const Veltrane::Object* object) const;
};

// The lines of tethers.
class CmdToggleTupleLines : public Veltrane::Command {
public:
    CmdToggleTupleLines();
    CmdToggleTupleLines(const CmdToggleTupleLines& other);
    ~CmdToggleTupleLines() override;
    CmdToggleTupleLines& operator=(const CmdToggleTupleLines& other);

    // The text is ignored.
    static CmdToggleTupleLines* Create(const char* text);

    // A tether is applicable.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // "Show Tether &Lines" while some tether has its lines off, else "Hide Tether &Lines".
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;
    virtual bool AnyLinesInvisible(const Veltrane::Object* object) const;
};

} // namespace Veltrane_Commands
