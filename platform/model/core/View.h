#pragma once
// The view state of a document beside its camera: the home view, the switches of stereo, tiled
// and synchronised views, the other views open on the document and the active clipping planes.
#include <vector>

#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point3d.h"

namespace Veltrane {

class BaseCollection;
class TreeRoot;

// A camera: the row-vector transform from model to view space and the width of the view.
struct Camera {
    static constexpr double kDefaultSize = 20.0;
    Geometry::Matrix4x4 matrix;
    double size = kDefaultSize;
    bool operator==(const Camera&) const = default;
    // Every element of the matrix and the size are finite numbers.
    bool IsFinite() const;
};

// An active clipping plane as the renderer sees it: the plane object of that index that comes
// last in tree order, and how many objects its mask bit clips.
struct ClipPlane {
    unsigned index = 0;
    Geometry::Point3d position;
    Geometry::Point3d normal;
    int clippedObjects = 0;
    bool operator==(const ClipPlane&) const = default;
};

class ViewState {
public:
    // The home view a host saved; without one the home view is the fit of the content.
    void SaveHome(const Camera& camera) { home_ = camera; hasHome_ = true; }
    bool HasHome() const { return hasHome_; }
    const Camera& GetHome() const { return home_; }

    // Synchronised views follow the document's camera; with updating off no view is redrawn
    // (none follows) until updating is switched on again, when they catch up.
    bool GetSynchronizedViews() const { return synchronized_; }
    bool GetUpdateView() const { return updating_; }
    void SetSynchronizedViews(bool on, const Camera& current);
    void SetUpdateView(bool on, const Camera& current);
    bool GetStereo() const { return stereo_; }
    void SetStereo(bool on) { stereo_ = on; }
    bool GetTileView() const { return tileView_; }
    void SetTileView(bool on) { tileView_ = on; }
    bool GetOverViewTile() const { return overviewTile_; }
    void SetOverViewTile(bool on) { overviewTile_ = on; }

    // Further views (windows) on the document, each with its own camera; a new one starts at
    // `camera`. Returns its index (from 0).
    int OpenView(const Camera& camera);
    int GetNumViews() const { return int(views_.size()); }
    const Camera& GetView(int i) const { return views_.at(size_t(i)); }
    // Called whenever the document's camera changed.
    void Follow(const Camera& camera);

    const std::vector<ClipPlane>& GetClipPlanes() const { return clipPlanes_; }
    void SetClipPlanes(std::vector<ClipPlane> planes) { clipPlanes_ = std::move(planes); }

    // Whether every switch, view and plane is as in a new document.
    bool IsDefault() const;

private:
    Camera home_;
    bool hasHome_ = false;
    bool synchronized_ = false;
    bool updating_ = true;
    bool stereo_ = false;
    bool tileView_ = false;
    bool overviewTile_ = false;
    std::vector<Camera> views_;
    std::vector<ClipPlane> clipPlanes_;
};

// The objects a tiled view shows one per tile: the visible molecules that are children of the
// root, in tree order. Appends them to `out` and returns their number (the mode is accepted and
// not used).
class TileViewHelper {
public:
    static int GetTileableObjects(const TreeRoot* root, BaseCollection& out, int mode);
};

} // namespace Veltrane
