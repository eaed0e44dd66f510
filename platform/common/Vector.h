/*
 * Separates a list interface from its vector storage, so that holders of the shared pointer need
 * not know the implementation. StdVector passes each index through Checked, which refuses
 * negatives; the upper bound is left to vector::at, except in RemoveAt.
 */
#pragma once
// Common::VectorInterface: an abstract list of values, meant to be held by boost::shared_ptr;
// Common::StdVector implements it over std::vector. Indexed access throws std::out_of_range.
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Common {

template <class T>
class VectorInterface {
public:
    typedef boost::shared_ptr<VectorInterface<T>> Ptr;

    virtual ~VectorInterface() = default;
    virtual int GetSize() const = 0;
    virtual bool IsEmpty() const { return GetSize() == 0; }
    virtual const T& GetAt(int index) const = 0;
    virtual void SetAt(int index, const T& value) = 0;
    virtual void Add(const T& value) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual void Clear() = 0;
    virtual void Reserve(int count) = 0;
};

template <class T>
class StdVector : public VectorInterface<T> {
public:
    StdVector() = default;
    explicit StdVector(std::vector<T> items) : items_(std::move(items)) {}

    int GetSize() const override { return static_cast<int>(items_.size()); }
    // The reference points into the vector, so a later Add or RemoveAt can invalidate it.
    const T& GetAt(int index) const override { return items_.at(Checked(index)); }
    void SetAt(int index, const T& value) override { items_.at(Checked(index)) = value; }
    void Add(const T& value) override { items_.push_back(value); }
    void RemoveAt(int index) override {
        // erase does no bounds check, so the size is passed to Checked: with three items, index 3
        // throws here.
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index, items_.size())));
    }
    void Clear() override { items_.clear(); }
    void Reserve(int count) override {
        // A negative count cast to size_t would be huge and make reserve throw, so it is ignored.
        if (count > 0)
            items_.reserve(static_cast<std::size_t>(count));
    }

    std::vector<T>& GetVector() { return items_; }
    const std::vector<T>& GetVector() const { return items_; }

private:
    // With the default size, the largest size_t, only the sign test has effect.
    static std::size_t Checked(int index, std::size_t size = static_cast<std::size_t>(-1)) {
        if (index < 0 || static_cast<std::size_t>(index) >= size)
            throw std::out_of_range("StdVector index");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

} // namespace Common
