#pragma once
// Common::AnyType: a value of any copyable type, or empty, over boost::any.
//
// Equality compares type and value for bool, the integer types, float, double and std::string;
// two values of any other type are equal only when both are empty. A C string is stored as a
// std::string.
#include <string>
#include <type_traits>
#include <typeinfo>

#include <boost/any.hpp>

namespace Common {

class AnyType {
public:
    AnyType() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, AnyType>>>
    AnyType(T&& value) : value_(Stored(std::forward<T>(value))) {}

    bool IsEmpty() const { return value_.empty(); }
    void Clear() { value_ = boost::any(); }
    const std::type_info& GetType() const { return value_.type(); }

    template <class T>
    bool Is() const {
        return value_.type() == typeid(T);
    }

    // Throws boost::bad_any_cast (a std::bad_cast) when the value is not a T.
    template <class T>
    T Get() const {
        return boost::any_cast<T>(value_);
    }

    // Null when the value is not a T.
    template <class T>
    const T* GetPtr() const {
        return boost::any_cast<T>(&value_);
    }

    bool operator==(const AnyType& other) const;
    bool operator!=(const AnyType& other) const { return !(*this == other); }

private:
    template <class T>
    static auto Stored(T&& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            const char* text = value;
            return std::string(text ? text : "");
        } else
            return std::decay_t<T>(std::forward<T>(value));
    }

    template <class T>
    bool SameValue(const AnyType& other) const {
        return *GetPtr<T>() == *other.GetPtr<T>();
    }

    boost::any value_;
};

inline bool AnyType::operator==(const AnyType& other) const {
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() && other.IsEmpty();
    if (GetType() != other.GetType())
        return false;
    if (Is<bool>()) return SameValue<bool>(other);
    if (Is<int>()) return SameValue<int>(other);
    if (Is<unsigned>()) return SameValue<unsigned>(other);
    if (Is<long>()) return SameValue<long>(other);
    if (Is<unsigned long>()) return SameValue<unsigned long>(other);
    if (Is<long long>()) return SameValue<long long>(other);
    if (Is<unsigned long long>()) return SameValue<unsigned long long>(other);
    if (Is<double>()) return SameValue<double>(other);
    if (Is<float>()) return SameValue<float>(other);
    if (Is<std::string>()) return SameValue<std::string>(other);
    return false;
}

} // namespace Common
