/*
 * Places a metal and its ligand markers from a table of unit directions. GetLigandDirections turns
 * a geometry code into directions around the origin, and BuildCoordinationComplex scales them by
 * one metal-ligand distance and adds an R group at each. The order of the directions therefore
 * decides the ligand IDs. An unknown code yields no directions, which the builder treats as a
 * refusal.
 */
#include "platform/chemistry_services/TemplateBuilder.h"

#include <cmath>

#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

constexpr double NitrogenCovalentRadius = 0.71;

// Directions at polar angle `theta` from +z (or -z with `below`), at azimuths `phase` + k * 360/n.
void Ring(std::vector<Point3d>& out, int n, double theta, double phase, bool below = false)
{
    // Three directions at theta = 90 degrees and phase 0 are (1, 0, 0), (-0.5, 0.866, 0) and
    // (-0.5, -0.866, 0).
    for (int k = 0; k < n; ++k) {
        const double phi = phase + 2.0 * M_PI * k / n;
        out.emplace_back(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         (below ? -1.0 : 1.0) * std::cos(theta));
    }
}

} // namespace

std::vector<Point3d> CoordinationGeometry::GetLigandDirections(int type)
{
    const double tetrahedral = std::acos(-1.0 / 3.0);
    std::vector<Point3d> d;
    switch (type) {
    case Linear: d = {{1, 0, 0}, {-1, 0, 0}}; break;
    // Each arm leans half the angle, about 54.74 degrees, away from +y, giving (0.816, 0.577, 0)
    // and its mirror image.
    case Bent: d = {{std::sin(tetrahedral / 2), std::cos(tetrahedral / 2), 0}, {-std::sin(tetrahedral / 2), std::cos(tetrahedral / 2), 0}}; break;
    case TrigonalPlanar: Ring(d, 3, M_PI / 2, 0.0); break;
    // The polar angle puts the three ligands at z = -1/3. Their mutual angle is then also 109.47
    // degrees, from the dot product 8/9 * (-1/2) + 1/9 = -1/3, and the +z corner stays empty.
    case TrigonalPyramidal: Ring(d, 3, tetrahedral, 0.0, false); break;
    case Tetrahedral:
        d.emplace_back(0, 0, 1);
        Ring(d, 3, tetrahedral, 0.0);
        break;
    case SquarePlanar: d = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}; break;
    case TrigonalBipyramidal:
        d = {{0, 0, 1}, {0, 0, -1}};
        Ring(d, 3, M_PI / 2, 0.0);
        break;
    case SquarePyramidal:
        d = {{0, 0, 1}};
        Ring(d, 4, M_PI / 2, 0.0);
        break;
    case Octahedral: d = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}; break;
    case TrigonalPrismatic:
    case TrigonalAntiprismatic: {
        // Equal edges for the prism: the triangle side equals the height, tan(theta) = 2 / sqrt(3).
        const double theta = std::atan(2.0 / std::sqrt(3.0));
        Ring(d, 3, theta, 0.0);
        Ring(d, 3, theta, type == TrigonalPrismatic ? 0.0 : M_PI / 3, true);
        break;
    }
    case PentagonalBipyramidal:
        d = {{0, 0, 1}, {0, 0, -1}};
        Ring(d, 5, M_PI / 2, 0.0);
        break;
    default: break;
    }
    return d;
}

double TemplateBuilder::LigandDistance(int atomicNumber)
{
    const Element* e = ElementFactory::GetElementFactory()->FindElementByAtomicNumber(atomicNumber);
    // An element that is not found counts with radius 1.3, giving 2.01 in total.
    return (e ? e->GetCovalentRadius() : 1.3) + NitrogenCovalentRadius;
}

bool TemplateBuilder::BuildCoordinationComplex(const CoordinationComplexBuildSpecification& request)
{
    const std::vector<Point3d> directions = CoordinationGeometry::GetLigandDirections(request.geometry);
    const Element* element = ElementFactory::GetElementFactory()->FindElementByAtomicNumber(request.atomicNumber);
    // All refusals happen before the first atom is created, so a false result leaves the molecule
    // untouched.
    if (!request.molecule || directions.empty() || !element || request.atomicNumber < 1) return false;
    auto* metal = new Atom3d(request.molecule, request.atomicNumber);
    metal->SetLabel(element->GetSymbol());
    metal->SetID(1);
    const double distance = LigandDistance(request.atomicNumber);
    // The metal holds ID 1 and the ligands follow from 2, so an octahedral complex ends at 7.
    int id = 1;
    for (const Point3d& d : directions) {
        auto* ligand = new RGroup(request.molecule);
        ligand->SetLabel("R");
        ligand->SetID(++id);
        // The direction has unit length, so the product is the position relative to a metal at the
        // origin.
        ligand->SetXYZ(d * distance);
        if (request.bondLigands) ligand->MakeBond(metal, Bond::Single, false);
    }
    return true;
}

} // namespace Veltrane
