/*
 * Writes display options and clipping planes into a document. CmdClippingPlanes and CmdOptions
 * hold a DataModelOptions set and pass it to UpdateOptions in Do; CmdOptions first fills the
 * groups it must not change with the document's present values. CmdSlicingPlanes works on the tree
 * instead: it finds or makes a PlaneObject, then sets a mask bit on the chosen nodes. On merging,
 * the two option commands take over just the near and far adjustments, while the slicing command
 * takes on its successor's plane and objects.
 */
#include "view/CmdClippingPlanes.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/PlaneObject.h"
#include "platform/model/surfaces/SolidSurface.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::DataModelOptions;
using Veltrane::TreeRoot;

namespace {

const CString kClipPlanesName("Set Clip Planes");
const CString kAddClippingPlaneName("Add Clipping Plane");
const CString kSetOptionsName("Set Options");

// Fills one group of a command's set with the document's values, so that applying the whole set
// changes nothing in that group. A scene option missing from this list would be applied even when
// the mask leaves Scene out.
void CopyScene(const DataModelOptions& from, DataModelOptions& to)
{
    to.SetBackgroundColor(from.GetBackgroundColor());
    to.SetBackgroundTexture(from.GetBackgroundTexture());
    to.SetProjectionMode(from.GetProjectionMode());
    to.SetPerspectiveAngle(from.GetPerspectiveAngle());
    to.SetDepthCue(from.GetDepthCue());
    to.SetGraphicsQuality(from.GetGraphicsQuality());
    to.SetLineWidth(from.GetLineWidth());
}

// Does for the Lighting group what CopyScene does for Scene, so a new lighting option has to be
// added here too.
void CopyLighting(const DataModelOptions& from, DataModelOptions& to)
{
    for (int i = 0; i < DataModelOptions::GetMaximumNumberOfLights(); ++i) {
        to.SetLightEnabled(i, from.GetLightEnabled(i));
        to.SetLightDirection(i, from.GetLightDirection(i));
        to.SetLightColor(i, from.GetLightColor(i));
    }
    to.SetAmbientOcclusionLevel(from.GetAmbientOcclusionLevel());
    to.SetShadowLevel(from.GetShadowLevel());
    to.SetCircleOfConfusion(from.GetCircleOfConfusion());
    to.SetFocusPlane(from.GetFocusPlane());
    to.SetBrightness(from.GetBrightness());
    to.SetContrast(from.GetContrast());
}

// The direction matters: the Merge methods read from the later command, CmdOptions::Do from the
// document.
void TakeZAdjustments(const DataModelOptions& from, DataModelOptions& to)
{
    to.SetZFarAdj(from.GetZFarAdj());
    to.SetZNearAdj(from.GetZNearAdj());
}

} // namespace

// --- CmdClippingPlanes

IMPLEMENT_DYNAMIC(CmdClippingPlanes, Command)

CmdClippingPlanes::CmdClippingPlanes() : options_(Ostrel::ObjectId()) {}
CmdClippingPlanes::~CmdClippingPlanes() = default;
CmdClippingPlanes* CmdClippingPlanes::Create(const char*) { return new CmdClippingPlanes(); }

bool CmdClippingPlanes::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdClippingPlanes));
}

bool CmdClippingPlanes::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    // The rest of the set stays this command's: if the later set also has another background
    // colour, the first colour is kept.
    TakeZAdjustments(static_cast<const CmdClippingPlanes*>(other)->options_, options_);
    return true;
}

Command::UpdateHint CmdClippingPlanes::GetUpdateHint() const { return HintViewOptions; }
Command::HowBadly CmdClippingPlanes::WantsCheckpoint() const { return CheckpointInteractive; }
bool CmdClippingPlanes::IsUndoable() const { return true; }
Command* CmdClippingPlanes::Copy() const { return new CmdClippingPlanes(*this); }
CString CmdClippingPlanes::GetName() const { return kClipPlanesName; }

bool CmdClippingPlanes::Do(ChemDoc* doc)
{
    if (!doc) return false;
    // The whole set is written, not just the plane adjustments, so a command made by Create
    // applies the defaults of the other options too.
    options_.UpdateOptions(doc);
    return true;
}

// --- CmdSlicingPlanes

IMPLEMENT_DYNAMIC(CmdSlicingPlanes, Command)

CmdSlicingPlanes::CmdSlicingPlanes(unsigned index, const Geometry::Point3d& position, const Geometry::Point3d& normal,
                                   const Veltrane::OrdCollection& objects)
    : index_(index), position_(position), normal_(normal), objects_(objects)
{
}

CmdSlicingPlanes::~CmdSlicingPlanes() = default;

// Merge assigns through here, so a member added to the class must be listed too, or a merged step
// would keep its old value. The defaulted copy constructor needs no such care.
CmdSlicingPlanes& CmdSlicingPlanes::operator=(const CmdSlicingPlanes& other)
{
    index_ = other.index_;
    position_ = other.position_;
    normal_ = other.normal_;
    objects_ = other.objects_;
    return *this;
}

CmdSlicingPlanes* CmdSlicingPlanes::Create(const char*) { return new CmdSlicingPlanes(); }

bool CmdSlicingPlanes::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdSlicingPlanes));
}

bool CmdSlicingPlanes::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    *this = *static_cast<const CmdSlicingPlanes*>(other);
    return true;
}

Command::UpdateHint CmdSlicingPlanes::GetUpdateHint() const { return HintContent; }
Command::HowBadly CmdSlicingPlanes::WantsCheckpoint() const { return CheckpointInteractive; }
bool CmdSlicingPlanes::IsUndoable() const { return true; }
Command* CmdSlicingPlanes::Copy() const { return new CmdSlicingPlanes(*this); }
CString CmdSlicingPlanes::GetName() const { return kAddClippingPlaneName; }

bool CmdSlicingPlanes::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // A plane index names one plane: a later run with the same index moves it. A stream of
    // steps on one plane (which merge into the last) thus leaves what the merged step leaves.
    Veltrane::PlaneObject* plane = nullptr;
    // Only direct children of the root are searched, and if two planes share the index the last
    // one found is used.
    for (Veltrane::TreeNode* child : root->GetChildren()) {
        auto* existing = detail::ModelCast<Veltrane::PlaneObject>(child);
        if (existing && existing->GetPlaneIndex() == index_) plane = existing;
    }
    if (!plane) plane = new Veltrane::PlaneObject(root, index_);
    plane->SetColor(Common::Color::Green());
    plane->SetXYZ(position_);
    plane->SetNormal(normal_);
    if (const uint8_t bit = Veltrane::PlaneObject::MaskBit(index_)) {
        for (const Veltrane::OIV& ref : objects_) {
            // References are resolved against this root at each run, and one that does not lead to
            // a TreeNode is skipped. The OR keeps the bits of other planes: a mask of 0x01 with
            // bit 0x04 becomes 0x05.
            if (auto* node = detail::ModelCast<Veltrane::TreeNode>(ref.GetObjectA(root)))
                node->SetClippingPlaneMask(uint8_t(node->GetClippingPlaneMask() | bit));
        }
    }
    // Runs last, once the plane and the node masks hold their new values, and also when the index
    // has no mask bit.
    Veltrane::PlaneObject::UpdateAllClipMasks(doc);
    return true;
}

// --- CmdOptions

IMPLEMENT_DYNAMIC(CmdOptions, Command)

CmdOptions::CmdOptions(const char* name, unsigned mask)
    : options_(Ostrel::ObjectId()), name_(name ? CString(name) : kSetOptionsName), groupMask_(mask)
{
    SetUpdateHint(HintViewOptions);
}

CmdOptions::CmdOptions(const DataModelOptions& options, const char* name, unsigned mask)
    : options_(options), name_(name ? CString(name) : kSetOptionsName), groupMask_(mask)
{
    SetUpdateHint(HintViewOptions);
}

CmdOptions::~CmdOptions() = default;

CmdOptions& CmdOptions::operator=(const CmdOptions& other)
{
    CommandWithUpdateHint::operator=(other);
    options_ = other.options_;
    name_ = other.name_;
    keepViewTransformation_ = other.keepViewTransformation_;
    groupMask_ = other.groupMask_;
    return *this;
}

CmdOptions* CmdOptions::Create(const char*) { return new CmdOptions(nullptr, AllGroups); }

bool CmdOptions::CanMerge(const Command* other) const { return other && other->IsKindOf(RUNTIME_CLASS(CmdOptions)); }

bool CmdOptions::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    TakeZAdjustments(static_cast<const CmdOptions*>(other)->options_, options_);
    return true;
}

Command::HowBadly CmdOptions::WantsCheckpoint() const { return NoCheckpoint; }
bool CmdOptions::IsUndoable() const { return true; }
Command* CmdOptions::Copy() const { return new CmdOptions(*this); }
CString CmdOptions::GetName() const { return name_; }

bool CmdOptions::Do(ChemDoc* doc)
{
    if (!doc) return false;
    // A copy, not a reference: UpdateOptions below changes the document, and the quality test
    // needs the value from before.
    const DataModelOptions current = doc->GetOptions();
    if (keepViewTransformation_) {
        options_.SetModelMatrix(current.GetModelMatrix());
        options_.SetViewSize(current.GetViewSize());
        TakeZAdjustments(current, options_);
        AddUpdateHint(HintViewTransform);
    }
    // A clear bit means the group is not to change. Mask 0x5 has Scene and Lighting set, so just
    // the material is taken from the document.
    if (!(groupMask_ & Scene)) CopyScene(current, options_);
    if (!(groupMask_ & Material)) options_.SetMaterialProperty(current.GetMaterialProperty());
    if (!(groupMask_ & Lighting)) CopyLighting(current, options_);
    options_.UpdateOptions(doc);

    // Read back from the document after the set was applied. Without the Scene bit, CopyScene has
    // put the old quality into the set, so the values match and the rebuild is skipped.
    const int quality = doc->GetOptions().GetGraphicsQuality();
    if (quality != current.GetGraphicsQuality()) {
        // These settings belong to the classes, not to one document. Solid surfaces already in the
        // tree must also be marked for regeneration.
        Veltrane::Chain::SetDisplayQuality(quality);
        Veltrane::Surface::SetDisplayQuality(quality);
        Veltrane::OrdCollection surfaces;
        if (TreeRoot* root = doc->GetTreeRoot()) root->GetApplicableObjects(surfaces, Veltrane::SolidSurface::classType);
        // The cast relies on the query above returning SolidSurface objects and nothing else.
        for (Veltrane::Object* object : surfaces) static_cast<Veltrane::SolidSurface*>(object)->SetRegenerate(3);
        if (!surfaces.IsEmpty()) AddUpdateHint(HintAll);
    }
    return true;
}

} // namespace Veltrane_Commands
