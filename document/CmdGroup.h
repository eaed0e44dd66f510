#pragma once
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class BaseCollection;
class ChemDoc;
class Object;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Creates a named group of the selection (replacing a group of that name), or deletes the group
// of that name.
class CmdGroup : public Veltrane::Command {
public:
    CmdGroup();
    CmdGroup(const CString& name, bool createMode);
    CmdGroup(const CmdGroup& other);
    ~CmdGroup() override;
    CmdGroup& operator=(const CmdGroup& other);

    // "NAME [DELETE]": words of at most 255 characters; null without a name or with a longer word.
    static CmdGroup* Create(const char* text);
    // Where a group of these objects goes: their molecule when they share one (the root when that
    // molecule is itself among them), else the tree root; null when they have no common ancestor.
    static Veltrane::Object* FindGroupParent(Veltrane::TreeRoot* root, const Veltrane::BaseCollection& objects);

    // Puts a created group under the molecule of the selected objects when they share one.
    void SetAttachCreatedGroupToMoleculeIfPossible(bool attach) { attachToMolecule_ = attach; }

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
    bool createMode_ = true;
    bool attachToMolecule_ = false;
    unsigned updateHint_ = HintContent;
};

// Fills the group of a name under a parent (the tree root by default) with given objects or the
// selection, creating it when there is none, and remembers the group it filled.
class CmdReplaceGroup : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdReplaceGroup)
public:
    CmdReplaceGroup(const CString& name, bool replace);
    CmdReplaceGroup(const CString& name, const Veltrane::BaseCollection& objects, bool replace,
                    const Veltrane::Object* parent);
    CmdReplaceGroup(const CString& name, const Veltrane::OIV::Array& objects, bool replace, Veltrane::OIV parent);
    CmdReplaceGroup(const CmdReplaceGroup& other);
    ~CmdReplaceGroup() override;
    CmdReplaceGroup& operator=(const CmdReplaceGroup& other);

    // "NAME [BOOLEAN]" (NAME may be quoted): replace unless the rest reads as false; null
    // without a name.
    static CmdReplaceGroup* Create(const char* text);

    // The group the last run filled or created; null after a run that filled none.
    Veltrane::OIV GetGroupInvariant() const { return groupRef_; }

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    CmdReplaceGroup();

private:
    Veltrane::OIV groupRef_;
    CString name_;
    Veltrane::OIV::Array objects_;
    bool replace_ = false;
    Veltrane::OIV parentRef_;
};

} // namespace Veltrane_Commands
