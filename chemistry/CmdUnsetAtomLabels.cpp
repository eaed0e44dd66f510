/*
 * Checks atom labels one parent at a time and empties them where two match. Do first collects the
 * distinct parents of the atoms below the root, then passes them to UnsetDuplicates, which
 * compares labels before it clears any. The command reports a change if at least one parent was
 * cleared.
 */
#include "chemistry/CmdUnsetAtomLabels.h"

#include <set>
#include <strings.h>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using namespace Veltrane;
using detail::Descendants;
using detail::RootOf;

namespace {
// With this ordering the set treats labels that differ only in case as equal: once "CA" is in,
// inserting "ca" fails.
struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return strcasecmp(a.GetString(), b.GetString()) < 0; }
};
} // namespace

CmdUnsetAtomLabels::~CmdUnsetAtomLabels() = default;

Command* CmdUnsetAtomLabels::Copy() const { return new CmdUnsetAtomLabels(*this); }

CString CmdUnsetAtomLabels::GetName() const { return "Unset Atom Labels"; }

bool CmdUnsetAtomLabels::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeApplicable(Atom::classType, 1, 0x7FFFFFFF, 0);
}

Command::UpdateHint CmdUnsetAtomLabels::GetUpdateHint() const { return HintContent; }

bool CmdUnsetAtomLabels::UnsetDuplicates(TreeNode* parent)
{
    std::vector<Atom*> atoms;
    ChildIterator it(parent, Atom::classType, false, 0);
    while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    std::set<CString, NoCaseLess> names;
    bool duplicate = false;
    for (const Atom* atom : atoms) {
        const CString& label = atom->GetLabel();
        if (label.IsEmpty()) continue;   // an unnamed atom collides with nothing
        if (!names.insert(label).second) {
            duplicate = true;
            break;
        }
    }
    if (!duplicate) return false;
    // Labels that were unique go too: C1, c1 and N2 under one parent all end up empty.
    for (Atom* atom : atoms) atom->SetLabel(CString());
    return true;
}

bool CmdUnsetAtomLabels::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // The parents of atoms, each once, in the order their first atom is met.
    std::vector<TreeNode*> parents;
    std::unordered_set<const TreeNode*> seen;
    for (Atom* atom : Descendants<Atom>(root))
        if (TreeNode* parent = atom->GetParent(); parent && seen.insert(parent).second) parents.push_back(parent);
    bool changed = false;
    // The call stands left of || so that it runs for every parent; the other way round, the first
    // success would skip the rest.
    for (TreeNode* parent : parents) changed = UnsetDuplicates(parent) || changed;
    return changed;
}

} // namespace Veltrane_Commands
