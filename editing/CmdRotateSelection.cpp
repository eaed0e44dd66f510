/*
 * Turns or moves selected objects, and applies the view matrix to the document. Both selection
 * commands split the selection into atoms and other objects and expand the atoms through
 * MoleculeTools. A rotation stores its objects as references, builds a turn about their centre in
 * view space and then applies it in model space, so CreateTransform has to run before
 * RotateCollection. A translation reads the selection afresh at each run and chooses the 3D or the
 * 2D offset by the kind of object. Successive commands of one kind merge by adding their amounts.
 */
#include "editing/CmdRotateSelection.h"

#include <climits>
#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/MoleculeTools.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane_Commands {

using Geometry::Matrix4x4;
using Geometry::Point3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Geometric;
using Veltrane::OrdCollection;

namespace {

// Up to three words, each a finite real or 0.
void ReadThreeReals(const char* text, double (&values)[3])
{
    detail::TextReader in(text);
    for (double& value : values) {
        CString word;
        double read = 0.0;
        // A word that is no finite real has still been consumed, so the later ones keep their
        // places: "10 x 30" gives 10, 0, 30.
        value = in.Word(word) && Veltrane::StringUtils::StringToReal(word, read) && std::isfinite(read) ? read : 0.0;
    }
}

// The selected Geometric objects split into atoms and the others, each in selection order.
void SplitSelection(const Veltrane::TreeRoot* root, OrdCollection& atoms, OrdCollection& others)
{
    OrdCollection selected;
    root->GetSelectionSet(selected, Geometric::classType, 0, true);
    for (int i = 0; i < selected.GetSize(); ++i) {
        Veltrane::Object* object = selected.GetAt(i);
        (object->IsA(Veltrane::Atom::classType) ? atoms : others).Add(object);
    }
}

} // namespace

// ---- CmdApplyMatrix ----

CmdApplyMatrix* CmdApplyMatrix::Create(const char*) { return new CmdApplyMatrix(); }

bool CmdApplyMatrix::IsSuitable(const ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Geometric::classType, 1, INT_MAX);
}

bool CmdApplyMatrix::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->ApplyMatrix();
    return true;
}

CString CmdApplyMatrix::GetName() const { return "Apply Matrix"; }

// ---- CmdRotateSelection ----

IMPLEMENT_DYNAMIC(CmdRotateSelection, Command)

CmdRotateSelection::CmdRotateSelection(float a, float b, float c) : angles_{a, b, c} {}

CmdRotateSelection::CmdRotateSelection(float a, float b, float c, bool flag) : angles_{a, b, c}, flag_(flag) {}

CmdRotateSelection::~CmdRotateSelection() = default;

CmdRotateSelection* CmdRotateSelection::Create(const char* text)
{
    double angles[3];
    ReadThreeReals(text, angles);
    // The remainder is taken in double before the narrowing to float: 450 becomes 90 and -450
    // becomes -90. Angles given to the constructors are not reduced.
    for (double& angle : angles) angle = std::fmod(angle, 360.0);
    return new CmdRotateSelection(float(angles[0]), float(angles[1]), float(angles[2]));
}

void CmdRotateSelection::SetSelection(const OrdCollection& objects)
{
    working_ = Veltrane::OIV::Array(objects);
    // From now on Do no longer looks at the document's selection, even if the given collection is
    // empty; such a run returns false.
    givenSelection_ = true;
}

void CmdRotateSelection::GetSelection(OrdCollection& out, const ChemDoc* doc) const
{
    working_.GetObjects(detail::RootOf(doc), out);
}

bool CmdRotateSelection::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdRotateSelection));
}

bool CmdRotateSelection::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    const auto* next = static_cast<const CmdRotateSelection*>(other);
    // The sums are not reduced again, so 350 and 20 give 370. The working collection stays this
    // command's own, and the transform is rebuilt only at the next Do.
    for (int i = 0; i < 3; ++i) angles_[i] += next->angles_[i];
    flag_ = next->flag_;
    return true;
}

CString CmdRotateSelection::GetName() const { return "Rotate"; }

void CmdRotateSelection::CollectFromSelection(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = doc->GetTreeRoot();
    OrdCollection atoms, others;
    SplitSelection(root, atoms, others);
    // The expansion is written into the collection that already holds the other objects, so a
    // mixed selection turns as one body about one centre.
    Veltrane::MoleculeTools::ExpandAtomSelection(atoms, others, 2);
    working_.RemoveAll();
    if (others.GetSize() > 0) {
        working_.AddObjects(others);
        return;
    }
    // Nothing selected that turns: the objects of the molecules, of which the last one stays.
    for (Veltrane::Molecule* molecule : Descendants<Veltrane::Molecule>(root)) {
        // The identity remains in place if none of the collected objects turns out to be active,
        // because CreateTransform then fails without storing a matrix. With no molecule at all the
        // working collection stays empty and Do returns false.
        transform_.SetIdentity();
        working_.RemoveAll();
        for (Geometric* object : Descendants<Geometric>(molecule)) working_.Add(object);
    }
}

bool CmdRotateSelection::Do(ChemDoc* doc)
{
    if (!detail::RootOf(doc)) return false;
    if (!givenSelection_) CollectFromSelection(doc);
    OrdCollection objects;
    // The stored references are resolved in the current tree at each run, so no object pointers
    // are kept between runs.
    working_.GetObjects(doc->GetTreeRoot(), objects);
    if (!CreateTransform(doc, objects, GetAngles())) return false;
    return RotateCollection(doc, objects);
}

bool CmdRotateSelection::CreateTransform(ChemDoc* doc, const OrdCollection& objects, const Point3d& angles)
{
    Point3d sum;
    int active = 0;
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = ModelCast<Geometric>(objects.GetAt(i));
        // Inactive objects do not shift the centre, though RotateCollection makes no such test and
        // turns them with the rest.
        if (!object || !object->IsActive()) continue;
        sum = sum + object->GetXYZ();
        ++active;
    }
    if (!doc || active == 0) return false;
    // The centre is the mean position, carried from model to view space because the axes below are
    // those of the view. Active objects at x = 0 and x = 4 give a model centre of x = 2. The check
    // above keeps the division from meeting a zero count.
    const Point3d centre = doc->GetMatrix().Transform(sum * (1.0 / active));
    Matrix4x4 transform;
    // The turns are combined in the order x, y, z, and changing it changes the result when more
    // than one angle is set. All three use the same centre, so that point stays fixed.
    transform *= Matrix4x4(Point3d::iVector, centre, angles.x);
    Matrix4x4 turn;
    turn.SetRotation(Point3d::jVector, centre, angles.y);
    transform *= turn;
    turn.SetRotation(Point3d::kVector, centre, angles.z);
    transform *= turn;
    transform_ = transform;
    return true;
}

bool CmdRotateSelection::RotateCollection(ChemDoc* doc, const OrdCollection& objects) const
{
    if (!doc || objects.GetSize() == 0) return false;
    const Matrix4x4& view = doc->GetMatrix();
    // Read from left to right, this takes model coordinates into the view, turns them there and
    // brings them back. Without the two outer factors the turn would follow the model's axes
    // instead of the screen's.
    const Matrix4x4 turn = view * transform_ * view.Inverse();
    for (int i = 0; i < objects.GetSize(); ++i)
        if (auto* object = ModelCast<Geometric>(objects.GetAt(i))) object->Transform(turn);
    return true;
}

// ---- CmdTranslateSelection ----

IMPLEMENT_DYNAMIC(CmdTranslateSelection, Command)

CmdTranslateSelection::CmdTranslateSelection(float x, float y, float z) : offset_(x, y, z) {}

CmdTranslateSelection::CmdTranslateSelection(const Point3d& offset) : offset_(offset) {}

CmdTranslateSelection::~CmdTranslateSelection() = default;

CmdTranslateSelection* CmdTranslateSelection::Create(const char* text)
{
    double offset[3];
    ReadThreeReals(text, offset);
    return new CmdTranslateSelection(float(offset[0]), float(offset[1]), float(offset[2]));
}

void CmdTranslateSelection::Set2DTranslation(float x, float y)
{
    // Only the 2D offset is replaced; the 3D offset and the text-box flag keep their values.
    offset2d_[0] = x;
    offset2d_[1] = y;
}

void CmdTranslateSelection::Set2DTranslation(const Geometry::Point2d& offset, const Geometry::Point2d& second,
                                             bool textBox)
{
    offset2d_[0] = offset.x;
    offset2d_[1] = offset.y;
    second2d_[0] = second.x;
    second2d_[1] = second.y;
    textBox_ = textBox;
}

bool CmdTranslateSelection::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdTranslateSelection));
}

bool CmdTranslateSelection::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    const auto* next = static_cast<const CmdTranslateSelection*>(other);
    // A widening and a move are different steps: merged, one would replay as the other.
    if (next->textBox_ != textBox_) return false;
    // Shifts add up exactly, so one merged run equals the two in sequence; widenings do too, 5 and
    // then 3 giving 8.
    offset_ = offset_ + next->offset_;
    offset2d_[0] += next->offset2d_[0];
    offset2d_[1] += next->offset2d_[1];
    return true;
}

CString CmdTranslateSelection::GetName() const { return "Translate"; }

bool CmdTranslateSelection::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection atoms, others, expanded;
    SplitSelection(root, atoms, others);
    // Unlike in a rotation, the expansion gets its own collection: its members all take the 3D
    // offset with no test for being active, while the other objects are sorted by kind below.
    Veltrane::MoleculeTools::ExpandAtomSelection(atoms, expanded, 2);
    for (int i = 0; i < expanded.GetSize(); ++i) static_cast<Geometric*>(expanded.GetAt(i))->Translate(offset_);
    const Geometry::Point2d offset2d(offset2d_[0], offset2d_[1]);
    for (int i = 0; i < others.GetSize(); ++i) {
        auto* object = ModelCast<Geometric>(others.GetAt(i));
        if (!object || !object->IsActive()) continue;
        // Flat objects ignore the 3D offset. With the flag set, a text box of width 100 and a 2D
        // offset of (15, 4) becomes 115 wide and stays where it is; other flat objects still move
        // by the full 2D offset.
        if (auto* flat = ModelCast<Veltrane::Geometric2d>(object)) {
            auto* box = ModelCast<Veltrane::TextBoxAnnotation>(flat);
            if (box && textBox_)
                box->SetBoxWidth(float(box->GetBoxWidth() + offset2d_[0]));
            else
                flat->Translate(offset2d);
        } else if (auto* screen = ModelCast<Veltrane::ScreenAnnotation>(object)) {
            // An old annotation moves by the 3D offset like a model object; any other takes the 2D
            // offset with z left unchanged.
            screen->Translate(screen->GetIsOldAnnotation() ? offset_ : Point3d(offset2d_[0], offset2d_[1], 0.0));
        } else {
            object->Translate(offset_);
        }
    }
    // An empty selection also counts as success, whereas a rotation with nothing to turn returns
    // false.
    return true;
}

} // namespace Veltrane_Commands
