#pragma once
#include "platform/database/ObjectId.h"
#include "platform/database/TreePosition.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class ChemDoc;
class Object;
} // namespace Veltrane

namespace Veltrane_Commands {

// Moves a loaded object to a new parent and keeps the biomolecular hierarchy sound: molecules
// dropped onto molecules merge as chains, a chain dropped onto the root becomes a molecule,
// chains join molecules or chains, bonds that would cross the new boundaries are cut or moved
// down, sequence objects follow their chains, and group memberships move with the objects.
// Objects of a crystal whose symmetry map is on are refused.
class CmdSetParent : public Veltrane::Command {
public:
    CmdSetParent(Veltrane::OIV parent, Veltrane::OIV child);
    CmdSetParent(const CmdSetParent& other);
    ~CmdSetParent() override;
    CmdSetParent& operator=(const CmdSetParent& other);

    // No text form: always null.
    static CmdSetParent* Create(const char* text);

    void SetExpandParentNode(bool expand) { expandParentNode_ = expand; }
    bool GetExpandParentNode() const { return expandParentNode_; }

    // 0x101, whatever the run did.
    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV parentRef_;
    Veltrane::OIV childRef_;
    unsigned moleculeKey_ = 0xFFFFFFFF;
    bool expandParentNode_ = false;
};

// Attaches an offline object to a loaded tree root or cell in the object database.
class CmdSetOfflineParent : public Veltrane::Command {
public:
    CmdSetOfflineParent(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent);
    CmdSetOfflineParent(const CmdSetOfflineParent& other);
    ~CmdSetOfflineParent() override;
    CmdSetOfflineParent& operator=(const CmdSetOfflineParent& other);

    // An offline child and a loaded parent that is a tree root or a cell.
    static bool IsValidOfflineParenting(const Ostrel::ObjectId& child, const Ostrel::ObjectId& parent);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    OstrelDatabase::TreePosition childPosition_;
    OstrelDatabase::TreePosition parentPosition_;
};

} // namespace Veltrane_Commands
