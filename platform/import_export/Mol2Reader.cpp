// Tripos MOL2 files: one molecule per "@<TRIPOS>MOLECULE" section, with atom names and partial
// charges as the file gives them.
//
// Each molecule is checked in full before the toolkit sees it: its sections are found by their
// tags, the header's atom and bond counts must equal the lines of the atom and bond sections,
// and every field is read strictly (numbers, known atom and bond types, bonds between two
// different atoms of the molecule, each pair once). The toolkit molecule is then built from the
// checked fields, owned throughout, so that nothing is left behind when a later step fails.
#include <GraphMol/Conformer.h>
#include <GraphMol/RWMol.h>

#include <set>
#include <unordered_map>
#include <utility>

#include "platform/import_export/detail/TextFields.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"
#include "platform/model/molecules/Element.h"

namespace Veltrane::ImportExport {

namespace {

// Both tags are compared with trimmed lines. kMoleculeTag begins with kTag, so CheckSection meets
// the molecule tag again as the first line of its section.
const std::string_view kTag = "@<TRIPOS>";
const std::string_view kMoleculeTag = "@<TRIPOS>MOLECULE";
// 1LL << 40 is 1,099,511,627,776. The LL suffix is needed because shifting a 32-bit int by 40 is
// undefined. The same bound serves for counts and for atom and bond numbers.
constexpr long long kMaxSerial = 1LL << 40;

// The view does not own its characters. Sections outlive the TextLines object that SplitMolecules
// reads with, so the file text has to stay alive until the last section has been checked.
struct Line {
    std::string_view text;
    long number = 0;   // 1-based, in the whole file
};

struct Section {
    std::vector<Line> lines;   // from the MOLECULE tag up to the next one
};

// The sections that each begin with a molecule tag; text before the first tag is ignored.
std::vector<Section> SplitMolecules(const std::string& text)
{
    std::vector<Section> sections;
    TextLines lines(text);
    std::string_view line;
    long number = 0;
    while (lines.Next(line)) {
        ++number;
        // The section is opened before the line is stored, so the tag becomes lines[0]. This test
        // is by prefix, while CheckSection wants the exact tag: "@<TRIPOS>MOLECULES" opens a
        // section that then fails for lack of a header.
        if (StartsWith(TrimView(line), kMoleculeTag)) sections.emplace_back();
        if (!sections.empty()) sections.back().lines.push_back({line, number});
    }
    return sections;
}

// A Tripos atom type: an element symbol, optionally followed by '.' and a qualifier, or one
// of the generic types.
bool IsKnownAtomType(std::string_view type)
{
    // Without a dot, find gives npos and substr keeps the whole text: "C.3" gives "C", and "Du"
    // stays "Du".
    const std::string_view element = type.substr(0, type.find('.'));
    for (const char* generic : {"LP", "Du", "Any", "Hal", "Het", "Hev"})
        if (element == generic) return true;
    // The generic names are tried first, so they need no entry in the element table. A type such
    // as ".3" leaves an empty element and is refused before the lookup.
    if (element.empty() || element.size() > 3) return false;
    return ElementFactory::GetElementFactory()->FindElement(CString(std::string(element))) != nullptr;
}

struct Mol2Atom {
    std::string name;
    int atomicNumber = 0;
    int formalCharge = 0;   // +1 for N.4, the one SYBYL type that names a charge
    double x = 0, y = 0, z = 0, charge = 0;
};

struct Mol2Bond {
    unsigned first = 0, second = 0;   // 0-based atom indices
    RDKit::Bond::BondType type = RDKit::Bond::SINGLE;
};

struct Mol2Molecule {
    std::string name;
    // Decides whether BuildMolecule sets the charge property, so a molecule without charges can be
    // told apart from one whose charges are zero.
    bool hasCharges = false;
    std::vector<Mol2Atom> atoms;
    std::vector<Mol2Bond> bonds;
};

// CheckSection calls this only after IsKnownAtomType has accepted the type, so a failed lookup
// means a generic type and not a misspelt symbol.
int AtomicNumberOfType(std::string_view type)
{
    const std::string_view element = type.substr(0, type.find('.'));
    const Element* found = ElementFactory::GetElementFactory()->FindElement(CString(std::string(element)));
    return found ? found->GetAtomicNumber() : 0;   // the generic types are dummies
}

// "nc" (not connected) gives no bond.
bool BondTypeOf(std::string_view type, RDKit::Bond::BondType& out)
{
    // The amide type becomes a single bond. When the result is false, `out` keeps its value, and
    // the caller has to tell "nc" from a type that is really unknown.
    if (type == "1" || type == "am") out = RDKit::Bond::SINGLE;
    else if (type == "2") out = RDKit::Bond::DOUBLE;
    else if (type == "3") out = RDKit::Bond::TRIPLE;
    else if (type == "ar") out = RDKit::Bond::AROMATIC;
    else if (type == "du" || type == "un") out = RDKit::Bond::UNSPECIFIED;
    else return false;
    return true;
}

// Checks one molecule section and gathers its fields into `out`.
bool CheckSection(const Section& section, Mol2Molecule& out, CString& detail)
{
    // The tagged parts: [start, end) line ranges after each tag.
    struct Block {
        size_t begin = 0, end = 0;
        bool present = false;
    };
    // A block whose tag never appears keeps begin and end at 0, so a loop over it does nothing.
    Block molecule, atoms, bonds;
    Block* current = nullptr;
    const size_t n = section.lines.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string_view trimmed = TrimView(section.lines[i].text);
        if (!StartsWith(trimmed, kTag)) continue;
        if (current) current->end = i;
        const std::string_view name = trimmed;
        current = name == "@<TRIPOS>MOLECULE" ? &molecule : name == "@<TRIPOS>ATOM" ? &atoms
                  : name == "@<TRIPOS>BOND"   ? &bonds
                                              : nullptr;
        if (current && current->present) {
            detail.Format("line %ld: a second %s section in one molecule", section.lines[i].number,
                          std::string(name).c_str());
            return false;
        }
        if (current) {
            current->present = true;
            current->begin = i + 1;
        }
    }
    // No tag follows the last block. Without this step its end would stay 0 and the block would
    // look empty.
    if (current) current->end = n;

    // The header: name, counts, molecule type, charge type.
    std::vector<std::string_view> header;
    // Blank lines count here, unlike in the atom and bond parts, because the header goes by
    // position: an empty name must still leave the counts in header[1].
    for (size_t i = molecule.begin; i < molecule.end && header.size() < 4; ++i) header.push_back(section.lines[i].text);
    if (header.size() < 2) {
        detail = "the molecule header has no counts line";
        return false;
    }
    const long countsLine = section.lines[molecule.begin + 1].number;
    const std::vector<std::string_view> counts = SplitWords(header[1]);
    long long atomCount = 0, bondCount = 0;
    // Only the atom count is required. With a single word the bond count stays 0, and the
    // comparison further down then refuses a section that has bond lines.
    if (counts.empty() || !ParseCount(counts[0], kMaxSerial, atomCount) ||
        (counts.size() > 1 && !ParseCount(counts[1], kMaxSerial, bondCount))) {
        detail.Format("line %ld: the counts line \"%s\" does not start with the numbers of atoms and bonds", countsLine,
                      std::string(TrimView(header[1])).c_str());
        return false;
    }
    // The remaining counts are checked for form only, and their values are dropped.
    for (size_t k = 2; k < counts.size(); ++k) {
        long long ignored = 0;
        if (!ParseCount(counts[k], kMaxSerial, ignored)) {
            detail.Format("line %ld: \"%s\" in the counts line is not a count", countsLine, std::string(counts[k]).c_str());
            return false;
        }
    }
    if (!atoms.present) {
        detail = "the molecule has no @<TRIPOS>ATOM section";
        return false;
    }

    // The lines of a part, blank lines left out.
    auto linesOf = [&](const Block& part) {
        std::vector<Line> kept;
        for (size_t i = part.begin; i < part.end; ++i)
            if (!IsBlank(section.lines[i].text)) kept.push_back(section.lines[i]);
        return kept;
    };
    const std::vector<Line> atomLines = linesOf(atoms);
    const std::vector<Line> bondLines = bonds.present ? linesOf(bonds) : std::vector<Line>();
    // Counts are compared with the text before anything is built from them.
    if ((long long)atomLines.size() != atomCount) {
        detail.Format("the header gives %lld atoms, but the atom section has %zu", atomCount, atomLines.size());
        return false;
    }
    if ((long long)bondLines.size() != bondCount) {
        detail.Format("the header gives %lld bonds, but the bond section has %zu", bondCount, bondLines.size());
        return false;
    }
    if (atomCount == 0) {
        detail = "the molecule holds no atoms";
        return false;
    }

    out.name = std::string(TrimView(header[0]));
    // The charge type is the fourth header line. A header cut short by the next tag counts as
    // NO_CHARGES; charges in its atom lines are still checked, but BuildMolecule does not pass
    // them on.
    const std::string_view chargeType = header.size() > 3 ? TrimView(header[3]) : std::string_view("NO_CHARGES");
    out.hasCharges = chargeType != "NO_CHARGES";
    out.atoms.reserve(atomLines.size());
    out.bonds.reserve(bondLines.size());

    // Bond lines name atoms by number, and the numbers need not start at 1 or be consecutive.
    // Atoms 10 and 20 get indices 0 and 1, so a bond between 10 and 20 is stored as 0 and 1.
    std::unordered_map<long long, long long> indexOfId;
    indexOfId.reserve(atomLines.size());
    for (const Line& line : atomLines) {
        const std::vector<std::string_view> w = SplitWords(line.text);
        auto fail = [&](const char* what, std::string_view field) {
            detail.Format("line %ld: %s \"%s\"", line.number, what, std::string(field).c_str());
            return false;
        };
        if (w.size() < 6) {
            detail.Format("line %ld: an atom line needs a number, name, x, y, z and atom type", line.number);
            return false;
        }
        long long id = 0;
        if (!ParseCount(w[0], kMaxSerial, id)) return fail("the atom number is not a whole number:", w[0]);
        Mol2Atom atom;
        double* xyz[3] = {&atom.x, &atom.y, &atom.z};
        for (size_t k = 2; k <= 4; ++k)
            if (!ParseCoordinate(w[k], *xyz[k - 2])) return fail("the coordinate is not a finite number within 1e6:", w[k]);
        if (!IsKnownAtomType(w[5])) {
            detail.Format("atom %lld has the unknown atom type \"%s\"", id, std::string(w[5]).c_str());
            return false;
        }
        long long substructure = 0;
        // The fields after the atom type are optional. Seven words add the substructure number,
        // and only a ninth word, w[8], is read as the charge. The word between them is not
        // checked, and a missing charge stays 0.
        if (w.size() > 6 && !ParseInteger(w[6], substructure)) return fail("the substructure number is not a whole number:", w[6]);
        if (w.size() > 8 && !ParseReal(w[8], atom.charge)) return fail("the partial charge is not a finite number:", w[8]);
        const long long index = (long long)out.atoms.size();
        // The index is taken before push_back, so it is the position the atom is about to get.
        // emplace refuses a number that is already in the map.
        if (!indexOfId.emplace(id, index).second) return fail("a second atom with the number", w[0]);
        atom.name = std::string(w[1]);
        atom.atomicNumber = AtomicNumberOfType(w[5]);
        if (w[5] == "N.4") atom.formalCharge = 1;
        out.atoms.push_back(std::move(atom));
    }
    // Pairs are stored with the smaller index first, so a bond from 1 to 2 and one from 2 to 1
    // count as the same pair.
    std::set<std::pair<long long, long long>> bonded;
    for (const Line& line : bondLines) {
        const std::vector<std::string_view> w = SplitWords(line.text);
        auto fail = [&](const char* what, std::string_view field) {
            detail.Format("line %ld: %s \"%s\"", line.number, what, std::string(field).c_str());
            return false;
        };
        if (w.size() < 4) {
            detail.Format("line %ld: a bond line needs a number, two atom numbers and a bond type", line.number);
            return false;
        }
        long long id = 0, first = 0, second = 0;
        if (!ParseCount(w[0], kMaxSerial, id)) return fail("the bond number is not a whole number:", w[0]);
        if (!ParseCount(w[1], kMaxSerial, first)) return fail("the atom number is not a whole number:", w[1]);
        if (!ParseCount(w[2], kMaxSerial, second)) return fail("the atom number is not a whole number:", w[2]);
        Mol2Bond bond;
        if (!BondTypeOf(w[3], bond.type) && w[3] != "nc") return fail("unknown bond type", w[3]);
        const auto a = indexOfId.find(first), b = indexOfId.find(second);
        if (a == indexOfId.end() || b == indexOfId.end()) {
            detail.Format("bond %lld refers to atom %lld, which is not in the atom section", id,
                          a == indexOfId.end() ? first : second);
            return false;
        }
        if (first == second) {
            detail.Format("bond %lld joins atom %lld to itself", id, first);
            return false;
        }
        if (!bonded.emplace(std::min(a->second, b->second), std::max(a->second, b->second)).second) {
            detail.Format("bond %lld joins atoms %lld and %lld, which an earlier bond joins already", id, first, second);
            return false;
        }
        // The skip comes after the checks, so a "nc" line must still name two different known
        // atoms, and its pair is taken for later lines. It also means out.bonds can be shorter
        // than the header's bond count.
        if (w[3] == "nc") continue;
        bond.first = unsigned(a->second);
        bond.second = unsigned(b->second);
        out.bonds.push_back(bond);
    }
    return true;
}

// Relies on CheckSection for valid bond indices and distinct pairs; nothing is checked again here.
std::unique_ptr<RDKit::RWMol> BuildMolecule(const Mol2Molecule& m)
{
    auto mol = std::make_unique<RDKit::RWMol>();
    mol->setProp(RDKit::common_properties::_Name, m.name);
    // The conformer has its full size from the start. Atoms are added in order to an empty
    // molecule, so position i belongs to atom i.
    auto conformer = std::make_unique<RDKit::Conformer>(m.atoms.size());
    conformer->set3D(true);
    for (size_t i = 0; i < m.atoms.size(); ++i) {
        const Mol2Atom& source = m.atoms[i];
        auto atom = std::make_unique<RDKit::Atom>(source.atomicNumber);
        atom->setProp("_TriposAtomName", source.name);
        if (m.hasCharges) atom->setProp("_TriposPartialCharge", source.charge);
        atom->setFormalCharge(source.formalCharge);
        // Keeps the toolkit from adding implicit hydrogens to the atom: the hydrogens are those
        // the file lists.
        atom->setNoImplicit(true);
        // The last argument hands the atom to the molecule. Until this call the unique_ptr owns it
        // and frees it if setting a property throws.
        mol->addAtom(atom.release(), true, true);
        conformer->setAtomPos(unsigned(i), RDGeom::Point3D(source.x, source.y, source.z));
    }
    // This has to follow the atom loop, because the toolkit requires a conformer to have as many
    // positions as the molecule has atoms.
    mol->addConformer(conformer.release(), true);
    for (const Mol2Bond& source : m.bonds) {
        // addBond returns the new number of bonds, so the bond just added has index count - 1: the
        // first call returns 1 for bond 0.
        const unsigned count = mol->addBond(source.first, source.second, source.type);
        if (source.type == RDKit::Bond::AROMATIC) {
            mol->getBondWithIdx(count - 1)->setIsAromatic(true);
            mol->getAtomWithIdx(source.first)->setIsAromatic(true);
            mol->getAtomWithIdx(source.second)->setIsAromatic(true);
        }
    }
    return mol;
}

std::unique_ptr<RDKit::RWMol> ParseSection(const Section& section, CString& detail)
{
    Mol2Molecule molecule;
    if (!CheckSection(section, molecule, detail)) return nullptr;
    return BuildMolecule(molecule);
}

} // namespace

// Molecules are appended to `out` as they are read. When a later one fails or the user cancels,
// the earlier ones are still in the list and the result is false.
bool ReadMol2Text(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    const std::vector<Section> sections = SplitMolecules(text);
    if (sections.empty()) {
        error = "no @<TRIPOS>MOLECULE section found";
        return false;
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol;
        try {
            // An exception leaves `mol` null, just as a failed check does, so both kinds of
            // failure are reported by the one branch below.
            mol = ParseSection(sections[i], detail);
        } catch (const std::exception& e) {
            detail = ToolkitErrorText(e);
        }
        if (!mol) {
            if (sections.size() == 1)
                error.Format("cannot read the MOL2 data: %s", detail.GetString());
            else
                error.Format("cannot read molecule %zu of %zu: %s", i + 1, sections.size(), detail.GetString());
            return false;
        }
        CString fallback = context.title;
        // With several molecules the fallback name carries a 1-based number: the title "ligand"
        // gives "ligand 1", "ligand 2" and so on.
        if (sections.size() > 1) fallback.AppendFormat(" %zu", i + 1);
        out.push_back(MoleculeFromToolkit(*mol, ToolkitMoleculeName(*mol, fallback)));
        // Progress is called after the molecule is stored, and a true result means cancel.
        if (context.Progress((long long)(i + 1), (long long)sections.size())) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
