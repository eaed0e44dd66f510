#pragma once
#include <optional>
#include <set>
#include <vector>

#include "framework/CommandWithUpdateHint.h"
#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/database/TreePosition.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class ChemDoc;
class Object;
class TreeNode;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Base of the selection and visibility commands: the objects to act on (persistent references,
// resolved on every run), whether to extend (toggle within) the present state, and whether
// objects in hidden molecules and offline objects take part (true after construction).
class CmdSelectCore : public CommandWithUpdateHint {
public:
    explicit CmdSelectCore(unsigned hint = HintSelection);
    CmdSelectCore(Veltrane::Object* object, bool extend, unsigned hint);
    CmdSelectCore(const Veltrane::OrdCollection& objects, bool extend, unsigned hint);
    CmdSelectCore(const Veltrane::OIV::Array& references, bool extend, unsigned hint);
    CmdSelectCore(const CmdSelectCore& other);
    ~CmdSelectCore() override;
    // Copies the targets and both flags; the hint stays this command's own.
    CmdSelectCore& operator=(const CmdSelectCore& other);

    void SetIncludeHiddenMolecules(bool include) { includeHiddenMolecules_ = include; }
    bool GetIncludeHiddenMolecules() const { return includeHiddenMolecules_; }
    const Veltrane::OIV::Array& GetTargets() const { return targets_; }
    bool GetExtend() const { return extend_; }

    bool IsUndoable() const override;
    HowBadly WantsCheckpoint() const override;
    UpdateHint GetUpdateHint() const override;

    Veltrane::Command* Copy() const override = 0;
    bool Do(Veltrane::ChemDoc* doc) override = 0;
    CString GetName() const override = 0;

    // The hidden-molecule rule shared by the selection, visibility, filtered and radius
    // commands: whether `object` is left out because it is, lies in or (for a cell) holds a
    // molecule that is not visible. Always false when hidden molecules are included.
    static bool IsInExcludedHiddenMolecule(const Veltrane::Object* object, bool includeHiddenMolecules);

protected:
    void SetOivArray(Veltrane::OIV::Array& references) { targets_ = references; }
    void SetExtend(bool extend) { extend_ = extend; }
    bool HiddenMoleculeExcluded(Veltrane::Object* object) const
    {
        return IsInExcludedHiddenMolecule(object, includeHiddenMolecules_);
    }

private:
    Veltrane::OIV::Array targets_;
    bool extend_ = false;
    bool includeHiddenMolecules_ = true;
};

// Selects its targets, replacing the selection or (with extend) toggling each target within it,
// and the offline objects under the newly selected ones.
class CmdSelect : public CmdSelectCore {
public:
    CmdSelect();
    CmdSelect(Veltrane::Object* object, bool extend, bool propagateUp);
    CmdSelect(const Veltrane::OrdCollection& objects, bool extend, bool propagateUp);
    CmdSelect(const Veltrane::OIV::Array& references, bool extend, bool propagateUp);
    CmdSelect(const CmdSelect& other);
    ~CmdSelect() override;
    CmdSelect& operator=(const CmdSelect& other);

    // The parent of every selected object, in selection order (a parent once per child; an
    // object without a parent stands for itself).
    static CmdSelect* CreateSelectParent(const Veltrane::ChemDoc* doc, bool extend);
    // The parents of the referenced objects, each once; objects without a parent add nothing.
    static CmdSelect* CreateSelectParent(const Veltrane::ChemDoc* doc, const Veltrane::OIV::Array& references,
                                         bool extend);
    // A selection of the unselected atoms and bonds (leaving out those with a selected
    // descendant), to be run later: it deselects everything and selects the rest.
    static CmdSelect* CreateInvertSelection(const Veltrane::ChemDoc* doc);

    bool GetPropagateUp() const { return propagateUp_; }

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    void SetPropagateUp(bool propagateUp) { propagateUp_ = propagateUp; }

private:
    // Target i resolved, or null when it is gone or left out as hidden; a conformation adds
    // HintContent.
    Veltrane::TreeNode* ResolveTarget(const Veltrane::TreeRoot* root, int i);
    // Select the targets (replacing or toggling) and list the objects newly selected.
    void SelectTargets(const Veltrane::TreeRoot* root, std::vector<Veltrane::TreeNode*>& selected);
    void ToggleTargets(const Veltrane::TreeRoot* root, std::vector<Veltrane::TreeNode*>& selected);

    bool propagateUp_ = false;
};

// Selects the whole tree and, unless hidden molecules are left out, every offline object.
class CmdSelectAll : public CmdSelect {
public:
    CmdSelectAll();
    CmdSelectAll(const CmdSelectAll& other);
    ~CmdSelectAll() override;
    CmdSelectAll& operator=(const CmdSelectAll& other);

    // Ignores its text.
    static CmdSelectAll* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Clears the selection of the tree and, unless hidden molecules are left out, of the offline
// objects.
class CmdUnSelectAll : public CmdSelect {
public:
    CmdUnSelectAll();
    CmdUnSelectAll(const CmdUnSelectAll& other);
    ~CmdUnSelectAll() override;
    CmdUnSelectAll& operator=(const CmdUnSelectAll& other);

    // Ignores its text.
    static CmdUnSelectAll* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Makes one object (with its subtree) the whole selection, or deselects it; without an object
// it clears the selection.
class CmdToggleSelect : public Veltrane::Command {
public:
    CmdToggleSelect();
    // Deselects the object when it is selected now, else selects it.
    explicit CmdToggleSelect(Veltrane::Object* object);
    CmdToggleSelect(Veltrane::Object* object, bool select);
    CmdToggleSelect(const CmdToggleSelect& other);
    ~CmdToggleSelect() override;

    HowBadly WantsCheckpoint() const override;
    // A tree root with at least one child.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdToggleSelect& operator=(const CmdToggleSelect& other);

    std::optional<Veltrane::OIV> target_;
    bool deselect_ = false;
};

// Swaps selected and unselected objects of the selectable classes, one node at a time, and
// (unless hidden molecules are left out) selected and unselected offline objects.
class CmdInvertSelection : public Veltrane::Command {
public:
    CmdInvertSelection();
    CmdInvertSelection(const CmdInvertSelection& other);
    ~CmdInvertSelection() override;
    CmdInvertSelection& operator=(const CmdInvertSelection& other);

    // Ignores its text.
    static CmdInvertSelection* Create(const char* text);

    void SetIncludeHiddenMolecules(bool include) { includeHiddenMolecules_ = include; }
    bool GetIncludeHiddenMolecules() const { return includeHiddenMolecules_; }

    UpdateHint GetUpdateHint() const override;
    // A tree root with at least one child.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool includeHiddenMolecules_ = true;
};

// Selects or deselects offline objects, kept by tree position; without positions, all of them.
class CmdSelectOfflineObjects : public Veltrane::Command {
public:
    explicit CmdSelectOfflineObjects(bool select);
    CmdSelectOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids, bool select);
    CmdSelectOfflineObjects(const std::vector<Ostrel::ObjectId>& ids, bool select);
    CmdSelectOfflineObjects(const std::set<Ostrel::ObjectId>& ids, bool select);
    CmdSelectOfflineObjects(const CmdSelectOfflineObjects& other);
    ~CmdSelectOfflineObjects() override;
    CmdSelectOfflineObjects& operator=(const CmdSelectOfflineObjects& other);

    const OstrelDatabase::TreePositionCollection& GetPositions() const { return positions_; }
    bool GetSelect() const { return select_; }

    // 0x1000008 with positions, else 0 (callers acting on all offline objects add 0x1000000).
    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    OstrelDatabase::TreePositionCollection positions_;
    bool select_;
};

} // namespace Veltrane_Commands
