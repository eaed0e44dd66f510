#pragma once
#include "platform/model/core/Geometric.h"

namespace Veltrane {

// A text box of the 2D diagram: a 2D object whose text wraps at its box width (diagram units).
class TextBoxAnnotation : public Geometric2d {
    VELTRANE_MODEL_CLASS(TextBoxAnnotation)
public:
    explicit TextBoxAnnotation(TreeNode* parent = nullptr) : Geometric2d(parent) {}
    float GetBoxWidth() const { return boxWidth_; }
    void SetBoxWidth(float width) { boxWidth_ = width; }

private:
    float boxWidth_ = 0.0f;
};

} // namespace Veltrane
