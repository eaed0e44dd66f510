#pragma once
// Colours atoms with a custom colour (all, or carbons only) or with a scheme, colour-map scheme or
// numeric property.
#include <string>
#include <utility>
#include <vector>

#include "coloring/CmdColorBase.h"
#include "framework/CommandWithMultipleResults.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

class CmdColorAtom : public CmdColorBase {
public:
    CmdColorAtom();
    explicit CmdColorAtom(Coloring::AtomColorScheme scheme);
    CmdColorAtom(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min, float max, bool clip);
    CmdColorAtom(const CmdColorAtom& other);
    CmdColorAtom& operator=(const CmdColorAtom& other);
    ~CmdColorAtom() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Atoms"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

    bool IsCustomColorDefined() const override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    void UndefineAll() override;

    bool GetCarbonsOnly() const { return carbonsOnly_; }
    void SetCarbonsOnly(bool on) { carbonsOnly_ = on; }
    void DefineCarbonColor(const Common::Color& c) { carbonColor_.Define(c); }
    Common::Color GetCarbonColor() const { return carbonColor_.Get(); }
    bool IsCarbonColorDefined() const { return carbonColor_.IsDefined(); }
    void UndefineCarbonColor() { carbonColor_.Undefine(); }

    void SetAtomsToColor(const Veltrane::OrdCollection& atoms);
    Veltrane::OrdCollection GetAtomsToColor(const Veltrane::TreeRoot* root) const;

    void SetCollectTaskTimes(bool on) { collectTaskTimes_ = on; }
    // Appends the timed steps of the last SetInitialValues to `out`.
    void GetTaskTimes(std::vector<std::pair<std::string, double>>& out) const;

private:
    void StartTask(const char* name);
    void StopTask();
    // The stored atoms, or every applicable atom when none of them is left.
    Veltrane::OrdCollection GetTargets(const Veltrane::TreeRoot* root) const;

    bool carbonsOnly_ = false;
    DefinableValue<Common::Color> carbonColor_;
    Veltrane::OIV::Array atomsToColor_;
    bool collectTaskTimes_ = false;
    TaskTimesCollector taskTimes_;
};

} // namespace Veltrane_Commands
