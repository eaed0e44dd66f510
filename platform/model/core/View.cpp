/*
 * Keeps the cameras of the further views in step with the document's camera and picks the
 * molecules for a tiled view.
 */
#include "platform/model/core/View.h"

#include <cmath>

#include "platform/model/core/Collections.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

bool Camera::IsFinite() const
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(matrix.m[i / 4][i % 4])) return false;
    }
    return std::isfinite(size);
}

void ViewState::SetSynchronizedViews(bool on, const Camera& current)
{
    synchronized_ = on;
    // Comes after the switch is stored, since Follow tests it: switching on copies the camera at
    // once if updating is on too, switching off leaves the views as they stand.
    Follow(current);
}

void ViewState::SetUpdateView(bool on, const Camera& current)
{
    updating_ = on;
    Follow(current);
}

int ViewState::OpenView(const Camera& camera)
{
    views_.push_back(camera);
    return int(views_.size()) - 1;
}

void ViewState::Follow(const Camera& camera)
{
    if (!synchronized_ || !updating_) return;
    for (Camera& view : views_) view = camera;
}

bool ViewState::IsDefault() const
{
    // updating_ is the one switch that starts out true, so it is tested the other way round.
    return !hasHome_ && !synchronized_ && updating_ && !stereo_ && !tileView_ && !overviewTile_ && views_.empty() &&
           clipPlanes_.empty();
}

int TileViewHelper::GetTileableObjects(const TreeRoot* root, BaseCollection& out, int)
{
    if (!root) return 0;
    int count = 0;
    for (TreeNode* child : root->GetChildren()) {
        if (child->IsA(Molecule::classType) && child->IsVisible()) {
            out.Add(child);
            ++count;
        }
    }
    return count;
}

} // namespace Veltrane
