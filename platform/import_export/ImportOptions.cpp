/*
 * Moves importer preferences between an object and the process-wide statics of Importer, and reads
 * an archive in one fixed format under a given parent. A caller can take a snapshot with
 * SetupOptions, change the preferences, and put the old ones back with UpdateOptions. The reader
 * checks its parent, then loads the text within the size limit, and only then hands it to
 * MoleculeIO.
 */
#include "platform/import_export/ImportOptions.h"

#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/detail/BoundedInput.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

// Sets the members directly and does not touch the preferences in force. The values repeat the
// initialisers of the Preferences struct in Importer.cpp, so a default changed in one place must
// be changed in the other.
ImportOptions::ImportOptions()
{
    // The defaults of a fresh importer (Importer::RestoreDefaultPreferences).
    atomDisplayStyle = 3;
    proteinDisplayStyle = 3;
    proteinAtomDisplayStyle = 1;
    dnaRnaDisplayStyle = 5;
    dnaRnaAtomDisplayStyle = 1;
    atomColorScheme = 0;
    createAnimation = false;
    inputLimit = ImportExport::kDefaultInputLimit;
    embeddingAtomLimit = 500;
    embeddingAttempts = 50;
    embeddingSeconds = 10.0;
}

void ImportOptions::SetupOptions()
{
    atomDisplayStyle = Importer::GetAtomDisplayStyle();
    proteinDisplayStyle = Importer::GetProteinDisplayStyle();
    proteinAtomDisplayStyle = Importer::GetProteinAtomDisplayStyle();
    dnaRnaDisplayStyle = Importer::GetDnaRnaDisplayStyle();
    dnaRnaAtomDisplayStyle = Importer::GetDnaRnaAtomDisplayStyle();
    atomColorScheme = Importer::GetAtomColorScheme();
    createAnimation = Importer::GetCreateAnimation();
    inputLimit = Importer::GetInputLimit();
    embeddingAtomLimit = Importer::GetEmbeddingAtomLimit();
    embeddingAttempts = Importer::GetEmbeddingAttempts();
    embeddingSeconds = Importer::GetEmbeddingSeconds();
}

// Overwrites the whole set, so a preference changed since the snapshot is lost. A new preference
// needs a line here, in SetupOptions, in the constructor and in the comparison.
void ImportOptions::UpdateOptions() const
{
    Importer::SetAtomDisplayStyle(atomDisplayStyle);
    Importer::SetProteinDisplayStyle(proteinDisplayStyle);
    Importer::SetProteinAtomDisplayStyle(proteinAtomDisplayStyle);
    Importer::SetDnaRnaDisplayStyle(dnaRnaDisplayStyle);
    Importer::SetDnaRnaAtomDisplayStyle(dnaRnaAtomDisplayStyle);
    Importer::SetAtomColorScheme(atomColorScheme);
    Importer::SetCreateAnimation(createAnimation);
    Importer::SetInputLimit(inputLimit);
    Importer::SetEmbeddingAtomLimit(embeddingAtomLimit);
    Importer::SetEmbeddingAttempts(embeddingAttempts);
    Importer::SetEmbeddingSeconds(embeddingSeconds);
}

bool ImportOptions::operator==(const ImportOptions& o) const
{
    // embeddingSeconds is compared exactly, which holds for a value that was merely copied through
    // the preferences.
    return atomDisplayStyle == o.atomDisplayStyle && proteinDisplayStyle == o.proteinDisplayStyle &&
           proteinAtomDisplayStyle == o.proteinAtomDisplayStyle && dnaRnaDisplayStyle == o.dnaRnaDisplayStyle &&
           dnaRnaAtomDisplayStyle == o.dnaRnaAtomDisplayStyle && atomColorScheme == o.atomColorScheme &&
           createAnimation == o.createAnimation && inputLimit == o.inputLimit &&
           embeddingAtomLimit == o.embeddingAtomLimit && embeddingAttempts == o.embeddingAttempts &&
           embeddingSeconds == o.embeddingSeconds;
}

bool FormatReader::Import(CArchive& archive, Object* parent, Common::IProgressMonitor* monitor)
{
    const CString source = SourceNameOf(archive.GetFile());
    // The parent is checked before the archive is read, so a wrong parent consumes none of the
    // data.
    auto* node = ModelCast<TreeNode>(parent);
    if (!node) {
        errorMessage_ = source + ": there is no document to read into";
        return false;
    }
    std::string text;
    CString failure;
    if (!ImportExport::ReadBounded(archive, ImportExport::InputLimit(), text, failure)) {
        errorMessage_ = source + ": " + failure;
        return false;
    }
    MoleculeIO reader;
    // The format is the one given at construction; neither the file name nor the content is
    // consulted, unlike in Importer::ImportDocument.
    const bool read = reader.ImportText(node, text, fileType_, source, monitor);
    // Success clears a message left by an earlier failed call on the same reader.
    errorMessage_ = read ? CString() : reader.GetErrorMessage();
    return read;
}

} // namespace Veltrane
