/*
 * Maps a set of objects to the set of their parents and hands that set to CmdSelect, which does
 * the selecting. The starting objects are those given at construction or, when there are none, the
 * document's present selection. Each start object yields at most one parent, and a conformer
 * parent brings its atoms and bonds into the set as well. The suitability test runs the same
 * mapping, but on the present selection alone, whatever objects the command holds.
 */
#include "selection/CmdSelectParentConformer.h"

#include "framework/detail/CommandSupport.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdSelect.h"

namespace Veltrane_Commands {

using detail::RootOf;
using Veltrane::BaseCollection;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Conformer;
using Veltrane::ModelCast;
using Veltrane::Object;
using Veltrane::OrdCollection;

CmdSelectParentConformer::CmdSelectParentConformer() = default;

CmdSelectParentConformer::CmdSelectParentConformer(const BaseCollection& objects, bool extend, bool propagateUp)
    : objects_(objects), extend_(extend), propagateUp_(propagateUp)
{
}

CmdSelectParentConformer::CmdSelectParentConformer(Object* object, bool extend, bool propagateUp)
    : extend_(extend), propagateUp_(propagateUp)
{
    // A null object leaves objects_ empty, so Do then starts from the present selection.
    if (object) objects_.Add(object);
}

CmdSelectParentConformer::CmdSelectParentConformer(const Veltrane::OIV::Array& references, bool extend,
                                                   bool propagateUp)
    : objects_(references), extend_(extend), propagateUp_(propagateUp)
{
}

CmdSelectParentConformer::~CmdSelectParentConformer() = default;

CmdSelectParentConformer* CmdSelectParentConformer::Create(const char*) { return new CmdSelectParentConformer(); }

Command::UpdateHint CmdSelectParentConformer::GetUpdateHint() const { return CmdSelect().GetUpdateHint(); }

Command* CmdSelectParentConformer::Copy() const { return new CmdSelectParentConformer(*this); }

CString CmdSelectParentConformer::GetName() const { return "Select Parent Conformer"; }

Object* CmdSelectParentConformer::GetObjectParent(const Object* object) const
{
    if (!object) return nullptr;
    // An atom or bond with conformers is answered by the conformer lookup alone: if that gives
    // null, the tree parent is not tried and the object adds no parent.
    if (const auto* atom = ModelCast<Veltrane::Atom>(object); atom && atom->HasConformers())
        return Conformer::FindAtomConformer(atom);
    if (const auto* bond = ModelCast<Veltrane::Bond>(object); bond && bond->HasConformers())
        return Conformer::FindBondConformer(bond);
    return object->GetParent();
}

void CmdSelectParentConformer::GetConformerObjects(const Object* object, BaseCollection& out) const
{
    const Conformer* conformer = ModelCast<Conformer>(object);
    if (!conformer) return;
    conformer->GetConformerAtomSet(out);
    conformer->GetConformerBondSet(out);
}

void CmdSelectParentConformer::GetObjectParentSet(const BaseCollection& objects, BaseCollection& parents) const
{
    for (int i = 0, n = objects.GetSize(); i < n; ++i) {
        Object* parent = GetObjectParent(objects.GetAt(i));
        if (!parent) continue;
        if (parent->IsA(Conformer::classType)) GetConformerObjects(parent, parents);
        parents.Add(parent);
    }
}

bool CmdSelectParentConformer::IsSuitable(const ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection selection, parents;
    root->GetSelectionSet(selection, 0, true);
    GetObjectParentSet(selection, parents);
    return !parents.IsEmpty();
}

bool CmdSelectParentConformer::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = RootOf(doc);
    if (!root) return false;
    OrdCollection start;
    // The stored references are resolved against this document's tree at run time, not at
    // construction.
    if (objects_.IsEmpty())
        root->GetSelectionSet(start, 0, true);
    else
        objects_.GetObjects(root, start);
    if (start.IsEmpty()) return false;
    OrdCollection parents;
    GetObjectParentSet(start, parents);
    // Ending here, or above on an empty start, keeps CmdSelect from running with nothing to
    // select, so the present selection stays as it was.
    if (parents.IsEmpty()) return false;
    CmdSelect select(parents, extend_, propagateUp_);
    return select.Execute(doc);
}

} // namespace Veltrane_Commands
