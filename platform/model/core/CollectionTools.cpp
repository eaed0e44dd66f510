/*
 * Fills collections supplied by the caller from the document tree, either by walking it for
 * molecules or by asking the root for its applicable objects; a null object or root adds nothing.
 */
#include "platform/model/core/CollectionTools.h"

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane::CollectionTools {

int CollectMolecules(const Object* object, BaseCollection& out)
{
    if (!object) return 0;
    int added = 0;
    DescendentIterator molecules(object, Molecule::classType);
    while (Object* molecule = molecules.GetNext()) {
        out.Add(molecule);
        ++added;
    }
    return added;
}

void CollectApplicableObjects(const TreeRoot* root, uint16_t type, BaseCollection& out, bool flag)
{
    if (root) root->GetApplicableObjects(out, type, flag);
}

} // namespace Veltrane::CollectionTools
