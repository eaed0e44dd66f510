/*
 * Gives a node of the loaded tree, or an offline object in the database, a new parent. For loaded
 * nodes, Do resolves both references, refuses impossible moves before it changes anything, and
 * then either merges two molecules or moves a single node. The helpers that cut bonds and carry
 * group memberships read the tree as it stands, so they run while the moved content is still in
 * its old place. Sequences left without residues are removed and groups updated only after the
 * move. A merge destroys the emptied source node, so its pointer must not be used afterwards. The
 * offline command checks its two ids and leaves the change to the database layer.
 */
#include "document/CmdSetParent.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/Sequences.h"

namespace Veltrane_Commands {

using Veltrane::Bond;
using Veltrane::Bondable;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::NamedCollection;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;
namespace Groups = Veltrane::NamedCollections;
using detail::RootOf;

namespace {

// The label of the assembly that holds a molecule's protein groups.
const CString kProteinGroups = "Protein Groups";

// Only the first cell the ancestor walk yields is asked; without a cell the answer is false.
bool BelongsToSymmetrySystem(const Object* object)
{
    Veltrane::AncestorIterator cells(object, Veltrane::FilterType(Types::Cell3d, Veltrane::Filter::Pass));
    const auto* cell = static_cast<const Veltrane::Cell3d*>(cells.GetNext());
    return cell && cell->IsSymmetryMapEnabled();
}

// Gives the index at which a further chain keeps all chains together. Children chain, chain, group
// give 2; with no chain among the direct children the result is 0, so the new chain goes to the
// front.
int IndexAfterLastChain(const TreeNode* node)
{
    const auto& kids = node->GetChildren();
    for (int i = int(kids.size()) - 1; i >= 0; --i)
        if (kids[size_t(i)]->IsA(Types::Chain)) return i + 1;
    return 0;
}

// Cuts every bond that joins the node's subtree to the rest of the tree.
void DeleteCrossingBonds(const TreeNode* node)
{
    // The bonds are collected first and deleted after the walk, because deleting them on the way
    // would change the lists being walked.
    std::vector<TreeNode*> crossing;
    std::unordered_set<const Bond*> seen;
    // The node counts as inside its own subtree, so a bond between it and one of its descendants
    // is kept.
    auto inside = [node](const Bondable* atom) { return atom == node || atom->HasAncestor(node); };
    auto visit = [&](const TreeNode* n) {
        if (const Bondable* atom = ModelCast<Bondable>(n))
            for (Bond* bond : atom->GetBonds())
                if ((!inside(bond->GetAtom(0)) || !inside(bond->GetAtom(1))) && seen.insert(bond).second)
                    crossing.push_back(bond);
    };
    // The walk below covers only the descendants, so the node itself is visited separately.
    visit(node);
    Veltrane::ForEachNodeBelow(node, [&](TreeNode* n) {
        visit(n);
        return true;
    });
    TreeNode::DeleteSubtrees(crossing);
}

// Moves bonds down to the nearest common ancestor of their atoms where that lies below them.
void RehomeBonds(TreeNode* molecule)
{
    // As with the cutting of bonds, the moves are listed first and made once the walk over the
    // bonds is over.
    std::vector<std::pair<TreeNode*, TreeNode*>> moves;
    for (Bond* bond : Veltrane::Descendants<Bond>(molecule)) {
        auto* common = ModelCast<TreeNode>(Object::FindCommonAncestor(bond->GetAtom(0), bond->GetAtom(1)));
        // Bonds only ever move down. When two chains of a molecule have become one, a bond that
        // the molecule held between them now has both atoms in the same chain and moves to their
        // common ancestor there.
        if (common && common != bond->GetParent() && common->HasAncestor(bond->GetParent())) moves.emplace_back(bond, common);
    }
    TreeNode::MoveNodes(moves);
}

// An object that is a molecule is its own answer; otherwise the search goes upwards. Null gives
// null.
Veltrane::Molecule* NearestMolecule(Object* object)
{
    if (auto* m = ModelCast<Veltrane::Molecule>(object)) return m;
    return object ? static_cast<Veltrane::Molecule*>(
                        object->FindAncestor(Veltrane::FilterType(Types::Molecule, Veltrane::Filter::Pass)))
                  : nullptr;
}

// Memberships of the moved objects in groups of the old branch move to groups of the same label
// under the new parent (made when missing); groups left empty go.
void CarryGroupMemberships(TreeNode* moved, TreeNode* oldParent, TreeNode* newParent)
{
    if (!moved || !oldParent || !newParent) return;
    // Finds the highest node of the old branch that still lies below the common ancestor. For a
    // chain's content moving from molecule M to molecule N under one root, top climbs from the
    // chain to M, so all of M's groups are searched. If the old parent is the common ancestor
    // itself, the search starts there.
    Object* common = Object::FindCommonAncestor(oldParent, newParent);
    TreeNode* top = oldParent;
    if (oldParent != common)
        for (TreeNode* p = oldParent; p && p->GetParent() != common; p = p->GetParent()) top = p->GetParent();
    // Holds the moved node and all its descendants, so that membership in the moved part is a
    // simple lookup.
    std::unordered_set<const Object*> subtree{moved};
    Veltrane::ForEachNodeBelow(moved, [&](TreeNode* n) {
        subtree.insert(n);
        return true;
    });
    // The groups are listed up front because the loop below creates new ones. The top node is
    // added by hand, since it may be a group itself.
    std::vector<NamedCollection*> groups;
    if (top->IsA(Types::NamedCollection)) groups.push_back(static_cast<NamedCollection*>(top));
    for (NamedCollection* g : Veltrane::Descendants<NamedCollection>(top)) groups.push_back(g);
    std::vector<TreeNode*> emptied;
    for (NamedCollection* group : groups) {
        OrdCollection members;
        group->GetMembers(members);
        // A group directly under the common ancestor is not tied to the old branch, so its members
        // can move without leaving it.
        if (members.IsEmpty() || group->GetParent() == common) continue;
        const CString label = group->GetLabel();
        auto* target = static_cast<NamedCollection*>(newParent->FindDescendent(label, Types::NamedCollection));
        const TreeNode* groupParent = group->GetParent();
        const bool proteinGroup =
            groupParent && groupParent->IsA(Types::GeneralAssembly) && groupParent->GetLabel() == kProteinGroups;
        // Standard groups in the protein assembly are not carried over by label.
        if (proteinGroup && Groups::IsStandardGroup(label)) continue;
        // A group inside the moved part travels along with its members. It is taken apart only
        // when the new branch already has a group of that label to take them.
        if (!proteinGroup && subtree.count(group) && !target) continue;
        // A missing group is made directly under the new parent, except that a protein group goes
        // into the assembly of the nearest molecule.
        TreeNode* home = newParent;
        if (proteinGroup)
            if (Veltrane::Molecule* molecule = NearestMolecule(newParent))
                home = Groups::FindProteinGroupAssembly(molecule, true);
        // Only members inside the moved part change groups: of five members with two in the moved
        // subtree, two are carried and three stay.
        OrdCollection carried;
        for (Object* member : members)
            if (subtree.count(member)) carried.Add(member);
        // Leaving before the target is made avoids creating an empty group.
        if (carried.IsEmpty()) continue;
        group->RemoveMembers(carried);
        if (!target) target = new NamedCollection(home, label, Ostrel::ObjectId());
        target->Add(carried);
        // Deletion waits until the loop is done, since later groups still have to be looked at.
        if (group->GetNumMembers() == 0) emptied.push_back(group);
        if (target->GetNumMembers() == 0) emptied.push_back(target);
    }
    TreeNode::DeleteSubtrees(emptied);
}

// Looks at direct children only, from the back; null when none is of the class.
template <class T> T* LastChildOf(const TreeNode* node)
{
    const auto& kids = node->GetChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->IsA(T::classType)) return static_cast<T*>(*it);
    return nullptr;
}

// Pairs each node with the same destination, in the given order.
std::vector<std::pair<TreeNode*, TreeNode*>> MovesOf(const std::vector<TreeNode*>& nodes, TreeNode* to)
{
    std::vector<std::pair<TreeNode*, TreeNode*>> moves;
    moves.reserve(nodes.size());
    for (TreeNode* n : nodes) moves.emplace_back(n, to);
    return moves;
}

// The molecule case: the child molecule's content joins the parent molecule.
void MergeMolecules(TreeNode* child, TreeNode* oldParent, TreeNode* parent)
{
    // Loose atoms of the parent get a chain (and a residue) of their own.
    if (parent->HasDescendent(Types::Atom3d) && !parent->HasDescendent(Types::Chain) && parent->HasChild(Types::Atom3d)) {
        // The atoms are listed before the chain is made, because the new chain changes the
        // parent's child list.
        std::vector<TreeNode*> atoms;
        for (TreeNode* c : parent->GetChildren())
            if (c->IsA(Types::Atom3d)) atoms.push_back(c);
        auto* chain = new Veltrane::Chain(parent);
        // If the parent has a sub-unit anywhere below it, the atoms go straight into the chain;
        // otherwise a new residue holds them.
        TreeNode* container = parent->HasDescendent(Types::SubUnit) ? static_cast<TreeNode*>(chain)
                                                                       : new Veltrane::Residue(chain);
        TreeNode::MoveNodes(MovesOf(atoms, container));
    }
    // A child molecule without chains turns into a single chain of the parent.
    if (!child->HasDescendent(Types::Chain)) {
        // This must come before the content moves, while the atoms are still found below the
        // child.
        CarryGroupMemberships(child, oldParent, parent);
        auto* chain = new Veltrane::Chain(child);
        TreeNode* container = chain;
        // The molecule's name survives on the node that receives its content: the chain when there
        // are sub-units, otherwise the new residue.
        if (child->HasDescendent(Types::SubUnit)) chain->SetLabel(child->GetLabel());
        else {
            container = new Veltrane::Residue(chain);
            container->SetLabel(child->GetLabel());
        }
        // The chain has to leave the child before the remaining children are listed, or it would
        // be on the list and be moved into itself.
        chain->SetParentAt(parent, IndexAfterLastChain(parent));
        std::vector<TreeNode*> rest(child->GetChildren().begin(), child->GetChildren().end());
        TreeNode::MoveNodes(MovesOf(rest, container));
        TreeNode::DeleteSubtrees({child});
        return;
    }
    // The child is passed as its own old parent, so the search for groups begins in the child and
    // not at the node above it.
    CarryGroupMemberships(child, child, parent);
    // Computed once, before any chain arrives. If the parent's chains sit at 0 and 1, base is 2
    // and the child's chains land at 2, 3 and so on in their old order.
    const int base = IndexAfterLastChain(parent);
    int chainsMoved = 0;
    std::vector<TreeNode*> others;
    // A copy, because each chain that moves shrinks the child's own list.
    const std::vector<TreeNode*> kids(child->GetChildren());
    for (TreeNode* c : kids) {
        if (c->IsA(Types::Chain)) {
            c->SetParentAt(parent, base + chainsMoved++);
        } else if (c->IsA(Types::ProteinSequence) || c->IsA(Types::DNASequence) || c->IsA(Types::NamedCollection) ||
                   (c->IsA(Types::GeneralAssembly) && c->GetLabel() == kProteinGroups)) {
            // These stay with the child for now. Named groups are moved further down, while
            // sequences and the protein group assembly are destroyed with the child.
            continue;
        } else {
            others.push_back(c);
        }
    }
    TreeNode::MoveNodes(MovesOf(others, parent));
    // Runs once the chains and other content have left, and before the remaining groups are
    // picked, so the list below reflects the updated state.
    Groups::Update(child, true);
    std::vector<TreeNode*> groups;
    for (TreeNode* c : child->GetChildren())
        if (c->IsA(Types::NamedCollection)) groups.push_back(c);
    // Groups whose label the parent already had gave up their members earlier; the groups still
    // directly under the child move over whole.
    TreeNode::MoveNodes(MovesOf(groups, parent));
    TreeNode::DeleteSubtrees({child});
    Groups::Update(parent, true);
}

} // namespace

// ---------------------------------------------------------------- CmdSetParent

CmdSetParent::CmdSetParent(OIV parent, OIV child) : parentRef_(parent), childRef_(child) {}
CmdSetParent::CmdSetParent(const CmdSetParent& other) = default;
CmdSetParent::~CmdSetParent() = default;

CmdSetParent& CmdSetParent::operator=(const CmdSetParent& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    parentRef_ = other.parentRef_;
    childRef_ = other.childRef_;
    moleculeKey_ = other.moleculeKey_;
    expandParentNode_ = other.expandParentNode_;
    return *this;
}

CmdSetParent* CmdSetParent::Create(const char*) { return nullptr; }

Command::UpdateHint CmdSetParent::GetUpdateHint() const { return HintNodeExpansion | HintContent; }

bool CmdSetParent::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    const auto* parent = ModelCast<TreeNode>(parentRef_.GetObjectA(root));
    const auto* child = ModelCast<TreeNode>(childRef_.GetObjectA(root));
    return parent && child && parent != child && !parent->HasDescendent(child) && !child->HasDescendent(parent);
}

Command* CmdSetParent::Copy() const { return new CmdSetParent(*this); }

CString CmdSetParent::GetName() const { return "Set Parent"; }

bool CmdSetParent::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    auto* parent = ModelCast<TreeNode>(parentRef_.GetObjectA(root));
    auto* child = ModelCast<TreeNode>(childRef_.GetObjectA(root));
    // The root itself can never be given a parent.
    if (!parent || !child || child == root) return false;
    TreeNode* oldParent = child->GetParent();
    // Refuses a move that would change nothing and one that would put a node below itself.
    if (child == parent || oldParent == parent || child->HasDescendent(parent)) return false;
    // Both ends are tested before the first change, so a refusal leaves the tree as it was.
    if (BelongsToSymmetrySystem(child)) {
        SetErrorMessage("Child object belongs to a symmetry system");
        return false;
    }
    if (BelongsToSymmetrySystem(parent)) {
        SetErrorMessage("Parent object belongs to a symmetry system");
        return false;
    }

    if (child->IsA(Types::Molecule) && parent->IsA(Types::Molecule)) {
        // The child is deleted in here; what follows uses only the parent.
        MergeMolecules(child, oldParent, parent);
    } else {
        const bool chain = child->IsA(Types::Chain);
        // The chain does not end up under the given parent in these two cases: at the root a new
        // molecule holds it, and on another chain only its content moves. That is why the parent
        // test below is waived for both.
        const bool chainOntoRoot = chain && parent == root;
        const bool chainOntoMolecule = chain && parent->IsA(Types::Molecule);
        const bool chainOntoChain = chain && parent->IsA(Types::Chain);
        // A move the tree would refuse changes nothing at all.
        if (!chainOntoRoot && !chainOntoChain && !child->IsValidParent(parent)) return false;
        // Stays null when the node was not directly under a molecule, and the later clean-up of
        // the old side is then skipped.
        TreeNode* oldMolecule = oldParent && oldParent->IsA(Types::Molecule) ? oldParent : nullptr;
        std::vector<TreeNode*> sequences;   // of the old molecule, destroyed when left empty
        // Only notes the last sequence of each kind. Whether it is empty is decided after the
        // move, when the residues have left.
        auto noteSequences = [&](const TreeNode* molecule) {
            if (auto* p = LastChildOf<Veltrane::ProteinSequence>(molecule)) sequences.push_back(p);
            if (auto* d = LastChildOf<Veltrane::DNASequence>(molecule)) sequences.push_back(d);
        };
        if (chainOntoChain) {
            TreeNode* newMolecule = parent->GetParent();
            // Merging chains needs a molecule directly above each of them; nothing has changed yet
            // at this point.
            if (!oldMolecule || !newMolecule || !newMolecule->IsA(Types::Molecule)) return false;
            // Within one molecule all bonds and memberships remain valid, so both steps are needed
            // only when the chain's content changes molecules.
            if (oldMolecule != newMolecule) {
                DeleteCrossingBonds(child);
                CarryGroupMemberships(child, oldMolecule, newMolecule);
            }
            // A copy, since moving the children empties the chain's own list; the emptied chain is
            // then deleted.
            std::vector<TreeNode*> kids(child->GetChildren().begin(), child->GetChildren().end());
            TreeNode::MoveNodes(MovesOf(kids, parent));
            TreeNode::DeleteSubtrees({child});
            // The bonds can be rehomed only now, because their common ancestors have changed with
            // the move.
            if (oldMolecule == newMolecule) RehomeBonds(oldMolecule);
            else noteSequences(oldMolecule);
        } else {
            if (chainOntoRoot) {
                // From here on the parent is the new molecule and no longer the root, so the
                // chain, the group update and the expansion at the end all apply to it.
                parent = Veltrane::CreateMoleculeWithOriginalObjectKey(root, moleculeKey_);
                DeleteCrossingBonds(child);
                CarryGroupMemberships(child, oldParent, parent);
                // The new molecule starts with a sequence to match its chain; a chain of neither
                // kind gets none.
                if (child->IsA(Types::AminoAcidChain)) new Veltrane::ProteinSequence(parent);
                else if (child->IsA(Types::NucleicAcidChain)) new Veltrane::DNASequence(parent);
            } else if (chainOntoMolecule) {
                DeleteCrossingBonds(child);
                CarryGroupMemberships(child, oldParent, parent);
                // An existing sequence of the right kind is kept, so a second amino acid chain
                // adds no second protein sequence.
                if (child->IsA(Types::AminoAcidChain) && !parent->HasChild(Types::ProteinSequence))
                    new Veltrane::ProteinSequence(parent);
                if (child->IsA(Types::NucleicAcidChain) && !parent->HasChild(Types::DNASequence))
                    new Veltrane::DNASequence(parent);
            } else {
                // For other nodes only the memberships are carried; no bonds are cut.
                CarryGroupMemberships(child, oldParent, parent);
            }
            if ((chainOntoRoot || chainOntoMolecule) && oldMolecule) noteSequences(oldMolecule);
            // Chains are kept together: in a molecule that has only a sequence so far, the index
            // is 0 and the chain goes in front of it.
            if (chain) child->SetParentAt(parent, IndexAfterLastChain(parent));
            else child->SetParent(parent);
        }
        std::vector<TreeNode*> emptySequences;
        // Counted after the move: a molecule that lost its only protein chain drops its protein
        // sequence, while one with residues left keeps it.
        for (TreeNode* s : sequences) {
            const int residues = s->IsA(Types::ProteinSequence)
                                     ? static_cast<Veltrane::ProteinSequence*>(s)->GetNumberOfResidues()
                                     : static_cast<Veltrane::DNASequence*>(s)->GetNumberOfResidues();
            if (residues == 0) emptySequences.push_back(s);
        }
        TreeNode::DeleteSubtrees(emptySequences);
        // The old molecule's groups are updated after the empty sequences are gone.
        if (oldMolecule) Groups::Update(oldMolecule, true);
        // The new side is updated when it is a molecule or holds one.
        if (parent->IsA(Types::Molecule) || parent->HasDescendent(Types::Molecule)) Groups::Update(parent, true);
    }
    if (expandParentNode_ && !parent->IsExpanded()) parent->ExpandNode(false);
    return true;
}

// ---------------------------------------------------------------- CmdSetOfflineParent

CmdSetOfflineParent::CmdSetOfflineParent(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent)
    : childPosition_(child), parentPosition_(parent)
{
}

CmdSetOfflineParent::CmdSetOfflineParent(const CmdSetOfflineParent& other) = default;
CmdSetOfflineParent::~CmdSetOfflineParent() = default;

CmdSetOfflineParent& CmdSetOfflineParent::operator=(const CmdSetOfflineParent& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    childPosition_ = other.childPosition_;
    parentPosition_ = other.parentPosition_;
    return *this;
}

// Cheap tests on the ids come first. An id not marked offline must still lead to a loaded object
// before its type can be checked.
bool CmdSetOfflineParent::IsValidOfflineParenting(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent)
{
    if (child.IsNull() || parent.IsNull() || !child.IsOffline() || parent.IsOffline()) return false;
    const Object* loaded = Veltrane::GetOnlineZelObject(parent);
    return loaded && (loaded->IsA(Types::TreeRoot) || loaded->IsA(Types::Cell3d));
}

Command::UpdateHint CmdSetOfflineParent::GetUpdateHint() const { return HintContent; }

Command* CmdSetOfflineParent::Copy() const { return new CmdSetOfflineParent(*this); }

CString CmdSetOfflineParent::GetName() const { return "Set Parent"; }

bool CmdSetOfflineParent::Do(ChemDoc* doc)
{
    if (!RootOf(doc)) return false;
    const Ostrel::ObjectId rootId = doc->GetTreeRootId();
    // Positions are resolved to ids anew on each run. One that yields a null id is caught by the
    // validity test that follows, before the database is touched.
    const Ostrel::ObjectId child = childPosition_.GetTreePositionObject(rootId);
    const Ostrel::ObjectId parent = parentPosition_.GetTreePositionObject(rootId);
    if (!IsValidOfflineParenting(child, parent)) return false;
    // The database layer's own result decides whether the command succeeded.
    return Veltrane::SetAbstractParent(child, parent, 0xFFFFFFFF);
}

} // namespace Veltrane_Commands
