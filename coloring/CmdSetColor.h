/*
 * Keeps a colour, its targets and two options until Do runs, and offers a second command that
 * needs none of these because it reads everything from the document. The constructors differ in
 * how the targets arrive: as an object, as ids, as a stored array, or not at all. Do leaves its
 * outcome in the update hint, so the hint describes a run only after that run.
 */
#pragma once
// Direct colours: one custom colour painted on objects, and atoms brought back to the current
// colours of their elements.
#include "framework/CommandWithUpdateHint.h"
#include "platform/common/Color.h"
#include "platform/model/core/Enumerators.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Object;
}

namespace Veltrane_Commands {

class CmdSetColor : public Veltrane::Command {
public:
    CmdSetColor(const Veltrane::Object& object, const Common::Color& color);
    CmdSetColor(const Veltrane::OIDArray& ids, const Common::Color& color);
    CmdSetColor(const Veltrane::OIV::Array& targets, const Common::Color& color);
    explicit CmdSetColor(const Common::Color& color);
    CmdSetColor(int red, int green, int blue);
    // The one constructor that sets the two options; the others leave them at their defaults.
    CmdSetColor(const Veltrane::Object* object, const Common::Color& color, bool expand, bool unselect);
    CmdSetColor(const CmdSetColor&) = default;
    CmdSetColor& operator=(const CmdSetColor&) = default;
    ~CmdSetColor() override;
    // "red green blue" (integers, each clamped to 0-255; missing ones 0); never null.
    static CmdSetColor* Create(const char* text);

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Set Color"; }
    UpdateHint GetUpdateHint() const override { return updateHint_; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Common::Color color_;
    Veltrane::OIV::Array targets_;
    // By default only the resolved targets themselves are painted, without their descendants, and
    // each painted node that is selected gets unselected.
    bool expand_ = false;
    bool unselect_ = true;
    // Do clears this first and then adds the flags for what it changed; the 1 holds only until the
    // first run.
    unsigned updateHint_ = 1;
};

// Carries no colour of its own: element colours are looked up at the time Do runs.
class CmdSetElementColor : public CommandWithUpdateHint {
public:
    CmdSetElementColor() = default;
    CmdSetElementColor(const CmdSetElementColor&) = default;
    CmdSetElementColor& operator=(const CmdSetElementColor&) = default;
    ~CmdSetElementColor() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Set Element Color"; }
    // Do overwrites atom colours without keeping the old ones.
    bool IsUndoable() const override { return false; }
    bool Do(Veltrane::ChemDoc* doc) override;

    // Gives each element-coloured atom its element's present colour; counts the atoms changed.
    class UpdateColor : public Veltrane::Enumerator {
    public:
        UpdateColor() : Veltrane::Enumerator(nullptr) {}
        // Restarts the count, so a reused enumerator carries no earlier total over.
        void Initialize() override { changed_ = 0; }
        bool Enumerate(Veltrane::Object* object, void* arg) override;
        int GetNumChanged() const { return changed_; }

    private:
        int changed_ = 0;
    };
};

} // namespace Veltrane_Commands
