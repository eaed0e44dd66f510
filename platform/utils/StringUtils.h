#pragma once
// Word parsing and value conversion for command texts.
//
// Words are separated by delimiter characters (blank, tab, CR and LF by default). A word that
// starts with a double quote runs to the closing quote and may hold delimiters; it is returned
// without its quotes, and an unterminated quote takes the rest of the text.
//
// Conversions read the whole token in the C locale (leading and trailing blanks allowed) and on
// failure leave the output unchanged:
//  - reals: decimal or exponent notation ("1", "-1.5", ".5", "2e3", an optional leading '+');
//    "nan", "inf", hexadecimal and out-of-range values fail;
//  - integers: decimal with an optional sign; out-of-range values fail;
//  - booleans: "true" or "false" in any case, nothing else (digits are left to the numbers).
#include <iosfwd>
#include <string_view>

#include "platform/geometry/Point3d.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class StringUtils {
public:
    static constexpr const char* kDefaultDelimiters = " \t\r\n";

    // Skips leading delimiters and returns the next word, removing it and the one delimiter after
    // it from `rest`. An empty result with an empty rest means the text is used up. Costs the
    // word plus one move of what is left (no copy of it).
    static CString Parse(CString& rest, const char* delimiters = kDefaultDelimiters);
    // The same on a view: `rest` moves past the word at a cost linear in the word, so that
    // reading every word of a text is linear in its length.
    static std::string_view Parse(std::string_view& rest, const char* delimiters = kDefaultDelimiters);
    // The same, into `token`; false (token empty) when only delimiters were left.
    static bool Parse(CString& rest, CString& token, const char* delimiters = kDefaultDelimiters);
    // The word Parse would return, without consuming it.
    static CString Peek(const CString& rest, const char* delimiters = kDefaultDelimiters);
    // When the next non-blank character is a double quote or an apostrophe: the text up to the
    // matching quote, blanks kept and quotes removed, consumed with one delimiter after it
    // (unterminated: the rest). Otherwise the same as Parse with the default delimiters.
    static CString ParseQuotedString(CString& rest);
    static std::string_view ParseQuotedString(std::string_view& rest);
    // Three reals separated by `sep` and/or blanks. On success consumes them and sets *ok; on
    // failure returns the origin, leaves `rest` unchanged and clears *ok.
    static Geometry::Point3d ParsePoint(CString& rest, char sep = ' ', bool* ok = nullptr);

    static bool StringToReal(const CString& text, double& value);
    static bool StringToReal(const CString& text, float& value);
    static bool StringToInteger(const CString& text, int& value);
    static bool StringToInteger(const CString& text, long& value);
    static bool StringToBoolean(const CString& text, bool& value);

    // Trims blanks, then a pair of double quotes around the whole text (when no other double
    // quote lies between them).
    static void CleanString(CString& text);
    // Reads up to `delim` (consumed, not returned). A field that ends the input, and a trailing
    // delimiter, leave the stream at end of file; the stream fails only when there was nothing
    // left to read, so a loop "while (!in.eof() && !in.fail())" sees every field exactly once.
    static CString ExtractString(std::istream& in, char delim);
    // Keeps the first of each group of equal strings (exact comparison), in order.
    static void RemoveDuplicateStrings(CStringArray& strings);
};

// Compares a name with the narrow form of a string resource (Common::StringLoader): 0 when
// equal, else <0 or >0 as CString::Compare (CompareNoCase when ignoreCase is set).
int CompareStrings(const CString& name, unsigned resourceId, bool ignoreCase);

} // namespace Veltrane
