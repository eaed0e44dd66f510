#include "platform/model/molecules/TreeCopy.h"

#include <unordered_map>
#include <vector>

#include "platform/model/core/Object.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

namespace {

using Choice = OstrelDatabase::CopyAndMoveContext::ChoiceHelper;

void CopyNodeState(const TreeNode& from, TreeNode& to)
{
    to.SetLabel(from.GetLabel());
    to.SetID(from.GetID());
    to.CopyProperties(from);
    to.SetDisplayStyle(from.GetDisplayStyle());
    to.SetColor(from.GetColor());
    if (from.HasValidColorScheme()) to.SetColorSchemeWrapper(from.GetColorSchemeWrapper(), false);
    if (!from.IsVisible()) to.SetInvisible(false);
    if (from.IsVisibilityLocked()) to.LockVisibility(false);
    for (int i = 0; i < from.GetDeactivationCount(); ++i) to.Deactivate(false);
    if (from.IsExpanded()) to.ExpandNode(false);
    to.SetStateFlags(TreeNode::StateNoMonitorInput, (from.GetStateFlags() & TreeNode::StateNoMonitorInput) != 0);
}

// A new node of the same class as `from` (bonds excepted) under `parent`, or null when the
// class is not copied.
TreeNode* NewNodeLike(const TreeNode& from, TreeNode* parent)
{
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

} // namespace

TreeNode* CopySubtree(const TreeNode* node, uint16_t, const std::shared_ptr<Choice>& choice)
{
    if (!node || node->IsA(ClassTypes::TreeRoot) || node->IsA(ClassTypes::Bond)) return nullptr;
    if (choice && !choice->ChoosesAll() && !choice->Chooses(node->GetObjectId())) return nullptr;
    TreeNode* top = NewNodeLike(*node, nullptr);
    if (!top) return nullptr;
    CopyNodeState(*node, *top);

    // Nodes first (bonds need both ends), then the bonds whose ends were both copied.
    std::unordered_map<const TreeNode*, TreeNode*> copies{{node, top}};
    std::vector<const Bond*> bonds;
    std::vector<std::pair<const TreeNode*, TreeNode*>> stack{{node, top}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        for (const TreeNode* child : from->GetChildren()) {
            if (child->IsA(ClassTypes::Bond)) {
                bonds.push_back(static_cast<const Bond*>(child));
                continue;
            }
            TreeNode* copy = NewNodeLike(*child, to);
            if (!copy) continue;
            CopyNodeState(*child, *copy);
            copies.emplace(child, copy);
            stack.emplace_back(child, copy);
        }
    }
    std::vector<const TreeNode*> bondParents;
    for (const Bond* bond : bonds) {
        const auto a = copies.find(bond->GetAtom(0));
        const auto b = copies.find(bond->GetAtom(1));
        const auto parent = copies.find(bond->GetParent());
        if (a == copies.end() || b == copies.end() || parent == copies.end()) continue;
        auto* copy = new Bond(parent->second, static_cast<Bondable*>(a->second), static_cast<Bondable*>(b->second),
                              bond->GetBondType());
        copy->SetBondOrder(bond->GetBondOrder());
        copy->SetInRing(bond->IsInRing());
        copy->SetAromatic(bond->IsAromatic());
        CopyNodeState(*bond, *copy);
        copies.emplace(bond, copy);
        if (bondParents.empty() || bondParents.back() != bond->GetParent()) bondParents.push_back(bond->GetParent());
    }
    // Bonds were appended after their parents' other children: each such parent gets its
    // children back in the source's order, in one pass.
    std::vector<int> positions;
    for (const TreeNode* from : bondParents) {
        TreeNode* to = copies.at(from);
        positions.assign(size_t(to->GetNumChildren()), -1);
        int next = 0;
        for (const TreeNode* child : from->GetChildren()) {
            const auto copy = copies.find(child);
            if (copy == copies.end() || copy->second->GetParent() != to || positions[size_t(copy->second->GetIndex())] >= 0)
                continue;
            positions[size_t(copy->second->GetIndex())] = next++;
        }
        if (next == to->GetNumChildren()) to->ReorderChildren(positions);
    }
    return top;
}

TreeNode* CopyNodeAlone(const TreeNode& node, TreeNode* parent)
{
    if (node.IsA(ClassTypes::TreeRoot)) return nullptr;
    TreeNode* copy = NewNodeLike(node, parent);
    if (copy) CopyNodeState(node, *copy);
    return copy;
}

Bond* CopyBondBetween(const Bond& bond, TreeNode* parent, Bondable* first, Bondable* second)
{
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
