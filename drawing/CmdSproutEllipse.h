#pragma once
#include "platform/common/Color.h"
#include "platform/common/LegacyArray.h"
#include "platform/geometry/Point2d.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// The plain 2D shapes of the annotation layer. Each carries one shape's geometry and style and
// on Do has the platform create it under the document's annotation assembly. Do fails (no
// message) without a document, tree root or assembly; otherwise it returns true, also when the
// platform made no object (a degenerate shape). The new object is not selected or kept.
class CmdSproutEllipse : public Veltrane::Command {
public:
    CmdSproutEllipse(const Geometry::Point2d& p1, const Geometry::Point2d& p2, const Common::Color& c1,
                     const Common::Color& c2, double width, bool f1, bool f2);
    ~CmdSproutEllipse() override;
    Veltrane::Command* Copy() const override { return new CmdSproutEllipse(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point2d p1_, p2_;
    Common::Color c1_, c2_;
    double width_;
    bool f1_, f2_;
};

class CmdSproutRectangle : public Veltrane::Command {
public:
    CmdSproutRectangle(const Geometry::Point2d& p1, const Geometry::Point2d& p2, const Common::Color& c1,
                       const Common::Color& c2, double width, bool f1, bool f2);
    ~CmdSproutRectangle() override;
    Veltrane::Command* Copy() const override { return new CmdSproutRectangle(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point2d p1_, p2_;
    Common::Color c1_, c2_;
    double width_;
    bool f1_, f2_;
};

class CmdSproutLine : public Veltrane::Command {
public:
    CmdSproutLine(const Geometry::Point2d& start, const Geometry::Point2d& end, const Common::Color& color, double width);
    ~CmdSproutLine() override;
    Veltrane::Command* Copy() const override { return new CmdSproutLine(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point2d start_, end_;
    Common::Color color_;
    double width_;
};

class CmdSproutPolyline : public Veltrane::Command {
public:
    CmdSproutPolyline(const Common::LegacyArray<Geometry::Point2d>& points, const Common::Color& color, double width);
    ~CmdSproutPolyline() override;
    Veltrane::Command* Copy() const override { return new CmdSproutPolyline(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    const Common::LegacyArray<Geometry::Point2d>& GetPoints() const { return points_; }

private:
    Common::LegacyArray<Geometry::Point2d> points_;
    Common::Color color_;
    double width_;
};

} // namespace Veltrane_Commands
