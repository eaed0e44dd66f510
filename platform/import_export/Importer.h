#pragma once
#include <string>

#include "platform/common/ProgressMonitor.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class ChemDoc;

// A format reader that a host hands to the import command, and the importer's user
// preferences (process-wide, as the host's preference pages set them).
//
// This reader reads a whole document from an archive through MoleculeIO: in the format set
// with SetFileType, else the one the import file name names, else the one the content shows.
// With an in-place object (an object of the receiving document that stands for what is being
// loaded) the molecules go under that object, else under the tree root. Subclasses read other
// kinds of data by overriding ImportDocument.
class Importer {
public:
    Importer() = default;
    explicit Importer(const CString& fileType) : fileType_(fileType) {}
    Importer(const Importer&) = default;
    Importer& operator=(const Importer&) = default;
    virtual ~Importer();

    // A new importer of the same kind and settings, owned by the caller.
    virtual Importer* Clone() const;
    // Reads the rest of the archive into the document; false with a message on failure, when
    // the document is left as it was.
    virtual bool ImportDocument(ChemDoc& doc, CArchive& archive, Common::IProgressMonitor* monitor);
    // Asked after a successful read: whether the import command should group, expand and style
    // what arrived.
    virtual bool WantsPostProcessing() const { return wantsPostProcessing_; }
    void SetWantsPostProcessing(bool wants) { wantsPostProcessing_ = wants; }

    CString GetErrorMessage() const { return errorMessage_; }

    bool HasInplaceObject() const { return !inplaceObject_.IsNull(); }
    Ostrel::ObjectId GetInplaceObject() const { return inplaceObject_; }
    void SetInplaceObject(const Ostrel::ObjectId& id) { inplaceObject_ = id; }
    void SetImportFileName(const std::string& fileName) { importFileName_ = fileName; }
    const std::string& GetImportFileName() const { return importFileName_; }
    void SetFileType(const CString& fileType) { fileType_ = fileType; }
    const CString& GetFileType() const { return fileType_; }

    // The importer's default display styles and atom colour scheme for what it loads, and
    // whether several loaded molecules become frames of an animation. Defaults: atoms 3 (ball
    // and stick), protein 3 (solid ribbon), protein atoms 1 (line), DNA/RNA 5 (tube rings),
    // DNA/RNA atoms 1 (line), colour scheme 0 (by element), no animation.
    static int GetAtomDisplayStyle();
    static int GetProteinDisplayStyle();
    static int GetProteinAtomDisplayStyle();
    static int GetDnaRnaDisplayStyle();
    static int GetDnaRnaAtomDisplayStyle();
    // 0 by element, 1 carbons only, 2 by molecule, 3 by chain.
    static int GetAtomColorScheme();
    static bool GetCreateAnimation();
    // The most one read takes in, in bytes (default 2 GiB): larger data is refused unread.
    static ULONGLONG GetInputLimit();
    static void SetInputLimit(ULONGLONG bytes);
    // The bounds on giving SMILES 3D coordinates: molecules of at most this many atoms with
    // their hydrogens (default 500), at most this many embedding attempts per molecule (default
    // 50) and this many seconds for the whole read (default 10; 0 for no time limit), checked
    // before each attempt. Past any of them the read fails.
    static int GetEmbeddingAtomLimit();
    static void SetEmbeddingAtomLimit(int atoms);
    static int GetEmbeddingAttempts();
    static void SetEmbeddingAttempts(int attempts);
    static double GetEmbeddingSeconds();
    static void SetEmbeddingSeconds(double seconds);
    static void SetAtomDisplayStyle(int style);
    static void SetProteinDisplayStyle(int style);
    static void SetProteinAtomDisplayStyle(int style);
    static void SetDnaRnaDisplayStyle(int style);
    static void SetDnaRnaAtomDisplayStyle(int style);
    static void SetAtomColorScheme(int scheme);
    static void SetCreateAnimation(bool create);
    // Puts every preference back to its default.
    static void RestoreDefaultPreferences();

protected:
    void SetErrorMessage(const CString& message) { errorMessage_ = message; }

private:
    CString fileType_;
    std::string importFileName_;
    Ostrel::ObjectId inplaceObject_;
    CString errorMessage_;
    bool wantsPostProcessing_ = true;
};

} // namespace Veltrane
