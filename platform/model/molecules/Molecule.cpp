/*
 * Implements how atoms, bonds, residues, chains and molecules keep their links and derive their
 * display values. A bond enters itself in the lists of both ends when built and leaves them when
 * destroyed, and FindBond and the destructor of Bondable rely on that symmetry. Atoms take their
 * element data from the shared ElementFactory by atomic number. Chains and molecules compute most
 * answers on demand by walking their children or descendants.
 */
#include "platform/model/molecules/Molecule.h"

#include <algorithm>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/AtomStyles.h"

namespace Veltrane {

namespace {
// Atoms copy these values when they are constructed, so changing a default affects only atoms made
// afterwards.
float g_cpkScaleDefault = 1.0f;
float g_ballSizeDefault = 0.3f;
float g_stickRadiusDefault = 0.15f;
} // namespace

// ---------------------------------------------------------------- Bondable

Bondable::~Bondable()
{
    // Each bond unlinks itself from both ends as it goes.
    while (!bonds_.empty()) delete bonds_.back();
}

// Null for an index outside the bond list, as GetBond returns null there.
Bondable* Bondable::GetAttached(int i) const
{
    Bond* b = GetBond(i);
    return b ? b->GetOther(this) : nullptr;
}

Bond* Bondable::FindBond(const Bondable* other) const
{
    if (!other) return nullptr;
    // Scan the shorter list.
    const Bondable* from = bonds_.size() <= other->bonds_.size() ? this : other;
    // A bond between the two stands in both lists, so searching either one is enough.
    const Bondable* to = from == this ? other : this;
    for (Bond* b : from->bonds_)
        if (b->GetOther(from) == to) return b;
    return nullptr;
}

// MakeBond lives with the other structure-editing operations in StructureEditing.cpp.

// ---------------------------------------------------------------- Atom

bool Atom::GetShowBondOrder() const { return AtomStyles::ShowsBondOrder(GetDisplayStyle()); }

// An atomic number out of range is clamped, not refused: -5 becomes 0 and 200 becomes 118. The
// clamp also keeps the value within the uint8_t field.
Atom::Atom(TreeNode* parent, int atomicNumber)
    : Bondable(parent), cpkScale_(g_cpkScaleDefault), ballSize_(g_ballSizeDefault),
      stickRadius_(g_stickRadiusDefault), atomicNumber_(uint8_t(std::clamp(atomicNumber, 0, ElementFactory::MaxAtomicNumber)))
{
    SetDisplayStyle(StyleLine);
    SetColor(GetDefaultColor());
    // The atom counts as one atom itself and adds one to its parent's count.
    atomsBelow_ = 1;
    if (parent_) AddAtoms(parent_, 1, 0);
}

// Starts as element 0 and then switches to the symbol's element. An unknown symbol leaves it at
// element 0, in that element's colour.
Atom3d::Atom3d(TreeNode* parent, const CString& elementSymbol) : Atom(parent, 0)
{
    ChangeElement(elementSymbol);
    SetColor(GetDefaultColor());
}

Element* Atom::GetElement() const { return ElementFactory::GetElementFactory()->FindElementByAtomicNumber(atomicNumber_); }

// Label and colour stay as they are, unlike in ChangeElement. The chemistry generation moves on so
// that perceived chemistry held elsewhere can be seen to be out of date.
bool Atom::SetAtomicNumber(int z)
{
    if (z < 0 || z > ElementFactory::MaxAtomicNumber) return false;
    atomicNumber_ = uint8_t(z);
    NoteChemistryChange();
    return true;
}

bool Atom::ChangeElement(const CString& symbol)
{
    Element* e = ElementFactory::GetElementFactory()->FindElement(symbol);
    if (!e) return false;
    // A label or colour that was the old element's follows the new one.
    const Element* old = GetElement();
    // Both comparisons must come before atomicNumber_ changes, while the old element's values
    // still apply. A carbon labelled "C" becomes "N" when changed to nitrogen, but one labelled
    // "CA" keeps its label; a custom colour is kept in the same way.
    const bool symbolLabel = old && !GetLabel().IsEmpty() && GetLabel() == old->GetSymbol();
    const bool elementColor = old && GetColor() == old->GetColor();
    atomicNumber_ = uint8_t(e->GetAtomicNumber());
    if (symbolLabel) SetLabel(e->GetSymbol());
    if (elementColor) SetColor(e->GetColor());
    return true;
}

CString Atom::GetElementSymbol() const { return ElementFactory::GetElementFactory()->GetElementSymbol(atomicNumber_); }

Common::Color Atom::GetDefaultColor() const
{
    Element* e = GetElement();
    // This is the element's present colour, so it follows a change made with Element::SetColor.
    return e ? e->GetColor() : Common::Color::White();
}

void Atom::SetCPKScaleDefault(float s) { g_cpkScaleDefault = s; }
void Atom::SetBallSizeDefault(float s) { g_ballSizeDefault = s; }
void Atom::SetStickRadiusDefault(float r) { g_stickRadiusDefault = r; }
float Atom::GetCPKScaleDefault() { return g_cpkScaleDefault; }
float Atom::GetBallSizeDefault() { return g_ballSizeDefault; }
float Atom::GetStickRadiusDefault() { return g_stickRadiusDefault; }

double Atom::GetDisplaySize() const
{
    // Each "Single" style draws at the size of its twin that shows bond orders.
    Element* e = GetElement();
    // With a radius of 1.5 and the initial defaults, the scaled ball is 0.3 * 1.5 = 0.45 and the
    // CPK sphere 1.5 * 1.0 = 1.5, while the plain ball stays 0.3 for every element.
    const double vdw = e ? e->GetVDWRadius() : 1.5;
    switch (GetDisplayStyle()) {
    case StyleStick:
    case StyleStickSingle: return stickRadius_;
    case StyleBallAndStick:
    case StyleBallAndStickSingle: return ballSize_;
    case StyleScaledBallAndStick:
    case StyleScaledBallAndStickSingle: return ballSize_ * vdw;
    case StyleCPK: return vdw * cpkScale_;
    default: return 0.0;   // off, lines and polyhedra have no atom size
    }
}

// ---------------------------------------------------------------- Bond

Bond::Bond(TreeNode* parent, Bondable* first, Bondable* second, int bondType)
    : TreeNode(parent), first_(first), second_(second), bondOrder_(GetBondOrderDefault(bondType)), bondType_(bondType)
{
    if (first_) first_->bonds_.push_back(this);
    // A bond whose ends are the same object is listed once, not twice.
    if (second_ && second_ != first_) second_->bonds_.push_back(this);
}

Bond::~Bond()
{
    for (Bondable* end : {first_, second_}) {
        if (!end) continue;
        auto& list = end->bonds_;
        // The remaining bonds keep their order. The loop in ~Bondable ends only because this erase
        // shortens its list with each deletion.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Bond::SetBondType(int type)
{
    bondType_ = type;
    // An order set earlier with SetBondOrder is overwritten by the type's default.
    bondOrder_ = GetBondOrderDefault(type);
    Bondable::NoteChemistryChange();
}

double Bond::GetBondOrderDefault(int type)
{
    switch (type) {
    case Double: return 2.0;
    case Triple: return 3.0;
    case Aromatic: case Amide: case Delocalized: return 1.5;
    case Unknown: return 0.0;
    // Besides Single, this covers the coordinate types 11 to 14.
    default: return 1.0;
    }
}

double Bond::GetLength() const
{
    if (!first_ || !second_) return 0.0;
    return Geometry::Point3d::Distance(first_->GetXYZ(), second_->GetXYZ());
}

// ---------------------------------------------------------------- residues and molecules

Atom* AminoAcid::GetCAlpha() const
{
    // Looks only at direct children and returns the first exact match.
    for (TreeNode* c : GetChildren())
        if (c->IsA(ClassTypes::Atom) && c->GetLabel() == "CA") return static_cast<Atom*>(c);
    return nullptr;
}

// ---------------------------------------------------------------- chains

int AminoAcidChain::GetDisplayStyle() const
{
    // The base class is called by name because this override would otherwise call itself.
    const int own = TreeNode::GetDisplayStyle();
    // One deviating amino acid is enough: a chain of style 3 with residues 3, 3, 5 reports 8
    // (StylePerResidue), and with residues 3, 3, 3 it reports 3.
    for (const TreeNode* child : GetChildren())
        if (child->IsA(ClassTypes::AminoAcid) && child->GetDisplayStyle() != own) return StylePerResidue;
    return own;
}

void AminoAcidChain::SetDisplayStyle(int style, bool propagate)
{
    // Without `propagate` the residues keep their styles, so GetDisplayStyle may then report
    // StylePerResidue instead of the style just set.
    TreeNode::SetDisplayStyle(style);
    if (!propagate) return;
    for (TreeNode* child : GetChildren())
        if (child->IsA(ClassTypes::AminoAcid)) child->SetDisplayStyle(style);
}

int AminoAcidChain::GetAminoAcidDisplayStyle() const
{
    for (const TreeNode* child : GetChildren())
        if (child->IsA(ClassTypes::AminoAcid)) return child->GetDisplayStyle();
    return TreeNode::GetDisplayStyle();
}

bool AminoAcidChain::HasSecondaryStructure() const
{
    // Only the presence of the property counts; its value is not looked at.
    for (const TreeNode* child : GetChildren())
        if (child->IsA(ClassTypes::AminoAcid) && child->HasProperty("Secondary Structure")) return true;
    return false;
}

Common::Color NucleicAcidChain::GetDefaultColor() const { return Common::Color::FromBytes(192, 192, 192, 255); }

// The plain mean of the positions, without mass weighting: atoms at (0,0,0) and (2,0,0) give
// (1,0,0).
Geometry::Point3d Molecule::CalculateCenter() const
{
    Geometry::Point3d sum;
    int n = 0;
    DescendentIterator it(this, ClassTypes::Atom);
    while (Object* o = it.GetNext()) {
        sum += static_cast<Atom*>(o)->GetXYZ();
        ++n;
    }
    return n ? sum / double(n) : sum;
}

void Molecule::CalculateExtents(Geometry::Point3d& high, Geometry::Point3d& low) const
{
    // The corners start at opposite extremes so that the first atom replaces both. Atoms at
    // (1,5,0) and (3,2,0) give high (3,5,0) and low (1,2,0), so a corner need not be the position
    // of an atom.
    high = Geometry::Point3d::Smallest();
    low = Geometry::Point3d::Largest();
    DescendentIterator it(this, ClassTypes::Atom);
    bool any = false;
    while (Object* o = it.GetNext()) {
        const Geometry::Point3d p = static_cast<Atom*>(o)->GetXYZ();
        high = Geometry::Point3d::Max(high, p);
        low = Geometry::Point3d::Min(low, p);
        any = true;
    }
    // Without this, a molecule with no atoms would return the inverted starting extremes as its
    // box.
    if (!any) high = low = Geometry::Point3d();
}

int Molecule::GetNumAtoms() const { return GetNumAtomsBelow(); }

} // namespace Veltrane
