/*
 * Turns the selected atoms into another element in one pass over the model. The selection is first
 * copied into handles, because atoms are deleted and replaced while the pass runs, and a handle
 * that no longer resolves is skipped. Markers are swapped for newly built atoms, while real atoms
 * are changed in place and lose charge labels that no longer fit. Rings are then perceived once
 * per touched molecule, and hydrogens come last, when elements and bond types are settled.
 */
#include "editing/CmdChangeElement.h"

#include <cctype>
#include <unordered_set>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"

namespace Veltrane_Commands {

using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Base;
using Veltrane::Bond;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Element;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::ModelCast;
using detail::RootOf;

namespace {

// Do casts a match to Atom3d without a check, so a class added here has to derive from Atom3d.
bool IsMarker(const Atom& atom)
{
    return atom.IsA(Veltrane::Head::classType) || atom.IsA(Veltrane::Tail::classType) ||
           atom.IsA(Veltrane::RGroup::classType);
}

// A label that reads as a formal charge: a sign followed by a digit.
bool IsChargeLabel(const CString& label)
{
    // "+2" and "-1" match, while "+" alone and "2+" do not. The cast is needed because isdigit is
    // undefined for a negative char.
    return label.GetLength() >= 2 && (label[0] == '+' || label[0] == '-') &&
           std::isdigit(static_cast<unsigned char>(label[1]));
}

// A real atom of the element in the marker's place, bonded by single bonds to every atom the
// marker was bonded to; the marker goes.
Atom3d* ReplaceMarker(Atom3d& marker, const Element& element)
{
    // The new atom goes under the marker's own parent, so it lands at the same level of the tree.
    auto* atom = new Atom3d(marker.GetParent(), element.GetAtomicNumber());
    atom->SetLabel(element.GetSymbol());
    atom->SetXYZ(marker.GetXYZ());
    OrdCollection attached;
    marker.GetAttached(attached);
    for (Object* o : attached)
        if (auto* other = ModelCast<Veltrane::Bondable>(o)) other->MakeBond(atom, Bond::Single, true);
    atom->SetDisplayStyle(marker.GetDisplayStyle());
    // Everything needed from the marker has been copied by now. The caller's reference is dead
    // after this line, so it must carry on with the returned atom.
    delete &marker;
    return atom;
}

} // namespace

CmdChangeElement::CmdChangeElement() : element_("C"), updateHint_(HintContent) {}

CmdChangeElement::CmdChangeElement(const CString& element) : element_(element), updateHint_(HintContent) {}

CmdChangeElement::CmdChangeElement(const CmdChangeElement& other)
    : CmdSketch(), element_(other.element_), updateHint_(other.updateHint_)
{
}

CmdChangeElement::~CmdChangeElement() = default;

CmdChangeElement& CmdChangeElement::operator=(const CmdChangeElement& other)
{
    CmdSketch::operator=(other);
    element_ = other.element_;
    updateHint_ = other.updateHint_;
    return *this;
}

Command::UpdateHint CmdChangeElement::GetUpdateHint() const { return updateHint_; }

Command* CmdChangeElement::Copy() const { return new CmdChangeElement(*this); }

CString CmdChangeElement::GetName() const { return "Change Element"; }

bool CmdChangeElement::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root || !Veltrane::ElementFactory::GetElementFactory()) return false;
    // The text is resolved here and not in the constructor, so a command holding an unknown
    // element can exist but fails before anything changes.
    const Element* element = Veltrane::FindElementFromText(element_);
    if (!element) return false;
    const int newType = element->GetType();
    const CString& newName = element->GetName();
    const bool newImplicit = Element::HasImplicitHydrogens(newType);
    const bool toHydrogen = element_ == "H";

    OrdCollection selection;
    root->GetSelectionSet(selection, Atom::classType, 0, false);
    if (selection.GetSize() < 1) return false;
    std::vector<uint32_t> handles;
    std::unordered_set<const Object*> selected;
    for (Object* o : selection)
        if (o) {
            handles.push_back(o->GetOID());
            // These pointers are only compared by address and never followed, so an entry whose
            // atom has gone does no harm.
            selected.insert(o);
        }
    std::vector<Veltrane::Molecule*> molecules;
    std::unordered_set<const Veltrane::Molecule*> inMolecules;

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    for (uint32_t handle : handles) {
        auto* atom = ModelCast<Atom>(Base::GetObjectA(handle));
        if (!atom) continue;   // removed as another selected atom's hydrogen
        UpdateHydrogenInfo(atom, hasHydrogens, shown);
        if (IsMarker(*atom)) {
            atom = ReplaceMarker(static_cast<Atom3d&>(*atom), *element);
            updateHint_ |= HintTreeStructure;
        } else {
            // An atom that already has the element is left out, which also keeps it selected and
            // its molecule off the ring list. Hydrogen and deuterium are told apart by name, since
            // this type comparison alone would skip a switch between them.
            if (atom->GetElementType() == newType) {
                const Element* old = atom->GetElement();
                const CString oldName = old ? old->GetName() : CString();
                const bool isotopeSwitch = (oldName == "Hydrogen" && newName == "Deuterium") ||
                                           (oldName == "Deuterium" && newName == "Hydrogen");
                if (!isotopeSwitch) continue;
            }
            // Read before ChangeElement, as afterwards the atom answers for its new element.
            const bool oldImplicit = Element::HasImplicitHydrogens(atom->GetElementType());
            // A hydrogen can keep just one neighbour. A methyl carbon of ethane has four, so its
            // three hydrogens go and the bond to the other carbon stays. Hydrogens that are
            // themselves selected are spared, because the loop visits them in their own right.
            if (toHydrogen && atom->GetNumAttached() > 1) {
                OrdCollection hydrogens;
                atom->GetHydrogens(hydrogens);
                OrdCollection doomed;
                for (Object* h : hydrogens)
                    if (!selected.count(h)) doomed.Add(h);
                doomed.DeleteObjects();
            }
            atom->ChangeElement(element->GetSymbol());
            atom->SetHybridization(Atom::HybridizationPerceive);
            if (atom->HasDescendent(Veltrane::AnnotationProperty::classType)) {
                // Labels are gathered first, since deleting a child while the iterator walks the
                // same list would pull it from under the iterator.
                OrdCollection labels;
                Veltrane::ChildIterator it(atom, Veltrane::AnnotationProperty::classType);
                while (Object* o = it.GetNext()) labels.Add(o);
                for (Object* o : labels)
                    if (IsChargeLabel(o->GetLabel())) {
                        delete o;
                        updateHint_ |= HintTreeStructure;
                    }
            }
            // A metal's donor bonds become ordinary bonds once the atom takes hydrogens.
            if (!oldImplicit && newImplicit)
                for (int i = 0; i < atom->GetNumBonds(); ++i)
                    if (Bond* bond = atom->GetBond(i); bond->IsCoordinateBond()) bond->SetBondType(Bond::Single);
        }
        // The set admits each molecule once and the vector keeps the order of first touch, so ten
        // changed atoms of one molecule cost one ring perception.
        if (Veltrane::Molecule* molecule = Veltrane::AtomUtils::FindParentMolecule(atom))
            if (inMolecules.insert(molecule).second) molecules.push_back(molecule);
        atom->UnSelect(false);
        updateHint_ |= HintSelection;
        for (int i = 0; i < atom->GetNumAttached(); ++i) {
            Bond* bond = atom->GetBond(i);
            bond->UnSelect(false);
            updateHint_ |= HintSelection;
            if (toHydrogen) bond->SetBondType(Bond::Single);
        }
    }

    for (Veltrane::Molecule* molecule : molecules) {
        // Ring results are written back to the model, but aromaticity is not applied, so this pass
        // is not what decides aromatic bond types.
        Veltrane::RingPerception perception(molecule);
        perception.SetApplyPerception(true);
        perception.SetApplyAromaticity(false);
        perception.Perceive();
    }
    if (doc->GetUpdateHydrogens())
        for (uint32_t handle : handles)
            if (auto* atom = ModelCast<Atom>(Base::GetObjectA(handle))) UpdateHydrogens(atom, true, true);
    return true;
}

} // namespace Veltrane_Commands
