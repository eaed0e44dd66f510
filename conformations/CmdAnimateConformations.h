#pragma once
// Animation objects: a molecule's stored conformations played as frames, and several
// molecules played one after the other.
#include "platform/model/core/Command.h"

namespace Veltrane {
class Conformation;
class Object;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Adds a ConformationAnimation over the conformations of the first applicable molecule and
// shows its first frame (with offline conformations switched on: over their ids, no frame
// shown). Never undoable; no text factory.
class CmdAnimateConformations : public Veltrane::Command {
public:
    CmdAnimateConformations() = default;
    ~CmdAnimateConformations() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Animate Conformations"; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool IsUndoable() const override { return false; }
    bool Do(Veltrane::ChemDoc* doc) override;

    // The first Conformation in tree order whose reference is `object`; null when none is.
    virtual Veltrane::Conformation* FindReferencedConformation(const Veltrane::TreeRoot* root,
                                                               const Veltrane::Object* object) const;

private:
    CmdAnimateConformations(const CmdAnimateConformations&) : Command() {}
    CmdAnimateConformations& operator=(const CmdAnimateConformations&) { return *this; }
};

// Adds an Animation whose frames are the applicable molecules that lie in no query, in their
// order, under their common ancestor (the root when they have none); at least two are needed.
class CmdCreateAnimation : public Veltrane::Command {
public:
    CmdCreateAnimation() = default;
    CmdCreateAnimation& operator=(const CmdCreateAnimation&) = default;
    ~CmdCreateAnimation() override;

    // Ignores its text; a new default command.
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Create Animation"; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

protected:
    CmdCreateAnimation(const CmdCreateAnimation&) = default;
};

} // namespace Veltrane_Commands
