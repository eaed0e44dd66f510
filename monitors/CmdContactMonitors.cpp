/*
 * Creates bump, hydrogen bond, neighbour and C-alpha monitors under the tree root. Each
 * CreateMonitor first cuts the collection it receives down to atoms, then builds the monitor over
 * them. With fewer than two atoms the monitor covers the whole tree, except for the neighbour
 * monitor, which needs one atom and has no such fallback. IsSuitable checks beforehand whether the
 * tree holds enough atoms, and enough molecules or chains for the chosen options. Those options
 * are flags in the command that are copied with it and handed to the new monitor.
 */
#include "monitors/CmdContactMonitors.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Monitor;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

namespace {

// Two is the minimum because a contact needs two partners.
bool TwoAtomsExist(const TreeRoot& root) { return root.CheckTypeExists(Atom::classType, 2, TreeRoot::NoLimit); }
bool TwoOf(const TreeRoot& root, uint16_t type) { return root.CheckTypeExists(type, 2, TreeRoot::NoLimit); }
// A single molecule with two chains is enough: the first test fails and the second succeeds.
bool TwoMoleculesOrChains(const TreeRoot& root)
{
    return TwoOf(root, Molecule::classType) || TwoOf(root, Veltrane::Chain::classType);
}

// Keeps the members of `type` and returns how many there are.
int KeepOnly(OrdCollection& objects, uint16_t type)
{
    // The caller's own collection is reduced, so the monitor built from it afterwards sees nothing
    // but these members.
    objects.ApplyFilter(type, OrdCollection::KeepPassing);
    return objects.GetSize();
}

} // namespace

// --- CmdBumpMonitor

CmdBumpMonitor::CmdBumpMonitor(bool intermolecular, bool withSurroundings)
    : intermolecularOnly(intermolecular), collectionFlag(withSurroundings)
{
}

CmdBumpMonitor::CmdBumpMonitor(const Common::Color& color, bool intermolecular, bool withSurroundings)
    : CmdMonitor(color), intermolecularOnly(intermolecular), collectionFlag(withSurroundings)
{
}

CmdBumpMonitor::CmdBumpMonitor(const CmdBumpMonitor& other) = default;
CmdBumpMonitor::~CmdBumpMonitor() = default;

// The copy constructor is defaulted but this operator is written by hand, so a new field must be
// added here too. Without the base call, the state held in CmdMonitor would stay unchanged.
CmdBumpMonitor& CmdBumpMonitor::operator=(const CmdBumpMonitor& other)
{
    if (this == &other) return *this;
    CmdMonitor::operator=(other);
    intermolecularOnly = other.intermolecularOnly;
    collectionFlag = other.collectionFlag;
    return *this;
}

// The defaults apply: bumps within a molecule are included, and the surroundings flag is on.
CmdBumpMonitor* CmdBumpMonitor::Create(const char*) { return new CmdBumpMonitor(); }

bool CmdBumpMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !TwoAtomsExist(*root)) return false;
    // Only molecules count here; two chains of one molecule do not satisfy the intermolecular
    // option, unlike in the hydrogen bond and neighbour commands.
    return !intermolecularOnly || TwoOf(*root, Molecule::classType);
}

Command* CmdBumpMonitor::Copy() const { return new CmdBumpMonitor(*this); }

CString CmdBumpMonitor::GetName() const { return "Bump Monitor"; }

Monitor* CmdBumpMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    const int atoms = KeepOnly(objects, Atom::classType);
    // One selected atom is treated like none: the monitor spans the tree, and collectionFlag plays
    // no part.
    auto* monitor = atoms >= 2 ? new Veltrane::BumpMonitor(root, objects, collectionFlag) : new Veltrane::BumpMonitor(root);
    monitor->ShowIntermolecularBumpsOnly(intermolecularOnly);
    // The label is generated once the monitor exists under the root, so that a count of this type
    // can include it and the first one is numbered 1.
    monitor->SetLabel(GenerateMonitorName(root, Veltrane::BumpMonitor::classType, "Bump Monitor"));
    return monitor;
}

// --- CmdHBondMonitor

CmdHBondMonitor::CmdHBondMonitor(bool intermolecular)
    : displayInternal(false), displayInterMolecular(true), displayIntraMolecular(!intermolecular)
{
}

// The argument is stored inverted, as permission for bonds within a molecule: true gives inter on
// and intra off, false gives both on.
CmdHBondMonitor::CmdHBondMonitor(const Common::Color& color, bool intermolecular)
    : CmdMonitor(color), displayInternal(false), displayInterMolecular(true), displayIntraMolecular(!intermolecular)
{
}

CmdHBondMonitor::CmdHBondMonitor(const CmdHBondMonitor& other) = default;
CmdHBondMonitor::~CmdHBondMonitor() = default;

CmdHBondMonitor& CmdHBondMonitor::operator=(const CmdHBondMonitor& other)
{
    if (this == &other) return *this;
    CmdMonitor::operator=(other);
    displayInternal = other.displayInternal;
    displayInterMolecular = other.displayInterMolecular;
    displayIntraMolecular = other.displayIntraMolecular;
    return *this;
}

CmdHBondMonitor* CmdHBondMonitor::Create(const char*) { return new CmdHBondMonitor(); }

bool CmdHBondMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !TwoAtomsExist(*root)) return false;
    // The molecule or chain test matters only when bonds within a molecule are switched off.
    return !GetDisplayInterMolecularHBondsOnly() || TwoMoleculesOrChains(*root);
}

Command* CmdHBondMonitor::Copy() const { return new CmdHBondMonitor(*this); }

CString CmdHBondMonitor::GetName() const { return "HBond Monitor"; }

bool CmdHBondMonitor::GetDisplayInternalHBonds() const { return displayInternal; }
void CmdHBondMonitor::SetDisplayInternalHBonds(bool on) { displayInternal = on; }
// Derived from two flags, so "only" means that inter is on and intra is off.
bool CmdHBondMonitor::GetDisplayInterMolecularHBondsOnly() const { return displayInterMolecular && !displayIntraMolecular; }
// Changes the intra flag alone. The inter flag is set by the constructors and not cleared here, so
// the getter returns what was last passed in.
void CmdHBondMonitor::SetDisplayInterMolecularHBondsOnly(bool on) { displayIntraMolecular = !on; }

Monitor* CmdHBondMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    // Counts 3D atoms only: a selection of one 3D atom and several other atoms falls back to the
    // whole tree.
    const int atoms = KeepOnly(objects, Atom3d::classType);
    auto* monitor = atoms >= 2 ? new Veltrane::HBondMonitor(root, objects, false) : new Veltrane::HBondMonitor(root);
    // The options are read through the virtual getters, so an override in a derived class also
    // reaches the monitor.
    monitor->ShowIntermolecularOnly(GetDisplayInterMolecularHBondsOnly());
    monitor->SetDisplayInternalHBonds(GetDisplayInternalHBonds());
    monitor->SetLabel(GenerateMonitorName(root, Veltrane::HBondMonitor::classType, "HBond Monitor"));
    return monitor;
}

// --- CmdNeighborMonitor

CmdNeighborMonitor::CmdNeighborMonitor(bool intermolecular) : intermolecularOnly(intermolecular) {}

CmdNeighborMonitor::CmdNeighborMonitor(const Common::Color& color, bool intermolecular)
    : CmdMonitor(color), intermolecularOnly(intermolecular)
{
}

CmdNeighborMonitor::CmdNeighborMonitor(const CmdNeighborMonitor& other) = default;
CmdNeighborMonitor::~CmdNeighborMonitor() = default;

CmdNeighborMonitor& CmdNeighborMonitor::operator=(const CmdNeighborMonitor& other)
{
    if (this == &other) return *this;
    CmdMonitor::operator=(other);
    intermolecularOnly = other.intermolecularOnly;
    return *this;
}

CmdNeighborMonitor* CmdNeighborMonitor::Create(const char*) { return new CmdNeighborMonitor(); }

bool CmdNeighborMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // A selected atom is required because CreateMonitor has no whole-tree fallback.
    if (!root || !TwoAtomsExist(*root) || !root->CheckTypeSelected(Atom::classType)) return false;
    return !intermolecularOnly || TwoMoleculesOrChains(*root);
}

Command* CmdNeighborMonitor::Copy() const { return new CmdNeighborMonitor(*this); }

CString CmdNeighborMonitor::GetName() const { return "Neighbor Monitor"; }

Monitor* CmdNeighborMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    // One atom is enough, since its neighbours are the other partners. Callers must be ready for
    // null.
    if (!root || KeepOnly(objects, Atom3d::classType) == 0) return nullptr;
    auto* monitor = new Veltrane::NeighborMonitor(root, objects);
    monitor->SetLabel(GenerateMonitorName(root, Veltrane::NeighborMonitor::classType, "Neighbor Monitor"));
    monitor->SetIntermolecularOnly(intermolecularOnly);
    return monitor;
}

// --- CmdCAlphaMonitor

CmdCAlphaMonitor::CmdCAlphaMonitor(bool withSurroundings, const CString& name)
    : collectionFlag(withSurroundings), fixedName(name)
{
}

CmdCAlphaMonitor::CmdCAlphaMonitor(const Common::Color& color, bool withSurroundings, const CString& name)
    : CmdMonitor(color), collectionFlag(withSurroundings), fixedName(name)
{
}

CmdCAlphaMonitor::CmdCAlphaMonitor(const CmdCAlphaMonitor& other) = default;
CmdCAlphaMonitor::~CmdCAlphaMonitor() = default;

CmdCAlphaMonitor& CmdCAlphaMonitor::operator=(const CmdCAlphaMonitor& other)
{
    if (this == &other) return *this;
    CmdMonitor::operator=(other);
    collectionFlag = other.collectionFlag;
    fixedName = other.fixedName;
    return *this;
}

CmdCAlphaMonitor* CmdCAlphaMonitor::Create(const char*) { return new CmdCAlphaMonitor(); }

// An empty selection is suitable, as the monitor then covers the tree. Otherwise the selected
// atoms must span two molecules: atoms in M1, M1, M2 return true at the third, while five atoms of
// M1 return false.
bool CmdCAlphaMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !TwoAtomsExist(*root) || !TwoOf(*root, Molecule::classType)) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, 0);
    if (selected.IsEmpty()) return true;
    const Veltrane::FilterType isMolecule(Molecule::classType);
    const Object* first = nullptr;
    for (Object* atom : selected) {
        const Object* molecule = atom ? atom->FindAncestor(isMolecule) : nullptr;
        // Atoms outside any molecule are passed over and count neither for nor against.
        if (!molecule) continue;
        if (!first) first = molecule;
        else if (molecule != first) return true;
    }
    return false;
}

Command* CmdCAlphaMonitor::Copy() const { return new CmdCAlphaMonitor(*this); }

CString CmdCAlphaMonitor::GetName() const { return "CAlpha Monitor"; }

// Molecules are expanded to atoms at the time of the call, so atoms added to them later are not
// covered. Entries that are not tree nodes are skipped.
void CmdCAlphaMonitor::SetMolecules(const OrdCollection& molecules)
{
    OrdCollection atoms;
    for (Object* molecule : molecules)
        if (const auto* node = ModelCast<Veltrane::TreeNode>(molecule))
            for (Atom3d* atom : Descendants<Atom3d>(node)) atoms.Add(atom);
    SetObjects(atoms);
}

Monitor* CmdCAlphaMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    const int atoms = KeepOnly(objects, Atom::classType);
    auto* monitor = atoms >= 2 ? new Veltrane::CAlphaMonitor(root, objects, collectionFlag) : new Veltrane::CAlphaMonitor(root);
    // A fixed name is used as it is, with no number, so repeated runs give monitors with equal
    // labels. An empty one selects the numbered form.
    monitor->SetLabel(fixedName.IsEmpty() ? GenerateMonitorName(root, Veltrane::CAlphaMonitor::classType, "CAlpha Monitor")
                                          : fixedName);
    return monitor;
}

// Deliberately empty body: removing the override would bring back the base class's handling, and
// the selection would no longer be kept.
void CmdCAlphaMonitor::UpdateMonitor(ChemDoc&, Monitor&) {}

} // namespace Veltrane_Commands
