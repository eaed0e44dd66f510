#pragma once
// The kinds of geometry monitor, one row each: a new kind is a row here and a command class
// whose few members hand their row to the shared routines below.
#include <cstdint>

#include "platform/mfc/CString.h"
#include "platform/model/core/Collections.h"

namespace Veltrane {
class Monitor;
class Object;
class TreeNode;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands::detail {

struct MonitorKind {
    const char* name;         // the command's name
    const char* labelPrefix;  // a new monitor is labelled prefix + number ("Distance1")
    int32_t* counter;         // the next number, for the life of the library
    int maxBonds;             // the applicable bonds and atoms a selection may hold
    int maxAtoms;
    bool (*canCreate)(const Veltrane::BaseCollection& items);
    // The node the monitor goes under, from the items; null when they have none.
    Veltrane::Object* (*parentOf)(const Veltrane::BaseCollection& items);
    Veltrane::Monitor* (*make)(Veltrane::TreeNode* parent, const Veltrane::BaseCollection& items);
};

extern const MonitorKind kDistanceMonitor;
extern const MonitorKind kAngleMonitor;
extern const MonitorKind kDihedralMonitor;
extern const MonitorKind kTorsionMonitor;

// The objects a geometry monitor is made from: those both selected and visible.
void CollectVisibleSelection(const Veltrane::TreeRoot& root, Veltrane::OrdCollection& out);
// The kind's monitor over the objects, in the tree under their parent, labelled `name` when it
// is not empty, else with the next number (and `name` becomes that label); null when the model
// cannot make it.
Veltrane::Monitor* MakeMonitor(const MonitorKind& kind, const Veltrane::OrdCollection& objects, CString& name);

} // namespace Veltrane_Commands::detail
