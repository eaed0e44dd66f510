/*
 * Changes properties on groups of objects chosen by class: adds a typed value, removes or renames
 * a user property; one more command shows or hides a property on a single numbered object. The
 * group commands first collect their targets and then loop over them; removing and renaming share
 * one routine for that and differ just in the function they pass. Their Create functions read
 * names with NextField, whose calls must follow the order of the fields because they consume the
 * text. Adding succeeds when there were targets, removing and renaming when at least one object
 * changed.
 */
#include "properties/CmdTypedProperty.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

using namespace Veltrane;

namespace Veltrane_Commands {

using Veltrane::Command;

namespace {

constexpr int kPropertyFlags = 6;
constexpr int kNoLimit = 0x7fffffff;

void AddDescendants(const TreeRoot* root, uint16_t type, BaseCollection& out)
{
    DescendentIterator it(root, type);
    for (Object* o = it.GetNext(); o; o = it.GetNext()) out.Add(o);
}

// A quoted text, or when that gives nothing, the next word (or the whole rest).
CString NextField(CString& rest, bool wholeRest)
{
    // ParseQuotedString also takes an unquoted word, so an empty field means that the text is used
    // up or an empty pair of quotes was read. For `"" a b` the quotes are passed over and the
    // field is "a", or "a b" with wholeRest; a first word that is not empty is returned alone in
    // either mode.
    CString field = StringUtils::ParseQuotedString(rest);
    if (field.IsEmpty()) {
        if (wholeRest) {
            field = rest;
            rest.Empty();
        } else {
            field = StringUtils::Parse(rest);
        }
    }
    rest.TrimLeft();
    return field;
}

} // namespace

// ---------------------------------------------------------------- CmdAddTypedProperty

CmdAddTypedProperty::CmdAddTypedProperty() = default;

// `kind_` tells Do which value member to use: 0 bool, 1 float, 2 long, and 3 for text, which Do
// handles as the default case. The constructors and that switch must agree on the codes.
CmdAddTypedProperty::CmdAddTypedProperty(uint16_t classType, const CString& name, const CString& value, Scope scope)
    : classType_(classType), name_(name), stringValue_(value), kind_(3), scope_(scope)
{
}
// A text value has to arrive as a CString: the language prefers pointer-to-bool over a class
// conversion, so a plain string literal would select this constructor.
CmdAddTypedProperty::CmdAddTypedProperty(uint16_t classType, const CString& name, bool value, Scope scope)
    : classType_(classType), name_(name), boolValue_(value), kind_(0), scope_(scope)
{
}
CmdAddTypedProperty::CmdAddTypedProperty(uint16_t classType, const CString& name, float value, Scope scope)
    : classType_(classType), name_(name), floatValue_(value), kind_(1), scope_(scope)
{
}
CmdAddTypedProperty::CmdAddTypedProperty(uint16_t classType, const CString& name, long value, Scope scope)
    : classType_(classType), name_(name), longValue_(value), kind_(2), scope_(scope)
{
}
CmdAddTypedProperty::~CmdAddTypedProperty() = default;

// The text is ignored; the name stays empty, and Do refuses an empty name.
CmdAddTypedProperty* CmdAddTypedProperty::Create(const char*) { return new CmdAddTypedProperty(); }

Command* CmdAddTypedProperty::Copy() const { return new CmdAddTypedProperty(*this); }
CString CmdAddTypedProperty::GetName() const { return "Add Typed Property"; }

bool CmdAddTypedProperty::IsSuitable(const ChemDoc* doc) const
{
    // Having no document counts as suitable here, whereas the remove and rename commands return
    // false for it.
    if (!doc) return true;
    const TreeRoot* root = detail::RootOf(doc);
    return root && (root->CheckAnySelected(1, kNoLimit, 0) || root->CheckAnyExist(1, kNoLimit, 0));
}

bool CmdAddTypedProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || name_.IsEmpty()) return false;
    OrdCollection targets;
    if (scope_ == ScopeSelectedOrAll) {
        // The selection is judged per class: with 10 objects of the class and 3 of them selected,
        // the 3 are taken; with none of them selected all 10 are, even if objects of other classes
        // are selected.
        if (root->CheckTypeSelected(classType_, 0)) root->GetSelectionSet(targets, classType_, 0, true);
        else AddDescendants(root, classType_, targets);
    } else if (scope_ == ScopeAll) {
        AddDescendants(root, classType_, targets);
    } else {
        root->GetApplicableObjects(targets, classType_, false);
    }
    if (targets.GetSize() == 0) return false;
    for (int i = 0; i < targets.GetSize(); ++i) {
        Object* o = targets.GetAt(i);
        if (!o) continue;
        // Nothing checks whether SetProperty succeeded, so true from Do means that targets
        // existed, not that they took the value.
        switch (kind_) {
        case 0: o->SetProperty(name_, boolValue_, kPropertyFlags); break;
        case 1: o->SetProperty(name_, floatValue_, kPropertyFlags); break;
        case 2: o->SetProperty(name_, longValue_, kPropertyFlags); break;
        default: o->SetProperty(name_, stringValue_, kPropertyFlags); break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- shared target routine

int GetApplicableObjectsOfClass(const TreeRoot* root, uint16_t classType, bool selection, BaseCollection& out)
{
    // A null root adds nothing and gives 0. Otherwise the result is the size of `out`, so anything
    // the caller already had in it counts too.
    if (!root) return 0;
    if (!selection) {
        // Type 0 stands for no particular class and takes the overload without a type.
        if (classType == 0) root->GetApplicableObjects(out, false);
        else root->GetApplicableObjects(out, classType, false);
    } else {
        const FilterType filter(classType, Filter::Pass);
        // The fallback to all descendants needs an empty selection: selected objects of other
        // classes are enough to rule it out. CmdAddTypedProperty differs, testing for a selection
        // of its own class.
        if (root->IsAnySelected(true)) {
            root->GetSelectionSet(out, filter, 0, true);
        } else {
            DescendentIterator it(root, filter);
            for (Object* o = it.GetNext(); o; o = it.GetNext()) out.Add(o);
        }
    }
    return out.GetSize();
}

namespace {

// Applies `change` to the user property of each target whose list holds the name (under the
// name the list gives); true when at least one object changed.
template <class Change>
bool ChangeUserProperty(const TreeRoot* root, uint16_t classType, bool selection, const CString& name, Change change)
{
    OrdCollection targets;
    GetApplicableObjectsOfClass(root, classType, selection, targets);
    bool any = false;
    for (int i = 0; i < targets.GetSize(); ++i) {
        Object* o = targets.GetAt(i);
        if (!o) continue;
        CStringArray names;
        o->GetUserProperties(names, true);
        // A negative index means the object does not list the name; `change` is then not called. A
        // first success does not end the loop, so the later targets are still processed.
        const int index = PropertyUtils::FindPropertyIndex(names, name);
        if (index >= 0 && change(*o, names[index])) any = true;
    }
    return any;
}

} // namespace

// ---------------------------------------------------------------- CmdRemoveUserProperty

CmdRemoveUserProperty::CmdRemoveUserProperty(const CString& name, uint16_t classType, bool selection)
    : name_(name), classType_(classType), selection_(selection)
{
}
CmdRemoveUserProperty::~CmdRemoveUserProperty() = default;

CmdRemoveUserProperty* CmdRemoveUserProperty::Create(const char* text)
{
    CString rest(text);
    // Quotes around the entire text are taken off first, so `"label Atom"` and `label Atom` both
    // give the name "label" and the class text "Atom".
    StringUtils::CleanString(rest);
    const CString name = NextField(rest, false);
    const CString className = NextField(rest, true);
    return new CmdRemoveUserProperty(name, Object::FindClassTypeCommon(className), false);
}

Command* CmdRemoveUserProperty::Copy() const { return new CmdRemoveUserProperty(*this); }
CString CmdRemoveUserProperty::GetName() const { return "Remove User Property"; }

bool CmdRemoveUserProperty::IsSuitable(const ChemDoc* doc) const
{
    return doc && PropertyUtils::HasUserProperties(detail::RootOf(doc), classType_);
}

bool CmdRemoveUserProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    return ChangeUserProperty(root, classType_, selection_, name_,
                              [](Object& o, const CString& listed) { return o.RemoveProperty(listed); });
}

// ---------------------------------------------------------------- CmdRenameUserProperty

CmdRenameUserProperty::CmdRenameUserProperty(const CString& oldName, const CString& newName, uint16_t classType,
                                             bool selection)
    : oldName_(oldName), newName_(newName), classType_(classType), selection_(selection)
{
}
// Looks the class up with Base::FindClassType, while Create uses Object::FindClassTypeCommon;
// these are separate look-ups, so do not assume that a class name gives the same type in both.
CmdRenameUserProperty::CmdRenameUserProperty(const CString& oldName, const CString& newName, const CString& className,
                                             bool selection)
    : CmdRenameUserProperty(oldName, newName, Base::FindClassType(className), selection)
{
}
CmdRenameUserProperty::~CmdRenameUserProperty() = default;

CmdRenameUserProperty* CmdRenameUserProperty::Create(const char* text)
{
    CString rest(text);
    StringUtils::CleanString(rest);
    // For `old "new name" Atom` the three calls give "old", "new name" and "Atom"; a name that
    // holds blanks needs the quotes.
    const CString oldName = NextField(rest, false);
    const CString newName = NextField(rest, false);
    const CString className = NextField(rest, true);
    return new CmdRenameUserProperty(oldName, newName, Object::FindClassTypeCommon(className), false);
}

Command* CmdRenameUserProperty::Copy() const { return new CmdRenameUserProperty(*this); }
CString CmdRenameUserProperty::GetName() const { return "Rename User Property"; }

bool CmdRenameUserProperty::IsSuitable(const ChemDoc* doc) const
{
    return doc && PropertyUtils::HasUserProperties(detail::RootOf(doc), classType_);
}

bool CmdRenameUserProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const CString newName = newName_;
    return ChangeUserProperty(root, classType_, selection_, oldName_, [&](Object& o, const CString& listed) {
        // An object that refuses the new name does not stop the loop, and those already renamed
        // stay so.
        return o.RenameProperty(listed, newName);
    });
}

// ---------------------------------------------------------------- CmdShowProperty

IMPLEMENT_DYNAMIC(CmdShowProperty, Command)

CmdShowProperty::CmdShowProperty(uint32_t objectNumber, const char* propertyName, bool show)
    : object_(objectNumber, 0), name_(propertyName), show_(show)
{
}
CmdShowProperty::~CmdShowProperty() = default;

Command* CmdShowProperty::Copy() const { return new CmdShowProperty(*this); }
CString CmdShowProperty::GetName() const { return show_ ? "Show Property" : "Hide Property"; }

bool CmdShowProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    Object* object = root ? object_.GetObjectA(root) : nullptr;
    if (!object) return false;
    // Nothing here tells whether the object has such a property; true means just that the object
    // was found.
    object->SetPropertyVisible(name_, show_);
    return true;
}

} // namespace Veltrane_Commands
