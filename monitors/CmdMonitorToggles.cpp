/*
 * Flips the display of whole groups of monitors: visibility for tethers and rotatable-bond
 * monitors, lines for tethers. Each command asks the tree whether something is currently off and
 * uses the answer both for its menu text and for the direction of Do, so the menu announces what a
 * run will do. A mixed state therefore becomes fully shown first and is hidden by the next run.
 * The two visibility commands share the templates below and record an update hint; the line
 * command has its own loop and records none.
 */
#include "monitors/CmdMonitorToggles.h"

#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::RotatableBondMonitor;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using Veltrane::TupleMonitor;

namespace {

// Stops at the first hidden monitor below `object`. An object that is not a TreeNode gives false,
// as does a node without such monitors, and the callers take false to mean "hide".
template <class T>
bool AnyHidden(const Object* object)
{
    const auto* node = ModelCast<TreeNode>(object);
    if (!node) return false;
    for (T* monitor : Descendants<T>(node))
        if (!monitor->IsVisible()) return true;
    return false;
}

// A document without a root gives false, which is also the case in which Do refuses to run.
template <class T>
bool Exists(const ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(T::classType, 1, TreeRoot::NoLimit);
}

// Shows every monitor of the class when `show`, else hides every one; the hint gains
// HintVisibility per monitor.
template <class T>
void ShowOrHideAll(TreeRoot& root, bool show, CommandWithUpdateHint& command)
{
    // The walk over the tree is finished before the first change, so setting visibility cannot
    // disturb the iteration.
    std::vector<T*> monitors;
    for (T* monitor : Descendants<T>(&root)) monitors.push_back(monitor);
    for (T* monitor : monitors) {
        // With three tethers of which one is hidden, `show` is true and all three get SetVisible,
        // the two visible ones included. With no monitors the loop does nothing and no hint is
        // added.
        if (show)
            monitor->SetVisible(true);
        else
            monitor->SetInvisible(false);
        command.AddUpdateHint(Command::HintVisibility);
    }
}

} // namespace

// --- CmdHideShowAlignments

CmdHideShowAlignments::CmdHideShowAlignments() = default;
CmdHideShowAlignments::CmdHideShowAlignments(const CmdHideShowAlignments& other) = default;
CmdHideShowAlignments::~CmdHideShowAlignments() = default;

CmdHideShowAlignments& CmdHideShowAlignments::operator=(const CmdHideShowAlignments& other)
{
    CommandWithUpdateHint::operator=(other);
    return *this;
}

CmdHideShowAlignments* CmdHideShowAlignments::Create(const char*) { return new CmdHideShowAlignments(); }

bool CmdHideShowAlignments::IsSuitable(const ChemDoc* doc) const { return Exists<TupleMonitor>(doc); }

Command* CmdHideShowAlignments::Copy() const { return new CmdHideShowAlignments(*this); }

bool CmdHideShowAlignments::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The state is read as an argument, before ShowOrHideAll starts. Asking again for each monitor
    // would break the toggle: with three visible tethers the first would be hidden, and the next
    // query would then answer "show".
    ShowOrHideAll<TupleMonitor>(*root, AnyTuplesInvisible(root), *this);
    return true;
}

CString CmdHideShowAlignments::GetName() const { return "Hide/Show Tethers"; }

CString CmdHideShowAlignments::GetMenuName(const ChemDoc* doc) const
{
    // The ampersand marks the next letter as the keyboard mnemonic in a Windows menu.
    return AnyTuplesInvisible(detail::RootOf(doc)) ? "Show &Tethers" : "Hide &Tethers";
}

// Do and GetMenuName both ask through this virtual method, so an override changes the action and
// the menu text together.
bool CmdHideShowAlignments::AnyTuplesInvisible(const Object* object) const { return AnyHidden<TupleMonitor>(object); }

// --- CmdShowRotatableBondMonitors

CmdShowRotatableBondMonitors::CmdShowRotatableBondMonitors() = default;
CmdShowRotatableBondMonitors::CmdShowRotatableBondMonitors(const CmdShowRotatableBondMonitors& other) = default;
CmdShowRotatableBondMonitors::~CmdShowRotatableBondMonitors() = default;

CmdShowRotatableBondMonitors& CmdShowRotatableBondMonitors::operator=(const CmdShowRotatableBondMonitors& other)
{
    CommandWithUpdateHint::operator=(other);
    return *this;
}

CmdShowRotatableBondMonitors* CmdShowRotatableBondMonitors::Create(const char*)
{
    return new CmdShowRotatableBondMonitors();
}

bool CmdShowRotatableBondMonitors::IsSuitable(const ChemDoc* doc) const { return Exists<RotatableBondMonitor>(doc); }

Command* CmdShowRotatableBondMonitors::Copy() const { return new CmdShowRotatableBondMonitors(*this); }

bool CmdShowRotatableBondMonitors::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The query is not virtual in this class, so a subclass that declares its own
    // AnyTuplesInvisible does not change what Do or GetMenuName sees.
    ShowOrHideAll<RotatableBondMonitor>(*root, AnyTuplesInvisible(root), *this);
    return true;
}

CString CmdShowRotatableBondMonitors::GetName() const { return "Hide/Show Rotatable Bonds"; }

CString CmdShowRotatableBondMonitors::GetMenuName(const ChemDoc* doc) const
{
    return AnyTuplesInvisible(detail::RootOf(doc)) ? "Show &Rotatable Bonds" : "Hide &Rotatable Bonds";
}

bool CmdShowRotatableBondMonitors::AnyTuplesInvisible(const Object* object) const
{
    return AnyHidden<RotatableBondMonitor>(object);
}

// --- CmdToggleTupleLines

CmdToggleTupleLines::CmdToggleTupleLines() = default;
CmdToggleTupleLines::CmdToggleTupleLines(const CmdToggleTupleLines& other) = default;
CmdToggleTupleLines::~CmdToggleTupleLines() = default;

CmdToggleTupleLines& CmdToggleTupleLines::operator=(const CmdToggleTupleLines& other)
{
    Command::operator=(other);
    return *this;
}

CmdToggleTupleLines* CmdToggleTupleLines::Create(const char*) { return new CmdToggleTupleLines(); }

bool CmdToggleTupleLines::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // At least one applicable tether is required, with no upper limit. This gates the command
    // alone; Do goes over the tethers of the whole tree.
    return root && root->CheckTypeApplicable(TupleMonitor::classType, 1, TreeRoot::NoLimit);
}

Command* CmdToggleTupleLines::Copy() const { return new CmdToggleTupleLines(*this); }

bool CmdToggleTupleLines::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Must be read before the loop, since the first SetDisplayLines could change the answer. With
    // lines on for two of three tethers, `on` is true and all three end with lines on; the next
    // run finds none off and turns all three off.
    const bool on = AnyLinesInvisible(root);
    for (TupleMonitor* tether : Descendants<TupleMonitor>(root)) tether->SetDisplayLines(on);
    return true;
}

CString CmdToggleTupleLines::GetName() const { return "Hide/Show Tether Lines"; }

CString CmdToggleTupleLines::GetMenuName(const ChemDoc* doc) const
{
    return AnyLinesInvisible(detail::RootOf(doc)) ? "Show Tether &Lines" : "Hide Tether &Lines";
}

// Asks for the line setting and not for visibility, so this toggle works independently of
// CmdHideShowAlignments. Without tethers the answer is false, and the menu text is the "Hide" one.
bool CmdToggleTupleLines::AnyLinesInvisible(const Object* object) const
{
    const auto* node = ModelCast<TreeNode>(object);
    if (!node) return false;
    for (TupleMonitor* tether : Descendants<TupleMonitor>(node))
        if (!tether->GetDisplayLines()) return true;
    return false;
}

} // namespace Veltrane_Commands
