#pragma once
#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class ChemDoc;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Centres the view on the selected objects, or on everything, and sizes it so that they fit:
// 3D objects through the view matrix and size, 2D diagram objects by moving them. With atoms
// selected it also re-centres the density maps on them.
class CmdFitView : public Veltrane::Command {
public:
    CmdFitView();
    CmdFitView(const CmdFitView& other);
    ~CmdFitView() override;
    CmdFitView& operator=(const CmdFitView& other);

    // Ignores its text.
    static CmdFitView* Create(const char* text);

    // When set, everything is fitted and density maps are left alone.
    void SetIgnoreSelection(bool ignore) { ignoreSelection_ = ignore; }
    bool GetIgnoreSelection() const { return ignoreSelection_; }

    // The box of the 3D extents in view-matrix coordinates and the mean of its dots. With no
    // dot: min at the largest, max at the smallest representable point, centre at the origin.
    static Geometry::Point3d GetBoundingBox3d(Veltrane::ChemDoc* doc, Geometry::Point3d& min, Geometry::Point3d& max,
                                              bool selectedOnly);
    // The box and mean of the 2D dots; (0, 0) for all three without a 2D dot.
    static Geometry::Point2d GetBoundingBox2d(Veltrane::ChemDoc* doc, Geometry::Point2d& min, Geometry::Point2d& max,
                                              bool selectedOnly);
    // The 3D box widened by the 2D dots, and the mean of all dots.
    static Geometry::Point3d GetBoundingBox(Veltrane::ChemDoc* doc, Geometry::Point3d& min, Geometry::Point3d& max,
                                            bool selectedOnly);

    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    // A tree root holding at least one object.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    void FitToScreen(Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root, bool selected3d, bool selected2d);

    unsigned updateHint_ = HintViewTransform;
    bool ignoreSelection_ = false;
};

} // namespace Veltrane_Commands
