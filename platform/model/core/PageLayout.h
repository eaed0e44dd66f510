#pragma once
// A page layout: a named data-table page of the document, one column per property shown. The
// document keeps its layouts by name (ChemDoc::GetPageLayout).
#include <cstdint>
#include <vector>

#include "platform/mfc/CString.h"

namespace Veltrane {

class TreeRoot;

class PageLayout {
public:
    struct Column {
        CString name;
        bool visible = true;
        int width = 100;
    };

    explicit PageLayout(const CString& name = CString()) : name_(name) {}

    const CString& GetName() const { return name_; }
    int GetNumColumns() const { return int(columns_.size()); }
    const Column& GetColumn(int i) const { return columns_.at(size_t(i)); }
    // The index of the column with this name (exact match), negative when there is none.
    int FindColumn(const CString& name) const;
    // Adds a column last, shown or hidden; a name already present keeps its column (shown when
    // `visible`). Returns the column's index.
    int AddColumn(const CString& name, bool visible);
    void HideColumn(int i);
    void ShowColumn(int i);
    void SetColumnWidth(int i, int width);
    // Moves column `from` to position `to`; out-of-range indices change nothing.
    void MoveColumn(int from, int to);
    // Adds a shown column for every user property that objects of class `type` under the root
    // carry and the layout lacks, in the order first met in the tree.
    void UpdateColumns(const TreeRoot* root, uint16_t type);

private:
    CString name_;
    std::vector<Column> columns_;
};

} // namespace Veltrane
