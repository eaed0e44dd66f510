#pragma once
#include "platform/model/core/Geometric.h"

namespace Veltrane {

// A binding site of a receptor: a node (usually under the receptor molecule) whose points mark
// the site's space.
class BindingSite : public TreeNode {
    VELTRANE_MODEL_CLASS(BindingSite)
public:
    explicit BindingSite(TreeNode* parent = nullptr) : TreeNode(parent) {}

    // ---- Colouring ----
    // The number of parts the site's points are coloured in by the partition scheme; -1 for none.
    int GetColorPartitioning() const { return colorPartitioning_; }
    void SetColorPartitioning(int parts) { colorPartitioning_ = parts; }
    // The number of point properties the site's colouring uses; 0 for none.
    int GetPropertyCount() const { return propertyCount_; }
    void SetPropertyCount(int count) { propertyCount_ = count; }

    // ---- Drawing ----
    // How the site is drawn: nothing, its points, a mesh or solid surface over them, or spheres.
    enum DisplayStyle { StyleNone = 0, StylePoints = 1, StyleMeshSurface = 2, StyleSolidSurface = 3, StyleSpheres = 4 };
    // Whether the site's surface is drawn transparent; a new site's is opaque.
    bool CheckSurfaceTransparent() const { return surfaceTransparent_; }
    void SetSurfaceTransparent() { surfaceTransparent_ = true; }
    void SetSurfaceOpaque() { surfaceTransparent_ = false; }

private:
    bool surfaceTransparent_ = false;
    int colorPartitioning_ = -1;
    int propertyCount_ = 0;
};

// One point of a binding site.
class BindingSitePoint : public Geometric3d {
    VELTRANE_MODEL_CLASS(BindingSitePoint)
public:
    explicit BindingSitePoint(TreeNode* parent = nullptr) : Geometric3d(parent) {}
};

} // namespace Veltrane
