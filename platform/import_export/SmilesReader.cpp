// SMILES files: one molecule per line ("SMILES [name]"), given hydrogens and 3D coordinates by
// the toolkit's distance-geometry embedding with a fixed seed, so that a file always gives the
// same coordinates. Blank lines and lines starting with '#' are skipped, and a first line
// headed "SMILES" is taken as a column header.
#include <GraphMol/DistGeomHelpers/Embedder.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"

namespace Veltrane::ImportExport {

namespace {

struct SmilesLine {
    std::string smiles;
    std::string name;
    int lineNumber = 0;
};

std::vector<SmilesLine> SplitLines(const std::string& text)
{
    std::vector<SmilesLine> entries;
    TextLines lines(text);
    std::string_view line;
    int lineNumber = 0;
    while (lines.Next(line)) {
        ++lineNumber;
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const size_t end = trimmed.find_first_of(" \t");
        SmilesLine entry;
        entry.smiles = std::string(trimmed.substr(0, end));
        if (end != std::string_view::npos) entry.name = std::string(TrimView(trimmed.substr(end)));
        entry.lineNumber = lineNumber;
        entries.push_back(std::move(entry));
    }
    if (!entries.empty()) {
        CString head(entries.front().smiles);
        if (head.CompareNoCase("SMILES") == 0) entries.erase(entries.begin());
    }
    return entries;
}

bool Embed(RDKit::RWMol& mol)
{
    RDKit::DGeomHelpers::EmbedParameters params(RDKit::DGeomHelpers::ETKDGv3);
    params.randomSeed = kEmbeddingSeed;
    params.numThreads = 1;
    if (RDKit::DGeomHelpers::EmbedMolecule(mol, params) >= 0) return true;
    // Strained or large systems often embed only from random starting coordinates.
    params.useRandomCoords = true;
    return RDKit::DGeomHelpers::EmbedMolecule(mol, params) >= 0;
}

std::unique_ptr<RDKit::RWMol> ParseAndEmbed(const SmilesLine& entry, CString& detail)
{
    try {
        ToolkitLogSilencer silence;
        std::unique_ptr<RDKit::RWMol> mol(RDKit::SmilesToMol(entry.smiles));
        if (!mol) {
            detail = "invalid SMILES";
            return nullptr;
        }
        if (mol->getNumAtoms() == 0) {
            detail = "the SMILES holds no atoms";
            return nullptr;
        }
        RDKit::MolOps::addHs(*mol);
        if (!Embed(*mol)) {
            detail = "no 3D coordinates could be generated";
            return nullptr;
        }
        return mol;
    } catch (const std::exception& e) {
        detail = ToolkitErrorText(e);
    }
    return nullptr;
}

} // namespace

bool ReadSmilesText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    const std::vector<SmilesLine> entries = SplitLines(text);
    if (entries.empty()) {
        error = "no SMILES found";
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol = ParseAndEmbed(entries[i], detail);
        if (!mol) {
            error.Format("cannot read the SMILES \"%s\" on line %d: %s", entries[i].smiles.c_str(),
                         entries[i].lineNumber, detail.GetString());
            return false;
        }
        const CString label(entries[i].name.empty() ? entries[i].smiles : entries[i].name);
        out.push_back(MoleculeFromToolkit(*mol, label));
        if (context.Progress((long long)(i + 1), (long long)entries.size())) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
