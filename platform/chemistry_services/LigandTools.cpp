/*
 * Finds the ligands of a molecule and keeps each as a marked collection among the molecule's
 * children. Residues that are neither amino nor nucleic acids are joined across bonds by
 * union-find, and each joined set that is small enough becomes a group. The mark, not the label,
 * is how the removal, query and selection functions recognise a group later, so other named
 * collections are left alone. Selection steps through the groups of a whole tree, using the
 * current selection as its only memory.
 */
#include "platform/chemistry_services/LigandTools.h"

#include <numeric>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

const char* const LigandTools::GroupProperty = "Ligand Group";

namespace {

bool IsLigandGroup(const Object* o)
{
    bool marked = false;
    return o->IsA(NamedCollection::classType) && o->GetProperty(LigandTools::GroupProperty, marked) && marked;
}

bool IsWater(const Residue* residue)
{
    for (const char* water : {"HOH", "WAT", "DOD", "H2O"})
        if (residue->GetLabel().CompareNoCase(water) == 0) return true;
    return false;
}

std::vector<NamedCollection*> GroupsOf(const TreeNode* molecule)
{
    std::vector<NamedCollection*> groups;
    ChildIterator it(molecule, NamedCollection::classType);
    while (Object* o = it.GetNext())
        if (IsLigandGroup(o)) groups.push_back(static_cast<NamedCollection*>(o));
    return groups;
}

// Follows parents to the root, halving the path on the way: with parents {0,0,1,2}, Find of 3
// relinks 3 to 1, moves there and ends at 0.
int Find(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

} // namespace

int LigandTools::CreateLigandGroups(Molecule* molecule, unsigned maxAtoms, bool skipWater, bool skipIons)
{
    if (!molecule) return 0;
    // Old groups go first, so that a repeated call replaces them instead of adding a second set.
    RemoveLigandGroups(molecule);
    // Candidate residues and their atoms.
    std::vector<Residue*> residues;
    std::vector<std::vector<Atom*>> atoms;
    std::unordered_map<const Atom*, int> residueOf;
    for (Residue* residue : Descendants<Residue>(molecule)) {
        if (residue->IsA(AminoAcid::classType) || residue->IsA(NucleicAcid::classType)) continue;
        if (skipWater && IsWater(residue)) continue;
        std::vector<Atom*> own;
        for (Atom* atom : Descendants<Atom>(residue)) own.push_back(atom);
        // An ion is taken to be any residue of a single atom, so a water stored as a lone oxygen
        // is dropped here too, even with skipWater off.
        if (own.empty() || (skipIons && own.size() == 1)) continue;
        for (const Atom* atom : own) residueOf[atom] = int(residues.size());
        residues.push_back(residue);
        atoms.push_back(std::move(own));
    }
    // Residues linked by bonds form one ligand.
    std::vector<int> parent(residues.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t r = 0; r < residues.size(); ++r)
        for (const Atom* atom : atoms[r])
            for (const Bond* bond : atom->GetBonds()) {
                // Only candidate residues are in the map, so a bond to a protein joins nothing:
                // two ligands attached to the same amino acid stay separate.
                auto it = residueOf.find(ModelCast<Atom>(bond->GetOther(atom)));
                if (it != residueOf.end()) parent[size_t(Find(parent, int(r)))] = Find(parent, it->second);
            }
    std::vector<int> order;                   // ligand roots in order of their first residue
    std::unordered_map<int, size_t> count;
    for (size_t r = 0; r < residues.size(); ++r) {
        const int root = Find(parent, int(r));
        if (!count.count(root)) order.push_back(root);
        count[root] += atoms[r].size();
    }
    int made = 0;
    for (int root : order) {
        // The limit applies to the joined ligand, not to single residues, and a ligand left out
        // uses up no number: sizes 20, 500 and 30 with a limit of 100 give Ligand 1 and Ligand 2.
        if (count[root] > maxAtoms) continue;
        CString label;
        label.Format("Ligand %d", made + 1);
        auto* group = new NamedCollection(molecule, label);
        group->SetProperty(GroupProperty, true);
        for (size_t r = 0; r < residues.size(); ++r)
            if (Find(parent, int(r)) == root) group->Add(residues[r]);
        ++made;
    }
    return made;
}

int LigandTools::RemoveLigandGroups(Molecule* molecule)
{
    if (!molecule) return 0;
    // The list is complete before anything is deleted, so the child iterator does not walk over
    // nodes that are going away.
    const std::vector<NamedCollection*> groups = GroupsOf(molecule);
    TreeNode::DeleteSubtrees(std::vector<TreeNode*>(groups.begin(), groups.end()));
    return int(groups.size());
}

bool LigandTools::HasLigandGroups(const Molecule* molecule) { return molecule && !GroupsOf(molecule).empty(); }

bool LigandTools::HasLigandGroups(const TreeRoot* root)
{
    if (!root) return false;
    for (const Molecule* molecule : Descendants<Molecule>(root))
        if (HasLigandGroups(molecule)) return true;
    return false;
}

NamedCollection* LigandTools::SelectLigandGroup(TreeRoot* root)
{
    if (!root) return nullptr;
    std::vector<NamedCollection*> groups;
    for (const Molecule* molecule : Descendants<Molecule>(root))
        for (NamedCollection* group : GroupsOf(molecule)) groups.push_back(group);
    if (groups.empty()) return nullptr;
    size_t next = 0;
    // The first fully selected group decides, and an empty group does not count as selected. With
    // three groups, the last one selected gives (2 + 1) % 3 = 0, back to the first; with none
    // selected the first is taken.
    for (size_t g = 0; g < groups.size(); ++g) {
        OrdCollection members;
        groups[g]->GetMembers(members);
        bool all = members.GetSize() > 0;
        for (int i = 0; all && i < members.GetSize(); ++i) {
            const auto* node = ModelCast<TreeNode>(members.GetAt(i));
            all = node && node->IsSelected();
        }
        if (all) {
            next = (g + 1) % groups.size();
            break;
        }
    }
    // Must come after the loop above, which reads the selection that this clears.
    root->UnSelect(true);
    OrdCollection members;
    groups[next]->GetMembers(members);
    for (int i = 0; i < members.GetSize(); ++i)
        if (auto* node = ModelCast<TreeNode>(members.GetAt(i))) node->Select(true);
    return groups[next];
}

} // namespace Veltrane
