#pragma once
// The document's 2D annotation layer: an annotation assembly under the tree root holds the
// shapes and texts drawn on the page. Positions are diagram coordinates; each shape keeps its
// first point as its position (Geometric2d) and the rest relative to it, so that moving the
// position moves the whole shape.
#include <utility>
#include <vector>

#include "platform/common/Color.h"
#include "platform/common/LegacyArray.h"
#include "platform/geometry/Point2d.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane {

class TreeRoot;

class AnnotationAssembly : public TreeNode {
    VELTRANE_MODEL_CLASS(AnnotationAssembly)
public:
    explicit AnnotationAssembly(TreeNode* parent = nullptr);
    // The assembly among the root's children, or null when the document has none.
    static Object* FindAnnotationAssembly(const TreeRoot* root);
    // The root's assembly, made (labelled "Annotations") when there is none; null without a root.
    static AnnotationAssembly* GetAnnotationAssembly(TreeRoot* root);
};

// A drawn 2D annotation: a line colour, a fill colour, a line width and two flags (whether the
// line and the fill are drawn), and whether it sticks to the page when the view moves.
class Annotation2d : public Geometric2d {
    VELTRANE_MODEL_CLASS(Annotation2d)
public:
    explicit Annotation2d(TreeNode* parent = nullptr) : Geometric2d(parent) {}
    const Common::Color& GetLineColor() const { return lineColor_; }
    const Common::Color& GetFillColor() const { return fillColor_; }
    float GetLineWidth() const { return lineWidth_; }
    bool GetShowLine() const { return showLine_; }
    bool GetShowFill() const { return showFill_; }
    bool GetSticky() const { return sticky_; }
    void SetSticky(bool sticky) { sticky_ = sticky; }
    // The extent of the shape from its position (width, height); (0, 0) for a point.
    virtual Geometry::Point2d GetSize() const { return {}; }
    // The style as a whole (a stored annotation read back); a width that is not above 0 is 0.
    void SetLineAndFill(float width, const Common::Color& line, bool showLine, const Common::Color& fill,
                        bool showFill)
    {
        SetStyle(width, line, showLine, fill, showFill);
    }

protected:
    void SetStyle(float width, const Common::Color& line, bool showLine, const Common::Color& fill, bool showFill);

private:
    Common::Color lineColor_ = Common::Color::White();
    Common::Color fillColor_ = Common::Color::Blue();
    float lineWidth_ = 1.0f;
    bool showLine_ = true;
    bool showFill_ = false;
    bool sticky_ = false;
};

// A box-shaped annotation between two corners.
class BoxAnnotation : public Annotation2d {
    VELTRANE_MODEL_CLASS(BoxAnnotation)
public:
    explicit BoxAnnotation(TreeNode* parent = nullptr) : Annotation2d(parent) {}
    Geometry::Point2d GetSize() const override { return size_; }
    Geometry::Point2d GetSecondCorner() const { return {GetXY().x + size_.x, GetXY().y + size_.y}; }
    void SetSize(const Geometry::Point2d& size) { size_ = size; }

protected:
    // Null (nothing made) for a parent that is not a tree node, corners that are not finite or
    // within 1e6, or a box without area in either direction.
    template <class T>
    static T* Make(Object* parent, const Geometry::Point2d& p1, const Geometry::Point2d& p2, float width,
                   const Common::Color& c1, bool f1, const Common::Color& c2, bool f2);

private:
    Geometry::Point2d size_;
};

class EllipseAnnotation : public BoxAnnotation {
    VELTRANE_MODEL_CLASS(EllipseAnnotation)
public:
    explicit EllipseAnnotation(TreeNode* parent = nullptr) : BoxAnnotation(parent) {}
    // The ellipse inside the box of the two corners.
    static EllipseAnnotation* Create(Object* parent, const Geometry::Point2d& p1, const Geometry::Point2d& p2,
                                     float width, const Common::Color& c1, bool f1, const Common::Color& c2, bool f2);
};

class RectangleAnnotation : public BoxAnnotation {
    VELTRANE_MODEL_CLASS(RectangleAnnotation)
public:
    explicit RectangleAnnotation(TreeNode* parent = nullptr) : BoxAnnotation(parent) {}
    static RectangleAnnotation* Create(Object* parent, const Geometry::Point2d& p1, const Geometry::Point2d& p2,
                                       float width, const Common::Color& c1, bool f1, const Common::Color& c2,
                                       bool f2);
};

class LineAnnotation : public Annotation2d {
    VELTRANE_MODEL_CLASS(LineAnnotation)
public:
    explicit LineAnnotation(TreeNode* parent = nullptr) : Annotation2d(parent) {}
    // Null for a line of length 0 or points that are not finite or within 1e6.
    static LineAnnotation* Create(Object* parent, Geometry::Point2d start, Geometry::Point2d end, Common::Color color,
                                  float width);
    Geometry::Point2d GetSize() const override { return offset_; }
    Geometry::Point2d GetEnd() const { return {GetXY().x + offset_.x, GetXY().y + offset_.y}; }
    // The end relative to the start.
    void SetOffset(const Geometry::Point2d& offset) { offset_ = offset; }

private:
    Geometry::Point2d offset_;
};

class PolylineAnnotation : public Annotation2d {
    VELTRANE_MODEL_CLASS(PolylineAnnotation)
public:
    explicit PolylineAnnotation(TreeNode* parent = nullptr) : Annotation2d(parent) {}
    // Null for fewer than two points or a point that is not finite or within 1e6.
    static PolylineAnnotation* Create(Object* parent, Common::LegacyArray<Geometry::Point2d> points,
                                      Common::Color color, float width);
    // The points in diagram coordinates.
    std::vector<Geometry::Point2d> GetPoints() const;
    int GetNumPoints() const { return int(offsets_.size()); }
    // The points relative to the position (the first is (0, 0) for a made polyline).
    const std::vector<Geometry::Point2d>& GetOffsets() const { return offsets_; }
    void SetOffsets(std::vector<Geometry::Point2d> offsets) { offsets_ = std::move(offsets); }
    // The extent of the bounding box from the first point's corner.
    Geometry::Point2d GetSize() const override;

private:
    std::vector<Geometry::Point2d> offsets_;   // from the position (the first point)
};

} // namespace Veltrane
