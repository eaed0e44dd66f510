#pragma once
#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"
#include "platform/common/ProgressMonitor.h"

namespace Veltrane {

class Object;

// A set of the importer's preferences (Importer's statics): default display styles, the atom
// colour scheme, the animation switch, the input limit and the SMILES embedding bounds.
// SetupOptions captures the preferences in force; UpdateOptions puts this set in force.
class ImportOptions {
public:
    ImportOptions();   // the defaults
    void SetupOptions();
    void UpdateOptions() const;

    int atomDisplayStyle;
    int proteinDisplayStyle;
    int proteinAtomDisplayStyle;
    int dnaRnaDisplayStyle;
    int dnaRnaAtomDisplayStyle;
    int atomColorScheme;
    bool createAnimation;
    ULONGLONG inputLimit;
    int embeddingAtomLimit;
    int embeddingAttempts;
    double embeddingSeconds;

    bool operator==(const ImportOptions& o) const;
};

// A reader of one format that reads the rest of an archive under a parent object, all or
// nothing, through MoleculeIO (so every reader rule holds). False with a message on failure.
class FormatReader {
public:
    explicit FormatReader(const char* fileType) : fileType_(fileType) {}
    bool Import(CArchive& archive, Object* parent, Common::IProgressMonitor* monitor);
    CString GetErrorMessage() const { return errorMessage_; }

private:
    CString fileType_;
    CString errorMessage_;
};

// SMILES strings, one molecule per line, given 3D coordinates.
class ImportSMI : public FormatReader {
public:
    ImportSMI() : FormatReader("smi") {}
};

// MDL MOL and SD text.
class ImportMOL : public FormatReader {
public:
    ImportMOL() : FormatReader("sdf") {}
};

// Tripos MOL2 text.
class ImportTripos : public FormatReader {
public:
    ImportTripos() : FormatReader("mol2") {}
};

} // namespace Veltrane
