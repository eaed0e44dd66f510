#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/mfc/CString.h"

namespace Veltrane {

// One text shared by every object that carries it as its label.
struct PooledLabel {
    CString text;
    size_t hash = 0;
    uint32_t uses = 0;
};

// The labels of all objects, each distinct text held once with a use count: an object keeps a
// pointer (atom names, residue names and element symbols repeat across a whole structure). Like
// the rest of the model it is used from one thread.
class LabelPool {
public:
    // The pooled entry of `text` with one more use; null for the empty text.
    static const PooledLabel* Acquire(const CString& text);
    // One use less; the entry goes with its last use.
    static void Release(const PooledLabel* label);
    static const CString& Empty();
    // Distinct texts held (for tests and benchmarks).
    static size_t Size();
};

} // namespace Veltrane
