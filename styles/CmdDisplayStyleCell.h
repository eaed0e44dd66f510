#pragma once
// The crystal-cell display style: how cell boxes are drawn (off, lines, sticks), the stick
// radius, whether the cell axes are labelled, and one custom colour.
#include "platform/model/crystal/Crystal.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleCell : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleCell)
public:
    CmdDisplayStyleCell();
    // The style; the stick radius only when above 0.0; the axis labelling always defined.
    CmdDisplayStyleCell(Veltrane::Cell::DisplayStyle style, double stickRadius, bool labelAxes);
    CmdDisplayStyleCell(const CmdDisplayStyleCell& other);
    ~CmdDisplayStyleCell() override;
    CmdDisplayStyleCell& operator=(const CmdDisplayStyleCell& other);

    // The first word: "Off", "Line" or "Stick"; the rest of the text is not read. Never null.
    static CmdDisplayStyleCell* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    float GetStickRadius() const { return stickRadius_; }
    void SetStickRadius(float radius);
    bool IsStickRadiusDefined() const { return stickRadiusDefined_; }
    void UndefineStickRadius() { stickRadiusDefined_ = false; }
    bool GetLabelAxes() const { return labelAxes_; }
    void SetLabelAxes(bool on);
    bool IsLabelAxesDefined() const { return labelAxesDefined_; }
    void UndefineLabelAxes() { labelAxesDefined_ = false; }

    static double GetStickRadiusMinimum() { return 0.1; }
    static double GetStickRadiusMaximum() { return 1.0; }
    static bool ValidateStickRadius(double radius) { return radius >= 0.1 && radius <= 1.0; }

private:
    float stickRadius_ = 0.0f;
    bool stickRadiusDefined_ = false;
    bool labelAxes_ = false;
    bool labelAxesDefined_ = false;
};

} // namespace Veltrane_Commands
