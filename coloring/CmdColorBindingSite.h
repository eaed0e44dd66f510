#pragma once
// Colouring of binding sites (their colour partitioning and a binding-site scheme), of crystal
// cell boxes (a custom colour) and of labels (a custom colour or the default label colouring).
#include "coloring/CmdColorBase.h"
#include "coloring/ColorSchemeNames.h"

namespace Veltrane_Commands {

class CmdColorBindingSite : public CmdColorBase {
public:
    explicit CmdColorBindingSite(Coloring::BindingSiteColorScheme scheme = Coloring::BindingSitePoints);
    CmdColorBindingSite(const CmdColorBindingSite& other);
    CmdColorBindingSite& operator=(const CmdColorBindingSite& other);
    ~CmdColorBindingSite() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Binding Sites"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // True only when it changed something; the property count is not applied.
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    void UndefineAll() override;

    void DefineColorPartitioning(int n) { partitioning_.Define(n); }
    void SetColorPartitioning(int n) { partitioning_.Set(n); }
    int GetColorPartitioning() const { return partitioning_.Get(); }
    bool IsColorPartitioningDefined() const { return partitioning_.IsDefined(); }
    void UndefineColorPartitioning() { partitioning_.Undefine(); }
    void DefinePropertyCount(int n) { propertyCount_.Define(n); }
    void SetPropertyCount(int n) { propertyCount_.Set(n); }
    int GetPropertyCount() const { return propertyCount_.Get(); }
    bool IsPropertyCountDefined() const { return propertyCount_.IsDefined(); }
    void UndefinePropertyCount() { propertyCount_.Undefine(); }
    // "Partition 1" .. "Partition n" for the sites' shared property count.
    const CStringArray& GetColorPartitionList() const { return partitionList_; }

private:
    DefinableValuePair<int> partitioning_;
    DefinableValuePair<int> propertyCount_;
    CStringArray partitionList_;
};

// True whenever there is a cell, also when nothing is defined.
class CmdColorCell : public CmdColorBase {
public:
    CmdColorCell();
    CmdColorCell(const CmdColorCell& other);
    CmdColorCell& operator=(const CmdColorCell& other);
    ~CmdColorCell() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Cells"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
};

// Annotations and text-string annotations; true whenever there is a label.
class CmdColorLabel : public CmdColorBase {
public:
    CmdColorLabel();
    CmdColorLabel(const CmdColorLabel& other);
    CmdColorLabel& operator=(const CmdColorLabel& other);
    ~CmdColorLabel() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Labels"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    // Whether the scheme to apply is the default label colouring; true defines it (a scheme set
    // before stays the one to apply), false undefines that scheme only.
    bool GetUseDefaultScheme() const;
    void SetUseDefaultScheme(bool on);
};

} // namespace Veltrane_Commands
