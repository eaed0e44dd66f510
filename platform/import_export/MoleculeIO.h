#pragma once
#include <string>

#include "platform/common/ProgressMonitor.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class ChemDoc;
class TreeNode;

// The file-level molecule reader: MOL and SD files (V2000 and V3000), Tripos MOL2, SMILES
// (with 3D coordinates from a seeded embedding) and PDB, backed by RDKit.
//
// Every read is all or nothing: the whole text is parsed into molecules outside the document,
// and only when every record was read are they moved, in file order, under the receiving
// object (the document's tree root). A failed read leaves the document as it was and keeps a
// message naming the source and what went wrong (GetErrorMessage).
//
// Format names: "mol", "sdf", "mol2", "smi" and "pdb"; the aliases "mdl", "sd", "ml2",
// "smiles" and "ent" are accepted too, in any case.
//
// Density maps: the types "ccp4", "map" and "mrc" (any case) read a CCP4 or MRC map
// (MapReader.h) into a new DensityMap under the receiving object, labelled with the source's
// title and shown at one root mean square deviation above the mean. Content detection names a
// map "ccp4". Maps are read, never written.
class MoleculeIO {
public:
    MoleculeIO() = default;

    // Reads molecules of the named format from the rest of the archive.
    bool ImportMol(ChemDoc* doc, CArchive& archive, const CString& fileType, Common::IProgressMonitor* monitor);
    // Reads the rest of the file, recognising the format from its content.
    bool ImportMol(ChemDoc* doc, CFile& file, Common::IProgressMonitor* monitor);
    // Reads a file: in the format its name gives, else (or when that read fails) in the one its
    // content shows. A file that cannot be opened fails with the file error's text.
    bool ImportFile(ChemDoc* doc, const CString& path, Common::IProgressMonitor* monitor);
    // Reads a text of the named format under `parent`; `sourceName` names the source in messages.
    bool ImportText(TreeNode* parent, const std::string& text, const CString& fileType, const CString& sourceName,
                    Common::IProgressMonitor* monitor);

    // Writes every molecule of the document to the archive in the named format ("mol", "sdf",
    // "pdb", "smi", "mol2" or an alias). The whole text is built first and then written in one
    // go; a failure (no molecule, unknown format, a value the format cannot hold, a write error)
    // returns false with a message naming the destination. The document is not changed.
    bool ExportMol(ChemDoc* doc, CArchive& archive, const CString& fileType, Common::IProgressMonitor* monitor);
    // The text ExportMol writes for the molecules under `root`; `destName` names the destination
    // in messages.
    bool ExportText(const TreeNode* root, const CString& fileType, const CString& destName, std::string& text);

    CString GetErrorMessage() const { return errorMessage_; }
    // The number of molecules the last successful read added.
    int GetNumMoleculesRead() const { return moleculesRead_; }
    // The number of density maps the last successful read added.
    int GetNumMapsRead() const { return mapsRead_; }

    // The format of a path from its extension: a format name above, the lower-case extension
    // when it names no format we read, or empty when the path has no extension.
    static CString DetermineFileType(const CString& path);
    // The format name for a format name or alias (any case); empty when it is not one we read.
    static CString CanonicalFileType(const CString& fileType);
    // The format of a text from its content, or empty when it is not recognised.
    static CString DetectFileType(const std::string& text);

private:
    bool Fail(const CString& source, const CString& what);
    bool ImportMap(TreeNode* parent, const std::string& data, const CString& sourceName);

    CString errorMessage_;
    int moleculesRead_ = 0;
    int mapsRead_ = 0;
};

// The name of a source in messages: a file's path, or "the archive" for data without one.
CString SourceNameOf(const CFile* file);

} // namespace Veltrane
