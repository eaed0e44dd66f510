#pragma once
// Copying the selection into clipboard archives, and pasting a document from one.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/CopyTools.h"

namespace Veltrane {
class TreeNode;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Passes the top-most selected objects: selected, with a parent that is not selected.
class FilterObjectSelection : public Veltrane::FilterSelection {
public:
    FilterObjectSelection() : Veltrane::FilterSelection(false, Pass) {}
    Veltrane::Filter* Copy() const override { return new FilterObjectSelection(*this); }
    bool IsValidObject(const Veltrane::Object* object) const override;
};

// Copies the selected objects into a new document and writes it into the host's archives, one
// per clipboard format asked for. The source document is left as it was.
class CmdCopy : public Veltrane::Command {
public:
    enum CopyFormat : int { FormatDocument = 0, FormatClipboardMol = 1 };
    enum CopyMethod : int { MethodTreeCopy = 0, MethodOrphans = 1 };
    typedef std::map<CopyFormat, CArchive*> FormatMap;
    typedef std::vector<std::pair<std::string, double>> TaskTimes;

    // The map is borrowed for the runs; every archive in it must be open for storing.
    explicit CmdCopy(FormatMap* formats = nullptr);
    // Copies keep only the copy method: no formats, no timing.
    CmdCopy(const CmdCopy& other);
    CmdCopy& operator=(const CmdCopy&) { return *this; }
    ~CmdCopy() override;

    CopyMethod GetCopyMethod() const { return method_; }
    void SetCopyMethod(CopyMethod method) { method_ = method; }
    void SetCollectTaskTimes(bool collect) { collectTimes_ = collect; }
    // Appends this command's timing records.
    void GetTaskTimes(TaskTimes& out) const { out.insert(out.end(), times_.begin(), times_.end()); }

    static bool AnalyzeSelection(const Veltrane::TreeRoot* root, Veltrane::CopyTools::ObjectPairs& pairs);
    static void CollectOrphans(const Veltrane::TreeRoot* root, Veltrane::CopyTools::ObjectPairs& pairs);
    static Veltrane::TreeNode* CopyWithOrphans(uint16_t modelId, const Veltrane::TreeRoot* root,
                                               const Veltrane::CopyTools::ObjectPairs& pairs);
    static bool MarkSelection(Veltrane::TreeRoot* root);
    // Lifts the selection of a copied tree into shape (containers of selected residues and
    // query parts selected, sequences marked); fills `objects` with the top-most selected
    // objects and answers whether there are any.
    static bool CleanupSelection(Veltrane::OrdCollection& objects, Veltrane::TreeNode* copiedRoot);

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    bool IsUndoable() const override { return false; }
    UpdateHint GetUpdateHint() const override { return 0; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

protected:
    void StartTask(const char* name);
    void StopTask();

private:
    Veltrane::TreeNode* TreeCopyWithCleanup(const Veltrane::TreeRoot* source) const;

    FormatMap* formats_ = nullptr;
    CopyMethod method_ = MethodOrphans;
    bool collectTimes_ = false;
    TaskTimes times_;
};

// Reads a document from the host's archive and merges its top-level objects into the document:
// loose atoms, bonds and residues get a new molecule (and chain), query features a new query;
// the pasted objects end selected and nothing else. A damaged archive fails with its message and
// leaves the document as it was.
class CmdPaste : public Veltrane::Command {
public:
    // The archive is borrowed; copies share it.
    explicit CmdPaste(CArchive* archive = nullptr);
    CmdPaste(const CmdPaste&) = default;
    CmdPaste& operator=(const CmdPaste&) = default;
    ~CmdPaste() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return updateHint_ | HintContent | HintViewTransform; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool IsUndoable() const override { return true; }
    virtual bool ModifiesDocument() const { return true; }
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CArchive* archive_ = nullptr;
    unsigned updateHint_ = HintContent;
};

} // namespace Veltrane_Commands
