/*
 * Shares label texts through one hash table of heap-allocated entries with use counts. Acquire
 * finds or creates the entry of a text and Release drops one use, deleting the entry at zero. The
 * table holds only pointers, so an entry keeps its address when the table grows or shifts. The
 * empty text has no entry and is represented by null in both directions.
 */
#include "platform/model/core/LabelPool.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Veltrane {

namespace {

// Open addressing with linear probing, at most half full, deletion by backward shift.
class Pool {
public:
    const PooledLabel* Acquire(const CString& text)
    {
        const std::string& s = text.str();
        const size_t hash = std::hash<std::string_view>()(s);
        // Growing first guarantees an empty slot, which is what ends the probe loops. With 256
        // slots the 128th entry still fits (128 * 2 = 256); with 128 held, the next call doubles
        // the table.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = hash & mask_;
        for (; slots_[i]; i = (i + 1) & mask_) {
            PooledLabel* e = slots_[i];
            if (e->hash == hash && e->text.str() == s) {
                ++e->uses;
                return e;
            }
        }
        auto* e = new PooledLabel{text, hash, 1};
        slots_[i] = e;
        ++count_;
        return e;
    }

    void Release(PooledLabel* e)
    {
        if (--e->uses > 0) return;
        size_t hole = e->hash & mask_;
        while (slots_[hole] != e) hole = (hole + 1) & mask_;
        for (size_t i = (hole + 1) & mask_; slots_[i]; i = (i + 1) & mask_) {
            // The entry at i may fill the hole when its home does not lie cyclically in (hole, i].
            const size_t home = slots_[i]->hash & mask_;
            // Distances are taken modulo the table size. With 256 slots, hole 255 and i = 1, an
            // entry with home 254 moves (3 >= 2), while one with home 0 stays (1 < 2).
            if (((i - home) & mask_) >= ((i - hole) & mask_)) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = nullptr;
        --count_;
        delete e;
    }

    size_t Size() const { return count_; }

private:
    void Grow()
    {
        std::vector<PooledLabel*> old;
        old.swap(slots_);
        const size_t capacity = old.empty() ? 256 : old.size() * 2;
        slots_.assign(capacity, nullptr);
        // Capacity starts at 256 and doubles, so it stays a power of two and the mask works as a
        // modulo.
        mask_ = capacity - 1;
        for (PooledLabel* e : old) {
            if (!e) continue;
            size_t i = e->hash & mask_;
            while (slots_[i]) i = (i + 1) & mask_;
            slots_[i] = e;
        }
    }

    std::vector<PooledLabel*> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

// Never destroyed: objects of static lifetime may release their labels at exit.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

const PooledLabel* LabelPool::Acquire(const CString& text)
{
    if (text.IsEmpty()) return nullptr;
    return ThePool().Acquire(text);
}

void LabelPool::Release(const PooledLabel* label)
{
    if (label) ThePool().Release(const_cast<PooledLabel*>(label));
}

const CString& LabelPool::Empty()
{
    static const CString empty;
    return empty;
}

size_t LabelPool::Size() { return ThePool().Size(); }

} // namespace Veltrane
