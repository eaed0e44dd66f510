/*
 * Finds and creates the 3D pointer, walks labels and residues in tree order, and applies the view
 * and isosurface changes that go with a jump. The current label and residue live on the pointer
 * object as pairs of properties, a reference string and an id: SetCurrent writes both, CurrentOf
 * resolves the string and IsCurrent checks the id. The first, last, next and previous searches
 * share templates that differ only in the walk they are given, and one anchor rule likewise serves
 * both a residue and the selected atoms.
 */
#include "labels/Pointer3dUtils.h"

#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/OIV.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands::Pointer3dUtils {

using Geometry::Point3d;
using Veltrane::Annotation3d;
using Veltrane::Atom;
using Veltrane::ChildIterator;
using Veltrane::DescendentIterator;
using Veltrane::Object;
using Veltrane::OIV;
using Veltrane::PointCursor;
using Veltrane::Residue;
using Veltrane::TreeRoot;

// Keys under which the pointer stores its current items. Renaming one would hide values stored
// earlier under the old name.
const CString CurrentLabelProperty("Current Label");
const CString CurrentLabelIdProperty("Current Label Id");
const CString CurrentResidueProperty("Current Residue");
const CString CurrentResidueIdProperty("Current Residue Id");

namespace {

const CString CAlphaLabel("CA");

// The labels in visiting order: the 3D labels among the root's children.
ChildIterator LabelWalk(const TreeRoot* root)
{
    return ChildIterator(root, Annotation3d::classType);
}

// The residues in visiting order: every residue below the root.
DescendentIterator ResidueWalk(const TreeRoot* root)
{
    return DescendentIterator(root, Residue::classType);
}

// Needs a walk that has not been advanced yet. An empty walk gives null, and the cast keeps it
// null; the type of the result rests on the class the walk was built with.
template <class Item, class Walk>
Item* FirstOf(Walk walk)
{
    return static_cast<Item*>(walk.GetNext());
}

// Runs through the whole walk and keeps the latest item, so the cost grows with the number of
// items.
template <class Item, class Walk>
Item* LastOf(Walk walk)
{
    Object* last = nullptr;
    while (Object* item = walk.GetNext()) last = item;
    return static_cast<Item*>(last);
}

// With A, B and C and B current, the match on B returns the item after it, C. With C current that
// second GetNext gives null, which callers take as the cue to wrap. A current object the walk does
// not meet gives null as well.
template <class Item, class Walk>
Item* NextOf(const Object* current, Walk walk)
{
    if (!current) return nullptr;
    while (Object* item = walk.GetNext())
        if (item == current) return static_cast<Item*>(walk.GetNext());
    return nullptr;
}

template <class Item, class Walk>
Item* PreviousOf(const Object* current, Walk walk)
{
    if (!current) return nullptr;
    // Trails one step behind the item: with A, B and C and C current, it holds B at the match.
    // With A current it is still null, so the first item has no previous one.
    Object* previous = nullptr;
    while (Object* item = walk.GetNext()) {
        if (item == current) return static_cast<Item*>(previous);
        previous = item;
    }
    return nullptr;
}

bool IsCurrent(const PointCursor* pointer, const Object* object, const CString& idProperty)
{
    if (!pointer || !object) return false;
    long id = 0;
    // A pointer without the property counts as no match. The id is compared as a long because
    // SetCurrent stores it as one.
    return pointer->GetProperty(idProperty, id) && id == long(object->GetOID());
}

Object* CurrentOf(const TreeRoot* root, const PointCursor* pointer, const CString& property, uint16_t type)
{
    if (!root || !pointer) return nullptr;
    CString reference;
    if (!pointer->GetProperty(property, reference)) return nullptr;
    Object* object = OIV(root, reference).GetObjectA(root);
    // The type check is what the callers' static_cast relies on, since the stored string by itself
    // says nothing about the class.
    return object && object->IsA(type) ? object : nullptr;
}

void SetCurrent(const Object* object, PointCursor* pointer, const CString& property, const CString& idProperty)
{
    // A null object does not clear the current item; the properties keep their earlier values.
    if (!object || !pointer) return;
    // The two properties must change together. With a new reference and an old id, IsCurrent would
    // fail and the step to the next item would return the current one again.
    pointer->SetProperty(property, OIV(object).GetInvariantString(), 0);
    pointer->SetProperty(idProperty, long(object->GetOID()), 0);
}

Object* FirstSelected(const TreeRoot* root, uint16_t type)
{
    if (!root) return nullptr;
    Veltrane::OrdCollection selected;
    root->GetSelectionSet(selected, type, 0, true);
    // With several objects selected, the first of the set is taken and the others are ignored.
    return selected.IsEmpty() ? nullptr : selected.GetAt(0);
}

// The anchor rule over a walk of atoms.
template <class Walk>
bool AnchorAndSize(Walk walk, Point3d& point, double& size)
{
    Point3d sum;
    int count = 0;
    double largest = 0.0;
    while (Object* object = walk.GetNext()) {
        const auto* atom = static_cast<const Atom*>(object);
        // A C-alpha atom ends the walk at once and discards the sums so far, so its place and size
        // win wherever it comes among the atoms.
        if (IsCAlphaAtom(atom)) {
            point = atom->GetXYZ();
            size = atom->GetDisplaySize();
            return true;
        }
        sum += atom->GetXYZ();
        ++count;
        if (atom->GetDisplaySize() > largest) largest = atom->GetDisplaySize();
    }
    // An empty walk leaves point and size as the caller set them.
    if (count == 0) return false;
    // Without a C-alpha atom the plain mean is used: atoms at (0, 0, 0) and (2, 4, 0) with display
    // sizes 1 and 1.5 give the point (1, 2, 0) and the size 1.5.
    point = sum / double(count);
    size = largest;
    return true;
}

} // namespace

bool IsCAlphaAtom(const Atom* atom)
{
    // The label alone would not do: case is ignored, so a calcium ion labelled "Ca" would match
    // too. The amino acid ancestor rules it out.
    return atom && atom->GetLabel().CompareNoCase(CAlphaLabel) == 0 &&
           atom->HasAncestor(Veltrane::AminoAcid::classType);
}

bool IsCurrentLabel(const PointCursor* pointer, const Object* object)
{
    return IsCurrent(pointer, object, CurrentLabelIdProperty);
}

bool IsCurrentResidue(const PointCursor* pointer, const Object* object)
{
    return IsCurrent(pointer, object, CurrentResidueIdProperty);
}

PointCursor* FindPointer(const TreeRoot* root)
{
    // Asks first whether the type occurs at all, so the search among the children is skipped when
    // it does not.
    if (!root || !root->CheckTypeExists(PointCursor::classType, 1, TreeRoot::NoLimit, 0)) return nullptr;
    return static_cast<PointCursor*>(root->FindChild(Veltrane::FilterType(PointCursor::classType)));
}

PointCursor* CreatePointer(Veltrane::ChemDoc* doc, TreeRoot* root)
{
    if (!doc || !root) return nullptr;
    auto* pointer = new PointCursor(Ostrel::NullObjectId);
    pointer->SetParent(root);
    pointer->SetPointer3dRole();
    // Only the position is set here; recording a current label or residue is left to
    // SetCurrentLabel and SetCurrentResidue.
    pointer->SetXYZ(doc->GetCenterOfGeometry());
    return pointer;
}

Annotation3d* GetSelectedLabel(const TreeRoot* root)
{
    if (!root || !root->CheckTypeExists(Annotation3d::classType, 1, TreeRoot::NoLimit, 1)) return nullptr;
    return static_cast<Annotation3d*>(FirstSelected(root, Annotation3d::classType));
}

Residue* GetSelectedResidue(const TreeRoot* root)
{
    return static_cast<Residue*>(FirstSelected(root, Residue::classType));
}

Annotation3d* GetCurrentLabel(const TreeRoot* root, const PointCursor* pointer)
{
    return static_cast<Annotation3d*>(CurrentOf(root, pointer, CurrentLabelProperty, Annotation3d::classType));
}

Residue* GetCurrentResidue(const TreeRoot* root, const PointCursor* pointer)
{
    return static_cast<Residue*>(CurrentOf(root, pointer, CurrentResidueProperty, Residue::classType));
}

void SetCurrentLabel(const Annotation3d* label, PointCursor* pointer)
{
    SetCurrent(label, pointer, CurrentLabelProperty, CurrentLabelIdProperty);
}

void SetCurrentResidue(const Residue* residue, PointCursor* pointer)
{
    SetCurrent(residue, pointer, CurrentResidueProperty, CurrentResidueIdProperty);
}

// This and the finders below test the root before they build a walk from it, so a null tree gives
// null just as a tree without matching items does.
Annotation3d* FindFirstLabel(const TreeRoot* root)
{
    return root ? FirstOf<Annotation3d>(LabelWalk(root)) : nullptr;
}

Annotation3d* FindLastLabel(const TreeRoot* root)
{
    return root ? LastOf<Annotation3d>(LabelWalk(root)) : nullptr;
}

Residue* FindFirstResidue(const TreeRoot* root)
{
    return root ? FirstOf<Residue>(ResidueWalk(root)) : nullptr;
}

Residue* FindLastResidue(const TreeRoot* root)
{
    return root ? LastOf<Residue>(ResidueWalk(root)) : nullptr;
}

// The next and previous finders stop at the ends of the walk; wrapping around is done by
// Pointer3dState.
Annotation3d* FindNextLabel(const Object* current, const TreeRoot* root)
{
    return root ? NextOf<Annotation3d>(current, LabelWalk(root)) : nullptr;
}

Residue* FindNextResidue(const Object* current, const TreeRoot* root)
{
    return root ? NextOf<Residue>(current, ResidueWalk(root)) : nullptr;
}

Annotation3d* FindPreviousLabel(const Object* current, const TreeRoot* root)
{
    return root ? PreviousOf<Annotation3d>(current, LabelWalk(root)) : nullptr;
}

Residue* FindPreviousResidue(const Object* current, const TreeRoot* root)
{
    return root ? PreviousOf<Residue>(current, ResidueWalk(root)) : nullptr;
}

bool GetResidueAnchorAndSize(const Residue* residue, Point3d& point, double& size)
{
    // The outputs are written only when the result is true, so callers can preset them with
    // fallback values.
    return residue && AnchorAndSize(DescendentIterator(residue, Atom::classType), point, size);
}

bool GetSelectionAnchorAndSize(const TreeRoot* root, Point3d& point, double& size)
{
    if (!root) return false;
    const Veltrane::FilterExpression selectedAtoms(Veltrane::FilterType(Atom::classType),
                                                   Veltrane::FilterSelection(false, 1));
    // Takes the selected atoms of the whole tree in one walk, so a single selected C-alpha atom
    // decides the anchor even when atoms of several residues are selected.
    return AnchorAndSize(DescendentIterator(root, selectedAtoms), point, size);
}

Point3d GetResidueAnchor(const Residue* residue)
{
    Point3d point;
    double size = 0.0;
    // The result is dropped: a null residue or one without atoms yields the default-constructed
    // point.
    GetResidueAnchorAndSize(residue, point, size);
    return point;
}

void CenterViewOnPoint(const Point3d& point, Veltrane::ChemDoc* doc, TreeRoot* root)
{
    if (!doc) return;
    const Geometry::Matrix4x4 view = doc->GetMatrix();
    // The point in view coordinates, negated: if the view maps it to (3, -2, 5), the offset is
    // (-3, 2, -5), which cancels it to the origin.
    const Point3d offset = view.Transform(point) * -1.0;
    Geometry::Matrix4x4 translation;
    translation.SetTranslation(offset);
    // The order of the factors matters, because once the view holds a rotation the swapped product
    // is a different matrix.
    doc->SetMatrix(view * translation, true);
    // The view has already moved by now; without a root only the shift of the 2D objects is left
    // out.
    if (!root) return;

    Veltrane::OrdCollection objects2d;
    root->GetApplicableObjects(objects2d, Veltrane::Geometric2d::classType, false);
    Geometry::Point2d shift(0.0, 0.0);
    // The 2D objects take the x and y of the same offset and drop z, so the offset (-3, 2, -5)
    // moves them by (-3, 2).
    shift.SetXY(offset.x, offset.y);
    Veltrane::CollectionIterator it(objects2d);
    while (Object* object = it.GetNext()) static_cast<Veltrane::Geometric2d*>(object)->Translate(shift);
}

void RecentreIsosurfaceExtents(const Point3d& point, TreeRoot* root)
{
    if (!root) return;
    DescendentIterator it(root, Veltrane::IsosurfaceObject::classType);
    while (Object* object = it.GetNext()) {
        auto* isosurface = static_cast<Veltrane::IsosurfaceObject*>(object);
        // Isosurfaces with context atoms are left to SetIsosurfaceContextToResidue, which changes
        // only those, so the two functions never touch the same one in the same state.
        if (isosurface->HasContextAtoms()) continue;
        // Extents lie in the grid's frame; a skewed grid maps the Cartesian point into it.
        const Veltrane::VolumeGrid* grid = isosurface->GetVolume();
        const Point3d target = grid && !grid->IsOrthogonal() ? grid->CartesianToGrid(point) : point;
        Point3d first, second;
        isosurface->GetDisplayExtent(first, second);
        // Both corners move by the same shift, so the extent keeps its size. Corners (0, 0, 0) and
        // (4, 4, 4) have the middle (2, 2, 2); for the target (5, 2, 2) the shift is (3, 0, 0) and
        // the corners become (3, 0, 0) and (7, 4, 4).
        const Point3d shift = target - (first + second) * 0.5;
        isosurface->SetDisplayExtent(first + shift, second + shift);
    }
}

void SetIsosurfaceContextToResidue(TreeRoot* root, const Residue* residue)
{
    if (!root || !residue) return;
    // Collected once and then given to each isosurface that qualifies; a residue without atoms
    // hands over an empty collection.
    Veltrane::OrdCollection atoms;
    DescendentIterator atomWalk(residue, Atom::classType);
    while (Object* atom = atomWalk.GetNext()) atoms.Add(atom);
    DescendentIterator it(root, Veltrane::IsosurfaceObject::classType);
    while (Object* object = it.GetNext()) {
        auto* isosurface = static_cast<Veltrane::IsosurfaceObject*>(object);
        // Replaces an existing context only; an isosurface without context atoms does not gain one
        // here.
        if (isosurface->HasContextAtoms()) isosurface->SetContextAtoms(atoms);
    }
}

} // namespace Veltrane_Commands::Pointer3dUtils
