#pragma once
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "selection/CmdSelect.h"

namespace Veltrane_Commands {

// Shows its targets (and the nodes needed to reach them), hiding everything else, or with
// extend toggles each target with its subtree. Without targets it takes the objects applicable
// at its first run and keeps them. Visibility-locked objects keep their visibility.
class CmdVisible : public CmdSelectCore {
public:
    enum Algorithm { AlgorithmV1 = 0, AlgorithmV2 = 1 };

    CmdVisible();
    CmdVisible(Veltrane::Object* object, bool extend);
    CmdVisible(Veltrane::OrdCollection& objects, bool extend);
    CmdVisible(Veltrane::OIV::Array& references, bool extend);
    CmdVisible(const CmdVisible& other);
    ~CmdVisible() override;
    CmdVisible& operator=(const CmdVisible& other);

    // Never null: extend when the whole text is "true", "yes" or "extend" (any case).
    static CmdVisible* Create(const char* text);
    // Ignore their texts: extend true, and extend false.
    static CmdVisible* CreateShow(const char* text);
    static CmdVisible* CreateShowOnly(const char* text);
    // Hides everything and shows the atoms and bonds hidden now (leaving out containers with a
    // visible descendant).
    static CmdVisible* CreateInvertVisibility(Veltrane::ChemDoc* doc);
    // Whether the tree holds both a visible and a hidden node.
    static bool IsInvertVisibilitySuitable(const Veltrane::ChemDoc* doc);

    Algorithm GetAlgorithm() const { return algorithm_; }
    void SetAlgorithm(Algorithm algorithm) { algorithm_ = algorithm; }

    // Some selected node is hidden.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    // Takes the applicable objects as targets when there are none; false without a tree root.
    bool PrepareTargets(Veltrane::ChemDoc* doc);

private:
    virtual bool DoV1(Veltrane::ChemDoc* doc);
    virtual bool DoV2(Veltrane::ChemDoc* doc);

    Algorithm algorithm_ = AlgorithmV1;
};

// Hides its targets with their subtrees (and nothing else), extend or not.
class CmdInVisible : public CmdVisible {
public:
    CmdInVisible();
    CmdInVisible(Veltrane::Object* object, bool extend);
    CmdInVisible(Veltrane::OrdCollection& objects, bool extend);
    CmdInVisible(Veltrane::OIV::Array& references, bool extend);
    CmdInVisible(const CmdInVisible& other);
    ~CmdInVisible() override;
    CmdInVisible& operator=(const CmdInVisible& other);

    // The grammar of CmdVisible::Create.
    static CmdInVisible* Create(const char* text);
    // Ignores its text; extend true.
    static CmdInVisible* CreateHide(const char* text);

    // Some selected node is visible.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Shows the whole tree.
class CmdVisibleAll : public CmdVisible {
public:
    CmdVisibleAll();
    CmdVisibleAll(const CmdVisibleAll& other);
    ~CmdVisibleAll() override;
    CmdVisibleAll& operator=(const CmdVisibleAll& other);

    static CmdVisibleAll* Create(const char* text);

    // Some node is hidden.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Hides the whole tree.
class CmdInVisibleAll : public CmdVisible {
public:
    CmdInVisibleAll();
    CmdInVisibleAll(const CmdInVisibleAll& other);
    ~CmdInVisibleAll() override;
    CmdInVisibleAll& operator=(const CmdInVisibleAll& other);

    static CmdInVisibleAll* Create(const char* text);

    // Some node is visible.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// The fieldless show and hide commands: they act on the applicable objects (every selected
// node, each as a node) or on the whole tree. Visibility-locked objects keep their visibility.
class CmdShow : public Veltrane::Command {
public:
    CmdShow() = default;
    CmdShow(const CmdShow&) = default;
    ~CmdShow() override;
    CmdShow& operator=(const CmdShow&) = default;
    static CmdShow* Create(const char* text);
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    // Some selected node other than a bond is hidden and not locked.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

class CmdHide : public Veltrane::Command {
public:
    CmdHide() = default;
    CmdHide(const CmdHide&) = default;
    ~CmdHide() override;
    CmdHide& operator=(const CmdHide&) = default;
    static CmdHide* Create(const char* text);
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    // Some selected node other than a bond is visible and not locked.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

class CmdShowAll : public Veltrane::Command {
public:
    CmdShowAll() = default;
    CmdShowAll(const CmdShowAll&) = default;
    ~CmdShowAll() override;
    CmdShowAll& operator=(const CmdShowAll&) = default;
    static CmdShowAll* Create(const char* text);
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    // Fewer objects are visible than exist.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

class CmdHideAll : public Veltrane::Command {
public:
    CmdHideAll() = default;
    CmdHideAll(const CmdHideAll&) = default;
    ~CmdHideAll() override;
    CmdHideAll& operator=(const CmdHideAll&) = default;
    static CmdHideAll* Create(const char* text);
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    // Something is visible.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Hides everything, then shows the applicable objects and the hidden nodes above them.
class CmdShowOnly : public Veltrane::Command {
public:
    CmdShowOnly() = default;
    CmdShowOnly(const CmdShowOnly&) = default;
    ~CmdShowOnly() override;
    CmdShowOnly& operator=(const CmdShowOnly&) = default;
    static CmdShowOnly* Create(const char* text);
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    // Something is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Shows (or hides) a stored list of objects with their subtrees, and shows the hidden nodes
// above a shown object. With keepContents a molecule that already shows part of itself is shown
// as a node only, and hiding hides molecules as nodes.
class CmdShowObjects : public Veltrane::Command {
public:
    CmdShowObjects(const Veltrane::BaseCollection& objects, bool keepContents);
    CmdShowObjects(const CmdShowObjects&) = default;
    ~CmdShowObjects() override;
    CmdShowObjects& operator=(const CmdShowObjects&) = default;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV::Array objects_;
    bool keepContents_;
};

class CmdHideObjects : public Veltrane::Command {
public:
    CmdHideObjects(const Veltrane::BaseCollection& objects, bool keepContents);
    CmdHideObjects(const CmdHideObjects&) = default;
    ~CmdHideObjects() override;
    CmdHideObjects& operator=(const CmdHideObjects&) = default;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV::Array objects_;
    bool keepContents_;
};

namespace ShowHide {
// Whether the object has a descendant that is active and visible.
bool HasActiveVisibleDescendent(const Veltrane::Object* object);
} // namespace ShowHide

} // namespace Veltrane_Commands
