/*
 * Converts fields to numbers in two steps: the characters are checked against the accepted form,
 * then std::from_chars converts them and must use up the whole text. The result goes through a
 * local variable, so the caller's `value` is unchanged on failure. ParseCoordinate adds its bound
 * on top of ParseReal.
 */
#include "platform/import_export/detail/TextFields.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Veltrane::ImportExport {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal or exponent notation: [sign] digits [. digits] [e [sign] digits], or [sign] . digits ...
bool IsDecimal(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" fail.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == text.size();
}

} // namespace

// A number too large for long long fails in from_chars, before the comparison with `max`; `max`
// itself is accepted.
bool ParseCount(std::string_view text, long long max, long long& value)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    long long result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || result > max) return false;
    value = result;
    return true;
}

bool ParseInteger(std::string_view text, long long& value)
{
    // Only the check leaves out the sign. The conversion below runs on the whole text, so the
    // lowest long long value can still be read.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty()) return false;
    for (char c : digits)
        if (!IsDigit(c)) return false;
    long long result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = result;
    return true;
}

bool ParseReal(std::string_view text, double& value)
{
    // Keeps out "inf" and "nan", which from_chars would accept, and the empty text, for which
    // front() below would be undefined.
    if (!IsDecimal(text)) return false;
    // from_chars takes no leading '+'.
    if (text.front() == '+') text.remove_prefix(1);
    double result = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result)) return false;
    value = result;
    return true;
}

bool ParseCoordinate(std::string_view text, double& value)
{
    double result = 0.0;
    if (!ParseReal(text, result) || std::fabs(result) > kMaxCoordinate) return false;
    value = result;
    return true;
}

// The words are views into `line`. A carriage return separates too, so one left at the line end
// does not stick to the last word.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave `start` at its end, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

} // namespace Veltrane::ImportExport
