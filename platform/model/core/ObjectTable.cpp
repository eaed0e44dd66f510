/*
 * Keeps tree nodes in pages picked by the high bits of their number, with the low 9 bits as the
 * slot: number 1300 lies in page 2, slot 276. Insert creates a page on demand and Erase frees it
 * when its live count reaches zero; the table owns its pages but not the nodes.
 */
#include "platform/model/core/ObjectTable.h"

namespace Veltrane {

ObjectTable::Page* ObjectTable::FindOrAddPage(uint32_t number)
{
    if (const Page* found = FindPage(number)) return const_cast<Page*>(found);
    // Doubling before the index is more than half full (16 to 32 at the ninth page) leaves free
    // entries for probes to end at.
    if ((pages_ + 1) * 2 > index_.size()) GrowIndex(index_.empty() ? 16 : index_.size() * 2);
    size_t i = Home(number);
    while (index_[i].page) i = (i + 1) & mask_;
    auto* page = new Page;
    index_[i] = Entry{number, page};
    ++pages_;
    lastNumber_ = number;
    lastPage_ = page;
    return page;
}

// Backward shift: the entries after the freed one that may not stay behind it move into it.
void ObjectTable::RemovePage(uint32_t number)
{
    size_t hole = Home(number);
    while (index_[hole].number != number || !index_[hole].page) hole = (hole + 1) & mask_;
    delete index_[hole].page;
    for (size_t i = (hole + 1) & mask_; index_[i].page; i = (i + 1) & mask_) {
        // The entry at i may fill the hole when its home does not lie cyclically in (hole, i].
        const size_t home = Home(index_[i].number);
        // With the hole at 3 and an entry at 5, home 2 gives 3 >= 2 and the entry moves; home 4
        // gives 1 and it stays.
        if (((i - home) & mask_) >= ((i - hole) & mask_)) {
            index_[hole] = index_[i];
            hole = i;
        }
    }
    index_[hole] = Entry();
    --pages_;
    if (lastNumber_ == number) lastPage_ = nullptr;
}

void ObjectTable::Insert(TreeNode* node)
{
    if (!node) return;
    const uint32_t number = node->GetOID();
    Page* page = FindOrAddPage(number >> kPageBits);
    TreeNode*& slot = page->slots[number & kPageMask];
    if (slot == node) return;
    if (!slot) {
        ++page->live;
        ++count_;
    }
    slot = node;
}

void ObjectTable::Erase(const TreeNode* node)
{
    if (!node) return;
    const uint32_t number = node->GetOID();
    Page* page = const_cast<Page*>(FindPage(number >> kPageBits));
    if (!page) return;
    TreeNode*& slot = page->slots[number & kPageMask];
    // If another node now holds this number, its slot is left alone.
    if (slot != node) return;
    slot = nullptr;
    --count_;
    if (--page->live == 0) RemovePage(number >> kPageBits);
}

void ObjectTable::clear()
{
    for (const Entry& e : index_) delete e.page;
    index_.clear();
    mask_ = 0;
    shift_ = 64;
    pages_ = 0;
    count_ = 0;
    lastPage_ = nullptr;
}

void ObjectTable::GrowIndex(size_t capacity)
{
    std::vector<Entry> old;
    old.swap(index_);
    index_.assign(capacity, Entry());
    mask_ = capacity - 1;
    shift_ = 64;
    // The capacity is a power of two: 16 gives a shift of 60, so Home yields 0 to 15.
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (const Entry& e : old) {
        if (!e.page) continue;
        size_t i = Home(e.number);
        while (index_[i].page) i = (i + 1) & mask_;
        index_[i] = e;
    }
}

} // namespace Veltrane
