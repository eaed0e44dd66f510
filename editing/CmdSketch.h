#pragma once
#include "platform/model/core/Command.h"
#include "platform/model/core/Event.h"

namespace Veltrane {
class Atom;
class Molecule;
class Object;
} // namespace Veltrane

namespace Veltrane_Commands {

// Base of the commands that draw and edit structure atom by atom. It keeps an update hint that
// starts at HintContent and can be raised from model events, brackets an edit with the hydrogen
// bookkeeping that keeps the touched atoms' hydrogens regenerated and shown or hidden as before,
// and makes the new molecule a structure is drawn into.
//
// The bracket: start both flags with ChemDoc::GetUpdateHydrogens, call UpdateHydrogenInfo for
// each atom the edit touches, make the edit, then call UpdateHydrogens for each touched atom that
// still exists with the has-hydrogens flag as update and the shown flag as show.
class CmdSketch : public Veltrane::Command {
public:
    CmdSketch();
    // Copies the hint only; the platform part starts afresh.
    CmdSketch(const CmdSketch& other);
    ~CmdSketch() override;
    // Keeps the target's hint (as the hint only ever reflects the target's own events).
    CmdSketch& operator=(const CmdSketch& other);

    UpdateHint GetUpdateHint() const override;

    // A new molecule under `parent`, made visible and labelled "Molecule N", N being the number
    // of molecules under the parent with the new one. Null when the parent is no tree node.
    static Veltrane::Molecule* CreateMolecule(Veltrane::Object* parent);

protected:
    // Raises the hint from a model event: type 4 (tree structure) adds HintTreeStructure,
    // type 32 (selection) adds HintSelection.
    void UpdateUpdateHint(Veltrane::Event& event);
    // Before the edit: sets `hasHydrogens` when the atom is a hydrogen or carries one and
    // `shown` when that hydrogen (or one of them) is active. Nothing when `shown` is set already.
    void UpdateHydrogenInfo(Veltrane::Atom* atom, bool& hasHydrogens, bool& shown);
    // After the edit: with `update`, regenerates the atom's hydrogens, then activates them all
    // (`show`) or deactivates the active ones.
    void UpdateHydrogens(Veltrane::Atom* atom, bool update, bool show);

private:
    UpdateHint updateHint_;
};

} // namespace Veltrane_Commands
