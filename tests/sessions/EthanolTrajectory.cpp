// Writes tests/data/ethanol_traj.dcd and ethanol_traj.ene for the trajectory session: the
// hydroxyl hydrogen of ethanol (the geometry of tests/data/ethanol_v3000.mol, atoms in the order
// RDKit gives CCO with its hydrogens) turned about the C-O bond in twelve steps of 30 degrees, so
// that the dihedral C-C-O-H runs 180, 210, ..., 510 (150) degrees, with the three-fold torsion
// energy V3/2 (1 + cos 3 phi), V3 = 1.16 kcal/mol, in the energy table.
// Usage: EthanolTrajectory DIRECTORY
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/conformations/DcdWriter.h"

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// `p` turned by `angle` (radians) about the axis through `origin` along the unit vector `k`
// (Rodrigues' formula).
Vec Turn(Vec p, Vec origin, Vec k, double angle)
{
    const Vec v = p - origin;
    const double c = std::cos(angle), s = std::sin(angle);
    return origin + (c * v + s * Cross(k, v) + (Dot(k, v) * (1.0 - c)) * k);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: EthanolTrajectory DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Vec> atoms = {{-1.2080, -0.2230, 0.0}, {0.0060, 0.6780, 0.0},   {1.1850, -0.1070, 0.0},
                                    {-2.1130, 0.3870, 0.0},  {-1.2020, -0.8630, 0.8840}, {-1.2020, -0.8630, -0.8840},
                                    {0.0030, 1.3200, 0.8880}, {0.0030, 1.3200, -0.8880}, {1.9600, 0.4590, 0.0}};
    const int frames = 12;
    const double kPi = std::acos(-1.0), v3 = 1.16;
    const Vec c2 = atoms[1], o = atoms[2];
    Vec axis = o - c2;
    axis = (1.0 / std::sqrt(Dot(axis, axis))) * axis;

    DcdTest::Writer dcd;
    DcdTest::Writer::Header header;
    header.frames = frames;
    header.firstStep = 1;
    header.saveEvery = 1;
    header.steps = frames;
    header.dof = 3 * int(atoms.size()) - 6;
    dcd.WriteHeader(header);
    dcd.WriteTitles("ethanol: the hydroxyl hydrogen turned about the C-O bond", "30 degrees a frame");
    dcd.WriteAtomCount(int32_t(atoms.size()));
    std::ofstream ene(dir + "/ethanol_traj.ene");
    ene << "energies of ethanol_traj.dcd: the three-fold C-C-O-H torsion term, V3 = 1.16 kcal/mol\n";
    ene << "STEP  TIME  DIHE\n";
    for (int k = 0; k < frames; ++k) {
        const double turn = k * kPi / 6.0;
        std::vector<float> x, y, z;
        for (size_t i = 0; i < atoms.size(); ++i) {
            const Vec p = i == 8 ? Turn(atoms[i], o, axis, turn) : atoms[i];
            x.push_back(float(p.x));
            y.push_back(float(p.y));
            z.push_back(float(p.z));
        }
        dcd.WriteFrame(x, y, z);
        const double phi = kPi + turn;
        char line[64];
        std::snprintf(line, sizeof line, "%-5d %-5.1f %.4f\n", k + 1, 0.5 * (k + 1), 0.5 * v3 * (1.0 + std::cos(3.0 * phi)));
        ene << line;
    }
    dcd.Save(dir + "/ethanol_traj.dcd");
    return ene ? 0 : 1;
}
