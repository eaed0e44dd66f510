#pragma once
// Solvent-accessible surface areas of the atoms of an object (a molecule or a whole document),
// by the Shrake-Rupley method: each atom's sphere of van der Waals radius plus the probe radius
// carries a quasi-uniform spiral of test points; a point is exposed when no other atom's grown
// sphere covers it; the atom's area is the sphere's area times the exposed fraction.
//
// What one Initialize does, over the atoms below the object (water residues left out entirely):
//  - every measured atom gets the property "SASA" (square angstroms) when atom values are asked
//    for;
//  - with residue values, every measured residue gets "SASA" (the sum of its atoms) and
//    "Relative SASA": that sum in percent of the residue type's area in an extended Gly-X-Gly
//    peptide (Miller et al., 1987); a residue of another type is measured against its own atoms
//    taken alone;
//  - with groups, the measured residues are sorted into the named groups "Buried" (relative
//    area below the buried threshold) and "Exposed" (above the exposed threshold), children of
//    the document's tree root, made when missing; residues of the object measured before leave
//    both groups first, so that a rerun replaces its own entries and keeps those of others.
// Measured are all atoms of the object, or with `selectedResidues` only the atoms of its selected
// residues; every atom of the object covers. An atom whose position is not finite or whose
// element has no radius above 0 takes no part and gets no value.
//
// Grid points: the sphere of each atom carries 2 n^2 test points for n grid points (800 for the
// default 20); n must be at least 1 and is capped where the points reach 100000.
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;

class SolventSurfaceArea {
public:
    static constexpr int kDefaultGrid = 20;

    SolventSurfaceArea(Object* object, double probeRadius, bool selectedResidues, bool residueValues, bool groups,
                       double buriedThreshold, double exposedThreshold, bool atomValues);

    void SetNumberGrid(int n) { grid_ = n; }
    int GetNumberGrid() const { return grid_; }
    // Computes and stores; false (nothing changed) without an object, with a probe radius that is
    // not a finite number above 0, a threshold that is not finite, or fewer than 1 grid point.
    bool Initialize();

    // The sum of the atom areas of the last Initialize.
    double GetTotalArea() const { return total_; }
    int GetNumMeasuredAtoms() const { return measured_; }

    // The reference area of a residue type (its three-letter name, any case) in an extended
    // Gly-X-Gly peptide; 0 for a type outside the twenty amino acids.
    static double GetReferenceArea(const CString& residueName);

    static const char* const kAtomProperty;      // "SASA"
    static const char* const kRelativeProperty;  // "Relative SASA"
    static const char* const kBuriedGroup;       // "Buried"
    static const char* const kExposedGroup;      // "Exposed"

private:
    Object* object_;
    double probe_, buried_, exposed_;
    bool selectedResidues_, residueValues_, groups_, atomValues_;
    int grid_ = kDefaultGrid;
    double total_ = 0.0;
    int measured_ = 0;
};

} // namespace Veltrane
