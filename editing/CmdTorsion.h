#pragma once
#include <cstdint>
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/mfc/Object.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class DihedralMonitor;
class Geometric;
class TreeRoot;
}

namespace Veltrane_Commands {

// Turns a set of objects about an axis by an angle (degrees): about a bond axis the atoms on one
// side of the bond change a torsion angle. Successive torsions merge by adding their angles; a
// merged drop-torsion command makes a new dihedral monitor after every run.
//
// The rotation is Matrix4x4::SetRotation(first, second, angle): the first point is the axis
// direction, the second a point on the axis.
//
// The objects are persistent references. A run resolves them once and keeps the resolved objects
// only while no tree anywhere changed its shape (TreeNode::GetShapeGeneration, which every
// creation, deletion and move advances) and the same tree root is asked, so that a series of
// runs (a drag) pays the look-ups once; any other run resolves them again. Atoms and
// pseudoatoms are turned through their stored positions, put in memory order by the first run
// that reuses them.
class CmdTorsion : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdTorsion)
public:
    CmdTorsion() = default;
    CmdTorsion(const Geometry::Point3d& first, const Geometry::Point3d& second, const Veltrane::OIV::Array& objects,
               double angle);
    CmdTorsion(const CmdTorsion& other);
    CmdTorsion& operator=(const CmdTorsion& other);
    ~CmdTorsion() override;

    double GetAngle() const { return angle_; }
    const Veltrane::OIV::Array& GetObjects() const { return objects_; }
    const Veltrane::Command* GetDropTorsion() const { return dropTorsion_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override { return HintCoordinates | HintContent; }
    HowBadly WantsCheckpoint() const override { return HowBadly(3); }
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point3d first_;
    Geometry::Point3d second_;
    Veltrane::OIV::Array objects_;
    double angle_ = 0.0;
    Veltrane::Command* dropTorsion_ = nullptr;   // owned

    // The objects resolved by the last run, valid for that root and shape generation only:
    // the stored positions of atoms and pseudoatoms in memory order, and the other objects.
    // True when the last run's objects still hold.
    bool Resolve(const Veltrane::TreeRoot* root);
    std::vector<Geometry::Point3d*> positions_;
    std::vector<Veltrane::Geometric*> others_;
    bool inMemoryOrder_ = false;
    uint32_t resolvedRoot_ = 0;
    uint64_t resolvedShape_ = 0;
};

// Remembers a dihedral monitor (its objects and its parent). On its own it does nothing; the
// copy a torsion command takes in by merging creates a new DihedralMonitor on those objects under
// that parent each time it runs.
class CmdDropTorsion : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdDropTorsion)
public:
    explicit CmdDropTorsion(const Veltrane::DihedralMonitor& monitor);
    CmdDropTorsion(const CmdDropTorsion&) = default;
    ~CmdDropTorsion() override;

    // A copy that runs (its merged flag set).
    virtual CmdDropTorsion* MergeCopy() const;
    bool IsMerged() const { return merged_; }

    Veltrane::Command* Copy() const override;
    // Creates the monitor only when the parent and every monitored object still resolve.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV::Array objects_;
    Veltrane::OIV parent_;
    bool merged_ = false;
};

} // namespace Veltrane_Commands
