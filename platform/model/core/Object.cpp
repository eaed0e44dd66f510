#include "platform/model/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/model/core/BuiltinProperties.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/PropertyWriter.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane {

namespace {
uint32_t g_nextObjectNumber = 1;
uint32_t g_nextSelectionSerial = 1;
// Counts every change of tree shape, selection or visibility, in any document.
uint64_t g_changeGeneration = 1;
// Counts every change of tree shape alone.
uint64_t g_shapeGeneration = 1;
// Counts every entry added to, removed from or renamed in any object's user properties.
uint64_t g_propertyLayoutGeneration = 1;
} // namespace

// ---------------------------------------------------------------- Base

Base::Base() : number_(g_nextObjectNumber++) {}
Base::~Base() = default;

// ---------------------------------------------------------------- Object

Object::~Object() { LabelPool::Release(label_); }

void Object::SetLabel(const CString& label)
{
    if (label_ && label_->text == label) return;
    const PooledLabel* old = label_;
    label_ = LabelPool::Acquire(label);
    LabelPool::Release(old);
}

ObjectExtras& Object::MakeExtras()
{
    if (!extras_) extras_ = std::make_unique<ObjectExtras>();
    return *extras_;
}

const Common::AnyType& Object::GetTempData() const
{
    static const Common::AnyType none;
    return extras_ ? extras_->tempData : none;
}

Object* Object::GetObjectA(Ostrel::ObjectId id)
{
    return static_cast<Object*>(Base::GetObjectA(id.GetObjectNumber()));
}

uint16_t Object::FindClassTypeCommon(const char* name)
{
    if (!name || !*name) return 0;
    const CString wanted(name);
    for (uint16_t t = 1; t < ClassTypes::Count; ++t)
        if (wanted.CompareNoCase(ClassRegistry::GetName(t)) == 0) return t;
    return 0;
}

Ostrel::ObjectId Object::GetObjectId() const
{
    const TreeRoot* root = GetRoot();
    return Ostrel::ObjectId::Make(root ? root->GetModelId() : 0, GetClassType(), GetOID());
}

const Property* Object::FindProperty(const CString& name) const
{
    if (!extras_) return nullptr;
    for (const Property& p : extras_->properties)
        if (p.name == name) return &p;
    return nullptr;
}

bool Object::HasProperty(const CString& name) const { return FindProperty(name) != nullptr; }

uint64_t Object::GetPropertyLayoutGeneration() { return g_propertyLayoutGeneration; }

const std::vector<Property>& Object::GetProperties() const
{
    static const std::vector<Property> none;
    return extras_ ? extras_->properties : none;
}

namespace {
CString ValueToString(const PropertyValue& v)
{
    CString s;
    if (auto b = std::get_if<bool>(&v)) s = *b ? "true" : "false";
    else if (auto l = std::get_if<long>(&v)) s.Format("%ld", *l);
    else if (auto d = std::get_if<double>(&v)) s.Format("%.15g", *d);
    else s = std::get<CString>(v);
    return s;
}
} // namespace

bool Object::GetProperty(const CString& name, CString& value) const
{
    const Property* p = FindProperty(name);
    if (!p) return false;
    value = ValueToString(p->value);
    return true;
}

bool Object::GetProperty(const CString& name, long& value) const
{
    const Property* p = FindProperty(name);
    if (!p) return false;
    if (auto l = std::get_if<long>(&p->value)) value = *l;
    else if (auto b = std::get_if<bool>(&p->value)) value = *b ? 1 : 0;
    else if (auto d = std::get_if<double>(&p->value)) value = long(*d);
    else {
        int i = 0;
        if (!StringUtils::StringToInteger(std::get<CString>(p->value), i)) return false;
        value = i;
    }
    return true;
}

bool Object::GetProperty(const CString& name, double& value) const
{
    const Property* p = FindProperty(name);
    if (!p) return false;
    if (auto l = std::get_if<long>(&p->value)) value = double(*l);
    else if (auto b = std::get_if<bool>(&p->value)) value = *b ? 1.0 : 0.0;
    else if (auto d = std::get_if<double>(&p->value)) value = *d;
    else return StringUtils::StringToReal(std::get<CString>(p->value), value);
    return true;
}

bool Object::GetProperty(const CString& name, bool& value) const
{
    const Property* p = FindProperty(name);
    if (!p) return false;
    if (auto b = std::get_if<bool>(&p->value)) value = *b;
    else if (auto l = std::get_if<long>(&p->value)) value = *l != 0;
    else if (auto d = std::get_if<double>(&p->value)) value = *d != 0.0;
    else return StringUtils::StringToBoolean(std::get<CString>(p->value), value);
    return true;
}

CString Object::GetPropertyAsString(const CString& name) const
{
    CString s;
    if (BuiltinProperties::Get(*this, name, s)) return s;
    GetProperty(name, s);
    return s;
}

bool Object::SetPropertyFromString(const CString& name, const CString& text)
{
    return PropertyWriter(name, text).Set(*this);
}

namespace {
void StoreProperty(std::vector<Property>& props, const CString& name, PropertyValue value, int flags)
{
    for (Property& p : props)
        if (p.name == name) {
            p.value = std::move(value);
            p.flags = flags;
            return;
        }
    ++g_propertyLayoutGeneration;
    props.push_back(Property{name, std::move(value), flags, false});
}
} // namespace

void Object::SetProperty(const CString& name, bool value, int flags) { StoreProperty(MakeExtras().properties, name, value, flags); }
void Object::SetProperty(const CString& name, long value, int flags) { StoreProperty(MakeExtras().properties, name, value, flags); }
void Object::SetProperty(const CString& name, double value, int flags) { StoreProperty(MakeExtras().properties, name, value, flags); }
void Object::SetProperty(const CString& name, const CString& value, int flags) { StoreProperty(MakeExtras().properties, name, value, flags); }

bool Object::RemoveProperty(const CString& name)
{
    if (!extras_) return false;
    std::vector<Property>& props = extras_->properties;
    auto it = std::find_if(props.begin(), props.end(), [&](const Property& p) { return p.name == name; });
    if (it == props.end()) return false;
    ++g_propertyLayoutGeneration;
    props.erase(it);
    return true;
}

bool Object::RenameProperty(const CString& oldName, const CString& newName)
{
    if (!extras_ || oldName == newName || HasProperty(newName)) return false;
    for (Property& p : extras_->properties)
        if (p.name == oldName) {
            ++g_propertyLayoutGeneration;
            p.name = newName;
            return true;
        }
    return false;
}

bool Object::SetPropertyVisible(const CString& name, bool visible)
{
    if (!extras_) return false;
    for (Property& p : extras_->properties)
        if (p.name == name) {
            p.visible = visible;
            return true;
        }
    return false;
}

void Object::GetUserProperties(CStringArray& names, bool) const
{
    if (!extras_) return;
    for (const Property& p : extras_->properties) names.Add(p.name);
}

void Object::CopyProperties(const Object& from)
{
    if (&from == this) return;
    for (const Property& p : from.GetProperties()) {
        StoreProperty(MakeExtras().properties, p.name, p.value, p.flags);
        SetPropertyVisible(p.name, p.visible);
    }
}

void Object::SetTempData(const Common::AnyType& data, bool wholeSubtree)
{
    // Clearing needs no out-of-line block where there is none.
    const auto set = [&data](Object& o) {
        if (o.extras_) o.extras_->tempData = data;
        else if (!data.IsEmpty()) o.MakeExtras().tempData = data;
    };
    set(*this);
    if (!wholeSubtree) return;
    const TreeNode* self = ModelCast<TreeNode>(this);
    if (!self) return;
    ForEachNodeBelow(self, [&](TreeNode* n) {
        set(*n);
        return true;
    });
}

TreeRoot* Object::GetRoot() const
{
    const Object* top = this;
    while (top->parent_) top = top->parent_;
    if (!top->IsA(ClassTypes::TreeRoot)) return nullptr;
    return static_cast<TreeRoot*>(const_cast<Object*>(top));
}

Object* Object::FindAncestor(const Filter& filter) const
{
    for (TreeNode* p = parent_; p; p = p->parent_)
        if (filter.Passes(p)) return p;
    return nullptr;
}

Object* Object::FindDescendent(const Filter& filter) const
{
    const TreeNode* self = ModelCast<TreeNode>(this);
    if (!self) return nullptr;
    Object* found = nullptr;
    ForEachNodeBelow(self, [&](TreeNode* n) {
        if (filter.Passes(n)) found = n;
        return found == nullptr;
    });
    return found;
}

Object* Object::FindDescendent(const CString& label, uint16_t type) const
{
    const TreeNode* self = ModelCast<TreeNode>(this);
    if (!self) return nullptr;
    Object* found = nullptr;
    ForEachNodeBelow(self, [&](TreeNode* n) {
        if ((type == 0 || n->IsA(type)) && n->GetLabel() == label) found = n;
        return found == nullptr;
    });
    return found;
}

Object* Object::FindChild(const Filter& filter) const
{
    for (int i = 0, n = GetNumChildren(); i < n; ++i) {
        Object* c = GetChild(i);
        if (filter.Passes(c)) return c;
    }
    return nullptr;
}

Object* Object::FindCommonAncestor(const Object* a, const Object* b)
{
    if (!a || !b) return nullptr;
    int depthA = 0, depthB = 0;
    for (const Object* p = a; p->parent_; p = p->parent_) ++depthA;
    for (const Object* p = b; p->parent_; p = p->parent_) ++depthB;
    while (depthA > depthB) { a = a->parent_; --depthA; }
    while (depthB > depthA) { b = b->parent_; --depthB; }
    while (a != b) {
        if (!a || !b) return nullptr;
        a = a->parent_;
        b = b->parent_;
    }
    return const_cast<Object*>(a);
}

Object* Object::FindCommonAncestor(const Object* other) const { return FindCommonAncestor(this, other); }

// ---------------------------------------------------------------- TreeNode

TreeNode::TreeNode(TreeNode* parent)
{
    if (parent) AttachTo(parent, -1);
}

TreeNode::~TreeNode()
{
    Detach();
    // Children unlink themselves from the back, so each removal is O(1).
    while (!children_.empty()) {
        TreeNode* child = children_.back();
        delete child;
        if (!children_.empty() && children_.back() == child) children_.pop_back();
    }
}

TreeNode* TreeNode::GetChild(int i) const
{
    return i >= 0 && size_t(i) < children_.size() ? children_[size_t(i)] : nullptr;
}

int TreeNode::GetNumChildren(uint16_t type) const
{
    int n = 0;
    for (const TreeNode* c : children_) n += c->IsA(type);
    return n;
}

bool TreeNode::HasChild(uint16_t type) const
{
    return std::any_of(children_.begin(), children_.end(), [type](const TreeNode* c) { return c->IsA(type); });
}

uint64_t TreeNode::GetChangeGeneration() { return g_changeGeneration; }
uint64_t TreeNode::GetShapeGeneration() { return g_shapeGeneration; }
void TreeNode::NoteShapeChange() { ++g_shapeGeneration; }

TreeNode* TreeNode::NextInTree(const TreeNode* subtreeRoot) const
{
    if (!children_.empty()) return children_.front();
    const TreeNode* n = this;
    while (n && n != subtreeRoot) {
        const TreeNode* p = n->parent_;
        if (!p) return nullptr;
        size_t next = size_t(n->indexInParent_) + 1;
        if (next < p->children_.size()) return p->children_[next];
        n = p;
    }
    return nullptr;
}

void TreeNode::RenumberChildren(size_t from)
{
    for (size_t i = from; i < children_.size(); ++i) children_[i]->indexInParent_ = int(i);
}

void TreeNode::AddAtoms(TreeNode* from, int count, int highest)
{
    for (TreeNode* p = from; p; p = p->parent_) {
        p->atomsBelow_ += count;
        if (highest > 0) p->NoteAtomId(highest);
    }
}

int TreeNode::HighestAtomIdIn(const TreeNode* top)
{
    if (!top->atomsBelow_) return 0;
    int highest = top->IsA(ClassTypes::Atom) ? top->GetID() : 0;
    if (top->atomsBelow_ > (top->IsA(ClassTypes::Atom) ? 1 : 0))
        ForEachNodeBelow(top, [&](const TreeNode* n) {
            if (n->IsA(ClassTypes::Atom)) highest = std::max(highest, n->GetID());
            return true;
        });
    return highest;
}

void Object::SetID(int id)
{
    numericId_ = id;
    if (id > 0 && parent_ && IsA(ClassTypes::Atom)) TreeNode::AddAtoms(parent_, 0, id);
}

void TreeNode::LinkUnder(TreeNode* parent, int index)
{
    ++g_shapeGeneration;
    auto& siblings = parent->children_;
    size_t at = (index < 0 || size_t(index) > siblings.size()) ? siblings.size() : size_t(index);
    siblings.insert(siblings.begin() + long(at), this);
    parent_ = parent;
    parent->RenumberChildren(at);
    if (atomsBelow_) AddAtoms(parent, atomsBelow_, HighestAtomIdIn(this));
}

void TreeNode::Unlink()
{
    ++g_shapeGeneration;
    if (atomsBelow_) AddAtoms(parent_, -atomsBelow_, 0);
    TreeNode* p = parent_;
    auto& siblings = p->children_;
    size_t at = size_t(indexInParent_);
    if (at < siblings.size() && siblings[at] == this) {
        siblings.erase(siblings.begin() + long(at));
        p->RenumberChildren(at);
    } else {
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) {
            size_t pos = size_t(it - siblings.begin());
            siblings.erase(it);
            p->RenumberChildren(pos);
        }
    }
    parent_ = nullptr;
    indexInParent_ = -1;
}

void TreeNode::AttachTo(TreeNode* parent, int index)
{
    ++g_changeGeneration;
    LinkUnder(parent, index);
    if (TreeRoot* root = parent->GetRoot()) {
        root->Register(this);
        ForEachNodeBelow(this, [&](TreeNode* n) {
            root->Register(n);
            return true;
        });
    }
}

void TreeNode::Detach()
{
    ++g_changeGeneration;
    if (!parent_) return;
    if (TreeRoot* root = GetRoot()) {
        root->Unregister(this);
        ForEachNodeBelow(this, [&](TreeNode* n) {
            root->Unregister(n);
            return true;
        });
    }
    Unlink();
}

bool TreeNode::IsValidParent(const TreeNode* parent) const
{
    if (!parent || parent == this || parent->IsA(ClassTypes::Bond)) return false;   // a bond holds nothing
    return !parent->HasAncestor(this);
}

bool TreeNode::SetParent(TreeNode* parent) { return SetParentAt(parent, -1); }

bool TreeNode::SetParentAt(TreeNode* parent, int index)
{
    if (parent && !IsValidParent(parent)) return false;
    if (IsA(ClassTypes::TreeRoot)) return false;
    TreeRoot* from = parent_ ? GetRoot() : nullptr;
    if (from && parent && parent->GetRoot() == from) {
        // A move within one tree keeps the registrations; only the order of the selection may change.
        ++g_changeGeneration;
        Unlink();
        LinkUnder(parent, index);
        from->SelectionOrderChanged();
        return true;
    }
    Detach();
    if (parent) AttachTo(parent, index);
    return true;
}

bool TreeNode::ReplaceChild(TreeNode* old, TreeNode* replacement)
{
    if (!old || old->parent_ != this || !replacement || replacement->parent_ || replacement == this ||
        replacement->IsA(ClassTypes::TreeRoot) || HasAncestor(replacement))
        return false;
    ++g_changeGeneration;
    ++g_shapeGeneration;
    TreeRoot* root = GetRoot();
    if (root) {
        root->Unregister(old);
        ForEachNodeBelow(old, [&](TreeNode* n) {
            root->Unregister(n);
            return true;
        });
    }
    const int at = old->indexInParent_;
    if (old->atomsBelow_) AddAtoms(this, -old->atomsBelow_, 0);
    if (replacement->atomsBelow_) AddAtoms(this, replacement->atomsBelow_, HighestAtomIdIn(replacement));
    children_[size_t(at)] = replacement;
    replacement->parent_ = this;
    replacement->indexInParent_ = at;
    old->parent_ = nullptr;
    old->indexInParent_ = -1;
    if (root) {
        root->Register(replacement);
        ForEachNodeBelow(replacement, [&](TreeNode* n) {
            root->Register(n);
            return true;
        });
    }
    return true;
}

bool TreeNode::AppendChildrenOf(TreeNode* from)
{
    if (!from || from == this || from->HasAncestor(this) || HasAncestor(from)) return false;
    ++g_changeGeneration;
    ++g_shapeGeneration;
    TreeRoot* oldRoot = from->GetRoot();
    TreeRoot* newRoot = GetRoot();
    ChildList moving;
    moving.swap(from->children_);
    const size_t base = children_.size();
    if (oldRoot != newRoot && oldRoot)
        for (TreeNode* c : moving) {
            oldRoot->Unregister(c);
            ForEachNodeBelow(c, [&](TreeNode* n) {
                oldRoot->Unregister(n);
                return true;
            });
        }
    int atoms = 0, highest = 0;
    for (const TreeNode* c : moving)
        if (c->atomsBelow_) {
            atoms += c->atomsBelow_;
            highest = std::max(highest, HighestAtomIdIn(c));
        }
    if (atoms) {
        AddAtoms(from, -atoms, 0);
        AddAtoms(this, atoms, highest);
    }
    children_.insert(children_.end(), moving.begin(), moving.end());
    for (size_t i = 0; i < moving.size(); ++i) {
        moving[i]->parent_ = this;
        moving[i]->indexInParent_ = int(base + i);
    }
    if (oldRoot != newRoot && newRoot)
        for (TreeNode* c : moving) {
            newRoot->Register(c);
            ForEachNodeBelow(c, [&](TreeNode* n) {
                newRoot->Register(n);
                return true;
            });
        }
    if (oldRoot == newRoot && newRoot) newRoot->SelectionOrderChanged();
    return true;
}

bool TreeNode::ReorderChildren(const std::vector<int>& newPositions)
{
    ++g_changeGeneration;
    ++g_shapeGeneration;
    if (newPositions.size() != children_.size()) return false;
    std::vector<TreeNode*> reordered(children_.size(), nullptr);
    for (size_t i = 0; i < newPositions.size(); ++i) {
        int to = newPositions[i];
        if (to < 0 || size_t(to) >= reordered.size() || reordered[size_t(to)]) return false;
        reordered[size_t(to)] = children_[i];
    }
    std::copy(reordered.begin(), reordered.end(), children_.begin());
    RenumberChildren(0);
    if (TreeRoot* root = GetRoot()) root->SelectionOrderChanged();
    return true;
}

bool TreeNode::HasDescendent(uint16_t type) const
{
    bool found = false;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        found = n->IsA(type);
        return !found;
    });
    return found;
}

bool TreeNode::HasDescendent(const TreeNode* node) const { return node && node != this && node->HasAncestor(this); }

int TreeNode::GetNumDescendents(uint16_t type) const
{
    if (type == ClassTypes::Atom) return atomsBelow_ - (IsA(ClassTypes::Atom) ? 1 : 0);
    int count = 0;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        count += n->IsA(type);
        return true;
    });
    return count;
}

bool TreeNode::HasAncestor(uint16_t type) const
{
    for (TreeNode* p = parent_; p; p = p->parent_)
        if (p->IsA(type)) return true;
    return false;
}

bool TreeNode::HasAncestor(const TreeNode* node) const
{
    for (TreeNode* p = parent_; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

void TreeNode::MarkSelected(TreeRoot* root, uint32_t serial)
{
    stateFlags_ |= StateSelected;
    selectionSerial_ = serial;
    if (root && root != this) root->IndexSelected(this);
}

void TreeNode::MarkUnselected(TreeRoot* root)
{
    stateFlags_ &= uint8_t(~StateSelected);
    if (root && selectedSlot_ >= 0) root->UnindexSelected(this);
}

void TreeNode::Select(bool subtree)
{
    ++g_changeGeneration;
    const uint32_t serial = g_nextSelectionSerial++;
    TreeRoot* root = GetRoot();
    MarkSelected(root, serial);
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->MarkSelected(root, serial);
        return true;
    });
}

void TreeNode::UnSelect(bool subtree)
{
    ++g_changeGeneration;
    TreeRoot* root = GetRoot();
    if (subtree && root == this) {
        // Deselecting the whole tree costs the selection, not the tree.
        stateFlags_ &= uint8_t(~StateSelected);
        root->ClearSelectionIndex();
        return;
    }
    MarkUnselected(root);
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->MarkUnselected(root);
        return true;
    });
}

void TreeNode::SetVisible(bool subtree)
{
    ++g_changeGeneration;
    hiddenCount_ = 0;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->hiddenCount_ = 0;
        return true;
    });
}

void TreeNode::SetInvisible(bool subtree)
{
    ++g_changeGeneration;
    hiddenCount_ = 1;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->hiddenCount_ = 1;
        return true;
    });
}

int TreeNode::SetVisibilityUnlocked(bool show, bool subtree)
{
    const int16_t hidden = show ? 0 : 1;
    int changed = 0;
    auto apply = [&](TreeNode* n) {
        if (n->visibilityLocked_ || n->hiddenCount_ == hidden) return true;
        n->hiddenCount_ = hidden;
        ++changed;
        return true;
    };
    apply(this);
    if (subtree) ForEachNodeBelow(this, apply);
    if (changed) ++g_changeGeneration;
    return changed;
}

void TreeNode::LockVisibility(bool, bool subtree)
{
    visibilityLocked_ = true;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->visibilityLocked_ = true;
        return true;
    });
}

void TreeNode::UnlockVisibility(bool, bool subtree)
{
    visibilityLocked_ = false;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->visibilityLocked_ = false;
        return true;
    });
}

void TreeNode::Activate()
{
    if (deactivationCount_ > 0) --deactivationCount_;
}

void TreeNode::Deactivate(bool subtree)
{
    ++deactivationCount_;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        ++n->deactivationCount_;
        return true;
    });
}

void TreeNode::ExpandNode(bool subtree)
{
    stateFlags_ |= StateExpanded;
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->stateFlags_ |= StateExpanded;
        return true;
    });
}

void TreeNode::CollapseNode(bool subtree)
{
    stateFlags_ &= uint8_t(~StateExpanded);
    if (!subtree) return;
    ForEachNodeBelow(this, [&](TreeNode* n) {
        n->stateFlags_ &= uint8_t(~StateExpanded);
        return true;
    });
}

void TreeNode::SetStateFlags(uint8_t mask, bool on)
{
    ++g_changeGeneration;
    const bool wasSelected = IsSelected();
    if (on) stateFlags_ |= mask;
    else stateFlags_ &= uint8_t(~mask);
    if (wasSelected == IsSelected()) return;
    TreeRoot* root = GetRoot();
    if (!root || root == this) return;
    if (IsSelected()) root->IndexSelected(this);
    else root->UnindexSelected(this);
}

void TreeNode::RegisterEvent(unsigned short code, unsigned short type, Event::Handler handler, bool flag,
                             void* client, const char* name)
{
    std::vector<Event>& events = MakeExtras().events;
    Event e(code, type, handler, flag, client, name);
    if (std::find(events.begin(), events.end(), e) == events.end()) events.push_back(e);
}

bool TreeNode::UnregisterEvent(unsigned short code, unsigned short type, Event::Handler handler, bool flag,
                               void* client, const char* name)
{
    if (!GetExtras()) return false;
    std::vector<Event>& events = GetExtras()->events;
    Event e(code, type, handler, flag, client, name);
    auto it = std::find(events.begin(), events.end(), e);
    if (it == events.end()) return false;
    events.erase(it);
    return true;
}

void TreeNode::FireEvent(unsigned short type)
{
    if (!GetExtras() || GetExtras()->events.empty()) return;
    std::vector<Event> handlers = GetExtras()->events;   // handlers may unregister themselves
    for (Event& e : handlers) {
        if (e.GetType() != type || !e.GetHandler()) continue;
        e.SetSource(this);
        e.GetHandler()(e);
    }
}

} // namespace Veltrane
