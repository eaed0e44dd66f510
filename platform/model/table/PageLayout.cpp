/*
 * Keeps the column layouts of the table's pages and resolves them against the object tree. A page
 * stores only names, widths and flags, while rows are found by walking the tree for the page's
 * class on each request, so they follow the tree without any update call. Pages and columns are
 * found by a linear search that ignores case, and the first match wins.
 */
#include "platform/model/table/PageLayout.h"

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

// Only the flag changes: the column keeps its width and position, so the indices of the others
// stay valid.
bool PageLayout::HideColumn(int index)
{
    if (!ValidIndex(index)) return false;
    columns_[size_t(index)].hidden = true;
    return true;
}

bool PageLayout::ShowColumn(int index)
{
    if (!ValidIndex(index)) return false;
    columns_[size_t(index)].hidden = false;
    return true;
}

bool PageLayout::SetColumnWidth(int index, int width)
{
    if (!ValidIndex(index) || width < 0) return false;
    columns_[size_t(index)].width = width;
    return true;
}

int PageLayout::FindColumn(const CString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.CompareNoCase(name) == 0) return int(i);
    return -1;
}

// `to` is the position in the finished order, so it needs no correction after the erase: moving 0
// to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
bool PageLayout::MoveColumn(int from, int to)
{
    if (!ValidIndex(from) || !ValidIndex(to)) return false;
    TableColumn moved = columns_[size_t(from)];
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, std::move(moved));
    return true;
}

// Appends without looking for an existing column of that name; FindColumn would keep returning the
// earlier one. A negative width becomes 0 here, whereas SetColumnWidth refuses it.
int PageLayout::AddColumn(const CString& name, int width)
{
    columns_.push_back(TableColumn{name, width < 0 ? 0 : width, false});
    return int(columns_.size()) - 1;
}

// The type of the second argument selects this overload: true or false lands here, an int is taken
// as a width, and a call with the name alone goes to the width version. An existing column is
// never hidden by passing false.
int PageLayout::AddColumn(const CString& name, bool visible)
{
    if (const int index = FindColumn(name); index >= 0) {
        if (visible) columns_[size_t(index)].hidden = false;
        return index;
    }
    columns_.push_back(TableColumn{name, 80, !visible});
    return int(columns_.size()) - 1;
}

// Columns the page already has are left as they are, so one the user has hidden stays hidden; new
// ones are added visible. Columns whose property no longer occurs are not removed.
void PageLayout::UpdateColumns(const TreeRoot* root, uint16_t type)
{
    if (!root) return;
    DescendentIterator it(root, type);
    while (Object* object = it.GetNext()) {
        CStringArray names;
        object->GetUserProperties(names);
        for (int i = 0; i < names.GetSize(); ++i)
            if (FindColumn(names[i]) < 0) AddColumn(names[i], true);
    }
}

const TableColumn* PageLayout::GetColumn(int index) const
{
    return ValidIndex(index) ? &columns_[size_t(index)] : nullptr;
}

// With the middle one of three columns hidden the result is 0, 2.
std::vector<int> PageLayout::GetShownColumns() const
{
    std::vector<int> shown;
    for (size_t i = 0; i < columns_.size(); ++i)
        if (!columns_[i].hidden) shown.push_back(int(i));
    return shown;
}

// Column order counts, and names are compared exactly here, unlike in FindColumn.
bool PageLayout::operator==(const PageLayout& other) const
{
    if (name_ != other.name_ || rowClass_ != other.rowClass_ || columns_.size() != other.columns_.size()) return false;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const TableColumn &a = columns_[i], &b = other.columns_[i];
        if (a.name != b.name || a.width != b.width || a.hidden != b.hidden) return false;
    }
    return true;
}

// ---------------------------------------------------------------- TableLayout

TableLayout::TableLayout() { SetDefault(); }

// The pointer refers into the page vector, so adding or clearing pages can leave it dangling.
PageLayout* TableLayout::GetPageLayout(const CString& name, bool create)
{
    for (PageLayout& page : pages_)
        if (page.GetName().CompareNoCase(name) == 0) return &page;
    if (!create) return nullptr;
    pages_.emplace_back(name, ClassTypes::TreeNode);
    return &pages_.back();
}

const PageLayout* TableLayout::FindPageLayout(const CString& name) const
{
    for (const PageLayout& page : pages_)
        if (page.GetName().CompareNoCase(name) == 0) return &page;
    return nullptr;
}

void TableLayout::AddPageLayout(const PageLayout& page)
{
    // Assigning in place keeps the page's position among the tabs.
    if (PageLayout* existing = GetPageLayout(page.GetName(), false)) {
        *existing = page;
        return;
    }
    pages_.push_back(page);
}

void TableLayout::SetDefault()
{
    pages_.clear();
    auto add = [this](const char* name, uint16_t type, std::initializer_list<const char*> columns) {
        PageLayout page(name, type);
        for (const char* column : columns) page.AddColumn(column);
        pages_.push_back(std::move(page));
    };
    add("Molecules", ClassTypes::Molecule, {"label", "Visible", "Selected"});
    add("Chains", ClassTypes::Chain, {"label", "Visible", "Selected"});
    add("Residues", ClassTypes::Residue, {"label", "id", "Visible", "Selected"});
    add("Atoms", ClassTypes::Atom, {"label", "Element", "Formal Charge", "Partial Charge", "Visible", "Selected"});
    add("Monitors", ClassTypes::Monitor, {"label", "class", "Visible", "Selected"});
    current_ = "Molecules";
}

// Merging a layout with itself adds nothing, since each name is found and the vector being
// iterated does not grow.
void TableLayout::Merge(const TableLayout& other)
{
    for (const PageLayout& page : other.pages_)
        if (!FindPageLayout(page.GetName())) pages_.push_back(page);
}

std::vector<Object*> TableLayout::GetRows(const TreeRoot* root, const CString& pageName) const
{
    std::vector<Object*> rows;
    const PageLayout* page = FindPageLayout(pageName);
    if (!root || !page) return rows;
    DescendentIterator it(root, page->GetRowClass());
    while (Object* object = it.GetNext()) rows.push_back(object);
    return rows;
}

// Each call walks the tree from the start, taking row + 1 steps, so GetRows is cheaper for reading
// many rows. The cell is written only once the row has been found, so it is unchanged on failure.
bool TableLayout::GetCell(const TreeRoot* root, const CString& pageName, int row, int column, TableCell& cell) const
{
    const PageLayout* page = FindPageLayout(pageName);
    if (!root || !page || !page->GetColumn(column) || row < 0) return false;
    DescendentIterator it(root, page->GetRowClass());
    Object* object = nullptr;
    for (int i = 0; i <= row; ++i)
        if (!(object = it.GetNext())) return false;
    cell.object = object;
    cell.property = page->GetColumn(column)->name;
    cell.text = object->GetPropertyAsString(cell.property);
    return true;
}

} // namespace Veltrane
