#pragma once
// Solvent-accessible surface areas, for the whole document or for each visible molecule, with
// the residues sorted into the groups "Buried" and "Exposed", whose members can then be coloured.
#include "platform/common/Color.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class TreeRoot;
}

namespace Veltrane_Commands {

class CmdSolventSurfaceArea : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdSolventSurfaceArea)
public:
    // `groups` asks the engine for the groups "Buried" and "Exposed" (colouring follows only
    // then); `residueValues` for the residue totals and relative areas.
    CmdSolventSurfaceArea(int gridPoints = 20, double probeRadius = 1.4, bool groups = true, bool colorBuried = false,
                          const Common::Color& buriedColor = Common::Color::FromBytes(0, 0, 0, 255),
                          double buriedThreshold = 10.0, bool colorExposed = false,
                          const Common::Color& exposedColor = Common::Color::FromBytes(0, 0, 0, 255),
                          double exposedThreshold = 75.0, bool residueValues = true, bool wholeDocument = false);
    CmdSolventSurfaceArea(const CmdSolventSurfaceArea&) = default;
    ~CmdSolventSurfaceArea() override = default;

    static double GetMinimumProbeRadius() { return 0.1; }
    static double GetMaximumProbeRadius() { return 5.0; }

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    UpdateHint GetUpdateHint() const override { return updateHint_; }
    HowBadly WantsCheckpoint() const override { return CheckpointIfCostly; }
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    // The document has a residue and an atom.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // False, with nothing computed, when per molecule no molecule is visible, and when the probe
    // radius is not a finite number above 0 or the grid has fewer than one point.
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    CmdSolventSurfaceArea& operator=(const CmdSolventSurfaceArea&) = default;
    void ColorObjects(Veltrane::TreeRoot* root);

    int gridPoints_;
    double probeRadius_;
    bool groups_;
    Common::Color buriedColor_;
    bool colorBuried_;
    double buriedThreshold_;
    Common::Color exposedColor_;
    bool colorExposed_;
    double exposedThreshold_;
    bool residueValues_;
    bool wholeDocument_;
    UpdateHint updateHint_ = HintContent | HintProperties;
};

} // namespace Veltrane_Commands
