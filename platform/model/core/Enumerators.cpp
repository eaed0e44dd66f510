/*
 * Drives enumerators over a set, a descendant iterator and a reference array. All three walks call
 * Initialize, offer the valid entries to Enumerate until it returns false, and call Finalize even
 * after such a stop. The set and the iterator report whether the walk completed; the array reports
 * how many entries were visited.
 */
#include "platform/model/core/Enumerators.h"

#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

bool VisibleEnumerator::Enumerate(Object* object, void*)
{
    TreeNode* node = ModelCast<TreeNode>(object);
    if (node) changed_ += node->SetVisibilityUnlocked(show_, false);
    return true;
}

bool SetCollection::Enumerate(Enumerator& enumerator) const
{
    Compact();
    enumerator.Initialize();
    bool completed = true;
    // Walks a copy of the order, so the enumerator may add or remove members without disturbing
    // the loop. Additions are not visited and removed members still are, so objects yet to come
    // must stay alive.
    for (Object* object : std::vector<Object*>(order_)) {
        if (!object || !enumerator.IsValidObject(object)) continue;
        if (!enumerator.Enumerate(object, nullptr)) {
            completed = false;
            break;
        }
    }
    enumerator.Finalize();
    return completed;
}

bool DescendentIterator::Enumerate(Enumerator& enumerator)
{
    enumerator.Initialize();
    bool completed = true;
    // Continues from the iterator's current position, without a rewind. After an early stop, the
    // object that caused it has already been consumed.
    for (Object* object = GetNext(); object; object = GetNext()) {
        if (!enumerator.IsValidObject(object)) continue;
        if (!enumerator.Enumerate(object, nullptr)) {
            completed = false;
            break;
        }
    }
    enumerator.Finalize();
    return completed;
}

int OIV::Array::Enumerate(const TreeRoot* root, Enumerator& enumerator) const
{
    enumerator.Initialize();
    int visited = 0;
    for (const OIV& ref : refs_) {
        // Without a root every entry becomes null, which the default IsValidObject accepts, so
        // each one is still visited and counted.
        Object* object = root ? ref.GetObjectA(root) : nullptr;
        if (!enumerator.IsValidObject(object)) continue;
        ++visited;
        if (!enumerator.Enumerate(object, nullptr)) break;
    }
    enumerator.Finalize();
    return visited;
}

} // namespace Veltrane
