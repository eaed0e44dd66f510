#pragma once
#include <cstdint>
#include <functional>

namespace Ostrel {

// 64-bit object id: model id in bits 0-15, class type in bits 16-31, object number in the
// upper half, bit 63 for offline objects; 0 is "none".
class ObjectId {
public:
    static constexpr uint64_t OfflineBit = 0x8000000000000000ULL;

    constexpr ObjectId() = default;
    constexpr explicit ObjectId(uint64_t value) : value_(value) {}
    static constexpr ObjectId Make(uint16_t modelId, uint16_t classType, uint32_t number, bool offline = false)
    {
        return ObjectId((uint64_t(number) << 32) | (uint64_t(classType) << 16) | modelId |
                        (offline ? OfflineBit : 0));
    }

    constexpr uint64_t GetValue() const { return value_; }
    constexpr uint16_t GetModelId() const { return uint16_t(value_ & 0xFFFF); }
    constexpr uint16_t GetClassType() const { return uint16_t((value_ >> 16) & 0xFFFF); }
    // The object number without the offline bit.
    constexpr uint32_t GetObjectNumber() const { return uint32_t((value_ & ~OfflineBit) >> 32); }
    constexpr bool IsOffline() const { return (value_ & OfflineBit) != 0; }
    constexpr bool IsNull() const { return value_ == 0; }
    constexpr explicit operator bool() const { return value_ != 0; }

    constexpr bool operator==(const ObjectId& o) const { return value_ == o.value_; }
    constexpr bool operator!=(const ObjectId& o) const { return value_ != o.value_; }
    constexpr bool operator<(const ObjectId& o) const { return value_ < o.value_; }

private:
    uint64_t value_ = 0;
};

constexpr ObjectId NullObjectId{};

} // namespace Ostrel

template <> struct std::hash<Ostrel::ObjectId> {
    size_t operator()(const Ostrel::ObjectId& id) const noexcept { return std::hash<uint64_t>()(id.GetValue()); }
};
