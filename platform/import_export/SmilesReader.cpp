// SMILES files: one molecule per line ("SMILES [name]"), given hydrogens and 3D coordinates by
// the toolkit's distance-geometry embedding with a fixed seed, so that a file always gives the
// same coordinates. Blank lines and lines starting with '#' are skipped, and a first line
// headed "SMILES" is taken as a column header.
//
// The embedding is bounded by the importer's options: at most so many atoms (hydrogens
// included), so many attempts per molecule (one toolkit iteration each, with the seed stepped
// and every other one from random coordinates) and so many seconds for the whole read, checked
// before each attempt. Past a bound the read fails with a message that names it.
#include <GraphMol/DistGeomHelpers/Embedder.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <algorithm>
#include <chrono>

#include "platform/import_export/Importer.h"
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

using Clock = std::chrono::steady_clock;

struct EmbeddingBounds {
    unsigned atoms = 0;
    int attempts = 0;
    bool timed = false;
    Clock::time_point deadline;
};

EmbeddingBounds BoundsFromOptions()
{
    EmbeddingBounds bounds;
    bounds.atoms = unsigned(std::max(0, Importer::GetEmbeddingAtomLimit()));
    bounds.attempts = std::max(1, Importer::GetEmbeddingAttempts());
    const double seconds = Importer::GetEmbeddingSeconds();
    bounds.timed = seconds > 0.0;
    if (bounds.timed)
        bounds.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                             std::min(seconds, 1e6)));
    return bounds;
}

bool Embed(RDKit::RWMol& mol, const EmbeddingBounds& bounds, CString& detail)
{
    if (mol.getNumAtoms() > bounds.atoms) {
        detail.Format("the molecule has %u atoms with its hydrogens, more than the %u that are given 3D coordinates",
                      mol.getNumAtoms(), bounds.atoms);
        return false;
    }
    RDKit::DGeomHelpers::EmbedParameters params(RDKit::DGeomHelpers::ETKDGv3);
    params.numThreads = 1;
    params.maxIterations = 1;
    for (int attempt = 0; attempt < bounds.attempts; ++attempt) {
        if (bounds.timed && Clock::now() >= bounds.deadline) {
            detail.Format("no 3D coordinates within the time limit of %g s", Importer::GetEmbeddingSeconds());
            return false;
        }
        params.randomSeed = kEmbeddingSeed + attempt;
        // Strained or large systems often embed only from random starting coordinates.
        params.useRandomCoords = attempt % 2 == 1;
        if (RDKit::DGeomHelpers::EmbedMolecule(mol, params) >= 0) return true;
    }
    detail = "no 3D coordinates could be generated";
    return false;
}

std::unique_ptr<RDKit::RWMol> ParseAndEmbed(const SmilesLine& entry, const EmbeddingBounds& bounds, CString& detail)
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
        if (!Embed(*mol, bounds, detail)) return nullptr;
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
    const EmbeddingBounds bounds = BoundsFromOptions();
    for (size_t i = 0; i < entries.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol = ParseAndEmbed(entries[i], bounds, detail);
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
