// Tripos MOL2 files: one molecule per "@<TRIPOS>MOLECULE" section, with atom names and partial
// charges as the file gives them.
#include <GraphMol/FileParsers/FileParsers.h>

#include "platform/import_export/detail/RecordChecks.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"

namespace Veltrane::ImportExport {

namespace {

const std::string_view kMoleculeTag = "@<TRIPOS>MOLECULE";

// The sections that each begin with a molecule tag; text before the first tag is ignored.
std::vector<std::string> SplitMolecules(const std::string& text)
{
    std::vector<std::string> blocks;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (StartsWith(TrimView(line), kMoleculeTag)) blocks.emplace_back();
        if (blocks.empty()) continue;
        blocks.back().append(line.data(), line.size());
        blocks.back().push_back('\n');
    }
    return blocks;
}

std::unique_ptr<RDKit::RWMol> ParseBlock(const std::string& block, CString& detail)
{
    if (!CheckMol2BondAtoms(block, detail)) return nullptr;
    try {
        ToolkitLogSilencer silence;
        std::unique_ptr<RDKit::RWMol> mol(RDKit::Mol2BlockToMol(block, false, false));
        if (!mol) detail = "the section has no readable atom block";
        else if (mol->getNumAtoms() == 0) detail = "the section holds no atoms";
        else return mol;
    } catch (const std::exception& e) {
        detail = ToolkitErrorText(e);
    }
    return nullptr;
}

} // namespace

bool ReadMol2Text(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    const std::vector<std::string> blocks = SplitMolecules(text);
    if (blocks.empty()) {
        error = "no @<TRIPOS>MOLECULE section found";
        return false;
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol = ParseBlock(blocks[i], detail);
        if (!mol) {
            if (blocks.size() == 1)
                error.Format("cannot read the MOL2 data: %s", detail.GetString());
            else
                error.Format("cannot read molecule %zu of %zu: %s", i + 1, blocks.size(), detail.GetString());
            return false;
        }
        CString fallback = context.title;
        if (blocks.size() > 1) fallback.AppendFormat(" %zu", i + 1);
        out.push_back(MoleculeFromToolkit(*mol, ToolkitMoleculeName(*mol, fallback)));
        if (context.Progress((long long)(i + 1), (long long)blocks.size())) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
