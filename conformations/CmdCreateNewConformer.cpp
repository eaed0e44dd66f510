/*
 * Creates, copies, applies and converts conformers, and refreshes them after chemistry changes.
 * Most commands follow one path: they resolve an object stored in the command against the tree,
 * fall back to what is applicable or selected, and hand the work to a conformer model or a helper.
 * The stored object thus wins over the selection. Conversion also uses a map shared by the whole
 * module, so its runs must not overlap. A command returns false when it finds no usable input or
 * the model yields no result.
 */
#include "conformations/CmdCreateNewConformer.h"

#include <map>

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::BaseCollection;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Conformation;
using Veltrane::Conformer;
using Veltrane::ConformerModel;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;

namespace {

// The conformations one conversion run has converted (kept for the library's lifetime,
// emptied at the start of every run).
std::map<const Conformation*, const Conformation*> convertedConformations;

// Adds the atoms and bonds of a list of more than one object; true when both then hold one.
bool CollectAtomsAndBonds(const BaseCollection& objects, BaseCollection& atoms, BaseCollection& bonds)
{
    // Fewer than two objects cannot hold both an atom and a bond. Null entries and other types are
    // skipped below.
    if (objects.GetSize() <= 1) return false;
    for (int i = 0, n = objects.GetSize(); i < n; ++i) {
        Object* o = objects.GetAt(i);
        if (!o) continue;
        if (o->IsA(Types::Atom)) atoms.Add(o);
        else if (o->IsA(Types::Bond)) bonds.Add(o);
    }
    return atoms.GetSize() >= 1 && bonds.GetSize() >= 1;
}

// The stored conformer, else the only applicable one.
Conformer* TargetConformer(const TreeRoot* root, const OIV& stored)
{
    if (!root) return nullptr;
    // The stored reference is looked up in the present tree, so an object that can no longer be
    // found leads to the fallback.
    if (auto* c = detail::ModelCast<Conformer>(stored.GetObjectA(root, Types::Conformer))) return c;
    OrdCollection applicable;
    root->GetApplicableObjects(applicable, Types::Conformer, false);
    // Two or more applicable conformers give null, as nothing tells which one is meant.
    return applicable.GetSize() == 1 ? detail::ModelCast<Conformer>(applicable.GetAt(0)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- CmdCreateNewConformer

IMPLEMENT_DYNAMIC(CmdCreateNewConformer, Command)

CmdCreateNewConformer::~CmdCreateNewConformer() = default;

// This command cannot be made from text; callers get null.
Command* CmdCreateNewConformer::Create(const char*) { return nullptr; }

bool CmdCreateNewConformer::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Types::Atom, 0) && root->CheckTypeSelected(Types::Bond, 0);
}

bool CmdCreateNewConformer::GetSavedObjects(const TreeRoot* root, BaseCollection& atoms, BaseCollection& bonds)
{
    OrdCollection objects;
    saved_.GetObjects(root, objects);
    return CollectAtomsAndBonds(objects, atoms, bonds);
}

bool CmdCreateNewConformer::GetSelectedObjects(const TreeRoot* root, BaseCollection& atoms, BaseCollection& bonds)
{
    OrdCollection objects;
    // The root is used unchecked; Do has already ruled out null.
    root->GetApplicableObjects(objects, false);
    return CollectAtomsAndBonds(objects, atoms, bonds);
}

bool CmdCreateNewConformer::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms, bonds;
    // The selection is read only when the saved objects do not give at least one atom and one
    // bond.
    if (!GetSavedObjects(root, atoms, bonds) && !GetSelectedObjects(root, atoms, bonds)) return false;
    // The model lies under the atoms' molecule (their common ancestor, or the molecule above it).
    Object* ancestor = atoms.FindCommonAncestor();
    Veltrane::Molecule* molecule = nullptr;
    // The walk starts at the ancestor itself, so a molecule that is the common ancestor is found
    // at once. Without an ancestor the loop does not run and the command fails before anything is
    // created.
    for (Object* o = ancestor; o && !molecule; o = o->GetParent()) molecule = detail::ModelCast<Veltrane::Molecule>(o);
    if (!molecule) return false;
    auto* model = new ConformerModel(molecule, atoms, bonds);
    // A model without atoms is not asked for a conformer and counts as a failure.
    Conformer* conformer = model->GetNumAtoms() > 0 ? model->CreateNewConformer() : nullptr;
    if (!conformer) {
        // The model was already made under the molecule, so it is removed again; otherwise a
        // failed command would leave an empty model in the tree.
        TreeNode::DeleteSubtrees({model});
        return false;
    }
    conformer->SetParent(model);
    return true;
}

// ---------------------------------------------------------------- CmdCreateConformerCopy

IMPLEMENT_DYNAMIC(CmdCreateConformerCopy, Command)

CmdCreateConformerCopy::CmdCreateConformerCopy(const Conformer& conformer) : conformer_(&conformer) {}
CmdCreateConformerCopy::~CmdCreateConformerCopy() = default;

Command* CmdCreateConformerCopy::Create(const char*) { return nullptr; }

bool CmdCreateConformerCopy::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Types::Conformer, 0);
}

bool CmdCreateConformerCopy::Do(ChemDoc* doc)
{
    // A conformer passed to the constructor is preferred, so the copy does not depend on the
    // selection while that conformer exists.
    Conformer* target = TargetConformer(detail::RootOf(doc), conformer_);
    return target && CreateConformerCopy(*target);
}

bool CmdCreateConformerCopy::CreateConformerCopy(const Conformer& conformer)
{
    ConformerModel* model = ConformerModel::GetConformerModel(&conformer);
    if (!model) return false;
    Conformer* copy = model->CreateConformerCopy(&conformer);
    if (!copy) return false;
    // The copy becomes a sibling of its source.
    copy->SetParent(conformer.GetParent());
    return true;
}

// ---------------------------------------------------------------- CmdSwapConformer

IMPLEMENT_DYNAMIC(CmdSwapConformer, Command)

CmdSwapConformer::~CmdSwapConformer() = default;

Command* CmdSwapConformer::Create(const char*) { return new CmdSwapConformer(); }

bool CmdSwapConformer::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // Exactly one conformer must be selected, whereas copying above sets no such upper limit.
    return root && root->CheckTypeSelected(Types::Conformer, 1, 1, 0);
}

bool CmdSwapConformer::Do(ChemDoc* doc)
{
    Conformer* target = TargetConformer(detail::RootOf(doc), conformer_);
    // A missing target and a target without a model both end as null and are handled by the one
    // test below.
    ConformerModel* model = target ? target->GetConformerModel() : nullptr;
    if (!model) return false;
    model->ApplyConformerToReference(target);
    return true;
}

// ---------------------------------------------------------------- CmdConvertConformationModel

CmdConvertConformationModel::CmdConvertConformationModel(const Conformation& conformation) : conformation_(&conformation) {}
CmdConvertConformationModel::~CmdConvertConformationModel() = default;

Command* CmdConvertConformationModel::Create(const char*) { return new CmdConvertConformationModel(); }

bool CmdConvertConformationModel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeSelected(Types::Conformation, 0);
}

int CmdConvertConformationModel::ConvertConformations(const BaseCollection& conformations)
{
    // Entries are bare pointers from the last run. If a conformation was deleted and a new one got
    // its address, a stale entry would make the new one be skipped.
    convertedConformations.clear();
    // Works on a copy, so the filter does not shorten the caller's collection.
    OrdCollection kept(conformations);
    kept.ApplyFilter(Types::Conformation, BaseCollection::KeepPassing);
    Veltrane::ConformerHelper helper;
    int converted = 0;
    for (Object* o : kept) {
        auto* conformation = detail::ModelCast<Conformation>(o);
        // The insertion fails for a conformation already in the map, so one that is listed twice
        // is converted once.
        if (!conformation || !convertedConformations.emplace(conformation, conformation).second) continue;
        converted += helper.ConvertConformationModel(conformation, true);
    }
    return converted;
}

bool CmdConvertConformationModel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (Object* stored = conformation_.GetObjectA(root, Types::Conformation)) {
        OrdCollection one;
        one.Add(stored);
        // The count is ignored here and below: Do returns true once there was something to
        // convert, even if the result is 0.
        ConvertConformations(one);
        return true;
    }
    OrdCollection selected;
    root->GetSelectionSet(selected, Types::Conformation, 0, true);
    if (selected.IsEmpty()) return false;
    ConvertConformations(selected);
    return true;
}

// ---------------------------------------------------------------- CmdUpdateConformerChemistry

IMPLEMENT_DYNAMIC(CmdUpdateConformerChemistry, Command)

CmdUpdateConformerChemistry::CmdUpdateConformerChemistry(const BaseCollection& bonds, const BaseCollection& conformerAtoms)
    : bonds_(bonds), conformerAtoms_(conformerAtoms)
{
}

CmdUpdateConformerChemistry::~CmdUpdateConformerChemistry() = default;

bool CmdUpdateConformerChemistry::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection bonds, atoms;
    bonds_.GetObjects(root, bonds);
    bonds.ApplyFilter(Types::Bond, BaseCollection::KeepPassing);
    // Each result is kept in its own variable so that both updates run; joining the calls with ||
    // would skip the hydrogens whenever the chemistry was updated.
    const bool chemistry = UpdateConformerChemistry(bonds);
    // Looked up only after the chemistry update, so the list reflects the tree as that step left
    // it.
    conformerAtoms_.GetObjects(root, atoms);
    atoms.ApplyFilter(Types::ConformerAtom, BaseCollection::KeepPassing);
    const bool hydrogens = UpdateConformerHydrogens(atoms);
    return chemistry || hydrogens;
}

bool CmdUpdateConformerChemistry::UpdateConformerChemistry(const BaseCollection& bonds)
{
    Veltrane::OIDArray ids;
    // Ids are collected instead of pointers because updating one conformer may change the tree.
    // Each bond is looked up again at its turn, and one that is gone is skipped.
    bonds.GetObjectIds(ids);
    Veltrane::ConformerHelper helper;
    bool updated = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        auto* bond = detail::ModelCast<Veltrane::Bond>(Veltrane::Base::GetObjectA(ids.GetAt(i)));
        if (!bond) continue;
        Conformer* conformer = nullptr;
        if (!helper.FindFragmentConformer(bond, conformer)) continue;
        ConformerModel* model = helper.GetConformerModel(conformer);
        if (!model) continue;
        // New sets for each bond, so that atoms and bonds of one fragment do not carry over into
        // the next.
        Veltrane::SetCollection fragmentAtoms(47, 50), fragmentBonds(47, 50);
        if (helper.GetConformerFragment(bond, fragmentAtoms, fragmentBonds)) {
            model->UpdateChemistry(conformer, fragmentAtoms, fragmentBonds);
            // One updated fragment is enough for a true result; bonds without a conformer, model
            // or fragment are passed over and do not stop the loop.
            updated = true;
        }
    }
    return updated;
}

bool CmdUpdateConformerChemistry::UpdateConformerHydrogens(const BaseCollection& conformerAtoms)
{
    OrdCollection atoms(conformerAtoms);
    // Filters again although Do has done so, because this method deletes what is left and must not
    // remove other types when called with a mixed list.
    atoms.ApplyFilter(Types::ConformerAtom, BaseCollection::KeepPassing);
    // Taken before the deletion, so the result does not depend on what DeleteObjects leaves in the
    // list.
    const bool any = !atoms.IsEmpty();
    atoms.DeleteObjects();
    return any;
}

} // namespace Veltrane_Commands
