#include "document/CmdFitView.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "document/CmdIsosurfaceCenter.h"
#include "framework/detail/CommandSupport.h"
#include "platform/graphics/DisplayList3D.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::Descendants;

using Geometry::Point2d;
using Geometry::Point3d;
using GraphicsCore::DisplayList3D;
using GraphicsCore::PickDot2D;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Filter;
using Veltrane::FilterType;
using Veltrane::Geometric2d;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

namespace {

// The extents of the tree (or of its selection), drawn for reading back.
void DrawExtents(ChemDoc* doc, DisplayList3D& list, bool selectedOnly)
{
    if (TreeRoot* root = detail::RootOf(doc)) root->DisplayAllExtents(list, selectedOnly);
}

int BoxFromList(const ChemDoc* doc, const DisplayList3D& list, Point3d& min, Point3d& max, Point3d& centre)
{
    return list.GetExtentsFromDots(doc ? doc->GetMatrix() : Geometry::Matrix4x4(), min, max, centre, true);
}

double LargestSide(const Point3d& min, const Point3d& max)
{
    return std::max({max.x - min.x, max.y - min.y, max.z - min.z});
}

// View size from an extent held in single precision: below 1 counts as 5; then 5 is added.
// An extent that is not a number or does not fit a float (an empty box) also counts as 5.
void SetViewSizeFromExtent(ChemDoc* doc, double extent)
{
    float e = extent >= -FLT_MAX && extent <= FLT_MAX ? float(extent) : 0.0f;
    if (!(e >= 1.0f)) e = 5.0f;
    doc->SetViewSize(double(e) + 5.0);
}

// Moves the view so that the middle of the box (view-matrix coordinates) lies at the origin.
void RecentreView(ChemDoc* doc, const Point3d& min, const Point3d& max)
{
    Geometry::Matrix4x4 translation;
    translation.SetTranslation(-((min + max) * 0.5));
    doc->SetMatrix(doc->GetMatrix() * translation, true);
}

void MoveVisible2d(const TreeRoot* root, const Point2d& offset)
{
    for (Geometric2d* shape : Descendants<Geometric2d>(root))
        if (shape->IsVisible()) shape->Translate(offset);
}

void GetSelected2d(const TreeRoot* root, OrdCollection& out) { root->GetSelectionSet(out, Geometric2d::classType, 0, true); }

void MoveSelected2d(const TreeRoot* root, const Point2d& offset)
{
    OrdCollection selected;
    GetSelected2d(root, selected);
    for (Object* object : selected) static_cast<Geometric2d*>(object)->Translate(offset);
}

// Whether a 3D and whether a 2D geometric object is selected, in one walk. 3D objects are the
// geometric objects that are not 2D diagram objects (the model derives both from Geometric).
void FindSelectedKinds(const TreeRoot* root, bool& any3d, bool& any2d)
{
    any3d = any2d = false;
    if (!root->IsAnySelected()) return;
    Veltrane::ForEachNodeBelow(root, [&](const Veltrane::TreeNode* n) {
        if (!n->IsSelected()) return true;
        if (n->IsA(Veltrane::ClassTypes::Geometric2d))
            any2d = true;
        else if (n->IsA(Veltrane::ClassTypes::Geometric))
            any3d = true;
        return !(any3d && any2d);
    });
}

// The 3D box widened by the 2D dots (see GetBoundingBox); also gives the number of 2D dots.
Point3d CombinedBox(ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly, int& count2d)
{
    DisplayList3D list(DisplayList3D::RenderExtents);
    DrawExtents(doc, list, selectedOnly);
    Point3d centre3d;
    const int count3d = BoxFromList(doc, list, min, max, centre3d);
    std::vector<PickDot2D> dots;
    count2d = list.GetPickDots2D(dots);
    Point3d sum2d;
    for (const PickDot2D& dot : dots) {
        const Point3d p(dot.position.x, dot.position.y, 0.0);
        min = Point3d::Min(min, p);
        max = Point3d::Max(max, p);
        sum2d += p;
    }
    if (count2d == 0) return centre3d;
    if (count3d == 0) return sum2d / double(count2d);
    return (centre3d * double(count3d) + sum2d) / double(count3d + count2d);
}

} // namespace

CmdFitView::CmdFitView() = default;
CmdFitView::CmdFitView(const CmdFitView& other) = default;
CmdFitView::~CmdFitView() = default;
CmdFitView& CmdFitView::operator=(const CmdFitView& other) = default;

CmdFitView* CmdFitView::Create(const char*) { return new CmdFitView(); }

Point3d CmdFitView::GetBoundingBox3d(ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly)
{
    DisplayList3D list(DisplayList3D::RenderExtents);
    DrawExtents(doc, list, selectedOnly);
    Point3d centre;
    BoxFromList(doc, list, min, max, centre);
    return centre;
}

Point2d CmdFitView::GetBoundingBox2d(ChemDoc* doc, Point2d& min, Point2d& max, bool selectedOnly)
{
    DisplayList3D list(DisplayList3D::RenderExtents);
    DrawExtents(doc, list, selectedOnly);
    std::vector<PickDot2D> dots;
    if (list.GetPickDots2D(dots) == 0) {
        min = max = Point2d();
        return Point2d();
    }
    min = Point2d(DBL_MAX, DBL_MAX);
    max = Point2d(-DBL_MAX, -DBL_MAX);
    Point2d sum;
    for (const PickDot2D& dot : dots) {
        min.SetXY(std::min(min.x, dot.position.x), std::min(min.y, dot.position.y));
        max.SetXY(std::max(max.x, dot.position.x), std::max(max.y, dot.position.y));
        sum += dot.position;
    }
    return sum / double(dots.size());
}

Point3d CmdFitView::GetBoundingBox(ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly)
{
    int count2d = 0;
    return CombinedBox(doc, min, max, selectedOnly, count2d);
}

Command::UpdateHint CmdFitView::GetUpdateHint() const { return updateHint_; }

Command::HowBadly CmdFitView::WantsCheckpoint() const { return NoCheckpoint; }

bool CmdFitView::IsUndoable() const { return true; }

bool CmdFitView::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckAnyExist(1, TreeRoot::NoLimit, 0);
}

Command* CmdFitView::Copy() const { return new CmdFitView(*this); }

CString CmdFitView::GetName() const { return "Fit to Screen"; }

void CmdFitView::FitToScreen(ChemDoc* doc, TreeRoot* root, bool selected3d, bool selected2d)
{
    if (selected3d && !selected2d) {
        Point3d min, max;
        GetBoundingBox3d(doc, min, max, true);
        RecentreView(doc, min, max);
        SetViewSizeFromExtent(doc, LargestSide(min, max));
        return;
    }
    if (selected2d && !selected3d) {
        Point2d min, max;
        GetBoundingBox2d(doc, min, max, true);
        const Point2d centre = (min + max) * 0.5;
        MoveVisible2d(root, -centre);
        OrdCollection selected;
        GetSelected2d(root, selected);
        if (!selected.IsEmpty()) SetViewSizeFromExtent(doc, std::max(max.x - min.x, max.y - min.y));
        return;
    }
    const bool both = selected3d && selected2d;
    Point3d min, max;
    int count2d = 0;
    CombinedBox(doc, min, max, both, count2d);
    RecentreView(doc, min, max);
    SetViewSizeFromExtent(doc, LargestSide(min, max));
    // Drawing everything gives a dot for every visible 2D object: without dots none is to move.
    if (!both && count2d == 0) return;
    const Point2d offset(-(min.x + max.x) * 0.5, -(min.y + max.y) * 0.5);
    if (both)
        MoveSelected2d(root, offset);
    else
        MoveVisible2d(root, offset);
}

bool CmdFitView::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    bool selected3d = false, selected2d = false;
    if (!ignoreSelection_) FindSelectedKinds(root, selected3d, selected2d);
    FitToScreen(doc, root, selected3d, selected2d);
    updateHint_ = HintViewTransform;
    // A selected atom implies a selected 3D object, so selected3d is tested first to spare the
    // walks when nothing 3D is selected.
    if (selected3d && root->CheckTypeExists(Veltrane::ClassTypes::DensityMap, 1, TreeRoot::NoLimit, 0) &&
        root->IsAnySelected(FilterType(Veltrane::ClassTypes::Atom, Filter::Pass), true)) {
        CmdIsosurfaceCenter centerDensityMaps(true);
        updateHint_ |= centerDensityMaps.GetUpdateHint();
        centerDensityMaps.Execute(doc);
    }
    return true;
}

} // namespace Veltrane_Commands
