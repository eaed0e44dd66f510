/*
 * Runs the data table's commands against a document. The column commands share one path: Do checks
 * the tree root and its arguments, gets the page's layout by name and passes the change to it,
 * while the page and default layout commands talk to the document directly. Column names are
 * resolved when Do runs, not when the command is built. Table selection works on live tree nodes,
 * whereas the activity marks work on database records, with one hierarchy walk serving both the
 * marking and the test that enables it. Do returns false when it has nothing to work on.
 */
#include "document/CmdTableLayout.h"

#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/Merging.h"
#include "platform/database/PropertyDatabase.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/table/PageLayout.h"

using namespace Veltrane;

namespace Veltrane_Commands {

using Veltrane::Command;

namespace {

// Hide and show share their run: the column found by name joins the list on every run.
template <class Apply>
bool ApplyToColumns(ChemDoc* doc, const CString& page, const CString& columnName, CArray<int>& indices, Apply apply)
{
    if (!detail::RootOf(doc)) return false;
    PageLayout& layout = *doc->GetPageLayout(page, true);
    // The name is looked up on the layout as it is now, so a command built earlier follows a
    // column that has since moved. A name that is not found adds nothing, and the listed indices
    // still apply.
    if (!columnName.IsEmpty()) {
        const int found = layout.FindColumn(columnName);
        if (found >= 0) indices.Add(found);
    }
    // With no listed index and no column found by name, the run fails instead of passing as an
    // empty success.
    if (indices.GetSize() == 0) return false;
    // The columns are handled in list order: with indices 2 and 5 and a name found at 7, a first
    // run applies 2, 5, 7.
    for (int i = 0; i < indices.GetSize(); ++i) apply(layout, indices.GetAt(i));
    return true;
}

} // namespace

// ---------------------------------------------------------------- hide and show

CmdHideColumn::CmdHideColumn() = default;
CmdHideColumn::CmdHideColumn(const CString& page, const CString& columnName) : page_(page), columnName_(columnName) {}
// Goes through AddColumnIndex so that a negative index leaves the list empty; with no name set
// either, Do then returns false.
CmdHideColumn::CmdHideColumn(const CString& page, int columnIndex) : page_(page) { AddColumnIndex(columnIndex); }
CmdHideColumn::~CmdHideColumn() = default;

void CmdHideColumn::AddColumnIndex(int index)
{
    if (index >= 0) indices_.Add(index);
}

Command* CmdHideColumn::Copy() const { return new CmdHideColumn(*this); }
CString CmdHideColumn::GetName() const { return "Hide Column"; }

// Hands over the command's own index list by reference; the lambda is the one thing that sets this
// run apart from CmdShowColumn::Do.
bool CmdHideColumn::Do(ChemDoc* doc)
{
    return ApplyToColumns(doc, page_, columnName_, indices_, [](PageLayout& l, int i) { l.HideColumn(i); });
}

CmdShowColumn::CmdShowColumn() = default;
CmdShowColumn::CmdShowColumn(const CString& page, const CString& columnName) : page_(page), columnName_(columnName) {}
// A negative index is dropped here too, which leaves a command whose Do returns false.
CmdShowColumn::CmdShowColumn(const CString& page, int columnIndex) : page_(page) { AddColumnIndex(columnIndex); }
CmdShowColumn::~CmdShowColumn() = default;

void CmdShowColumn::AddColumnIndex(int index)
{
    if (index >= 0) indices_.Add(index);
}

Command* CmdShowColumn::Copy() const { return new CmdShowColumn(*this); }
CString CmdShowColumn::GetName() const { return "Show Column"; }

bool CmdShowColumn::Do(ChemDoc* doc)
{
    return ApplyToColumns(doc, page_, columnName_, indices_, [](PageLayout& l, int i) { l.ShowColumn(i); });
}

// ---------------------------------------------------------------- move

CmdMoveColumn::CmdMoveColumn() = default;
CmdMoveColumn::CmdMoveColumn(const CString& page, int from, int to) : page_(page), from_(from), to_(to) {}
CmdMoveColumn::~CmdMoveColumn() = default;

Command* CmdMoveColumn::Copy() const { return new CmdMoveColumn(*this); }
CString CmdMoveColumn::GetName() const { return "Move Column"; }

// Both positions start at -1, so a default-constructed command fails here and leaves the layout
// alone. Position 0 is valid for either end.
bool CmdMoveColumn::Do(ChemDoc* doc)
{
    if (!detail::RootOf(doc) || from_ < 0 || to_ < 0) return false;
    doc->GetPageLayout(page_, true)->MoveColumn(from_, to_);
    return true;
}

// ---------------------------------------------------------------- width

IMPLEMENT_DYNAMIC(CmdSetColumnWidth, Command)

CmdSetColumnWidth::CmdSetColumnWidth() = default;
// The index of -1 marks the column as given by name, which both Do and CanMerge test for.
CmdSetColumnWidth::CmdSetColumnWidth(const CString& page, const CString& columnName, int width)
    : page_(page), columnName_(columnName), columnIndex_(-1), width_(width)
{
}
CmdSetColumnWidth::CmdSetColumnWidth(const CString& page, int columnIndex, int width)
    : page_(page), columnIndex_(columnIndex), width_(width)
{
}
CmdSetColumnWidth::~CmdSetColumnWidth() = default;

Command* CmdSetColumnWidth::Copy() const { return new CmdSetColumnWidth(*this); }
CString CmdSetColumnWidth::GetName() const { return "Set Column Width"; }

// Two width changes merge when they address the same column in the same way. Page and column names
// compare without case. With index 3 on both sides the names are ignored; with -1 on both sides
// the names must match. A command by index and one by name do not merge, even if the name would
// resolve to that index, because no layout is at hand here to look it up.
bool CmdSetColumnWidth::CanMerge(const Command* other) const
{
    const auto* partner = detail::MergePartner<CmdSetColumnWidth>(other);
    if (!partner || page_.CompareNoCase(partner->page_) != 0 || columnIndex_ != partner->columnIndex_) return false;
    return columnIndex_ >= 0 || columnName_.CompareNoCase(partner->columnName_) == 0;
}

// Takes over just the width, since page and column already agree: 80 followed by 120 leaves one
// command that sets 120.
bool CmdSetColumnWidth::Merge(const Command* other)
{
    return detail::MergeSameClass(*this, other, [this](const CmdSetColumnWidth& later) { width_ = later.width_; });
}

bool CmdSetColumnWidth::Do(ChemDoc* doc)
{
    // A width of 0 is accepted; negative widths are refused before the layout is fetched.
    if (!detail::RootOf(doc) || width_ < 0) return false;
    PageLayout& layout = *doc->GetPageLayout(page_, true);
    // A valid index takes precedence over the name, which is looked up only when the index is
    // negative.
    const int column = columnIndex_ >= 0 ? columnIndex_ : layout.FindColumn(columnName_);
    if (column < 0) return false;
    layout.SetColumnWidth(column, width_);
    return true;
}

// ---------------------------------------------------------------- current page

CmdSetCurrentPage::CmdSetCurrentPage(const CString& page) : page_(page) {}
CmdSetCurrentPage::~CmdSetCurrentPage() = default;

Command* CmdSetCurrentPage::Copy() const { return new CmdSetCurrentPage(*this); }
CString CmdSetCurrentPage::GetName() const { return "Set Current Tab"; }

// Going back reuses Do: the flag is set first, so that when the document applies this same command
// it takes the restoring branch.
bool CmdSetCurrentPage::Revert(ChemDoc* doc)
{
    restore_ = true;
    return doc && doc->ApplyCommand(*this);
}

bool CmdSetCurrentPage::Do(ChemDoc* doc)
{
    if (!doc) return false;
    // The flag is cleared as it is used, so a later run goes forward again and records the page it
    // leaves.
    if (restore_) {
        restore_ = false;
        doc->SetCurrentPage(previousPage_);
        return true;
    }
    // Must be read before the switch; afterwards it would give page_ itself, and Revert would have
    // nowhere to go back to.
    previousPage_ = doc->GetCurrentPage();
    doc->SetCurrentPage(page_);
    return true;
}

// ---------------------------------------------------------------- default layout

CmdSetDefaultLayout::CmdSetDefaultLayout() = default;
CmdSetDefaultLayout::~CmdSetDefaultLayout() = default;

Command* CmdSetDefaultLayout::Copy() const { return new CmdSetDefaultLayout(*this); }
CString CmdSetDefaultLayout::GetName() const { return "Set Default Layout"; }

// Needs a document but, unlike the column commands, does not ask for a tree root.
bool CmdSetDefaultLayout::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->SetDefaultTableLayout();
    return true;
}

// ---------------------------------------------------------------- table selection

CmdSelectTableContents::CmdSelectTableContents(const OIV::Array& select, const OIV::Array& deselect)
    : select_(select), deselect_(deselect)
{
}
CmdSelectTableContents::~CmdSelectTableContents() = default;

Command* CmdSelectTableContents::Create(const char*) { return new CmdSelectTableContents({}, {}); }
Command* CmdSelectTableContents::Copy() const { return new CmdSelectTableContents(*this); }
CString CmdSelectTableContents::GetName() const { return "Select Table Cells"; }

bool CmdSelectTableContents::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    // Two empty lists, as Create makes them, fail here before anything is resolved.
    if (!root || (select_.IsEmpty() && deselect_.IsEmpty())) return false;
    // Distinct live tree nodes of a list, in list order.
    auto resolve = [&](const OIV::Array& refs) {
        std::vector<TreeNode*> nodes;
        std::unordered_set<const TreeNode*> seen;
        for (int i = 0; i < refs.GetSize(); ++i) {
            auto* node = ModelCast<TreeNode>(refs[i].GetObjectA(root));
            // References that no longer lead to a tree node are skipped, as are repeats: several
            // cells may stand for one object, and it should be handled once.
            if (!node || !seen.insert(node).second) continue;
            // Conformations ask for a content update on top of the selection hints, whichever of
            // the two lists they come from.
            if (node->IsA(ClassTypes::Conformation)) AddUpdateHint(HintContent);
            nodes.push_back(node);
        }
        return nodes;
    };
    // Both lists are resolved before any selection changes, so a command whose references are all
    // stale returns false with the selection untouched.
    const std::vector<TreeNode*> deselect = resolve(deselect_);
    const std::vector<TreeNode*> select = resolve(select_);
    if (select.empty() && deselect.empty()) return false;
    // Deselecting comes first so that an object in both lists ends up selected. Swapping the two
    // loops would reverse that.
    for (TreeNode* node : deselect) node->UnSelect(true);
    for (TreeNode* node : select) node->Select(true);
    AddUpdateHint(HintSelection);
    AddUpdateHint(HintTableSelection);
    return true;
}

// ---------------------------------------------------------------- activity rows

const wchar_t* const CmdColorRowsByActivity::ActivityPropertyName = L"MonitorActivity";

CmdColorRowsByActivity::CmdColorRowsByActivity(bool set) : set_(set) {}
CmdColorRowsByActivity::~CmdColorRowsByActivity() = default;

Command* CmdColorRowsByActivity::Create(const char*) { return new CmdColorRowsByActivity(true); }
Command* CmdColorRowsByActivity::Copy() const { return new CmdColorRowsByActivity(*this); }
CString CmdColorRowsByActivity::GetName() const { return "Color Rows By Activity"; }

namespace {

using OstrelDatabase::HierarchicalPropertyTableV1;

// Visits `id` and its descendants in the hierarchy table, each before its children, until
// `visit` answers false; whether the walk went through.
template <class Visit>
bool WalkHierarchy(const HierarchicalPropertyTableV1& table, const Ostrel::ObjectId& id, Visit visit)
{
    // An explicit stack replaces recursion, so deep hierarchies do not use up the call stack. The
    // children buffer is reused from step to step.
    std::vector<Ostrel::ObjectId> stack{id}, children;
    while (!stack.empty()) {
        const Ostrel::ObjectId next = stack.back();
        stack.pop_back();
        if (!visit(next)) return false;
        children.clear();
        table.GetChildren(next, HierarchicalPropertyTableV1::AllChildren, children);
        // Children are pushed in reverse so the first one is on top. For a root with children A
        // and B, where A has child A1, the visits run root, A, A1, B.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return true;
}

} // namespace

// Walks the whole hierarchy below the document's root by object id, so no tree node has to be
// loaded. It returns true once the tables are available, even if no molecule was found.
bool CmdColorRowsByActivity::Do(ChemDoc* doc)
{
    if (!detail::RootOf(doc)) return false;
    const Ostrel::ObjectId rootId = doc->GetTreeRootId();
    auto* db = OstrelDatabase::PropertyDatabaseV1::GetInstance(rootId.GetModelId(), false);
    HierarchicalPropertyTableV1* table = db ? db->GetHierarchyTable() : nullptr;
    if (!table) return false;
    // Held across the walk and all property changes, until the function returns.
    OstrelDatabase::DatabaseLocker lock(db, 1);
    auto* properties = db->GetDynamicPropertiesTable();
    WalkHierarchy(*table, rootId, [&](const Ostrel::ObjectId& id) {
        // Other classes are passed over, but answering true keeps the walk going into their
        // children, where molecules may lie.
        if (id.GetClassType() != ClassTypes::Molecule) return true;
        if (set_) {
            properties->Set(id, ActivityPropertyName, Common::AnyType(true), true, true);
            properties->SetFlags(id, ActivityPropertyName, 1, true, false, true);
        } else {
            properties->Remove(id, ActivityPropertyName, true, true);
        }
        return true;
    });
    return true;
}

// The mark is reported for the first molecule in walk order alone: if the first of two is unmarked
// and the second marked, the result is true with marked false.
bool CmdColorRowsByActivity::CanExecute(const Ostrel::ObjectId& id, bool& marked)
{
    // Cleared up front so that the early failures also leave the caller a defined value.
    marked = false;
    auto* db = OstrelDatabase::PropertyDatabaseV1::GetInstance(id.GetModelId(), false);
    HierarchicalPropertyTableV1* table = db ? db->GetHierarchyTable() : nullptr;
    if (!table) return false;
    OstrelDatabase::DatabaseLocker lock(db, 0);
    Ostrel::ObjectId found;
    WalkHierarchy(*table, id, [&](const Ostrel::ObjectId& next) {
        // The starting object is left out, so a molecule does not count as lying below itself.
        // Answering false at the first hit ends the walk early.
        if (next == id || next.GetClassType() != ClassTypes::Molecule) return true;
        found = next;
        return false;
    });
    // Still null means the walk ended without reaching a molecule.
    if (found.IsNull()) return false;
    marked = db->GetDynamicPropertiesTable()->Query(found, ActivityPropertyName) ==
             OstrelDatabase::DynamicPropertiesPropertyTableV1::Present;
    return true;
}

bool CmdColorRowsByActivity::CanExecute(const Ostrel::ObjectId& id)
{
    bool marked = false;
    return CanExecute(id, marked);
}

// Available only when the tree holds at least one molecule below its root, whether or not it is
// already marked.
bool CmdColorRowsByActivity::IsSuitable(const ChemDoc* doc) const
{
    return detail::RootOf(doc) && CanExecute(doc->GetTreeRootId());
}

} // namespace Veltrane_Commands
