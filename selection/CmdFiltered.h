#pragma once
#include <vector>

#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Filters.h"

namespace Veltrane {
class TreeRoot;
}

namespace Veltrane_Commands {

// Base of the commands that act on the objects passing a list of filters. The command owns a
// clone of every filter given to AddFilter, and notes whether offline objects can be matched
// against the list: only by class (molecules) and by one label (or the name property).
class CmdFiltered : public Veltrane::Command {
public:
    explicit CmdFiltered(bool selectMode = true);
    CmdFiltered(const CmdFiltered& other);
    ~CmdFiltered() override;
    CmdFiltered& operator=(const CmdFiltered& other);

    void AddFilter(const Veltrane::Filter& filter);
    void SetSelectMode(bool selectMode) { selectMode_ = selectMode; }
    void SetIncludeHiddenMolecules(bool include) { includeHiddenMolecules_ = include; }
    bool GetSelectMode() const { return selectMode_; }
    bool GetIncludeHiddenMolecules() const { return includeHiddenMolecules_; }
    int GetNumFilters() const { return int(filters_.size()); }
    int GetLabelFilterIndex() const { return labelFilterIndex_; }
    bool IsOfflineable() const { return !notOfflineable_; }

    Veltrane::Command* Copy() const override = 0;
    bool Do(Veltrane::ChemDoc* doc) override = 0;
    CString GetName() const override = 0;

protected:
    const Veltrane::Filter* GetLabelFilter() const;
    const std::vector<Veltrane::Filter*>& GetFilters() const { return filters_; }
    // Drops the members in hidden molecules, unless hidden molecules are included.
    void RemoveHiddenMolecules(Veltrane::OrdCollection& collection) const;
    // Every descendant of the root that passes all filters, in tree order; `anyContents`, when
    // given, tells whether any of them has children or is a named group.
    void CollectPassing(const Veltrane::TreeRoot* root, std::vector<Veltrane::TreeNode*>& out,
                        bool* anyContents = nullptr) const;
    void CopyFilters(const CmdFiltered& other);
    void DeleteFilters();

private:
    std::vector<Veltrane::Filter*> filters_;
    int labelFilterIndex_ = -1;
    bool notOfflineable_ = false;
    bool selectMode_ = true;
    bool includeHiddenMolecules_ = true;
};

// Selects (or deselects) the objects that pass the filters, with the contents of those that
// pass, and the offline objects that the filters allow.
class CmdSelectFiltered : public CmdFiltered {
public:
    explicit CmdSelectFiltered(bool selectMode = true);
    CmdSelectFiltered(bool selectMode, bool flag);
    CmdSelectFiltered(const CmdSelectFiltered& other);
    ~CmdSelectFiltered() override;
    CmdSelectFiltered& operator=(const CmdSelectFiltered& other);

    // With true, the hits replace the selection.
    virtual void ReplaceSelection(bool replace) { replaceSelection_ = replace; }
    bool GetReplaceSelection() const { return replaceSelection_; }

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The hits: the objects passing every filter, then their contents (named groups' members
    // with their descendants, and every hit's descendants) that no blocking filter excludes.
    virtual void GetFilteredObjects(Veltrane::TreeRoot* root, Veltrane::BaseCollection& out) const;
    // The offline objects to act on (`first`) and, when replacing, those to deselect (`second`).
    virtual void GetFilteredOfflineObjects(Veltrane::TreeRoot* root, Common::VectorInterface<Ostrel::ObjectId>& first,
                                           Common::VectorInterface<Ostrel::ObjectId>& second) const;

private:
    bool flag_ = true;
    bool replaceSelection_ = false;
};

// Shows (or hides) the objects that pass the filters, each as a node.
class CmdVisibleFiltered : public CmdFiltered {
public:
    explicit CmdVisibleFiltered(bool selectMode = true);
    CmdVisibleFiltered(const CmdVisibleFiltered& other);
    ~CmdVisibleFiltered() override;
    CmdVisibleFiltered& operator=(const CmdVisibleFiltered& other);

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
