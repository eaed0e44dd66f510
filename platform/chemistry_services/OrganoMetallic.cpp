#include "platform/chemistry_services/OrganoMetallic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/geometry/Matrix3x3.h"
#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using Geometry::Point3d;

bool OrganoMetallicChemistry::IsMetalAtom(const Atom* atom) { return atom && Element::IsMetal(atom->GetElementType()); }

bool OrganoMetallicChemistry::IsTerminalMetalLigandAtom(const Atom* atom)
{
    if (!atom || IsMetalAtom(atom) || atom->GetNumAttached() != 1) return false;
    return IsMetalAtom(ModelCast<Atom>(atom->GetAttached(0)));
}

// The eigenvector of the smallest eigenvalue of the points' covariance.
bool RMSBestFitTools::FindPlane(const std::vector<Point3d>& points, Point3d& centre, Point3d& normal)
{
    if (points.size() < 3) return false;
    centre = Point3d();
    for (const Point3d& p : points) centre += p;
    centre = centre * (1.0 / double(points.size()));
    std::array<std::array<double, 3>, 3> a{};
    for (const Point3d& p : points) {
        const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] += d[i] * d[j];
    }
    std::array<double, 3> values;
    std::array<Point3d, 3> vectors;
    Geometry::SymmetricEigen(a, values, vectors);
    // Points on one line spread in one direction only; points spread alike in every direction
    // have no plane.
    if (values[0] == values[2] || values[1] <= 1e-12 * std::max(1.0, values[2])) return false;
    normal = vectors[0];
    return normal.Normalize();
}

} // namespace Veltrane
