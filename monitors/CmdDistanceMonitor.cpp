/*
 * Turns the visible selected atoms and bonds into distance, angle, dihedral or torsion monitors.
 * Each command passes a kind descriptor to helpers of CmdMonitor, which hold the shared logic for
 * suitability, creation and naming. A constructor given a document captures the selection at once;
 * without one, the capture waits for the first run. CmdMonitor::Do then resolves the captured
 * references and calls back into CreateMonitor here. The torsion command builds on the dihedral
 * one and takes over its capture and suitability test.
 */
#include "monitors/CmdDistanceMonitor.h"

#include "monitors/detail/MonitorKinds.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Monitor;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

// --- CmdDistanceMonitor

CmdDistanceMonitor::CmdDistanceMonitor() = default;
// A colour given here clears the base's useDefaultColor flag, so Do sets it on the monitor; the
// default constructor leaves the model's colour in place.
CmdDistanceMonitor::CmdDistanceMonitor(const Common::Color& color) : CmdMonitor(color) {}

// The capture is called from this constructor and not from CmdMonitor's, because a virtual call
// made while the base is being built would reach CmdMonitor::DoExtractObjects and take the whole
// selection, hidden objects included.
CmdDistanceMonitor::CmdDistanceMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

CmdDistanceMonitor::CmdDistanceMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdDistanceMonitor::CmdDistanceMonitor(const CmdDistanceMonitor& other) = default;
CmdDistanceMonitor::~CmdDistanceMonitor() = default;

CmdDistanceMonitor& CmdDistanceMonitor::operator=(const CmdDistanceMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdDistanceMonitor* CmdDistanceMonitor::Create(const char*)
{
    return new CmdDistanceMonitor();
}

bool CmdDistanceMonitor::IsSuitable(const ChemDoc* doc) const { return IsSuitableAs(detail::kDistanceMonitor, doc); }

// Carries over the captured references and the stored name, so once something is captured, a run
// of the copy works on the same objects even if the selection has changed. The caller receives a
// new heap object.
Command* CmdDistanceMonitor::Copy() const { return new CmdDistanceMonitor(*this); }

CString CmdDistanceMonitor::GetName() const { return detail::kDistanceMonitor.name; }

Monitor* CmdDistanceMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    return CreateMonitorAs(detail::kDistanceMonitor, objects);
}

// IsSuitableAs and the capture both go through this override, so the suitability test judges by
// the same rule that later picks the objects.
void CmdDistanceMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    detail::CollectVisibleSelection(root, out);
}

// --- CmdAngleMonitor

CmdAngleMonitor::CmdAngleMonitor() = default;
CmdAngleMonitor::CmdAngleMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdAngleMonitor::CmdAngleMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

CmdAngleMonitor::CmdAngleMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdAngleMonitor::CmdAngleMonitor(const CmdAngleMonitor& other) = default;
CmdAngleMonitor::~CmdAngleMonitor() = default;

CmdAngleMonitor& CmdAngleMonitor::operator=(const CmdAngleMonitor&)
{
    return *this;
}

CmdAngleMonitor* CmdAngleMonitor::Create(const char*)
{
    return new CmdAngleMonitor();
}

// The kind's limits are tested before its canCreate: with four applicable atoms, the angle's limit
// of three already gives false.
bool CmdAngleMonitor::IsSuitable(const ChemDoc* doc) const { return IsSuitableAs(detail::kAngleMonitor, doc); }

Command* CmdAngleMonitor::Copy() const { return new CmdAngleMonitor(*this); }

CString CmdAngleMonitor::GetName() const { return detail::kAngleMonitor.name; }

Monitor* CmdAngleMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    return CreateMonitorAs(detail::kAngleMonitor, objects);
}

void CmdAngleMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    detail::CollectVisibleSelection(root, out);
}

// --- CmdDihedralMonitor

CmdDihedralMonitor::CmdDihedralMonitor() = default;
CmdDihedralMonitor::CmdDihedralMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdDihedralMonitor::CmdDihedralMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

// A null document is accepted and captures nothing; the first run then captures what is selected
// at that time.
CmdDihedralMonitor::CmdDihedralMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdDihedralMonitor::CmdDihedralMonitor(const CmdDihedralMonitor& other) = default;
CmdDihedralMonitor::~CmdDihedralMonitor() = default;

CmdDihedralMonitor& CmdDihedralMonitor::operator=(const CmdDihedralMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdDihedralMonitor* CmdDihedralMonitor::Create(const char*)
{
    return new CmdDihedralMonitor();
}

bool CmdDihedralMonitor::IsSuitable(const ChemDoc* doc) const { return IsSuitableAs(detail::kDihedralMonitor, doc); }

Command* CmdDihedralMonitor::Copy() const { return new CmdDihedralMonitor(*this); }

CString CmdDihedralMonitor::GetName() const { return detail::kDihedralMonitor.name; }

Monitor* CmdDihedralMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    return CreateMonitorAs(detail::kDihedralMonitor, objects);
}

void CmdDihedralMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    detail::CollectVisibleSelection(root, out);
}

// --- CmdTorsionMonitor

CmdTorsionMonitor::CmdTorsionMonitor() = default;
CmdTorsionMonitor::CmdTorsionMonitor(const Common::Color& color) : CmdDihedralMonitor(color) {}
// While the base constructor runs, virtual calls stop at CmdDihedralMonitor. The capture is still
// the intended one because the torsion class doesn't override DoExtractObjects; an override added
// to it would not be used here.
CmdTorsionMonitor::CmdTorsionMonitor(const ChemDoc* doc) : CmdDihedralMonitor(doc) {}
CmdTorsionMonitor::CmdTorsionMonitor(const ChemDoc* doc, const Common::Color& color) : CmdDihedralMonitor(doc, color)
{
}
CmdTorsionMonitor::CmdTorsionMonitor(const CmdTorsionMonitor& other) = default;
CmdTorsionMonitor::~CmdTorsionMonitor() = default;

CmdTorsionMonitor& CmdTorsionMonitor::operator=(const CmdTorsionMonitor& other)
{
    CmdDihedralMonitor::operator=(other);
    return *this;
}

CmdTorsionMonitor* CmdTorsionMonitor::Create(const char*)
{
    return new CmdTorsionMonitor();
}

Command* CmdTorsionMonitor::Copy() const { return new CmdTorsionMonitor(*this); }

CString CmdTorsionMonitor::GetName() const { return detail::kTorsionMonitor.name; }

// Creation and GetName use the torsion kind, but IsSuitable is inherited and tests against
// kDihedralMonitor, so changing the limits in kTorsionMonitor would not alter that test.
Monitor* CmdTorsionMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    return CreateMonitorAs(detail::kTorsionMonitor, objects);
}

} // namespace Veltrane_Commands
