/*
 * Supplies the steps the sketching and sprouting commands share. A command reads the hydrogen
 * state of the atoms it touches into two flags, makes its edit, and hands the same flags back so
 * that hydrogens are rebuilt and activated or deactivated to match. Both halves find hydrogens
 * through the atom's bonds. The update hint is separate state that model events add to.
 */
#include "editing/CmdSketch.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::ModelCast;

using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Molecule;
using Veltrane::TreeNode;

namespace {

constexpr int HydrogenElement = 1;

// The hydrogens bonded to the atom, in bond order.
Veltrane::OrdCollection AttachedHydrogens(const Atom& atom)
{
    Veltrane::OrdCollection hydrogens;
    atom.GetAttached(hydrogens, Veltrane::FilterElement(HydrogenElement, Veltrane::Filter::Pass));
    return hydrogens;
}

} // namespace

CmdSketch::CmdSketch() : updateHint_(HintContent) {}

CmdSketch::CmdSketch(const CmdSketch& other) : Command(), updateHint_(other.updateHint_) {}

CmdSketch::~CmdSketch() = default;

CmdSketch& CmdSketch::operator=(const CmdSketch&)
{
    return *this;
}

Veltrane::Command::UpdateHint CmdSketch::GetUpdateHint() const
{
    return updateHint_;
}

void CmdSketch::UpdateUpdateHint(Veltrane::Event& event)
{
    // Bits are only ever added here; an event of another type leaves the hint as it is.
    switch (event.GetType()) {
    case Veltrane::Event::TreeStructure: updateHint_ |= HintTreeStructure; break;
    case Veltrane::Event::Selection: updateHint_ |= HintSelection; break;
    default: break;
    }
}

void CmdSketch::UpdateHydrogenInfo(Atom* atom, bool& hasHydrogens, bool& shown)
{
    // A set `shown` ends the search, so callers start both flags from the same value; otherwise
    // `hasHydrogens` could stay unset.
    if (shown || !atom) return;
    if (atom->GetElementType() == HydrogenElement) {
        hasHydrogens = true;
        if (atom->IsActive()) shown = true;
        return;
    }
    const Veltrane::OrdCollection hydrogens = AttachedHydrogens(*atom);
    if (hydrogens.GetSize() > 0) hasHydrogens = true;
    Veltrane::CollectionIterator it(hydrogens);
    while (Veltrane::Object* h = it.GetNext())
        if (static_cast<TreeNode*>(h)->IsActive()) {
            shown = true;
            return;
        }
}

void CmdSketch::UpdateHydrogens(Atom* atom, bool update, bool show)
{
    if (!update || !atom) return;
    if (atom->IsA(Atom3d::classType)) static_cast<Atom3d*>(atom)->UpdateHydrogens(Atom::AllHydrogens, true, true);
    // Collected only after the regeneration above, which may replace hydrogens; a list taken
    // earlier could hold deleted ones.
    const Veltrane::OrdCollection hydrogens = AttachedHydrogens(*atom);
    Veltrane::CollectionIterator it(hydrogens);
    while (Veltrane::Object* object = it.GetNext()) {
        auto* h = static_cast<TreeNode*>(object);
        if (show)
            h->Activate();
        else if (h->IsActive())
            h->Deactivate(false);
    }
}

Molecule* CmdSketch::CreateMolecule(Veltrane::Object* parent)
{
    auto* node = ModelCast<TreeNode>(parent);
    if (!node) return nullptr;
    auto* molecule = new Molecule(node);
    molecule->SetVisible(false);
    CString label;
    // The count is taken after the molecule joined the parent: with two already there, the label
    // is "Molecule 3".
    label.Format("Molecule %d", node->GetNumChildren(Molecule::classType));
    molecule->SetLabel(label);
    return molecule;
}

} // namespace Veltrane_Commands
