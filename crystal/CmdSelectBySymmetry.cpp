/*
 * Adds the symmetry copies of selected atoms to the selection. Create turns the first word into a
 * selection type, and Do checks document, root and type in that order before it takes the list of
 * selected atoms. For each atom it finds the cell, asks that cell for the replicates and selects
 * them. Atoms outside a cell are passed over.
 */
#include "crystal/CmdSelectBySymmetry.h"

#include <vector>

#include "crystal/detail/ResultText.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

namespace {
std::vector<Veltrane::Atom*> SelectedAtoms(const Veltrane::TreeRoot* root)
{
    Veltrane::OrdCollection selected;
    root->GetSelectionSet(selected, Veltrane::Atom::classType, 0, true);
    std::vector<Veltrane::Atom*> atoms;
    for (int i = 0; i < selected.GetSize(); ++i)
        if (auto* atom = detail::ModelCast<Veltrane::Atom>(selected.GetAt(i))) atoms.push_back(atom);
    return atoms;
}
} // namespace

CmdSelectBySymmetry* CmdSelectBySymmetry::Create(const char* text)
{
    detail::TextReader reader(text);
    CString word;
    if (!reader.Word(word)) return new CmdSelectBySymmetry(TypeNone);
    if (word.CompareNoCase("old") == 0) return new CmdSelectBySymmetry(TypeOld);
    if (word.CompareNoCase("equivalent") == 0) return new CmdSelectBySymmetry(TypeEquivalent);
    return new CmdSelectBySymmetry(TypeUnknown);
}

bool CmdSelectBySymmetry::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // One selected atom inside a cell is enough. The selection type is not looked at, so a
    // suitable command can still fail in Do.
    for (Veltrane::Atom* atom : SelectedAtoms(root))
        if (Veltrane::FindCellOf(atom)) return true;
    return false;
}

bool CmdSelectBySymmetry::Do(Veltrane::ChemDoc* doc)
{
    if (!doc) {
        SetErrorMessage("There is no document to work with");
        return false;
    }
    Veltrane::TreeRoot* root = doc->GetTreeRoot();
    if (!root) {
        SetErrorMessage("There are no objects to work with");
        return false;
    }
    // Create accepts any text and keeps a missing or unknown word as a type, so the message for it
    // has to come from here.
    if (selectionType_ == TypeNone) {
        SetErrorMessage("No selection type specified");
        return false;
    }
    if (selectionType_ != TypeOld && selectionType_ != TypeEquivalent) {
        SetErrorMessage("Selection type not recognized");
        return false;
    }
    // Gathered once: replicates selected on the way are not expanded themselves.
    bool result = false;
    for (Veltrane::Atom* atom : SelectedAtoms(root)) {
        Cell3d* cell = Veltrane::FindCellOf(atom);
        if (!cell) continue;
        if (selectionType_ == TypeEquivalent) {
            // Starting from the parent lets any selected copy lead to the same set. Two selected
            // atoms with one parent fetch that set twice, and an atom for which no parent is found
            // is skipped.
            atom = cell->GetSymmetryParent(atom);
            if (!atom) continue;
        }
        Veltrane::OrdCollection replicates;
        if (!cell->GetSymmetryReplicates(atom, replicates, true)) continue;
        for (int i = 0; i < replicates.GetSize(); ++i)
            if (auto* node = detail::ModelCast<Veltrane::TreeNode>(replicates.GetAt(i))) node->Select(false);
        // One atom with replicates makes the run succeed. When there is none, Do returns false
        // without setting a message.
        result = true;
    }
    return result;
}

CString CmdSelectBySymmetry::GetResultString(const char* separator) const
{
    return detail::ResultText(GetName(), {}, separator);
}

} // namespace Veltrane_Commands
