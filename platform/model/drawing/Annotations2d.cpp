/*
 * Creates the 2D shapes of the annotation layer and converts their points between diagram
 * coordinates and offsets from the first point. The Create functions check parent and points
 * before constructing anything, so a refusal adds no node to the tree. After that they set the
 * position, the relative geometry and the style, in that order.
 */
#include "platform/model/drawing/Annotations2d.h"

#include <algorithm>
#include <cmath>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

constexpr double kMaxCoordinate = 1e6;

bool Usable(const Geometry::Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

// NaN, infinite, zero and negative widths all become 0 instead of causing a refusal, so a bad
// width does not stop a shape from being made.
float UsableWidth(float width) { return std::isfinite(width) && width > 0.0f ? width : 0.0f; }

} // namespace

AnnotationAssembly::AnnotationAssembly(TreeNode* parent) : TreeNode(parent) {}

// Takes the first match if the root has several assemblies.
Object* AnnotationAssembly::FindAnnotationAssembly(const TreeRoot* root)
{
    if (!root) return nullptr;
    ChildIterator it(root, AnnotationAssembly::classType);
    return it.GetNext();
}

AnnotationAssembly* AnnotationAssembly::GetAnnotationAssembly(TreeRoot* root)
{
    if (!root) return nullptr;
    if (Object* found = FindAnnotationAssembly(root)) return static_cast<AnnotationAssembly*>(found);
    // Constructed with the root as its parent, so the next call finds this assembly instead of
    // making another.
    auto* assembly = new AnnotationAssembly(root);
    assembly->SetLabel("Annotations");
    return assembly;
}

void Annotation2d::SetStyle(float width, const Common::Color& line, bool showLine, const Common::Color& fill,
                            bool showFill)
{
    lineWidth_ = UsableWidth(width);
    lineColor_ = line;
    showLine_ = showLine;
    fillColor_ = fill;
    showFill_ = showFill;
}

template <class T>
T* BoxAnnotation::Make(Object* parent, const Geometry::Point2d& p1, const Geometry::Point2d& p2, float width,
                       const Common::Color& c1, bool f1, const Common::Color& c2, bool f2)
{
    auto* node = ModelCast<TreeNode>(parent);
    // A shared x or y alone is enough to refuse the box: (0, 0) to (10, 0) has no height.
    if (!node || !Usable(p1) || !Usable(p2) || p1.x == p2.x || p1.y == p2.y) return nullptr;
    auto* box = new T(node);
    box->SetXY(p1);
    // The size keeps its sign, so the corners may come in any order: (5, 5) and (2, 9) give (-3,
    // 4), and adding that to the position returns the second corner.
    static_cast<BoxAnnotation*>(box)->size_ = Geometry::Point2d(p2.x - p1.x, p2.y - p1.y);
    box->SetStyle(width, c1, f1, c2, f2);
    return box;
}

EllipseAnnotation* EllipseAnnotation::Create(Object* parent, const Geometry::Point2d& p1, const Geometry::Point2d& p2,
                                             float width, const Common::Color& c1, bool f1, const Common::Color& c2,
                                             bool f2)
{
    return Make<EllipseAnnotation>(parent, p1, p2, width, c1, f1, c2, f2);
}

RectangleAnnotation* RectangleAnnotation::Create(Object* parent, const Geometry::Point2d& p1,
                                                 const Geometry::Point2d& p2, float width, const Common::Color& c1,
                                                 bool f1, const Common::Color& c2, bool f2)
{
    return Make<RectangleAnnotation>(parent, p1, p2, width, c1, f1, c2, f2);
}

LineAnnotation* LineAnnotation::Create(Object* parent, Geometry::Point2d start, Geometry::Point2d end,
                                       Common::Color color, float width)
{
    auto* node = ModelCast<TreeNode>(parent);
    // Unlike a box, a line may be horizontal or vertical; only two identical points are refused.
    if (!node || !Usable(start) || !Usable(end) || (start.x == end.x && start.y == end.y)) return nullptr;
    auto* line = new LineAnnotation(node);
    line->SetXY(start);
    line->offset_ = Geometry::Point2d(end.x - start.x, end.y - start.y);
    // The fill is switched off; the line colour merely fills its argument.
    line->SetStyle(width, color, true, color, false);
    return line;
}

PolylineAnnotation* PolylineAnnotation::Create(Object* parent, Common::LegacyArray<Geometry::Point2d> points,
                                               Common::Color color, float width)
{
    auto* node = ModelCast<TreeNode>(parent);
    if (!node || points.GetSize() < 2) return nullptr;
    // One unusable point rejects the whole polyline. Repeated points are accepted, even if all are
    // the same.
    for (const Geometry::Point2d& p : points)
        if (!Usable(p)) return nullptr;
    auto* polyline = new PolylineAnnotation(node);
    const Geometry::Point2d first = points[0];
    polyline->SetXY(first);
    polyline->offsets_.reserve(size_t(points.GetSize()));
    // The first point is stored too, as (0, 0), so the offsets match the points in number: (2, 3)
    // and (5, 1) become (0, 0) and (3, -2).
    for (const Geometry::Point2d& p : points) polyline->offsets_.emplace_back(p.x - first.x, p.y - first.y);
    polyline->SetStyle(width, color, true, color, false);
    return polyline;
}

// Adds the current position, so a moved polyline gives moved points: the offsets (0, 0) and (3,
// -2) at position (10, 10) give (10, 10) and (13, 8).
std::vector<Geometry::Point2d> PolylineAnnotation::GetPoints() const
{
    std::vector<Geometry::Point2d> points;
    points.reserve(offsets_.size());
    for (const Geometry::Point2d& d : offsets_) points.emplace_back(GetXY().x + d.x, GetXY().y + d.y);
    return points;
}

Geometry::Point2d PolylineAnnotation::GetSize() const
{
    // Starting from 0 keeps the position itself inside the box, even for offsets set without a (0,
    // 0) entry. Offsets (0, 0) and (3, -2) give (3, 2); the result is not negative, unlike the
    // signed sizes of boxes and lines.
    double lowX = 0.0, highX = 0.0, lowY = 0.0, highY = 0.0;
    for (const Geometry::Point2d& d : offsets_) {
        lowX = std::min(lowX, d.x);
        highX = std::max(highX, d.x);
        lowY = std::min(lowY, d.y);
        highY = std::max(highY, d.y);
    }
    return {highX - lowX, highY - lowY};
}

} // namespace Veltrane
