/*
 * Implements the filter handling of an enumerator and the walk over a reference array that uses
 * it. Each reference is resolved against the root, checked by IsValidObject and passed to Apply,
 * between one Initialize and one Finalize.
 */
#include "platform/model/core/Enumerator.h"

#include "platform/model/core/OIV.h"

namespace Veltrane {

Enumerator::Enumerator(const Filter* filter) : filter_(filter ? filter->Copy() : nullptr) {}

Enumerator::~Enumerator() { delete filter_; }

bool Enumerator::IsValidObject(const Object* object) const
{
    return !object || !filter_ || filter_->Passes(object);
}

int OIV::Array::Enumerate(const TreeRoot* root, Enumerator& enumerator) const
{
    enumerator.Initialize();
    int visited = 0;
    for (const OIV& ref : refs_) {
        Object* object = root ? ref.GetObjectA(root) : nullptr;
        if (!enumerator.IsValidObject(object)) continue;
        // Counted before Apply, so the entry that stops the walk is included: if Apply returns
        // false on the third valid entry, the result is 3.
        ++visited;
        if (!enumerator.Apply(object, nullptr)) break;
    }
    enumerator.Finalize();
    return visited;
}

} // namespace Veltrane
