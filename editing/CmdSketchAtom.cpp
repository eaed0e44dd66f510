#include "editing/CmdSketchAtom.h"

#include <charconv>
#include <string>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Bond;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::StringUtils;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Hybridization type that has the model work the hybridization out again.
constexpr int HybridizationToPerceive = 12;
// Defaults of the text forms: a single bond, atoms drawn as lines.
constexpr int DefaultTextBondType = Bond::Single;
constexpr int DefaultTextDisplayStyle = Atom::StyleLine;

const char* const NoDocumentMessage = "No document with a tree root";

// ---------------------------------------------------------------- text forms

bool ParseWord(CString& rest, CString& word) { return StringUtils::Parse(rest, word); }

bool AtEnd(const CString& rest)
{
    CString copy = rest, word;
    return !StringUtils::Parse(copy, word);
}

// A decimal object number, or a 64-bit id in hexadecimal after "0x".
bool ParseAtomReference(CString& rest, Veltrane::OIV& reference)
{
    CString word;
    if (!ParseWord(rest, word)) return false;
    const std::string& text = word.str();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    if (hex) {
        uint64_t id = 0;
        const auto parsed = std::from_chars(first, last, id, 16);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
        reference = Veltrane::OIV(Ostrel::ObjectId(id));
    } else {
        uint32_t number = 0;
        const auto parsed = std::from_chars(first, last, number, 10);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
        reference = Veltrane::OIV(number, 0);
    }
    return !reference.IsNull();
}

bool ParseReal(CString& rest, double& value)
{
    CString word;
    return ParseWord(rest, word) && StringUtils::StringToReal(word, value);
}

bool ParsePoint(CString& rest, Point3d& point)
{
    return ParseReal(rest, point.x) && ParseReal(rest, point.y) && ParseReal(rest, point.z);
}

// An optional integer: absent leaves `value` as it is; present but not an integer fails.
bool ParseOptionalInteger(CString& rest, int& value)
{
    CString word;
    if (!ParseWord(rest, word)) return true;
    return StringUtils::StringToInteger(word, value);
}

// ---------------------------------------------------------------- document helpers

CString UnknownElementMessage(const CString& element)
{
    CString message;
    message.Format("Unknown element \"%s\"", element.GetString());
    return message;
}

// Starts a run that makes an atom: clears the command's message and finds the document's root
// and the element; when either is missing records why and gives false.
bool StartAtomRun(Command& command, ChemDoc* doc, const CString& elementText, TreeRoot*& root,
                  Veltrane::Element*& element)
{
    command.SetErrorMessage(CString());
    root = detail::RootOf(doc);
    if (!root) {
        command.SetErrorMessage(NoDocumentMessage);
        return false;
    }
    element = Veltrane::FindElementFromText(elementText);
    if (!element) {
        command.SetErrorMessage(UnknownElementMessage(elementText));
        return false;
    }
    return true;
}

// The live 3D atom of a handle recorded during the run, or null.
Atom3d* LiveAtom(uint32_t handle)
{
    Veltrane::Base* object = Veltrane::Base::GetObjectA(handle);
    return object && object->IsA(Atom3d::classType) ? static_cast<Atom3d*>(object) : nullptr;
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

CmdCreateAtom* CmdCreateAtom::Create(const char* text)
{
    if (!text) return nullptr;
    CString rest(text), element;
    Point3d position;
    int hybridization = 0, style = DefaultTextDisplayStyle;
    if (!ParseWord(rest, element) || !ParsePoint(rest, position)) return nullptr;
    if (!ParseOptionalInteger(rest, hybridization) || !ParseOptionalInteger(rest, style) || !AtEnd(rest)) return nullptr;
    return new CmdCreateAtom(position, element, hybridization, int(style));
}

Command::UpdateHint CmdCreateAtom::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdCreateAtom::Copy() const { return new CmdCreateAtom(*this); }

CString CmdCreateAtom::GetName() const { return "Create Atom"; }

Atom3d* CmdCreateAtom::GetCreatedAtom() const { return LiveAtom(createdAtom_); }

bool CmdCreateAtom::Do(ChemDoc* doc)
{
    createdAtom_ = 0;
    TreeRoot* root = nullptr;
    Veltrane::Element* element = nullptr;
    if (!StartAtomRun(*this, doc, element_, root, element)) return false;
    root->UnSelect(true);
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

CmdSketchAtom* CmdSketchAtom::Create(const char* text)
{
    if (!text) return nullptr;
    CString rest(text), element;
    Veltrane::OIV from;
    Point3d target;
    int bondType = DefaultTextBondType;
    if (!ParseAtomReference(rest, from) || !ParseWord(rest, element) || !ParsePoint(rest, target)) return nullptr;
    if (!ParseOptionalInteger(rest, bondType) || !AtEnd(rest)) return nullptr;
    auto* command = new CmdSketchAtom();
    command->fromAtom_ = from;
    command->element_ = element;
    command->target_ = target;
    command->bondType_ = int32_t(bondType);
    return command;
}

Command::UpdateHint CmdSketchAtom::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdSketchAtom::Copy() const { return new CmdSketchAtom(*this); }

CString CmdSketchAtom::GetName() const { return "Sketch Atom"; }

Atom3d* CmdSketchAtom::GetCreatedAtom() const { return LiveAtom(createdAtom_); }

bool CmdSketchAtom::Do(ChemDoc* doc)
{
    createdAtom_ = 0;
    TreeRoot* root = nullptr;
    Veltrane::Element* element = nullptr;
    if (!StartAtomRun(*this, doc, element_, root, element)) return false;
    root->UnSelect(true);
    Object* resolved = fromAtom_.GetObjectA(root);
    if (!resolved || !resolved->IsA(Atom3d::classType)) {
        SetErrorMessage(resolved ? "The atom to grow from is not a 3D atom" : "The atom to grow from no longer exists");
        return false;
    }
    auto* from = static_cast<Atom3d*>(resolved);
    if (!Veltrane::FindMolecule(from)) {
        SetErrorMessage("The atom to grow from lies in no molecule");
        return false;
    }

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    UpdateHydrogenInfo(from, hasHydrogens, shown);
    Atom3d* created = from->SproutAtom(target_, element_, bondType_, hasHydrogens, false);
    if (!created) {
        SetErrorMessage("No atom could be grown from the atom");
        return false;
    }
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

CmdSketchBond* CmdSketchBond::Create(const char* text)
{
    if (!text) return nullptr;
    CString rest(text);
    Veltrane::OIV first, second;
    int bondType = DefaultTextBondType;
    if (!ParseAtomReference(rest, first) || !ParseAtomReference(rest, second)) return nullptr;
    if (!ParseOptionalInteger(rest, bondType) || !AtEnd(rest)) return nullptr;
    auto* command = new CmdSketchBond();
    command->firstAtom_ = first;
    command->secondAtom_ = second;
    command->bondType_ = int32_t(bondType);
    return command;
}

Command::UpdateHint CmdSketchBond::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

Command* CmdSketchBond::Copy() const { return new CmdSketchBond(*this); }

CString CmdSketchBond::GetName() const { return "Sketch Bond"; }

bool CmdSketchBond::Do(ChemDoc* doc)
{
    SetErrorMessage(CString());
    TreeRoot* root = detail::RootOf(doc);
    if (!root) {
        SetErrorMessage(NoDocumentMessage);
        return false;
    }
    root->UnSelect(true);
    Object* first = firstAtom_.GetObjectA(root);
    Object* second = secondAtom_.GetObjectA(root);
    if (!first || !second) {
        SetErrorMessage("An atom to bond no longer exists");
        return false;
    }
    if (!first->IsA(Atom3d::classType) || !second->IsA(Atom3d::classType)) {
        SetErrorMessage("Only 3D atoms can be bonded");
        return false;
    }
    auto* a = static_cast<Atom3d*>(first);
    auto* b = static_cast<Atom3d*>(second);
    if (a == b) {
        SetErrorMessage("An atom cannot be bonded to itself");
        return false;
    }

    bool hasHydrogens = doc->GetUpdateHydrogens();
    bool shown = hasHydrogens;
    UpdateHydrogenInfo(a, hasHydrogens, shown);
    UpdateHydrogenInfo(b, hasHydrogens, shown);

    Veltrane::SymmetryMap* symmetryMap = SharedSymmetryMap(a, b);
    if (symmetryMap) symmetryMap->DisableEvents();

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
        liveA->SetHybridization(HybridizationToPerceive);
    }
    if (Atom3d* liveB = LiveAtom(handleB)) {
        UpdateHydrogens(liveB, hasHydrogens, shown);
        liveB->SetHybridization(HybridizationToPerceive);
        liveB->Select(true);
    }
    Veltrane::Base* liveBond = handleBond ? Veltrane::Base::GetObjectA(handleBond) : nullptr;
    if (liveBond && liveBond->IsA(Bond::classType)) static_cast<Bond*>(liveBond)->Select(true);

    if (symmetryMap) {
        symmetryMap->MarkDirty(false);
        symmetryMap->EnableEvents();
    }
    if (!bond) {
        SetErrorMessage("No bond could be made between the two atoms");
        return false;
    }
    return true;
}

} // namespace Veltrane_Commands
