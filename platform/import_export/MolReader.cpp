// MDL MOL files (V2000 and V3000) and SD files: one molecule per record, records separated by
// "$$$$" lines; the data fields after a record's "M  END" become text properties.
//
// Each record is checked in full before the toolkit sees it (counts against the lines that
// follow, every field strictly, coordinates finite and within bounds, bonds between two
// different atoms of the record), and the toolkit reads a clean copy of what was checked: the
// header, atoms, bonds and the charge, isotope and radical properties. Other property lines
// (groups, aliases) carry nothing the document keeps and are left out.
#include <GraphMol/FileParsers/FileParsers.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <unordered_map>

#include "platform/model/molecules/Element.h"

#include "platform/import_export/detail/TextFields.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"

namespace Veltrane::ImportExport {

namespace {

// `firstLine` is the 1-based line of the whole file at which the record starts, so that messages
// can point into the file rather than into the record.
struct Record {
    std::string text;
    int firstLine = 1;
};

// The records of an SD text; blank records (after the last "$$$$") are dropped.
std::vector<Record> SplitRecords(const std::string& text)
{
    std::vector<Record> records;
    Record current;
    int lineNumber = 0;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        ++lineNumber;
        if (TrimView(line) == "$$$$") {
            records.push_back(std::move(current));
            current = Record();
            current.firstLine = lineNumber + 1;
            continue;
        }
        current.text.append(line.data(), line.size());
        current.text.push_back('\n');
    }
    // The last record needs no "$$$$" after it, so whatever remains is stored as well. If only
    // blank text remains, the loop below removes it; a blank record between two others stays and
    // fails its check.
    records.push_back(std::move(current));
    while (!records.empty() && IsBlank(records.back().text)) records.pop_back();
    return records;
}

// "> <name>" (or ">  <name>", "> 1 <name>") header lines, each followed by value lines up to a
// blank line.
void ReadDataFields(const std::string& record, Molecule& molecule)
{
    // The search takes the first "M  END" in the record. A record without one gets no properties.
    const size_t end = record.find("M  END");
    if (end == std::string::npos) return;
    TextLines lines(std::string_view(record).substr(end));
    std::string_view line;
    lines.Next(line);   // "M  END"
    CString name, value;
    bool inField = false;
    // Ends the field being read and stores it. `name` is left as it was, so `inField` is what
    // keeps a second blank line from storing the field again. A field without value lines is
    // stored with an empty value.
    auto flush = [&] {
        if (inField && !name.IsEmpty()) molecule.SetProperty(name, value);
        inField = false;
        value.Empty();
    };
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && trimmed.front() == '>') {
            flush();
            const size_t open = trimmed.find('<');
            // The search for '>' starts at the '<', so the leading '>' is not taken for the
            // closing one. In "> 1 <LogP>" open is 4 and close is 9, and the four characters from
            // 5 on give "LogP".
            const size_t close = trimmed.find('>', open == std::string_view::npos ? 0 : open);
            // The flush above has already cleared `inField`, so the value lines under a header
            // without a name are skipped.
            if (open == std::string_view::npos || close == std::string_view::npos) continue;
            name = CString(std::string(trimmed.substr(open + 1, close - open - 1)));
            inField = true;
        } else if (trimmed.empty()) {
            flush();
        } else if (inField) {
            // Value lines are joined with a newline between them and none at the end: lines "1"
            // and "2" give "1\n2".
            if (!value.IsEmpty()) value += "\n";
            value += CString(std::string(trimmed));
        }
    }
    flush();
}

// A lone record is reported without its position. With several, the 0-based index is shown counted
// from 1, along with the file line where the record starts.
CString RecordError(size_t index, size_t count, int firstLine, const CString& detail)
{
    CString text;
    if (count == 1)
        text.Format("cannot read the MOL data: %s", detail.GetString());
    else
        text.Format("cannot read record %zu of %zu (from line %d): %s", index + 1, count, firstLine, detail.GetString());
    return text;
}


constexpr long long kMaxSerial = 1LL << 40;

// D and T, the hydrogen isotopes, are accepted before the table lookup, so they do not depend on
// an entry there.
bool IsKnownAtomSymbol(std::string_view symbol)
{
    // Query atoms (A, Q, L, *, R#) describe searches, not structures: they are not read.
    if (symbol == "D" || symbol == "T") return true;
    if (symbol.empty() || symbol.size() > 3) return false;
    // Written as the element table writes it ("Ac", not "AC" or "ac"): the toolkit refuses other
    // spellings mid-parse.
    const Element* element = ElementFactory::GetElementFactory()->FindElement(CString(std::string(symbol)));
    // The lookup alone is not enough, since it may find an element under another spelling. The
    // found symbol must equal the text exactly.
    return element && element->GetSymbol().str() == symbol;
}

// Reads a fixed-width field and trims it. The test on `from` matters because substr throws when
// the start lies beyond the end. A short line gives an empty view, which callers take as a missing
// optional field or fail to parse as a number.
std::string_view Column(std::string_view line, size_t from, size_t width)
{
    return from < line.size() ? TrimView(line.substr(from, width)) : std::string_view();
}

struct RecordLines {
    std::vector<std::string_view> lines;
    int firstLine = 1;
    long FileLine(size_t index) const { return long(firstLine) + long(index); }
};

using AtomPairs = std::set<std::pair<long long, long long>>;

// Each pair of atoms is joined at most once.
bool CheckNewPair(long long index, long long first, long long second, AtomPairs& pairs, CString& detail)
{
    // Ordering the pair makes 1-2 and 2-1 equal. CheckV2000 passes positions and CheckV3000 the
    // file's own atom numbers; either works as long as one set holds one kind.
    if (pairs.emplace(std::min(first, second), std::max(first, second)).second) return true;
    detail.Format("bond %lld joins atoms %lld and %lld, which an earlier bond joins already", index, first, second);
    return false;
}

// Used for V2000 records, where an atom's number is its position from 1 to atomCount. V3000 atoms
// carry their own numbers and are looked up in a map instead.
bool CheckBondAtoms(long long index, long long first, long long second, long long atomCount, CString& detail)
{
    for (long long atom : {first, second}) {
        if (atom >= 1 && atom <= atomCount) continue;
        detail.Format("bond %lld refers to atom %lld, but there are %lld atoms", index, atom, atomCount);
        return false;
    }
    if (first == second) {
        detail.Format("bond %lld joins atom %lld to itself", index, first);
        return false;
    }
    return true;
}

// "M  CHG", "M  ISO", "M  RAD": a count of 1 to 8, then that many pairs of atom and value.
bool CheckPropertyLine(const RecordLines& r, size_t i, long long atomCount, CString& detail)
{
    const std::string_view line = r.lines[i];
    long long count = 0;
    // The count stands in columns 6 to 8, counted from 0. The limit of 8 bounds the loop below,
    // and a count of 0 is refused separately.
    if (!ParseCount(Column(line, 6, 3), 8, count) || count < 1) {
        detail.Format("line %ld: the property line has no count of 1 to 8 entries", r.FileLine(i));
        return false;
    }
    for (long long k = 0; k < count; ++k) {
        long long atom = 0, value = 0;
        // Each entry is 8 columns wide, 4 for the atom and 4 for the value. In "M  CHG  1   3  -1"
        // the first entry has atom 3 at column 9 and value -1 at column 13; a second would start
        // at 17. The one range of -15 to 999 serves all three kinds of line.
        if (!ParseCount(Column(line, size_t(9 + 8 * k), 4), kMaxSerial, atom) ||
            !ParseInteger(Column(line, size_t(13 + 8 * k), 4), value) || atom < 1 || atom > atomCount ||
            value < -15 || value > 999) {
            detail.Format("line %ld: entry %lld of the property line is not an atom of the record and a value", r.FileLine(i),
                          k + 1);
            return false;
        }
    }
    return true;
}

bool CheckV2000(const RecordLines& r, std::string& clean, CString& detail)
{
    // CheckRecord has made sure of at least four lines, so index 3 exists and the subtraction of 4
    // below cannot wrap around.
    const std::string_view counts = r.lines[3];
    long long atoms = 0, bonds = 0;
    // The counts are fixed three-column fields and may touch: "100102" means 100 atoms and 102
    // bonds, so splitting at spaces would misread it.
    if (!ParseCount(Column(counts, 0, 3), 999, atoms) || !ParseCount(Column(counts, 3, 3), 999, bonds)) {
        detail.Format("line %ld: the counts line does not start with the numbers of atoms and bonds", r.FileLine(3));
        return false;
    }
    // Counts are compared with the text before anything is built from them.
    const size_t available = r.lines.size() - 4;
    if (size_t(atoms) > available) {
        detail = "EOF hit while reading atoms";
        return false;
    }
    if (size_t(atoms + bonds) > available) {
        detail = "EOF hit while reading bonds";
        return false;
    }
    char countsText[64];
    // Both counts are at most 999, so each fits its three columns and the line fits the buffer.
    // The other fields of the file's counts line are replaced by fixed values.
    std::snprintf(countsText, sizeof(countsText), "%3lld%3lld  0  0  0  0  0  0  0  0999 V2000\n", atoms, bonds);
    clean.append(countsText);
    for (long long a = 0; a < atoms; ++a) {
        const size_t i = size_t(4 + a);
        const std::string_view line = r.lines[i];
        double value = 0.0;
        // x, y and z are ten columns each, starting at 0, 10 and 20. The value itself is not used:
        // the clean copy takes the text of the line, so no digits are lost.
        for (size_t from : {size_t(0), size_t(10), size_t(20)}) {
            if (!ParseCoordinate(Column(line, from, 10), value)) {
                detail.Format("line %ld: the coordinate \"%s\" is not a finite number within 1e6", r.FileLine(i),
                              std::string(Column(line, from, 10)).c_str());
                return false;
            }
        }
        const std::string_view symbol = Column(line, 31, 3);
        if (!IsKnownAtomSymbol(symbol)) {
            detail.Format("line %ld: unknown atom symbol \"%s\"", r.FileLine(i), std::string(symbol).c_str());
            return false;
        }
        // Mass difference (-3 to 4) and charge code (0 to 7); the later fields (query
        // properties, stereo parity, mapping) carry nothing the document keeps.
        long long field = 0;
        // Both fields may be blank or cut off by a short line, which is accepted. When present,
        // they go into the clean copy as part of the kept text.
        const std::string_view mass = Column(line, 34, 2), charge = Column(line, 36, 3);
        if ((!mass.empty() && (!ParseInteger(mass, field) || field < -3 || field > 4)) ||
            (!charge.empty() && (!ParseInteger(charge, field) || field < 0 || field > 7))) {
            detail.Format("line %ld: the mass difference or charge field is not a whole number in its range", r.FileLine(i));
            return false;
        }
        // Keeps columns 0 to 38, up to the end of the charge field. A shorter line is padded to
        // 34, so that the symbol field is complete: a line ending in "C" at column 31 has 32
        // characters and gets two spaces.
        std::string kept(line.substr(0, std::min<size_t>(line.size(), 39)));
        if (kept.size() < 34) kept.resize(34, ' ');
        clean.append(kept).push_back('\n');
    }
    AtomPairs pairs;
    for (long long b = 0; b < bonds; ++b) {
        // Bond lines follow the four header lines and the atoms directly: with 3 atoms the first
        // bond is at index 7.
        const size_t i = size_t(4 + atoms + b);
        const std::string_view line = r.lines[i];
        long long first = 0, second = 0, type = 0, field = 0;
        if (!ParseCount(Column(line, 0, 3), 999, first) || !ParseCount(Column(line, 3, 3), 999, second) ||
            !ParseCount(Column(line, 6, 3), 99, type)) {
            detail.Format("line %ld: the bond line does not start with two atom numbers and a bond type", r.FileLine(i));
            return false;
        }
        // Types 5 to 8 are query bonds, which describe searches, not structures.
        if (type < 1 || type > 4) {
            detail.Format("line %ld: unknown bond type %lld", r.FileLine(i), type);
            return false;
        }
        // The stereo field (0, 1, 3, 4 or 6); topology and reacting-centre fields are queries.
        const std::string_view stereo = Column(line, 9, 3);
        if (!stereo.empty() && (!ParseInteger(stereo, field) || (field != 0 && field != 1 && field != 3 && field != 4 && field != 6))) {
            detail.Format("line %ld: the bond stereo field \"%s\" is not 0, 1, 3, 4 or 6", r.FileLine(i), std::string(stereo).c_str());
            return false;
        }
        if (!CheckBondAtoms(b + 1, first, second, atoms, detail)) return false;
        if (!CheckNewPair(b + 1, first, second, pairs, detail)) return false;
        // Twelve columns hold the two atoms, the type and the stereo field. Whatever follows is
        // cut off.
        clean.append(line.substr(0, std::min<size_t>(line.size(), 12))).push_back('\n');
    }
    // Stopping at "M  END" keeps the data fields out of this loop, where a value line could look
    // like a property line.
    for (size_t i = size_t(4 + atoms + bonds); i < r.lines.size(); ++i) {
        const std::string_view line = r.lines[i];
        if (TrimView(line) == "M  END") break;
        // The line is compared untrimmed because CheckPropertyLine reads fixed columns, which an
        // indented line would shift.
        if (!StartsWith(line, "M  CHG") && !StartsWith(line, "M  ISO") && !StartsWith(line, "M  RAD")) continue;
        if (!CheckPropertyLine(r, i, atoms, detail)) return false;
        clean.append(TrimView(line)).push_back('\n');
    }
    // Written whether or not the record has this line itself, so the clean copy is always closed.
    clean.append("M  END\n");
    return true;
}

// The V3000 lines ("M  V30 ..."), continuation lines joined, each with its first file line.
struct V30Line {
    std::string text;
    long line = 0;
};

bool CheckV3000(const RecordLines& r, std::string& clean, CString& detail)
{
    std::vector<V30Line> v30;
    bool continued = false;
    for (size_t i = 4; i < r.lines.size(); ++i) {
        const std::string_view line = r.lines[i];
        if (TrimView(line) == "M  END") break;
        if (!StartsWith(line, "M  V30 ")) continue;
        // The prefix "M  V30 " is 7 characters long. A body ending in '-' goes on in the next V30
        // line.
        std::string_view body = TrimView(line.substr(7));
        const bool continues = !body.empty() && body.back() == '-';
        if (continues) body.remove_suffix(1);
        // The parts are joined with nothing between them, so a space before the '-' is what
        // separates words: "1 C 0 -" and "0 0 0" give "1 C 0 0 0 0". `continued` can only be true
        // once a line has been stored, so back() is valid.
        if (continued) v30.back().text.append(body);
        else v30.push_back({std::string(body), r.FileLine(i)});
        continued = continues;
    }
    enum { Outside, Atoms, Bonds, Other } part = Outside;
    // -1 means that no COUNTS line has been seen, which differs from a COUNTS line giving 0 atoms.
    long long atomCount = -1, bondCount = -1;
    // These point into `v30`, which must not grow or be moved from here on.
    std::vector<const V30Line*> atomLines, bondLines;
    int depth = 0;
    for (const V30Line& l : v30) {
        const std::vector<std::string_view> w = SplitWords(l.text);
        if (w.empty()) continue;
        if (w[0] == "BEGIN" && w.size() >= 2) {
            ++depth;
            // BEGIN CTAB leaves `part` as it is, since it only wraps the other blocks. The lines
            // of a block of another kind are skipped until its END.
            if (w[1] == "ATOM") part = Atoms;
            else if (w[1] == "BOND") part = Bonds;
            else if (w[1] != "CTAB") part = Other;
        } else if (w[0] == "END" && w.size() >= 2) {
            --depth;
            part = Outside;
        } else if (w[0] == "COUNTS") {
            if (w.size() < 3 || !ParseCount(w[1], kMaxSerial, atomCount) || !ParseCount(w[2], kMaxSerial, bondCount)) {
                detail.Format("line %ld: the COUNTS line does not give the numbers of atoms and bonds", l.line);
                return false;
            }
        } else if (part == Atoms) {
            atomLines.push_back(&l);
        } else if (part == Bonds) {
            bondLines.push_back(&l);
        }
    }
    if (atomCount < 0) {
        detail = "the V3000 record has no COUNTS line";
        return false;
    }
    // Counts are compared with the text before anything is built from them.
    if ((long long)atomLines.size() != atomCount) {
        detail.Format("the COUNTS line gives %lld atoms, but the atom block has %zu", atomCount, atomLines.size());
        return false;
    }
    if ((long long)bondLines.size() != bondCount) {
        detail.Format("the COUNTS line gives %lld bonds, but the bond block has %zu", bondCount, bondLines.size());
        return false;
    }
    // The first of these lines stands where V2000 has its counts, and its V3000 mark tells the
    // toolkit to take the counts from the COUNTS line instead.
    clean.append("  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n");
    clean.append("M  V30 COUNTS " + std::to_string(atomCount) + " " + std::to_string(bondCount) + " 0 0 0\n");
    clean.append("M  V30 BEGIN ATOM\n");
    std::unordered_map<long long, long long> indexOfId;
    indexOfId.reserve(atomLines.size());
    for (const V30Line* l : atomLines) {
        const std::vector<std::string_view> w = SplitWords(l->text);
        long long id = 0, map = 0;
        double value = 0.0;
        if (w.size() < 6 || !ParseCount(w[0], kMaxSerial, id) || !ParseInteger(w[5], map)) {
            detail.Format("line %ld: an atom line needs a number, type, x, y, z and map number", l->line);
            return false;
        }
        if (!IsKnownAtomSymbol(w[1])) {
            detail.Format("line %ld: unknown atom symbol \"%s\"", l->line, std::string(w[1]).c_str());
            return false;
        }
        for (size_t k = 2; k <= 4; ++k) {
            if (!ParseCoordinate(w[k], value)) {
                detail.Format("line %ld: the coordinate \"%s\" is not a finite number within 1e6", l->line,
                              std::string(w[k]).c_str());
                return false;
            }
        }
        // Atoms are renumbered from 1 in file order: numbers 10 and 20 become 1 and 2, and the
        // bond lines below are translated through this map. The index is taken before emplace,
        // which changes the size.
        const long long index = (long long)indexOfId.size() + 1;
        if (!indexOfId.emplace(id, index).second) {
            detail.Format("line %ld: a second atom with the number %lld", l->line, id);
            return false;
        }
        std::string kept = "M  V30 " + std::to_string(index);
        // Type and coordinates are copied as text, so they keep the file's digits. The map number
        // has been checked but is written as 0.
        for (size_t k = 1; k <= 4; ++k) kept.append(" ").append(w[k]);
        kept.append(" 0");
        for (size_t k = 6; k < w.size(); ++k) {
            // Only charge, mass and radical options are copied; an option with another key is
            // dropped without being checked.
            for (const char* key : {"CHG=", "MASS=", "RAD="}) {
                if (!StartsWith(w[k], key)) continue;
                long long number = 0;
                const std::string_view text = w[k].substr(std::string_view(key).size());
                if (!ParseInteger(text, number) || number < -15 || number > 999) {
                    detail.Format("line %ld: \"%s\" is not a whole number of a fitting size", l->line, std::string(w[k]).c_str());
                    return false;
                }
                kept.append(" ").append(w[k]);
            }
        }
        clean.append(kept).push_back('\n');
    }
    clean.append("M  V30 END ATOM\n");
    // A record without bonds gets no bond block at all, neither the BEGIN nor the END line.
    if (bondCount > 0) clean.append("M  V30 BEGIN BOND\n");
    long long bondIndex = 0;
    AtomPairs pairs;
    for (const V30Line* l : bondLines) {
        const std::vector<std::string_view> w = SplitWords(l->text);
        long long id = 0, type = 0, first = 0, second = 0;
        if (w.size() < 4 || !ParseCount(w[0], kMaxSerial, id) || !ParseCount(w[1], 99, type) ||
            !ParseCount(w[2], kMaxSerial, first) || !ParseCount(w[3], kMaxSerial, second)) {
            detail.Format("line %ld: a bond line needs a number, type and two atom numbers", l->line);
            return false;
        }
        // Accepts 1 to 4, 9 and 10. The last two are the coordination and hydrogen bonds of V3000;
        // 5 to 8 are query bonds.
        if (type < 1 || (type > 4 && type < 9) || type > 10) {
            detail.Format("line %ld: unknown bond type %lld", l->line, type);
            return false;
        }
        const auto a = indexOfId.find(first), b = indexOfId.find(second);
        if (a == indexOfId.end() || b == indexOfId.end()) {
            detail.Format("bond %lld refers to atom %lld, but there are %lld atoms", id,
                          a == indexOfId.end() ? first : second, atomCount);
            return false;
        }
        if (first == second) {
            detail.Format("bond %lld joins atom %lld to itself", id, first);
            return false;
        }
        if (!CheckNewPair(id, first, second, pairs, detail)) return false;
        // Bonds are numbered anew from 1, with the new atom numbers. Options after the second atom
        // are not copied.
        clean.append("M  V30 " + std::to_string(++bondIndex) + " " + std::to_string(type) + " " +
                     std::to_string(a->second) + " " + std::to_string(b->second) + "\n");
    }
    if (bondCount > 0) clean.append("M  V30 END BOND\n");
    clean.append("M  V30 END CTAB\nM  END\n");
    return true;
}

// Checks a record and writes the toolkit's clean copy of it into `clean`.
bool CheckRecord(const Record& record, std::string& clean, CString& detail)
{
    RecordLines r;
    r.firstLine = record.firstLine;
    TextLines lines(record.text);
    std::string_view line;
    while (lines.Next(line)) r.lines.push_back(line);
    if (r.lines.size() < 4) {
        detail = "the record ends before its counts line";
        return false;
    }
    // The clean header is the trimmed name, a program line and an empty comment line; the counts
    // line comes from the function called below. "3D" starts at column 20, where the MOL format
    // has its dimension code.
    clean.clear();
    clean.append(TrimView(r.lines[0])).append("\n  Veltrane          3D\n\n");
    // The version mark may stand anywhere in the counts line. A line without "V3000" is read as
    // V2000, even when it names no version.
    if (r.lines[3].find("V3000") != std::string_view::npos) return CheckV3000(r, clean, detail);
    return CheckV2000(r, clean, detail);
}

std::unique_ptr<RDKit::RWMol> ParseRecord(const Record& record, CString& detail)
{
    std::string clean;
    if (!CheckRecord(record, clean, detail)) return nullptr;
    try {
        ToolkitLogSilencer silence;
        // The toolkit parses strictly but neither sanitizes the molecule nor removes hydrogens.
        // The unique_ptr takes the raw pointer at once, so the molecule is freed on the early
        // failures below.
        std::unique_ptr<RDKit::RWMol> mol(RDKit::MolBlockToMol(clean, false, false, true));
        if (!mol) detail = "no molecule in the record";
        else if (mol->getNumAtoms() == 0) detail = "the record holds no atoms";
        else return mol;
    } catch (const std::exception& e) {
        detail = ToolkitErrorText(e);
    }
    return nullptr;
}

} // namespace

// Records are converted one by one and appended to `out`, so those read before a failure or a
// cancel stay in the list.
bool ReadMolText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    const std::vector<Record> records = SplitRecords(text);
    if (records.empty()) {
        error = "no molecule found";
        return false;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol = ParseRecord(records[i], detail);
        if (!mol) {
            error = RecordError(i, records.size(), records[i].firstLine, detail);
            return false;
        }
        CString fallback = context.title;
        if (records.size() > 1) fallback.AppendFormat(" %zu", i + 1);
        std::unique_ptr<Molecule> molecule = MoleculeFromToolkit(*mol, ToolkitMoleculeName(*mol, fallback));
        // Takes the record's own text, because the clean copy ends at "M  END" and has no data
        // fields.
        ReadDataFields(records[i].text, *molecule);
        out.push_back(std::move(molecule));
        if (context.Progress((long long)(i + 1), (long long)records.size())) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
