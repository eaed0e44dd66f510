#pragma once
// The floors the chemistry benchmarks measure against: the toolkit's own work for a result,
// without the model's bookkeeping. Internal to the platform and its benchmarks.
namespace Veltrane {

class Object;

// Converts the atoms and bonds below `subtree` to an RDKit molecule and writes each bond's type
// back: the adapter cost that bond perception pays at least. Returns the number of bonds.
int ConvertWithToolkitOnly(Object* subtree);

// RDKit's MMFF94 minimisation of the atoms below `subtree` for `iterations` steps in one run
// (conversion, sanitisation, hydrogens, typing, minimisation; nothing written back). Returns the
// final energy, or NaN when the toolkit cannot type the structure.
double MinimizeWithToolkitOnly(Object* subtree, int iterations);

// RDKit's 2D depiction of the atoms and bonds below `subtree` (conversion, ring search,
// compute2DCoords; nothing written back). Returns the number of atoms laid out, 0 when the
// toolkit refuses.
int DepictWithToolkitOnly(Object* subtree);

} // namespace Veltrane
