#pragma once
// The commands that change the definition of one cell and bring its contents up to date: its
// lengths and angles (or a new cell), its build information, its space group.
#include "crystal/CmdCellBase.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/crystal/Crystal.h"

namespace Veltrane_Commands {

class CmdCellParameters : public CmdCellBase {
public:
    CmdCellParameters() = default;
    // `angles` holds alpha, beta, gamma and `lengths` a, b, c.
    CmdCellParameters(const Geometry::Point3d& angles, const Geometry::Point3d& lengths, bool fixFractional);
    CmdCellParameters(double a, double b, double c, double alpha, double beta, double gamma);
    CmdCellParameters(const CmdCellParameters&) = default;
    CmdCellParameters& operator=(const CmdCellParameters&) = default;
    ~CmdCellParameters() override = default;

    // "A B C ALPHA BETA GAMMA [FIXFRACTIONAL]": null for fewer than six words. A word that is no
    // number counts as 10 (lengths) or 90 (angles); lengths are taken as absolute values and
    // angles above 180 as 180; the flag is true unless the seventh word is "false".
    static CmdCellParameters* Create(const char* text);
    void SetNewCell(bool on) { newCell_ = on; }
    void GetLengths(double out[3]) const;
    void GetAngles(double out[3]) const;
    bool GetFixFractional() const { return fixFractional_; }
    bool GetNewCell() const { return newCell_; }

    Command* Copy() const override { return new CmdCellParameters(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Parameters"; }

private:
    bool MakeNewCell(Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root);
    double lengths_[3] = {10.0, 10.0, 10.0};
    double angles_[3] = {90.0, 90.0, 90.0};
    bool fixFractional_ = false;
    bool newCell_ = false;
};

class CmdCellPreferences : public CmdCellBase {
public:
    // Tolerance clamped to [0.0001, 0.5], counts to [1, 9].
    explicit CmdCellPreferences(Veltrane::Cell::SymBuildHint mode = Veltrane::Cell::BuildPositions, double tolerance = 0.001,
                                bool computeBonds = false, int x = 1, int y = 1, int z = 1);
    // Stored unchanged.
    explicit CmdCellPreferences(const Veltrane::Cell3d::BuildInfo& info) : buildInfo_(info) {}
    CmdCellPreferences(const CmdCellPreferences&) = default;
    CmdCellPreferences& operator=(const CmdCellPreferences&) = default;
    ~CmdCellPreferences() override = default;

    static double AdjustToValidTolerance(double tolerance);
    static int AdjustToValidOffset(int count);
    // "MODE TOLERANCE BONDS X Y Z", each item optional from the first that does not fit on: MODE
    // "positions" (or any other word), "default", "onecell", "original"; BONDS true only for
    // "true". Words over 123 characters do not fit. Never null.
    static CmdCellPreferences* Create(const char* text);
    const Veltrane::Cell3d::BuildInfo& GetBuildInfo() const { return buildInfo_; }

    // A copy made from the build information alone: it finds its cell itself.
    Command* Copy() const override { return new CmdCellPreferences(buildInfo_); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Preferences"; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }

private:
    Veltrane::Cell3d::BuildInfo buildInfo_;
};

class CmdCellSpacegroup : public CmdCellBase {
public:
    CmdCellSpacegroup() = default;
    CmdCellSpacegroup(const CString& group, const CString& qualifier) : group_(group), qualifier_(qualifier) {}
    CmdCellSpacegroup(int table, Veltrane::Symmetry::SymQualifier qualifier, Veltrane::Symmetry::CellChoice choice);
    CmdCellSpacegroup(const CmdCellSpacegroup&) = default;
    CmdCellSpacegroup& operator=(const CmdCellSpacegroup&) = default;
    ~CmdCellSpacegroup() override = default;

    // "GROUP [QUALIFIER]": two words of at most 123 characters; a word not read is empty.
    static CmdCellSpacegroup* Create(const char* text);
    const CString& GetGroup() const { return group_; }
    const CString& GetQualifier() const { return qualifier_; }

    Command* Copy() const override { return new CmdCellSpacegroup(group_, qualifier_); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Spacegroup"; }

private:
    CString group_, qualifier_;
};

} // namespace Veltrane_Commands
