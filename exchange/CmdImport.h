#pragma once
#include <memory>
#include <string>

#include "platform/common/ProgressMonitor.h"
#include "platform/database/ObjectId.h"
#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/mfc/Archive.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class ChemDoc;
class Object;
class OrdCollection;
class TreeNode;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Brings molecules into a document: from a local file, a location, an archive the host has
// opened, or through a format reader (importer) the host hands over. Loads read straight into
// the document; the two insert types read into a temporary document and then move everything
// that was read under the document's root, selected. After a successful read the command
// groups several new molecules into an animation (when the importer's preference asks for
// it), expands the tree above new molecules and chains, announces each new molecule, applies
// the importer's styles, resets the colours of converted conformers, fits the view and passes
// the graphics quality on to the chain and surface drawing.
class CmdImport : public Veltrane::Command {
public:
    // Fixed underlying type: a host may pass any value, which then loads as LoadMolecule.
    enum CmdType : int { LoadMolecule = 0, InsertFile = 1, InsertLocation = 2, Paste = 3, PlayScript = 4 };

    // A file or a location (when the URL handler takes the name for one).
    CmdImport(const Veltrane::MoleculeIO& reader, const char* fileName, CmdType type, bool fitView);
    // An archive read by the platform reader in the named format.
    CmdImport(const Veltrane::MoleculeIO& reader, CArchive* archive, CString fileType, CmdType type, bool fitView);
    // An archive read by a format reader; the command keeps its own copy of the importer.
    CmdImport(const Veltrane::MoleculeIO& reader, const Veltrane::Importer& importer, CArchive* archive, CmdType type,
              bool fitView);
    // As the one above, the copy also given the import file name and the in-place object.
    CmdImport(const Veltrane::MoleculeIO& reader, const Veltrane::Importer& importer, CArchive* archive,
              const std::string& importFileName, const Ostrel::ObjectId& inplaceObject, CmdType type, bool fitView);
    // Copies every field, the borrowed archive and progress monitor included.
    CmdImport& operator=(const CmdImport& other);
    ~CmdImport() override;

    // "PATH": a script load of the path; every apostrophe and double quote is removed from the
    // text. Null for a null or empty text.
    static CmdImport* Create(const char* text, const Veltrane::MoleculeIO& reader);
    // "LOCATION [PROXY-HOST [PROXY-PORT]]", each word plain or quoted: a script load of the
    // location, through the proxy when a host and a port of 0 or more are given. Null for a
    // null, empty or blank text.
    static CmdImport* CreateLoadUrl(const char* text, const Veltrane::MoleculeIO& reader);

    bool IsURL() const { return isLocation_; }
    void SetProgressMonitor(Common::IProgressMonitor* monitor) { progressMonitor_ = monitor; }
    bool GetIgnoreSelectionIfFittingToView() const { return ignoreSelection_; }
    void SetIgnoreSelectionIfFittingToView(bool ignore) { ignoreSelection_ = ignore; }

    const CString& GetFileName() const { return fileName_; }
    CmdType GetType() const { return type_; }
    const CString& GetFileType() const { return fileType_; }
    bool GetFitView() const { return fitView_; }

    // Expands the tree nodes above every molecule and chain under the root (or under the
    // importer's in-place object).
    static void ProcessHierarchy(Veltrane::Object* root, Veltrane::Importer* importer);
    static void ProcessHierarchy(Veltrane::Object* root);

    // The text of the property that marks an animation made by import (its name and value).
    static const CString& GetImportAnimationMarker();

    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    // Carries neither the archive nor the progress monitor.
    CmdImport(const CmdImport& other);
    // Makes the molecules under the root frames of the import animation.
    void ProcessAnimations(Veltrane::Object* root);

private:
    bool IsInsert() const { return type_ == InsertFile || type_ == InsertLocation; }
    bool IsInPlace() const { return importer_ && importer_->HasInplaceObject(); }
    // The in-place object loaded in the tree, or null.
    Veltrane::Object* ResolveInplaceObject() const;
    bool ReadFromArchive(Veltrane::ChemDoc* receiving, const CString& fileType);
    bool ReadFromFilePath(Veltrane::ChemDoc* receiving, CString& fileType);
    bool ReadOpenedFile(Veltrane::ChemDoc* receiving, CFile& file, const CString& fileType);
    std::unique_ptr<CFile> OpenSource();
    void MoveInsertedObjects(Veltrane::TreeRoot* source, Veltrane::TreeRoot* root);
    void AnnounceNewObjects(Veltrane::TreeRoot* root, int firstNewMolecule, Veltrane::OrdCollection& created);
    void StyleNewObjects(Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root, const Veltrane::OrdCollection& created);
    void FitView(Veltrane::ChemDoc* doc);

    CString fileName_;
    CmdType type_;
    CArchive* archive_ = nullptr;
    CString fileType_;
    bool isLocation_ = false;
    bool fitView_;
    std::unique_ptr<Veltrane::Importer> importer_;
    Veltrane::MoleculeIO reader_;
    UpdateHint updateHint_ = HintContent;
    Common::IProgressMonitor* progressMonitor_ = nullptr;
    bool ignoreSelection_ = false;
};

} // namespace Veltrane_Commands
