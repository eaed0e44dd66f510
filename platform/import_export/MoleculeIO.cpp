#include "platform/import_export/MoleculeIO.h"

#include <cctype>
#include <cstring>

#include "platform/import_export/StructureReaders.h"
#include "platform/import_export/TextLines.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

using ImportExport::MoleculeList;
using ImportExport::ReadContext;

typedef bool (*Reader)(const std::string&, const ReadContext&, MoleculeList&, CString&);

Reader ReaderFor(const CString& canonicalType)
{
    if (canonicalType == "mol" || canonicalType == "sdf") return &ImportExport::ReadMolText;
    if (canonicalType == "mol2") return &ImportExport::ReadMol2Text;
    if (canonicalType == "smi") return &ImportExport::ReadSmilesText;
    if (canonicalType == "pdb") return &ImportExport::ReadPdbText;
    return nullptr;
}

// The name after the last '/' without its extension: the label of molecules that name none.
CString TitleOf(const CString& source)
{
    CString name = source;
    const int slash = name.ReverseFind('/');
    if (slash >= 0) name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot > 0) name = name.Left(dot);
    return name.IsEmpty() ? CString("Molecule") : name;
}

std::string ReadRestOfFile(CFile& file)
{
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const UINT n = file.Read(chunk, UINT(sizeof(chunk)));
        if (n == 0) break;
        text.append(chunk, n);
    }
    return text;
}

bool IsSmilesCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("@+-[]()=#$:/\\.%*~", c) != nullptr;
}

// Whether every entry line starts with a word made of SMILES characters, one of them a letter.
bool LooksLikeSmiles(const std::string& text)
{
    ImportExport::TextLines lines(text);
    std::string_view line;
    bool any = false;
    while (lines.Next(line)) {
        const std::string_view trimmed = ImportExport::TrimView(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const std::string_view word = trimmed.substr(0, trimmed.find_first_of(" \t"));
        bool letter = false;
        for (char c : word) {
            if (!IsSmilesCharacter(c)) return false;
            letter |= std::isalpha(static_cast<unsigned char>(c)) != 0;
        }
        if (!letter) return false;
        any = true;
    }
    return any;
}

bool LooksLikeMolFile(const std::string& text)
{
    ImportExport::TextLines lines(text);
    std::string_view line;
    for (int n = 1; lines.Next(line); ++n) {
        if (n == 4 && (line.find("V2000") != std::string_view::npos || line.find("V3000") != std::string_view::npos))
            return true;
        if (ImportExport::TrimView(line) == "M  END") return true;
    }
    return false;
}

bool LooksLikePdb(const std::string& text)
{
    ImportExport::TextLines lines(text);
    std::string_view line;
    while (lines.Next(line))
        if (ImportExport::StartsWith(line, "ATOM  ") || ImportExport::StartsWith(line, "HETATM")) return true;
    return false;
}

} // namespace

CString SourceNameOf(const CFile* file)
{
    const CString path = file ? file->GetFilePath() : CString();
    return path.IsEmpty() ? CString("the archive") : path;
}

bool MoleculeIO::Fail(const CString& source, const CString& what)
{
    errorMessage_ = source + ": " + what;
    return false;
}

bool MoleculeIO::ImportText(TreeNode* parent, const std::string& text, const CString& fileType,
                            const CString& sourceName, Common::IProgressMonitor* monitor)
{
    errorMessage_.Empty();
    moleculesRead_ = 0;
    if (!parent) return Fail(sourceName, "there is no document to read into");
    const CString type = CanonicalFileType(fileType);
    Reader reader = ReaderFor(type);
    if (!reader) return Fail(sourceName, "unsupported file format \"" + fileType + "\"");
    if (ImportExport::IsBlank(text)) return Fail(sourceName, "the file is empty");

    ReadContext context;
    context.title = TitleOf(sourceName);
    context.monitor = monitor;
    if (monitor) monitor->BeginTask(L"Reading molecules", false);
    MoleculeList molecules;
    CString what;
    if (!reader(text, context, molecules, what)) return Fail(sourceName, what);
    // Everything was read: move it in, in file order.
    if (TreeRoot* root = parent->GetRoot()) {
        size_t nodes = 0;
        for (const std::unique_ptr<Molecule>& molecule : molecules)
            for (const TreeNode* n = molecule.get(); n; n = n->NextInTree(molecule.get())) ++nodes;
        root->ReserveObjects(nodes);
    }
    for (std::unique_ptr<Molecule>& molecule : molecules) {
        molecule->SetParent(parent);
        molecule.release();
        ++moleculesRead_;
    }
    return true;
}

bool MoleculeIO::ImportMol(ChemDoc* doc, CArchive& archive, const CString& fileType, Common::IProgressMonitor* monitor)
{
    const CString source = SourceNameOf(archive.GetFile());
    TreeNode* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) {
        moleculesRead_ = 0;
        return Fail(source, "there is no document to read into");
    }
    const std::string text = archive.ReadToEnd();
    return ImportText(root, text, fileType, source, monitor);
}

bool MoleculeIO::ImportMol(ChemDoc* doc, CFile& file, Common::IProgressMonitor* monitor)
{
    const CString source = SourceNameOf(&file);
    TreeNode* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) {
        moleculesRead_ = 0;
        return Fail(source, "there is no document to read into");
    }
    const std::string text = ReadRestOfFile(file);
    const CString type = DetectFileType(text);
    if (type.IsEmpty()) {
        moleculesRead_ = 0;
        return Fail(source, ImportExport::IsBlank(text) ? "the file is empty" : "the format of the data is not recognised");
    }
    return ImportText(root, text, type, source, monitor);
}

bool MoleculeIO::ImportFile(ChemDoc* doc, const CString& path, Common::IProgressMonitor* monitor)
{
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        const CString type = DetermineFileType(path);
        if (!type.IsEmpty()) {
            bool ok = false;
            {
                CArchive archive(&file, CArchive::load, 4096);
                ok = ImportMol(doc, archive, type, monitor);
            }
            if (ok) return true;
            const CString typedMessage = errorMessage_;
            file.SeekToBegin();
            if (ImportMol(doc, file, monitor)) return true;
            errorMessage_ = typedMessage;
            return false;
        }
        return ImportMol(doc, file, monitor);
    } catch (const CException& e) {
        moleculesRead_ = 0;
        errorMessage_ = CString(e.ErrorText());
        return false;
    }
}

CString MoleculeIO::CanonicalFileType(const CString& fileType)
{
    CString type = fileType;
    type.Trim();
    type.MakeLower();
    if (type == "mol" || type == "mdl") return "mol";
    if (type == "sdf" || type == "sd") return "sdf";
    if (type == "mol2" || type == "ml2") return "mol2";
    if (type == "smi" || type == "smiles") return "smi";
    if (type == "pdb" || type == "ent") return "pdb";
    return CString();
}

CString MoleculeIO::DetermineFileType(const CString& path)
{
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    if (dot < 0 || dot < slash || dot + 1 >= path.GetLength()) return CString();
    CString extension = path.Mid(dot + 1);
    extension.MakeLower();
    const CString canonical = CanonicalFileType(extension);
    return canonical.IsEmpty() ? extension : canonical;
}

CString MoleculeIO::DetectFileType(const std::string& text)
{
    if (ImportExport::IsBlank(text)) return CString();
    if (text.find("@<TRIPOS>MOLECULE") != std::string::npos) return "mol2";
    if (LooksLikeMolFile(text)) return text.find("$$$$") != std::string::npos ? "sdf" : "mol";
    if (LooksLikePdb(text)) return "pdb";
    if (LooksLikeSmiles(text)) return "smi";
    return CString();
}

} // namespace Veltrane
