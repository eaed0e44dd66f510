/*
 * Creates, refills and deletes named groups of objects. CmdGroup finds its group by name from the
 * root: it deletes an existing one and, in create mode, builds a new one from the selection,
 * optionally under the molecule that holds the members. CmdReplaceGroup looks among the direct
 * children of one parent and refills a group found there in place, so the group object survives.
 * Both make their checks on the objects to be grouped before they touch an existing group.
 */
#include "document/CmdGroup.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane_Commands {

using Veltrane::BaseCollection;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::FilterType;
using Veltrane::NamedCollection;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;
using detail::RootOf;

namespace {
// The longest word the group text takes.
constexpr int kMaxWordLength = 255;

// The selected objects other than named groups, in selection order.
void SelectedNonGroups(const TreeRoot* root, OrdCollection& out)
{
    root->GetSelectionSet(out, FilterType(Types::NamedCollection, Veltrane::Filter::Block), 0, true);
}
} // namespace

// ---------------------------------------------------------------- CmdGroup

CmdGroup::CmdGroup() = default;
CmdGroup::CmdGroup(const CString& name, bool createMode) : name_(name), createMode_(createMode) {}
CmdGroup::CmdGroup(const CmdGroup& other) = default;
CmdGroup::~CmdGroup() = default;

CmdGroup& CmdGroup::operator=(const CmdGroup& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    name_ = other.name_;
    createMode_ = other.createMode_;
    attachToMolecule_ = other.attachToMolecule_;
    updateHint_ = other.updateHint_;
    return *this;
}

CmdGroup* CmdGroup::Create(const char* text)
{
    detail::TextReader reader(text);
    CString name, mode;
    // The name is required and may have up to 255 characters; a name of 256 gives no command.
    if (!reader.Word(name) || name.IsEmpty() || name.GetLength() > kMaxWordLength) return nullptr;
    if (reader.Word(mode) && mode.GetLength() > kMaxWordLength) return nullptr;
    // Just the word DELETE, in upper or lower case, selects deletion. A missing or different
    // second word means create.
    return new CmdGroup(name, mode.CompareNoCase("DELETE") != 0);
}

// Picks the molecule enclosing all the objects, or the root when no single molecule does. Null
// means that they have no common ancestor, and Do then fails.
Object* CmdGroup::FindGroupParent(TreeRoot* root, const BaseCollection& objects)
{
    Object* common = objects.FindCommonAncestor();
    if (!common) return nullptr;
    if (common->IsA(Types::Molecule)) {
        // When the molecule is itself to be a member, the group goes under the root; otherwise it
        // would lie beneath one of its own members.
        for (int i = 0, n = objects.GetSize(); i < n; ++i)
            if (objects.GetAt(i) == common) return root;
        return common;
    }
    if (common == root || common->IsA(Types::TreeRoot)) return root;
    // The common ancestor may lie below a molecule, as a residue shared by two atoms would; the
    // search then climbs to that molecule.
    Object* molecule = common->FindAncestor(FilterType(Types::Molecule, Veltrane::Filter::Pass));
    return molecule ? molecule : root;
}

Command::UpdateHint CmdGroup::GetUpdateHint() const { return updateHint_; }

bool CmdGroup::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Deleting needs some named group in the document; whether one is called name_ is found out in
    // Do.
    if (!createMode_) return root->CheckTypeExists(Types::NamedCollection, 1, 0x7FFFFFFF, 0);
    // Creating needs a selection without a named group in it.
    return root->CheckAnySelected(1, 0x7FFFFFFF, 0) && !root->CheckTypeSelected(Types::NamedCollection, 0x10);
}

Command* CmdGroup::Copy() const { return new CmdGroup(*this); }

CString CmdGroup::GetName() const { return "Group"; }

bool CmdGroup::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Deleting depends on the name alone, so it is finished before the selection is looked at.
    if (!createMode_) {
        NamedCollection* group = root->FindNamedCollection(name_);
        if (!group) return false;
        TreeNode::DeleteSubtrees({group});
        updateHint_ |= HintTreeStructure;
        return true;
    }
    // Tested before the old group is removed, so a run without a selection changes nothing.
    if (!root->IsAnySelected(true)) return false;

    // The parent of an attached group is found before anything changes, so that a run that
    // cannot place the group leaves the old one in place.
    OrdCollection members;
    Object* parent = nullptr;
    if (attachToMolecule_) {
        SelectedNonGroups(root, members);
        parent = FindGroupParent(root, members);
        if (!parent) return false;
    }

    // Remembers that the old group was deleted. If creating the new one then fails on the
    // unattached path, the run still reports success, since the tree has changed.
    bool result = false;
    if (NamedCollection* old = root->FindNamedCollection(name_)) {
        TreeNode::DeleteSubtrees({old});
        updateHint_ |= HintTreeStructure;
        result = true;
    }
    if (!attachToMolecule_) return root->CreateNamedCollection(name_) != nullptr || result;
    // The members were collected before the old group was deleted, and the filter keeps named
    // groups out of them, so the list does not hold the group just removed.
    auto* group = new NamedCollection(static_cast<TreeNode*>(parent), name_, Ostrel::ObjectId());
    group->Add(members);
    return true;
}

// ---------------------------------------------------------------- CmdReplaceGroup

IMPLEMENT_DYNAMIC(CmdReplaceGroup, Command)

CmdReplaceGroup::CmdReplaceGroup() = default;
CmdReplaceGroup::CmdReplaceGroup(const CString& name, bool replace) : name_(name), replace_(replace) {}

CmdReplaceGroup::CmdReplaceGroup(const CString& name, const BaseCollection& objects, bool replace, const Object* parent)
    : name_(name), objects_(objects), replace_(replace), parentRef_(parent)
{
}

CmdReplaceGroup::CmdReplaceGroup(const CString& name, const OIV::Array& objects, bool replace, OIV parent)
    : name_(name), objects_(objects), replace_(replace), parentRef_(parent)
{
}

CmdReplaceGroup::CmdReplaceGroup(const CmdReplaceGroup& other) = default;
CmdReplaceGroup::~CmdReplaceGroup() = default;

CmdReplaceGroup& CmdReplaceGroup::operator=(const CmdReplaceGroup& other)
{
    if (this == &other) return *this;
    Command::operator=(other);
    groupRef_ = other.groupRef_;
    name_ = other.name_;
    objects_ = other.objects_;
    replace_ = other.replace_;
    parentRef_ = other.parentRef_;
    return *this;
}

CmdReplaceGroup* CmdReplaceGroup::Create(const char* text)
{
    detail::TextReader reader(text);
    CString name;
    // Text without a name gives no command.
    if (!reader.QuotedWord(name) || name.IsEmpty()) return nullptr;
    CString rest = reader.Rest();
    rest.TrimRight();
    bool replace = true;
    // Without a second part the command replaces. The value is set again after a failed
    // conversion, so that whatever the call left in it does not count.
    if (!rest.IsEmpty() && !Veltrane::StringUtils::StringToBoolean(rest, replace)) replace = true;
    return new CmdReplaceGroup(name, replace);
}

Command* CmdReplaceGroup::Copy() const { return new CmdReplaceGroup(*this); }

CString CmdReplaceGroup::GetName() const { return "Replace Group"; }

bool CmdReplaceGroup::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // A parent reference that is unset or no longer valid in this tree falls back to the root.
    Object* parent = parentRef_.IsValid(root) ? parentRef_.GetObjectA(root) : root;
    // Cleared first, so that a failed run does not leave the reference of an earlier one.
    groupRef_ = OIV();

    NamedCollection* group = nullptr;
    // Looks at direct children alone, and the first match wins; a group of the same name deeper
    // down or under another parent is not considered.
    for (TreeNode* child : static_cast<TreeNode*>(parent)->GetChildren())
        if (child->IsA(Types::NamedCollection) && child->GetLabel() == name_) {
            group = static_cast<NamedCollection*>(child);
            break;
        }
    if (group && !replace_) return false;

    OrdCollection objects;
    objects_.GetObjects(root, objects);
    // The selection stands in when the stored references yield no object, whether none were given
    // or none could be found.
    if (objects.IsEmpty()) root->GetSelectionSet(objects, 0, true);
    // This check has to precede RemoveAll, or a run with nothing to add would empty the existing
    // group and then fail.
    if (objects.IsEmpty()) return false;

    if (group) group->RemoveAll();
    else group = new NamedCollection(static_cast<TreeNode*>(parent), name_, Ostrel::ObjectId());
    group->Add(objects);
    groupRef_ = OIV(group);
    return true;
}

} // namespace Veltrane_Commands
