#pragma once
// Support of the 3D pointer and label commands: finding and creating the pointer, its current
// label and residue, the order in which labels and residues are visited, where the pointer
// goes on a residue or a selection, and centring the view on a point.
//
// The labels visited are the 3D labels that are direct children of the tree root, in child
// order; the residues are every residue below the root, in tree order. The current label and
// residue are kept as four properties of the pointer: "Current Label" and "Current Residue"
// (the invariant strings of references to them) and "Current Label Id" and "Current Residue Id"
// (their object handles when they were made current).
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"

namespace Veltrane {
class Annotation3d;
class Atom;
class ChemDoc;
class Object;
class PointCursor;
class Residue;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands::Pointer3dUtils {

extern const CString CurrentLabelProperty;       // "Current Label"
extern const CString CurrentLabelIdProperty;     // "Current Label Id"
extern const CString CurrentResidueProperty;     // "Current Residue"
extern const CString CurrentResidueIdProperty;   // "Current Residue Id"

// An atom labelled "CA" (any case) inside an amino acid.
bool IsCAlphaAtom(const Veltrane::Atom* atom);

// Whether the pointer's id property names this object (false when the property is missing or
// the object is null).
bool IsCurrentLabel(const Veltrane::PointCursor* pointer, const Veltrane::Object* object);
bool IsCurrentResidue(const Veltrane::PointCursor* pointer, const Veltrane::Object* object);

// The document's 3D pointer: the first point cursor among the root's children, or null.
Veltrane::PointCursor* FindPointer(const Veltrane::TreeRoot* root);
// A new pointer under the root at the document's centre of geometry; null without a root.
Veltrane::PointCursor* CreatePointer(Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root);

// The first selected 3D label (in selection order), or null.
Veltrane::Annotation3d* GetSelectedLabel(const Veltrane::TreeRoot* root);
// The first selected residue (in selection order), or null.
Veltrane::Residue* GetSelectedResidue(const Veltrane::TreeRoot* root);

// The object the pointer's text property names, when it still exists and is of the class.
Veltrane::Annotation3d* GetCurrentLabel(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);
Veltrane::Residue* GetCurrentResidue(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);
// Writes the text property, then the id property. A null object or pointer changes nothing.
void SetCurrentLabel(const Veltrane::Annotation3d* label, Veltrane::PointCursor* pointer);
void SetCurrentResidue(const Veltrane::Residue* residue, Veltrane::PointCursor* pointer);

// First and last in visiting order; null when there is none.
Veltrane::Annotation3d* FindFirstLabel(const Veltrane::TreeRoot* root);
Veltrane::Annotation3d* FindLastLabel(const Veltrane::TreeRoot* root);
Veltrane::Residue* FindFirstResidue(const Veltrane::TreeRoot* root);
Veltrane::Residue* FindLastResidue(const Veltrane::TreeRoot* root);
// The neighbour of `current` in visiting order; null when `current` is the last (first) or is
// not among the items visited.
Veltrane::Annotation3d* FindNextLabel(const Veltrane::Object* current, const Veltrane::TreeRoot* root);
Veltrane::Residue* FindNextResidue(const Veltrane::Object* current, const Veltrane::TreeRoot* root);
Veltrane::Annotation3d* FindPreviousLabel(const Veltrane::Object* current, const Veltrane::TreeRoot* root);
Veltrane::Residue* FindPreviousResidue(const Veltrane::Object* current, const Veltrane::TreeRoot* root);

// The anchor of a set of atoms: the first C-alpha atom's position (size: its display size),
// else the centroid (size: the largest display size). False, with point and size unchanged,
// when there is no atom.
bool GetResidueAnchorAndSize(const Veltrane::Residue* residue, Geometry::Point3d& point, double& size);
bool GetSelectionAnchorAndSize(const Veltrane::TreeRoot* root, Geometry::Point3d& point, double& size);
// The residue's anchor, the origin when it has no atom.
Geometry::Point3d GetResidueAnchor(const Veltrane::Residue* residue);

// Moves the view so that the point lands on the view-space origin, and moves the applicable
// 2D objects by the same x and y offset.
void CenterViewOnPoint(const Geometry::Point3d& point, Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root);
// Centres the display extent of every isosurface without context atoms on the point.
void RecentreIsosurfaceExtents(const Geometry::Point3d& point, Veltrane::TreeRoot* root);
// Gives every isosurface that uses context atoms the residue's atoms.
void SetIsosurfaceContextToResidue(Veltrane::TreeRoot* root, const Veltrane::Residue* residue);

} // namespace Veltrane_Commands::Pointer3dUtils
