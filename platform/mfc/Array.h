#pragma once
// CArray and the typed arrays of the MFC style, backed by std::vector.
//
// Every indexed access checks its index and throws CInvalidArgException when it is out of range.
// CArray<bool, bool> stores its flags in one-byte cells (not std::vector<bool>), so that
// ElementAt and operator[] can hand out bool&.
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/Types.h"

namespace mfc_detail {

struct BoolCell {
    bool value = false;
    BoolCell() = default;
    BoolCell(bool v) : value(v) {}
    operator bool&() { return value; }
    operator const bool&() const { return value; }
};

template <class T>
struct ArrayCell {
    using type = T;
    static T& Ref(T& cell) { return cell; }
    static const T& Ref(const T& cell) { return cell; }
};

template <>
struct ArrayCell<bool> {
    using type = BoolCell;
    static bool& Ref(BoolCell& cell) { return cell.value; }
    static const bool& Ref(const BoolCell& cell) { return cell.value; }
};

} // namespace mfc_detail

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
    using Cell = typename mfc_detail::ArrayCell<TYPE>::type;
    using Access = mfc_detail::ArrayCell<TYPE>;

public:
    using iterator = typename std::vector<Cell>::iterator;
    using const_iterator = typename std::vector<Cell>::const_iterator;

    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(data_.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return data_.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // Resizes to n elements; new elements are value-initialised. The growth hint is ignored.
    void SetSize(int n, int grow = -1) {
        (void)grow;
        if (n < 0)
            throw CInvalidArgException();
        data_.resize(static_cast<std::size_t>(n));
    }

    const TYPE& GetAt(int index) const { return Access::Ref(data_[Checked(index)]); }
    void SetAt(int index, ARG_TYPE element) { Access::Ref(data_[Checked(index)]) = element; }
    TYPE& ElementAt(int index) { return Access::Ref(data_[Checked(index)]); }
    const TYPE& ElementAt(int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }

    // Sets the element, growing the array first when the index lies beyond its end.
    void SetAtGrow(int index, ARG_TYPE element) {
        if (index < 0)
            throw CInvalidArgException();
        TYPE copy(element);
        if (index >= GetSize())
            SetSize(index + 1);
        Access::Ref(data_[static_cast<std::size_t>(index)]) = std::move(copy);
    }

    // Returns the index of the new element.
    int Add(ARG_TYPE element) {
        data_.push_back(Cell(element));
        return GetSize() - 1;
    }

    // Appends a copy of `other` (which may be this array); returns the index of its first element.
    int Append(const CArray& other) {
        const int first = GetSize();
        if (&other == this) {
            std::vector<Cell> copy(data_);
            data_.insert(data_.end(), copy.begin(), copy.end());
        } else {
            data_.insert(data_.end(), other.data_.begin(), other.data_.end());
        }
        return first;
    }

    void Copy(const CArray& other) {
        if (&other != this)
            data_ = other.data_;
    }

    // Inserts `count` copies at index; an index at or past the end grows the array to reach it.
    void InsertAt(int index, ARG_TYPE element, int count = 1) {
        if (index < 0 || count <= 0)
            throw CInvalidArgException();
        const Cell copy(element);
        if (index >= GetSize()) {
            SetSize(index);
            data_.insert(data_.end(), static_cast<std::size_t>(count), copy);
        } else {
            data_.insert(data_.begin() + index, static_cast<std::size_t>(count), copy);
        }
    }

    void RemoveAt(int index, int count = 1) {
        if (index < 0 || count < 0 || count > GetSize() - index)
            throw CInvalidArgException();
        data_.erase(data_.begin() + index, data_.begin() + index + count);
    }

    void RemoveAll() { data_.clear(); }
    void FreeExtra() { data_.shrink_to_fit(); }

    Cell* GetData() { return data_.empty() ? nullptr : data_.data(); }
    const Cell* GetData() const { return data_.empty() ? nullptr : data_.data(); }

    iterator begin() { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }

    bool operator==(const CArray& other) const { return data_ == other.data_; }
    bool operator!=(const CArray& other) const { return !(*this == other); }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= GetSize())
            throw CInvalidArgException();
        return static_cast<std::size_t>(index);
    }

    std::vector<Cell> data_;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray<CString, const CString&>::CArray;
};

typedef CArray<void*, void*> CPtrArray;
typedef CArray<BYTE, BYTE> CByteArray;
typedef CArray<WORD, WORD> CWordArray;
typedef CArray<UINT, UINT> CUIntArray;
typedef CArray<DWORD, DWORD> CDWordArray;
