// PDB files. Each model becomes one Molecule. Its ATOM residues are grouped by chain id into
// an AminoAcidChain (when the chain holds amino acids), a NucleicAcidChain (nucleotides) or a
// plain Chain, each residue an AminoAcid, NucleicAcid or Residue labelled with its name and
// carrying its number and insertion code. HETATM residues (ligands, ions, water) are Residues
// directly under the molecule; their atoms carry the property "__HET__" and are members of
// the molecule's "Hetatm" group. Bonds come from the toolkit: CONECT records, distances and
// the bond orders of the standard residues. HELIX, SHEET and TURN records give the amino acids
// in their ranges the secondary-structure property.
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/MonomerInfo.h>

#include "platform/import_export/detail/RecordChecks.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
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

struct ResidueEntry {
    std::string name;
    int number = 0;
    char insertionCode = ' ';
    bool hetero = false;
    int chain = -1;   // index into the chains; -1 for hetero groups
    ResidueKind kind = ResidueKind::Other;
};

struct ChainEntry {
    std::string id;
    bool hasAminoAcids = false;
    bool hasNucleotides = false;
};

// How the atoms of the toolkit molecule fall into residues and chains; the same for every model.
struct Layout {
    std::vector<ResidueEntry> residues;
    std::vector<ChainEntry> chains;
    std::vector<int> residueOfAtom;
};

std::string TrimmedString(const std::string& text) { return std::string(TrimView(text)); }

Layout MakeLayout(const RDKit::ROMol& mol)
{
    Layout layout;
    layout.residueOfAtom.reserve(mol.getNumAtoms());
    std::unordered_map<std::string, int> chainIndex;
    const RDKit::AtomPDBResidueInfo* previous = nullptr;
    static const RDKit::AtomPDBResidueInfo unknown;
    for (const RDKit::Atom* atom : mol.atoms()) {
        const auto* info = dynamic_cast<const RDKit::AtomPDBResidueInfo*>(atom->getMonomerInfo());
        if (!info) info = &unknown;
        const bool sameResidue = previous && info->getResidueNumber() == previous->getResidueNumber() &&
                                 info->getChainId() == previous->getChainId() &&
                                 info->getInsertionCode() == previous->getInsertionCode() &&
                                 info->getIsHeteroAtom() == previous->getIsHeteroAtom() &&
                                 info->getResidueName() == previous->getResidueName();
        if (!sameResidue) {
            ResidueEntry residue;
            residue.name = TrimmedString(info->getResidueName());
            residue.number = info->getResidueNumber();
            const std::string& code = info->getInsertionCode();
            residue.insertionCode = code.empty() ? ' ' : code[0];
            residue.hetero = info->getIsHeteroAtom();
            residue.kind = KindOfResidue(residue.name);
            if (!residue.hetero) {
                const std::string id = TrimmedString(info->getChainId());
                auto [it, added] = chainIndex.emplace(id, int(layout.chains.size()));
                if (added) layout.chains.push_back(ChainEntry{id});
                residue.chain = it->second;
                ChainEntry& chain = layout.chains[size_t(residue.chain)];
                chain.hasAminoAcids |= residue.kind == ResidueKind::AminoAcid;
                chain.hasNucleotides |= residue.kind == ResidueKind::Nucleotide;
            }
            layout.residues.push_back(std::move(residue));
        }
        layout.residueOfAtom.push_back(int(layout.residues.size()) - 1);
        previous = info;
    }
    return layout;
}

Chain* MakeChain(const ChainEntry& entry, Molecule* molecule)
{
    Chain* chain = nullptr;
    if (entry.hasAminoAcids)
        chain = new AminoAcidChain(molecule);
    else if (entry.hasNucleotides)
        chain = new NucleicAcidChain(molecule);
    else
        chain = new Chain(molecule);
    chain->SetLabel(CString(entry.id));
    return chain;
}

Residue* MakeResidue(const ResidueEntry& entry, TreeNode* parent)
{
    Residue* residue = nullptr;
    const bool inAminoAcidChain = parent->IsA(ClassTypes::AminoAcidChain);
    const bool inNucleicAcidChain = parent->IsA(ClassTypes::NucleicAcidChain);
    if (inAminoAcidChain && entry.kind == ResidueKind::AminoAcid)
        residue = new AminoAcid(parent);
    else if (inNucleicAcidChain && entry.kind == ResidueKind::Nucleotide)
        residue = new NucleicAcid(parent);
    else
        residue = new Residue(parent);
    residue->SetLabel(CString(entry.name));
    residue->SetResidueNumber(entry.number);
    residue->SetInsertionCode(entry.insertionCode);
    residue->SetID(entry.number);
    return residue;
}

Atom3d* MakeAtom(const RDKit::Atom& source, const RDGeom::Point3D& position, TreeNode* parent)
{
    auto* atom = new Atom3d(parent, int(source.getAtomicNum()));
    atom->SetLabel(ToolkitAtomName(source));
    const auto* info = dynamic_cast<const RDKit::AtomPDBResidueInfo*>(source.getMonomerInfo());
    atom->SetID(info ? info->getSerialNumber() : int(source.getIdx()) + 1);
    atom->SetFormalCharge(source.getFormalCharge());
    atom->SetXYZ(Geometry::Point3d(position.x, position.y, position.z));
    return atom;
}

std::unique_ptr<Molecule> BuildModel(const RDKit::ROMol& mol, const Layout& layout, int confId, const CString& label)
{
    auto molecule = std::make_unique<Molecule>(nullptr);
    molecule->SetLabel(label);
    std::vector<Chain*> chains(layout.chains.size(), nullptr);
    std::vector<Residue*> residues(layout.residues.size(), nullptr);
    std::vector<Atom3d*> atoms;
    atoms.reserve(mol.getNumAtoms());
    std::vector<Atom3d*> heteroAtoms;
    const RDKit::Conformer& conformer = mol.getConformer(confId);
    for (const RDKit::Atom* source : mol.atoms()) {
        const int r = layout.residueOfAtom[source->getIdx()];
        const ResidueEntry& entry = layout.residues[size_t(r)];
        if (!residues[size_t(r)]) {
            TreeNode* parent = molecule.get();
            if (entry.chain >= 0) {
                Chain*& chain = chains[size_t(entry.chain)];
                if (!chain) chain = MakeChain(layout.chains[size_t(entry.chain)], molecule.get());
                parent = chain;
            }
            residues[size_t(r)] = MakeResidue(entry, parent);
        }
        Atom3d* atom = MakeAtom(*source, conformer.getAtomPos(source->getIdx()), residues[size_t(r)]);
        if (entry.hetero) {
            atom->SetProperty("__HET__", true);
            heteroAtoms.push_back(atom);
        }
        atoms.push_back(atom);
    }
    AddToolkitBonds(mol, atoms);
    if (!heteroAtoms.empty()) {
        auto* group = new NamedCollection(molecule.get(), "Hetatm");
        for (Atom3d* atom : heteroAtoms) group->Add(atom);
    }
    return molecule;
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

// The residue ranges of the HELIX, SHEET and TURN records (columns as the PDB format fixes them).
std::vector<StructureRange> SecondaryStructureRanges(const std::string& text)
{
    std::vector<StructureRange> ranges;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        StructureRange range;
        bool ok = false;
        if (StartsWith(line, "HELIX ")) {
            range.kind = "Helix";
            range.chain = ColumnChar(line, 19);
            ok = ColumnInt(line, 21, 4, range.first) && ColumnInt(line, 33, 4, range.last);
        } else if (StartsWith(line, "SHEET ")) {
            range.kind = "Sheet";
            range.chain = ColumnChar(line, 21);
            ok = ColumnInt(line, 22, 4, range.first) && ColumnInt(line, 33, 4, range.last);
        } else if (StartsWith(line, "TURN  ")) {
            range.kind = "Turn";
            range.chain = ColumnChar(line, 19);
            ok = ColumnInt(line, 20, 4, range.first) && ColumnInt(line, 31, 4, range.last);
        }
        if (ok) ranges.push_back(std::move(range));
    }
    return ranges;
}

void MarkSecondaryStructure(Molecule& molecule, const std::vector<StructureRange>& ranges)
{
    if (ranges.empty()) return;
    DescendentIterator aminoAcids(&molecule, ClassTypes::AminoAcid);
    while (Object* object = aminoAcids.GetNext()) {
        auto* aminoAcid = static_cast<AminoAcid*>(object);
        const TreeNode* chain = aminoAcid->GetParent();
        const std::string chainId = chain ? chain->GetLabel().str() : std::string();
        const int number = aminoAcid->GetResidueNumber();
        for (const StructureRange& range : ranges)
            if (range.chain == chainId && number >= range.first && number <= range.last)
                aminoAcid->SetProperty(kSecondaryStructureProperty, range.kind);
    }
}

// The id code of the HEADER record (columns 63-66), when there is one.
CString HeaderIdCode(const std::string& text)
{
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!StartsWith(line, "HEADER")) continue;
        if (line.size() <= 62) return CString();
        return CString(std::string(TrimView(line.substr(62, 4))));
    }
    return CString();
}

std::unique_ptr<RDKit::RWMol> ParsePdb(const std::string& text, CString& detail)
{
    if (!CheckPdbRecords(text, detail)) return nullptr;
    try {
        ToolkitLogSilencer silence;
        std::unique_ptr<RDKit::RWMol> mol(RDKit::PDBBlockToMol(text, false, false));
        if (!mol || mol->getNumAtoms() == 0)
            detail = "no ATOM or HETATM records found";
        else if (mol->getNumConformers() == 0)
            detail = "the atoms have no coordinates";
        else
            return mol;
    } catch (const std::exception& e) {
        detail = ToolkitErrorText(e);
    }
    return nullptr;
}

} // namespace

bool ReadPdbText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    CString detail;
    std::unique_ptr<RDKit::RWMol> mol = ParsePdb(text, detail);
    if (!mol) {
        error.Format("cannot read the PDB data: %s", detail.GetString());
        return false;
    }
    const Layout layout = MakeLayout(*mol);
    CString name = HeaderIdCode(text);
    if (name.IsEmpty()) name = context.title;
    const std::vector<StructureRange> ranges = SecondaryStructureRanges(text);
    const unsigned models = mol->getNumConformers();
    unsigned index = 0;
    for (auto it = mol->beginConformers(); it != mol->endConformers(); ++it, ++index) {
        CString label = name;
        if (models > 1) label.AppendFormat(" model %u", index + 1);
        out.push_back(BuildModel(*mol, layout, int((*it)->getId()), label));
        MarkSecondaryStructure(*out.back(), ranges);
        if (context.Progress((long long)(index + 1), (long long)models)) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
