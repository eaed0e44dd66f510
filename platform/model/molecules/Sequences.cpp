/*
 * Derives residue counts, group lookups and group upkeep from the model tree at the time of the
 * call, so no count or lookup is cached here. Both sequence classes share one counting helper and
 * differ just in the chain and residue types they pass. The one piece of state kept between calls
 * is the counter that numbers new molecules.
 */
#include "platform/model/molecules/Sequences.h"

#include <algorithm>

#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// Climbs from the sequence to its nearest enclosing molecule, then counts direct children of
// matching chains; a sequence outside a molecule gives 0.
int CountResiduesOfChains(const TreeNode* sequence, uint16_t chainType, uint16_t residueType)
{
    const TreeNode* molecule = sequence->GetParent();
    while (molecule && !molecule->IsA(ClassTypes::Molecule)) molecule = molecule->GetParent();
    if (!molecule) return 0;
    int count = 0;
    for (const TreeNode* chain : Descendants<Chain>(molecule))
        if (chain->IsA(chainType))
            for (const TreeNode* child : chain->GetChildren()) count += child->IsA(residueType);
    return count;
}

} // namespace

int ProteinSequence::GetNumberOfResidues() const
{
    return CountResiduesOfChains(this, ClassTypes::AminoAcidChain, ClassTypes::AminoAcid);
}

int DNASequence::GetNumberOfResidues() const
{
    return CountResiduesOfChains(this, ClassTypes::NucleicAcidChain, ClassTypes::NucleicAcid);
}

namespace NamedCollections {

const char* const ProteinGroupsLabel = "Protein Groups";

bool IsStandardGroup(const CString& label)
{
    static const char* const kStandard[] = {"Backbone", "Side Chains", "Hetatm", "Water", "Ligand", "Protein"};
    return std::any_of(std::begin(kStandard), std::end(kStandard), [&](const char* s) { return label == s; });
}

// Looks at direct children only and returns the first match, so an assembly nested deeper is not
// found.
GeneralAssembly* FindProteinGroupAssembly(Molecule* molecule, bool create)
{
    if (!molecule) return nullptr;
    for (TreeNode* child : molecule->GetChildren())
        if (child->IsA(ClassTypes::GeneralAssembly) && child->GetLabel() == ProteinGroupsLabel)
            return static_cast<GeneralAssembly*>(child);
    return create ? new GeneralAssembly(molecule, ProteinGroupsLabel) : nullptr;
}

void Update(Object* object, bool removeEmpty)
{
    auto* top = ModelCast<TreeNode>(object);
    if (!top) return;
    std::vector<NamedCollection*> groups;
    if (top->IsA(ClassTypes::NamedCollection)) groups.push_back(static_cast<NamedCollection*>(top));
    for (NamedCollection* group : Descendants<NamedCollection>(top)) groups.push_back(group);
    std::vector<TreeNode*> emptied;
    for (NamedCollection* group : groups) {
        OrdCollection kept;
        group->GetMembers(kept);
        // A size difference means some held references no longer resolve; groups without stale
        // references are left untouched.
        if (kept.GetSize() != group->GetNumMembersHeld()) {
            group->RemoveAll();
            group->Add(kept);
        }
        // Deletion waits until the loop ends, since `groups` still holds these pointers. The
        // object passed in is kept even when empty.
        if (removeEmpty && kept.IsEmpty() && group != top) emptied.push_back(group);
    }
    TreeNode::DeleteSubtrees(emptied);
}

} // namespace NamedCollections

Molecule* CreateMoleculeWithOriginalObjectKey(TreeNode* root, unsigned& key)
{
    static unsigned nextKey = 1;
    if (!root) return nullptr;
    // With the counter at 1, a key of 0xFFFFFFFF becomes 1 and gives "Molecule 1"; passing that 1
    // again repeats the label without advancing the counter.
    if (key == 0xFFFFFFFF) key = nextKey++;
    auto* molecule = new Molecule(root);
    CString label;
    label.Format("Molecule %u", key);
    molecule->SetLabel(label);
    return molecule;
}

} // namespace Veltrane
