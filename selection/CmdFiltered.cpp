/*
 * Runs commands over the objects that pass a list of owned filters. AddFilter clones each filter
 * and works out as it goes whether offline objects can be matched too; CollectPassing then walks
 * the tree and yields the nodes that pass them all. The selecting command widens those hits with
 * their contents, applies the selection and, if the filters allow it, passes offline ids to
 * CmdSelectOfflineObjects. The visibility command feeds the passing nodes to an enumerator and
 * does not expand them.
 */
#include "selection/CmdFiltered.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/common/StringLoader.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/Enumerators.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/utils/StringUtils.h"
#include "selection/CmdSelect.h"

namespace Veltrane_Commands {

using detail::RootOf;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Filter;
using Veltrane::FilterLabel;
using Veltrane::FilterProperty;
using Veltrane::FilterRadius;
using Veltrane::FilterType;
using Veltrane::ModelCast;
using Veltrane::NamedCollection;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace ClassTypes = Veltrane::ClassTypes;
typedef Common::VectorInterface<Ostrel::ObjectId> IdList;

namespace {

// Matches offline labels against the label filter: a property filter's value test, else the
// label filter's; inverted for a blocking filter.
class LabelMatcher {
public:
    // Keeps a reference to the filter and two cast views of it, so the filter must outlive the
    // matcher. Either view is null when the filter is not of that kind.
    explicit LabelMatcher(const Filter& filter)
        : filter_(filter), label_(dynamic_cast<const FilterLabel*>(&filter)),
          property_(dynamic_cast<const FilterProperty*>(&filter))
    {
    }
    bool Matches(const CString& label) const
    {
        // The property view wins if present. A filter of neither kind counts as no match, which a
        // blocking filter then turns into a match. A blocking filter whose value test accepts "A"
        // therefore matches "B" and not "A".
        const bool match = property_ ? property_->CheckValue(label) : label_ && label_->CheckValue(label);
        return filter_.CheckBlockMode() ? !match : match;
    }

private:
    const Filter& filter_;
    const FilterLabel* label_;
    const FilterProperty* property_;
};

// Sorts offline objects by label: matches go to one list whatever their present selection state,
// and unmatched objects that are selected go to the other. An id lands in one list at most. Either
// list may be null, which switches off its part.
class MatchingLabelChooser : public Veltrane::IObjectChooser {
public:
    MatchingLabelChooser(const Filter& filter, IdList* matched, IdList* deselected)
        : matcher_(filter), matched_(matched), deselected_(deselected)
    {
    }
    bool Choose(const Ostrel::ObjectId& id) override
    {
        if (matched_ && matcher_.Matches(Veltrane::GetOfflineObjectLabel(id))) {
            matched_->Add(id);
            return true;
        }
        if (deselected_ && Veltrane::CheckAbstractObjectSelected(id)) deselected_->Add(id);
        return true;
    }

private:
    LabelMatcher matcher_;
    IdList* matched_;
    IdList* deselected_;
};

// Collects the offline objects whose selection is to change: `change` takes those whose
// selected state is `changeWhenSelected`, `other` (when given) the rest that are selected.
class MatchingTypeChooser : public Veltrane::IObjectChooser {
public:
    MatchingTypeChooser(IdList* change, IdList* selected, bool changeWhenSelected)
        : change_(change), selected_(selected), changeWhenSelected_(changeWhenSelected)
    {
    }
    bool Choose(const Ostrel::ObjectId& id) override
    {
        // With no list to fill, returning false ends the enumeration at once.
        if (!change_ && !selected_) return false;
        const bool isSelected = Veltrane::CheckAbstractObjectSelected(id);
        // When selecting, changeWhenSelected_ is false: an unselected object goes to change_ and a
        // selected one to selected_. When deselecting it is true: selected objects go to change_
        // and unselected ones to neither list.
        if (change_ && isSelected == changeWhenSelected_)
            change_->Add(id);
        else if (selected_ && isSelected)
            selected_->Add(id);
        return true;
    }

private:
    IdList* change_;
    IdList* selected_;
    bool changeWhenSelected_;
};

// An empty filter list passes every object.
bool PassesAll(const std::vector<Filter*>& filters, const Object* object)
{
    for (const Filter* f : filters)
        if (!f->Passes(object)) return false;
    return true;
}

// Named collections are tested first because they also turn up among tree nodes, and the node
// branch would otherwise take them. Objects of neither class are left alone. The object must not
// be null.
void SetSelected(Object* object, bool select)
{
    const uint16_t type = object->GetClassType();
    if (Veltrane::ClassRegistry::IsDerived(type, ClassTypes::NamedCollection)) {
        auto* group = static_cast<NamedCollection*>(object);
        if (select)
            group->SelectObject(false);
        else
            group->UnSelectObject(false);
    } else if (Veltrane::ClassRegistry::IsDerived(type, ClassTypes::TreeNode)) {
        auto* node = static_cast<TreeNode*>(object);
        if (select)
            node->Select(false);
        else
            node->UnSelect(false);
    }
}

} // namespace

// ---------------------------------------------------------------- CmdFiltered

CmdFiltered::CmdFiltered(bool selectMode) : selectMode_(selectMode) {}

// The filters are cloned and not shared, since each command deletes its own in the destructor.
CmdFiltered::CmdFiltered(const CmdFiltered& other)
    : Command(other), labelFilterIndex_(other.labelFilterIndex_), notOfflineable_(other.notOfflineable_),
      selectMode_(other.selectMode_), includeHiddenMolecules_(other.includeHiddenMolecules_)
{
    CopyFilters(other);
}

CmdFiltered::~CmdFiltered() { DeleteFilters(); }

CmdFiltered& CmdFiltered::operator=(const CmdFiltered& other)
{
    // Without this guard, self-assignment would delete the filters it is about to clone.
    if (this == &other) return *this;
    Command::operator=(other);
    DeleteFilters();
    CopyFilters(other);
    labelFilterIndex_ = other.labelFilterIndex_;
    notOfflineable_ = other.notOfflineable_;
    selectMode_ = other.selectMode_;
    includeHiddenMolecules_ = other.includeHiddenMolecules_;
    return *this;
}

void CmdFiltered::CopyFilters(const CmdFiltered& other)
{
    // Appends to the list without clearing it, so callers must start from an empty one, as the
    // copy constructor and the assignment do.
    filters_.reserve(other.filters_.size());
    for (const Filter* f : other.filters_) filters_.push_back(f->Copy());
}

void CmdFiltered::DeleteFilters()
{
    // The list is cleared after the deletes so that no dangling pointer is left to be deleted
    // again. The label index and the offline flag are not reset here; assignment overwrites both
    // afterwards.
    for (Filter* f : filters_) delete f;
    filters_.clear();
}

void CmdFiltered::AddFilter(const Filter& filter)
{
    filters_.push_back(filter.Copy());
    const int n = int(filters_.size()) - 1;
    // The flag is never lifted by adding filters: once one filter rules out offline matching,
    // later ones are stored without being classified.
    if (notOfflineable_) return;
    // A type filter keeps offline matching possible only if it accepts molecules in pass mode.
    // Adding such a filter and then a label filter gives label index 1 with offline matching still
    // on; a second label filter finds the index taken, falls to the last branch and turns it off.
    if (const auto* type = dynamic_cast<const FilterType*>(&filter)) {
        if (!(type->CheckValue(ClassTypes::Molecule) && type->CheckPassMode())) notOfflineable_ = true;
    } else if (const auto* property = dynamic_cast<const FilterProperty*>(&filter)) {
        labelFilterIndex_ = n;
        // Offline objects are matched by their label alone, so no property other than the name can
        // be tested on them.
        if (Veltrane::CompareStrings(property->GetPropertyName(), Common::StringLoader::NameId, false) != 0)
            notOfflineable_ = true;
    } else if (dynamic_cast<const FilterLabel*>(&filter) && labelFilterIndex_ == -1) {
        labelFilterIndex_ = n;
    } else {
        notOfflineable_ = true;
    }
}

const Filter* CmdFiltered::GetLabelFilter() const
{
    // Null while the index is -1, which tells GetFilteredOfflineObjects to choose by selection
    // state alone.
    return labelFilterIndex_ >= 0 && size_t(labelFilterIndex_) < filters_.size() ? filters_[size_t(labelFilterIndex_)]
                                                                                 : nullptr;
}

void CmdFiltered::RemoveHiddenMolecules(OrdCollection& collection) const
{
    // Hidden molecules are included by default, and then the collection is left untouched.
    // Otherwise it is rebuilt in its old order, and null entries are dropped too.
    if (includeHiddenMolecules_) return;
    OrdCollection kept;
    kept.Reserve(size_t(collection.GetSize()));
    for (Object* o : collection)
        if (o && !CmdSelectCore::IsInExcludedHiddenMolecule(o, false)) kept.Add(o);
    collection = kept;
}

void CmdFiltered::CollectPassing(const TreeRoot* root, std::vector<TreeNode*>& out, bool* anyContents) const
{
    if (!root) return;
    bool contents = false;
    // The callback returns true for a failing node as well, so the walk goes on below it: a child
    // can pass where its parent does not. Results are appended to `out`; a null root leaves both
    // outputs as they were.
    Veltrane::ForEachNodeBelow(root, [&](TreeNode* n) {
        if (!PassesAll(filters_, n)) return true;
        out.push_back(n);
        contents = contents || !n->GetChildren().empty() || n->IsA(ClassTypes::NamedCollection);
        return true;
    });
    if (anyContents) *anyContents = contents;
}

// ---------------------------------------------------------------- CmdSelectFiltered

CmdSelectFiltered::CmdSelectFiltered(bool selectMode) : CmdFiltered(selectMode) {}
CmdSelectFiltered::CmdSelectFiltered(bool selectMode, bool flag) : CmdFiltered(selectMode), flag_(flag) {}
CmdSelectFiltered::CmdSelectFiltered(const CmdSelectFiltered& other) = default;
CmdSelectFiltered::~CmdSelectFiltered() = default;

CmdSelectFiltered& CmdSelectFiltered::operator=(const CmdSelectFiltered& other)
{
    if (this == &other) return *this;
    CmdFiltered::operator=(other);
    flag_ = other.flag_;
    replaceSelection_ = other.replaceSelection_;
    return *this;
}

Command::UpdateHint CmdSelectFiltered::GetUpdateHint() const { return HintSelection; }

Command* CmdSelectFiltered::Copy() const { return new CmdSelectFiltered(*this); }

CString CmdSelectFiltered::GetName() const { return "Select"; }

void CmdSelectFiltered::GetFilteredObjects(TreeRoot* root, Veltrane::BaseCollection& out) const
{
    if (!root) return;
    std::vector<TreeNode*> hits;
    bool anyContents = false;
    CollectPassing(root, hits, &anyContents);

    // The contents of the hits; most hits (atoms) have none, and then nothing is hashed.
    std::vector<TreeNode*> expansion;
    std::unordered_set<const TreeNode*> seen;
    // Adds the nodes below `top` that have not been seen, and `top` itself for group members,
    // which need not be hits. The set is filled with all hits on first use, so a hit is not listed
    // twice. If the hits are R and its child A1, and R also has a child A2, the expansion gets
    // only A2 and the output is R, A1, A2.
    auto expand = [&](TreeNode* top, bool withTop) {
        if (seen.empty())
            for (const TreeNode* h : hits) seen.insert(h);
        if (withTop && seen.insert(top).second) expansion.push_back(top);
        Veltrane::ForEachNodeBelow(top, [&](TreeNode* n) {
            if (seen.insert(n).second) expansion.push_back(n);
            return true;
        });
    };
    // The loop is skipped when no hit has children or is a group. Expanding never adds to `hits`,
    // so the contents found here are not treated as hits in turn.
    for (size_t i = 0; anyContents && i < hits.size(); ++i) {
        TreeNode* hit = hits[i];
        if (const NamedCollection* group = ModelCast<NamedCollection>(hit)) {
            OrdCollection members;
            group->GetMembers(members);
            for (Object* m : members)
                if (TreeNode* node = ModelCast<TreeNode>(m)) expand(node, true);
        }
        if (!hit->GetChildren().empty()) expand(hit, false);
    }
    if (!expansion.empty()) {
        // Contents are tested against blocking filters only. A passing filter for molecules would
        // reject the atoms of a molecule that is a hit, though they belong to the result. Blocking
        // radius filters are left out of this test.
        std::vector<const Filter*> blocking;
        for (const Filter* f : GetFilters())
            if (f->CheckBlockMode() && !dynamic_cast<const FilterRadius*>(f)) blocking.push_back(f);
        // Compacts in place, which works because `kept` never runs ahead of the read position.
        // With a, b, c and b blocked, c moves to slot 1 and the size becomes 2.
        size_t kept = 0;
        for (TreeNode* n : expansion) {
            bool pass = true;
            for (const Filter* f : blocking) pass = pass && f->Passes(n);
            if (pass) expansion[kept++] = n;
        }
        expansion.resize(kept);
    }
    out.Reserve(hits.size() + expansion.size());
    for (TreeNode* n : hits) out.Add(n);
    for (TreeNode* n : expansion) out.Add(n);
}

void CmdSelectFiltered::GetFilteredOfflineObjects(TreeRoot* root, IdList& first, IdList& second) const
{
    if (!IsOfflineable() || !root) return;
    const Veltrane::OfflineObjectFilter offline;
    // Null unless replacing, so the choosers then gather nothing to deselect and `second` stays as
    // it was passed in.
    IdList* replaced = replaceSelection_ ? &second : nullptr;
    if (const Filter* label = GetLabelFilter()) {
        MatchingLabelChooser chooser(*label, &first, replaced);
        Veltrane::ChooseOfflineableObjectIds(root->GetRootId(), offline, chooser);
    } else {
        // Selecting takes the unselected objects; deselecting the selected ones.
        MatchingTypeChooser chooser(&first, GetSelectMode() ? replaced : nullptr, !GetSelectMode());
        Veltrane::ChooseOfflineableObjectIds(root->GetRootId(), offline, chooser);
    }
}

bool CmdSelectFiltered::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection hits;
    GetFilteredObjects(root, hits);
    RemoveHiddenMolecules(hits);
    if (replaceSelection_) {
        // This has to come before the root is unselected, because the filter works on the
        // selection state that unselecting changes.
        hits.ApplyFilter(Veltrane::FilterSelection(false, Filter::Block), Veltrane::BaseCollection::KeepPassing);
        root->UnSelect(true);
    }
    for (Object* hit : hits) SetSelected(hit, GetSelectMode());
    int count = hits.GetSize();

    // Offline objects take part only when hidden molecules are included and every filter can be
    // applied to them.
    if (GetIncludeHiddenMolecules() && IsOfflineable()) {
        Common::StdVector<Ostrel::ObjectId> first, second;
        GetFilteredOfflineObjects(root, first, second);
        // Each non-empty id list adds one to the count, whatever its length: three hits and ten
        // ids in `first` give 4. The old selection is cleared before the new one is made, and no
        // id is in both lists.
        if (!second.IsEmpty()) {
            ++count;
            CmdSelectOfflineObjects deselect(second, false);
            deselect.Execute(doc);
        }
        if (!first.IsEmpty()) {
            ++count;
            CmdSelectOfflineObjects change(first, GetSelectMode());
            change.Execute(doc);
        }
    }
    // Replacing succeeds even with no hits, since the earlier selection has been cleared by then.
    return replaceSelection_ || count > 0;
}

// ---------------------------------------------------------------- CmdVisibleFiltered

CmdVisibleFiltered::CmdVisibleFiltered(bool selectMode) : CmdFiltered(selectMode) {}
CmdVisibleFiltered::CmdVisibleFiltered(const CmdVisibleFiltered& other) = default;
CmdVisibleFiltered::~CmdVisibleFiltered() = default;

CmdVisibleFiltered& CmdVisibleFiltered::operator=(const CmdVisibleFiltered& other)
{
    // No self-assignment check is needed here: the base has one, and this class adds no fields.
    CmdFiltered::operator=(other);
    return *this;
}

Command* CmdVisibleFiltered::Copy() const { return new CmdVisibleFiltered(*this); }

CString CmdVisibleFiltered::GetName() const { return "Set Visibility"; }

bool CmdVisibleFiltered::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // All passing nodes are gathered before any visibility changes, so the filters judge the state
    // at the start of the run.
    std::vector<TreeNode*> passing;
    CollectPassing(root, passing);
    // The enumerator leaves visibility-locked nodes as they are.
    Veltrane::VisibleEnumerator enumerator(GetSelectMode());
    enumerator.Initialize();
    // Stops early if the enumerator refuses to go on, yet still reaches Finalize, so Initialize is
    // always paired with it. The command returns true even when no node passed.
    for (TreeNode* n : passing)
        if (!enumerator.Enumerate(n, nullptr)) break;
    enumerator.Finalize();
    return true;
}

} // namespace Veltrane_Commands
