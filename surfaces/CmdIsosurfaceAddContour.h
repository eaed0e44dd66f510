#pragma once
// Isosurface contours, context and extents: adding a contour at another level to the selected
// isosurface, copying the selected isosurfaces restricted to the neighbourhood of the selected
// visible atoms, and resetting, scaling or placing the display extent of isosurfaces.
#include "platform/common/Color.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/model/surfaces/Surfaces.h"

namespace Veltrane {
class TreeNode;
}

namespace Veltrane_Commands {

// Adds a contour at `level` to the one selected isosurface and selects the contour instead.
class CmdIsosurfaceAddContour : public Veltrane::Command {
public:
    explicit CmdIsosurfaceAddContour(double level);
    // Also colours the contour, sets its style and moves it under `parent` (null: left beside
    // the source). The parent is kept as a reference: when it is gone, the contour stays where
    // it was made.
    CmdIsosurfaceAddContour(double level, Common::Color color, Veltrane::TreeNode* parent,
                            Veltrane::IsosurfaceObject::SurfaceStyle style);
    CmdIsosurfaceAddContour(const CmdIsosurfaceAddContour& other);
    CmdIsosurfaceAddContour& operator=(const CmdIsosurfaceAddContour& other);
    ~CmdIsosurfaceAddContour() override;

    // The whole text as a real number for the level; 1.0 when it is empty or no number.
    // Never null.
    static CmdIsosurfaceAddContour* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // False when not exactly one isosurface is selected, and with a message when the grid has no
    // surface at the level (below its smallest value, at or above its largest, not a number).
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    double GetLevel() const { return level_; }

private:
    double level_;
    bool colorGiven_;
    Common::Color color_;
    Veltrane::OIV parent_;
    bool styleGiven_;
    Veltrane::IsosurfaceObject::SurfaceStyle style_;
    UpdateHint updateHint_;
};

// For each selected isosurface, a copy at the same level restricted to the neighbourhood of the
// selected visible atoms; the copies are selected in place of their sources.
class CmdIsosurfaceContext : public Veltrane::Command {
public:
    CmdIsosurfaceContext();
    CmdIsosurfaceContext(bool useContext, double distance);
    CmdIsosurfaceContext(const CmdIsosurfaceContext& other);
    CmdIsosurfaceContext& operator=(const CmdIsosurfaceContext& other);
    ~CmdIsosurfaceContext() override;

    // Ignores its text: the default command. Never null.
    static CmdIsosurfaceContext* Create(const char* text);

    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool useContext_;
    double distance_;
};

// Resets (mode 1), scales about its centre (2) or places (3) the display extent of every
// applicable isosurface.
class CmdIsosurfaceExtents : public Veltrane::Command {
public:
    CmdIsosurfaceExtents();
    // Edge lengths: the absolute values.
    CmdIsosurfaceExtents(double x, double y, double z);
    // Edge lengths, and the first corner's offset from the grid's origin.
    CmdIsosurfaceExtents(double x, double y, double z, double offsetX, double offsetY, double offsetZ);
    CmdIsosurfaceExtents(const CmdIsosurfaceExtents& other);
    CmdIsosurfaceExtents& operator=(const CmdIsosurfaceExtents& other);
    ~CmdIsosurfaceExtents() override;

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    int GetMode() const { return mode_; }

private:
    void ScaleExtent(Veltrane::IsosurfaceObject* isosurface);
    void ModifyExtent(Veltrane::IsosurfaceObject* isosurface);
    static void AdjustRange(double& a, double& b, double size);

    Geometry::Point3d extentSize_;
    Geometry::Point3d extentOffset_;
    int mode_;
};

} // namespace Veltrane_Commands
