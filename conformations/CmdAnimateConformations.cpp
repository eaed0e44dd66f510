/*
 * Builds animation objects in the document tree from data already there. One command turns the
 * stored conformations of the first applicable molecule into frames, taking either offline ids or
 * conformations in the tree, as a global switch decides. The other plays several applicable
 * molecules in turn. Both check their input before creating anything, so a false result leaves no
 * animation behind, and both place frames from the tree under their nearest shared node.
 */
#include "conformations/CmdAnimateConformations.h"

#include "framework/detail/CommandSupport.h"
#include "platform/common/Switches.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Conformation;
using Veltrane::Molecule;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;

namespace {

constexpr int kAnyNumber = 0x7FFFFFFF;

// The first applicable molecule: the first applicable object of the Molecule type, when it is
// a molecule.
Molecule* FirstApplicableMolecule(const TreeRoot* root)
{
    if (!root) return nullptr;
    OrdCollection applicable;
    root->GetApplicableObjects(applicable, Types::Molecule, false);
    return applicable.IsEmpty() ? nullptr : detail::ModelCast<Molecule>(applicable.GetAt(0));
}

TreeNode* ParentOf(const OrdCollection& members, TreeRoot* root)
{
    // The cast gives null when the frames share no ancestor or when it is not a tree node; the
    // root then serves as parent.
    auto* ancestor = detail::ModelCast<TreeNode>(members.FindCommonAncestor());
    return ancestor ? ancestor : root;
}

} // namespace

// ---------------------------------------------------------------- CmdAnimateConformations

CmdAnimateConformations::~CmdAnimateConformations() = default;

// There is no state to carry over, so a new command is a full copy.
Command* CmdAnimateConformations::Copy() const { return new CmdAnimateConformations(); }

bool CmdAnimateConformations::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckTypeApplicable(Types::Molecule, 1, kAnyNumber, 0)) return false;
    const Molecule* molecule = FirstApplicableMolecule(root);
    if (!molecule) return false;
    // A wider test than the one in Do: a conformation below the molecule is enough here, while Do
    // also needs one whose reference is that molecule. Do can therefore still return false after
    // this returned true.
    return molecule->HasDescendent(Types::Conformation) || Veltrane::CheckForOfflineObjects(molecule->GetObjectId());
}

Conformation* CmdAnimateConformations::FindReferencedConformation(const TreeRoot* root, const Object* object) const
{
    if (!root) return nullptr;
    for (Conformation* c : detail::Descendants<Conformation>(root))
        if (c->GetReference() == object) return c;
    return nullptr;
}

bool CmdAnimateConformations::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    Molecule* molecule = FirstApplicableMolecule(root);
    if (!molecule) return false;
    if (Common::UseOfflineConformation()) {
        Common::StdVector<Ostrel::ObjectId> ids;
        // A count of zero ends the command before an animation without frames is made.
        if (Veltrane::GetOfflineableIds(molecule->GetObjectId(), ids, Types::Conformation) == 0) return false;
        new Veltrane::ConformationAnimation(molecule, ids);
        return true;
    }
    Conformation* conformation = FindReferencedConformation(root, molecule);
    if (!conformation) return false;
    OrdCollection frames;
    // The frames come from the list of the conformation found, not from a second walk of the tree.
    conformation->GetConformationList(frames);
    if (frames.IsEmpty()) return false;
    auto* animation = new Veltrane::ConformationAnimation(ParentOf(frames, root), frames);
    animation->ActivateFirstFrame();
    return true;
}

// ---------------------------------------------------------------- CmdCreateAnimation

CmdCreateAnimation::~CmdCreateAnimation() = default;

Command* CmdCreateAnimation::Create(const char*) { return new CmdCreateAnimation(); }

Command* CmdCreateAnimation::Copy() const { return new CmdCreateAnimation(); }

bool CmdCreateAnimation::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Types::Molecule, 2, kAnyNumber, 0);
}

bool CmdCreateAnimation::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection applicable;
    root->GetApplicableObjects(applicable, Types::Molecule, false);
    if (applicable.GetSize() < 2) return false;
    OrdCollection kept;
    for (Object* o : applicable)
        if (auto* node = detail::ModelCast<TreeNode>(o); node && !node->HasAncestor(Types::QueryOp)) kept.Add(node);
    // Counted again because the filter may have dropped some: of three applicable molecules with
    // two inside a query, one is kept and no animation is made.
    if (kept.GetSize() < 2) return false;
    new Veltrane::Animation(ParentOf(kept, root), kept);
    return true;
}

} // namespace Veltrane_Commands
