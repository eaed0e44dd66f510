#include "platform/chemistry_services/OrganoMetallic.h"

#include <array>
#include <cmath>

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

// The eigenvector of the smallest eigenvalue of the points' covariance, by Jacobi rotations.
bool RMSBestFitTools::FindPlane(const std::vector<Point3d>& points, Point3d& centre, Point3d& normal)
{
    if (points.size() < 3) return false;
    centre = Point3d();
    for (const Point3d& p : points) centre += p;
    centre = centre * (1.0 / double(points.size()));
    double a[3][3] = {};
    for (const Point3d& p : points) {
        const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] += d[i] * d[j];
    }
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-30) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    int smallest = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i][i] < a[smallest][smallest]) smallest = i;
    int largest = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i][i] > a[largest][largest]) largest = i;
    // Points on one line spread in one direction only.
    int middle = 3 - smallest - largest;
    if (smallest == largest || a[middle][middle] <= 1e-12 * std::max(1.0, a[largest][largest])) return false;
    normal = Point3d(v[0][smallest], v[1][smallest], v[2][smallest]);
    return normal.Normalize();
}

} // namespace Veltrane
