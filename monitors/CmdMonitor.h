#pragma once
#include <cstdint>

#include "platform/common/Color.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class ChemDoc;
class Monitor;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

namespace detail {
struct MonitorKind;
}

// Base of the commands that create one monitor. The objects the monitor is made from are
// captured once, as persistent references (at construction with a document, or at the first
// run), and resolved again on every run, so a redo rebuilds the monitor over the same objects
// whatever is selected then. A run creates the monitor through CreateMonitor, clears the
// selection, applies the command's colour when one was given and remembers the monitor.
class CmdMonitor : public Veltrane::Command {
public:
    // Without a colour: the monitor keeps the colour the model gives it.
    CmdMonitor();
    explicit CmdMonitor(const Common::Color& color);
    ~CmdMonitor() override;

    // HintContent, with HintSelection added by every run that cleared the selection.
    UpdateHint GetUpdateHint() const override;
    bool Do(Veltrane::ChemDoc* doc) override;

    // The monitor made by the last successful run while it exists, or null.
    virtual Veltrane::Monitor* GetMonitor(Veltrane::TreeRoot* root) const;

protected:
    CmdMonitor(const CmdMonitor& other);
    CmdMonitor& operator=(const CmdMonitor& other);

    // Makes the monitor over the resolved objects, in the tree; null when it cannot.
    virtual Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) = 0;
    // Clears the document's selection and adds HintSelection.
    virtual void UpdateMonitor(Veltrane::ChemDoc& doc, Veltrane::Monitor& monitor);
    // `base` followed by the number of monitors of `classType` in the tree ("%s%d"); the new
    // monitor, already in the tree, counts itself.
    virtual CString GenerateMonitorName(const Veltrane::TreeRoot* root, uint16_t classType, const CString& base) const;
    // The objects to capture: the whole selection.
    virtual void DoExtractObjects(const Veltrane::TreeRoot& root, Veltrane::OrdCollection& out) const;

    // The geometry monitors' shared answers for their kind (see detail/MonitorKinds.h):
    // suitability over the objects DoExtractObjects gives, and the monitor over the objects,
    // labelled with the stored name or the next number, which is then stored.
    bool IsSuitableAs(const detail::MonitorKind& kind, const Veltrane::ChemDoc* doc) const;
    Veltrane::Monitor* CreateMonitorAs(const detail::MonitorKind& kind, const Veltrane::OrdCollection& objects);

    CString GetMonitorName() const;
    void SetMonitorName(const CString& name) const;
    // Replaces the captured objects with references to `objects`.
    void SetObjects(const Veltrane::BaseCollection& objects);
    // replace true: the hint becomes `hint`; false: `hint` is added.
    void UpdateUpdateHint(UpdateHint hint, bool replace);
    // Captures the objects through DoExtractObjects (nothing when the document has no root).
    void ExtractObjects(const Veltrane::TreeRoot& root);
    void ExtractObjects(const Veltrane::ChemDoc& doc);
    // The captured objects that still exist and may be used as monitor input, in order;
    // captures first when nothing is captured yet.
    void GetObjects(const Veltrane::TreeRoot& root, Veltrane::BaseCollection& out);
    void GetObjects(const Veltrane::ChemDoc& doc, Veltrane::BaseCollection& out);

private:
    Common::Color color;
    bool useDefaultColor;
    Veltrane::OIV::Array objects;
    UpdateHint updateHint;
    Veltrane::OIV monitorRef;
    mutable CString monitorName;
};

} // namespace Veltrane_Commands
