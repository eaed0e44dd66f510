// The format writers: MOL/SDF, PDB and SMILES through RDKit's writers, MOL2 of our own (RDKit has
// no MOL2 writer) with SYBYL atom types from RDKit's perception. Each builds the whole text
// before anything leaves, so a failed write never leaves half a molecule behind.
#include "platform/import_export/detail/StructureWriters.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/detail/ToolkitBaseline.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <GraphMol/Conformer.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/MonomerInfo.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/import_export/detail/ToolkitConversion.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane::ImportExport {

namespace {

// Flattens the molecules into one list, molecule after molecule. A position in this list serves as
// the atom index in the code below, so the order must not change between gathering and writing.
std::vector<Atom*> AtomsOf(const ConstMoleculeList& molecules)
{
    std::vector<Atom*> atoms;
    size_t count = 0;
    // Only sizes the reservation. A negative count is raised to zero, since the cast would turn it
    // into a huge number.
    for (const Molecule* molecule : molecules) count += size_t(std::max(0, molecule->GetNumAtoms()));
    atoms.reserve(count);
    for (const Molecule* molecule : molecules) {
        DescendentIterator it(molecule, Atom::classType);
        while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    }
    return atoms;
}

// The toolkit copy of the atoms with their coordinates, as written: no implicit hydrogens (the
// document holds its hydrogens as atoms), valences computed without checks.
RDKitAdapter::MoleculeConversion Convert(const std::vector<Atom*>& atoms, const CString& name, bool typedBondsOnly)
{
    // With typedBondsOnly (MOL and PDB) bonds without an order become single; SMILES and MOL2 pass
    // false and keep them as they are.
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromAtoms(atoms);
    RDKit::RWMol& mol = conversion.GetMolecule();
    conversion.AddConformer();
    // Must come before updatePropertyCache below, which works out the implicit hydrogen counts
    // from this flag.
    for (RDKit::Atom* atom : mol.atoms()) atom->setNoImplicit(true);
    // Formats with integer bond orders only: a bond without an order is written as single.
    if (typedBondsOnly)
        for (RDKit::Bond* bond : mol.bonds())
            if (bond->getBondType() == RDKit::Bond::UNSPECIFIED || bond->getBondType() == RDKit::Bond::ZERO)
                bond->setBondType(RDKit::Bond::SINGLE);
    // RDKit's MOL writer takes the title line from this property.
    mol.setProp(RDKit::common_properties::_Name, std::string(name.GetString()));
    // False turns off the strict valence check, so an atom with an unusual valence does not throw
    // here and can still be written.
    mol.updatePropertyCache(false);
    return conversion;
}

// The name goes on a single line, the title of a MOL block or the end of a SMILES line. A line
// break in it would push the following lines out of place, so "a\nb" becomes "a b".
std::string NameOf(const Molecule* molecule)
{
    std::string name = molecule->GetLabel().GetString();
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    return name;
}

// Both bounds are allowed values, and one coordinate outside them is enough for false. An empty
// list fits.
bool FitsColumns(const std::vector<Atom*>& atoms, double low, double high)
{
    for (const Atom* atom : atoms) {
        const Geometry::Point3d p = atom->GetXYZ();
        if (p.x < low || p.x > high || p.y < low || p.y > high || p.z < low || p.z > high) return false;
    }
    return true;
}

std::string MolBlockOf(const std::vector<Atom*>& atoms, const CString& name)
{
    RDKitAdapter::MoleculeConversion conversion = Convert(atoms, name, true);
    const RDKit::RWMol& mol = conversion.GetMolecule();
    // V2000 holds 999 atoms and bonds and coordinates in 10 columns with 4 decimals.
    const bool v3000 = mol.getNumAtoms() > 999 || mol.getNumBonds() > 999 || !FitsColumns(atoms, -9999.9999, 99999.9999);
    // Written without stereo perception, with the default conformer, and with aromatic bonds left
    // aromatic instead of being kekulized.
    return RDKit::MolToMolBlock(mol, false, -1, false, v3000);
}

// ---- PDB ----

const Object* AncestorOf(const Object* atom, uint16_t type)
{
    // The first match on the way up, or null when the atom has no such ancestor; callers must
    // handle null.
    AncestorIterator it(atom, type);
    return it.GetNext();
}

// The atom name in the four columns of a PDB record: names of fewer than four characters with a
// one-letter element start in the second column.
std::string PdbAtomName(const Atom& atom)
{
    const CString symbol = atom.GetElementSymbol();
    std::string name = atom.GetLabel().GetString();
    // A label that is empty, longer than four characters or contains a space cannot stand in the
    // columns, so the element symbol replaces it.
    if (name.empty() || name.size() > 4 || name.find(' ') != std::string::npos) name = symbol.GetString();
    if (name.size() > 4) name.resize(4);
    // The shift tells elements apart: "CA" on a carbon becomes " CA ", the alpha carbon, while
    // "CA" on calcium has a two-letter symbol and stays "CA  ". A four-character name such as
    // "HG11" fills the columns and is not shifted.
    if (name.size() < 4 && symbol.GetLength() == 1) name.insert(name.begin(), ' ');
    name.resize(4, ' ');
    return name;
}

// The residue columns shared by the atoms of one parent node.
struct PdbResidueColumns {
    // Null for an atom outside a residue; SetResidueInfo then writes residue number 1.
    const Residue* residue = nullptr;
    std::string residueName;
    std::string chainId;
    std::string insertionCode;
    bool hetero = false;
    explicit PdbResidueColumns(const Atom& atom)
        : residue(static_cast<const Residue*>(AncestorOf(&atom, Residue::classType)))
    {
        const Object* chain = AncestorOf(&atom, Chain::classType);
        // "UNL" is the PDB's residue name for an unknown ligand. It stands in both for a missing
        // residue and for one with an empty label.
        residueName = residue ? residue->GetLabel().GetString() : "UNL";
        if (residueName.empty()) residueName = "UNL";
        if (residueName.size() > 3) residueName.resize(3);
        // The format has one column for the chain, so just the first character of the label is
        // kept: "AB" becomes "A". Without a chain or label the column is blank.
        chainId = chain && !chain->GetLabel().IsEmpty() ? std::string(1, chain->GetLabel()[0]) : " ";
        // An atom counts as part of a polymer only with both a residue and a chain above it;
        // otherwise it is marked as a hetero atom.
        hetero = !residue || !chain;
        // The null character means that there is no insertion code and must be written as a space.
        insertionCode.assign(1, residue && residue->GetInsertionCode() != '\0' ? residue->GetInsertionCode() : ' ');
    }
};

void SetResidueInfo(RDKitAdapter::MoleculeConversion& conversion)
{
    static const CString heteroFlag("__HET__");
    RDKit::RWMol& mol = conversion.GetMolecule();
    // Atoms of one residue follow each other: their ancestors are looked up once.
    std::unique_ptr<PdbResidueColumns> columns;
    const Object* parent = nullptr;
    for (unsigned i = 0; i < mol.getNumAtoms(); ++i) {
        const Atom* atom = conversion.GetAtom(i);
        // The first test is needed for the first atom: if it had no parent, the comparison with
        // the initial null would find no change and leave the columns unset.
        if (!columns || atom->GetParent() != parent) {
            columns = std::make_unique<PdbResidueColumns>(*atom);
            parent = atom->GetParent();
        }
        bool flagged = false;
        // The flag is looked up for each atom, because the cached columns are shared by its
        // siblings. It can add the hetero mark but not remove one that the ancestors gave.
        const bool hetero = columns->hetero || (atom->GetProperty(heteroFlag, flagged) && flagged);
        // Serials start at 1 and follow the atom order. The document's atoms get a blank alternate
        // location, occupancy 1 and temperature factor 0.
        auto* info = new RDKit::AtomPDBResidueInfo(PdbAtomName(*atom), int(i) + 1, "", columns->residueName,
                                                   columns->residue ? columns->residue->GetResidueNumber() : 1,
                                                   columns->chainId, columns->insertionCode, 1.0, 0.0, hetero);
        // The toolkit atom takes ownership of the info object, so it is not deleted here.
        mol.getAtomWithIdx(i)->setMonomerInfo(info);
    }
}

// The records of one model, without the END line; `conect` gets its CONECT records. Runs of
// lines of one kind are copied at once.
std::string PdbModelOf(const std::vector<Atom*>& atoms, const CString& name, std::string& conect)
{
    RDKitAdapter::MoleculeConversion conversion = Convert(atoms, name, true);
    // Has to run before the block is written, since the PDB writer takes atom names, residues and
    // chains from this info.
    SetResidueInfo(conversion);
    const std::string block = RDKit::MolToPDBBlock(conversion.GetMolecule(), -1, 0);
    std::string records;
    records.reserve(block.size());
    // The caller passes the same string for one model after another, so the records of the
    // previous model must go.
    conect.clear();
    enum Kind { Record, Connection, Skipped };
    // Starting with a skipped run lets the first flush, at position 0, copy nothing.
    Kind runKind = Skipped;
    size_t runBegin = 0;
    // Copies the run from runBegin up to end into the string of its kind; skipped runs are
    // dropped. For ATOM, ATOM, CONECT, END the two ATOM lines go out in one append when the CONECT
    // line begins.
    auto flush = [&](size_t end) {
        if (runKind == Record) records.append(block, runBegin, end - runBegin);
        if (runKind == Connection) conect.append(block, runBegin, end - runBegin);
    };
    for (size_t begin = 0; begin < block.size();) {
        size_t end = block.find('\n', begin);
        // The line keeps its newline, so runs can be copied unchanged. A last line without one
        // ends with the block.
        end = end == std::string::npos ? block.size() : end + 1;
        const std::string_view line(block.data() + begin, end - begin);
        // The test for "END" matches ENDMDL as well. Both are dropped because WritePdbText writes
        // these lines itself.
        const Kind kind = line.substr(0, 6) == "CONECT" ? Connection : line.substr(0, 3) == "END" ? Skipped : Record;
        if (kind != runKind) {
            flush(begin);
            runKind = kind;
            runBegin = begin;
        }
        begin = end;
    }
    // No change of kind follows the last run, so it has to be copied here.
    flush(block.size());
    return records;
}

// The bonds of a molecule as atom index pairs with their types, in a fixed order.
std::vector<std::tuple<int, int, int>> BondPattern(const std::vector<Atom*>& atoms)
{
    // Atoms are compared by their position in the list, which lets two molecules with different
    // atom objects give equal patterns.
    std::unordered_map<const Atom*, int> index;
    for (size_t i = 0; i < atoms.size(); ++i) index.emplace(atoms[i], int(i));
    std::vector<std::tuple<int, int, int>> pattern;
    for (size_t i = 0; i < atoms.size(); ++i)
        for (const Bond* bond : atoms[i]->GetBonds()) {
            const auto other = index.find(static_cast<const Atom*>(bond->GetOther(atoms[i])));
            // A bond is met from both of its atoms, and the test keeps it once, from the lower
            // position: a bond between 0 and 2 is stored as (0, 2, type). Bonds to atoms outside
            // the list are left out.
            if (other != index.end() && other->second > int(i))
                pattern.emplace_back(int(i), other->second, bond->GetBondType());
        }
    // Molecules may list their bonds in different orders; sorting makes the patterns comparable
    // with ==.
    std::sort(pattern.begin(), pattern.end());
    return pattern;
}

// ---- MOL2 ----

int CountTerminalOxygens(const RDKit::Atom& atom)
{
    // Hydrogens held as atoms count towards the degree, so a hydroxyl oxygen has two neighbours
    // and is not terminal. A carboxylate carbon gives 2, a carboxylic acid with its hydrogen gives
    // 1.
    int count = 0;
    for (const RDKit::Atom* n : atom.getOwningMol().atomNeighbors(&atom))
        if (n->getAtomicNum() == 8 && n->getDegree() == 1) ++count;
    return count;
}

// True when a neighbouring carbon has a double bond to oxygen or sulfur, so thioamides count as
// well.
bool IsAmideNitrogen(const RDKit::Atom& atom)
{
    const RDKit::ROMol& mol = atom.getOwningMol();
    for (const RDKit::Atom* c : mol.atomNeighbors(&atom)) {
        if (c->getAtomicNum() != 6) continue;
        for (const RDKit::Bond* b : mol.atomBonds(c)) {
            const RDKit::Atom* o = b->getOtherAtom(c);
            if ((o->getAtomicNum() == 8 || o->getAtomicNum() == 16) && b->getBondType() == RDKit::Bond::DOUBLE)
                return true;
        }
    }
    return false;
}

// Looks for a carbon with exactly three neighbours, all of them nitrogens outside aromatic rings.
// SybylType asks this only for sp2 carbons.
bool IsGuanidiniumCarbon(const RDKit::Atom& atom)
{
    if (atom.getDegree() != 3) return false;
    for (const RDKit::Atom* n : atom.getOwningMol().atomNeighbors(&atom))
        if (n->getAtomicNum() != 7 || n->getIsAromatic()) return false;
    return true;
}

// The SYBYL type of an atom of a perceived (sanitized where possible) toolkit molecule.
std::string SybylType(const RDKit::Atom& atom)
{
    using H = RDKit::Atom::HybridizationType;
    const H h = atom.getHybridization();
    const unsigned degree = atom.getTotalDegree();
    // Within a case the first match wins, so the tests run from the special type to the general
    // one.
    switch (atom.getAtomicNum()) {
    case 0: return "Du";
    case 1: return "H";
    case 6:
        // Comes before the hybridisation tests, because aromatic carbons are sp2 too and would end
        // up as "C.2".
        if (atom.getIsAromatic()) return "C.ar";
        if (h == H::SP2 && IsGuanidiniumCarbon(atom)) return "C.cat";
        if (h == H::SP) return "C.1";
        if (h == H::SP2) return "C.2";
        return "C.3";
    case 7:
        if (atom.getIsAromatic()) return "N.ar";
        if (degree == 4) return "N.4";
        if (h == H::SP) return "N.1";
        // Must precede the sp2 test: RDKit makes an amide nitrogen sp2, and with three neighbours
        // it would be typed "N.pl3".
        if (IsAmideNitrogen(atom)) return "N.am";
        if (h == H::SP2) return degree == 3 ? "N.pl3" : "N.2";
        return "N.3";
    case 8: {
        const RDKit::ROMol& mol = atom.getOwningMol();
        // The single neighbour is guaranteed by this test, which makes reading the first entry of
        // the range valid. In acetate that carbon has two terminal oxygens and three neighbours,
        // so both oxygens become "O.co2".
        if (atom.getDegree() == 1) {
            const RDKit::Atom* n = *mol.atomNeighbors(&atom).begin();
            if ((n->getAtomicNum() == 6 || n->getAtomicNum() == 15) && CountTerminalOxygens(*n) >= 2 &&
                n->getDegree() == 3)
                return "O.co2";
        }
        return h == H::SP2 || h == H::SP ? "O.2" : "O.3";
    }
    case 15: return "P.3";
    case 16: {
        const int oxygens = CountTerminalOxygens(atom);
        // The degree counts all neighbours of the sulfur: a sulfoxide has one terminal oxygen and
        // two other atoms, a sulfone two and two.
        if (oxygens == 1 && atom.getDegree() == 3) return "S.O";
        if (oxygens >= 2 && atom.getDegree() == 4) return "S.O2";
        return h == H::SP2 && atom.getDegree() == 1 ? "S.2" : "S.3";
    }
    // Other elements go by their bare symbol.
    default: return atom.getSymbol();
    }
}

// The perceived copy: aromaticity and hybridisation from RDKit's sanitization; a molecule that
// does not sanitize keeps its own aromatic flags and gets hybridisations without checks.
std::unique_ptr<RDKit::RWMol> Perceived(const RDKit::RWMol& source)
{
    // Works on a copy, since sanitization changes bonds and flags, while AppendMol2 still takes
    // the bonds from the source.
    auto mol = std::make_unique<RDKit::RWMol>(source);
    try {
        unsigned failed = 0;
        // The properties step is left out because it checks valences strictly and would reject
        // molecules that can otherwise be perceived.
        RDKit::MolOps::sanitizeMol(*mol, failed, RDKit::MolOps::SANITIZE_ALL ^ RDKit::MolOps::SANITIZE_PROPERTIES);
        return mol;
    } catch (const std::exception&) {
    }
    // The failed attempt may have changed part of the copy, so it is thrown away and a new one is
    // made from the source.
    mol = std::make_unique<RDKit::RWMol>(source);
    // The valences have to be computed before the hybridisations, which are derived from them.
    mol->updatePropertyCache(false);
    RDKit::MolOps::setHybridization(*mol);
    return mol;
}

// Takes the document's bond type, not the perceived one. A type without a MOL2 counterpart here
// becomes "un", unknown.
const char* Mol2BondType(int bondType)
{
    switch (bondType) {
    case Bond::Single: return "1";
    case Bond::Double: return "2";
    case Bond::Triple: return "3";
    case Bond::Amide: return "am";
    case Bond::Aromatic: return "ar";
    default: return "un";
    }
}

// MOL2 fields are separated by white space, so a space within a name would shift the fields after
// it: "N 1" becomes "N_1". An empty word would lose a field in the same way, hence the fallback.
std::string Mol2Word(const CString& text, const std::string& fallback)
{
    std::string word = text.GetString();
    for (char& c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    return word.empty() ? fallback : word;
}

void AppendMol2(const Molecule& molecule, std::string& out)
{
    const std::vector<Atom*> atoms = AtomsOf({&molecule});
    RDKitAdapter::MoleculeConversion conversion = Convert(atoms, molecule.GetLabel(), false);
    // Used for the atom types alone. It is a copy of the converted molecule, so its atom indices
    // are the same.
    const std::unique_ptr<RDKit::RWMol> perceived = Perceived(conversion.GetMolecule());
    const auto& bonds = conversion.GetBonds();
    char line[256];
    out += "@<TRIPOS>MOLECULE\n";
    out += Mol2Word(molecule.GetLabel(), "Molecule") + "\n";
    std::snprintf(line, sizeof line, "%zu %zu 1 0 0\nSMALL\nUSER_CHARGES\n\n@<TRIPOS>ATOM\n", atoms.size(), bonds.size());
    out += line;
    for (unsigned i = 0; i < atoms.size(); ++i) {
        const Atom& atom = *conversion.GetAtom(i);
        const Geometry::Point3d p = atom.GetXYZ();
        const auto* residue = static_cast<const Residue*>(AncestorOf(&atom, Residue::classType));
        const std::string symbol = atom.GetElementSymbol().GetString();
        // An atom without a label is named by its element and its position from 1: a carbon in
        // third place is "C3".
        const std::string name = Mol2Word(atom.GetLabel(), symbol + std::to_string(i + 1));
        // The name and number are joined into one word: residue ALA with number 12 gives "ALA12",
        // and an atom without a residue gives "UNL1".
        std::string substructure = residue ? Mol2Word(residue->GetLabel(), "UNL") : "UNL";
        substructure += std::to_string(residue ? residue->GetResidueNumber() : 1);
        std::snprintf(line, sizeof line, "%7u %-8s %10.4f %10.4f %10.4f %-6s %5d %-8s %9.4f\n", i + 1, name.c_str(),
                      p.x, p.y, p.z, SybylType(*perceived->getAtomWithIdx(i)).c_str(),
                      residue ? residue->GetResidueNumber() : 1, substructure.c_str(), atom.GetPartialCharge());
        out += line;
    }
    out += "@<TRIPOS>BOND\n";
    for (unsigned i = 0; i < bonds.size(); ++i) {
        // Toolkit bond i and document bond i must be the same bond: the atom indices come from the
        // first and the type from the second. MOL2 numbers atoms and bonds from 1, the toolkit
        // from 0.
        const RDKit::Bond* bond = conversion.GetMolecule().getBondWithIdx(i);
        std::snprintf(line, sizeof line, "%6u %5u %5u %s\n", i + 1, bond->getBeginAtomIdx() + 1,
                      bond->getEndAtomIdx() + 1, Mol2BondType(bonds[i]->GetBondType()));
        out += line;
    }
}

// One molecule with atoms is enough; the writers deal with empty ones among the rest themselves.
bool HasAtoms(const ConstMoleculeList& molecules, CString& error)
{
    for (const Molecule* molecule : molecules)
        if (molecule->GetNumAtoms() > 0) return true;
    error = "there are no atoms to write";
    return false;
}

} // namespace

bool WriteMolText(const ConstMoleculeList& molecules, bool sdFile, std::string& out, CString& error)
{
    if (!HasAtoms(molecules, error)) return false;
    // Has to stay a named local, so that it lives until the function returns and covers every
    // toolkit call below.
    ToolkitLogSilencer silence;
    if (!sdFile) {
        // A MOL file holds one block, so several molecules are merged into it and no single name
        // fits; the title then stays empty.
        const CString name = molecules.size() == 1 ? CString(NameOf(molecules.front()).c_str()) : CString();
        out = MolBlockOf(AtomsOf(molecules), name);
        return true;
    }
    out.clear();
    for (const Molecule* molecule : molecules) {
        // Each record chooses V2000 or V3000 for itself, so one large molecule does not change the
        // format of the others.
        out += MolBlockOf(AtomsOf({molecule}), CString(NameOf(molecule).c_str()));
        out += "$$$$\n";
    }
    return true;
}

bool WritePdbText(const ConstMoleculeList& molecules, std::string& out, CString& error)
{
    if (!HasAtoms(molecules, error)) return false;
    std::vector<std::vector<Atom*>> models;
    // Entry m belongs to molecules[m]; the loop over the models below relies on it.
    for (const Molecule* molecule : molecules) models.push_back(AtomsOf({molecule}));
    std::vector<Atom*> concatenated;
    if (models.size() > 1)
        for (const std::vector<Atom*>& model : models) concatenated.insert(concatenated.end(), model.begin(), model.end());
    // A single molecule is used as it is; the merged list is filled only when there are several.
    const std::vector<Atom*>& all = models.size() == 1 ? models.front() : concatenated;
    // Columns of 8 with 3 decimals.
    if (!FitsColumns(all, -999.999, 9999.999)) {
        error = "a coordinate lies outside what the PDB format holds (-999.999 to 9999.999)";
        return false;
    }
    // Serials have five columns. The limit applies to all molecules together, also when they are
    // later written as models.
    if (all.size() > 99999) {
        error = "the PDB format holds at most 99999 atoms";
        return false;
    }
    ToolkitLogSilencer silence;
    // Several molecules are models of one structure when their atoms and bonds match: the
    // models then share their serials and one set of CONECT records, as PDB files have them.
    bool asModels = models.size() > 1;
    if (asModels) {
        const auto pattern = BondPattern(models.front());
        for (const std::vector<Atom*>& model : models) {
            // The size is compared first, which spares the bond pattern on a mismatch and keeps
            // the index into the first model within range in the loop below.
            asModels &= model.size() == models.front().size() && BondPattern(model) == pattern;
            for (size_t i = 0; asModels && i < model.size(); ++i)
                asModels &= model[i]->GetAtomicNumber() == models.front()[i]->GetAtomicNumber();
        }
    }
    std::string conect;
    if (!asModels) {
        // Molecules that do not match, such as water and ethanol, are written as one structure
        // with serials running through all of them.
        out = PdbModelOf(all, molecules.size() == 1 ? molecules.front()->GetLabel() : CString(), conect);
        // The CONECT records come after all atom records and before END.
        out += conect;
        out += "END\n";
        return true;
    }
    out.clear();
    std::string firstConect;
    for (size_t m = 0; m < models.size(); ++m) {
        char line[32];
        std::snprintf(line, sizeof line, "MODEL     %4zu\n", m + 1);
        out += line;
        out += PdbModelOf(models[m], molecules[m]->GetLabel(), conect);
        out += "ENDMDL\n";
        // The next call overwrites conect, so the first set is kept. It is valid for every model,
        // because the serials start again at 1 in each and the bonds are the same.
        if (m == 0) firstConect = conect;
    }
    out += firstConect;
    out += "END\n";
    return true;
}

bool WriteSmilesText(const ConstMoleculeList& molecules, std::string& out, CString& error)
{
    if (!HasAtoms(molecules, error)) return false;
    ToolkitLogSilencer silence;
    out.clear();
    for (const Molecule* molecule : molecules) {
        const std::vector<Atom*> atoms = AtomsOf({molecule});
        // A molecule without atoms gets no line, not even for its name.
        if (atoms.empty()) continue;
        RDKitAdapter::MoleculeConversion conversion = Convert(atoms, molecule->GetLabel(), false);
        RDKit::RWMol& mol = conversion.GetMolecule();
        // The molecule was not sanitized and has no ring information yet, which the SMILES writer
        // needs.
        RDKit::MolOps::fastFindRings(mol);
        out += RDKit::MolToSmiles(mol);
        const std::string name = NameOf(molecule);
        // The name follows after one space. A molecule without a name gets a line with the SMILES
        // alone, without a trailing space.
        if (!name.empty()) out += " " + name;
        out += "\n";
    }
    return true;
}

bool WriteMol2Text(const ConstMoleculeList& molecules, std::string& out, CString& error)
{
    if (!HasAtoms(molecules, error)) return false;
    ToolkitLogSilencer silence;
    out.clear();
    // Molecules without atoms are passed over, so they leave no empty MOLECULE section in the
    // file.
    for (const Molecule* molecule : molecules)
        if (molecule->GetNumAtoms() > 0) AppendMol2(*molecule, out);
    return true;
}

} // namespace Veltrane::ImportExport

namespace Veltrane {

// For PDB the list holds one conversion of all molecules together and v3000 stays empty. Otherwise
// there is one conversion for each molecule, and v3000 has an entry at the same index.
struct ToolkitWriterBaseline::State {
    bool pdb = false;
    std::vector<RDKitAdapter::MoleculeConversion> molecules;
    std::vector<bool> v3000;
};

// Does the gathering and conversion up front, so that Write has only the toolkit's own writers
// left to run and can be called repeatedly.
ToolkitWriterBaseline::ToolkitWriterBaseline(const TreeNode* root, const CString& fileType)
    : state_(std::make_unique<State>())
{
    using namespace ImportExport;
    // Types other than PDB and its alias are handled as SD text.
    state_->pdb = MoleculeIO::CanonicalFileType(fileType) == "pdb";
    ConstMoleculeList molecules;
    DescendentIterator it(root, Molecule::classType);
    while (Object* o = it.GetNext()) molecules.push_back(static_cast<const Molecule*>(o));
    if (state_->pdb) {
        state_->molecules.push_back(Convert(AtomsOf(molecules), CString(), true));
        SetResidueInfo(state_->molecules.back());
        return;
    }
    for (const Molecule* molecule : molecules) {
        const std::vector<Atom*> atoms = AtomsOf({molecule});
        state_->molecules.push_back(Convert(atoms, molecule->GetLabel(), true));
        const RDKit::RWMol& mol = state_->molecules.back().GetMolecule();
        // The same limits as in MolBlockOf; the two have to change together, or the baseline would
        // choose another format than the real writer.
        state_->v3000.push_back(mol.getNumAtoms() > 999 || mol.getNumBonds() > 999 ||
                                !FitsColumns(atoms, -9999.9999, 99999.9999));
    }
}

// Defined here because deleting the state needs the complete State type, which this source file
// defines.
ToolkitWriterBaseline::~ToolkitWriterBaseline() = default;

std::string ToolkitWriterBaseline::Write() const
{
    // Returns the toolkit's block as it stands, without the splitting and reordering that
    // PdbModelOf and WritePdbText do.
    if (state_->pdb)
        return state_->molecules.empty() ? std::string() : RDKit::MolToPDBBlock(state_->molecules[0].GetMolecule(), -1, 0);
    std::string out;
    for (size_t i = 0; i < state_->molecules.size(); ++i) {
        // Takes the same options as MolBlockOf, with the format decided in the constructor.
        out += RDKit::MolToMolBlock(state_->molecules[i].GetMolecule(), false, -1, false, state_->v3000[i]);
        out += "$$$$\n";
    }
    return out;
}

} // namespace Veltrane
