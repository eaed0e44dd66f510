#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/ObjectTable.h"

// ---- Offline objects and extents: forward declarations ----
namespace OstrelDatabase {
class ObjectDatabase;
}
namespace GraphicsCore {
class DisplayList3D;
}

namespace Veltrane {

class Molecule;
class NamedCollection;

// The root of a document's object tree. It keeps the map from object number to object, answers
// the count and set queries of the commands, and passes update hints to its observers.
//
// Applicable objects of a type: the objects of that type that are selected or lie under a
// selected object. Only when nothing at all is selected are they every object of the type, so a
// selection that reaches no object of the type gives none (two selected atoms give no bonds).
// Under behaviour 0 objects in hidden molecules are left out, behaviour 1 takes them in.
class TreeRoot : public TreeNode {
    VELTRANE_MODEL_CLASS(TreeRoot)
public:
    static constexpr int NoLimit = INT_MAX;
    typedef std::function<void(unsigned hint)> Observer;

    explicit TreeRoot(uint16_t modelId = 0);
    ~TreeRoot() override;

    uint16_t GetModelId() const { return modelId_; }
    Ostrel::ObjectId GetRootId() const { return GetObjectId(); }

    // The live object with this number in this tree, or null.
    Object* FindObject(uint32_t number) const;
    // Appends every node below the root whose class is or derives from `type`, in tree order, when
    // `type` is a geometric class: read from the dense index, which costs one walk after the tree's
    // shape changed and none otherwise. False (nothing appended) for a class that is not geometric.
    bool GetGeometricDescendants(uint16_t type, std::vector<TreeNode*>& out) const;
    // Brings what a FindObject of `number` reads first into the cache: a caller resolving many
    // numbers asks a few ahead.
    void PrefetchObject(uint32_t number) const { objects_.Prefetch(number); }

    // Count queries: whether the count lies in [min, max] (NoLimit for no bound).
    bool CheckTypeExists(uint16_t type, int min, int max, int behaviour = 0) const;
    bool CheckTypeSelected(uint16_t type, int behaviour = 0) const;
    bool CheckTypeSelected(uint16_t type, int min, int max, int behaviour = 0) const;
    bool CheckTypeApplicable(uint16_t type, int min, int max, int behaviour = 0) const;
    bool CheckTypeVisible(uint16_t type, int behaviour = 0) const;
    bool CheckAnyExist(int min, int max, int behaviour = 0) const;
    bool CheckAnySelected(int min, int max, int behaviour = 0) const;
    bool CheckAnyApplicable(int min, int max, int behaviour = 0) const;
    // Whether a hydrogen atom exists (behaviour 0: outside hidden molecules); AtomChemistry.cpp.
    bool CheckHydrogenExists(int behaviour = 0) const;

    int GetObjectCount(uint16_t type, int behaviour = 0) const;
    int GetSelectionCount(uint16_t type, int behaviour = 0) const;
    int GetNumSelected(uint16_t type, int behaviour = 0, bool = true) const { return GetSelectionCount(type, behaviour); }
    int GetApplicableCount(uint16_t type, int behaviour = 0) const;

    // The selected objects (all types, one type, several, or those passing a filter), in the
    // order they were selected; objects selected together stay in tree order.
    void GetSelectionSet(BaseCollection& out, int setType = 0, bool = true) const;
    void GetSelectionSet(BaseCollection& out, uint16_t type, int setType, bool = true) const;
    void GetSelectionSet(BaseCollection& out, const std::vector<uint16_t>& types, int setType, bool = true) const;
    void GetSelectionSet(BaseCollection& out, const Filter& filter, int setType, bool = true) const;
    void GetUnselectedSet(BaseCollection& out, const std::vector<uint16_t>& types, int setType = 0, bool = true) const;
    // ---- Visibility queries (TreeRootVisibility.cpp) ----
    // The nodes of the types that are hidden (or shown), in tree order.
    void GetInvisibleSet(BaseCollection& out, const std::vector<uint16_t>& types, int setType = 0, bool = true) const;
    void GetVisibleSet(BaseCollection& out, uint16_t type, int setType = 0, bool = true) const;
    // Visible nodes of the type; behaviour 0 leaves out those in hidden molecules.
    int GetVisibleCount(uint16_t type, int behaviour = 0) const;
    bool CheckAnyVisible(int behaviour = 0) const;
    bool IsAnySelected(bool = true) const;
    bool IsAnySelected(const Filter& filter, bool = true) const;

    // Applicable objects: without a type, the top-most selected objects (with
    // `everySelectedNode`, every selected node, in tree order) or, with no selection, the root's
    // children.
    void GetApplicableObjects(BaseCollection& out, bool everySelectedNode = false) const;
    void GetApplicableObjects(BaseCollection& out, uint16_t type, bool = false, int behaviour = 0) const;
    void GetApplicableObjects(BaseCollection& out, const Filter& filter, bool = false, int behaviour = 0) const;
    void CollectObjects(BaseCollection& out, const Filter& filter, bool = true) const;
    // The selected objects passing the filter, in tree order; costs the selection, not the tree.
    void CollectSelected(BaseCollection& out, const Filter& filter) const;
    void ResetApplicabilityTracker() const {}

    // The class types that can be selected: those that occur in the tree (behaviour 1 takes
    // in hidden molecules).
    void GetSelectionTypes(std::vector<uint16_t>& types, int behaviour = 0) const;
    // Selects every container whose children are all selected, bottom-up.
    void SelectIfChildrenSelected();

    // Whether an object is, or lies in, a molecule that is not visible.
    static bool IsInHiddenMolecule(const Object* object);

    // Observers of update hints and of announced new objects.
    int AddObserver(Observer observer);
    void RemoveObserver(int token);
    void BroadcastChange(unsigned hint);
    void BroadcastChange(uint16_t type, uint16_t kind, Object* object);
    const std::vector<unsigned>& GetBroadcastHistory() const { return broadcasts_; }
    void ClearBroadcastHistory() { broadcasts_.clear(); announcements_.clear(); }
    struct Announcement {
        uint16_t type;
        uint16_t kind;   // 2: imported
        uint32_t object;
    };
    const std::vector<Announcement>& GetAnnouncements() const { return announcements_; }

    // ---- Named groups (NamedCollection.cpp) ----
    // The group with this label: among the root's children first, then anywhere in tree order.
    NamedCollection* FindNamedCollection(const CString& name) const;
    // A new group under the root holding the selected objects other than named groups, in
    // selection order; null when nothing else is selected.
    NamedCollection* CreateNamedCollection(const CString& name);

    // ---- Offline objects: the document's object database and the queries over it ----
    // The database of this tree's offline objects, created on first use; Find gives null
    // before that.
    OstrelDatabase::ObjectDatabase& GetObjectDatabase() const;
    OstrelDatabase::ObjectDatabase* FindObjectDatabase() const { return objectDatabase_.get(); }
    bool CheckAnyOfflineSelected() const;
    bool CheckAnyOfflineDeselected() const;
    bool CheckAnyOfflineExist() const;
    // The live tree root with this model id, or null.
    static TreeRoot* FindRootOfModel(uint16_t modelId);

    // ---- Extents for the graphics core ----
    // Draws the dots that bound the shown objects (only the selected ones when asked): the box
    // corners of every visible Geometric3d as 3D dots, the position of every visible Geometric2d
    // as a 2D pick dot. Atom radii and surfaces add nothing.
    void DisplayAllExtents(GraphicsCore::DisplayList3D& list, bool selectedOnly) const;

private:
    friend class TreeNode;
    friend class Base;
    void Register(TreeNode* node);
    void Unregister(TreeNode* node);

    // ---- Selection index ----
    // Every selected node below the root, in selection order: nodes selected by one call are
    // appended in tree order, a node selected again moves to the end. Deselected nodes leave a
    // hole that a later compaction removes. The queries of the selection read it, so they cost
    // the selection, not the tree.
    void IndexSelected(TreeNode* node);
    void UnindexSelected(TreeNode* node);
    // Clears every selected flag below the root through the index.
    void ClearSelectionIndex();
    // A node moved or came in with an older serial: the index must be sorted before it is read.
    void SelectionOrderChanged() { if (selectedLive_ > 0) selectionOrderDirty_ = true; }
    void CompactSelectionIndex() const;
    // The selected nodes below the root in selection order (serial, then tree order).
    const std::vector<TreeNode*>& SelectionInOrder() const;
    // Whether the selection is small next to the tree, so that walking it beats walking the tree.
    bool IsSmallSelection() const { return selectedLive_ * 8 <= objects_.size(); }
    // The selected nodes passing `keep`, in tree order.
    template <class Pred> void SelectedInTreeOrder(std::vector<TreeNode*>& out, Pred keep) const;
    // The applicable objects of a filter when something is selected, from the index: the top-most
    // selected nodes in tree order, each with its subtree.
    void ApplicableFromIndex(const Filter& filter, int behaviour, std::vector<TreeNode*>& out) const;
    // ---- Dense index of geometric nodes ----
    // Every Geometric node below the root in tree order, with its class type and the nearest
    // molecule at or above it, rebuilt by one walk on the first query after the tree's shape
    // changed (TreeNode::GetShapeGeneration); selection and visibility changes leave it valid.
    // Walks over atoms read these packed arrays instead of the tree, so bonds and containers are
    // not on the way.
    void RefreshGeometricIndex() const;
    // Whether every type of the filter is a geometric class, so that the dense index holds every
    // node that can pass.
    static bool OnlyGeometric(const FilterType& filter);
    // The applicable objects of a geometric type filter from the dense index.
    void ApplicableFromDenseIndex(const FilterType& filter, int behaviour, std::vector<TreeNode*>& out) const;
    mutable std::vector<TreeNode*> geometricNodes_;
    mutable std::vector<uint16_t> geometricTypes_;
    mutable std::vector<const TreeNode*> geometricMolecules_;
    mutable uint64_t geometricGeneration_ = 0;

    mutable std::vector<TreeNode*> selected_;
    size_t selectedLive_ = 0;
    mutable size_t selectedHoles_ = 0;
    uint32_t selectedMaxSerial_ = 0;
    mutable bool selectionOrderDirty_ = false;

    template <class Fn> void ForEachDescendant(Fn fn) const;
    int CountIf(uint16_t type, int cap, const std::function<bool(const TreeNode*)>& pred) const;
    struct ApplicableCounts {
        int all = 0;        // objects passing the filter, outside hidden molecules under behaviour 0
        int chosen = 0;     // those of them that are selected or lie under a selected node
        bool anySelected = false;
    };
    // The applicable objects of a type filter in pass mode, kept while the tree, its selection and
    // its visibility stay as they were (TreeNode::GetChangeGeneration).
    struct ApplicableMemo {
        uint64_t generation = 0;
        int behaviour = -1;
        std::vector<uint16_t> types;
        std::vector<TreeNode*> result;
    };
    const std::vector<TreeNode*>& ApplicableOfTypes(const FilterType& filter, int behaviour) const;
    mutable ApplicableMemo applicableMemo_;
    // Walks the tree once; fills, when given, the passing objects and whether each lies under the
    // selection.
    ApplicableCounts WalkApplicable(const Filter& filter, int behaviour, std::vector<TreeNode*>* all,
                                    std::vector<bool>* underSelectionFlags) const;
    static bool InRange(int count, int min, int max) { return count >= min && count <= max; }

    uint16_t modelId_;
    bool dying_ = false;
    ObjectTable objects_;
    // The number of nodes of each class type as the last whole walk found them, kept while the
    // tree keeps its shape (TreeNode::GetShapeGeneration).
    mutable std::vector<int> typeCounts_;
    mutable uint64_t typeCountsGeneration_ = 0;
    int CountOfType(uint16_t type, int cap) const;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverToken_ = 1;
    std::vector<unsigned> broadcasts_;
    std::vector<Announcement> announcements_;
    // ---- Offline objects ----
    mutable std::shared_ptr<OstrelDatabase::ObjectDatabase> objectDatabase_;
};

} // namespace Veltrane
