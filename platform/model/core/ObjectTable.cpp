#include "platform/model/core/ObjectTable.h"

namespace Veltrane {

void ObjectTable::Set(uint32_t number, TreeNode* node)
{
    if (number == 0) return;
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(number);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (slot.number == number) {
            slot.node = node;
            return;
        }
        if (slot.number == 0) {
            slot.number = number;
            slot.node = node;
            ++count_;
            return;
        }
    }
}

// Backward shift: the entries after the freed slot that may not stay behind it move into it.
void ObjectTable::Erase(uint32_t number)
{
    if (slots_.empty() || number == 0) return;
    size_t hole = Home(number);
    while (slots_[hole].number != number) {
        if (slots_[hole].number == 0) return;
        hole = (hole + 1) & mask_;
    }
    for (size_t i = (hole + 1) & mask_; slots_[i].number != 0; i = (i + 1) & mask_) {
        // The entry at i may fill the hole when its home does not lie cyclically in (hole, i].
        const size_t home = Home(slots_[i].number);
        if (((i - home) & mask_) >= ((i - hole) & mask_)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot();
    --count_;
}

void ObjectTable::clear()
{
    slots_.clear();
    mask_ = 0;
    shift_ = 64;
    count_ = 0;
}

void ObjectTable::Grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    const size_t capacity = old.empty() ? 16 : old.size() * 2;
    slots_.assign(capacity, Slot());
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.number != 0) Set(slot.number, slot.node);
}

} // namespace Veltrane
