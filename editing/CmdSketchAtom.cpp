#include "editing/CmdSketchAtom.h"

#include "framework/detail/CommandSupport.h"
#include "framework/detail/Guards.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Bond;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::RootOf;

namespace {

// ---------------------------------------------------------------- document helpers

// The live 3D atom of a handle recorded during the run, or null.
Atom3d* LiveAtom(uint32_t handle)
{
    return Veltrane::ModelCast<Atom3d>(Veltrane::Base::GetObjectA(handle));
}

Object* NearestAncestor(const Object* object, uint16_t type)
{
    return object->FindAncestor(Veltrane::FilterType(type, Veltrane::Filter::Pass));
}

// The molecule of an atom: its nearest molecule, or its parent when it lies in none.
TreeNode* MoleculeOf(const Atom3d* atom)
{
    Object* molecule = NearestAncestor(atom, Veltrane::Molecule::classType);
    return molecule ? static_cast<TreeNode*>(molecule) : atom->GetParent();
}

TreeNode* ChainOf(const Atom3d* atom) { return static_cast<TreeNode*>(NearestAncestor(atom, Veltrane::Chain::classType)); }

// The symmetry map of the one cell both atoms lie in, when that map is enabled.
Veltrane::SymmetryMap* SharedSymmetryMap(const Atom3d* a, const Atom3d* b)
{
    auto* cellA = static_cast<Veltrane::Cell3d*>(NearestAncestor(a, Veltrane::Cell3d::classType));
    auto* cellB = static_cast<Veltrane::Cell3d*>(NearestAncestor(b, Veltrane::Cell3d::classType));
    if (!cellA || cellA != cellB || !cellA->IsSymmetryMapEnabled()) return nullptr;
    return cellA->GetSymmetryMap();
}

// Moves the children of `source` into `target` and deletes `source`; true when it did. Containers
// that are the root or lie one inside the other are left alone: nothing may move into itself.
bool MergeInto(TreeNode* source, TreeNode* target)
{
    if (!source || !target || source == target) return false;
    if (source->IsA(TreeRoot::classType) || target->IsA(TreeRoot::classType)) return false;
    if (!Veltrane::MoveChildren(source, target)) return false;
    delete source;
    return true;
}

// An existing coordinate bond between a metal and a non-metal is made again from the
// non-metal to the metal as a donor-metal bond; null when that does not apply.
Bond* RemakeMetalBond(Atom3d* a, Atom3d* b)
{
    Bond* existing = a->FindBond(b);
    const bool metalA = Veltrane::Element::IsMetal(a->GetElementType());
    const bool metalB = Veltrane::Element::IsMetal(b->GetElementType());
    if (!existing || !existing->IsCoordinateBond() || metalA == metalB) return nullptr;
    Atom3d* nonMetal = metalA ? b : a;
    Atom3d* metal = metalA ? a : b;
    return nonMetal->MakeBond(metal, Bond::DonorMetal, true);
}

} // namespace

// ================================================================ CmdCreateAtom

CmdCreateAtom::CmdCreateAtom() : element_("C"), hybridization_(0), displayStyle_(0) {}

CmdCreateAtom::CmdCreateAtom(const Point3d& position, const CString& element, long hybridization, int displayStyle)
    : position_(position), element_(element), hybridization_(int32_t(hybridization)), displayStyle_(displayStyle)
{
}

CmdCreateAtom::CmdCreateAtom(const CmdCreateAtom& other)
    : Command(), position_(other.position_), element_(other.element_), hybridization_(other.hybridization_),
      createdAtom_(other.createdAtom_), displayStyle_(other.displayStyle_)
{
}

CmdCreateAtom::~CmdCreateAtom() = default;

CmdCreateAtom& CmdCreateAtom::operator=(const CmdCreateAtom& other)
{
    position_ = other.position_;
    element_ = other.element_;
    hybridization_ = other.hybridization_;
    createdAtom_ = other.createdAtom_;
    displayStyle_ = other.displayStyle_;
    return *this;
}

Command::UpdateHint CmdCreateAtom::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdCreateAtom::Copy() const { return new CmdCreateAtom(*this); }

CString CmdCreateAtom::GetName() const { return "Create Atom"; }

Atom3d* CmdCreateAtom::GetCreatedAtom() const { return LiveAtom(createdAtom_); }

// Deselects first; an unknown element then fails before the new molecule is made, so that a
// failed run leaves no empty molecule behind. None of the sketch commands sets a message.
bool CmdCreateAtom::Do(ChemDoc* doc)
{
    createdAtom_ = 0;
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    root->UnSelect(true);
    const Veltrane::Element* element = Veltrane::FindElementFromText(element_);
    if (!element) return false;
    Veltrane::Molecule* molecule = CmdSketch::CreateMolecule(root);
    auto* atom = new Atom3d(molecule, element->GetSymbol());
    atom->SetID(1);
    atom->SetHybridization(hybridization_);
    atom->SetXYZ(position_);
    atom->SetDisplayStyle(displayStyle_);
    if (doc->GetUpdateHydrogens()) atom->UpdateHydrogens(Atom::AllHydrogens, true, true);
    createdAtom_ = atom->GetOID();
    molecule->Select(true);
    return true;
}

// ================================================================ CmdSketchAtom

CmdSketchAtom::CmdSketchAtom() : element_("C"), bondType_(0) {}

CmdSketchAtom::CmdSketchAtom(Atom3d* fromAtom, const Point3d& target, const CString& element, long bondType)
    : fromAtom_(fromAtom), element_(element), bondType_(int32_t(bondType)), target_(target)
{
}

CmdSketchAtom::CmdSketchAtom(const CmdSketchAtom& other)
    : CmdSketch(), fromAtom_(other.fromAtom_), element_(other.element_), bondType_(other.bondType_),
      target_(other.target_), createdAtom_(other.createdAtom_)
{
}

CmdSketchAtom::~CmdSketchAtom() = default;

CmdSketchAtom& CmdSketchAtom::operator=(const CmdSketchAtom& other)
{
    CmdSketch::operator=(other);
    fromAtom_ = other.fromAtom_;
    element_ = other.element_;
    bondType_ = other.bondType_;
    target_ = other.target_;
    createdAtom_ = other.createdAtom_;
    return *this;
}

Command::UpdateHint CmdSketchAtom::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdSketchAtom::Copy() const { return new CmdSketchAtom(*this); }

CString CmdSketchAtom::GetName() const { return "Sketch Atom"; }

Atom3d* CmdSketchAtom::GetCreatedAtom() const { return LiveAtom(createdAtom_); }

// Deselects before anything is checked; every failure leaves the deselection.
bool CmdSketchAtom::Do(ChemDoc* doc)
{
    createdAtom_ = 0;
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    root->UnSelect(true);
    auto* from = Veltrane::ModelCast<Atom3d>(fromAtom_.GetObjectA(root));
    if (!from || !Veltrane::FindElementFromText(element_)) return false;
    // Sprouting grows within a molecule; an atom outside any is left alone.
    if (!Veltrane::FindMolecule(from)) return false;

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    UpdateHydrogenInfo(from, hasHydrogens, shown);
    Atom3d* created = from->SproutAtom(target_, element_, bondType_, hasHydrogens, false);
    if (!created) return false;
    createdAtom_ = created->GetOID();
    created->Select(true);
    if (Bond* bond = from->FindBond(created)) bond->Select(true);

    // Regenerating the first atom's hydrogens may remove the new atom when it is a hydrogen.
    UpdateHydrogens(from, hasHydrogens, shown);
    if (Atom3d* live = LiveAtom(createdAtom_)) UpdateHydrogens(live, hasHydrogens, shown);
    return true;
}

// ================================================================ CmdSketchBond

CmdSketchBond::CmdSketchBond() : bondType_(0) {}

CmdSketchBond::CmdSketchBond(Atom3d* firstAtom, const Atom3d* secondAtom, long bondType)
    : firstAtom_(firstAtom), secondAtom_(secondAtom), bondType_(int32_t(bondType))
{
}

CmdSketchBond::CmdSketchBond(const CmdSketchBond& other)
    : CmdSketch(), firstAtom_(other.firstAtom_), secondAtom_(other.secondAtom_), bondType_(other.bondType_)
{
}

CmdSketchBond::~CmdSketchBond() = default;

CmdSketchBond& CmdSketchBond::operator=(const CmdSketchBond& other)
{
    CmdSketch::operator=(other);
    firstAtom_ = other.firstAtom_;
    secondAtom_ = other.secondAtom_;
    bondType_ = other.bondType_;
    return *this;
}

Command::UpdateHint CmdSketchBond::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdSketchBond::Copy() const { return new CmdSketchBond(*this); }

CString CmdSketchBond::GetName() const { return "Sketch Bond"; }

// Deselects before the atoms are resolved; every failure leaves the deselection.
bool CmdSketchBond::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    root->UnSelect(true);
    auto* a = Veltrane::ModelCast<Atom3d>(firstAtom_.GetObjectA(root));
    auto* b = Veltrane::ModelCast<Atom3d>(secondAtom_.GetObjectA(root));
    if (!a || !b || a == b) return false;   // never a bond from an atom to itself

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    UpdateHydrogenInfo(a, hasHydrogens, shown);
    UpdateHydrogenInfo(b, hasHydrogens, shown);

    // The symmetry map that covers both atoms hears of the change once, when the guard goes.
    const detail::EventsHeldBack<Veltrane::SymmetryMap> heldBack(SharedSymmetryMap(a, b));

    // Containers are found before anything moves: molecules merge into the second atom's,
    // chains into the first atom's.
    TreeNode* moleculeA = MoleculeOf(a);
    TreeNode* moleculeB = MoleculeOf(b);
    TreeNode* chainA = ChainOf(a);
    TreeNode* chainB = ChainOf(b);
    // An atom without a molecule has its chain as container: once merged away, it is gone.
    if (MergeInto(moleculeA, moleculeB)) {
        if (chainA == moleculeA) chainA = nullptr;
        if (chainB == moleculeA) chainB = nullptr;
    }
    if (chainA && chainB) MergeInto(chainB, chainA);

    Bond* bond = RemakeMetalBond(a, b);
    if (!bond) bond = a->MakeBond(b, bondType_, true);
    if (bond) bond->SetDisplayStyle(a->GetDisplayStyle());

    // Regenerating hydrogens may delete objects: each is looked up again before it is touched.
    const uint32_t handleA = a->GetOID(), handleB = b->GetOID();
    const uint32_t handleBond = bond ? bond->GetOID() : 0;
    if (Atom3d* liveA = LiveAtom(handleA)) {
        UpdateHydrogens(liveA, hasHydrogens, shown);
        liveA->SetHybridization(Atom::HybridizationPerceive);
    }
    if (Atom3d* liveB = LiveAtom(handleB)) {
        UpdateHydrogens(liveB, hasHydrogens, shown);
        liveB->SetHybridization(Atom::HybridizationPerceive);
        liveB->Select(true);
    }
    if (auto* liveBond = Veltrane::ModelCast<Bond>(handleBond ? Veltrane::Base::GetObjectA(handleBond) : nullptr))
        liveBond->Select(true);
    return bond != nullptr;
}

} // namespace Veltrane_Commands
