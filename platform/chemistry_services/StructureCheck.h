#pragma once
// RDKit's view of a structure: whether it sanitises, and its canonical SMILES.
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;

namespace StructureCheck {

// Whether RDKit sanitises the atoms at or below `subtree` and the bonds among them, every
// hydrogen explicit (no implicit hydrogens are added): valences, charges, rings and aromaticity
// must make sense. On failure `message` (when given) receives RDKit's reason.
bool Sanitizes(const Object* subtree, CString* message = nullptr);

// The canonical SMILES of the atoms at or below `subtree`, hydrogens folded into their atoms;
// empty when the structure does not sanitise.
CString CanonicalSmiles(const Object* subtree);

} // namespace StructureCheck
} // namespace Veltrane
