#include "platform/model/core/ObjectTable.h"

namespace Veltrane {

void ObjectTable::Insert(TreeNode* node)
{
    if (!node) return;
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    for (size_t i = Home(node->GetOID());; i = (i + 1) & mask_) {
        TreeNode*& slot = slots_[i];
        if (slot == node) return;
        if (!slot) {
            slot = node;
            ++count_;
            return;
        }
    }
}

// Backward shift: the entries after the freed slot that may not stay behind it move into it.
void ObjectTable::Erase(const TreeNode* node)
{
    if (slots_.empty() || !node) return;
    size_t hole = Home(node->GetOID());
    while (slots_[hole] != node) {
        if (!slots_[hole]) return;
        hole = (hole + 1) & mask_;
    }
    for (size_t i = (hole + 1) & mask_; slots_[i]; i = (i + 1) & mask_) {
        // The entry at i may fill the hole when its home does not lie cyclically in (hole, i].
        const size_t home = Home(slots_[i]->GetOID());
        if (((i - home) & mask_) >= ((i - hole) & mask_)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = nullptr;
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
    std::vector<TreeNode*> old;
    old.swap(slots_);
    const size_t capacity = old.empty() ? 16 : old.size() * 2;
    slots_.assign(capacity, nullptr);
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (TreeNode* node : old)
        if (node) Insert(node);
}

} // namespace Veltrane
