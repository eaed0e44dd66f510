/*
 * Copies parts of the model along two routes. CopySubtree takes a node with what hangs below it:
 * CopyForest writes it to bytes in memory, reads those back as new nodes, then walks originals and
 * copies in the same order to hand over the colour schemes. CopyNodeAlone and CopyBondBetween use
 * no bytes; they make one object of the same class and set its fields one by one. A result made
 * without a parent belongs to the caller.
 */
#include "platform/model/molecules/TreeCopy.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/database/NodeArchive.h"
#include "platform/model/core/Object.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

namespace {

using Choice = OstrelDatabase::CopyAndMoveContext::ChoiceHelper;
using OstrelDatabase::NodeArchive;

// Single nodes copied without the stored form (CopyNodeAlone, CopyBondBetween: the cell builders
// copy a unit node by node).
void CopyNodeState(const TreeNode& from, TreeNode& to)
{
    // Visibility, lock, activation and expansion are only switched one way below, so `to` has to
    // be a freshly made node: a visible source does not make a hidden target visible again.
    to.SetLabel(from.GetLabel());
    to.SetID(from.GetID());
    to.CopyProperties(from);
    to.SetDisplayStyle(from.GetDisplayStyle());
    to.SetColor(from.GetColor());
    if (from.HasValidColorScheme()) to.SetColorSchemeWrapper(from.GetColorSchemeWrapper(), false);
    if (!from.IsVisible()) to.SetInvisible(false);
    if (from.IsVisibilityLocked()) to.LockVisibility(false);
    // Deactivation is counted, not a yes or no: a source deactivated twice needs two calls here
    // for the copy to reach the same count.
    for (int i = 0; i < from.GetDeactivationCount(); ++i) to.Deactivate(false);
    if (from.IsExpanded()) to.ExpandNode(false);
    to.SetStateFlags(TreeNode::StateNoMonitorInput, (from.GetStateFlags() & TreeNode::StateNoMonitorInput) != 0);
}

// A new node of the same class as `from` (bonds excepted) under `parent`, or null when the
// class is not copied.
TreeNode* NewNodeLike(const TreeNode& from, TreeNode* parent)
{
    // The exact class type decides, not IsA, so a class with a type of its own that is not listed
    // gives null. The same test is what makes the static_casts below valid.
    switch (from.GetClassType()) {
    case ClassTypes::TreeNode: return new TreeNode(parent);
    case ClassTypes::Molecule: {
        auto* m = new Molecule(parent);
        m->SetAutoCalculateCharges(static_cast<const Molecule&>(from).GetAutoCalculateCharges());
        return m;
    }
    case ClassTypes::Chain: return new Chain(parent);
    case ClassTypes::AminoAcidChain: return new AminoAcidChain(parent);
    case ClassTypes::NucleicAcidChain: return new NucleicAcidChain(parent);
    case ClassTypes::SubUnit: return new SubUnit(parent);
    case ClassTypes::Residue:
    case ClassTypes::AminoAcid:
    case ClassTypes::NucleicAcid: {
        Residue* r = from.GetClassType() == ClassTypes::AminoAcid     ? new AminoAcid(parent)
                     : from.GetClassType() == ClassTypes::NucleicAcid ? static_cast<Residue*>(new NucleicAcid(parent))
                                                                      : new Residue(parent);
        const auto& src = static_cast<const Residue&>(from);
        r->SetResidueNumber(src.GetResidueNumber());
        r->SetInsertionCode(src.GetInsertionCode());
        return r;
    }
    case ClassTypes::Atom:
    case ClassTypes::Atom3d: {
        const auto& src = static_cast<const Atom&>(from);
        Atom* a = from.GetClassType() == ClassTypes::Atom3d ? new Atom3d(parent, src.GetAtomicNumber())
                                                            : new Atom(parent, src.GetAtomicNumber());
        // CopyNodeState knows only what every TreeNode has, so data held by atoms alone must be
        // carried over here; a new atom field needs a line in this block.
        a->SetXYZ(src.GetXYZ());
        a->SetFormalCharge(src.GetFormalCharge());
        a->SetPartialCharge(src.GetPartialCharge());
        a->SetHybridization(src.GetHybridization());
        a->SetCPKScale(src.GetCPKScale());
        a->SetBallSize(src.GetBallSize());
        a->SetStickRadius(src.GetStickRadius());
        a->SetInRing(src.IsInRing());
        a->SetAromatic(src.IsAromatic());
        return a;
    }
    default: return nullptr;
    }
}


// The nodes a copy of `tops` holds, in tree order: subtrees topped by a class the stored form
// does not keep are left out, as the writer leaves them out.
std::vector<const TreeNode*> KeptNodes(const std::vector<const TreeNode*>& tops)
{
    // Both the tops and the children are pushed in reverse so that the first is popped first. Tops
    // A and B, with A holding a1 and a2, come out as A, a1, a2, B.
    std::vector<const TreeNode*> kept, stack(tops.rbegin(), tops.rend());
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        // Skipping before the children are pushed drops the whole subtree, not just this node.
        if (!NodeArchive::IsKeptClass(node->GetClassType())) continue;
        kept.push_back(node);
        const ChildList& children = node->GetChildren();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return kept;
}

// Copies of `tops` through the stored form, with the colour schemes the form does not keep.
bool CopyForest(const std::vector<const TreeNode*>& tops, bool keepSelection,
                std::vector<std::unique_ptr<TreeNode>>& copies)
{
    NodeArchive::WriteOptions write;
    write.skipUnkept = true;
    write.keepSelection = keepSelection;
    std::string bytes;
    if (!NodeArchive::Write(tops, bytes, write)) return false;
    size_t pos = 0;
    CString error;
    if (!NodeArchive::Read(bytes, pos, copies, NodeArchive::ReadOptions{}, error)) return false;
    std::vector<const TreeNode*> madeTops;
    for (const auto& copy : copies) madeTops.push_back(copy.get());
    // Originals and copies are paired by position alone. That works because both lists are
    // filtered and ordered by the same walk; with unequal lengths the copies are still returned,
    // but without schemes.
    const std::vector<const TreeNode*> from = KeptNodes(tops), to = KeptNodes(madeTops);
    if (from.size() != to.size()) return true;
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i]->HasValidColorScheme())
            const_cast<TreeNode*>(to[i])->SetColorSchemeWrapper(from[i]->GetColorSchemeWrapper(), false);
    return true;
}

} // namespace

TreeNode* CopySubtree(const TreeNode* node, uint16_t, const std::shared_ptr<Choice>& choice)
{
    if (!node || node->IsA(ClassTypes::Bond)) return nullptr;
    // The choice is tested on the top node only. A chosen node brings its whole subtree, and an
    // unchosen one gives null even if something below it is chosen.
    if (choice && !choice->ChoosesAll() && !choice->Chooses(node->GetObjectId())) return nullptr;
    const bool keepSelection = choice && choice->KeepsSelection();
    std::vector<std::unique_ptr<TreeNode>> copies;
    if (node->IsA(ClassTypes::TreeRoot)) {
        // A whole tree: a plain node holding copies of the root's children.
        const std::vector<const TreeNode*> tops(node->GetChildren().begin(), node->GetChildren().end());
        if (!CopyForest(tops, keepSelection, copies)) return nullptr;
        auto* holder = new TreeNode(nullptr);
        // The unique_ptr lets go before the holder becomes the parent; otherwise the node would be
        // deleted when `copies` goes out of scope.
        for (auto& copy : copies) copy.release()->SetParent(holder);
        return holder;
    }
    // The class is checked first because the writer is told to skip classes it does not keep,
    // which would leave no copy to return.
    if (!NodeArchive::IsKeptClass(node->GetClassType()) || !CopyForest({node}, keepSelection, copies) ||
        copies.size() != 1)
        return nullptr;
    return copies.front().release();
}

TreeNode* CopyNodeAlone(const TreeNode& node, TreeNode* parent)
{
    // A root is refused here, while CopySubtree turns it into a plain holder node.
    if (node.IsA(ClassTypes::TreeRoot)) return nullptr;
    TreeNode* copy = NewNodeLike(node, parent);
    if (copy) CopyNodeState(node, *copy);
    return copy;
}

Bond* CopyBondBetween(const Bond& bond, TreeNode* parent, Bondable* first, Bondable* second)
{
    // Bonds are not made by NewNodeLike because they need their two ends. The caller passes these,
    // so the new bond can join copied atoms rather than the ones `bond` joins.
    auto* copy = new Bond(parent, first, second, bond.GetBondType());
    copy->SetBondOrder(bond.GetBondOrder());
    copy->SetInRing(bond.IsInRing());
    copy->SetAromatic(bond.IsAromatic());
    CopyNodeState(bond, *copy);
    return copy;
}

TreeNode* Object::TreeCopy(uint16_t modelId, const std::shared_ptr<Choice>& choice) const
{
    return CopySubtree(ModelCast<TreeNode>(this), modelId, choice);
}

} // namespace Veltrane
