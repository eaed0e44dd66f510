#pragma once
#include "platform/model/core/Geometric.h"

namespace Veltrane {

class ChemDoc;
class TreeRoot;

// A clipping or slicing plane under the tree root: a position, a normal and a plane index
// (1 to 8 address the renderer's planes; bit index - 1 of an object's clipping-plane mask says
// that the plane clips it). Drawn green by default.
class PlaneObject : public Geometric3d {
    VELTRANE_MODEL_CLASS(PlaneObject)
public:
    static constexpr unsigned kMaxPlanes = 8;

    PlaneObject(TreeRoot* parent, unsigned index);

    unsigned GetPlaneIndex() const { return index_; }
    void SetPlaneIndex(unsigned index) { index_ = index; }
    const Geometry::Point3d& GetNormal() const { return normal_; }
    void SetNormal(const Geometry::Point3d& normal) { normal_ = normal; }
    Common::Color GetDefaultColor() const override { return Common::Color::Green(); }

    // The mask bit of a plane index: 0 for indexes outside 1 to 8.
    static uint8_t MaskBit(unsigned index) { return index >= 1 && index <= kMaxPlanes ? uint8_t(1u << (index - 1)) : 0; }
    // Hands the document's view the active planes: for each index 1 to 8, the last plane object
    // of that index in tree order and how many objects of the tree its bit clips. One walk.
    static void UpdateAllClipMasks(ChemDoc* doc);

private:
    unsigned index_;
    Geometry::Point3d normal_{0.0, 0.0, 1.0};
};

} // namespace Veltrane
