#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/common/AnyType.h"
#include "platform/common/Color.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"
#include "platform/model/core/ClassTypes.h"
#include "platform/model/core/CompactList.h"
#include "platform/model/core/Event.h"
#include "platform/model/core/LabelPool.h"
#include "platform/model/core/NodeAllocator.h"

namespace OstrelDatabase::CopyAndMoveContext {
class ChoiceHelper;
}

namespace Veltrane {

class ColorScheme;
class ColorSchemeCollectorV1;
class ColorSchemeWrapper;
class Filter;
class TreeNode;
class TreeRoot;
using ChildList = CompactList<TreeNode*>;

// Declares the static class type of a model class and its virtual accessor.
#define VELTRANE_MODEL_CLASS(Name)                                                    \
public:                                                                               \
    static constexpr uint16_t classType = ::Veltrane::ClassTypes::Name;               \
    uint16_t GetClassType() const override { return classType; }                      \
                                                                                      \
private:

// Identity: a process-wide object number (never reused) and a class type.
class Base {
public:
    static constexpr uint16_t classType = ClassTypes::Base;

    Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base();

    virtual uint16_t GetClassType() const { return classType; }
    bool IsA(uint16_t type) const { return ClassRegistry::IsDerived(GetClassType(), type); }
    const char* GetCommonName() const { return ClassRegistry::GetName(GetClassType()); }

    // The 32-bit handle: the object-number half of the 64-bit id.
    uint32_t GetOID() const { return number_; }
    // The live object with that handle in any open document, or null.
    static Base* GetObjectA(uint32_t handle);
    static uint16_t FindClassType(const char* name) { return ClassRegistry::FindClassType(name); }

private:
    uint32_t number_;
};

// A property value: boolean, integer, real or text.
using PropertyValue = std::variant<bool, long, double, CString>;

struct Property {
    CString name;
    PropertyValue value;
    int flags = 0;
    bool visible = false;
};

// The fields few objects set, kept out of line: user properties, the temp mark and the event
// handlers of a tree node.
struct ObjectExtras {
    std::vector<Property> properties;
    Common::AnyType tempData;
    std::vector<Event> events;
};

// Labels, properties, temp marks, display style and colour, and the parent link.
class Object : public Base {
    VELTRANE_MODEL_CLASS(Object)
    // First, so that it fills the space after the base's object number.
    int numericId_ = 0;

public:
    Object() = default;
    ~Object() override;

    static Object* GetObjectA(Ostrel::ObjectId id);
    // The class type of a class name compared without regard to case; 0 when unknown.
    static uint16_t FindClassTypeCommon(const char* name);

    // The 64-bit id with the model id of the document that holds the object (0 when detached).
    Ostrel::ObjectId GetObjectId() const;

    const CString& GetLabel() const { return label_ ? label_->text : LabelPool::Empty(); }
    virtual void SetLabel(const CString& label);

    // Numeric ID of atoms, residues and monitors; 0 means none. An atom's ID raises the highest
    // atom ID its molecule has seen (Molecule::GetHighestAtomId).
    int GetID() const { return numericId_; }
    void SetID(int id);

    // Properties.
    bool HasProperty(const CString& name) const;
    const Property* FindProperty(const CString& name) const;
    bool GetProperty(const CString& name, CString& value) const;
    bool GetProperty(const CString& name, long& value) const;
    bool GetProperty(const CString& name, double& value) const;
    bool GetProperty(const CString& name, bool& value) const;
    CString GetPropertyAsString(const CString& name) const;
    bool SetPropertyFromString(const CString& name, const CString& text);
    void SetProperty(const CString& name, bool value, int flags = 0);
    void SetProperty(const CString& name, long value, int flags = 0);
    void SetProperty(const CString& name, int value, int flags = 0) { SetProperty(name, long(value), flags); }
    void SetProperty(const CString& name, double value, int flags = 0);
    void SetProperty(const CString& name, float value, int flags = 0) { SetProperty(name, double(value), flags); }
    void SetProperty(const CString& name, const CString& value, int flags = 0);
    void SetProperty(const CString& name, const char* value, int flags = 0) { SetProperty(name, CString(value), flags); }
    bool RemoveProperty(const CString& name);
    bool RenameProperty(const CString& oldName, const CString& newName);
    bool SetPropertyVisible(const CString& name, bool visible);
    void GetUserProperties(CStringArray& names, bool = true) const;
    void CopyProperties(const Object& from);
    const std::vector<Property>& GetProperties() const;
    // A process-wide number that changes whenever an entry is added to, removed from or renamed in
    // the user properties of any object (not when a value changes in place): a pointer to a stored
    // property stays valid while the number holds and its object lives.
    static uint64_t GetPropertyLayoutGeneration();

    // A per-run mark; `wholeSubtree` also marks every descendant.
    void SetTempData(const Common::AnyType& data, bool wholeSubtree = false);
    const Common::AnyType& GetTempData() const;

    // Display style and colour (their meaning belongs to each class).
    virtual int GetDisplayStyle() const { return displayStyle_; }
    virtual void SetDisplayStyle(int style) { displayStyle_ = style; }
    virtual void SetDisplayStyle(int style, bool /*propagate*/) { SetDisplayStyle(style); }
    virtual Common::Color GetColor() const { return color_; }
    virtual void SetColor(const Common::Color& color) { color_ = color; }
    virtual Common::Color GetDefaultColor() const { return Common::Color::White(); }
    virtual void SetDefaultColor() { SetColor(GetDefaultColor()); }

    // Tree links. Every model object lives in a tree; the structure is kept by TreeNode.
    TreeNode* GetParent() const { return parent_; }
    TreeNode* PrivateGetParent() const { return parent_; }
    virtual int GetNumChildren() const { return 0; }
    virtual Object* GetChild(int) const { return nullptr; }
    TreeRoot* GetRoot() const;
    Object* FindAncestor(const Filter& filter) const;
    Object* FindDescendent(const Filter& filter) const;
    Object* FindDescendent(const CString& label, uint16_t type) const;
    Object* FindChild(const Filter& filter) const;
    // The deepest object that is this or an ancestor of this and of `other`.
    Object* FindCommonAncestor(const Object* other) const;
    static Object* FindCommonAncestor(const Object* a, const Object* b);
    // A detached copy of this object's subtree with new ids (platform/model/molecules/TreeCopy.h
    // says what is copied); null for what cannot be copied.
    TreeNode* TreeCopy(uint16_t modelId,
                       const std::shared_ptr<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>& choice) const;

    // ---- Colour schemes (defined in ColorSchemes.cpp) ----
    // The scheme names the object offers: those of its class, then the name of the scheme it
    // holds when that is not among them.
    virtual void GetColorSchemes(CStringArray& names) const;
    // The colour-map scheme names the object offers: those of its class.
    virtual void GetColorMapSchemes(CStringArray& names) const;
    void CollectColorSchemes(ColorSchemeCollectorV1& collector) const;
    void CollectColorMapSchemes(ColorSchemeCollectorV1& collector) const;
    // The scheme that last coloured the object; an empty holder when there is none.
    bool HasValidColorScheme() const { return colorScheme_ != nullptr; }
    ColorSchemeWrapper GetColorSchemeWrapper() const;
    void SetColorSchemeWrapper(const ColorSchemeWrapper& wrapper, bool = true);
    bool IsColorSchemeA(uint16_t schemeType) const;
    // Colours the object again with the scheme it holds; nothing without one.
    void ReapplyColorScheme();
    // The prototype object of a class, which offers that class's schemes; null for an unknown
    // class name.
    static Object* FindClassInstance(const char* className);

protected:
    friend class TreeNode;
    friend class PropertyWriter;
    TreeNode* parent_ = nullptr;
    // The out-of-line fields, made on first use.
    ObjectExtras* GetExtras() const { return extras_.get(); }
    ObjectExtras& MakeExtras();
    // The user property list, or null when the object has none.
    std::vector<Property>* GetPropertyList() const { return extras_ ? &extras_->properties : nullptr; }

private:
    const PooledLabel* label_ = nullptr;  // null: no label
    std::unique_ptr<ObjectExtras> extras_;
    Common::Color color_ = Common::Color::White();
    int displayStyle_ = 0;
    std::shared_ptr<const ColorScheme> colorScheme_;  // colour schemes
};

// Tree structure, selection, visibility and its lock, activation, expansion, state flags and
// event handlers. A node created with a parent belongs to that parent; deleting a node deletes
// its subtree and unlinks it from the tree.
class TreeNode : public Object {
    VELTRANE_MODEL_CLASS(TreeNode)
public:
    explicit TreeNode(TreeNode* parent = nullptr);
    ~TreeNode() override;
    // Nodes live in the node allocator's slabs.
    static void* operator new(size_t size) { return NodeAllocator::Allocate(size); }
    static void operator delete(void* p, size_t size) { NodeAllocator::Free(p, size); }

    enum StateFlags : uint8_t { StateSelected = 0x01, StateNoMonitorInput = 0x04, StateExpanded = 0x08 };

    // Structure.
    int GetNumChildren() const override { return int(children_.size()); }
    int GetNumChildren(uint16_t type) const;
    TreeNode* GetChild(int i) const override;
    bool HasChild(uint16_t type) const;
    const ChildList& GetChildren() const { return children_; }
    // Makes room for `count` children, for builders that know how many will come.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    int GetIndex() const { return parent_ ? indexInParent_ : -1; }
    // Moves this node (with its subtree) under `parent`, last or at `index`; null detaches.
    bool SetParent(TreeNode* parent);
    bool SetParentAt(TreeNode* parent, int index);
    bool IsValidParent(const TreeNode* parent) const;
    // Entry i is the new position of the child now at i.
    bool ReorderChildren(const std::vector<int>& newPositions);
    // Moves every child of `from` (with its subtree), in order, to the end of this node's
    // children; O(children moved), and within one tree the moved nodes keep their registration.
    // False when `from` is null, this node, or one of the two lies under the other.
    bool AppendChildrenOf(TreeNode* from);
    // Puts the detached `replacement` (with its subtree) in the place of the child `old`, which
    // ends detached; O(1) in the number of siblings. False when `old` is not a child of this node
    // or `replacement` is attached, a tree root, or this node or one of its ancestors.
    bool ReplaceChild(TreeNode* old, TreeNode* replacement);
    bool HasDescendent(uint16_t type) const;
    bool HasDescendent(const TreeNode* node) const;
    // Deletes the nodes with their subtrees and every bond that has an end among them, in time
    // linear in what goes plus the children of the parents they leave (never one sibling-array
    // erase per node). Nodes under another listed node go with it; tree roots and nulls are
    // skipped. Defined in TreeEditing.cpp.
    static void DeleteSubtrees(const std::vector<TreeNode*>& nodes);
    // Moves each node (with its subtree) to the end of its new parent's children, in list order,
    // compacting every parent it leaves once; moves that IsValidParent refuses are skipped.
    // Returns how many moved. Defined in TreeEditing.cpp.
    static int MoveNodes(const std::vector<std::pair<TreeNode*, TreeNode*>>& moves);
    int GetNumDescendents(uint16_t type) const;
    // Strictly above: a node is not its own ancestor.
    bool HasAncestor(uint16_t type) const;
    bool HasAncestor(const TreeNode* node) const;
    bool IsChildrenCacheValid() const { return true; }
    void UpdateChildrenCache() const {}
    int GetCachedChildCount() const { return int(children_.size()); }
    // A process-wide number that changes with every change of tree shape, selection or
    // visibility; queries that depend only on those may keep their answer while it stays.
    static uint64_t GetChangeGeneration();
    // A process-wide number that changes with every change of tree shape (a node attached,
    // detached, moved or its children reordered), but not with selection or visibility.
    static uint64_t GetShapeGeneration();
    // The next node after this one in tree order within `subtreeRoot`, or null.
    TreeNode* NextInTree(const TreeNode* subtreeRoot) const;
    // The atoms of the subtree, this node included, kept up to date by every link and unlink
    // (O(1) to read).
    int GetNumAtomsBelow() const { return atomsBelow_; }
    // Told the ID of an atom that joins the subtree or takes a new ID; molecules keep the highest.
    virtual void NoteAtomId(int) {}

    // Selection: true acts on the whole subtree, false on this node alone.
    void Select(bool subtree = true);
    void UnSelect(bool subtree = true);
    bool IsSelected() const { return (stateFlags_ & StateSelected) != 0; }
    // A process-wide counter value taken when the node was last selected (selection order).
    uint32_t GetSelectionSerial() const { return selectionSerial_; }

    // Visibility: visible while the hidden count is below 1. The tree ignores locks.
    void SetVisible(bool subtree = true);
    void SetInvisible(bool subtree = true);
    bool IsVisible() const { return hiddenCount_ < 1; }
    // Shows or hides the node (with its subtree when asked), leaving visibility-locked nodes as
    // they are; returns how many nodes changed.
    int SetVisibilityUnlocked(bool show, bool subtree);
    bool IsVisibilityLocked() const { return visibilityLocked_; }
    // The second flag extends the lock (or unlock) to the whole subtree; the first is accepted
    // and has no effect, so that unlocking reaches whatever locking reached.
    void LockVisibility(bool = true, bool subtree = true);
    void UnlockVisibility(bool = true, bool subtree = true);

    // Activation: active while the deactivation count is below 1.
    bool IsActive() const { return deactivationCount_ < 1; }
    void Activate();
    void Deactivate(bool subtree = false);
    int GetDeactivationCount() const { return deactivationCount_; }

    // Expansion in the tree view.
    void ExpandNode(bool subtree = false);
    void CollapseNode(bool subtree = false);
    bool IsExpanded() const { return (stateFlags_ & StateExpanded) != 0; }

    uint8_t GetStateFlags() const { return stateFlags_; }
    void SetStateFlags(uint8_t mask, bool on);

    // The clipping planes (bit i: plane i + 1) that clip this object.
    uint8_t GetClippingPlaneMask() const { return clippingPlaneMask_; }
    void SetClippingPlaneMask(uint8_t mask) { clippingPlaneMask_ = mask; }

    // Redraw hints a command leaves on a node for the host, in the low eight bits of the update
    // hints (0x1 content changed, 0x20 new in the tree); a node starts with 0x20. Not stored.
    bool CheckHint(uint32_t bits) const { return (hints_ & bits) != 0; }
    void SetHint(uint32_t bits) { hints_ = uint8_t(hints_ | (bits & 0xFF)); }
    void ClearHint(uint32_t bits) { hints_ = uint8_t(hints_ & ~bits); }

    // Event handlers.
    void RegisterEvent(unsigned short code, unsigned short type, Event::Handler handler, bool flag,
                       void* client, const char* name);
    bool UnregisterEvent(unsigned short code, unsigned short type, Event::Handler handler, bool flag,
                         void* client, const char* name);
    int GetNumEvents() const { return GetExtras() ? int(GetExtras()->events.size()) : 0; }
    // Calls every handler registered for `type` on this node.
    void FireEvent(unsigned short type);

protected:
    // Called when the node's parent or children change; the root keeps its id map with it.
    virtual void OnAttached(TreeRoot*) {}

private:
    friend class TreeRoot;
    void AttachTo(TreeNode* parent, int index);
    void Detach();
    void RenumberChildren(size_t from);
    // Sets or clears the selected flag and keeps the root's index of selected nodes with it.
    void MarkSelected(TreeRoot* root, uint32_t serial);
    void MarkUnselected(TreeRoot* root);
    // Moves the shape generation on, for code that edits child arrays itself.
    static void NoteShapeChange();
    // Links into (out of) the parent's children without touching any root's registrations.
    void LinkUnder(TreeNode* parent, int index);
    void Unlink();
    // Adds `count` atoms to the counts of `from` and every node above it, and tells each the
    // highest atom ID among them (0: none); the highest atom ID of a subtree.
    static void AddAtoms(TreeNode* from, int count, int highest);
    static int HighestAtomIdIn(const TreeNode* top);
    friend class Atom;
    friend class Object;

    ChildList children_;
    uint32_t selectionSerial_ = 0;
    int indexInParent_ = -1;
    int selectedSlot_ = -1;   // place in the root's selection index, -1 when not in it
    int16_t hiddenCount_ = 0;
    int16_t deactivationCount_ = 0;
    uint8_t stateFlags_ = 0;
    bool visibilityLocked_ = false;
    uint8_t clippingPlaneMask_ = 0;
    uint8_t hints_ = 0x20;
    int atomsBelow_ = 0;
};

} // namespace Veltrane

namespace Veltrane {

// The model object as a T when it is one (by class type, inheritance honoured), else null.
template <class T, class From>
T* ModelCast(From* object)
{
    return object && object->IsA(T::classType) ? static_cast<T*>(object) : nullptr;
}
template <class T, class From>
const T* ModelCast(const From* object)
{
    return object && object->IsA(T::classType) ? static_cast<const T*>(object) : nullptr;
}

} // namespace Veltrane
