/*
 * Holds a table of wide strings by id and converts between wide text and UTF-8. Both conversions
 * go one code point at a time: ToSString joins surrogate pairs where needed and calls AppendUtf8,
 * while ToWString lets DecodeUtf8 move the position and passes the result to AppendWide. The
 * branches on the size of wchar_t serve platforms with 16-bit wide characters, such as Windows,
 * where a code point past U+FFFF takes two units.
 */
#include "platform/common/StringLoader.h"

#include <cstdint>

namespace Common {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Replaces what UTF-8 cannot encode, so callers may pass lone surrogates. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendWide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper and lower ten bits give the pair D83D DE00.
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

// Decodes one UTF-8 sequence at text[pos]; advances pos past it (one byte for a bad sequence).
char32_t DecodeUtf8(const std::string& text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t c;
    // The smallest code point that needs this sequence length, used below to reject overlong
    // forms.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // The scan uses its own position, so a failure leaves pos just after the lead byte and the
    // following bytes are decoded afresh: E2 41 gives U+FFFD and then 'A'.
    std::size_t at = pos;
    for (int i = 0; i < extra; ++i, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, so it is refused; the 80 is then read as a
    // lead byte and refused too.
    if (c < minimum || c > 0x10FFFF || IsSurrogate(c))
        return kReplacement;
    pos = at;
    return c;
}

} // namespace

StringLoader::StringLoader()
    : strings_{
          {NameId, L"Name"},
          {OfflineVisibilityId, L"OfflineVisibility"},
          {OfflineSelectionId, L"OfflineSelection"},
          {MergeSourceIdId, L"MergeSourceId"},
          {MergeSourceModelId, L"MergeSourceModel"},
      } {}

StringLoader& StringLoader::Instance() {
    static StringLoader instance;
    return instance;
}

std::wstring StringLoader::GetString(unsigned id) const {
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::wstring() : found->second;
}

void StringLoader::SetString(unsigned id, const std::wstring& text) { strings_[id] = text; }

std::string ToSString(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const auto low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Reverses the split in AppendWide: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // U+1F600. The extra increment skips the low half.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring ToWString(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    // The loop has no step of its own because DecodeUtf8 advances pos by at least one byte, even
    // on bad input.
    for (std::size_t pos = 0; pos < text.size();)
        AppendWide(out, DecodeUtf8(text, pos));
    return out;
}

} // namespace Common
