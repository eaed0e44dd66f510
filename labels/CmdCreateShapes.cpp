/*
 * Builds a sphere or a cylinder under the tree root of a document, styles it with the constants
 * below and leaves it as the selection. Each command holds just a name, so copying one copies that
 * text and no scene object. Create turns the argument text into the name and Do reads it without
 * changing it, so a second run of the same command makes another shape with the same label.
 * Without a tree root Do returns false before it makes anything.
 */
#include "labels/CmdCreateShapes.h"

#include "framework/detail/CommandSupport.h"
#include "platform/common/Color.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/annotation/Shapes.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

const Common::Color SphereColor = Common::Color::Blue();
const Geometry::Point3d SphereCentre(0.0, 0.0, 0.0);
const Common::Color CylinderColor = Common::Color::Red();
// The axis runs diagonally in the z = 0 plane with its midpoint at the origin, where the sphere is
// centred too; its length is sqrt(2*2 + 2*2), about 2.83.
const Geometry::Point3d CylinderEnd1(-1.0, -1.0, 0.0);
const Geometry::Point3d CylinderEnd2(1.0, 1.0, 0.0);
// Shared by both shapes, so a change here alters the sphere and the cylinder alike.
const float StartRadius = 1.0f;

// The clearing must come first; in the other order it would take away the selection just given to
// the node.
void SelectOnly(Veltrane::TreeRoot* root, Veltrane::TreeNode* node)
{
    root->UnSelect(true);
    node->Select(false);
}

} // namespace

// ---------------------------------------------------------------- CmdCreateSphere

CmdCreateSphere::CmdCreateSphere() = default;
CmdCreateSphere::CmdCreateSphere(const CString& name) : name_(name) {}
CmdCreateSphere::CmdCreateSphere(const CmdCreateSphere& other) = default;
CmdCreateSphere::~CmdCreateSphere() = default;
CmdCreateSphere& CmdCreateSphere::operator=(const CmdCreateSphere& other) = default;

CmdCreateSphere* CmdCreateSphere::Create(const char* text)
{
    // A null pointer becomes an empty string here, which Do later takes as no name.
    return new CmdCreateSphere(text ? CString(text) : CString());
}

Command::UpdateHint CmdCreateSphere::GetUpdateHint() const
{
    // Adds the selection bit to the base hint because Do changes which objects are selected.
    return Command::GetUpdateHint() | HintSelection;
}

Command* CmdCreateSphere::Copy() const
{
    return new CmdCreateSphere(*this);
}

bool CmdCreateSphere::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    auto* sphere = new Veltrane::SphereObject(root);
    // An empty name skips the call, so the label the new object already has is not overwritten
    // with a blank.
    if (!name_.IsEmpty()) sphere->SetLabel(name_);
    sphere->SetColor(SphereColor);
    sphere->SetRadius(StartRadius);
    sphere->SetXYZ(SphereCentre);
    SelectOnly(root, sphere);
    return true;
}

CString CmdCreateSphere::GetName() const
{
    return "Create Sphere";
}

// ---------------------------------------------------------------- CmdCreateCylinder

CmdCreateCylinder::CmdCreateCylinder() = default;
CmdCreateCylinder::CmdCreateCylinder(const CString& name) : name_(name) {}
CmdCreateCylinder::CmdCreateCylinder(const CmdCreateCylinder& other) = default;
CmdCreateCylinder::~CmdCreateCylinder() = default;
CmdCreateCylinder& CmdCreateCylinder::operator=(const CmdCreateCylinder& other) = default;

CmdCreateCylinder* CmdCreateCylinder::Create(const char* text)
{
    return new CmdCreateCylinder(text ? CString(text) : CString());
}

Command::UpdateHint CmdCreateCylinder::GetUpdateHint() const
{
    return Command::GetUpdateHint() | HintSelection;
}

Command* CmdCreateCylinder::Copy() const
{
    return new CmdCreateCylinder(*this);
}

bool CmdCreateCylinder::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    auto* cylinder = new Veltrane::CylinderObject(root);
    if (!name_.IsEmpty()) cylinder->SetLabel(name_);
    // A cylinder carries two colours; giving both the same value makes it uniform.
    cylinder->SetColor1(CylinderColor);
    cylinder->SetColor2(CylinderColor);
    cylinder->SetEnd1(CylinderEnd1);
    cylinder->SetEnd2(CylinderEnd2);
    cylinder->SetRadius(StartRadius);
    SelectOnly(root, cylinder);
    return true;
}

CString CmdCreateCylinder::GetName() const
{
    return "Create Cylinder";
}

} // namespace Veltrane_Commands
