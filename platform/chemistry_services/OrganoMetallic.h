#pragma once
// Metal centres and their donors: metal and terminal-ligand tests and a best-fit plane (the
// donor fragment's queries are FragmentTools').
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

namespace RMSBestFitTools {
// The least-squares plane through the points: its centre (the mean) and unit normal (the
// direction of least spread). False for fewer than three points or points on one line.
bool FindPlane(const std::vector<Geometry::Point3d>& points, Geometry::Point3d& centre, Geometry::Point3d& normal);
} // namespace RMSBestFitTools

} // namespace Veltrane
