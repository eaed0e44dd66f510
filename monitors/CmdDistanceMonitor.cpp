#include "monitors/CmdDistanceMonitor.h"

#include <cstdint>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/annotation/Monitors.h"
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

// Numbers of the next monitor of each class, for the life of the library.
int32_t distanceCounter = 1;
int32_t angleCounter = 1;
int32_t dihedralCounter = 1;
int32_t torsionCounter = 1;

// The root of `doc` when something is selected and the applicable bonds and atoms are within
// the bounds; null otherwise.
const TreeRoot* RootWithinCounts(const ChemDoc* doc, int maxBonds, int maxAtoms)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnySelected(1, TreeRoot::NoLimit, 0)) return nullptr;
    if (!root->CheckTypeApplicable(Veltrane::Bond::classType, 0, maxBonds, 0)) return nullptr;
    if (!root->CheckTypeApplicable(Veltrane::Atom::classType, 0, maxAtoms, 0)) return nullptr;
    return root;
}

void CollectVisibleSelection(const TreeRoot& root, OrdCollection& out)
{
    root.CollectObjects(out, Veltrane::FilterVisibleSelection(2, Veltrane::Filter::Pass), false);
}

// The stored name, or a new one from the base and the counter, which then advances.
CString TakeName(const CString& stored, const char* base, int32_t& counter)
{
    if (!stored.IsEmpty()) return stored;
    CString name;
    name.Format("%s%d", base, int(counter));
    ++counter;
    return name;
}

// Labels a new monitor with the stored name or the next numbered one, and gives that name.
CString LabelNewMonitor(Monitor& monitor, const CString& stored, const char* base, int32_t& counter)
{
    const CString name = TakeName(stored, base, counter);
    monitor.SetLabel(name);
    return name;
}

} // namespace

// --- CmdDistanceMonitor

CmdDistanceMonitor::CmdDistanceMonitor() = default;
CmdDistanceMonitor::CmdDistanceMonitor(const Common::Color& color) : CmdMonitor(color) {}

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

bool CmdDistanceMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootWithinCounts(doc, 1, 2);
    if (!root) return false;
    OrdCollection candidates;
    DoExtractObjects(*root, candidates);
    return Veltrane::DistanceMonitor::CanCreate(candidates);
}

Command* CmdDistanceMonitor::Copy() const { return new CmdDistanceMonitor(*this); }

CString CmdDistanceMonitor::GetName() const { return "Distance Monitor"; }

Monitor* CmdDistanceMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    if (!Veltrane::DistanceMonitor::CanCreate(objects)) return nullptr;
    OrdCollection points;
    Veltrane::GeometryMonitor::ExtractObjects(objects, points, 0);
    TreeNode* parent = ModelCast<TreeNode>(points.FindCommonAncestor());
    if (!parent) return nullptr;
    auto* monitor = new Veltrane::DistanceMonitor(parent, objects, Ostrel::NullObjectId);
    SetMonitorName(LabelNewMonitor(*monitor, GetMonitorName(), "Distance", distanceCounter));
    return monitor;
}

void CmdDistanceMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    CollectVisibleSelection(root, out);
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

bool CmdAngleMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootWithinCounts(doc, 2, 3);
    if (!root) return false;
    OrdCollection candidates;
    DoExtractObjects(*root, candidates);
    return Veltrane::AngleMonitor::CanCreate(candidates);
}

Command* CmdAngleMonitor::Copy() const { return new CmdAngleMonitor(*this); }

CString CmdAngleMonitor::GetName() const { return "Angle Monitor"; }

Monitor* CmdAngleMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    if (!Veltrane::AngleMonitor::CanCreate(objects)) return nullptr;
    OrdCollection points;
    Veltrane::AngleMonitor::ExtractObjects(objects, points);
    TreeNode* parent = ModelCast<TreeNode>(points.FindCommonAncestor());
    if (!parent) return nullptr;
    auto* monitor = new Veltrane::AngleMonitor(parent, objects);
    SetMonitorName(LabelNewMonitor(*monitor, GetMonitorName(), "Angle", angleCounter));
    return monitor;
}

void CmdAngleMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    CollectVisibleSelection(root, out);
}

// --- CmdDihedralMonitor

CmdDihedralMonitor::CmdDihedralMonitor() = default;
CmdDihedralMonitor::CmdDihedralMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdDihedralMonitor::CmdDihedralMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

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

bool CmdDihedralMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootWithinCounts(doc, 3, 4);
    if (!root) return false;
    OrdCollection candidates;
    DoExtractObjects(*root, candidates);
    return Veltrane::DihedralMonitor::CanCreate(candidates);
}

Command* CmdDihedralMonitor::Copy() const { return new CmdDihedralMonitor(*this); }

CString CmdDihedralMonitor::GetName() const { return "Dihedral Monitor"; }

Monitor* CmdDihedralMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    if (!Veltrane::DihedralMonitor::CanCreate(objects)) return nullptr;
    OrdCollection points;
    Veltrane::DihedralMonitor::ExtractObjects(objects, points);
    TreeNode* parent = ModelCast<TreeNode>(Veltrane::DihedralMonitor::ExtractParent(points));
    if (!parent) return nullptr;
    auto* monitor = new Veltrane::DihedralMonitor(parent, objects, Ostrel::NullObjectId);
    SetMonitorName(LabelNewMonitor(*monitor, GetMonitorName(), "Dihedral", dihedralCounter));
    return monitor;
}

void CmdDihedralMonitor::DoExtractObjects(const TreeRoot& root, OrdCollection& out) const
{
    CollectVisibleSelection(root, out);
}

// --- CmdTorsionMonitor

CmdTorsionMonitor::CmdTorsionMonitor() = default;
CmdTorsionMonitor::CmdTorsionMonitor(const Common::Color& color) : CmdDihedralMonitor(color) {}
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

CString CmdTorsionMonitor::GetName() const { return "Torsion Monitor"; }

Monitor* CmdTorsionMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects)
{
    if (!Veltrane::DihedralMonitor::CanCreate(objects)) return nullptr;
    OrdCollection points;
    Veltrane::DihedralMonitor::ExtractObjects(objects, points);
    TreeNode* parent = ModelCast<TreeNode>(Veltrane::DihedralMonitor::ExtractParent(points));
    if (!parent) return nullptr;
    auto* monitor = new Veltrane::TorsionMonitor(parent, objects);
    SetMonitorName(LabelNewMonitor(*monitor, GetMonitorName(), "Torsion", torsionCounter));
    return monitor;
}

} // namespace Veltrane_Commands
