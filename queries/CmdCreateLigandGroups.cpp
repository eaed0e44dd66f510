/*
 * Creates, removes or steps through ligand groups, with one stored operation deciding which.
 * IsSuitable and Do each switch on that operation, and the real work is left to LigandTools.
 * Creating and removing act on the first applicable molecule, while stepping to the next group
 * works on the whole tree.
 */
#include "queries/CmdCreateLigandGroups.h"

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/LigandTools.h"
#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using namespace Veltrane;
using detail::ModelCast;
using detail::RootOf;
using Veltrane::Command;

IMPLEMENT_DYNAMIC(CmdCreateLigandGroups, Command)

namespace {

// Gives null when no molecule applies, so callers test the result. Which molecule is first depends
// on the order in which the root gathers them.
Molecule* FirstApplicableMolecule(const TreeRoot* root)
{
    OrdCollection molecules;
    root->GetApplicableObjects(molecules, Molecule::classType, false);
    return molecules.GetSize() > 0 ? ModelCast<Molecule>(molecules.GetAt(0)) : nullptr;
}

} // namespace

CmdCreateLigandGroups::CmdCreateLigandGroups(GroupingType operation) : operation_(operation) {}

// The count and the two flags matter only when creating groups; Do hands them on unchanged and
// ignores them for the other operations.
CmdCreateLigandGroups::CmdCreateLigandGroups(GroupingType operation, unsigned count, bool first, bool second)
    : operation_(operation), count_(count), first_(first), second_(second)
{
}

CmdCreateLigandGroups::~CmdCreateLigandGroups() = default;

Command* CmdCreateLigandGroups::Copy() const { return new CmdCreateLigandGroups(*this); }

CString CmdCreateLigandGroups::GetName() const
{
    // Built once, on the first call, and returned by value afterwards. An operation outside the
    // three gets the create name, although IsSuitable and Do both refuse it.
    static const CString remove("Remove ligand groups");
    static const CString selectNext("Select next ligand group");
    static const CString create("Create ligand groups");
    switch (operation_) {
    case RemoveGroups: return remove;
    case SelectNextGroup: return selectNext;
    default: return create;
    }
}

bool CmdCreateLigandGroups::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    switch (operation_) {
    // Asks about the tree as a whole, matching the selection step, which is also given the root
    // rather than a molecule.
    case SelectNextGroup: return LigandTools::HasLigandGroups(root);
    case CreateGroups: return FirstApplicableMolecule(root) != nullptr;
    case RemoveGroups: {
        OrdCollection molecules;
        root->GetApplicableObjects(molecules, Molecule::classType, false);
        for (int i = 0; i < molecules.GetSize(); ++i)
            if (LigandTools::HasLigandGroups(ModelCast<Molecule>(molecules.GetAt(i)))) return true;
        return false;
    }
    default: return false;
    }
}

bool CmdCreateLigandGroups::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    switch (operation_) {
    case CreateGroups:
        if (Molecule* molecule = FirstApplicableMolecule(root))
            LigandTools::CreateLigandGroups(molecule, count_, first_, second_);
        // Runs after creation so that new groups can be selected at once. It runs even when no
        // molecule was found, and the command still reports success.
        LigandTools::SelectLigandGroup(root);
        return true;
    case RemoveGroups:
        if (Molecule* molecule = FirstApplicableMolecule(root)) LigandTools::RemoveLigandGroups(molecule);
        return true;
    case SelectNextGroup:
        LigandTools::SelectLigandGroup(root);
        return true;
    default: return false;
    }
}

} // namespace Veltrane_Commands
