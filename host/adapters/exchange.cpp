// Script readers for the import command: its text factories take the reader to import with;
// vhost imports with a reader of default options.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "exchange/CmdExportMolecule.h"
#include "exchange/CmdImport.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/mfc/Exceptions.h"

namespace VhostAdapters {

namespace {

using Veltrane_Commands::CmdExportMolecule;
using Veltrane_Commands::detail::TextReader;

// The host's side of an export to a file: it opens a temporary file beside the target, has the
// export command write into it, and renames it onto the target only when the whole write
// succeeded, so that a failed export never leaves half a file where the user asked for one.
class FileExport : public Veltrane::Command {
public:
    FileExport(CString propertyName, CString labelOrValue, CString path, CString fileType)
        : propertyName_(std::move(propertyName)), labelOrValue_(std::move(labelOrValue)), path_(std::move(path)),
          fileType_(std::move(fileType))
    {
    }

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override { return MakeExport(nullptr)->IsSuitable(doc); }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    UpdateHint GetUpdateHint() const override { return 0; }
    bool IsUndoable() const override { return false; }
    Veltrane::Command* Copy() const override { return new FileExport(*this); }
    CString GetName() const override { return "Export Molecule"; }

    bool Do(Veltrane::ChemDoc* doc) override
    {
        SetErrorMessage(CString());
        std::string temporary = std::string(path_.GetString()) + ".XXXXXX";
        const int descriptor = mkstemp(temporary.data());
        if (descriptor < 0) {
            SetErrorMessage(path_ + ": cannot create the file");
            return false;
        }
        close(descriptor);
        bool written = false;
        try {
            CFile file(temporary.c_str(), CFile::modeCreate | CFile::modeWrite);
            file.SetFilePath(path_);   // messages name the file the user asked for
            CArchive archive(&file, CArchive::store);
            const std::unique_ptr<CmdExportMolecule> export_ = MakeExport(&archive);
            written = export_->Do(doc);
            if (!written) SetErrorMessage(export_->GetErrorMessage());
            archive.Close();
            file.Close();
        } catch (const CException& e) {
            written = false;
            SetErrorMessage(path_ + ": cannot write the file: " + e.ErrorText().c_str());
        }
        if (written && std::rename(temporary.c_str(), path_.GetString()) != 0) {
            written = false;
            SetErrorMessage(path_ + ": cannot write the file");
        }
        if (!written) std::remove(temporary.c_str());
        return written;
    }

private:
    std::unique_ptr<CmdExportMolecule> MakeExport(CArchive* archive) const
    {
        if (propertyName_.IsEmpty())
            return std::make_unique<CmdExportMolecule>(Veltrane::MoleculeIO(), labelOrValue_, fileType_, archive);
        return std::make_unique<CmdExportMolecule>(Veltrane::MoleculeIO(), propertyName_, labelOrValue_, fileType_,
                                                   archive);
    }

    CString propertyName_, labelOrValue_, path_, fileType_;
};

} // namespace

// ExportMolecule [property NAME] LABEL-OR-VALUE PATH [FORMAT]
Veltrane::Command* ReadExportMolecule(const char* text)
{
    TextReader in(text);
    CString propertyName, labelOrValue, path, fileType;
    if (in.Accept("property") && !in.QuotedWord(propertyName)) return nullptr;
    if (!in.QuotedWord(labelOrValue) || !in.QuotedWord(path) || path.IsEmpty()) return nullptr;
    if (!in.AtEnd() && !in.Word(fileType)) return nullptr;
    if (!in.AtEnd()) return nullptr;
    if (fileType.IsEmpty()) fileType = Veltrane::MoleculeIO::DetermineFileType(path);
    return new FileExport(propertyName, labelOrValue, path, fileType);
}

// Import PATH
Veltrane::Command* ReadImport(const char* text)
{
    return Veltrane_Commands::CmdImport::Create(text, Veltrane::MoleculeIO());
}

// LoadUrl LOCATION [PROXY-HOST [PROXY-PORT]]
Veltrane::Command* ReadLoadUrl(const char* text)
{
    return Veltrane_Commands::CmdImport::CreateLoadUrl(text, Veltrane::MoleculeIO());
}

} // namespace VhostAdapters
