#pragma once
// Common::LegacyArray: a resizable array with value semantics, over std::vector.
// Indexed access checks its index and throws std::out_of_range.
#include <stdexcept>
#include <vector>

namespace Common {

template <class T>
class LegacyArray {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    LegacyArray() = default;
    explicit LegacyArray(int size) { Resize(size); }

    int GetSize() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // New elements are value-initialised; a negative size empties the array.
    void Resize(int size) { items_.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }
    void SetSize(int size) { Resize(size); }
    void Clear() { items_.clear(); }

    // Returns the index of the new element.
    int Add(const T& item) {
        items_.push_back(item);
        return GetSize() - 1;
    }

    const T& GetAt(int index) const { return items_.at(Checked(index)); }
    void SetAt(int index, const T& item) { items_.at(Checked(index)) = item; }
    T& operator[](int index) { return items_.at(Checked(index)); }
    const T& operator[](int index) const { return items_.at(Checked(index)); }

    const std::vector<T>& GetVector() const { return items_; }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const LegacyArray& other) const { return items_ == other.items_; }
    bool operator!=(const LegacyArray& other) const { return !(*this == other); }

private:
    static std::size_t Checked(int index) {
        if (index < 0)
            throw std::out_of_range("LegacyArray index");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

} // namespace Common
