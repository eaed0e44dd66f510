/*
 * Loads a document from an archive and holds the preferences shared by the whole process.
 * ImportDocument settles the target node, reads the bounded text, settles the format and passes
 * all three to MoleculeIO; a failure at any step ends the read with a message. The static
 * accessors work on one Preferences object, and the setters store what they are given without a
 * range check.
 */
#include "platform/import_export/Importer.h"

#include "platform/import_export/detail/BoundedInput.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {

// The member initialisers are the defaults, both at first use and after RestoreDefaultPreferences.
struct Preferences {
    int atomDisplayStyle = 3;
    int proteinDisplayStyle = 3;
    int proteinAtomDisplayStyle = 1;
    int dnaRnaDisplayStyle = 5;
    int dnaRnaAtomDisplayStyle = 1;
    int atomColorScheme = 0;
    bool createAnimation = false;
    ULONGLONG inputLimit = ImportExport::kDefaultInputLimit;
    int embeddingAtomLimit = 500;
    int embeddingAttempts = 50;
    double embeddingSeconds = 10.0;
};

// A function-local static is built at the first call, so the preferences can be used even while
// other static objects are being initialised.
Preferences& ThePreferences()
{
    static Preferences preferences;
    return preferences;
}

// The in-place object when it is loaded in this document's tree, else null.
TreeNode* ResolveInDocument(ChemDoc& doc, const Ostrel::ObjectId& id)
{
    Object* object = Object::GetObjectA(id);
    auto* node = ModelCast<TreeNode>(object);
    // The id is looked up without reference to a document, so the root comparison is what keeps
    // molecules from being loaded into a different document's tree.
    if (!node || !doc.GetTreeRoot() || node->GetRoot() != doc.GetTreeRoot()) return nullptr;
    return node;
}

} // namespace

Importer::~Importer() = default;

// Copies the format, file name, in-place object, last message and post-processing flag. A subclass
// that does not override this is cloned as a plain Importer and loses its own ImportDocument.
Importer* Importer::Clone() const { return new Importer(*this); }

bool Importer::ImportDocument(ChemDoc& doc, CArchive& archive, Common::IProgressMonitor* monitor)
{
    errorMessage_.Empty();
    // The name set by the host wins over the archive's file. It serves both as the prefix of the
    // messages and as the name the format is worked out from.
    const CString source = importFileName_.empty() ? SourceNameOf(archive.GetFile()) : CString(importFileName_);
    TreeNode* parent = doc.GetTreeRoot();
    if (HasInplaceObject()) {
        parent = ResolveInDocument(doc, inplaceObject_);
        // A missing in-place object is an error and does not fall back to the tree root, which
        // would put the molecules in the wrong place.
        if (!parent) {
            errorMessage_ = source + ": the object to load into is not in the document";
            return false;
        }
    }
    std::string text;
    CString failure;
    if (!ImportExport::ReadBounded(archive, GetInputLimit(), text, failure)) {
        errorMessage_ = source + ": " + failure;
        return false;
    }
    CString type = fileType_;
    // Each step runs only while the type is still empty, so an explicit type beats the name and
    // the name beats the content. With no type set and a name that gives none, DetectFileType
    // looks at the text; if that fails too, the reader is given "unknown".
    if (type.IsEmpty()) type = MoleculeIO::DetermineFileType(source);
    if (type.IsEmpty()) type = MoleculeIO::DetectFileType(text);
    MoleculeIO reader;
    if (reader.ImportText(parent, text, type.IsEmpty() ? CString("unknown") : type, source, monitor)) return true;
    errorMessage_ = reader.GetErrorMessage();
    return false;
}

int Importer::GetAtomDisplayStyle() { return ThePreferences().atomDisplayStyle; }
int Importer::GetProteinDisplayStyle() { return ThePreferences().proteinDisplayStyle; }
int Importer::GetProteinAtomDisplayStyle() { return ThePreferences().proteinAtomDisplayStyle; }
int Importer::GetDnaRnaDisplayStyle() { return ThePreferences().dnaRnaDisplayStyle; }
int Importer::GetDnaRnaAtomDisplayStyle() { return ThePreferences().dnaRnaAtomDisplayStyle; }
int Importer::GetAtomColorScheme() { return ThePreferences().atomColorScheme; }
bool Importer::GetCreateAnimation() { return ThePreferences().createAnimation; }
void Importer::SetAtomDisplayStyle(int style) { ThePreferences().atomDisplayStyle = style; }
void Importer::SetProteinDisplayStyle(int style) { ThePreferences().proteinDisplayStyle = style; }
void Importer::SetProteinAtomDisplayStyle(int style) { ThePreferences().proteinAtomDisplayStyle = style; }
void Importer::SetDnaRnaDisplayStyle(int style) { ThePreferences().dnaRnaDisplayStyle = style; }
void Importer::SetDnaRnaAtomDisplayStyle(int style) { ThePreferences().dnaRnaAtomDisplayStyle = style; }
void Importer::SetAtomColorScheme(int scheme) { ThePreferences().atomColorScheme = scheme; }
void Importer::SetCreateAnimation(bool create) { ThePreferences().createAnimation = create; }
ULONGLONG Importer::GetInputLimit() { return ThePreferences().inputLimit; }
void Importer::SetInputLimit(ULONGLONG bytes) { ThePreferences().inputLimit = bytes; }
int Importer::GetEmbeddingAtomLimit() { return ThePreferences().embeddingAtomLimit; }
void Importer::SetEmbeddingAtomLimit(int atoms) { ThePreferences().embeddingAtomLimit = atoms; }
int Importer::GetEmbeddingAttempts() { return ThePreferences().embeddingAttempts; }
void Importer::SetEmbeddingAttempts(int attempts) { ThePreferences().embeddingAttempts = attempts; }
double Importer::GetEmbeddingSeconds() { return ThePreferences().embeddingSeconds; }
void Importer::SetEmbeddingSeconds(double seconds) { ThePreferences().embeddingSeconds = seconds; }
// Assigning a fresh object resets the fields in place, so the reference from ThePreferences stays
// valid.
void Importer::RestoreDefaultPreferences() { ThePreferences() = Preferences(); }

} // namespace Veltrane
