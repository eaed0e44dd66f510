#include "document/CmdDelete.h"

#include <algorithm>
#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"

namespace Veltrane_Commands {

using Veltrane::Atom;
using Veltrane::Bondable;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OIDArray;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::SetCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;
using detail::RootOf;

namespace {

const char* const kDeleteName = "Delete";
const unsigned kDeleteHint = Command::HintTreeStructure | Command::HintContent;                   // 0x21
const unsigned kOfflineDeleteHint = Command::HintOfflineObjects | kDeleteHint;                     // 0x1000021

// Whether a container has a child that is active and not selected, or such a descendant below
// a child that is not itself bondable (depth first, child order).
bool HasActiveUnselectedDescendant(const TreeNode* node)
{
    if (node->IsA(Types::Bondable) || node->GetChildren().empty()) return false;
    std::vector<const TreeNode*> pending{node};
    while (!pending.empty()) {
        const TreeNode* current = pending.back();
        pending.pop_back();
        const auto& kids = current->GetChildren();
        for (const TreeNode* child : kids)
            if (child->IsActive() && !child->IsSelected()) return true;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (!(*it)->IsA(Types::Bondable) && !(*it)->GetChildren().empty()) pending.push_back(*it);
    }
    return false;
}

bool IsStandardFeatureType(uint16_t type)
{
    using Veltrane::ClassRegistry;
    return ClassRegistry::IsDerived(type, Types::AcceptorFeature) || ClassRegistry::IsDerived(type, Types::DonorFeature) ||
           ClassRegistry::IsDerived(type, Types::RingAromaticFeature) ||
           ClassRegistry::IsDerived(type, Types::PointObjectFeature) || ClassRegistry::IsDerived(type, Types::ShapeFeature);
}

bool IsStandardFeature(const Object* o) { return IsStandardFeatureType(o->GetClassType()); }

// Passes every object without looking at it (the selection as it is).
class PassAll : public Veltrane::Filter {
public:
    Veltrane::Filter* Copy() const override { return new PassAll(*this); }
    bool DoTest(const Object*) const override { return true; }
};

// A container whose emptying removes it: a residue, chain, molecule or cell holding bondables,
// or a query or query operator with children.
bool IsWatchedContainer(const TreeNode* node)
{
    if (node->IsA(Types::SubUnit) || node->IsA(Types::Chain) || node->IsA(Types::Molecule) || node->IsA(Types::Cell3d))
        return node->GetNumAtomsBelow() > 0 || node->HasDescendent(Types::Bondable);
    if (node->IsA(Types::Query) || node->IsA(Types::QueryOp)) return node->GetNumChildren() > 0;
    return false;
}

// Whether the container is still needed after the deletion.
bool KeepsContainer(const TreeNode* node)
{
    if (node->GetNumAtomsBelow() > 0) return true;   // an atom is a bondable
    if (node->IsA(Types::Cell3d)) {
        if (node->HasDescendent(Types::Bondable)) return true;
        const OstrelDatabase::ObjectDatabase* db = node->GetRoot()->FindObjectDatabase();
        return db && db->GetNumChildren(node->GetObjectId()) > 0;
    }
    if (node->IsA(Types::SubUnit) || node->IsA(Types::Chain) || node->IsA(Types::Molecule))
        return node->HasDescendent(Types::Bondable);
    if (node->IsA(Types::Query) || node->IsA(Types::QueryOp)) return node->GetNumChildren() > 0;
    return true;
}

// Removes the containers the deletion left empty, pass after pass until a pass removes nothing.
void RemoveEmptiedContainers(TreeRoot* root, std::vector<uint32_t>& containers)
{
    while (!containers.empty()) {
        std::vector<TreeNode*> emptied;
        size_t kept = 0;
        for (uint32_t number : containers) {
            TreeNode* node = ModelCast<TreeNode>(root->FindObject(number));
            if (!node || node == root) continue;
            if (KeepsContainer(node)) containers[kept++] = number;
            else emptied.push_back(node);
        }
        containers.resize(kept);
        if (emptied.empty()) return;
        TreeNode::DeleteSubtrees(emptied);
    }
}

// Whether the object or one of its ancestors is among the objects taken for deletion.
bool IsTaken(const Object* o, const std::unordered_set<const Object*>& taken)
{
    for (; o; o = o->GetParent())
        if (taken.count(o)) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- CmdDelete

CmdDelete::CmdDelete() = default;

CmdDelete::CmdDelete(unsigned short classType) : byClassType_(true), classTypeCount_(1) { classTypes_.Add(classType); }

CmdDelete::CmdDelete(Object* object)
{
    if (object) objects_.Add(object);
}

CmdDelete::CmdDelete(OrdCollection* objects)
{
    if (!objects) return;
    for (int i = 0, n = objects->GetSize(); i < n; ++i) objects_.Add(objects->GetAt(i));
}

CmdDelete::CmdDelete(const unsigned short* classTypes, int count) : byClassType_(true)
{
    if (!classTypes || count < 1) return;
    for (int i = 0; i < count; ++i) classTypes_.Add(classTypes[i]);
    classTypeCount_ = count;
}

CmdDelete::CmdDelete(const CmdDelete& other) = default;
CmdDelete::~CmdDelete() = default;

CmdDelete& CmdDelete::operator=(const CmdDelete& other)
{
    if (this == &other) return *this;
    CommandWithUpdateHint::operator=(other);
    classTypes_.RemoveAll();
    for (int i = 0; i < other.classTypes_.GetSize(); ++i) classTypes_.Add(other.classTypes_.GetAt(i));
    byClassType_ = other.byClassType_;
    classTypeCount_ = other.classTypeCount_;
    objects_ = other.objects_;
    return *this;
}

CmdDelete* CmdDelete::Create(const char*) { return new CmdDelete(); }

Command::HowBadly CmdDelete::WantsCheckpoint() const { return NoCheckpoint; }

bool CmdDelete::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    if (byClassType_) {
        for (int i = 0; i < classTypes_.GetSize(); ++i)
            if (root->CheckTypeExists(classTypes_.GetAt(i), 1, 0x7FFFFFFF, 0)) return true;
        return false;
    }
    return root->CheckAnySelected(1, 0x7FFFFFFF, 0) || root->CheckAnyOfflineSelected();
}

Command* CmdDelete::Copy() const { return new CmdDelete(*this); }

CString CmdDelete::GetName() const { return kDeleteName; }

bool CmdDelete::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    SetUpdateHint(kDeleteHint);

    // Targets. The selection holds each object once, so it is read into an ordered collection.
    OrdCollection targets;
    bool fromSelection = false;
    if (byClassType_) {
        std::vector<uint16_t> types;
        for (int i = 0; i < classTypes_.GetSize(); ++i) types.push_back(classTypes_.GetAt(i));
        const Veltrane::FilterType filter(types, Veltrane::Filter::Pass);
        if (root->IsAnySelected(filter, true)) {
            root->GetSelectionSet(targets, types, 0, true);
        } else {
            Veltrane::DescendentIterator it(root, filter);
            while (Object* o = it.GetNext()) targets.Add(o);
        }
    } else if (!objects_.IsEmpty()) {
        targets.Reserve(size_t(objects_.GetSize()));
        for (const OIV& ref : objects_) targets.Add(ref.GetObjectA(root));
    } else {
        root->GetSelectionSet(targets, PassAll(), 0, true);
        fromSelection = true;
    }

    // What goes: the targets (never the root; from the selection, no member that still holds
    // active unselected objects) and the single-bonded hydrogens of atoms. An object may be
    // listed twice or under another listed one: the tree deletes it once. The containers above
    // what goes are the only ones a deletion can empty; they are listed with the parents of the
    // bonds that go (a bond may hang anywhere above its ends).
    std::vector<TreeNode*> taken;
    taken.reserve(size_t(targets.GetSize()));
    std::vector<TreeNode*> above;   // parents of what goes; their ancestors are added below
    const TreeNode* lastParent = nullptr;
    bool anyFeature = false;
    auto noteParent = [&](const TreeNode* child) {
        TreeNode* parent = child->GetParent();
        if (parent && parent != lastParent) above.push_back(parent);
        lastParent = parent;
    };
    auto noteBondParents = [&](const Bondable* end) {
        for (const Veltrane::Bond* bond : end->GetBonds())
            if (bond->GetParent() != end->GetParent()) noteParent(bond);
    };
    auto noteBondsBelow = [&](const TreeNode* node) {
        if (!node->GetChildren().empty())
            Veltrane::ForEachNodeBelow(node, [&](TreeNode* n) {
                if (const Bondable* b = ModelCast<Bondable>(n)) noteBondParents(b);
                return true;
            });
    };
    for (Object* target : targets) {
        if (!target || target == root) continue;
        auto* node = static_cast<TreeNode*>(target);
        const uint16_t type = node->GetClassType();
        const bool bondable = Veltrane::ClassRegistry::IsDerived(type, Types::Bondable);
        if (fromSelection && !bondable && HasActiveUnselectedDescendant(node)) continue;
        taken.push_back(node);
        noteParent(node);
        anyFeature = anyFeature || IsStandardFeatureType(type);
        noteBondsBelow(node);
        if (!bondable) continue;
        const auto* end = static_cast<const Bondable*>(node);
        noteBondParents(end);
        if (!Veltrane::ClassRegistry::IsDerived(type, Types::Atom)) continue;
        for (const Veltrane::Bond* bond : end->GetBonds()) {
            Bondable* other = bond->GetOther(end);
            const Atom* h = ModelCast<Atom>(other);
            if (h && h->GetElementType() == 1 && h->GetNumBonds() == 1) {
                taken.push_back(other);
                noteParent(other);
                anyFeature = anyFeature || IsStandardFeatureType(other->GetClassType());
            }
        }
    }
    if (taken.empty()) return false;

    if (anyFeature) {
        // Query operators that lose a standard feature go too: the top-level objects (those with
        // no ancestor among what goes), in order, are examined.
        std::unordered_set<const Object*> takenSet(taken.begin(), taken.end());
        OIDArray topLevel;
        std::unordered_set<const Object*> listed;
        for (TreeNode* o : taken) {
            bool covered = false;
            for (const Object* p = o->GetParent(); p && p != root && !covered; p = p->GetParent()) covered = takenSet.count(p) != 0;
            if (!covered && listed.insert(o).second) topLevel.Add(o->GetOID());
        }
        const int before = topLevel.GetSize();
        ProcessStandardFeatures(topLevel);
        for (int i = before; i < topLevel.GetSize(); ++i)
            if (TreeNode* op = ModelCast<TreeNode>(root->FindObject(topLevel.GetAt(i)))) {
                taken.push_back(op);
                noteParent(op);
                noteBondsBelow(op);
            }
    }

    // Containers to look at again once the objects are gone: those above what goes that a
    // deletion removes when it empties them (each once).
    std::vector<uint32_t> containers;
    {
        std::vector<TreeNode*> chain;
        for (TreeNode* p : above)
            for (; p && p != root; p = p->GetParent()) chain.push_back(p);
        std::sort(chain.begin(), chain.end());
        chain.erase(std::unique(chain.begin(), chain.end()), chain.end());
        for (const TreeNode* n : chain)
            if (IsWatchedContainer(n)) containers.push_back(n->GetOID());
    }

    TreeNode::DeleteSubtrees(taken);
    RemoveEmptiedContainers(root, containers);

    if (fromSelection && root->CheckAnyOfflineSelected()) {
        CmdDeleteOfflineObjects offline;
        if (offline.Execute(doc)) AddUpdateHint(offline.GetUpdateHint());
    }
    return true;
}

// Query operators that lose a standard feature go with it (and a kind-3 parent whose first child
// operator it is), unless they are inside a subtree that goes anyway.
void CmdDelete::ProcessStandardFeatures(OIDArray& topLevel)
{
    if (topLevel.IsEmpty()) return;
    std::vector<Object*> remembered;
    std::unordered_set<const Object*> marked;   // tops of the subtrees taken
    for (uint32_t number : topLevel)
        if (Object* o = Object::GetObjectA(Ostrel::ObjectId::Make(0, 0, number))) {
            marked.insert(o);
            remembered.push_back(o);
        }
    const Veltrane::FilterType queryOps(Types::QueryOp, Veltrane::Filter::Pass);
    for (Object* o : remembered) {
        if (!IsStandardFeature(o)) continue;
        auto* op = static_cast<Veltrane::QueryOp*>(o->FindAncestor(queryOps));
        if (!op || !op->GetParent() || IsTaken(op->GetParent(), marked)) continue;
        if (!IsTaken(op, marked)) {
            marked.insert(op);
            topLevel.Add(op->GetOID());
        }
        auto* parentOp = ModelCast<Veltrane::QueryOp>(op->GetParent());
        if (!parentOp || parentOp->GetOp() != 3) continue;
        OrdCollection childOps;
        parentOp->GetChildOperators(childOps);
        if (childOps.GetAt(0) != op) continue;
        marked.insert(parentOp);
        topLevel.Add(parentOp->GetOID());
    }
}

// ---------------------------------------------------------------- CmdDeleteOfflineObjects

CmdDeleteOfflineObjects::CmdDeleteOfflineObjects() = default;
CmdDeleteOfflineObjects::CmdDeleteOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids) : positions_(ids) {}
CmdDeleteOfflineObjects::CmdDeleteOfflineObjects(const std::vector<Ostrel::ObjectId>& ids) : positions_(ids) {}
CmdDeleteOfflineObjects::CmdDeleteOfflineObjects(const std::set<Ostrel::ObjectId>& ids) : positions_(ids) {}
CmdDeleteOfflineObjects::CmdDeleteOfflineObjects(const CmdDeleteOfflineObjects& other) = default;
CmdDeleteOfflineObjects::~CmdDeleteOfflineObjects() = default;

CmdDeleteOfflineObjects& CmdDeleteOfflineObjects::operator=(const CmdDeleteOfflineObjects& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    positions_ = other.positions_;
    deleted_ = other.deleted_;
    return *this;
}

Command::UpdateHint CmdDeleteOfflineObjects::GetUpdateHint() const { return deleted_ ? kOfflineDeleteHint : 0; }

Command* CmdDeleteOfflineObjects::Copy() const { return new CmdDeleteOfflineObjects(*this); }

CString CmdDeleteOfflineObjects::GetName() const { return kDeleteName; }

bool CmdDeleteOfflineObjects::Do(ChemDoc* doc)
{
    deleted_ = false;
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    const Ostrel::ObjectId rootId = doc->GetTreeRootId();
    Common::StdVector<Ostrel::ObjectId> ids;
    if (positions_.IsEmpty()) {
        Veltrane::GetSelectedOfflineObjectIds(rootId, ids);
    } else {
        // Positions that no longer resolve (a redo after the objects went) are skipped.
        for (int i = 0; i < positions_.GetSize(); ++i) {
            const Ostrel::ObjectId id = positions_.GetOstrelObjectId(rootId, i);
            if (!id.IsNull()) ids.Add(id);
        }
    }
    OIDArray handles;
    for (const Ostrel::ObjectId& id : ids.GetVector()) handles.Add(id.GetObjectNumber());
    for (Veltrane::Animation* animation : Veltrane::Descendants<Veltrane::Animation>(root))
        animation->FindAndRemoveFrames(handles);
    for (const Ostrel::ObjectId& id : ids.GetVector()) {
        Veltrane::DeleteObject(id);
        deleted_ = true;
    }
    return deleted_;
}

// ---------------------------------------------------------------- CmdDeleteMixedObjects

CmdDeleteMixedObjects::CmdDeleteMixedObjects() = default;
CmdDeleteMixedObjects::CmdDeleteMixedObjects(const CmdDeleteMixedObjects& other) = default;
CmdDeleteMixedObjects::~CmdDeleteMixedObjects() = default;

CmdDeleteMixedObjects& CmdDeleteMixedObjects::operator=(const CmdDeleteMixedObjects& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    updateHint_ = other.updateHint_;
    return *this;
}

Command::UpdateHint CmdDeleteMixedObjects::GetUpdateHint() const { return updateHint_; }

Command* CmdDeleteMixedObjects::Copy() const { return new CmdDeleteMixedObjects(*this); }

CString CmdDeleteMixedObjects::GetName() const { return kDeleteName; }

bool CmdDeleteMixedObjects::Do(ChemDoc* doc)
{
    updateHint_ = 0;
    bool any = false;
    CmdDeleteOfflineObjects offline;
    if (offline.Execute(doc)) {
        updateHint_ |= offline.GetUpdateHint();
        any = true;
    }
    CmdDelete online;
    if (online.Execute(doc)) {
        updateHint_ |= online.GetUpdateHint();
        any = true;
    }
    return any;
}

} // namespace Veltrane_Commands
