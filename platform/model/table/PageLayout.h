#pragma once
// The data table of a document: named pages (tabs), each a layout of columns over the objects of
// one class. A row is an object of the page's class in tree order; a column shows one property
// of it (a built-in property such as "label" or "Element", or a user property), so a cell is an
// (object, property) pair and its text is Object::GetPropertyAsString.
//
// Page names compare without regard to case; so do column names. Columns keep their order,
// width and hidden flag; operations given an index out of range do nothing and return false.
#include <cstdint>
#include <vector>

#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;
class TreeRoot;

struct TableColumn {
    CString name;        // the property the column shows, also its heading
    int width = 80;      // pixels
    bool hidden = false;
};

class PageLayout {
public:
    PageLayout() = default;
    PageLayout(const CString& name, uint16_t rowClass) : name_(name), rowClass_(rowClass) {}
    virtual ~PageLayout() = default;

    const CString& GetName() const { return name_; }
    // The class type whose objects are the page's rows (0: every tree node).
    uint16_t GetRowClass() const { return rowClass_; }
    void SetRowClass(uint16_t type) { rowClass_ = type; }

    virtual bool HideColumn(int index);
    virtual bool ShowColumn(int index);
    // Widths below 0 are refused.
    virtual bool SetColumnWidth(int index, int width);
    // The index of the column of that name, -1 when the page has none.
    virtual int FindColumn(const CString& name) const;
    // Moves column `from` to position `to` (the columns between shift by one).
    virtual bool MoveColumn(int from, int to);

    // A new column at the end; its index.
    int AddColumn(const CString& name, int width = 80);
    // A column for the property unless the page has one (shown again when `visible`), at the
    // end, hidden unless `visible`; its index.
    int AddColumn(const CString& name, bool visible);
    // A column for every user property that objects of class `type` under the root carry and
    // the page lacks, in the order first met in the tree.
    void UpdateColumns(const TreeRoot* root, uint16_t type);
    int GetNumColumns() const { return int(columns_.size()); }
    const TableColumn* GetColumn(int index) const;
    const std::vector<TableColumn>& GetColumns() const { return columns_; }
    // The columns that are shown, as indices into GetColumns, in order.
    std::vector<int> GetShownColumns() const;

    bool operator==(const PageLayout& other) const;

private:
    bool ValidIndex(int index) const { return index >= 0 && index < int(columns_.size()); }

    CString name_;
    uint16_t rowClass_ = 0;
    std::vector<TableColumn> columns_;
};

// A cell of the table: the object of its row and the property of its column.
struct TableCell {
    Object* object = nullptr;
    CString property;
    CString text;
};

// Every page of a document's table and the current one.
class TableLayout {
public:
    // Starts with the default pages.
    TableLayout();

    // The page of that name; with `create` a new empty page (rows: every tree node) is added
    // when there is none, otherwise null.
    PageLayout* GetPageLayout(const CString& name, bool create);
    const PageLayout* FindPageLayout(const CString& name) const;
    // Adds a copy of the page, replacing a page of the same name.
    void AddPageLayout(const PageLayout& page);
    void ClearPages() { pages_.clear(); }
    int GetNumPages() const { return int(pages_.size()); }
    const PageLayout& GetPage(int index) const { return pages_.at(size_t(index)); }

    const CString& GetCurrentPage() const { return current_; }
    void SetCurrentPage(const CString& name) { current_ = name; }

    // Back to the default pages ("Molecules", "Chains", "Residues", "Atoms", "Monitors") with
    // "Molecules" current.
    void SetDefault();
    // Adds the other's pages that this layout lacks (by name); its own pages and current page stay.
    void Merge(const TableLayout& other);

    // The cell at (row, column) of a page: rows are the objects of the page's class under the
    // root in tree order, columns index GetColumns (hidden ones included). False when the page,
    // row or column does not exist.
    bool GetCell(const TreeRoot* root, const CString& page, int row, int column, TableCell& cell) const;
    // The objects of a page's rows, in order.
    std::vector<Object*> GetRows(const TreeRoot* root, const CString& page) const;

    bool operator==(const TableLayout& other) const { return pages_ == other.pages_ && current_ == other.current_; }

private:
    std::vector<PageLayout> pages_;
    CString current_;
};

} // namespace Veltrane
