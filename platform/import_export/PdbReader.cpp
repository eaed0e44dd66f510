// PDB files, parsed by gemmi. Each model becomes one Molecule. Its ATOM residues are grouped
// by chain id into an AminoAcidChain (when the chain holds amino acids), a NucleicAcidChain
// (nucleotides) or a plain Chain, each residue an AminoAcid, NucleicAcid or Residue labelled
// with its name and carrying its number and insertion code. HETATM residues (ligands, ions,
// water) are Residues directly under the molecule; their atoms carry the property "__HET__"
// and are members of the molecule's "Hetatm" group. Bonds come from CONECT records, from
// distances and covalent radii, and from the Kekule structures of the standard residues
// (PdbBonds.h). HELIX, SHEET and TURN records give the amino acids in their ranges the
// secondary-structure property; CRYST1 gives the molecule its cell (PdbReader.h).
//
// Before gemmi sees the text, one strict pass over its lines refuses what gemmi would read
// wrongly or silently cut short: NUL bytes, ATOM and HETATM records without three finite
// coordinates within 1e6 A or with a serial or residue number that is not a number, MODEL
// inside an open model, models of different sizes, and CONECT records naming atoms that do
// not exist. Blank lines are skipped; a model open at the end of the text (or at END) is
// closed there; ENDMDL without MODEL closes the atoms above it as a model.
#include "platform/import_export/PdbReader.h"
#include "platform/import_export/detail/StructureReaders.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <gemmi/pdb.hpp>

#include "platform/import_export/detail/PdbBonds.h"
#include "platform/import_export/detail/TextFields.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/SecondaryStructure.h"

namespace Veltrane::ImportExport {

namespace {

enum class ResidueKind { Other, AminoAcid, Nucleotide };

ResidueKind KindOfResidue(const std::string& name)
{
    static const std::unordered_set<std::string> aminoAcids = {
        "ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE", "LEU", "LYS", "MET", "PHE",
        "PRO", "SER", "THR", "TRP", "TYR", "VAL", "ASX", "GLX", "SEC", "PYL", "MSE", "HID", "HIE", "HIP",
        "HSD", "HSE", "HSP", "CYX", "ASH", "GLH", "LYN", "UNK"};
    static const std::unordered_set<std::string> nucleotides = {
        "A", "C", "G", "U", "T", "I", "DA", "DC", "DG", "DT", "DU", "DI", "RA", "RC", "RG", "RU", "ADE", "CYT",
        "GUA", "THY", "URA"};
    if (aminoAcids.count(name)) return ResidueKind::AminoAcid;
    if (nucleotides.count(name)) return ResidueKind::Nucleotide;
    return ResidueKind::Other;
}

// ---- The strict pass over the lines ----

// The record name test gemmi applies: the first four characters, ignoring case, a blank and
// the end of the line alike.
int RecordId(std::string_view line)
{
    int id = 0;
    for (size_t i = 0; i < 4; ++i) id = id << 8 | (i < line.size() ? int(static_cast<unsigned char>(line[i])) : 0);
    return id & ~0x20202020;
}
constexpr int Id4(const char* s) { return (s[0] << 24 | s[1] << 16 | s[2] << 8 | s[3]) & ~0x20202020; }
bool IsRecord(std::string_view line, const char* name) { return RecordId(line) == Id4(name); }
// Three-letter records ("END", "TER"): the fourth character is a blank, a control or none.
bool IsRecord3(std::string_view line, const char* name) { return (RecordId(line) & ~0xf) == Id4(name); }

enum class Coordinate { Good, NotNumber, NotFinite, TooLarge };

// A coordinate field: a decimal number (sign, digits, point, exponent) within the limit. Plain
// numbers, by far the most common, are judged without converting them.
Coordinate CheckCoordinate(std::string_view field)
{
    std::string_view text = TrimView(field);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    size_t integerDigits = 0, fractionDigits = 0, at = 0;
    uint64_t integer = 0;
    bool nonzeroFraction = false;
    while (at < digits.size() && digits[at] >= '0' && digits[at] <= '9')
        integer = integer * 10 + uint64_t(digits[at++] - '0'), ++integerDigits;
    if (at < digits.size() && digits[at] == '.')
        for (++at; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at, ++fractionDigits)
            nonzeroFraction |= digits[at] != '0';
    if (integerDigits + fractionDigits == 0) {
        std::string lower(digits);
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return lower == "nan" || lower == "inf" || lower == "infinity" ? Coordinate::NotFinite : Coordinate::NotNumber;
    }
    if (at == digits.size()) {
        const uint64_t limit = uint64_t(kMaxCoordinate);
        return integer > limit || (integer == limit && nonzeroFraction) ? Coordinate::TooLarge : Coordinate::Good;
    }
    if (digits[at] != 'e' && digits[at] != 'E') return Coordinate::NotNumber;
    // With an exponent: convert it.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ptr != text.data() + text.size()) return Coordinate::NotNumber;
    if (result.ec == std::errc::result_out_of_range)   // too large, or too small to matter
        return digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos ? Coordinate::Good
                                                                                                          : Coordinate::TooLarge;
    if (result.ec != std::errc()) return Coordinate::NotNumber;
    return std::abs(value) > kMaxCoordinate ? Coordinate::TooLarge : Coordinate::Good;
}

// An integer field: blank (0), a decimal number, or a hybrid-36 number (as gemmi reads it,
// `offset` for the first one beginning with a letter). False for anything else.
bool ParseSerialField(std::string_view field, long hybridOffset, long& value)
{
    const std::string_view text = TrimView(field);
    value = 0;
    if (text.empty()) return true;
    if (std::isalpha(static_cast<unsigned char>(field.front()))) {
        if (field.find(' ') != std::string_view::npos) return false;
        long n = 0;
        for (char c : field) {
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
            n = n * 36 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
        }
        value = n - hybridOffset;
        return true;
    }
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string_view Columns(std::string_view line, size_t from, size_t width)
{
    return from < line.size() ? line.substr(from, width) : std::string_view();
}

struct StructureRange {
    std::string chain;
    int first = 0, last = 0;
    const char* kind = "";
};

bool ColumnInt(std::string_view line, size_t from, size_t width, int& value)
{
    if (from >= line.size()) return false;
    const std::string_view field = TrimView(line.substr(from, width));
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return !field.empty() && result.ec == std::errc();
}

std::string ColumnChar(std::string_view line, size_t at)
{
    return at < line.size() ? std::string(TrimView(line.substr(at, 1))) : std::string();
}

// The residue range of a TURN record (columns as the PDB format fixes them); gemmi reads the
// HELIX and SHEET records (GemmiStructureRanges) but not this older one.
bool ReadStructureRange(std::string_view line, StructureRange& range)
{
    if (StartsWith(line, "TURN  ")) {
        range.kind = "Turn";
        range.chain = ColumnChar(line, 19);
        return ColumnInt(line, 20, 4, range.first) && ColumnInt(line, 31, 4, range.last);
    }
    return false;
}

struct ConectEntry {
    long from, to;   // serials
    long line;
};

// What the pass gathers besides its checks.
struct PdbScan {
    std::vector<ConectEntry> conect;
    std::vector<StructureRange> ranges;
    CString idCode;   // of the HEADER record (columns 63-66)
};

constexpr long kSerialHybridOffset = 16796160 - 100000;   // "A0000" is 100000
constexpr long kResidueHybridOffset = 466560 - 10000;     // "A000" is 10000

bool CheckAtomRecord(std::string_view line, long lineNumber, CString& detail)
{
    if (line.size() < 54) {
        const std::string record(TrimView(line.substr(0, std::min<size_t>(6, line.size()))));
        detail.Format("line %ld: the %s record ends before its coordinates", lineNumber, record.c_str());
        return false;
    }
    long number = 0;
    if (!ParseSerialField(line.substr(6, 5), kSerialHybridOffset, number)) {
        detail.Format("line %ld: the atom serial number is not a number", lineNumber);
        return false;
    }
    if (!ParseSerialField(line.substr(22, 4), kResidueHybridOffset, number)) {
        detail.Format("line %ld: the residue number is not a number", lineNumber);
        return false;
    }
    for (int c = 0; c < 3; ++c) {
        const char* problem = nullptr;
        switch (CheckCoordinate(line.substr(30 + 8 * size_t(c), 8))) {
        case Coordinate::Good: break;
        case Coordinate::NotNumber: problem = "the coordinates are not numbers"; break;
        case Coordinate::NotFinite: problem = "the coordinates are not finite"; break;
        case Coordinate::TooLarge: problem = "a coordinate lies beyond 1000000 A"; break;
        }
        if (problem) {
            detail.Format("line %ld: %s", lineNumber, problem);
            return false;
        }
    }
    return true;
}

bool ReadConect(std::string_view line, long lineNumber, std::vector<ConectEntry>& out, CString& detail)
{
    long from = 0;
    const std::string_view first = Columns(line, 6, 5);
    if (IsBlank(first) || !ParseSerialField(first, kSerialHybridOffset, from)) {
        detail.Format("line %ld: the CONECT record does not begin with an atom serial number", lineNumber);
        return false;
    }
    for (size_t at = 11; at < 31; at += 5) {
        const std::string_view field = Columns(line, at, 5);
        if (IsBlank(field)) continue;
        long to = 0;
        if (!ParseSerialField(field, kSerialHybridOffset, to)) {
            detail.Format("line %ld: the CONECT record lists an atom serial that is not a number", lineNumber);
            return false;
        }
        out.push_back({from, to, lineNumber});
    }
    return true;
}

bool ScanPdbText(const std::string& text, PdbScan& scan, CString& detail)
{
    TextLines lines(text);
    std::string_view line;
    long lineNumber = 0, model = 0, firstModelAtoms = -1, pendingAtoms = 0;
    bool explicitModel = false;
    auto closeModel = [&]() {
        ++model;
        if (firstModelAtoms < 0) firstModelAtoms = pendingAtoms;
        if (pendingAtoms != firstModelAtoms) {
            detail.Format("model %ld has %ld atoms, but the first model has %ld", model, pendingAtoms, firstModelAtoms);
            return false;
        }
        pendingAtoms = 0;
        explicitModel = false;
        return true;
    };
    const bool hasNul = text.find('\0') != std::string::npos;
    while (lines.Next(line)) {
        ++lineNumber;
        if (hasNul && line.find('\0') != std::string_view::npos) {
            detail.Format("line %ld holds a NUL byte", lineNumber);
            return false;
        }
        if (IsRecord(line, "ATOM") || IsRecord(line, "HETATM")) {
            if (!CheckAtomRecord(line, lineNumber, detail)) return false;
            ++pendingAtoms;
        } else if (IsRecord(line, "MODEL")) {
            if (explicitModel || pendingAtoms > 0) {
                detail.Format("line %ld: MODEL before the model above it ends with ENDMDL", lineNumber);
                return false;
            }
            explicitModel = true;
        } else if (IsRecord(line, "ENDMDL")) {
            if ((explicitModel || pendingAtoms > 0) && !closeModel()) return false;
            explicitModel = false;
        } else if (IsRecord(line, "CONECT")) {
            if (!ReadConect(line, lineNumber, scan.conect, detail)) return false;
        } else if (IsRecord3(line, "END")) {
            break;   // gemmi reads nothing after END either
        } else if (IsRecord(line, "HEADER")) {
            if (scan.idCode.IsEmpty() && line.size() > 62) scan.idCode = CString(std::string(TrimView(line.substr(62, 4))));
        } else {
            StructureRange range;
            if (ReadStructureRange(line, range)) scan.ranges.push_back(std::move(range));
        }
    }
    if ((explicitModel || pendingAtoms > 0) && !closeModel()) return false;
    if (firstModelAtoms <= 0) {
        detail = "no ATOM or HETATM records found";
        return false;
    }
    return true;
}

// ---- Building the document ----

// One chain id of a model: its chain object, what its residues are, and its amino acids in
// tree order (with their numbers and backbones, for the secondary structure).
struct ChainEntry {
    Chain* chain = nullptr;
    bool hasAminoAcids = false;
    bool hasNucleotides = false;
    std::vector<AminoAcid*> aminoAcids;
    std::vector<int> numbers;
    std::vector<BackboneResidue> backbone;
};

Chain* MakeChain(const ChainEntry& entry, const std::string& id, Molecule* molecule)
{
    Chain* chain = nullptr;
    if (entry.hasAminoAcids)
        chain = new AminoAcidChain(molecule);
    else if (entry.hasNucleotides)
        chain = new NucleicAcidChain(molecule);
    else
        chain = new Chain(molecule);
    chain->SetLabel(CString(id));
    return chain;
}

Residue* MakeResidue(const gemmi::Residue& source, ResidueKind kind, TreeNode* parent, bool aminoAcidChain)
{
    Residue* residue = nullptr;
    if (kind == ResidueKind::AminoAcid && aminoAcidChain)
        residue = new AminoAcid(parent);
    else if (kind == ResidueKind::Nucleotide && parent->IsA(ClassTypes::NucleicAcidChain))
        residue = new NucleicAcid(parent);
    else
        residue = new Residue(parent);
    const int number = source.seqid.num.has_value() ? *source.seqid.num : 0;
    residue->SetLabel(CString(source.name));
    residue->SetResidueNumber(number);
    residue->SetInsertionCode(source.seqid.icode == '\0' ? ' ' : source.seqid.icode);
    residue->SetID(number);
    return residue;
}

bool IsHetero(const gemmi::Residue& residue) { return residue.het_flag == 'H'; }

// The backbone of an amino acid: the first atoms named N, CA, C and O; proline by the first
// three letters of its name.
BackboneResidue BackboneOf(const gemmi::Residue& source)
{
    BackboneResidue residue;
    int found = 0;
    for (const gemmi::Atom& a : source.atoms) {
        const Geometry::Point3d xyz(a.pos.x, a.pos.y, a.pos.z);
        const std::string& name = a.name;
        if (name == "N" && !(found & 1)) residue.n = xyz, found |= 1;
        else if (name == "CA" && !(found & 2)) residue.ca = xyz, found |= 2;
        else if (name == "C" && !(found & 4)) residue.c = xyz, found |= 4;
        else if (name == "O" && !(found & 8)) residue.o = xyz, found |= 8;
    }
    residue.complete = found == 15;
    char prefix[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 3 && i < source.name.size(); ++i)
        prefix[i] = char(std::toupper(static_cast<unsigned char>(source.name[i])));
    residue.proline = std::string_view(prefix) == "PRO";
    return residue;
}

// The helices and strands gemmi read from the HELIX and SHEET records, before the turns.
void GemmiStructureRanges(const gemmi::Structure& st, std::vector<StructureRange>& ranges)
{
    std::vector<StructureRange> read;
    auto add = [&read](const gemmi::AtomAddress& start, const gemmi::AtomAddress& end, const char* kind) {
        if (!start.res_id.seqid.num.has_value() || !end.res_id.seqid.num.has_value()) return;
        StructureRange range;
        range.kind = kind;
        range.chain = start.chain_name;
        range.first = *start.res_id.seqid.num;
        range.last = *end.res_id.seqid.num;
        read.push_back(std::move(range));
    };
    for (const gemmi::Helix& helix : st.helices) add(helix.start, helix.end, "Helix");
    for (const gemmi::Sheet& sheet : st.sheets)
        for (const gemmi::Sheet::Strand& strand : sheet.strands) add(strand.start, strand.end, "Sheet");
    ranges.insert(ranges.begin(), read.begin(), read.end());
}

const CString& SecondaryStructureName()
{
    static const CString name(kSecondaryStructureProperty);
    return name;
}

// Gives the amino acids in the ranges their secondary structure, each range found by a
// binary search among the amino acids of its chain sorted by number.
void MarkSecondaryStructure(std::unordered_map<std::string, ChainEntry>& chains, const std::vector<StructureRange>& ranges)
{
    if (ranges.empty()) return;
    std::unordered_map<std::string, std::vector<std::pair<int, AminoAcid*>>> byChain;
    for (auto& [id, entry] : chains) {
        if (entry.aminoAcids.empty()) continue;
        auto& members = byChain[id];
        members.reserve(entry.aminoAcids.size());
        for (size_t i = 0; i < entry.aminoAcids.size(); ++i) members.emplace_back(entry.numbers[i], entry.aminoAcids[i]);
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const StructureRange& range : ranges) {
        const auto found = byChain.find(range.chain);
        if (found == byChain.end()) continue;
        auto& members = found->second;
        auto it = std::lower_bound(members.begin(), members.end(), range.first,
                                   [](const auto& entry, int n) { return entry.first < n; });
        const CString kind(range.kind);
        for (; it != members.end() && it->first <= range.last; ++it) it->second->SetProperty(SecondaryStructureName(), kind);
    }
}

// The structure assigned from the backbones of the amino-acid chains, in chain order (the
// chains joined by a break), as AssignSecondaryStructure on the molecule gives it.
void AssignFromBackbone(const std::vector<ChainEntry*>& chainOrder)
{
    std::vector<BackboneResidue> backbone;
    std::vector<AminoAcid*> aminoAcids;
    for (const ChainEntry* entry : chainOrder) {
        if (entry->aminoAcids.empty()) continue;
        if (!backbone.empty()) {
            backbone.push_back(BackboneResidue());
            aminoAcids.push_back(nullptr);
        }
        backbone.insert(backbone.end(), entry->backbone.begin(), entry->backbone.end());
        aminoAcids.insert(aminoAcids.end(), entry->aminoAcids.begin(), entry->aminoAcids.end());
    }
    if (aminoAcids.empty()) return;
    const std::vector<SecondaryStructureType> types = AssignSecondaryStructure(backbone);
    const CString names[] = {GetSecondaryStructureName(SecondaryStructureType::Helix),
                             GetSecondaryStructureName(SecondaryStructureType::Sheet),
                             GetSecondaryStructureName(SecondaryStructureType::Turn)};
    for (size_t k = 0; k < aminoAcids.size(); ++k) {
        if (!aminoAcids[k] || types[k] == SecondaryStructureType::Coil) continue;   // a new residue has none to remove
        const CString& name = types[k] == SecondaryStructureType::Helix ? names[0]
                              : types[k] == SecondaryStructureType::Sheet ? names[1]
                                                                           : names[2];
        aminoAcids[k]->SetProperty(SecondaryStructureName(), name);
    }
}

// The CONECT bonds of a model by atom index; false with `detail` when one names a serial
// that no atom of the model has.
bool ConectBonds(const std::vector<ConectEntry>& entries, const std::vector<const gemmi::Atom*>& atoms,
                 std::vector<PdbConectBond>& out, CString& detail)
{
    if (entries.empty()) return true;
    std::unordered_map<long, uint32_t> bySerial;
    bySerial.reserve(atoms.size());
    for (uint32_t i = 0; i < uint32_t(atoms.size()); ++i) bySerial.emplace(long(atoms[i]->serial), i);
    std::unordered_map<uint64_t, size_t> slot;   // ordered pair (from, to) -> out index
    std::unordered_map<uint64_t, int> directed;  // times a pair is listed from one end
    for (const ConectEntry& e : entries) {
        const auto a = bySerial.find(e.from), b = bySerial.find(e.to);
        if (a == bySerial.end() || b == bySerial.end()) {
            detail.Format("line %ld: the CONECT record names atom %ld, which no ATOM or HETATM record has", e.line,
                          a == bySerial.end() ? e.from : e.to);
            return false;
        }
        if (a->second == b->second) continue;
        const int count = ++directed[uint64_t(a->second) << 32 | b->second];
        const uint64_t key = uint64_t(std::min(a->second, b->second)) << 32 | std::max(a->second, b->second);
        const auto [it, added] = slot.emplace(key, out.size());
        if (added)
            out.push_back({std::min(a->second, b->second), std::max(a->second, b->second), count});
        else
            out[it->second].count = std::max(out[it->second].count, count);
    }
    return true;
}

// Builds one model as a molecule under `into` (none: outside any tree). Built in place, every
// node is registered with the document as it is made, and the molecule is linked while it is
// empty; a failure destroys it, which takes it out again.
bool BuildModel(const gemmi::Model& model, const PdbScan& scan, const CString& label, TreeNode* into,
                std::unique_ptr<Molecule>& out, CString& detail)
{
    // What each chain id holds, and the kind of each residue, in file order.
    std::unordered_map<std::string, ChainEntry> chains;
    std::vector<ChainEntry*> entryOf;   // per gemmi chain: its entry (null when it has no ATOM residues)
    std::vector<ResidueKind> kinds;
    size_t atomCount = 0, residueCount = 0;
    for (const gemmi::Chain& chain : model.chains) residueCount += chain.residues.size();
    kinds.reserve(residueCount);
    entryOf.reserve(model.chains.size());
    for (const gemmi::Chain& chain : model.chains) {
        ChainEntry* entry = nullptr;
        for (const gemmi::Residue& residue : chain.residues) {
            atomCount += residue.atoms.size();
            const ResidueKind kind = KindOfResidue(residue.name);
            kinds.push_back(kind);
            if (IsHetero(residue)) continue;
            if (!entry) entry = &chains[chain.name];
            entry->hasAminoAcids |= kind == ResidueKind::AminoAcid;
            entry->hasNucleotides |= kind == ResidueKind::Nucleotide;
        }
        entryOf.push_back(entry);
    }
    std::vector<const gemmi::Atom*> sourceAtoms;
    std::vector<PdbBondAtom> bondAtoms;
    std::vector<Geometry::Point3d> positions;
    std::vector<PdbBondResidue> bondResidues;
    std::vector<Atom3d*> atoms;
    std::vector<TreeNode*> residueNodes, residueParents;
    residueNodes.reserve(residueCount);
    residueParents.reserve(residueCount);
    const bool conectRecords = !scan.conect.empty();   // the source atoms are kept only for those
    if (conectRecords) sourceAtoms.reserve(atomCount);
    bondAtoms.reserve(atomCount);
    positions.reserve(atomCount);
    bondResidues.reserve(residueCount);
    atoms.reserve(atomCount);

    auto molecule = std::make_unique<Molecule>(into);
    molecule->SetLabel(label);
    OrdCollection heteroAtoms;
    std::vector<ChainEntry*> chainOrder;
    static const CString heteroProperty("__HET__");
    size_t residueIndex = 0;
    for (size_t c = 0; c < model.chains.size(); ++c) {
        const gemmi::Chain& chain = model.chains[c];
        ChainEntry* entry = entryOf[c];
        for (const gemmi::Residue& source : chain.residues) {
            const bool hetero = IsHetero(source);
            const ResidueKind kind = kinds[residueIndex];
            TreeNode* parent = molecule.get();
            if (!hetero) {
                if (!entry->chain) {
                    entry->chain = MakeChain(*entry, chain.name, molecule.get());
                    chainOrder.push_back(entry);
                }
                parent = entry->chain;
            }
            Residue* residue = MakeResidue(source, kind, parent, !hetero && entry->hasAminoAcids);
            residue->ReserveChildren(2 * source.atoms.size());   // its atoms and about as many bonds
            residueNodes.push_back(residue);
            residueParents.push_back(parent);
            if (!hetero && kind == ResidueKind::AminoAcid && entry->hasAminoAcids) {
                entry->aminoAcids.push_back(static_cast<AminoAcid*>(residue));
                entry->numbers.push_back(residue->GetResidueNumber());
                if (scan.ranges.empty()) entry->backbone.push_back(BackboneOf(source));
            }
            bondResidues.push_back({source.name, hetero});
            for (const gemmi::Atom& a : source.atoms) {
                if (!std::isfinite(a.pos.x) || !std::isfinite(a.pos.y) || !std::isfinite(a.pos.z)) {
                    detail.Format("atom %d has coordinates that are not finite", a.serial);
                    return false;
                }
                const Geometry::Point3d xyz(a.pos.x, a.pos.y, a.pos.z);
                const int z = a.element.atomic_number();
                auto* atom = new Atom3d(residue, z);
                atom->SetLabel(CString(a.name));
                atom->SetID(a.serial);
                atom->SetFormalCharge(a.charge);
                atom->SetXYZ(xyz);
                if (hetero) {
                    atom->SetProperty(heteroProperty, true);
                    heteroAtoms.Add(atom);
                }
                atoms.push_back(atom);
                if (conectRecords) sourceAtoms.push_back(&a);
                bondAtoms.push_back({z, int(residueIndex), a.altloc, std::string_view(a.name)});
                positions.push_back(xyz);
            }
            ++residueIndex;
        }
    }

    std::vector<PdbConectBond> conect;
    if (!ConectBonds(scan.conect, sourceAtoms, conect, detail)) return false;
    // Each pair comes once, so bonds are made directly under the nearest container of both ends,
    // found from the residue of each atom without reading the atoms. The bonds come in no atom
    // order: the atoms a bond will join are fetched a few bonds ahead.
    const std::vector<PdbBond> bonds = PerceivePdbBonds(positions, bondAtoms, bondResidues, conect);
    std::vector<TreeNode*> bondParents(bonds.size());
    for (size_t k = 0; k < bonds.size(); ++k) {
        const size_t r = size_t(bondAtoms[bonds[k].first].residue), q = size_t(bondAtoms[bonds[k].second].residue);
        bondParents[k] = r == q ? residueNodes[r] : residueParents[r] == residueParents[q] ? residueParents[r] : molecule.get();
    }
    // Every bond list made once at its final size.
    {
        std::vector<uint32_t> perAtom(atoms.size(), 0);
        for (const PdbBond& b : bonds) {
            ++perAtom[b.first];
            ++perAtom[b.second];
        }
        for (size_t i = 0; i < atoms.size(); ++i)
            if (perAtom[i]) atoms[i]->ReserveBonds(perAtom[i]);
    }
    // Two stages: the nodes first, then (once they are in) the bond lists and child lists they hold.
    constexpr size_t kAhead = 8, kListsAhead = 4;
    for (size_t k = 0; k < bonds.size(); ++k) {
        if (k + kAhead < bonds.size()) {
            const PdbBond& later = bonds[k + kAhead];
            __builtin_prefetch(atoms[later.first], 1);
            __builtin_prefetch(&atoms[later.first]->GetBonds(), 1);
            __builtin_prefetch(atoms[later.second], 1);
            __builtin_prefetch(&atoms[later.second]->GetBonds(), 1);
            __builtin_prefetch(&bondParents[k + kAhead]->GetChildren(), 1);
        }
        if (k + kListsAhead < bonds.size()) {
            const PdbBond& later = bonds[k + kListsAhead];
            const ChildList& children = bondParents[k + kListsAhead]->GetChildren();
            __builtin_prefetch(atoms[later.first]->GetBonds().data(), 1);
            __builtin_prefetch(atoms[later.second]->GetBonds().data(), 1);
            __builtin_prefetch(children.data() + children.size(), 1);
        }
        const PdbBond& bond = bonds[k];
        new Bond(bondParents[k], atoms[bond.first], atoms[bond.second], bond.type);
    }
    if (heteroAtoms.GetSize() > 0) {
        auto* group = new NamedCollection(molecule.get(), "Hetatm");
        group->Add(heteroAtoms);
    }
    // Without HELIX, SHEET or TURN records the structure is assigned from the backbone.
    if (scan.ranges.empty()) AssignFromBackbone(chainOrder);
    else MarkSecondaryStructure(chains, scan.ranges);
    out = std::move(molecule);
    return true;
}

// The crystal cell of CRYST1, when the record gives a real one (PDB files without a crystal
// write a cell of 1 A and P 1).
void KeepCell(const gemmi::Structure& st, Molecule& molecule)
{
    const gemmi::UnitCell& cell = st.cell;
    const double values[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(values[i]) || values[i] <= 0.0 || (i >= 3 && values[i] >= 180.0)) return;
    if (cell.a == 1.0 && cell.b == 1.0 && cell.c == 1.0) return;
    for (int i = 0; i < 6; ++i) molecule.SetProperty(kPdbCellProperties[i], values[i]);
    if (!st.spacegroup_hm.empty()) molecule.SetProperty(kPdbSpaceGroupProperty, CString(st.spacegroup_hm));
}

} // namespace

bool ReadPdbText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    auto fail = [&error](const CString& detail) {
        error.Format("cannot read the PDB data: %s", detail.GetString());
        return false;
    };
    CString detail;
    PdbScan scan;
    if (!ScanPdbText(text, scan, detail)) return fail(detail);
    gemmi::Structure st;
    try {
        st = gemmi::read_pdb_from_memory(text.data(), text.size(), "pdb");
    } catch (const std::exception& e) {
        CString what(e.what());
        what.Trim();
        return fail(what.IsEmpty() ? CString("gemmi could not read the data") : what);
    }
    GemmiStructureRanges(st, scan.ranges);
    CString name = scan.idCode;
    if (name.IsEmpty()) name = context.title;
    MoleculeList models;
    const size_t count = st.models.size();
    for (size_t index = 0; index < count; ++index) {
        CString label = name;
        if (count > 1) label.AppendFormat(" model %zu", index + 1);
        std::unique_ptr<Molecule> molecule;
        if (!BuildModel(st.models[index], scan, label, context.into, molecule, detail)) return fail(detail);
        KeepCell(st, *molecule);
        models.push_back(std::move(molecule));
        if (context.Progress((long long)(index + 1), (long long)count)) {
            error = "the import was cancelled";
            return false;
        }
    }
    for (auto& model : models) out.push_back(std::move(model));
    return true;
}

int ReadPdbWithGemmiOnly(const std::string& text)
{
    try {
        const gemmi::Structure st = gemmi::read_pdb_from_memory(text.data(), text.size(), "pdb");
        size_t atoms = 0;
        for (const gemmi::Model& model : st.models)
            for (const gemmi::Chain& chain : model.chains)
                for (const gemmi::Residue& residue : chain.residues) atoms += residue.atoms.size();
        return int(atoms);
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace Veltrane::ImportExport
