#pragma once
// Tree-collection helpers of the document model.
#include <cstdint>

#include "platform/model/core/Collections.h"

namespace Veltrane {

class Object;
class TreeRoot;

namespace CollectionTools {

// Adds every Molecule below `object` to `out`, in tree order (molecules added last under a
// node come last), and returns how many were added.
int CollectMolecules(const Object* object, BaseCollection& out);
// The tree root's applicable objects of a class type, added to `out`.
void CollectApplicableObjects(const TreeRoot* root, uint16_t type, BaseCollection& out, bool flag);

} // namespace CollectionTools
} // namespace Veltrane
