/*
 * Cuts words off the front of a command text and turns words into numbers, truth values and
 * points. The scanning is done once, on string views: the CString forms run the view forms through
 * ConsumeFrom and then delete the consumed characters, so both give the same words. Callers loop
 * by passing the same `rest` again. Number conversions share one template that writes the output
 * only after the entire token has been accepted. No state is kept between calls.
 */
#include "platform/utils/StringUtils.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_set>

#include "platform/common/StringLoader.h"

namespace Veltrane {

namespace {

const char kBlanks[] = " \t\r\n\v\f";

// Only null selects the defaults. An empty set stays empty, so then nothing separates words and an
// unquoted text comes back whole.
const char* OrDefault(const char* delimiters) {
    return delimiters != nullptr ? delimiters : StringUtils::kDefaultDelimiters;
}

bool IsIn(char ch, const char* set) { return ch != '\0' && std::string_view(set).find(ch) != std::string_view::npos; }

// Takes the quoted word starting at text[open] (the quote char), leaving in `rest` what follows
// its closing quote and the one delimiter after that.
std::string_view TakeQuoted(std::string_view text, std::size_t open, const char* delimiters, std::string_view& rest) {
    // `text` is a view passed by value, so callers may hand the same variable in as `rest`:
    // assigning `rest` does not disturb it.
    const char quote = text[open];
    const std::size_t close = text.find(quote, open + 1);
    if (close == std::string_view::npos) {
        rest = {};
        return text.substr(open + 1);
    }
    const std::string_view word = text.substr(open + 1, close - open - 1);
    std::size_t next = close + 1;
    // Just one delimiter is dropped. With "," as the set, `"a b",,c` leaves `,c`, while `"a b"c`
    // leaves `c`.
    if (next < text.size() && IsIn(text[next], delimiters))
        ++next;
    rest = text.substr(next);
    return word;
}

// Runs `parse` on a view of `rest` and removes from `rest` what it consumed, in place.
template <class Parser>
CString ConsumeFrom(CString& rest, Parser parse) {
    std::string_view view(rest.str());
    // The word is copied out before `rest` is edited, since the parser's result still points into
    // the buffer that Delete shifts.
    const CString word(std::string(parse(view)));
    // The parser only moves the start of the view, so the difference in length is what it used:
    // for "ab cd" the view left is "cd", and 5 - 2 = 3 characters go.
    const int consumed = rest.GetLength() - int(view.size());
    if (view.empty())
        rest.Empty();
    else if (consumed > 0)
        rest.Delete(0, consumed);
    return word;
}

// The result points into `text`, which must outlive it. The blanks trimmed here include vertical
// tab and form feed, which the default delimiters do not.
std::string_view Trimmed(const CString& text) {
    std::string_view view(text.str());
    const std::size_t first = view.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = view.find_last_not_of(kBlanks);
    return view.substr(first, last - first + 1);
}

// Drops one leading '+' that introduces a number (from_chars accepts only '-').
std::string_view WithoutPlus(std::string_view view) {
    // "+5" becomes "5", but "+", "++5" and "+-5" keep their plus, on which from_chars then fails.
    if (view.size() > 1 && view[0] == '+' && view[1] != '+' && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

template <class Number>
bool ConvertWhole(const CString& text, Number& value) {
    const std::string_view view = WithoutPlus(Trimmed(text));
    if (view.empty())
        return false;
    Number result{};
    const char* last = view.data() + view.size();
    // from_chars stops at the first character it cannot use without calling that an error, so
    // "12abc" and "0x10" are caught by comparing `end` with `last`.
    const auto [end, error] = std::from_chars(view.data(), last, result);
    if (error != std::errc() || end != last)
        return false;
    // from_chars accepts "inf" and "nan" for floating types, so they are turned away here.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(result))
            return false;
    }
    value = result;
    return true;
}

} // namespace

std::string_view StringUtils::Parse(std::string_view& rest, const char* delimiters) {
    const char* delims = OrDefault(delimiters);
    // Leading delimiters are skipped as a run, so empty fields vanish: "a,,b" split at "," gives
    // "a" and leaves ",b", and the next call gives "b".
    const std::size_t start = rest.find_first_not_of(delims);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    if (rest[start] == '"')
        return TakeQuoted(rest, start, delims, rest);
    const std::size_t end = rest.find_first_of(delims, start);
    if (end == std::string_view::npos) {
        const std::string_view word = rest.substr(start);
        rest = {};
        return word;
    }
    const std::string_view word = rest.substr(start, end - start);
    rest = rest.substr(end + 1);
    return word;
}

CString StringUtils::Parse(CString& rest, const char* delimiters) {
    return ConsumeFrom(rest, [delimiters](std::string_view& view) { return Parse(view, delimiters); });
}

bool StringUtils::Parse(CString& rest, CString& token, const char* delimiters) {
    // Tested beforehand because an empty word alone is ambiguous: a quoted empty word `""` returns
    // true with an empty token, used-up text returns false.
    if (rest.str().find_first_not_of(OrDefault(delimiters)) == std::string::npos) {
        rest.Empty();
        token.Empty();
        return false;
    }
    token = Parse(rest, delimiters);
    return true;
}

CString StringUtils::Peek(const CString& rest, const char* delimiters) {
    std::string_view view(rest.str());
    return CString(std::string(Parse(view, delimiters)));
}

std::string_view StringUtils::ParseQuotedString(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(kDefaultDelimiters);
    if (start != std::string_view::npos && (rest[start] == '"' || rest[start] == '\''))
        return TakeQuoted(rest, start, kDefaultDelimiters, rest);
    return Parse(rest);
}

CString StringUtils::ParseQuotedString(CString& rest) {
    return ConsumeFrom(rest, [](std::string_view& view) { return ParseQuotedString(view); });
}

Geometry::Point3d StringUtils::ParsePoint(CString& rest, char sep, bool* ok) {
    std::string delimiters(kDefaultDelimiters);
    if (sep != '\0')
        delimiters += sep;
    // Parsing works on a copy that replaces `rest` only after the third number, so "1,2,x"
    // consumes nothing. With ',' as separator, "1, 2,3 end" gives 1, 2, 3 and leaves "end".
    CString remaining(rest);
    double xyz[3];
    for (double& component : xyz) {
        if (!StringToReal(Parse(remaining, delimiters.c_str()), component)) {
            if (ok != nullptr)
                *ok = false;
            return Geometry::Point3d();
        }
    }
    rest = remaining;
    if (ok != nullptr)
        *ok = true;
    return Geometry::Point3d(xyz[0], xyz[1], xyz[2]);
}

bool StringUtils::StringToReal(const CString& text, double& value) { return ConvertWhole(text, value); }
bool StringUtils::StringToReal(const CString& text, float& value) { return ConvertWhole(text, value); }
bool StringUtils::StringToInteger(const CString& text, int& value) { return ConvertWhole(text, value); }
bool StringUtils::StringToInteger(const CString& text, long& value) { return ConvertWhole(text, value); }

bool StringUtils::StringToBoolean(const CString& text, bool& value) {
    const CString word(std::string(Trimmed(text)));
    if (word.CompareNoCase("true") == 0) {
        value = true;
        return true;
    }
    if (word.CompareNoCase("false") == 0) {
        value = false;
        return true;
    }
    return false;
}

void StringUtils::CleanString(CString& text) {
    text.Trim();
    const int length = text.GetLength();
    // The length test stops a lone quote from serving as both ends. The search from index 1 must
    // hit the last character first: `"a" "b"` finds index 2 and stays as it is.
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"' && text.Find('"', 1) == length - 1)
        text = text.Mid(1, length - 2);
}

CString StringUtils::ExtractString(std::istream& in, char delim) {
    std::string field;
    std::getline(in, field, delim);
    // peek is skipped at end of file, where it would set the fail bit and make a valid last field
    // look like a failed read.
    if (in.good())
        in.peek();  // reaches end of file when the delimiter was the last character
    return CString(field);
}

void StringUtils::RemoveDuplicateStrings(CStringArray& strings) {
    std::unordered_set<std::string> seen;
    CStringArray unique;
    for (const CString& text : strings) {
        // insert reports false in `second` for a text seen before, so "b", "a", "b" becomes "b",
        // "a".
        if (seen.insert(text.str()).second)
            unique.Add(text);
    }
    strings.Copy(unique);
}

int CompareStrings(const CString& name, unsigned resourceId, bool ignoreCase) {
    const CString resource(Common::ToSString(Common::StringLoader::Instance().GetString(resourceId)));
    return ignoreCase ? name.CompareNoCase(resource) : name.Compare(resource);
}

} // namespace Veltrane
