#pragma once
// The format readers behind MoleculeIO. Each parses a whole text into molecules that are not
// yet part of any tree; the caller moves them in only when the whole text was read. A reader
// may instead build its molecules directly under `ReadContext::into` (the PDB reader does,
// so that a large model is not walked again to be linked in): those come back already in
// place, and on failure the list, and with it every molecule built, is destroyed.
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
    TreeNode* into = nullptr;                        // where a reader may build in place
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
