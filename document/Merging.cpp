/*
 * Writes and removes the two properties that tie a prepared molecule to its origin. Preparing
 * stamps objects with their own ids, or stamps a copy with the ids of its source by walking both
 * trees in step; the same walk, with nothing to write, compares two hierarchies. Cleanup for a
 * whole document handles loaded molecules through their nodes first, then passes the remaining
 * offline ones to the database as one batch.
 */
#include "document/Merging.h"

#include <locale>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/common/NamedOptions.h"
#include "platform/common/StringLoader.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/PropertyDatabase.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdShowOffline.h"

using namespace Veltrane;

namespace Veltrane_Commands::Merging {

namespace {

// Used for every write of either property, so the flag and the source ids are stored alike.
constexpr int kMergePropertyFlags = 18;
constexpr unsigned kMergeFlagResource = 0x1100021;
constexpr unsigned kMergeSourceIdResource = 0x1100020;
constexpr unsigned kBatchArgumentResource = 0x1100004;

bool IsStructural(const Object* node)
{
    for (uint16_t type : {ClassTypes::Atom, ClassTypes::Bond, ClassTypes::Residue, ClassTypes::Chain,
                          ClassTypes::Molecule})
        if (node->IsA(type)) return true;
    return false;
}

CString IdText(const Object& object)
{
    // The classic locale keeps the id as bare digits. A locale with digit grouping could turn
    // 1234567 into 1,234,567, which would no longer match as an id.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << object.GetObjectId().GetValue();
    return CString(text.str());
}

// Visits the subtree in pre-order, children first to last, with an explicit stack.
template <class Visit>
void PreOrder(const TreeNode* top, Visit visit)
{
    std::vector<const TreeNode*> stack{top};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        visit(const_cast<TreeNode*>(node));
        const ChildList& children = node->GetChildren();
        // Reversed so that the first child is popped next.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// Walks two subtrees in step; `pair` sees each pair whose types and child counts agree.
template <class Pair>
bool WalkInStep(const TreeNode* first, const TreeNode* second, Pair pair)
{
    std::vector<std::pair<const TreeNode*, const TreeNode*>> stack{{first, second}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        // Both child caches are refreshed before the counts are compared and the children are read
        // by index.
        a->UpdateChildrenCache();
        b->UpdateChildrenCache();
        if (a->GetClassType() != b->GetClassType() || a->GetNumChildren() != b->GetNumChildren()) return false;
        pair(a, const_cast<TreeNode*>(b));
        // Pushed from last to first: with three children the pairs go on as 2, 1, 0 and come off
        // as 0, 1, 2.
        for (int i = a->GetNumChildren() - 1; i >= 0; --i) stack.emplace_back(a->GetChild(i), b->GetChild(i));
    }
    return true;
}

} // namespace

// The resource is loaded on the first call and kept in a static, so the returned reference stays
// valid for later callers.
const std::string& MergeFlagPropertyName()
{
    static const std::string name = Common::ToSString(LoadResourceString(kMergeFlagResource));
    return name;
}

const std::string& MergeSourceIdPropertyName()
{
    static const std::string name = Common::ToSString(LoadResourceString(kMergeSourceIdResource));
    return name;
}

void PrepareMoleculeForMerging(Molecule* molecule, bool deep)
{
    if (!molecule) return;
    const CString flag(MergeFlagPropertyName()), sourceId(MergeSourceIdPropertyName());
    molecule->SetProperty(flag, "1", kMergePropertyFlags);
    // An existing source id is kept, and nothing below the molecule is stamped. This protects a
    // copy tied to its source by PrepareMoleculeCopyForMerging, whose ids would otherwise be
    // replaced by its own.
    if (molecule->HasProperty(sourceId)) return;
    if (!deep) {
        molecule->SetProperty(sourceId, IdText(*molecule), kMergePropertyFlags);
        return;
    }
    PreOrder(molecule, [&](TreeNode* node) {
        if (IsStructural(node)) node->SetProperty(sourceId, IdText(*node), kMergePropertyFlags);
    });
}

// Removes the flag in either mode; without deep, the source ids of atoms, bonds, residues and
// chains stay in place.
void UnprepareMoleculeForMerging(Molecule* molecule, bool deep)
{
    if (!molecule) return;
    const CString flag(MergeFlagPropertyName()), sourceId(MergeSourceIdPropertyName());
    molecule->RemoveProperty(flag);
    if (!deep) {
        molecule->RemoveProperty(sourceId);
        return;
    }
    PreOrder(molecule, [&](TreeNode* node) {
        if (IsStructural(node)) node->RemoveProperty(sourceId);
    });
}

// Unlike PrepareMoleculeForMerging, this overwrites source ids already on the copy. If a source
// atom has id 57, the atom at the same place in the copy gets "57".
bool PrepareMoleculeCopyForMerging(const Molecule* source, Molecule* copy)
{
    if (!source || !copy || source == copy) return false;
    const CString sourceId(MergeSourceIdPropertyName());
    copy->SetProperty(CString(MergeFlagPropertyName()), "1", kMergePropertyFlags);
    return WalkInStep(source, copy, [&](const TreeNode* from, TreeNode* to) {
        if (IsStructural(from)) to->SetProperty(sourceId, IdText(*from), kMergePropertyFlags);
    });
}

bool CompareHierarchies(const Object* first, const Object* second)
{
    if (!first || !second) return false;
    // One object trivially matches itself, so the walk is spared.
    if (first == second) return true;
    const auto* a = ModelCast<TreeNode>(first);
    const auto* b = ModelCast<TreeNode>(second);
    // Objects that are not both tree nodes have no children to walk, so the class type alone
    // decides.
    if (!a || !b) return first->GetClassType() == second->GetClassType();
    return WalkInStep(a, b, [](const TreeNode*, TreeNode*) {});
}

void UnprepareForMerging(TreeRoot* root)
{
    if (!root) return;
    if (!Common::NamedOptions::Instance().GetBool("outputOBJECTID", false)) return;
    DataModelPropertyDatabaseV1* db = DataModelPropertyDatabaseV1::GetInstance(root->GetModelId(), false);
    if (!db) return;
    if (DataStorage::DataStorageManager* storage = db->GetDataStorageManager()) storage->PrepareBatch();
    OstrelDatabase::DatabaseLocker lock(db, 1);
    DataStorage::EventManager::CommandHelper scope(0);

    // Numbers of the molecules already cleaned through their nodes, kept to filter the offline
    // list below.
    std::unordered_set<uint32_t> loaded;
    for (Molecule* molecule : Descendants<Molecule>(root)) {
        loaded.insert(molecule->GetOID());
        UnprepareMoleculeForMerging(molecule, true);
    }
    Common::StdVector<Ostrel::ObjectId> parents, offline;
    parents.Add(root->GetObjectId());
    PropertyDatabaseUtilities::GetOfflineablesOptimized(parents, offline);
    std::vector<Ostrel::ObjectId> remaining;
    for (int i = 0; i < offline.GetSize(); ++i) {
        const Ostrel::ObjectId id = offline.GetAt(i);
        // With 5 and 9 loaded and molecules 9 and 12 in the list, only 12 goes into the batch.
        if (id.GetClassType() == ClassTypes::Molecule && !loaded.count(id.GetObjectNumber()))
            remaining.push_back(id);
    }
    if (remaining.empty()) return;
    DataStorage::RemoveProperty::BatchRemove(
        remaining, db->GetOstrel(), LoadResourceString(kBatchArgumentResource),
        {Common::ToWString(MergeSourceIdPropertyName()), Common::ToWString(MergeFlagPropertyName())});
}

} // namespace Veltrane_Commands::Merging
