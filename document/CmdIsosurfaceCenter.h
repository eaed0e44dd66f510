#pragma once
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class ChemDoc;
class IsosurfaceObject;
class OrdCollection;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Centres the display extent of isosurfaces (or of density maps only) on the selected objects,
// or on all objects; with a size it also gives the extent that size, snapped to grid nodes and
// kept inside the grid.
class CmdIsosurfaceCenter : public Veltrane::Command {
public:
    explicit CmdIsosurfaceCenter(bool densityMapsOnly = false);
    // Edge lengths of the new extent along x, y and z; all isosurfaces.
    explicit CmdIsosurfaceCenter(const Geometry::Point3d& size);
    CmdIsosurfaceCenter(const CmdIsosurfaceCenter& other);
    ~CmdIsosurfaceCenter() override;
    // Copies the base command's state only; the size and the class choice stay as they were.
    CmdIsosurfaceCenter& operator=(const CmdIsosurfaceCenter& other);

    // Ignores its text.
    static CmdIsosurfaceCenter* Create(const char* text);

    bool GetSizeGiven() const { return sizeGiven_; }
    const Geometry::Point3d& GetSize() const { return size_; }
    bool GetDensityMapsOnly() const { return densityMapsOnly_; }

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    void CenterExtent(Veltrane::IsosurfaceObject* isosurface, Veltrane::TreeRoot* root,
                      Veltrane::OrdCollection& targets) const;

    bool sizeGiven_ = false;
    Geometry::Point3d size_;
    bool densityMapsOnly_ = false;
};

} // namespace Veltrane_Commands
