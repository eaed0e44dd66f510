/*
 * Exports by searching, stripping and writing a throwaway copy, in that order. The search has to
 * run on the copy, because the pruning then deletes what surrounds the molecule it returned. A
 * text that is not empty is looked up through Find both in the suitability check and in the
 * export, so the two pick by the same rule; an empty property name turns that rule into a label
 * search.
 */
#include "exchange/CmdExportMolecule.h"

#include <climits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Filters.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/TreeCopy.h"

namespace Veltrane_Commands {

using detail::ModelCast;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Object;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

// The archive is borrowed: it must stay open until Do has run, and nothing here closes or deletes
// it.
CmdExportMolecule::CmdExportMolecule(const Veltrane::MoleculeIO& writer, const CString& label,
                                     const CString& fileType, CArchive* archive)
    : archive_(archive), fileType_(fileType), labelOrValue_(label), writer_(writer)
{
}

CmdExportMolecule::CmdExportMolecule(const Veltrane::MoleculeIO& writer, const CString& propertyName,
                                     const CString& propertyValue, const CString& fileType, CArchive* archive)
    : archive_(archive), fileType_(fileType), propertyName_(propertyName), labelOrValue_(propertyValue),
      writer_(writer)
{
}

CmdExportMolecule::~CmdExportMolecule() = default;

// Copies take nothing from their source.
CmdExportMolecule::CmdExportMolecule(const CmdExportMolecule&) : Command() {}

CmdExportMolecule& CmdExportMolecule::operator=(const CmdExportMolecule&) { return *this; }

Command* CmdExportMolecule::Copy() const { return new CmdExportMolecule(*this); }

CString CmdExportMolecule::GetName() const { return "Export Molecule"; }

Molecule* CmdExportMolecule::FindMolecule(const TreeRoot* root, const CString& propertyName,
                                          const CString& propertyValue) const
{
    if (!root) return nullptr;
    const Veltrane::FilterType molecules({Molecule::classType});
    const Veltrane::FilterProperty property(propertyName, propertyValue, Veltrane::Filter::Pass);
    Veltrane::DescendentIterator it(root, Veltrane::FilterExpression(molecules, property));
    return ModelCast<Molecule>(it.GetNext());
}

Molecule* CmdExportMolecule::FindMolecule(const TreeRoot* root, const CString& label) const
{
    if (!root) return nullptr;
    const Veltrane::FilterType molecules({Molecule::classType});
    const Veltrane::FilterLabel byLabel(label, Veltrane::Filter::Pass);
    Veltrane::DescendentIterator it(root, Veltrane::FilterExpression(molecules, byLabel));
    return ModelCast<Molecule>(it.GetNext());
}

Molecule* CmdExportMolecule::Find(const TreeRoot* root) const
{
    return propertyName_.IsEmpty() ? FindMolecule(root, labelOrValue_) : FindMolecule(root, propertyName_, labelOrValue_);
}

bool CmdExportMolecule::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // With no text to match, at least one molecule in the tree is enough.
    if (labelOrValue_.IsEmpty()) return root->CheckTypeExists(Molecule::classType, 1, INT_MAX);
    return Find(root) != nullptr;
}

void CmdExportMolecule::PruneMoleculeTree(TreeRoot* root, Molecule* molecule)
{
    if (!root || !molecule) return;
    const Veltrane::FilterType cells({Veltrane::Cell3d::classType});
    // The cell is an ancestor of the molecule, so it survives the pruning, with its symmetry map
    // switched off.
    if (auto* cell = ModelCast<Veltrane::Cell3d>(molecule->FindAncestor(cells))) cell->EnableSymmetryMap(false);
    // The ancestor path from the molecule's parent up to the root.
    std::vector<const Object*> path;
    std::unordered_set<const Object*> onPath;
    Veltrane::AncestorIterator ancestors(molecule);
    while (Object* ancestor = ancestors.GetNext()) {
        path.push_back(ancestor);
        onPath.insert(ancestor);
        // Nothing above the given root may be touched.
        if (ancestor == root) break;
    }
    // The molecule joins the set but not the path, so it is spared and its own children are not
    // listed. With A and B under the root, and M and N under B, exporting M gives the path B, root
    // and dooms A and N.
    onPath.insert(molecule);
    // Ids first, so that deleting one object does not disturb the walks.
    std::vector<uint32_t> doomed;
    for (auto level = path.rbegin(); level != path.rend(); ++level) {
        Veltrane::ChildIterator children(*level);
        while (Object* child = children.GetNext())
            if (!onPath.count(child)) doomed.push_back(child->GetOID());
    }
    // Each id is looked up again just before its deletion, so one that no longer leads to a tree
    // node is skipped instead of deleted twice.
    for (uint32_t id : doomed)
        if (auto* node = ModelCast<TreeNode>(Veltrane::Base::GetObjectA(id))) delete node;
}

bool CmdExportMolecule::Do(ChemDoc* doc)
{
    // Clears the message of an earlier run, so that the refusals below leave none.
    SetErrorMessage(CString());
    if (!archive_ || !doc) return false;
    // Owned here, so the copy is freed on every way out, a failed write included.
    std::unique_ptr<ChemDoc> copy(doc->CreateCheckpoint(0xFFFF, 2, nullptr));
    if (!copy || !copy->GetTreeRoot()) return false;
    Molecule* molecule = Find(copy->GetTreeRoot());
    if (!molecule) return false;
    PruneMoleculeTree(copy->GetTreeRoot(), molecule);
    if (writer_.ExportMol(copy.get(), *archive_, fileType_, nullptr)) return true;
    SetErrorMessage(writer_.GetErrorMessage());
    return false;
}

} // namespace Veltrane_Commands
