/*
 * Scans the bond lines of a MOL record for a bond with an atom number outside the atom count or
 * with the same atom at both ends. CheckMolBondAtoms cuts the record into lines and picks the
 * V2000 or V3000 scan by the fourth one; both scans pass the bonds they can read to CheckBond,
 * which fills `detail`. Text that does not read as a number passes, so false means that a bond was
 * read and found wrong. The lines and words are views into the caller's string and hold only while
 * it lives.
 */
#include "platform/import_export/detail/RecordChecks.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/import_export/detail/TextLines.h"

namespace Veltrane::ImportExport {

namespace {

// Takes the field only when all of it, blanks trimmed, is a number: " 12" gives 12. After "12a"
// the result is false but `value` already holds 12, so callers must not use it after a failure.
bool ToInt(std::string_view text, long& value)
{
    text = TrimView(text);
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A line that ends before `from` gives an empty field, where substr alone could throw.
std::string_view Field(std::string_view line, size_t from, size_t width)
{
    return from < line.size() ? line.substr(from, width) : std::string_view();
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::vector<std::string_view> LinesOf(const std::string& text)
{
    std::vector<std::string_view> lines;
    TextLines reader(text);
    std::string_view line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

bool CheckBond(long index, long first, long second, long atomCount, CString& detail)
{
    for (long atom : {first, second}) {
        if (atom >= 1 && atom <= atomCount) continue;
        detail.Format("bond %ld refers to atom %ld, but there are %ld atoms", index, atom, atomCount);
        return false;
    }
    if (first == second) {
        detail.Format("bond %ld joins atom %ld to itself", index, first);
        return false;
    }
    return true;
}

// Needs at least four lines, which CheckMolBondAtoms makes sure of before the call.
bool CheckV2000Bonds(const std::vector<std::string_view>& lines, CString& detail)
{
    long atoms = 0, bonds = 0;
    if (!ToInt(Field(lines[3], 0, 3), atoms) || !ToInt(Field(lines[3], 3, 3), bonds)) return true;
    for (long k = 0; k < bonds; ++k) {
        // Bond lines follow the counts line and the atom lines: with 3 atoms the first bond is at
        // index 4 + 3 + 0 = 7.
        const size_t at = size_t(4 + atoms + k);
        if (at >= lines.size()) return true;
        long first = 0, second = 0;
        // Cut by column, not by blanks, because three-digit numbers touch: "100101" is atoms 100
        // and 101.
        if (!ToInt(Field(lines[at], 0, 3), first) || !ToInt(Field(lines[at], 3, 3), second)) continue;
        if (!CheckBond(k + 1, first, second, atoms, detail)) return false;
    }
    return true;
}

bool CheckV3000Bonds(const std::vector<std::string_view>& lines, CString& detail)
{
    // -1 stands for no readable COUNTS line so far; bonds are not checked while it lasts.
    long atoms = -1;
    bool inBonds = false, continued = false;
    for (std::string_view line : lines) {
        if (!StartsWith(line, "M  V30 ")) continue;
        const std::string_view body = TrimView(line.substr(7));
        const bool wasContinued = continued;
        // Updated before the skip below, so that a continuation line that itself ends in '-'
        // carries the skip on to the next line.
        continued = !body.empty() && body.back() == '-';
        if (wasContinued) continue;
        const std::vector<std::string_view> words = Words(body);
        if (words.size() >= 2 && words[0] == "COUNTS") {
            if (!ToInt(words[1], atoms)) atoms = -1;
        } else if (words.size() >= 2 && words[0] == "BEGIN" && words[1] == "BOND") {
            inBonds = true;
        } else if (words.size() >= 2 && words[0] == "END" && words[1] == "BOND") {
            inBonds = false;
        } else if (inBonds && atoms >= 0 && words.size() >= 4) {
            // The words are index, type, first and second atom: "7 2 3 4" is bond 7 between atoms
            // 3 and 4.
            long index = 0, first = 0, second = 0;
            if (!ToInt(words[0], index) || !ToInt(words[2], first) || !ToInt(words[3], second)) continue;
            if (!CheckBond(index, first, second, atoms, detail)) return false;
        }
    }
    return true;
}

} // namespace

bool CheckMolBondAtoms(const std::string& record, CString& detail)
{
    const std::vector<std::string_view> lines = LinesOf(record);
    if (lines.size() < 4) return true;
    if (lines[3].find("V3000") != std::string_view::npos) return CheckV3000Bonds(lines, detail);
    return CheckV2000Bonds(lines, detail);
}

} // namespace Veltrane::ImportExport
