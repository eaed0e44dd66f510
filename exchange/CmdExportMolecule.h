#pragma once
#include "platform/import_export/MoleculeIO.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class ChemDoc;
class Molecule;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Writes one molecule of the document, chosen by label or by the value of a property, to an
// archive the host has opened, in a format the platform writer knows. It works on a checkpoint
// copy of the document: finds the molecule there, deletes everything else the copy holds on the
// molecule's ancestor path, writes the pruned copy and throws it away. The document is never
// changed. Not undoable. Without an archive or a matching molecule it fails without a message; a
// failed write carries the writer's message.
class CmdExportMolecule : public Veltrane::Command {
public:
    CmdExportMolecule() = default;
    // The molecule with that label.
    CmdExportMolecule(const Veltrane::MoleculeIO& writer, const CString& label, const CString& fileType,
                      CArchive* archive);
    // The molecule whose property `propertyName` reads as `propertyValue`.
    CmdExportMolecule(const Veltrane::MoleculeIO& writer, const CString& propertyName, const CString& propertyValue,
                      const CString& fileType, CArchive* archive);
    ~CmdExportMolecule() override;

    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    UpdateHint GetUpdateHint() const override { return 0; }
    bool IsUndoable() const override { return false; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // A default command: the copy carries nothing over (nothing copies an export).
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    virtual Veltrane::Molecule* FindMolecule(const Veltrane::TreeRoot* root, const CString& propertyName,
                                             const CString& propertyValue) const;
    virtual Veltrane::Molecule* FindMolecule(const Veltrane::TreeRoot* root, const CString& label) const;
    // Deletes, at every level of the molecule's ancestor path from the root down to its parent,
    // the children that are neither the molecule nor one of its ancestors.
    virtual void PruneMoleculeTree(Veltrane::TreeRoot* root, Veltrane::Molecule* molecule);

    const CString& GetFileType() const { return fileType_; }

private:
    CmdExportMolecule(const CmdExportMolecule&);
    CmdExportMolecule& operator=(const CmdExportMolecule&);
    Veltrane::Molecule* Find(const Veltrane::TreeRoot* root) const;

    CArchive* archive_ = nullptr;
    CString fileType_;
    CString propertyName_;
    CString labelOrValue_;
    Veltrane::MoleculeIO writer_;
};

} // namespace Veltrane_Commands
