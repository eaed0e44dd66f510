/*
 * Creates simple 2D annotations from values fixed at construction. Each Do looks up the annotation
 * assembly afresh, stops if there is none, and otherwise passes its geometry and style to the
 * matching platform class with the assembly as parent.
 */
#include "drawing/CmdSproutEllipse.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/drawing/Annotations2d.h"

namespace Veltrane_Commands {

using Veltrane::AnnotationAssembly;
using Veltrane::ChemDoc;
using Veltrane::Object;

namespace {

// Gives null when there is no tree root or no assembly, so each Do needs just one check. It only
// searches and does not create an assembly.
Object* AssemblyOf(ChemDoc* doc)
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root ? AnnotationAssembly::FindAnnotationAssembly(root) : nullptr;
}

} // namespace

CmdSproutEllipse::CmdSproutEllipse(const Geometry::Point2d& p1, const Geometry::Point2d& p2, const Common::Color& c1,
                                   const Common::Color& c2, double width, bool f1, bool f2)
    : p1_(p1), p2_(p2), c1_(c1), c2_(c2), width_(width), f1_(f1), f2_(f2)
{
}

CmdSproutEllipse::~CmdSproutEllipse() = default;

bool CmdSproutEllipse::Do(ChemDoc* doc)
{
    Object* parent = AssemblyOf(doc);
    if (!parent) return false;
    // Create takes each color next to its flag, c1 with f1 and c2 with f2, unlike the constructor,
    // which lists both colors, the width and then both flags. The width is narrowed to float.
    Veltrane::EllipseAnnotation::Create(parent, p1_, p2_, float(width_), c1_, f1_, c2_, f2_);
    return true;
}

CString CmdSproutEllipse::GetName() const { return "Create Ellipse"; }

CmdSproutRectangle::CmdSproutRectangle(const Geometry::Point2d& p1, const Geometry::Point2d& p2,
                                       const Common::Color& c1, const Common::Color& c2, double width, bool f1, bool f2)
    : p1_(p1), p2_(p2), c1_(c1), c2_(c2), width_(width), f1_(f1), f2_(f2)
{
}

CmdSproutRectangle::~CmdSproutRectangle() = default;

bool CmdSproutRectangle::Do(ChemDoc* doc)
{
    Object* parent = AssemblyOf(doc);
    if (!parent) return false;
    // Same argument order as for the ellipse, so the two must be kept in step.
    Veltrane::RectangleAnnotation::Create(parent, p1_, p2_, float(width_), c1_, f1_, c2_, f2_);
    return true;
}

CString CmdSproutRectangle::GetName() const { return "Create Rectangle"; }

CmdSproutLine::CmdSproutLine(const Geometry::Point2d& start, const Geometry::Point2d& end, const Common::Color& color,
                             double width)
    : start_(start), end_(end), color_(color), width_(width)
{
}

CmdSproutLine::~CmdSproutLine() = default;

bool CmdSproutLine::Do(ChemDoc* doc)
{
    Object* parent = AssemblyOf(doc);
    if (!parent) return false;
    // Here the color comes before the width, the reverse of the ellipse and rectangle calls.
    Veltrane::LineAnnotation::Create(parent, start_, end_, color_, float(width_));
    return true;
}

CString CmdSproutLine::GetName() const { return "Create Line"; }

CmdSproutPolyline::CmdSproutPolyline(const Common::LegacyArray<Geometry::Point2d>& points, const Common::Color& color,
                                     double width)
    : points_(points), color_(color), width_(width)
{
}

CmdSproutPolyline::~CmdSproutPolyline() = default;

bool CmdSproutPolyline::Do(ChemDoc* doc)
{
    Object* parent = AssemblyOf(doc);
    if (!parent) return false;
    // The points are passed on as stored, with no check of their number.
    Veltrane::PolylineAnnotation::Create(parent, points_, color_, float(width_));
    return true;
}

CString CmdSproutPolyline::GetName() const { return "Create Polyline"; }

} // namespace Veltrane_Commands
