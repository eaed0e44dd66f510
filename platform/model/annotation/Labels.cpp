#include "platform/model/annotation/Labels.h"

#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

// Fills the fields every new annotation gets from its factory.
void InitAnnotation(Annotation& annotation, const CString& text, const Geometry::Point3d& position)
{
    annotation.SetLabel(text);
    annotation.SetXYZ(position);
    annotation.SetDisplayStyle(Annotation::StyleText);
}

} // namespace

Annotation3d* Annotation3d::Create(Object* parent, const CString& text, const Common::Color& color, const Font& font,
                                   const Geometry::Point3d& position)
{
    auto* node = ModelCast<TreeNode>(parent);
    if (!node) return nullptr;
    auto* label = new Annotation3d(node);
    InitAnnotation(*label, text, position);
    label->SetColor(color);
    label->SetFont(font);
    return label;
}

ScreenAnnotation* ScreenAnnotation::Create(TreeRoot* root, const CString& text, const Geometry::Point3d& position)
{
    if (!root) return nullptr;
    auto* annotation = new ScreenAnnotation(root);
    InitAnnotation(*annotation, text, position);
    return annotation;
}

const char* const PointCursor::Pointer3dRoleName = "Pointer3d";

PointCursor::PointCursor(Ostrel::ObjectId) : Geometric3d(nullptr) {}

void PointCursor::SetPointer3dRole()
{
    role_ = Pointer3dRoleName;
    roleIndex_ = 0;
}

bool PointCursor::GetCursorRole(CString& role, int& index) const
{
    if (role_.IsEmpty()) return false;
    role = role_;
    index = roleIndex_;
    return true;
}

void PointCursor::SetSize(double size, bool fixed)
{
    size_ = size;
    sizeFixed_ = fixed;
}

} // namespace Veltrane
