#pragma once
// The object word of the adapters' grammars: a decimal object number, or a 64-bit object id in
// hexadecimal after "0x" (the form a `.let` name stands for), read as its object number.
#include <charconv>
#include <cstdint>
#include <string>

#include "framework/detail/TextReader.h"

namespace VhostAdapters {

inline bool ReadObjectNumber(Veltrane_Commands::detail::TextReader& in, uint32_t& number)
{
    CString word;
    if (!in.Word(word)) return false;
    const std::string& text = word.str();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    number = 0;
    if (hex) {
        uint64_t id = 0;
        const auto parsed = std::from_chars(first, last, id, 16);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
        number = uint32_t(id >> 32);  // the object-number half of the id
    } else {
        const auto parsed = std::from_chars(first, last, number, 10);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
    }
    return number != 0;
}

} // namespace VhostAdapters
