#pragma once
// Tree-collection helpers of the document model.
#include "platform/model/core/Collections.h"

namespace Veltrane {

class Object;

namespace CollectionTools {

// Adds every Molecule below `object` to `out`, in tree order (molecules added last under a
// node come last), and returns how many were added.
int CollectMolecules(const Object* object, BaseCollection& out);

} // namespace CollectionTools
} // namespace Veltrane
