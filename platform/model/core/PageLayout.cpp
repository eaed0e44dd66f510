/*
 * Keeps an ordered list of table columns that are found by name and edited by position. Adding
 * looks the name up first, so a name gets one column only. Moving a column shifts those between
 * its old and new place, so an index taken earlier may then mean another column.
 */
#include "platform/model/core/PageLayout.h"

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

int PageLayout::FindColumn(const CString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return int(i);
    return -1;
}

int PageLayout::AddColumn(const CString& name, bool visible)
{
    if (const int i = FindColumn(name); i >= 0) {
        if (visible) columns_[size_t(i)].visible = true;
        return i;
    }
    columns_.push_back({name, visible, 100});
    return int(columns_.size()) - 1;
}

void PageLayout::HideColumn(int i)
{
    if (i >= 0 && i < GetNumColumns()) columns_[size_t(i)].visible = false;
}

void PageLayout::ShowColumn(int i)
{
    if (i >= 0 && i < GetNumColumns()) columns_[size_t(i)].visible = true;
}

void PageLayout::SetColumnWidth(int i, int width)
{
    if (i >= 0 && i < GetNumColumns() && width >= 0) columns_[size_t(i)].width = width;
}

void PageLayout::MoveColumn(int from, int to)
{
    const int n = GetNumColumns();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    Column column = columns_[size_t(from)];
    // Erasing first makes `to` the final position: in A B C D, moving 0 to 2 leaves B C D, then
    // gives B C A D.
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, column);
}

void PageLayout::UpdateColumns(const TreeRoot* root, uint16_t type)
{
    if (!root) return;
    DescendentIterator it(root, type);
    while (Object* object = it.GetNext()) {
        CStringArray names;
        object->GetUserProperties(names);
        // Without this test AddColumn would show a hidden column again, since it is called with
        // true.
        for (int i = 0; i < names.GetSize(); ++i)
            if (FindColumn(names[i]) < 0) AddColumn(names[i], true);
    }
}

} // namespace Veltrane
