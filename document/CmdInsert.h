#pragma once
#include <memory>

#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class ChemDoc;
class TreeNode;
} // namespace Veltrane

namespace Veltrane_Commands {

// Moves the whole content of another document under the tree root, drops surplus 3D pointer
// cursors, and takes over the other document's options and view (when asked, or when the
// document was empty) or fits the view.
class CmdInsertMoleculeData : public Veltrane::Command {
public:
    CmdInsertMoleculeData();
    // Takes ownership of the document.
    CmdInsertMoleculeData(Veltrane::ChemDoc* data, bool fitView, bool third, bool adoptView);
    // Keeps a copy of the document.
    CmdInsertMoleculeData(const Veltrane::ChemDoc& data, bool fitView, bool third, bool adoptView);
    CmdInsertMoleculeData(const CmdInsertMoleculeData& other);
    ~CmdInsertMoleculeData() override;

    // A copy of the document's content, view and options; null when copying fails.
    static Veltrane::ChemDoc* CopyMoleculeData(const Veltrane::ChemDoc& source);

    UpdateHint GetUpdateHint() const override;
    bool HasCheckpoint() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdInsertMoleculeData& operator=(const CmdInsertMoleculeData&);
    Veltrane::ChemDoc* GetMoleculeData();

    Veltrane::ChemDoc* copiedData_ = nullptr;
    Veltrane::ChemDoc* takenData_ = nullptr;
    bool fitView_ = false;
    bool adoptView_ = false;
    bool third_ = false;
    unsigned updateHint_ = 0;
};

// Puts a detached node under a parent object and keeps a tree copy of it, so that the step can
// be repeated: the caller owns the node until the first successful run, the tree after it.
class CmdInsertObject : public Veltrane::Command {
public:
    struct ObjectData {
        Veltrane::TreeNode* node = nullptr;
        bool ownsNode = false;
        ~ObjectData();
    };

    CmdInsertObject();
    CmdInsertObject(const Veltrane::OIV& parent, Veltrane::TreeNode* node);
    CmdInsertObject(const CmdInsertObject& other);
    ~CmdInsertObject() override;

    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdInsertObject& operator=(const CmdInsertObject&);

    Veltrane::OIV parentRef_;
    std::shared_ptr<ObjectData> objectData_;
};

class CmdInsertMolecule : public CmdInsertObject {
public:
    CmdInsertMolecule() = default;
    CmdInsertMolecule(const Veltrane::OIV& parent, Veltrane::TreeNode* node) : CmdInsertObject(parent, node) {}
    CmdInsertMolecule(const CmdInsertMolecule& other) = default;
    ~CmdInsertMolecule() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
