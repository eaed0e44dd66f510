#pragma once
// Metal centres and their donors: metal and terminal-ligand tests, the donor fragment's
// coordinates and a best-fit plane.
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Veltrane {

class Atom;
class BaseCollection;

namespace OrganoMetallicChemistry {
// An atom of a metal element (Element::IsMetal).
bool IsMetalAtom(const Atom* atom);
// A non-metal atom whose only neighbour is a metal atom.
bool IsTerminalMetalLigandAtom(const Atom* atom);
} // namespace OrganoMetallicChemistry

namespace DonorFragments {
// Whether the atoms all lie in one fragment (bonded to one another directly or through others).
bool IsSingleFragment(const BaseCollection& atoms);
// The whole fragment of the atoms, added to `out`; false (nothing added) when they lie in more
// than one fragment or there are none.
bool ExpandSingleFragment(const BaseCollection& atoms, BaseCollection& out);
// Positions of the atom members, and their centre (the origin for none).
std::vector<Geometry::Point3d> GetCoordinates(const BaseCollection& atoms);
Geometry::Point3d GetCenterOfCoordinates(const BaseCollection& atoms);
} // namespace DonorFragments

namespace RMSBestFitTools {
// The least-squares plane through the points: its centre (the mean) and unit normal (the
// direction of least spread). False for fewer than three points or points on one line.
bool FindPlane(const std::vector<Geometry::Point3d>& points, Geometry::Point3d& centre, Geometry::Point3d& normal);
} // namespace RMSBestFitTools

} // namespace Veltrane
