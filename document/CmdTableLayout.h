#pragma once
// The data table: its page layouts (hide, show, move and size columns, switch the current page,
// restore the default layout), selection from table cells, and rows marked by activity.
#include "framework/CommandWithUpdateHint.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// Hides columns of a page: those listed by index, and the column found by name on each run.
class CmdHideColumn : public Veltrane::Command {
public:
    CmdHideColumn();
    CmdHideColumn(const CString& page, const CString& columnName);
    CmdHideColumn(const CString& page, int columnIndex);
    CmdHideColumn(const CmdHideColumn&) = default;
    CmdHideColumn& operator=(const CmdHideColumn&) = default;
    ~CmdHideColumn() override;

    // Indices below 0 are not added.
    void AddColumnIndex(int index);
    const CArray<int>& GetColumnIndices() const { return indices_; }

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString page_;
    CString columnName_;
    CArray<int> indices_;
};

// Shows columns of a page, as CmdHideColumn hides them.
class CmdShowColumn : public Veltrane::Command {
public:
    CmdShowColumn();
    CmdShowColumn(const CString& page, const CString& columnName);
    CmdShowColumn(const CString& page, int columnIndex);
    CmdShowColumn(const CmdShowColumn&) = default;
    CmdShowColumn& operator=(const CmdShowColumn&) = default;
    ~CmdShowColumn() override;

    void AddColumnIndex(int index);
    const CArray<int>& GetColumnIndices() const { return indices_; }

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString page_;
    CString columnName_;
    CArray<int> indices_;
};

class CmdMoveColumn : public Veltrane::Command {
public:
    CmdMoveColumn();
    CmdMoveColumn(const CString& page, int from, int to);
    CmdMoveColumn(const CmdMoveColumn&) = default;
    CmdMoveColumn& operator=(const CmdMoveColumn&) = default;
    ~CmdMoveColumn() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString page_;
    int from_ = -1;
    int to_ = -1;
};

// Sets a column's width; successive width changes of one column merge into one step.
class CmdSetColumnWidth : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdSetColumnWidth)
public:
    CmdSetColumnWidth();
    CmdSetColumnWidth(const CString& page, const CString& columnName, int width);
    CmdSetColumnWidth(const CString& page, int columnIndex, int width);
    CmdSetColumnWidth(const CmdSetColumnWidth&) = default;
    CmdSetColumnWidth& operator=(const CmdSetColumnWidth&) = default;
    ~CmdSetColumnWidth() override;

    int GetWidth() const { return width_; }

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString page_;
    CString columnName_;
    int columnIndex_ = -1;
    int width_ = 0;
};

// Makes a page current; reverting makes the previous page current again.
class CmdSetCurrentPage : public Veltrane::Command {
public:
    explicit CmdSetCurrentPage(const CString& page);
    CmdSetCurrentPage(const CmdSetCurrentPage&) = default;
    CmdSetCurrentPage& operator=(const CmdSetCurrentPage&) = default;
    ~CmdSetCurrentPage() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override { return doc != nullptr; }
    bool IsReversible() const override { return true; }
    bool Revert(Veltrane::ChemDoc* doc) override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CString page_;
    CString previousPage_;
    bool restore_ = false;
};

class CmdSetDefaultLayout : public Veltrane::Command {
public:
    CmdSetDefaultLayout();
    CmdSetDefaultLayout(const CmdSetDefaultLayout&) = default;
    CmdSetDefaultLayout& operator=(const CmdSetDefaultLayout&) = default;
    ~CmdSetDefaultLayout() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return HintTableLayout; }
    bool Do(Veltrane::ChemDoc* doc) override;
};

// Deselects and selects the objects of table cells (the objects to select win).
class CmdSelectTableContents : public CommandWithUpdateHint {
public:
    CmdSelectTableContents(const Veltrane::OIV::Array& select, const Veltrane::OIV::Array& deselect);
    CmdSelectTableContents(const CmdSelectTableContents&) = default;
    CmdSelectTableContents& operator=(const CmdSelectTableContents&) = default;
    ~CmdSelectTableContents() override;

    // Ignores the text: both lists empty.
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override { return doc != nullptr; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Veltrane::OIV::Array select_;
    Veltrane::OIV::Array deselect_;
};

// Marks every molecule row of the table active (the object database's dynamic property
// "MonitorActivity", true), or removes the marks; offline molecules included.
class CmdColorRowsByActivity : public Veltrane::Command {
public:
    explicit CmdColorRowsByActivity(bool set);
    CmdColorRowsByActivity(const CmdColorRowsByActivity&) = default;
    CmdColorRowsByActivity& operator=(const CmdColorRowsByActivity&) = default;
    ~CmdColorRowsByActivity() override;

    // Ignores the text: marks the rows.
    static Veltrane::Command* Create(const char* text);
    // Whether a molecule lies below the object (loaded or offline); `marked` tells whether the
    // first one found carries the mark.
    static bool CanExecute(const Ostrel::ObjectId& id, bool& marked);
    static bool CanExecute(const Ostrel::ObjectId& id);
    static const wchar_t* const ActivityPropertyName;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    bool set_;
};

} // namespace Veltrane_Commands
