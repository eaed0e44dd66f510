#pragma once
// The merge protocol of commands that fold a later command of their own class into themselves
// (repeated expands, selections, ...): CanMerge asks for the same runtime class (derived classes
// count) and whatever the command's own state requires; Merge checks CanMerge first and folds.
#include "platform/mfc/Object.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands::detail {

// `other` as a T when its runtime class is T or derives from it; null otherwise (and for null).
template <class T>
const T* MergePartner(const Veltrane::Command* other)
{
    return other && other->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(other) : nullptr;
}

// Merge in one line: false when `self` cannot merge `other`, else `fold(partner)` and true.
template <class T, class Fold>
bool MergeSameClass(T& self, const Veltrane::Command* other, Fold fold)
{
    if (!self.CanMerge(other)) return false;
    fold(*static_cast<const T*>(other));
    return true;
}

} // namespace Veltrane_Commands::detail
