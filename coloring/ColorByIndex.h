#pragma once
// Resetting the model's colour-by-index tables, so that the next colouring by container starts
// again at the first colour.
#include "platform/mfc/CString.h"

namespace Veltrane {
class TreeRoot;
}

namespace Veltrane_Commands {
namespace Coloring {

// Empties the general colour-by-index table of the tree's model, under the tables' write lock.
// Nothing happens for a null root.
void ResetColorByIndex(const Veltrane::TreeRoot* root);
// The same for one named table ("AminoAcid", "AminoAcidChain", "Nucleotide", "NucleicAcidChain").
void ResetColorByIndex(const Veltrane::TreeRoot* root, const CString& table);

} // namespace Coloring
} // namespace Veltrane_Commands
