#pragma once
// Strict reading of the fields of a structure file, for the format readers: a field converts
// only when the whole of it is the number, and coordinates must be finite and within bounds.
#include <string_view>
#include <vector>

namespace Veltrane::ImportExport {

// The largest coordinate magnitude a reader accepts, in Angstrom.
constexpr double kMaxCoordinate = 1e6;

// A count or serial number: decimal digits only (no sign, no blanks), at most `max`.
bool ParseCount(std::string_view text, long long max, long long& value);
// A whole number: an optional '-' and decimal digits.
bool ParseInteger(std::string_view text, long long& value);
// A real in decimal or exponent notation with an optional sign; finite.
bool ParseReal(std::string_view text, double& value);
// A real as above whose magnitude is at most kMaxCoordinate.
bool ParseCoordinate(std::string_view text, double& value);

// The words of a line, separated by blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);

} // namespace Veltrane::ImportExport
