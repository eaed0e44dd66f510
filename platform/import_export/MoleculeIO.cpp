/*
 * Turns text or binary data into molecules or density maps under a document node, and molecules
 * back into text. The import entry points read a bounded amount of input, settle on a format name
 * and hand the text to ImportText, which picks a parser and moves the parsed molecules into the
 * tree once the whole parse has succeeded. Export runs the other way: the molecules under a root
 * are gathered, the writer of the format builds the full text, and then the archive gets it.
 * Failures return false and leave their reason in one shared message field, so a caller must read
 * the message and the counts before using the object again.
 */
#include "platform/import_export/MoleculeIO.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <new>

#include "platform/import_export/MapReader.h"
#include "platform/import_export/detail/BoundedInput.h"
#include "platform/import_export/detail/StructureReaders.h"
#include "platform/import_export/detail/StructureWriters.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

using ImportExport::MoleculeList;
using ImportExport::ReadContext;

// The shape the format parsers share, so that ImportText can run them alike: true with the list
// filled, or false with the reason in the last argument.
typedef bool (*Reader)(const std::string&, const ReadContext&, MoleculeList&, CString&);

// Compares exactly, so it expects a name that went through CanonicalFileType: "SDF" or "mdl" would
// give null, which ImportText reports as an unsupported format.
Reader ReaderFor(const CString& canonicalType)
{
    // The reader is not told which of the two names was given, so a MOL and an SD text are parsed
    // alike.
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
    // A dot in first place is kept, so ".mol" stays whole instead of becoming empty.
    // "/data/1abc.pdb" gives "1abc" and "a.b.sdf" gives "a.b".
    if (dot > 0) name = name.Left(dot);
    return name.IsEmpty() ? CString("Molecule") : name;
}

bool IsSmilesCharacter(char c)
{
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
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
        // Blank lines and lines starting with '#' neither count as entries nor speak against the
        // format.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // Only the first word is tested, because a name may follow it: of "CCO ethanol" just "CCO"
        // is checked.
        const std::string_view word = trimmed.substr(0, trimmed.find_first_of(" \t"));
        bool letter = false;
        for (char c : word) {
            if (!IsSmilesCharacter(c)) return false;
            letter |= std::isalpha(static_cast<unsigned char>(c)) != 0;
        }
        // A word of digits and signs alone, such as "12.5", rejects the text, which keeps tables
        // of numbers out.
        if (!letter) return false;
        any = true;
    }
    // Still false when the text held nothing but blank and '#' lines.
    return any;
}

bool LooksLikeMolFile(const std::string& text)
{
    ImportExport::TextLines lines(text);
    std::string_view line;
    for (int n = 1; lines.Next(line); ++n) {
        // The counts line of a MOL file is its fourth line and carries the version tag, so the tag
        // is not accepted on other lines.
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
    // Record names fill six columns, so "ATOM" is compared with its two padding spaces and a word
    // like "ATOMIC" does not match.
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

// Returns false in every case, so that callers can set the message and leave in one statement.
bool MoleculeIO::Fail(const CString& source, const CString& what)
{
    errorMessage_ = source + ": " + what;
    return false;
}

bool MoleculeIO::ImportText(TreeNode* parent, const std::string& text, const CString& fileType,
                            const CString& sourceName, Common::IProgressMonitor* monitor)
{
    // Cleared before the first check, so that an early failure does not show the message or counts
    // of a previous read.
    errorMessage_.Empty();
    moleculesRead_ = 0;
    mapsRead_ = 0;
    if (!parent) return Fail(sourceName, "there is no document to read into");
    // A bond holds nothing: what is read would hang under it, or be lost.
    if (parent->IsA(ClassTypes::Bond)) return Fail(sourceName, "a bond cannot hold what is read");
    // Maps must be taken out first: CanonicalFileType knows no map names and would return an empty
    // type for them.
    if (MapIO::IsMapFileType(fileType)) return ImportMap(parent, text, sourceName);
    const CString type = CanonicalFileType(fileType);
    Reader reader = ReaderFor(type);
    if (!reader) return Fail(sourceName, "unsupported file format \"" + fileType + "\"");
    if (ImportExport::IsBlank(text)) return Fail(sourceName, "the file is empty");

    ReadContext context;
    context.title = TitleOf(sourceName);
    context.monitor = monitor;
    context.into = parent;
    // Begun after the checks above, so rejected input does not start a progress task.
    if (monitor) monitor->BeginTask(L"Reading molecules", false);
    MoleculeList molecules;
    CString what;
    bool read = false;
    // Nothing the toolkits or the standard library throw leaves the reader: each becomes its message.
    try {
        read = reader(text, context, molecules, what);
    } catch (const std::bad_alloc&) {
        what = "not enough memory to read the data";
    } catch (const std::exception& e) {
        what = CString("the data could not be read (") + e.what() + ")";
    } catch (...) {
        what = "the data could not be read";
    }
    if (!read) {
        // Destroys the records parsed before the failure; none of them may reach the document.
        molecules.clear();
        return Fail(sourceName, what);
    }
    // Everything was read: move it in, in file order (a molecule built in place is there).
    for (std::unique_ptr<Molecule>& molecule : molecules) {
        if (molecule->GetParent() != parent) molecule->SetParent(parent);
        // The tree holds the molecule from here on. Without the release the list would delete it a
        // second time when it goes out of scope.
        molecule.release();
        ++moleculesRead_;
    }
    return true;
}

bool MoleculeIO::ImportMap(TreeNode* parent, const std::string& data, const CString& sourceName)
{
    mapsRead_ = 0;
    std::shared_ptr<VolumeGrid> grid;
    MapIO::MapStatistics statistics;
    CString what;
    // The grid and its statistics are complete before a node is created, so a map that cannot be
    // read leaves the tree unchanged.
    if (!MapIO::ReadCcp4Map(data, grid, statistics, what)) return Fail(sourceName, what);
    // The pointer is not freed here: the new map is attached to the parent it is constructed with.
    auto* map = new DensityMap(parent, std::move(grid));
    map->SetLabel(TitleOf(sourceName));
    map->SetIsoValue(MapIO::DefaultContourLevel(statistics));
    mapsRead_ = 1;
    return true;
}

bool MoleculeIO::ImportMol(ChemDoc* doc, CArchive& archive, const CString& fileType, Common::IProgressMonitor* monitor)
{
    const CString source = SourceNameOf(archive.GetFile());
    TreeNode* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) {
        // This return comes before ImportText, which otherwise clears the molecule count.
        moleculesRead_ = 0;
        return Fail(source, "there is no document to read into");
    }
    std::string text;
    CString failure;
    if (!ImportExport::ReadBounded(archive, ImportExport::InputLimit(), text, failure)) {
        moleculesRead_ = 0;
        return Fail(source, failure);
    }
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
    std::string text;
    CString failure;
    if (!ImportExport::ReadBounded(file, ImportExport::InputLimit(), text, failure)) {
        moleculesRead_ = 0;
        return Fail(source, failure);
    }
    const CString type = DetectFileType(text);
    if (type.IsEmpty()) {
        moleculesRead_ = 0;
        // Detection gives an empty type both for blank and for unknown content, so the two are
        // told apart here for the message.
        return Fail(source, ImportExport::IsBlank(text) ? "the file is empty" : "the format of the data is not recognised");
    }
    return ImportText(root, text, type, source, monitor);
}

bool MoleculeIO::ImportFile(ChemDoc* doc, const CString& path, Common::IProgressMonitor* monitor)
{
    moleculesRead_ = 0;
    TreeNode* root = doc ? doc->GetTreeRoot() : nullptr;
    if (!root) return Fail(path, "there is no document to read into");
    try {
        // The constructor throws when the file cannot be opened, which the handler at the end
        // turns into the message. Sharing is not denied, so other programs may keep the file open.
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        std::string text;
        CString failure;
        if (!ImportExport::ReadBounded(file, ImportExport::InputLimit(), text, failure)) return Fail(path, failure);
        // An unknown extension comes back as it is: for "x.txt" the first ImportText fails on
        // "txt", and the content then decides.
        const CString type = DetermineFileType(path);
        if (!type.IsEmpty()) {
            if (ImportText(root, text, type, path, monitor)) return true;
            // Saved because the second ImportText clears the message.
            const CString typedMessage = errorMessage_;
            const CString detected = DetectFileType(text);
            // The same format is not tried twice, since the same text would fail in the same way.
            if (!detected.IsEmpty() && detected != CanonicalFileType(type) &&
                ImportText(root, text, detected, path, monitor))
                return true;
            // When both attempts fail, the reason for the format the name promised is reported,
            // not that of the guess.
            errorMessage_ = typedMessage;
            return false;
        }
        const CString detected = DetectFileType(text);
        if (detected.IsEmpty())
            return Fail(path, ImportExport::IsBlank(text) ? "the file is empty" : "the format of the data is not recognised");
        return ImportText(root, text, detected, path, monitor);
    } catch (const CException& e) {
        moleculesRead_ = 0;
        errorMessage_ = CString(e.ErrorText());
        return false;
    }
}

bool MoleculeIO::ExportText(const TreeNode* root, const CString& fileType, const CString& destName, std::string& text)
{
    errorMessage_.Empty();
    text.clear();
    if (!root) return Fail(destName, "there is no document to write");
    const CString type = CanonicalFileType(fileType);
    if (type.IsEmpty()) return Fail(destName, "unsupported file format \"" + fileType + "\"");
    ImportExport::ConstMoleculeList molecules;
    DescendentIterator it(root, Molecule::classType);
    while (Object* o = it.GetNext()) molecules.push_back(static_cast<const Molecule*>(o));
    if (molecules.empty()) return Fail(destName, "there is no molecule to write");
    CString what;
    bool written = false;
    // Nothing the toolkit or the standard library throws leaves the writer.
    try {
        // The last branch relies on CanonicalFileType returning one of five names. A sixth name
        // added there needs a branch here, or it would be written as MOL2.
        if (type == "mol" || type == "sdf") written = ImportExport::WriteMolText(molecules, type == "sdf", text, what);
        else if (type == "pdb") written = ImportExport::WritePdbText(molecules, text, what);
        else if (type == "smi") written = ImportExport::WriteSmilesText(molecules, text, what);
        else written = ImportExport::WriteMol2Text(molecules, text, what);
    } catch (const std::bad_alloc&) {
        what = "not enough memory to write the data";
    } catch (const std::exception& e) {
        what = CString("the data could not be written (") + e.what() + ")";
    }
    if (!written) {
        // A writer may have filled part of the text before it failed; the caller gets none of it.
        text.clear();
        return Fail(destName, what);
    }
    return true;
}

bool MoleculeIO::ExportMol(ChemDoc* doc, CArchive& archive, const CString& fileType, Common::IProgressMonitor* monitor)
{
    const CString dest = SourceNameOf(archive.GetFile());
    if (!archive.IsStoring()) return Fail(dest, "the archive is not open for writing");
    std::string text;
    // The conversion is finished before the first byte goes out, so a molecule that cannot be
    // written leaves the archive untouched.
    if (!ExportText(doc ? doc->GetTreeRoot() : nullptr, fileType, dest, text)) return false;
    if (monitor) monitor->BeginTask(L"Writing molecules", false);
    try {
        for (size_t done = 0; done < text.size();) {
            // Write takes its count as a UINT, so long texts go out in pieces of at most 2^30
            // bytes: 2.5 GiB takes two full pieces and one half.
            const size_t chunk = std::min<size_t>(text.size() - done, size_t(1) << 30);
            archive.Write(text.data() + done, UINT(chunk));
            done += chunk;
        }
        // Flushed inside the try block, so that an error in writing buffered data is reported here
        // too.
        archive.Flush();
    } catch (const CException& e) {
        return Fail(dest, CString("cannot write the data: ") + e.ErrorText().c_str());
    }
    return true;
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
    // A dot before the last slash belongs to a directory: "/data.v2/file" has no extension, and
    // neither has "file.".
    if (dot < 0 || dot < slash || dot + 1 >= path.GetLength()) return CString();
    CString extension = path.Mid(dot + 1);
    extension.MakeLower();
    const CString canonical = CanonicalFileType(extension);
    return canonical.IsEmpty() ? extension : canonical;
}

CString MoleculeIO::DetectFileType(const std::string& text)
{
    // The order of these tests matters, as the later ones are looser. SMILES must come after PDB:
    // the words "ATOM", "HETATM" and "END" consist of letters alone and would pass as SMILES.
    if (MapIO::LooksLikeMap(text)) return "ccp4";
    if (ImportExport::IsBlank(text)) return CString();
    if (text.find("@<TRIPOS>MOLECULE") != std::string::npos) return "mol2";
    // The record separator is what tells an SD file from a single MOL block.
    if (LooksLikeMolFile(text)) return text.find("$$$$") != std::string::npos ? "sdf" : "mol";
    if (LooksLikePdb(text)) return "pdb";
    if (LooksLikeSmiles(text)) return "smi";
    return CString();
}

} // namespace Veltrane
