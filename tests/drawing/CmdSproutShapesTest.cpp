// The plain 2D shapes: made under the annotation assembly, degenerate ones not made at all.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/CmdSproutEllipse.h"
#include "fixtures/ImportFixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/Annotations2d.h"

using namespace Veltrane;
using Common::Color;
using Geometry::Point2d;
using Veltrane_Commands::CmdSproutEllipse;
using Veltrane_Commands::CmdSproutLine;
using Veltrane_Commands::CmdSproutPolyline;
using Veltrane_Commands::CmdSproutRectangle;

namespace {

// Returns the sole T below the root. A second match fails the expectation without stopping the
// test, and null comes back when there is none, so callers assert on the pointer before using it.
// Shapes of other types may share the document, since the iterator filters by class.
template <class T> T* Only(const ChemDoc& doc)
{
    DescendentIterator it(doc.GetTreeRoot(), T::classType);
    auto* first = static_cast<T*>(it.GetNext());
    EXPECT_EQ(it.GetNext(), nullptr);
    return first;
}

Common::LegacyArray<Point2d> Points(std::initializer_list<Point2d> list)
{
    Common::LegacyArray<Point2d> points;
    for (const Point2d& p : list) points.Add(p);
    return points;
}

} // namespace

TEST(CmdSproutShapes, EachShapeIsMadeUnderTheAssemblyWithItsGeometryAndStyle)
{
    ChemDoc doc;
    // Creates the assembly the shapes will hang under. The Find call below only looks it up, and
    // must return the same object.
    Object* assembly = AnnotationAssembly::GetAnnotationAssembly(doc.GetTreeRoot());
    ASSERT_EQ(AnnotationAssembly::FindAnnotationAssembly(doc.GetTreeRoot()), assembly);

    // The two points are opposite corners: from (1, 2) to (5, 4) gives a position of x = 1 and a
    // size of 4 by 2. The last two flags switch the outline and the fill.
    CmdSproutEllipse ellipse({1, 2}, {5, 4}, Color::Red(), Color::Green(), 0.5, true, false);
    ASSERT_TRUE(doc.ApplyCommand(ellipse));
    auto* e = Only<EllipseAnnotation>(doc);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParent(), assembly);
    EXPECT_EQ(e->GetXY().x, 1.0);
    EXPECT_EQ(e->GetSize().x, 4.0);
    EXPECT_EQ(e->GetSize().y, 2.0);
    EXPECT_EQ(e->GetLineWidth(), 0.5f);
    EXPECT_EQ(e->GetLineColor(), Color::Red());
    EXPECT_EQ(e->GetFillColor(), Color::Green());
    EXPECT_TRUE(e->GetShowLine());
    EXPECT_FALSE(e->GetShowFill());
    EXPECT_FALSE(e->IsSelected());
    EXPECT_EQ(ellipse.GetName(), "Create Ellipse");

    // The second corner lies left of the first, and its x stays -3 instead of the corners being
    // reordered. The flags are the reverse of the ellipse's, so a mix-up between outline and fill
    // would show.
    CmdSproutRectangle rectangle({0, 0}, {-3, 2}, Color::White(), Color::Blue(), 2.0, false, true);
    ASSERT_TRUE(doc.ApplyCommand(rectangle));
    auto* r = Only<RectangleAnnotation>(doc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSecondCorner().x, -3.0);
    EXPECT_TRUE(r->GetShowFill());
    EXPECT_EQ(rectangle.GetName(), "Create Rectangle");

    CmdSproutLine line({0, 0}, {3, 4}, Color::White(), 1.0);
    ASSERT_TRUE(doc.ApplyCommand(line));
    auto* l = Only<LineAnnotation>(doc);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetEnd().y, 4.0);
    EXPECT_EQ(line.GetName(), "Create Line");

    // Declared outside the block so that the copy outlives the original, which is destroyed at the
    // closing brace.
    std::unique_ptr<CmdSproutPolyline> polyline;
    {
        CmdSproutPolyline original(Points({{0, 0}, {1, 1}, {2, -1}}), Color::White(), 1.0);
        polyline.reset(static_cast<CmdSproutPolyline*>(original.Copy()));
    }
    EXPECT_EQ(polyline->GetPoints().GetSize(), 3);   // the copy keeps its points after the original is gone
    ASSERT_TRUE(doc.ApplyCommand(*polyline));
    auto* p = Only<PolylineAnnotation>(doc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetNumPoints(), 3);
    EXPECT_EQ(p->GetPoints()[2].y, -1.0);
    // The height spans all points: y runs from -1 to 1, which gives 2.
    EXPECT_EQ(p->GetSize().y, 2.0);
    EXPECT_EQ(polyline->GetName(), "Create Polyline");

    // Moving a shape's position moves all of it.
    p->Translate(10.0, 0.0);
    // The third point started at x = 2, so a shift of 10 puts it at 12.
    EXPECT_EQ(p->GetPoints()[2].x, 12.0);
}

TEST(CmdSproutShapes, DegenerateShapesAreNotMadeAndNoAssemblyFails)
{
    ChemDoc doc;
    // A text description of the whole document, compared later to show that a failed command left
    // nothing behind.
    const std::string bare = Fixtures::DescribeDocument(doc);
    // Zero width, as both x values are 1. The same command fails here and succeeds in the loop
    // below, where the only difference is that an assembly exists.
    CmdSproutEllipse ellipse({1, 1}, {1, 5}, Color::White(), Color::Blue(), 1.0, true, false);
    EXPECT_FALSE(doc.ApplyCommand(ellipse));   // no assembly
    EXPECT_EQ(Fixtures::DescribeDocument(doc), bare);

    AnnotationAssembly::GetAnnotationAssembly(doc.GetTreeRoot());
    // Taken after the assembly is created, so that the assembly itself does not count as a change.
    const std::string before = Fixtures::DescribeDocument(doc);
    CmdSproutRectangle flat({0, 0}, {4, 0}, Color::White(), Color::Blue(), 1.0, true, false);
    CmdSproutLine dot({2, 2}, {2, 2}, Color::White(), 1.0);
    CmdSproutPolyline single(Points({{1, 1}}), Color::White(), 1.0);
    // This line has a length, but its end at x = 2,000,000 is too far out, so it is skipped like
    // the shapes with no extent.
    CmdSproutLine far({0, 0}, {2e6, 0}, Color::White(), 1.0);
    // The element type is spelled out because the addresses have different command types and a
    // plain braced list could not deduce a common one.
    for (Command* command : std::initializer_list<Command*>{&ellipse, &flat, &dot, &single, &far}) {
        SCOPED_TRACE(command->GetName().GetString());
        EXPECT_TRUE(doc.ApplyCommand(*command));   // true, though nothing was made
        EXPECT_EQ(command->GetErrorMessage(), "");
    }
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    // Do is called directly so that the command itself meets a document without a root, and then
    // no document at all.
    EXPECT_FALSE(dot.Do(&noRoot));
    EXPECT_FALSE(dot.Do(nullptr));
}
