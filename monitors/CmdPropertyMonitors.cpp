/*
 * Commands that add calculated annotations to a chemical document. Each is first asked through
 * IsSuitable whether the document offers enough to work on. Four of them inherit their run from
 * CmdMonitor and supply CreateMonitor, which narrows the given collection, builds the monitor on a
 * tree node and labels it; null means that nothing was made. The centroid needs selected atoms,
 * while the other three fall back to the whole tree when nothing of their type is given. The
 * dipole command derives from Command directly and works in Do.
 */
#include "monitors/CmdPropertyMonitors.h"

#include <algorithm>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::ModelCast;
using Veltrane::Atom;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Monitor;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

// --- CmdCentroidMonitor

CmdCentroidMonitor::CmdCentroidMonitor() = default;
CmdCentroidMonitor::CmdCentroidMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdCentroidMonitor::CmdCentroidMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

CmdCentroidMonitor::CmdCentroidMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdCentroidMonitor::CmdCentroidMonitor(const CmdCentroidMonitor& other) = default;
CmdCentroidMonitor::~CmdCentroidMonitor() = default;
// Returns without touching anything, so the target keeps its own colour and captured objects;
// Copy, which goes through the copy constructor, is the way to duplicate this command.
CmdCentroidMonitor& CmdCentroidMonitor::operator=(const CmdCentroidMonitor&) { return *this; }

CmdCentroidMonitor* CmdCentroidMonitor::Create(const char*) { return new CmdCentroidMonitor(); }

bool CmdCentroidMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Atom::classType, 2, TreeRoot::NoLimit);
}

Command* CmdCentroidMonitor::Copy() const { return new CmdCentroidMonitor(*this); }

CString CmdCentroidMonitor::GetName() const { return "Centroid Monitor"; }

Monitor* CmdCentroidMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    // Asked before anything is allocated, so a refused selection leaves the tree as it was.
    if (!Veltrane::CentroidMonitor::CanCreate(objects)) return nullptr;
    // The monitor goes to the node that its objects share, not always to the root; objects with no
    // common ancestor of the TreeNode kind give no monitor.
    auto* parent = ModelCast<TreeNode>(objects.FindCommonAncestor());
    if (!parent) return nullptr;
    auto* monitor = new Veltrane::CentroidMonitor(parent, objects);
    // The label comes after construction because the name depends on the monitors of this class
    // found in the tree.
    monitor->SetLabel(GenerateMonitorName(doc.GetTreeRoot(), Veltrane::CentroidMonitor::classType, "Centroid"));
    return monitor;
}

// --- CmdChiralityMonitor

CmdChiralityMonitor::CmdChiralityMonitor() = default;
CmdChiralityMonitor::CmdChiralityMonitor(const Common::Color& color) : CmdMonitor(color) {}
CmdChiralityMonitor::CmdChiralityMonitor(const CmdChiralityMonitor& other) = default;
CmdChiralityMonitor::~CmdChiralityMonitor() = default;

CmdChiralityMonitor& CmdChiralityMonitor::operator=(const CmdChiralityMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdChiralityMonitor* CmdChiralityMonitor::Create(const char*) { return new CmdChiralityMonitor(); }

bool CmdChiralityMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // Existence is enough here, with no need for a selection, because CreateMonitor takes the
    // whole tree when no atom is selected.
    return root && root->CheckTypeExists(Atom::classType, 1, TreeRoot::NoLimit);
}

Command* CmdChiralityMonitor::Copy() const { return new CmdChiralityMonitor(*this); }

CString CmdChiralityMonitor::GetName() const { return "Chirality Monitor"; }

Monitor* CmdChiralityMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    // Filters the caller's collection in place. A selection without atoms becomes empty here and
    // so takes the whole-tree branch below.
    objects.ApplyFilter(Veltrane::FilterType(Atom::classType));
    // Hands the monitor back so that it can wrap a `new` expression. The name is generated again
    // for each monitor, after that monitor has been built.
    auto label = [&](Monitor* monitor) {
        monitor->SetLabel(GenerateMonitorName(root, Veltrane::ChiralityMonitor::classType, "Chirality Monitor"));
        return monitor;
    };
    if (objects.IsEmpty()) return label(new Veltrane::ChiralityMonitor(root));
    const Veltrane::FilterType isMolecule(Molecule::classType);
    std::vector<Object*> molecules;
    // Reduces the atoms to their distinct molecules in the order first met: atoms from molecules
    // A, A, B, A, B leave [A, B], hence two monitors. Null entries and atoms outside a molecule
    // are passed over.
    for (Object* atom : objects) {
        Object* molecule = atom ? atom->FindAncestor(isMolecule) : nullptr;
        if (molecule && std::find(molecules.begin(), molecules.end(), molecule) == molecules.end())
            molecules.push_back(molecule);
    }
    // Stays null when atoms were selected but none has a molecule above it; no monitor is made
    // then, and the whole-tree form is not used as a substitute.
    Monitor* last = nullptr;
    for (Object* molecule : molecules) last = label(new Veltrane::ChiralityMonitor(molecule));
    return last;
}

// --- CmdHydrophobicMomentsMonitor

CmdHydrophobicMomentsMonitor::CmdHydrophobicMomentsMonitor() = default;
CmdHydrophobicMomentsMonitor::CmdHydrophobicMomentsMonitor(const Common::Color& color) : CmdMonitor(color) {}
CmdHydrophobicMomentsMonitor::CmdHydrophobicMomentsMonitor(const CmdHydrophobicMomentsMonitor& other) = default;
CmdHydrophobicMomentsMonitor::~CmdHydrophobicMomentsMonitor() = default;

CmdHydrophobicMomentsMonitor& CmdHydrophobicMomentsMonitor::operator=(const CmdHydrophobicMomentsMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdHydrophobicMomentsMonitor* CmdHydrophobicMomentsMonitor::Create(const char*)
{
    return new CmdHydrophobicMomentsMonitor();
}

bool CmdHydrophobicMomentsMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Veltrane::AminoAcidChain::classType, 1, TreeRoot::NoLimit);
}

Command* CmdHydrophobicMomentsMonitor::Copy() const { return new CmdHydrophobicMomentsMonitor(*this); }

CString CmdHydrophobicMomentsMonitor::GetName() const { return "Hydrophobic Moments Monitor"; }

Monitor* CmdHydrophobicMomentsMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    objects.ApplyFilter(Veltrane::AminoAcidChain::classType, OrdCollection::KeepPassing);
    // Both forms get the root as first argument, so unlike the centroid no common ancestor is
    // sought; the second also gets the chains that passed the filter.
    auto* monitor = objects.IsEmpty() ? new Veltrane::HydrophobicMomentsMonitor(root)
                                      : new Veltrane::HydrophobicMomentsMonitor(root, objects);
    monitor->SetLabel(
        GenerateMonitorName(root, Veltrane::HydrophobicMomentsMonitor::classType, "Hydrophobic Moments Monitor"));
    return monitor;
}

// --- CmdStructureMonitor

CmdStructureMonitor::CmdStructureMonitor() = default;
CmdStructureMonitor::CmdStructureMonitor(const Common::Color& color) : CmdMonitor(color) {}
CmdStructureMonitor::CmdStructureMonitor(const CmdStructureMonitor& other) = default;
CmdStructureMonitor::~CmdStructureMonitor() = default;

CmdStructureMonitor& CmdStructureMonitor::operator=(const CmdStructureMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdStructureMonitor* CmdStructureMonitor::Create(const char*) { return new CmdStructureMonitor(); }

bool CmdStructureMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Atom::classType, 1, TreeRoot::NoLimit);
}

Command* CmdStructureMonitor::Copy() const { return new CmdStructureMonitor(*this); }

CString CmdStructureMonitor::GetName() const { return "Structure Monitor"; }

Monitor* CmdStructureMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    objects.ApplyFilter(Atom::classType, OrdCollection::KeepPassing);
    auto* monitor = objects.IsEmpty() ? new Veltrane::StructureMonitor(root) : new Veltrane::StructureMonitor(root, objects);
    monitor->SetLabel(GenerateMonitorName(root, Veltrane::StructureMonitor::classType, "Structure Monitor"));
    return monitor;
}

// --- CmdDipoleMomentMonitor

CmdDipoleMomentMonitor::CmdDipoleMomentMonitor() = default;
CmdDipoleMomentMonitor::CmdDipoleMomentMonitor(const CmdDipoleMomentMonitor& other) = default;
CmdDipoleMomentMonitor::~CmdDipoleMomentMonitor() = default;

CmdDipoleMomentMonitor* CmdDipoleMomentMonitor::Create(const char*) { return new CmdDipoleMomentMonitor(); }

bool CmdDipoleMomentMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Molecule::classType, 1, TreeRoot::NoLimit);
}

Command* CmdDipoleMomentMonitor::Copy() const { return new CmdDipoleMomentMonitor(*this); }

bool CmdDipoleMomentMonitor::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection molecules;
    // Collects the molecules itself instead of going through CmdMonitor, so no selection captured
    // earlier plays a part; what counts is the document at the time of the run.
    root->GetApplicableObjects(molecules, Molecule::classType, false);
    if (molecules.IsEmpty()) return false;
    // The command keeps no pointer to the monitors; each is given its molecule at construction.
    // Three applicable molecules give three monitors.
    for (Object* molecule : molecules)
        if (auto* m = ModelCast<Molecule>(molecule)) new Veltrane::DipoleMomentMonitor(m);
    return true;
}

CString CmdDipoleMomentMonitor::GetName() const { return "Dipole Monitor"; }

} // namespace Veltrane_Commands
