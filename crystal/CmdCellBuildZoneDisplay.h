#pragma once
// Shows the crystal surroundings of points: every cell builds, with its "Zone" builder, the
// lattice images within a radius of the given centres or of the selected objects it holds.
#include "platform/common/LegacyArray.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

class CmdCellBuildZoneDisplay : public Veltrane::Command {
public:
    explicit CmdCellBuildZoneDisplay(double radius = 10.0, bool residues = false) : radius_(radius), residues_(residues) {}
    CmdCellBuildZoneDisplay(const Common::LegacyArray<Geometry::Point3d>& centres, double radius, bool residues)
        : centres_(centres), radius_(radius), residues_(residues)
    {
    }
    // Copies start with both counts at 0.
    CmdCellBuildZoneDisplay(const CmdCellBuildZoneDisplay& other)
        : Command(other), centres_(other.centres_), radius_(other.radius_), residues_(other.residues_)
    {
    }
    CmdCellBuildZoneDisplay& operator=(const CmdCellBuildZoneDisplay&) = default;
    ~CmdCellBuildZoneDisplay() override = default;

    // "[RADIUS [residues]]": a first word that is no number leaves the radius at 10.
    static CmdCellBuildZoneDisplay* Create(const char* text);

    double GetRadius() const { return radius_; }
    bool GetResidues() const { return residues_; }
    int GetCenterCount() const { return centerCount_; }
    int GetPointCount() const { return pointCount_; }

    Command* Copy() const override { return new CmdCellBuildZoneDisplay(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Build Zone Display"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // "Radius = %lf", "Center Count = %d", "Point Count = %d".
    CString GetResultString(const char* separator) const override;

private:
    Common::LegacyArray<Geometry::Point3d> centres_;
    int centerCount_ = 0;
    int pointCount_ = 0;
    double radius_ = 10.0;
    bool residues_ = false;
};

} // namespace Veltrane_Commands
