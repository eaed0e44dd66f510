// The view members of ChemDoc: camera changes, the home view and the document's own fit.
#include <algorithm>

#include "platform/graphics/DisplayList3D.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

// The camera that centres the shown 3D content seen through `orientation` (its translation
// row is replaced) and sizes the view to it; false without content.
bool FitContent(const TreeRoot* root, const Geometry::Matrix4x4& orientation, Camera& out)
{
    if (!root) return false;
    GraphicsCore::DisplayList3D list(GraphicsCore::DisplayList3D::RenderExtents);
    root->DisplayAllExtents(list, false);
    Geometry::Point3d min, max, centre;
    Geometry::Matrix4x4 base = orientation;
    base.SetTranslation(0.0, 0.0, 0.0);
    // No dots means nothing is shown, and out keeps what it held.
    if (list.GetExtentsFromDots(base, min, max, centre, true) == 0) return false;
    Geometry::Matrix4x4 shift;
    shift.SetTranslation(-((min + max) * 0.5));
    // The orientation acts first, then a shift that puts the middle of the extents at the origin.
    out.matrix = base * shift;
    double side = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
    // Written as a negation so that NaN also falls back to 5. Extents of 12, 8 and 3 give a size
    // of 17; a side of 0 gives 5 + 5 = 10.
    if (!(side >= 1.0)) side = 5.0;
    out.size = side + 5.0;
    return out.IsFinite();
}

Camera HomeCamera(const ViewState& view, const TreeRoot* root)
{
    // A saved home wins; otherwise the content is fitted unrotated. Without content the false from
    // FitContent is ignored and home stays a default Camera.
    if (view.HasHome()) return view.GetHome();
    Camera home;
    FitContent(root, Geometry::Matrix4x4(), home);
    return home;
}

} // namespace

void ChemDoc::SetMatrix(const Geometry::Matrix4x4& matrix, bool)
{
    // Judged as a whole camera: a matrix that is not finite is dropped without notice, and matrix_
    // and view_ stay as they were.
    if (!Camera{matrix, viewSize_}.IsFinite()) return;
    matrix_ = matrix;
    view_.Follow(GetCamera());
}

void ChemDoc::MultiplyMatrix(const Geometry::Matrix4x4& m) { SetMatrix(matrix_ * m, true); }

void ChemDoc::SetViewSize(double size)
{
    if (!Camera{matrix_, size}.IsFinite()) return;
    viewSize_ = size;
    view_.Follow(GetCamera());
}

bool ChemDoc::RestoreViewMatrix()
{
    if (!view_.HasHome() && !root_) return false;
    SetMatrix(HomeCamera(view_, root_.get()).matrix, true);
    return true;
}

bool ChemDoc::RestoreViewSize()
{
    if (!view_.HasHome() && !root_) return false;
    SetViewSize(HomeCamera(view_, root_.get()).size);
    return true;
}

bool ChemDoc::FitToScreen(bool saveAsHome)
{
    Camera fitted;
    if (!FitContent(root_.get(), matrix_, fitted)) return false;
    // Both members are set before Follow, so view_ sees one finished camera instead of a new
    // matrix with the old size.
    matrix_ = fitted.matrix;
    viewSize_ = fitted.size;
    view_.Follow(GetCamera());
    if (saveAsHome) SaveView();
    return true;
}

void ChemDoc::GetOptions(DataModelOptions& options) const
{
    options = options_;
    // The copies inside options_ may be older; matrix_ and viewSize_ are the live values.
    options.modelMatrix = matrix_;
    options.viewSize = viewSize_;
}

DataModelOptions ChemDoc::GetOptions() const
{
    DataModelOptions options;
    GetOptions(options);
    return options;
}

} // namespace Veltrane
