#pragma once
// Little-endian byte writing and bounded reading for the stored forms of the model.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/mfc/CString.h"

namespace OstrelDatabase::detail {

class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}
    template <class T> void Put(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));   // the platforms served are little-endian
        out_.append(bytes, sizeof(T));
    }
    void PutText(const CString& text)
    {
        Put<uint32_t>(uint32_t(text.GetLength()));
        out_.append(text.GetString(), size_t(text.GetLength()));
    }
    void PutBytes(const std::string& bytes) { out_.append(bytes); }
    // A u32 frame length to be filled in by EndFrame with the bytes written after it.
    size_t BeginFrame()
    {
        Put<uint32_t>(0);
        return out_.size();
    }
    void EndFrame(size_t start)
    {
        const uint32_t length = uint32_t(out_.size() - start);
        std::memcpy(&out_[start - sizeof(uint32_t)], &length, sizeof(length));
    }

private:
    std::string& out_;
};

// Reads within [begin, end) of a buffer; a failed read leaves the position where it was.
class ByteReader {
public:
    ByteReader(const std::string& in, size_t pos = 0) : data_(in.data()), pos_(pos), end_(in.size()) {}
    template <class T> bool Get(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (end_ - pos_ < sizeof(T)) return false;
        std::memcpy(&value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool GetText(CString& text, uint32_t maxLength = UINT32_MAX)
    {
        uint32_t length = 0;
        const size_t start = pos_;
        if (!Get(length) || length > maxLength || end_ - pos_ < length) {
            pos_ = start;
            return false;
        }
        text = CString(std::string(data_ + pos_, length));
        pos_ += length;
        return true;
    }
    bool GetReal(double& value)
    {
        double v = 0;
        if (!Get(v) || !std::isfinite(v)) return false;
        value = v;
        return true;
    }
    size_t Left() const { return end_ - pos_; }
    size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ == end_; }
    // A reader over the next `length` bytes (at most what is left); this reader moves past them.
    ByteReader Slice(size_t length)
    {
        if (length > Left()) length = Left();
        ByteReader slice(*this);
        slice.end_ = pos_ + length;
        pos_ += length;
        return slice;
    }

private:
    const char* data_;
    size_t pos_;
    size_t end_;
};

} // namespace OstrelDatabase::detail
