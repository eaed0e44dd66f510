// Structure-building operations: bonds, attached lists, hydrogens, sprouting and container moves.
#include "platform/model/molecules/StructureEditing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "platform/chemistry_services/RingPerception.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

constexpr int HydrogenNumber = 1;
constexpr int CarbonNumber = 6;
constexpr double HydrogenCovalentRadius = 0.31;
constexpr double Epsilon = 1e-8;

// ---------------------------------------------------------------- small vector helpers

bool Unit(Point3d& v)
{
    if (!(v.LengthSquared() > Epsilon * Epsilon) || !std::isfinite(v.LengthSquared())) return false;
    return v.Normalize();
}

// A unit vector at right angles to the unit vector `u`.
Point3d AnyPerpendicular(const Point3d& u)
{
    Point3d axis = std::fabs(u.x) < 0.9 ? Point3d(1.0, 0.0, 0.0) : Point3d(0.0, 1.0, 0.0);
    Point3d p = u.Cross(axis);
    Unit(p);
    return p;
}

// The part of `v` at right angles to the unit vector `u`, as a unit vector; false when none.
bool PerpendicularPart(const Point3d& v, const Point3d& u, Point3d& out)
{
    out = v - u * v.Dot(u);
    return Unit(out);
}

// ---------------------------------------------------------------- neighbours

bool IsTerminalHydrogenOf(const Bondable* candidate, const Atom* owner)
{
    if (!candidate || !candidate->IsA(ClassTypes::Atom)) return false;
    const auto* atom = static_cast<const Atom*>(candidate);
    return atom->IsTerminalHydrogen() && atom->GetBond(0)->GetOther(atom) == owner;
}

std::vector<Atom3d*> TerminalHydrogens(const Atom* atom)
{
    std::vector<Atom3d*> hydrogens;
    for (Bond* bond : atom->GetBonds()) {
        Bondable* other = bond->GetOther(atom);
        if (IsTerminalHydrogenOf(other, atom) && other->IsA(ClassTypes::Atom3d)) hydrogens.push_back(static_cast<Atom3d*>(other));
    }
    return hydrogens;
}

// Unit directions from the atom to each neighbour other than its terminal hydrogens.
std::vector<Point3d> OtherNeighbourDirections(const Atom* atom)
{
    std::vector<Point3d> directions;
    for (Bond* bond : atom->GetBonds()) {
        Bondable* other = bond->GetOther(atom);
        if (!other || IsTerminalHydrogenOf(other, atom)) continue;
        Point3d d = other->GetXYZ() - atom->GetXYZ();
        if (Unit(d)) directions.push_back(d);
    }
    return directions;
}

// ---------------------------------------------------------------- valence model

bool TreatsAtom(int hydrogenSet, const Atom& atom)
{
    const int z = atom.GetElementType();
    if (z == HydrogenNumber) return false;
    switch (hydrogenSet) {
    case Atom::PolarHydrogens: return z != CarbonNumber;
    case Atom::CarbonHydrogens: return z == CarbonNumber;
    default: return true;
    }
}

// The valences an element takes with a formal charge, smallest first; empty for elements that
// get no hydrogens (metals, noble gases, unknown).
std::vector<int> Valences(int z, int charge)
{
    auto shifted = [](std::vector<int> v, int by) {
        for (int& x : v) x = std::max(0, x + by);
        return v;
    };
    switch (z) {
    case 1: return {1};
    case 5: return shifted({3}, -charge);
    case 6: case 14: case 32: return shifted({4}, -std::abs(charge));
    case 7: case 33: return shifted({3}, charge);
    case 15: return shifted({3, 5}, charge);
    case 8: case 34: case 52: return shifted({2}, charge);
    case 16: return shifted({2, 4, 6}, charge);
    case 9: case 17: case 35: case 53: return shifted({1}, charge);
    default: return {};
    }
}

// Bond orders that use up the atom's valence: bonds to anything but its terminal hydrogens,
// coordinate bonds left out (a donor keeps its hydrogens).
int UsedValence(const Atom& atom)
{
    double used = 0.0;
    for (Bond* bond : atom.GetBonds()) {
        Bondable* other = bond->GetOther(&atom);
        if (IsTerminalHydrogenOf(other, &atom) || bond->IsCoordinateBond()) continue;
        used += bond->GetBondOrder();
    }
    return int(std::lround(used));
}

int HydrogensNeeded(const Atom& atom)
{
    const int used = UsedValence(atom);
    for (int valence : Valences(atom.GetElementType(), atom.GetFormalCharge()))
        if (valence >= used) return valence - used;
    return 0;
}

double CovalentRadius(int z)
{
    const Element* e = ElementFactory::GetElementFactory()->FindElementByAtomicNumber(z);
    return e ? e->GetCovalentRadius() : 0.75;
}

double BondLength(int z1, int z2, long bondType)
{
    double factor = 1.0;
    switch (bondType) {
    case Bond::Double: factor = 0.87; break;
    case Bond::Triple: factor = 0.78; break;
    case Bond::Aromatic: case Bond::Amide: case Bond::Delocalized: factor = 0.92; break;
    default: break;
    }
    return (CovalentRadius(z1) + CovalentRadius(z2)) * factor;
}

// ---------------------------------------------------------------- ideal directions

// The number of electron domains the atom's bonds suggest: 2 linear, 3 trigonal, 4 tetrahedral.
int DomainCount(const Atom& atom)
{
    int doubles = 0;
    bool multiple = false;
    for (Bond* bond : atom.GetBonds()) {
        const double order = bond->GetBondOrder();
        if (order >= 2.5) return 2;
        if (order >= 1.9) ++doubles;
        if (order > 1.2) multiple = true;
    }
    if (doubles >= 2) return 2;
    return multiple ? 3 : 4;
}

// A reference direction at right angles to `u` (the direction to the only other neighbour X):
// towards another neighbour of X when there is one, so that new atoms stagger against it.
Point3d ReferencePerpendicular(const Atom& atom, const Point3d& u)
{
    for (Bond* bond : atom.GetBonds()) {
        Bondable* x = bond->GetOther(&atom);
        if (!x || IsTerminalHydrogenOf(x, &atom)) continue;
        for (Bond* further : x->GetBonds()) {
            Bondable* y = further->GetOther(x);
            Point3d p;
            if (y && y != &atom && PerpendicularPart(y->GetXYZ() - x->GetXYZ(), u, p)) return p;
        }
    }
    return AnyPerpendicular(u);
}

// The direction farthest (in angle) from all `taken` ones, among a fixed sphere of samples.
Point3d FarthestDirection(const std::vector<Point3d>& taken)
{
    static const std::vector<Point3d> samples = [] {
        std::vector<Point3d> s;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z) {
                    Point3d p(x, y, z);
                    if (Unit(p)) s.push_back(p);
                }
        return s;
    }();
    Point3d best = samples.front();
    double bestScore = 2.0;   // the largest cosine to any taken direction; smaller is better
    for (const Point3d& s : samples) {
        double score = -1.0;
        for (const Point3d& t : taken) score = std::max(score, s.Dot(t));
        if (score < bestScore - 1e-12) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// `count` directions for new neighbours of an atom whose present neighbours lie along `fixed`,
// on the ideal geometry of `domains` domains where that applies, else spread out.
std::vector<Point3d> FreeDirections(const Atom& atom, const std::vector<Point3d>& fixed, int count, int domains)
{
    std::vector<Point3d> out;
    const size_t m = fixed.size();
    const int total = std::max(domains, int(m) + count);
    const double tetrahedral = std::acos(-1.0 / 3.0);
    if (total == 2 && m == 0) {
        out = {Point3d(1, 0, 0), Point3d(-1, 0, 0)};
    } else if (total == 2 && m == 1) {
        out = {-fixed[0]};
    } else if (total == 3 && m == 0) {
        out = {Point3d(1, 0, 0), Point3d(-0.5, std::sqrt(0.75), 0), Point3d(-0.5, -std::sqrt(0.75), 0)};
    } else if (total == 3 && m == 1) {
        const Point3d p = ReferencePerpendicular(atom, fixed[0]);
        out = {fixed[0] * -0.5 + p * std::sqrt(0.75), fixed[0] * -0.5 - p * std::sqrt(0.75)};
    } else if (total == 4 && m == 0) {
        const double s = 1.0 / std::sqrt(3.0);
        out = {Point3d(s, s, s), Point3d(s, -s, -s), Point3d(-s, s, -s), Point3d(-s, -s, s)};
    } else if (total == 4 && m == 1) {
        const Point3d u = fixed[0];
        const Point3d p = -ReferencePerpendicular(atom, u);   // the first new atom anti to it
        const Point3d q = u.Cross(p);
        for (int i = 0; i < 3; ++i) {
            const double phi = 2.0 * M_PI / 3.0 * i;
            out.push_back(u * std::cos(tetrahedral) + (p * std::cos(phi) + q * std::sin(phi)) * std::sin(tetrahedral));
        }
    } else if (total == 4 && m == 2) {
        Point3d bisector = -(fixed[0] + fixed[1]);
        Point3d normal = fixed[0].Cross(fixed[1]);
        if (Unit(bisector) && Unit(normal)) {
            const double half = tetrahedral / 2.0;
            out = {bisector * std::cos(half) + normal * std::sin(half), bisector * std::cos(half) - normal * std::sin(half)};
        }
    } else if ((total == 3 && m == 2) || (total == 4 && m == 3)) {
        Point3d d;
        for (const Point3d& f : fixed) d -= f;
        if (Unit(d)) out = {d};
    }
    for (Point3d& d : out)
        if (!Unit(d)) d = Point3d();
    // Whatever the ideal cases leave open (or leave degenerate) is spread out one by one.
    std::vector<Point3d> taken = fixed;
    std::vector<Point3d> result;
    for (int i = 0; i < count; ++i) {
        Point3d d = size_t(i) < out.size() ? out[size_t(i)] : Point3d();
        if (d == Point3d()) d = FarthestDirection(taken);
        taken.push_back(d);
        result.push_back(d);
    }
    return result;
}

// Places all terminal hydrogens of the atom at ideal positions around it.
void PlaceHydrogens(Atom& atom)
{
    const std::vector<Atom3d*> hydrogens = TerminalHydrogens(&atom);
    if (hydrogens.empty()) return;
    const std::vector<Point3d> directions =
        FreeDirections(atom, OtherNeighbourDirections(&atom), int(hydrogens.size()), DomainCount(atom));
    const double length = CovalentRadius(atom.GetElementType()) + HydrogenCovalentRadius;
    for (size_t i = 0; i < hydrogens.size(); ++i) hydrogens[i]->SetXYZ(atom.GetXYZ() + directions[i] * length);
}

// How closely a hydrogen points at the atom's other neighbours (largest cosine).
double Crowding(const Atom& atom, const Atom3d& hydrogen, const std::vector<Point3d>& others)
{
    Point3d d = hydrogen.GetXYZ() - atom.GetXYZ();
    if (!Unit(d)) return 2.0;   // on top of the atom: the first to go
    double worst = -1.0;
    for (const Point3d& o : others) worst = std::max(worst, d.Dot(o));
    return worst;
}

// Whether the atom can take one more bond of `order` after giving up `freed` hydrogens.
bool HasRoomFor(const Atom& atom, int order, int freed)
{
    if (!Element::HasImplicitHydrogens(atom.GetElementType())) return true;
    const std::vector<int> valences = Valences(atom.GetElementType(), atom.GetFormalCharge());
    double used = 0.0;
    for (Bond* bond : atom.GetBonds())
        if (!bond->IsCoordinateBond()) used += bond->GetBondOrder();
    return int(std::lround(used)) - freed + order <= valences.back();
}

bool ElementCarries(int z, int order)
{
    if (!Element::HasImplicitHydrogens(z)) return true;
    return order <= Valences(z, 0).back();
}

int NextAtomId(const TreeNode* parent)
{
    if (const Molecule* molecule = FindMolecule(parent)) return molecule->GetHighestAtomId() + 1;
    const Object* scope = parent;
    int highest = 0;
    const auto* top = static_cast<const TreeNode*>(scope);
    ForEachNodeBelow(top, [&](const TreeNode* n) {
        if (n->IsA(ClassTypes::Atom)) highest = std::max(highest, n->GetID());
        return true;
    });
    return highest + 1;
}

bool LiesInMolecule(const TreeNode* node) { return FindMolecule(node) != nullptr; }

// The terminal hydrogen that points most nearly along `direction` (the first one when the
// direction is zero), or null.
Atom3d* HydrogenTowards(const Atom& atom, const Point3d& direction)
{
    Atom3d* best = nullptr;
    double bestCos = -2.0;
    for (Atom3d* h : TerminalHydrogens(&atom)) {
        Point3d d = h->GetXYZ() - atom.GetXYZ();
        const double c = Unit(d) ? d.Dot(direction) : -1.5;
        if (!best || c > bestCos) {
            best = h;
            bestCos = c;
        }
        if (direction == Point3d()) break;
    }
    return best;
}

} // namespace

// ---------------------------------------------------------------- free functions

Element* FindElementFromText(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty()) return nullptr;
    ElementFactory* table = ElementFactory::GetElementFactory();
    if (trimmed.SpanIncluding("0123456789").GetLength() == trimmed.GetLength()) {
        int z = -1;
        if (!StringUtils::StringToInteger(trimmed, z)) return nullptr;
        return table->FindElementByAtomicNumber(z);
    }
    return table->FindElement(trimmed);
}

Molecule* FindMolecule(const Object* object)
{
    for (const Object* o = object; o; o = o->GetParent())
        if (o->IsA(ClassTypes::Molecule)) return static_cast<Molecule*>(const_cast<Object*>(o));
    return nullptr;
}

Molecule* AtomUtils::FindParentMolecule(const Object* object) { return FindMolecule(object); }

int AtomUtils::GetMoleculeAtomCount(const Molecule* molecule) { return molecule ? molecule->GetNumAtoms() : 0; }

bool MoveChildren(TreeNode* from, TreeNode* to)
{
    // O(children moved): the target's own children stay where they are.
    return to && to->AppendChildrenOf(from);
}

// ---------------------------------------------------------------- Bondable

Bond* Bondable::MakeBond(Bondable* other, int bondType, bool updateRings)
{
    if (!other || other == this) return nullptr;
    if (Bond* existing = FindBond(other)) {
        existing->SetBondType(bondType);
        existing->SetDirection(this);
        return existing;
    }
    Object* common = FindCommonAncestor(other);
    if (!common || !common->IsA(ClassTypes::TreeNode)) return nullptr;
    // A bond never hangs under an atom: take the nearest container above both.
    TreeNode* parent = static_cast<TreeNode*>(common);
    while (parent && parent->IsA(ClassTypes::Bondable)) parent = parent->GetParent();
    if (!parent) return nullptr;
    const bool closesRing = updateRings && IsInSameFragment(other);
    Bond* bond = new Bond(parent, this, other, bondType);
    if (closesRing) RingPerception::PerceiveFragment(this);
    return bond;
}

void Bondable::GetAttached(BaseCollection& out) const
{
    for (Bond* bond : bonds_)
        if (Bondable* other = bond->GetOther(this)) out.Add(other);
}

void Bondable::GetAttached(BaseCollection& out, const Filter& filter) const
{
    for (Bond* bond : bonds_) {
        Bondable* other = bond->GetOther(this);
        if (other && filter.Passes(other)) out.Add(other);
    }
}

uint32_t Bondable::NewWalk()
{
    static uint32_t lastWalk = 0;
    if (++lastWalk == 0) ++lastWalk;   // 0 is the stamp of objects no walk has reached
    return lastWalk;
}

// Two searches, one from each end, grown one atom at a time in turn: when one runs out the ends
// are apart, so the cost stays within twice the smaller fragment.
bool Bondable::IsInSameFragment(const Bondable* other) const
{
    if (!other) return false;
    if (other == this) return true;
    const uint32_t walk = NewWalk();   // the walk index tells which search reached an atom
    std::vector<const Bondable*> queues[2] = {{this}, {other}};
    size_t heads[2] = {0, 0};
    SetWalkIndex(walk, 0);
    other->SetWalkIndex(walk, 1);
    for (int turn = 0;; turn ^= 1) {
        std::vector<const Bondable*>& mine = queues[turn];
        if (heads[turn] == mine.size()) return false;
        const Bondable* b = mine[heads[turn]++];
        for (Bond* bond : b->bonds_) {
            const Bondable* next = bond->GetOther(b);
            if (!next) continue;
            const int reachedBy = next->GetWalkIndex(walk);
            if (reachedBy == (turn ^ 1)) return true;
            if (reachedBy < 0) {
                next->SetWalkIndex(walk, turn);
                mine.push_back(next);
            }
        }
    }
}

// ---------------------------------------------------------------- bond positions, pseudoatoms

int Bondable::GetBondPosition(const Bond* bond) const
{
    for (size_t i = 0; i < bonds_.size(); ++i)
        if (bonds_[i] == bond) return int(i);
    return -1;
}

bool Bondable::SetBondPosition(Bond* bond, int position)
{
    const int from = GetBondPosition(bond);
    if (from < 0 || position < 0 || size_t(position) >= bonds_.size()) return false;
    bonds_.erase(bonds_.begin() + from);
    bonds_.insert(bonds_.begin() + position, bond);
    return true;
}

PseudoAtom* PseudoAtom::CreatePseudoAtom(const BaseCollection& atoms)
{
    std::vector<Atom*> members;
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (Atom* a = ModelCast<Atom>(atoms.GetAt(i))) members.push_back(a);
    if (members.size() < 2) return nullptr;
    Object* common = atoms.FindCommonAncestor();
    auto* parent = ModelCast<TreeNode>(common);
    while (parent && (parent->IsA(ClassTypes::Bondable) || parent->IsA(ClassTypes::Bond))) parent = parent->GetParent();
    if (!parent) return nullptr;
    Point3d centre;
    for (Atom* a : members) centre += a->GetXYZ();
    auto* pseudo = new PseudoAtom(parent);
    pseudo->SetLabel("X");
    pseudo->SetXYZ(centre * (1.0 / double(members.size())));
    for (Atom* a : members) pseudo->group_.push_back(a->GetOID());
    return pseudo;
}

void PseudoAtom::GetAtomsInAtomGroup(BaseCollection& out) const
{
    for (uint32_t handle : group_)
        if (Atom* a = ModelCast<Atom>(Base::GetObjectA(handle))) out.Add(a);
}

void PseudoAtom::SetAtomGroup(const BaseCollection& atoms)
{
    group_.clear();
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (const Atom* a = ModelCast<Atom>(atoms.GetAt(i))) group_.push_back(a->GetOID());
}

// ---------------------------------------------------------------- Bond

bool Bond::IsCoordinateBond() const { return bondType_ >= DonorMetal && bondType_ <= MetalPiDelocalized; }

void Bond::SetDirection(const Bondable* from)
{
    if (from == second_ && from != first_) std::swap(first_, second_);
}

// ---------------------------------------------------------------- Atom hydrogens

bool Atom::IsTerminalHydrogen() const { return IsHydrogen() && GetNumBonds() == 1; }

int Atom::GetNumHydrogens() const { return int(TerminalHydrogens(this).size()); }

int Atom::GetNumImplicitHydrogens() const
{
    if (IsHydrogen()) return 0;
    return std::max(0, HydrogensNeeded(*this) - GetNumHydrogens());
}

void Atom::GetHydrogens(BaseCollection& out) const
{
    for (Atom3d* h : TerminalHydrogens(this)) out.Add(h);
}

int Atom3d::UpdateHydrogens(int hydrogenSet, bool addMissing, bool removeSurplus)
{
    if (!TreatsAtom(hydrogenSet, *this) || !GetParent()) return 0;
    std::vector<Atom3d*> hydrogens = TerminalHydrogens(this);
    const int needed = HydrogensNeeded(*this);
    int removed = 0, added = 0;
    if (removeSurplus && int(hydrogens.size()) > needed) {
        const std::vector<Point3d> others = OtherNeighbourDirections(this);
        std::stable_sort(hydrogens.begin(), hydrogens.end(), [&](const Atom3d* a, const Atom3d* b) {
            return Crowding(*this, *a, others) > Crowding(*this, *b, others);
        });
        for (size_t i = 0; int(hydrogens.size() - i) > needed; ++i, ++removed) delete hydrogens[i];
    }
    if (addMissing) {
        for (int have = GetNumHydrogens(); have < needed; ++have, ++added) {
            auto* h = new Atom3d(GetParent(), HydrogenNumber);
            h->SetLabel("H");
            h->SetXYZ(GetXYZ());
            h->SetDisplayStyle(GetDisplayStyle());
            MakeBond(h, Bond::Single, false)->SetDisplayStyle(GetDisplayStyle());
        }
    }
    if (added || removed) PlaceHydrogens(*this);
    return added ? added : -removed;
}

int Atom3d::RemoveHydrogens(int hydrogenSet)
{
    if (!TreatsAtom(hydrogenSet, *this)) return 0;
    const std::vector<Atom3d*> hydrogens = TerminalHydrogens(this);
    for (Atom3d* h : hydrogens) delete h;
    return int(hydrogens.size());
}

// ---------------------------------------------------------------- sprouting

Atom3d* Atom3d::SproutAtom(Point3d& target, CString element, long bondType, bool hasHydrogens, bool updateHydrogens)
{
    Element* e = FindElementFromText(element);
    TreeNode* parent = GetParent();
    if (!e || !parent || !LiesInMolecule(parent) || !Bond::IsBondType(int(bondType))) return nullptr;

    Point3d direction = target - GetXYZ();
    if (!Unit(direction)) direction = Point3d();
    Atom3d* replaced = hasHydrogens ? HydrogenTowards(*this, direction) : nullptr;
    // No atom grows from an atom at full valence (a terminal hydrogen among them), nor takes a
    // bond its own element cannot carry.
    const int order = int(std::lround(Bond::GetBondOrderDefault(int(bondType))));
    if (!HasRoomFor(*this, order, replaced ? 1 : 0) || !ElementCarries(e->GetAtomicNumber(), order)) return nullptr;
    if (replaced) {
        if (direction == Point3d()) {
            direction = replaced->GetXYZ() - GetXYZ();
            if (!Unit(direction)) direction = Point3d();
        }
        delete replaced;
    }
    if (direction == Point3d()) {
        std::vector<Point3d> around = OtherNeighbourDirections(this);
        for (Atom3d* h : TerminalHydrogens(this)) {
            Point3d d = h->GetXYZ() - GetXYZ();
            if (Unit(d)) around.push_back(d);
        }
        direction = FreeDirections(*this, around, 1, DomainCount(*this)).front();
    }

    const int id = NextAtomId(parent);
    auto* atom = new Atom3d(parent, e->GetSymbol());
    atom->SetLabel(e->GetSymbol());
    atom->SetID(id);
    atom->SetDisplayStyle(GetDisplayStyle());
    target = GetXYZ() + direction * BondLength(GetElementType(), e->GetAtomicNumber(), bondType);
    atom->SetXYZ(target);
    MakeBond(atom, int(bondType), false)->SetDisplayStyle(GetDisplayStyle());
    if (replaced) PlaceHydrogens(*this);
    if (updateHydrogens) UpdateHydrogens(AllHydrogens, true, true);
    return atom;
}

Atom3d* Atom3d::SproutAtom(CString element, long bondType, bool hasHydrogens, bool updateHydrogens)
{
    Point3d here = GetXYZ();
    return SproutAtom(here, element, bondType, hasHydrogens, updateHydrogens);
}

// ---------------------------------------------------------------- element classes and charges

bool Element::HasImplicitHydrogens(int elementType) { return !Valences(elementType, 0).empty(); }

bool Atom::IsValidFormalCharge(const Common::Rational& charge)
{
    const long num = charge.GetNumerator(), den = charge.GetDenominator();
    return den >= 1 && den <= 255 && std::labs(num) <= long(MaxFormalCharge) * den;
}

bool Atom::SetFormalCharge(const Common::Rational& charge)
{
    if (!IsValidFormalCharge(charge)) return false;
    formalCharge_ = int16_t(charge.GetNumerator());
    chargeDenominator_ = uint8_t(charge.GetDenominator());
    NoteChemistryChange();
    return true;
}

CString Atom::GetFormalChargePropertyName() { return "Formal Charge"; }

// ---------------------------------------------------------------- fragments

void Bondable::GetFragment(SetCollection& atoms, SetCollection& bonds, const Bondable* limit1, const Bondable* limit2,
                           bool) const
{
    const uint32_t walk = NewWalk();
    std::vector<const Bondable*> queue{this};
    SetWalkIndex(walk, 0);
    for (size_t head = 0; head < queue.size(); ++head) {
        const Bondable* b = queue[head];
        atoms.Add(const_cast<Bondable*>(b));
        if (head > 0 && (b == limit1 || b == limit2)) continue;
        for (Bond* bond : b->bonds_) {
            const Bondable* next = bond->GetOther(b);
            if (!next) continue;
            bonds.Add(bond);
            if (next->GetWalkIndex(walk) < 0) {
                next->SetWalkIndex(walk, int(queue.size()));
                queue.push_back(next);
            }
        }
    }
}

// ---------------------------------------------------------------- fusing

namespace {

constexpr double Tetrahedral = 1.9106332362490186;   // acos(-1/3), 109.47 degrees

// A unit vector at right angles to the unit vector `u` in the screen's x-y plane; the y axis
// for a `u` along z.
Point3d InPlanePerpendicular(const Point3d& u)
{
    Point3d p = Point3d(0.0, 0.0, 1.0).Cross(u);
    if (!Unit(p)) p = Point3d(0.0, 1.0, 0.0);
    return p;
}

// Rotation of `v` about the unit axis `k` by `angle` (Rodrigues).
Point3d RotateAbout(const Point3d& v, const Point3d& k, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

// The rotation that takes the unit vector `from` onto the unit vector `to`, applied to `v`.
Point3d AlignRotate(const Point3d& v, const Point3d& from, const Point3d& to)
{
    Point3d axis = from.Cross(to);
    const double c = std::clamp(from.Dot(to), -1.0, 1.0);
    if (!Unit(axis)) {
        if (c > 0.0) return v;
        axis = AnyPerpendicular(from);   // opposite: half a turn about any perpendicular
    }
    return RotateAbout(v, axis, std::acos(c));
}

// Unit direction from `atom` to the sum of its neighbours other than terminal hydrogens
// (`skip` left out); false when there is none.
bool NeighbourDirection(const Atom& atom, const Bondable* skip, Point3d& out)
{
    out = Point3d();
    for (Bond* bond : atom.GetBonds()) {
        Bondable* other = bond->GetOther(&atom);
        if (!other || other == skip || IsTerminalHydrogenOf(other, &atom)) continue;
        Point3d d = other->GetXYZ() - atom.GetXYZ();
        if (Unit(d)) out += d;
    }
    return Unit(out);
}

// The way a new neighbour of the atom points: the direction of the hydrogen nearest `towards`
// (which is deleted when `takeHydrogen`), else the direction its neighbours leave free.
Point3d TakeFreeDirection(Atom& atom, const Point3d& towards, bool takeHydrogen)
{
    if (takeHydrogen)
        if (Atom3d* h = HydrogenTowards(atom, towards)) {
            Point3d d = h->GetXYZ() - atom.GetXYZ();
            delete h;
            if (Unit(d)) return d;
        }
    std::vector<Point3d> around = OtherNeighbourDirections(&atom);
    for (Atom3d* h : TerminalHydrogens(&atom)) {
        Point3d d = h->GetXYZ() - atom.GetXYZ();
        if (Unit(d)) around.push_back(d);
    }
    return FreeDirections(atom, around, 1, DomainCount(atom)).front();
}

// The members of a collection that are atoms, with their terminal hydrogens that are not
// members themselves (they move with the fragment).
std::vector<Atom*> FragmentToMove(const OrdCollection& atoms)
{
    std::vector<Atom*> out;
    std::unordered_set<const Atom*> seen;
    for (Object* o : atoms)
        if (Atom* a = ModelCast<Atom>(o); a && seen.insert(a).second) out.push_back(a);
    const size_t members = out.size();
    for (size_t i = 0; i < members; ++i)
        for (Atom3d* h : TerminalHydrogens(out[i]))
            if (seen.insert(h).second) out.push_back(h);
    return out;
}

// Moves the atoms rigidly: about `pivot`, the rotation taking `from` onto `to` and then `twist`
// radians about `to`, and `pivot` onto `target`.
void MoveRigidly(const std::vector<Atom*>& atoms, const Point3d& pivot, const Point3d& from, const Point3d& to,
                 double twist, const Point3d& target)
{
    for (Atom* a : atoms) {
        Point3d r = AlignRotate(a->GetXYZ() - pivot, from, to);
        if (twist != 0.0) r = RotateAbout(r, to, twist);
        a->SetXYZ(target + r);
    }
}

// `absorbed` goes into `keeper` (see Atom::Fuse); the ring flags are the caller's.
void FuseInto(Atom& keeper, Atom& absorbed)
{
    std::vector<Atom3d*> hydrogens = TerminalHydrogens(&absorbed);
    struct Remade {
        Bondable* other;
        int type;
        double order;
        bool inRing;
        int style;
    };
    std::vector<Remade> remade;
    for (Bond* bond : absorbed.GetBonds()) {
        Bondable* other = bond->GetOther(&absorbed);
        if (!other || other == &keeper || IsTerminalHydrogenOf(other, &absorbed) || keeper.FindBond(other)) continue;
        remade.push_back({other, bond->GetBondType(), bond->GetBondOrder(), bond->IsInRing(), bond->GetDisplayStyle()});
    }
    if (absorbed.IsInRing()) keeper.SetInRing(true);
    for (Atom3d* h : hydrogens) delete h;
    delete &absorbed;
    for (const Remade& r : remade) {
        if (Bond* bond = keeper.MakeBond(r.other, r.type, false)) {
            bond->SetBondOrder(r.order);
            bond->SetInRing(r.inRing);
            bond->SetDisplayStyle(r.style);
        }
    }
}

// Sets the entry holding `atom` to null.
void ClearEntry(OrdCollection& atoms, const Atom* atom)
{
    const int i = atoms.Find(atom);
    if (i >= 0) atoms.SetAt(i, nullptr);
}

// The finite points of a chain or ring request.
bool FinitePoint(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TreeNode* BuildParent(Object* parent)
{
    auto* node = ModelCast<TreeNode>(parent);
    return node && !node->IsA(ClassTypes::Bondable) && !node->IsA(ClassTypes::Bond) ? node : nullptr;
}

} // namespace

bool Atom::Fuse(Atom* absorbed)
{
    if (!absorbed || absorbed == this || !absorbed->GetParent()) return false;
    // Joining two fragments at one atom makes no new ring; within one fragment it may.
    const bool sameFragment = IsInSameFragment(absorbed);
    FuseInto(*this, *absorbed);
    if (sameFragment) RingPerception::PerceiveFragment(this);
    return true;
}

bool Atom::FuseChain(OrdCollection& atoms, float twist, int index, bool keepPlace)
{
    if (atoms.Contains(this)) return false;
    Atom* q = index >= 0 && index < atoms.GetSize() ? ModelCast<Atom>(atoms.GetAt(index)) : nullptr;
    const bool attach = q == nullptr;
    if (attach)
        for (Object* o : atoms)
            if ((q = ModelCast<Atom>(o))) break;
    if (!q) return false;
    const int freed = GetNumHydrogens() > 0 ? 1 : 0;
    if (attach && !HasRoomFor(*this, 1, freed)) return false;
    const bool hadHydrogens = GetNumHydrogens() > 0;
    const std::vector<Atom*> moving = FragmentToMove(atoms);
    Point3d outward;
    const bool oriented = NeighbourDirection(*q, nullptr, outward);
    const Point3d d = TakeFreeDirection(*this, oriented ? q->GetXYZ() - GetXYZ() : Point3d(), hadHydrogens);
    if (!keepPlace) {
        const double length = BondLength(GetElementType(), q->GetElementType(), Bond::Single);
        const Point3d target = attach ? GetXYZ() + d * length : GetXYZ();
        MoveRigidly(moving, q->GetXYZ(), oriented ? outward : d, d, double(twist) * M_PI / 180.0, target);
    }
    if (attach) {
        MakeBond(q, Bond::Single, true);
    } else {
        ClearEntry(atoms, q);
        Fuse(q);
    }
    if (hadHydrogens && IsA(ClassTypes::Atom3d)) static_cast<Atom3d*>(this)->UpdateHydrogens(AllHydrogens, true, true);
    return true;
}

bool Atom::FuseRing(OrdCollection& atoms, int index)
{
    if (atoms.Contains(this)) return false;
    Atom* q = index >= 0 && index < atoms.GetSize() ? ModelCast<Atom>(atoms.GetAt(index)) : nullptr;
    if (!q) return false;
    // A spiro atom takes two new neighbours for the one it gives: it needs the room.
    const int hydrogens = GetNumHydrogens();
    if (!HasRoomFor(*this, 2, std::min(hydrogens, 2))) return false;
    const std::vector<Atom*> moving = FragmentToMove(atoms);
    Point3d centre;
    int members = 0;
    for (Object* o : atoms)
        if (Atom* a = ModelCast<Atom>(o)) {
            centre += a->GetXYZ();
            ++members;
        }
    Point3d inward = centre * (1.0 / std::max(members, 1)) - q->GetXYZ();
    const bool oriented = Unit(inward);
    const Point3d d = TakeFreeDirection(*this, Point3d(), hydrogens > 0);
    MoveRigidly(moving, q->GetXYZ(), oriented ? inward : d, d, 0.0, GetXYZ());
    ClearEntry(atoms, q);
    FuseInto(*this, *q);   // the ring lay apart: no ring but the new one appears
    SetInRing(true);
    if (hydrogens > 0 && IsA(ClassTypes::Atom3d)) static_cast<Atom3d*>(this)->UpdateHydrogens(AllHydrogens, true, true);
    return true;
}

namespace {

// Lays the fragment `atoms` onto `bond` so that its bonded members qa and qb land on the bond's
// first and second atom, the fragment on the side away from the bond's other neighbours (the
// plane of that neighbourhood), then fuses qa and qb into the bond's atoms. With `tolerance`
// at or above 0 the fragment is rescaled when its qa-qb length differs from the bond's by more.
bool LayOntoBond(Bond& bond, OrdCollection& atoms, Atom* qa, Atom* qb, double tolerance, double twist)
{
    Atom* a = ModelCast<Atom>(bond.GetAtom(0));
    Atom* b = ModelCast<Atom>(bond.GetAtom(1));
    if (!a || !b || !qa || !qb || qa == qb || !qa->FindBond(qb) || atoms.Contains(a) || atoms.Contains(b)) return false;
    if (!HasRoomFor(*a, 1, a->GetNumHydrogens() > 0) || !HasRoomFor(*b, 1, b->GetNumHydrogens() > 0)) return false;

    // Target frame: along the bond, and across it away from the bond's other neighbours.
    const Point3d mid = (a->GetXYZ() + b->GetXYZ()) * 0.5;
    Point3d e = b->GetXYZ() - a->GetXYZ();
    if (!Unit(e)) return false;
    Point3d away;
    for (Atom* end : {a, b})
        for (Bond* other : end->GetBonds()) {
            Bondable* x = other->GetOther(end);
            Point3d p;
            if (x && x != a && x != b && !IsTerminalHydrogenOf(x, end) && PerpendicularPart(x->GetXYZ() - mid, e, p)) away -= p;
        }
    if (!Unit(away)) away = InPlanePerpendicular(e);
    if (twist != 0.0) away = RotateAbout(away, e, twist);
    // Source frame of the fragment: along qa-qb, and towards the fragment's centre.
    Point3d centre;
    int members = 0;
    for (Object* o : atoms)
        if (Atom* r = ModelCast<Atom>(o)) {
            centre += r->GetXYZ();
            ++members;
        }
    centre = centre * (1.0 / std::max(members, 1));
    const Point3d sourceMid = (qa->GetXYZ() + qb->GetXYZ()) * 0.5;
    Point3d es = qb->GetXYZ() - qa->GetXYZ();
    const double side = es.Length();
    if (!Unit(es)) return false;
    Point3d ss;
    if (!PerpendicularPart(centre - sourceMid, es, ss)) ss = AnyPerpendicular(es);
    const double length = bond.GetLength();
    const double scale = tolerance >= 0.0 && std::fabs(side - length) > tolerance && side > Epsilon ? length / side : 1.0;

    const std::vector<Atom*> moving = FragmentToMove(atoms);
    const Point3d ns = es.Cross(ss), nt = e.Cross(away);
    for (Atom* r : moving) {
        const Point3d v = r->GetXYZ() - sourceMid;
        const double x = v.Dot(es), y = v.Dot(ss), z = v.Dot(ns);
        r->SetXYZ(mid + (e * x + away * y + nt * z) * scale);
    }
    // Each end gives up the hydrogens nearest its new neighbours.
    auto giveUpHydrogens = [](Atom* end, Atom* landing, Atom* partner) {
        for (Bond* other : landing->GetBonds()) {
            Bondable* x = other->GetOther(landing);
            if (x && x != partner && !IsTerminalHydrogenOf(x, landing))
                if (Atom3d* h = HydrogenTowards(*end, x->GetXYZ() - end->GetXYZ())) delete h;
        }
    };
    const bool hydrogensA = a->GetNumHydrogens() > 0, hydrogensB = b->GetNumHydrogens() > 0;
    if (hydrogensA) giveUpHydrogens(a, qa, qb);
    if (hydrogensB) giveUpHydrogens(b, qb, qa);
    const bool ringBond = qa->FindBond(qb)->IsInRing();
    ClearEntry(atoms, qa);
    ClearEntry(atoms, qb);
    // The two fragments meet in one bond: it and its ends become ring members when the laid-on
    // bond was one; every other flag stands.
    FuseInto(*a, *qa);
    FuseInto(*b, *qb);
    if (ringBond) {
        a->SetInRing(true);
        b->SetInRing(true);
        bond.SetInRing(true);
    }
    for (auto [end, had] : {std::pair<Atom*, bool>{a, hydrogensA}, {b, hydrogensB}})
        if (had && end->IsA(ClassTypes::Atom3d)) static_cast<Atom3d*>(end)->UpdateHydrogens(Atom::AllHydrogens, true, true);
    return true;
}

} // namespace

bool Bond::FuseRing(OrdCollection& atoms, float tolerance, int first, int second)
{
    const int n = atoms.GetSize();
    if (first < 0 || second < 0 || first >= n || second >= n) return false;
    return LayOntoBond(*this, atoms, ModelCast<Atom>(atoms.GetAt(first)), ModelCast<Atom>(atoms.GetAt(second)),
                       std::max(0.0, double(tolerance)), 0.0);
}

bool Bond::FuseFragment(OrdCollection& fragment, float twist, Atom* end1, Atom* end2, Atom* bridge1, Atom* bridge2)
{
    if (!fragment.Contains(end1) || !fragment.Contains(end2)) return false;
    // Bridges name one neighbour on each side; the end next to bridge2 lands on the atom of this
    // bond next to bridge1 (its second atom when bridge1 is bonded to both), so that the two
    // neighbours meet at one atom of the fused bond.
    if (bridge1 && bridge2) {
        const int near1 = GetAtom(1)->IsBonded(bridge1) ? 1 : GetAtom(0)->IsBonded(bridge1) ? 0 : -1;
        const int near2 = end1->IsBonded(bridge2) ? 0 : end2->IsBonded(bridge2) ? 1 : -1;
        if (near1 >= 0 && near2 >= 0 && near1 != near2) std::swap(end1, end2);
    }
    return LayOntoBond(*this, fragment, end1, end2, -1.0, double(twist) * M_PI / 180.0);
}

// ---------------------------------------------------------------- chains and rings

int Atom3d::CreateChain(Object* parent, int count, double bondLength, const Point3d& start, const Point3d& end,
                        bool fitToSpan, OrdCollection& atoms, OrdCollection& bonds)
{
    TreeNode* node = BuildParent(parent);
    if (!node || count < 1 || count > MaxChainAtoms || !std::isfinite(bondLength) || !(bondLength > 0.0) ||
        !FinitePoint(start) || !FinitePoint(end))
        return 0;
    Point3d u = end - start;
    if (!Unit(u)) u = Point3d(1.0, 0.0, 0.0);
    const Point3d p = InPlanePerpendicular(u);
    const double advance = bondLength * std::sin(Tetrahedral / 2.0);   // along the chain per bond
    const double rise = bondLength * std::cos(Tetrahedral / 2.0);      // across it, every other atom
    int n = count;
    if (fitToSpan && count > 2)
        n = int(std::clamp(1.0 + std::floor(Point3d::Distance(start, end) / advance + 0.5), 2.0, double(count)));
    Atom3d* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* atom = new Atom3d(node, CarbonNumber);
        atom->SetLabel("C");
        atom->SetXYZ(start + u * (advance * i) + p * (i % 2 ? rise : 0.0));
        atoms.Add(atom);
        if (previous) bonds.Add(previous->MakeBond(atom, Bond::Single, false));
        previous = atom;
    }
    return n;
}

int Atom3d::CreateRing(Object* parent, int size, double bondLength, const Point3d& start, const Point3d& end,
                       bool unsaturated, OrdCollection& atoms, OrdCollection& bonds)
{
    TreeNode* node = BuildParent(parent);
    if (!node || size < 3 || size > MaxRingAtoms || !std::isfinite(bondLength) || !(bondLength > 0.0) ||
        !FinitePoint(start) || !FinitePoint(end))
        return 0;
    Point3d u = end - start;
    if (!Unit(u)) u = Point3d(1.0, 0.0, 0.0);
    const Point3d p = InPlanePerpendicular(u);
    const double radius = bondLength / (2.0 * std::sin(M_PI / size));
    const Point3d centre = start + u * radius;
    std::vector<Atom3d*> ring;
    for (int i = 0; i < size; ++i) {
        const double angle = 2.0 * M_PI * i / size;
        auto* atom = new Atom3d(node, CarbonNumber);
        atom->SetLabel("C");
        atom->SetXYZ(i == 0 ? start : centre + (u * -std::cos(angle) + p * std::sin(angle)) * radius);
        atom->SetInRing(true);
        atoms.Add(atom);
        ring.push_back(atom);
    }
    for (int i = 0; i < size; ++i) {
        // Kekule: every other bond double, never two at one atom (an odd ring keeps one single pair).
        const bool isDouble = unsaturated && i % 2 == 0 && i != size - 1;
        Bond* bond = ring[size_t(i)]->MakeBond(ring[size_t((i + 1) % size)], isDouble ? Bond::Double : Bond::Single, false);
        bond->SetInRing(true);
        bonds.Add(bond);
    }
    return size;
}

} // namespace Veltrane
