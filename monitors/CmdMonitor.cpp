/*
 * Carries a monitor command from the capture of its objects to the finished monitor and keeps the
 * state a redo needs. Do is the hub: it resolves the captured references, lets the subclass build
 * the monitor through CreateMonitor, then clears the selection, sets the colour and keeps a
 * reference to the result. Because references are stored instead of pointers, an object that no
 * longer resolves is skipped. The stored name is kept apart from the monitor, so a later run can
 * use it again.
 */
#include "monitors/CmdMonitor.h"

#include "framework/detail/CommandSupport.h"
#include "monitors/detail/MonitorKinds.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::ModelCast;

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Monitor;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Input objects that the model marked as unusable for monitors.
bool IsExcludedFromMonitors(const Object& object)
{
    const auto* node = ModelCast<TreeNode>(&object);
    // An object that is not a TreeNode has no state flags to test and counts as usable.
    return node && (node->GetStateFlags() & TreeNode::StateNoMonitorInput) != 0;
}

} // namespace

// Do skips SetColor while useDefaultColor is true, so green is just an initial value for the field
// here.
CmdMonitor::CmdMonitor()
    : color(Common::Color::Green()), useDefaultColor(true), updateHint(HintContent)
{
}

CmdMonitor::CmdMonitor(const Common::Color& monitorColor)
    : color(monitorColor), useDefaultColor(false), updateHint(HintContent)
{
}

CmdMonitor::CmdMonitor(const CmdMonitor& other) = default;

CmdMonitor& CmdMonitor::operator=(const CmdMonitor& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    color = other.color;
    useDefaultColor = other.useDefaultColor;
    objects = other.objects;
    updateHint = other.updateHint;
    monitorRef = other.monitorRef;
    monitorName = other.monitorName;
    return *this;
}

CmdMonitor::~CmdMonitor() = default;

Command::UpdateHint CmdMonitor::GetUpdateHint() const { return updateHint; }

// A failed creation returns before the selection, the hint or monitorRef change, but objects
// captured by GetObjects on the way stay captured for the next run.
bool CmdMonitor::Do(ChemDoc* doc)
{
    if (!doc) return false;
    OrdCollection resolved;
    // Without a root the collection stays empty, and CreateMonitor still decides whether the run
    // fails.
    if (const TreeRoot* root = doc->GetTreeRoot()) GetObjects(*root, resolved);
    Monitor* monitor = CreateMonitor(*doc, resolved);
    if (!monitor) return false;
    UpdateMonitor(*doc, *monitor);
    if (!useDefaultColor) monitor->SetColor(color);
    monitorRef = Veltrane::OIV(monitor);
    return true;
}

Monitor* CmdMonitor::GetMonitor(TreeRoot* root) const
{
    if (!root) return nullptr;
    Object* object = monitorRef.GetObjectA(root, Monitor::classType);
    return ModelCast<Monitor>(object);
}

void CmdMonitor::UpdateMonitor(ChemDoc& doc, Monitor&)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return;
    root->UnSelect(true);
    UpdateUpdateHint(HintSelection, false);
}

// With two monitors of the class in the tree and a third just added, base "Distance" gives
// "Distance3". A null root counts as zero and gives "Distance0".
CString CmdMonitor::GenerateMonitorName(const TreeRoot* root, uint16_t classType, const CString& base) const
{
    int count = 0;
    if (root) {
        Veltrane::DescendentIterator it(root, classType, false, 0, nullptr);
        while (it.GetNext()) ++count;
    }
    CString name;
    name.Format("%s%d", base.GetString(), count);
    return name;
}

void CmdMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    root.GetSelectionSet(out, 0, false);
}

bool CmdMonitor::IsSuitableAs(const detail::MonitorKind& kind, const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnySelected(1, TreeRoot::NoLimit, 0)) return false;
    // The minimum of 0 here and for atoms lets a selection of bonds alone or atoms alone pass;
    // canCreate then decides on the actual candidates.
    if (!root->CheckTypeApplicable(Veltrane::Bond::classType, 0, kind.maxBonds, 0)) return false;
    if (!root->CheckTypeApplicable(Veltrane::Atom::classType, 0, kind.maxAtoms, 0)) return false;
    OrdCollection candidates;
    DoExtractObjects(*root, candidates);
    return kind.canCreate(candidates);
}

Monitor* CmdMonitor::CreateMonitorAs(const detail::MonitorKind& kind, const OrdCollection& objects)
{
    CString name = GetMonitorName();
    Monitor* monitor = detail::MakeMonitor(kind, objects, name);
    // Stored after success alone, so a failed attempt leaves the earlier name, or the empty one,
    // as it was.
    if (monitor) SetMonitorName(name);
    return monitor;
}

CString CmdMonitor::GetMonitorName() const { return monitorName; }

void CmdMonitor::SetMonitorName(const CString& name) const { monitorName = name; }

void CmdMonitor::SetObjects(const Veltrane::BaseCollection& captured)
{
    objects.RemoveAll();
    objects.AddObjects(captured);
}

void CmdMonitor::UpdateUpdateHint(UpdateHint hint, bool replace)
{
    updateHint = replace ? hint : (updateHint | hint);
}

void CmdMonitor::ExtractObjects(const TreeRoot& root)
{
    OrdCollection extracted;
    DoExtractObjects(root, extracted);
    SetObjects(extracted);
}

void CmdMonitor::ExtractObjects(const ChemDoc& doc)
{
    if (const TreeRoot* root = doc.GetTreeRoot()) ExtractObjects(*root);
}

void CmdMonitor::GetObjects(const TreeRoot& root, Veltrane::BaseCollection& out)
{
    // An empty capture is not remembered: the next call tries again. If objects were captured but
    // none resolves any more, the list is still not empty, so no new capture happens and `out`
    // receives nothing.
    if (objects.IsEmpty()) ExtractObjects(root);
    for (const Veltrane::OIV& ref : objects) {
        Object* object = ref.GetObjectA(&root);
        if (!object || IsExcludedFromMonitors(*object)) continue;
        out.Add(object);
    }
}

void CmdMonitor::GetObjects(const ChemDoc& doc, Veltrane::BaseCollection& out)
{
    if (const TreeRoot* root = doc.GetTreeRoot()) GetObjects(*root, out);
}

} // namespace Veltrane_Commands
