#pragma once
// Coordination complexes built from templates: a metal atom with its ligand positions in one of
// the coordination geometries.
#include <vector>

#include "platform/geometry/Point3d.h"

namespace Veltrane {

class Molecule;
class Atom3d;

class CoordinationGeometry {
public:
    // The geometries by coordination number; the numbers are the platform's codes.
    enum CoordinationGeometryType {
        None = 0,
        Linear = 1,                  // 2, 180
        Bent = 2,                    // 2, 109.47
        TrigonalPlanar = 5,          // 3, 120
        TrigonalPyramidal = 6,       // 3, 109.47
        Tetrahedral = 10,            // 4, 109.47
        SquarePlanar = 11,           // 4, 90 and 180
        TrigonalBipyramidal = 16,    // 5, 90, 120 and 180
        SquarePyramidal = 17,        // 5, 90 (and 180 within the base)
        Octahedral = 18,             // 6, 90 and 180
        TrigonalPrismatic = 19,      // 6, an eclipsed prism of equal edges
        TrigonalAntiprismatic = 21,  // 6, the prism's triangles staggered by 60 degrees
        PentagonalBipyramidal = 23,  // 7, 72, 90 and 180
    };
    // The unit directions from the metal to its ligand positions; empty for an unknown type.
    static std::vector<Geometry::Point3d> GetLigandDirections(int type);
};

class TemplateBuilder {
public:
    struct CoordinationComplexBuildSpecification {
        CoordinationComplexBuildSpecification(int atomicNumber, int geometry, Molecule* molecule, bool bondLigands)
            : atomicNumber(atomicNumber), geometry(geometry), molecule(molecule), bondLigands(bondLigands)
        {
        }
        int atomicNumber;
        int geometry;        // CoordinationGeometry::CoordinationGeometryType
        Molecule* molecule;  // receives the complex
        bool bondLigands;    // bond each ligand position to the metal (single bonds)
    };
    // Builds the metal (at the origin, labelled with its symbol) and one R-group marker per
    // ligand position, at the metal's covalent radius plus nitrogen's (a nitrogen donor) along
    // each direction of the geometry. False (nothing built) for no molecule, an element outside
    // 1 to 118 or an unknown geometry.
    static bool BuildCoordinationComplex(const CoordinationComplexBuildSpecification& request);
    // The metal-ligand distance used for an element.
    static double LigandDistance(int atomicNumber);
};

} // namespace Veltrane
