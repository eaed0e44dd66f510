#pragma once
// The format readers behind MoleculeIO. Each parses a whole text into molecules that are not
// yet part of any tree; the caller moves them in only when the whole text was read.
#include <memory>
#include <string>
#include <vector>

#include "platform/common/ProgressMonitor.h"
#include "platform/mfc/CString.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane::ImportExport {

using MoleculeList = std::vector<std::unique_ptr<Molecule>>;

struct ReadContext {
    CString title;                                   // label for molecules that name none
    Common::IProgressMonitor* monitor = nullptr;
    // Reports progress; true when the host asked to stop.
    bool Progress(long long done, long long total) const;
};

// Each returns false with `error` (what went wrong, without the source name) on failure.
bool ReadMolText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error);
bool ReadMol2Text(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error);
bool ReadSmilesText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error);
bool ReadPdbText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error);

// The fixed seed of the 3D embedding of SMILES, so that imports repeat exactly.
constexpr int kEmbeddingSeed = 0x5EED;

} // namespace Veltrane::ImportExport
