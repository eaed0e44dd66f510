/*
 * Edits the tree at the level of whole molecules and labels. Extraction and replacement both
 * insert tree copies, so the extracted originals and the stored replacement stay intact and the
 * command can run again. Extraction keeps references to its objects and resolves them in Do,
 * whereas replacement copies its source molecule at construction and looks up the target in Do.
 * Labelling works on whatever is selected when it runs.
 */
#include "document/CmdMakeNewMolecule.h"

#include <iostream>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/TreeCopy.h"

using namespace Veltrane;

namespace Veltrane_Commands {

using Veltrane::Command;

// ---------------------------------------------------------------- CmdMakeNewMolecule

CmdMakeNewMolecule::CmdMakeNewMolecule(const OrdCollection& objects)
{
    for (int i = 0; i < objects.GetNumItems(); ++i) objects_.Add(objects.GetAt(i));
}

CmdMakeNewMolecule::CmdMakeNewMolecule(const OIV::Array& objects) : objects_(objects) {}
CmdMakeNewMolecule::~CmdMakeNewMolecule() = default;

Command* CmdMakeNewMolecule::Copy() const { return new CmdMakeNewMolecule(*this); }
CString CmdMakeNewMolecule::GetName() const { return "Make New Molecule"; }

SetCollection CmdMakeNewMolecule::GetContents() const
{
    SetCollection contents;
    // Before a successful Do there is no molecule, and the result is an empty collection.
    if (!molecule_) {
        std::cerr << "no molecule in CmdMakeNewMolecule::GetContents\n";
        return contents;
    }
    std::cerr << "collection in copy\n";
    ChildIterator it(molecule_);
    for (Object* child = it.GetNext(); child; child = it.GetNext()) {
        std::cerr << "object " << child->GetLabel().str() << "\n";
        contents.Add(child);
    }
    return contents;
}

bool CmdMakeNewMolecule::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root || objects_.IsEmpty()) return false;
    auto* molecule = new Molecule(root);
    for (int i = 0; i < objects_.GetSize(); ++i) {
        const Object* object = GetObjectFromOIVArray(root, objects_, i);
        // A reference that no longer resolves is skipped; the molecule is still made, even if it
        // ends up without children.
        if (!object) continue;
        // The copy goes under the new molecule, while the original keeps its place in the tree.
        if (TreeNode* copy = object->TreeCopy(root->GetModelId(), nullptr)) copy->SetParent(molecule);
    }
    OrdCollection labelled;
    // Counted before the new molecule gets its label, so it isn't matched by its own name: two
    // matches in the tree make this one number 3.
    DescendentIterator it(root, FilterLabel("Extracted Molecule", Filter::Pass));
    for (Object* o = it.GetNext(); o; o = it.GetNext()) labelled.Add(o);
    CString label;
    label.Format("Extracted Molecule %d\n", labelled.GetSize() + 1);
    molecule->SetLabel(label);
    molecule_ = molecule;
    return true;
}

// ---------------------------------------------------------------- CmdReplaceMolecule

CmdReplaceMolecule::CmdReplaceMolecule() = default;

CmdReplaceMolecule::CmdReplaceMolecule(const ChemDoc& source, const CString& key, const CString& value)
    : key_(key), value_(value)
{
    // The copy is taken now, so Do doesn't need the source document. Without a match replacement_
    // stays null and Do returns false. During construction this call uses this class's
    // FindMolecule, even if a derived class overrides it.
    if (const TreeRoot* root = source.GetTreeRoot()) TakeCopyOf(FindMolecule(*root, key, value));
}

CmdReplaceMolecule::CmdReplaceMolecule(const CmdReplaceMolecule& other)
    : Command(other), key_(other.key_), value_(other.value_)
{
    // Each command needs its own copy, because each destructor deletes its replacement_.
    TakeCopyOf(other.replacement_);
}

CmdReplaceMolecule::~CmdReplaceMolecule() { delete replacement_; }

void CmdReplaceMolecule::TakeCopyOf(const Molecule* molecule)
{
    if (!molecule) return;
    replacement_ = ModelCast<Molecule>(molecule->TreeCopy(0, nullptr));
}

Command* CmdReplaceMolecule::Copy() const { return new CmdReplaceMolecule(*this); }
CString CmdReplaceMolecule::GetName() const { return "Replace Molecule"; }

Molecule* CmdReplaceMolecule::FindMolecule(const TreeRoot& root, const CString& key, const CString& value) const
{
    // The key and the value are both compared without regard to case, and the first matching
    // molecule wins.
    const bool byLabel = key.CompareNoCase("label") == 0 || key.CompareNoCase("name") == 0;
    for (Molecule* molecule : Descendants<Molecule>(&root)) {
        CString text;
        if (byLabel) text = molecule->GetLabel();
        else if (molecule->HasProperty(key)) {
            // A property that exists but can't be read counts as empty text, which matches an
            // empty value.
            if (!molecule->GetProperty(key, text)) text.Empty();
        } else text = molecule->GetPropertyAsString(key);
        if (text.CompareNoCase(value) == 0) return molecule;
    }
    return nullptr;
}

bool CmdReplaceMolecule::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!replacement_ || !root) return false;
    Molecule* target = FindMolecule(*root, key_, value_);
    if (!target) return false;
    // Parent and index are read while the target is still in the tree, as they fix where the copy
    // goes.
    TreeNode* parent = target->GetParent();
    const int index = target->GetIndex();
    TreeNode* copy = replacement_->TreeCopy(parent ? root->GetModelId() : 0, nullptr);
    // Returning here, before anything is deleted, leaves the target in place when copying fails.
    if (!copy) return false;
    // The copy goes in at the target's index before the target is deleted. With the target at 2,
    // the copy takes 2, the target moves to 3, and its deletion leaves the siblings in their old
    // order.
    if (parent) copy->SetParentAt(parent, index);
    else delete copy;
    delete target;
    return true;
}

// ---------------------------------------------------------------- CmdSetLabel

CmdSetLabel::CmdSetLabel(const CString& label) : label_(label) {}
CmdSetLabel::~CmdSetLabel() = default;

CmdSetLabel* CmdSetLabel::Create(const char* text) { return new CmdSetLabel(CString(text)); }

Command* CmdSetLabel::Copy() const { return new CmdSetLabel(*this); }
CString CmdSetLabel::GetName() const { return "Set Label"; }

bool CmdSetLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // The upper limit is the largest 32-bit signed integer, so in effect one selected object or
    // more will do.
    return root && root->CheckAnySelected(1, 0x7FFFFFFF, 0);
}

bool CmdSetLabel::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection selection;
    root->GetSelectionSet(selection, 0, true);
    // An empty selection is reported as failure, since no label would change.
    if (selection.GetSize() == 0) return false;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (Object* o = selection.GetAt(i)) o->SetLabel(label_);
    return true;
}

} // namespace Veltrane_Commands
