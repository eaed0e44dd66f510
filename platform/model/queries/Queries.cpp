/*
 * Builds the features of a structural query from selected objects and works out where they lie.
 * The Create functions reduce a selection to atoms or point items, check it, and make a feature
 * that monitors them. GetGeometry then derives centre and direction from the monitored items on
 * each call, so a feature follows its items when they move. Features may monitor other features,
 * since PointOf asks a feature for its own centre. The order of the items matters throughout: it
 * sets the side of a normal and the sense of a line or vector.
 */
#include "platform/model/queries/Queries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/chemistry_services/MoleculePerception.h"
#include "platform/geometry/Matrix3x3.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

// Stands for a position or value that does not exist; PointOf turns such positions away through
// Finite.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
// Below this a length (angstrom) or a spread of points counts as none.
constexpr double Tiny = 1e-9;

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The point an item stands for, when it is a point item (atom, point object or feature).
bool PointOf(const Object* item, Point3d& out)
{
    // A feature counts by its computed centre, so features built on features resolve downwards
    // until atoms or point objects are reached. This needs a feature never to monitor itself,
    // directly or through others.
    if (const auto* feature = ModelCast<Feature>(item)) {
        Point3d direction;
        return feature->GetGeometry(out, direction) && Finite(out);
    }
    if (item->IsA(ClassTypes::Bondable) || item->IsA(ClassTypes::PointObject)) {
        // The cast relies on both classes tested above deriving from Geometric.
        out = static_cast<const Geometric*>(item)->GetXYZ();
        return Finite(out);
    }
    return false;
}

// Centre and scatter matrix of the points.
std::array<std::array<double, 3>, 3> Scatter(const std::vector<Point3d>& points, Point3d& centre)
{
    // The sums are not divided by the number of points, so the eigenvalues are sums of squared
    // distances. For points at x = 0 and x = 2 the centre is x = 1 and m[0][0] is 1 + 1 = 2.
    centre = FeatureGeometry::Centroid(points);
    std::array<std::array<double, 3>, 3> m{};
    for (const Point3d& p : points) {
        const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] += d[i] * d[j];
    }
    return m;
}

// The atoms among the items, in item order, each once.
std::vector<Atom*> AtomsAmong(const BaseCollection& items)
{
    std::vector<Atom*> atoms;
    std::unordered_set<const Object*> seen;
    for (int i = 0, n = items.GetSize(); i < n; ++i)
        if (Atom* atom = ModelCast<Atom>(items.GetAt(i)); atom && seen.insert(atom).second) atoms.push_back(atom);
    return atoms;
}

// RDKit's hydrogen-bond roles of the atoms, each perceived within its whole molecule (an atom
// outside any molecule within its parent), so that a selected atom keeps its neighbours.
std::vector<uint8_t> RolesOf(const std::vector<Atom*>& atoms)
{
    // Runs parallel to atoms; an entry stays HBondNone when perception reports nothing for that
    // atom.
    std::vector<uint8_t> roles(atoms.size(), HBondNone);
    // Atoms are grouped by scope so that a molecule is perceived once, however many of its atoms
    // were selected.
    std::unordered_map<const Object*, std::vector<size_t>> bySubtree;
    // The hash map has no fixed order, so the scopes are kept here in the order they were met.
    std::vector<const Object*> order;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Object* scope = atoms[i]->FindAncestor(FilterType(ClassTypes::Molecule));
        if (!scope) scope = atoms[i]->GetParent();
        if (!scope) scope = atoms[i];
        auto [it, added] = bySubtree.try_emplace(scope);
        if (added) order.push_back(scope);
        it->second.push_back(i);
    }
    for (const Object* scope : order) {
        std::vector<std::pair<Atom*, uint8_t>> perceived;
        MoleculePerception::PerceiveHBondRoles(scope, perceived);
        std::unordered_map<const Atom*, uint8_t> byAtom;
        for (const auto& [atom, role] : perceived) byAtom[atom] = role;
        // Perception reports on the whole scope; just the requested atoms are copied back to their
        // places.
        for (size_t i : bySubtree[scope])
            if (auto it = byAtom.find(atoms[i]); it != byAtom.end()) roles[i] = it->second;
    }
    return roles;
}

// The first atom among the items with the role bit.
Atom* FirstWithRole(const BaseCollection& items, uint8_t bit)
{
    const std::vector<Atom*> atoms = AtomsAmong(items);
    const std::vector<uint8_t> roles = RolesOf(atoms);
    // Roles are tested as bits, so an atom that is both donor and acceptor is found for either.
    for (size_t i = 0; i < atoms.size(); ++i)
        if (roles[i] & bit) return atoms[i];
    return nullptr;
}

// A hydrogen-bond feature of type F on the first atom among the items with the role; null
// without a node or such an atom.
template <class F>
F* CreateOnFirstWithRole(TreeNode* node, const BaseCollection& items, uint8_t bit, bool directional)
{
    if (!node) return nullptr;
    // The atom is looked up before the feature is made, so a selection without a match leaves the
    // tree as it was.
    Atom* atom = FirstWithRole(items, bit);
    if (!atom) return nullptr;
    auto* feature = new F(node);
    feature->SetDirectional(directional);
    feature->AddMonitoredItem(atom);
    return feature;
}

// Unit vector from the mean of the atom's neighbours (hydrogens or heavy atoms) to the atom
// (or, with `towards`, from the atom to that mean); zero when there are none.
Point3d NeighbourDirection(const Atom* atom, bool hydrogens, bool towards)
{
    // With the atom at the origin and neighbours at (1, 1, 0) and (1, -1, 0), the mean is (1, 0,
    // 0): the result is (1, 0, 0) with towards and (-1, 0, 0) without.
    Point3d sum;
    int count = 0;
    for (int i = 0; i < atom->GetNumAttached(); ++i) {
        const auto* other = ModelCast<Atom>(atom->GetAttached(i));
        // Keeps the hydrogens when hydrogens is true and the other atoms when it is false.
        if (!other || (other->GetAtomicNumber() == 1) != hydrogens) continue;
        sum += other->GetXYZ();
        ++count;
    }
    if (count == 0) return {};
    Point3d d = towards ? sum / count - atom->GetXYZ() : atom->GetXYZ() - sum / count;
    // When the mean falls on the atom itself, as midway between two opposite neighbours, there is
    // no direction to give and the result is zero.
    return d.Normalize() ? d : Point3d();
}

bool HBondGeometry(const Monitor& feature, bool donor, bool directional, Point3d& centre, Point3d& direction)
{
    // The feature stands on its first monitored item alone; if that is no atom with a finite
    // position, the outputs stay untouched.
    const auto* atom = ModelCast<Atom>(feature.GetItem(0));
    if (!atom || !Finite(atom->GetXYZ())) return false;
    centre = atom->GetXYZ();
    direction = Point3d();
    if (!directional) return true;
    // A donor points along its hydrogens. Acceptors, and donors whose hydrogens give no direction,
    // point away from their heavy neighbours instead.
    if (donor) direction = NeighbourDirection(atom, true, true);
    // The exact comparison with zero works because NeighbourDirection gives either a unit vector
    // or zero. If this attempt gives zero too, the feature still has geometry, just no direction.
    if (direction.LengthSquared() == 0.0) direction = NeighbourDirection(atom, false, false);
    return true;
}

// Whether the atom lies on a cycle: a neighbour reaches it again without the bond between them.
bool OnCycle(const Bondable* atom)
{
    // A set ring flag settles the matter; a clear one does not, and the bonds are searched.
    if (atom->IsInRing()) return true;
    // For the triangle A-B-C seen from A, the search leaves through A-B, goes on over B-C and
    // comes back to A over C-A, so A is on a cycle. In the chain A-B-C it runs out of bonds at C.
    for (const Bond* first : atom->GetBonds()) {
        const Bondable* start = first->GetOther(atom);
        if (!start) continue;
        std::vector<const Bondable*> stack = {start};
        // Marks visited atoms so that the search ends when it meets other rings on its way.
        std::unordered_set<const Bondable*> seen = {start};
        while (!stack.empty()) {
            const Bondable* at = stack.back();
            stack.pop_back();
            for (const Bond* bond : at->GetBonds()) {
                // Going back over the starting bond would make any bonded atom look like part of a
                // ring.
                if (bond == first) continue;
                const Bondable* next = bond->GetOther(at);
                if (next == atom) return true;
                if (next && seen.insert(next).second) stack.push_back(next);
            }
        }
    }
    return false;
}

void SetText(Object& object, const char* property, const CString& text, const char* fallback)
{
    // The text is trimmed on a copy, so blank input such as two spaces becomes the fallback.
    CString value = text;
    value.Trim();
    object.SetProperty(property, value.IsEmpty() ? CString(fallback) : value);
}

const char* BondTypeName(int type)
{
    switch (type) {
    case Bond::Single: return "Single";
    case Bond::Double: return "Double";
    case Bond::Triple: return "Triple";
    case Bond::Amide: return "Amide";
    case Bond::Aromatic: return "Aromatic";
    case Bond::Delocalized: return "Delocalized";
    default: return "Any";
    }
}

} // namespace

// ---- Geometry helpers ----

namespace FeatureGeometry {

// Replaces a bond by its two atoms and drops items without a finite point. The first appearance
// fixes the order: atom A, bond A-B, atom B gives A, B.
void CollectPointItems(const BaseCollection& items, OrdCollection& out)
{
    std::unordered_set<const Object*> seen;
    auto add = [&](Object* o) {
        Point3d p;
        if (o && PointOf(o, p) && seen.insert(o).second) out.Add(o);
    };
    for (int i = 0, n = items.GetSize(); i < n; ++i) {
        Object* item = items.GetAt(i);
        if (!item) continue;
        if (const Bond* bond = ModelCast<Bond>(item)) {
            add(bond->GetAtom(0));
            add(bond->GetAtom(1));
        } else {
            add(item);
        }
    }
}

void CollectPoints(const BaseCollection& items, std::vector<Point3d>& out)
{
    // Going through CollectPointItems gives the points the same order and the same removal of
    // duplicates as the item list.
    OrdCollection pointItems;
    CollectPointItems(items, pointItems);
    for (int i = 0; i < pointItems.GetSize(); ++i) {
        Point3d p;
        if (PointOf(pointItems.GetAt(i), p)) out.push_back(p);
    }
}

Point3d Centroid(const std::vector<Point3d>& points)
{
    // NaN rather than the origin, so that an empty set cannot pass for a real position.
    if (points.empty()) return Point3d(Nan, Nan, Nan);
    Point3d sum;
    for (const Point3d& p : points) sum += p;
    return sum / double(points.size());
}

bool FitPlane(const std::vector<Point3d>& points, Point3d& centre, Point3d& normal)
{
    // The outputs are written on success alone; callers may rely on them being unchanged after
    // false.
    if (points.size() < 3) return false;
    Point3d c;
    const auto m = Scatter(points, c);
    std::array<double, 3> values;
    std::array<Point3d, 3> vectors;
    // The code below relies on ascending eigenvalues: vectors[0] has the least spread and is the
    // normal, and values[1] and values[2] are the spreads within the plane.
    Geometry::SymmetricEigen(m, values, vectors);
    // The middle spread must be real: points on one line give no plane.
    if (!(values[1] > Tiny * std::max(1.0, values[2]))) return false;
    Point3d n = vectors[0];
    if (!n.Normalize()) return false;
    // Orientation: the polygon of the points, in their order, turns anticlockwise about n.
    Point3d turn;
    // For the unit square (0, 0), (1, 0), (1, 1), (0, 1) the four cross products are 0.5 along +z
    // each, so turn is (0, 0, 2), twice the area. The opposite order gives (0, 0, -2) and so the
    // opposite normal.
    for (size_t i = 0; i < points.size(); ++i) turn += (points[i] - c).Cross(points[(i + 1) % points.size()] - c);
    if (turn.Dot(n) < 0.0) n = -n;
    centre = c;
    normal = n;
    return true;
}

bool FitLine(const std::vector<Point3d>& points, Point3d& centre, Point3d& direction)
{
    if (points.size() < 2) return false;
    Point3d c;
    const auto m = Scatter(points, c);
    std::array<double, 3> values;
    std::array<Point3d, 3> vectors;
    Geometry::SymmetricEigen(m, values, vectors);
    // Coincident points have no spread and give no line. The negated form also rejects NaN, which
    // a plain less-than test would let through.
    if (!(values[2] > Tiny)) return false;
    // The line runs along the greatest spread, the last of the ascending eigenvalues.
    Point3d d = vectors[2];
    if (!d.Normalize()) return false;
    // An eigenvector has no sign of its own, so the line is made to run from the first point
    // towards the last.
    if (d.Dot(points.back() - points.front()) < 0.0) d = -d;
    centre = c;
    direction = d;
    return true;
}

} // namespace FeatureGeometry

// ---- Query and operators ----

int QueryOp::GetChildOperators(BaseCollection& out) const
{
    // Looks at direct children alone and appends to out without clearing it; operators nested
    // deeper are reached through their own parents.
    int added = 0;
    for (TreeNode* child : GetChildren())
        if (child->IsA(QueryOp::classType)) {
            out.Add(child);
            ++added;
        }
    return added;
}

QueryOp* QueryTools::AddOperator(Query* query, int type)
{
    return query ? new QueryOp(query, type) : nullptr;
}

int QueryTools::MergeQueries(const BaseCollection& queries, Query* into)
{
    // Queries named twice are taken once, in order of first appearance.
    std::vector<Query*> list;
    for (int i = 0, n = queries.GetSize(); i < n; ++i)
        if (Query* q = ModelCast<Query>(queries.GetAt(i)); q && std::find(list.begin(), list.end(), q) == list.end())
            list.push_back(q);
    if (into) {
        // Nested queries are left out on both sides: the contents of a query inside into are
        // already below it, and taking the children of an ancestor would put into beneath itself.
        for (Query* q : list)
            if (q != into && !q->HasAncestor(into) && !into->HasAncestor(q)) into->AppendChildrenOf(q);
        // From here on the clean-up covers the target alone.
        list = {into};
    }
    // Empty operators are gathered first and deleted afterwards, so the tree does not change under
    // the iteration. An operator that loses its last child through this deletion is not looked at
    // again, and the count returned is of the operators gathered here.
    std::vector<TreeNode*> empty;
    for (Query* q : list)
        for (QueryOp* op : Descendants<QueryOp>(q))
            if (op->GetNumChildren() == 0) empty.push_back(op);
    TreeNode::DeleteSubtrees(empty);
    return int(empty.size());
}

// ---- Feature base ----

void Feature::GetItemPoints(std::vector<Point3d>& out) const
{
    // Items without a finite position are left out, so there can be fewer points than monitored
    // items.
    OrdCollection items;
    GetItems(items);
    FeatureGeometry::CollectPoints(items, out);
}

bool Feature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    // The default for features without a rule of their own: the centroid of the points and a zero
    // direction, which stands for no direction.
    std::vector<Point3d> points;
    GetItemPoints(points);
    if (points.empty()) return false;
    centre = FeatureGeometry::Centroid(points);
    direction = Point3d();
    return true;
}

Point3d Feature::GetCenter() const
{
    Point3d centre(Nan, Nan, Nan), direction;
    // The result is ignored on purpose of the value set above: centre stays NaN when GetGeometry
    // fails before writing it.
    GetGeometry(centre, direction);
    return centre;
}

Point3d Feature::GetDirection() const
{
    Point3d centre, direction;
    // Zero means either no geometry or geometry without direction; callers that must tell them
    // apart need GetGeometry.
    return GetGeometry(centre, direction) ? direction : Point3d();
}

// ---- Ring, hydrogen-bond and shape features ----

RingAromaticFeature::RingAromaticFeature(TreeNode* parent, const BaseCollection& atoms) : Feature(parent)
{
    // The order of the atoms is kept, and through FitPlane it decides which side of the ring the
    // normal points to.
    for (Atom* atom : AtomsAmong(atoms)) AddMonitoredItem(atom);
}

bool RingAromaticFeature::IsSp2RingAtom(const Atom* atom)
{
    if (!atom || !OnCycle(atom)) return false;
    // A known hybridization decides by itself: an atom marked as something other than sp2 is
    // refused whatever its bonds. The aromatic flag and bond types are consulted just when it is
    // unknown or still to be perceived.
    const int h = atom->GetHybridization();
    if (h == Atom::HybridizationSp2) return true;
    if (h != Atom::HybridizationUnknown && h != Atom::HybridizationPerceive) return false;
    if (atom->IsAromatic()) return true;
    for (const Bond* bond : atom->GetBonds()) {
        const int t = bond->GetBondType();
        if (t == Bond::Double || t == Bond::Amide || t == Bond::Aromatic || t == Bond::Delocalized) return true;
    }
    return false;
}

bool RingAromaticFeature::CanCreate(const BaseCollection& atoms)
{
    int count = 0;
    // The count rises for passing atoms alone, and the search stops at the second.
    for (const Atom* atom : AtomsAmong(atoms))
        if (IsSp2RingAtom(atom) && ++count >= 2) return true;
    return false;
}

bool RingAromaticFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    std::vector<Point3d> points;
    GetItemPoints(points);
    if (points.empty()) return false;
    Point3d c, n;
    // Two atoms, or atoms on one line, give no plane; the feature then keeps its centroid and has
    // no direction, which still counts as geometry.
    if (FeatureGeometry::FitPlane(points, c, n)) {
        centre = c;
        direction = n;
    } else {
        centre = FeatureGeometry::Centroid(points);
        direction = Point3d();
    }
    return true;
}

// The answer comes from the same search that Create makes, so the two agree on the same items; the
// directional flag plays no part.
bool AcceptorFeature::CanCreate(const BaseCollection& items, bool) { return FirstWithRole(items, HBondAcceptor); }

AcceptorFeature* AcceptorFeature::Create(TreeNode* node, const BaseCollection& items, bool directional)
{
    return CreateOnFirstWithRole<AcceptorFeature>(node, items, HBondAcceptor, directional);
}

bool AcceptorFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    // The false selects the acceptor rule, in which hydrogens on the atom do not affect the
    // direction.
    return HBondGeometry(*this, false, directional_, centre, direction);
}

bool DonorFeature::CanCreate(const BaseCollection& items, bool) { return FirstWithRole(items, HBondDonor); }

DonorFeature* DonorFeature::Create(TreeNode* node, const BaseCollection& items, bool directional)
{
    return CreateOnFirstWithRole<DonorFeature>(node, items, HBondDonor, directional);
}

bool DonorFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    // The true makes hydrogens on the atom the first choice for the direction.
    return HBondGeometry(*this, true, directional_, centre, direction);
}

bool ShapeFeature::CanCreate(const Object*, const BaseCollection& items) { return !AtomsAmong(items).empty(); }

ShapeFeature* ShapeFeature::Create(TreeNode* query, const BaseCollection& items)
{
    if (!query || !CanCreate(query, items)) return nullptr;
    auto* shape = new ShapeFeature(query);
    shape->Add(items);
    return shape;
}

int ShapeFeature::Add(const BaseCollection& items)
{
    OrdCollection covered;
    GetItems(covered);
    // Starts from the atoms already covered, so adding B and C to a shape of A and B monitors C
    // alone and returns 1.
    std::unordered_set<const Object*> have;
    for (int i = 0; i < covered.GetSize(); ++i) have.insert(covered.GetAt(i));
    int added = 0;
    for (Atom* atom : AtomsAmong(items))
        if (have.insert(atom).second) {
            AddMonitoredItem(atom);
            ++added;
        }
    return added;
}

bool ShapeFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    std::vector<Point3d> points;
    GetItemPoints(points);
    if (points.empty()) return false;
    centre = FeatureGeometry::Centroid(points);
    direction = Point3d();
    return true;
}

double ShapeFeature::GetRadius() const
{
    std::vector<Point3d> points;
    GetItemPoints(points);
    // The radius reaches from the centroid to the farthest atom centre and adds no atom size.
    // Atoms at x = 0, 0 and 3 have their centroid at 1 and give 2; a single atom, or none, gives
    // 0.
    const Point3d centre = FeatureGeometry::Centroid(points);
    double radius = 0.0;
    for (const Point3d& p : points) radius = std::max(radius, Point3d::Distance(p, centre));
    return radius;
}

// ---- Query features ----

PointFeature* PointFeature::Create(TreeNode* query, const BaseCollection& items, const CString& parameter,
                                   const CString& label)
{
    if (!query) return nullptr;
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    std::vector<Point3d> points;
    FeatureGeometry::CollectPoints(pointItems, points);
    if (points.empty()) return nullptr;
    // This one label changes the geometry: the point is then placed off the plane of the items
    // instead of at their centroid.
    const bool alongNormal = label == "normal";
    Point3d c, n;
    // The plane is tried before the feature exists, so points that cannot carry a normal leave
    // nothing behind.
    if (alongNormal && !FeatureGeometry::FitPlane(points, c, n)) return nullptr;
    auto* point = new PointFeature(query);
    point->alongNormal_ = alongNormal;
    point->AddMonitoredItems(pointItems);
    SetText(*point, "Type", parameter, "Point");
    return point;
}

bool PointFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    std::vector<Point3d> points;
    GetItemPoints(points);
    if (points.empty()) return false;
    direction = Point3d();
    if (!alongNormal_) {
        centre = FeatureGeometry::Centroid(points);
        return true;
    }
    Point3d c, n;
    // The plane is fitted anew here, so the feature loses its geometry if its items come to lie on
    // one line.
    if (!FeatureGeometry::FitPlane(points, c, n)) return false;
    // The normal has unit length, so the point sits one angstrom from the centroid, on the side
    // from which the items run anticlockwise.
    centre = c + n;
    return true;
}

CentroidFeature* CentroidFeature::Create(TreeNode* query, const BaseCollection& items)
{
    if (!query) return nullptr;
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    // The count is taken after bonds are split into atoms, so a single bond is enough.
    if (pointItems.GetSize() < 2) return nullptr;
    auto* centroid = new CentroidFeature(query);
    centroid->AddMonitoredItems(pointItems);
    return centroid;
}

VectorFeature* VectorFeature::Create(TreeNode* query, const BaseCollection& items, const CString& parameter)
{
    if (!query) return nullptr;
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    // Exactly two points are needed; one bond supplies both, while a bond and a third atom are
    // refused.
    if (pointItems.GetSize() != 2) return nullptr;
    Point3d a, b;
    // Points that coincide would leave the vector without a direction.
    if (!PointOf(pointItems.GetAt(0), a) || !PointOf(pointItems.GetAt(1), b) || (b - a).Length() < Tiny)
        return nullptr;
    auto* vector = new VectorFeature(query);
    vector->AddMonitoredItems(pointItems);
    SetText(*vector, "Type", parameter, "Unspecified");
    return vector;
}

// An end may also be an atom or another point item; the result is then null although the vector is
// valid.
PointFeature* VectorFeature::GetStartPointFeature() const { return ModelCast<PointFeature>(GetItem(0)); }
PointFeature* VectorFeature::GetEndPointFeature() const { return ModelCast<PointFeature>(GetItem(1)); }

bool VectorFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    Point3d a, b;
    const Object* start = GetItem(0);
    const Object* end = GetItem(1);
    if (!start || !end || !PointOf(start, a) || !PointOf(end, b)) return false;
    Point3d d = b - a;
    if (!d.Normalize()) return false;
    // The centre of a vector is its start point, not its middle; a plane built on the vector
    // passes through that point.
    centre = a;
    direction = d;
    return true;
}

PlaneFeature* PlaneFeature::Create(TreeNode* query, const BaseCollection& items)
{
    if (!query) return nullptr;
    // The first vector with geometry takes precedence over other selected items, which are then
    // ignored.
    for (int i = 0, n = items.GetSize(); i < n; ++i) {
        auto* vector = ModelCast<VectorFeature>(items.GetAt(i));
        Point3d c, d;
        if (!vector || !vector->GetGeometry(c, d)) continue;
        auto* plane = new PlaneFeature(query);
        // Tells GetGeometry to read item 0 as a vector whose direction is the normal, rather than
        // as one point of a fit.
        plane->fromVector_ = true;
        plane->AddMonitoredItem(vector);
        return plane;
    }
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    std::vector<Point3d> points;
    FeatureGeometry::CollectPoints(pointItems, points);
    Point3d c, n;
    if (!FeatureGeometry::FitPlane(points, c, n)) return nullptr;
    auto* plane = new PlaneFeature(query);
    plane->AddMonitoredItems(pointItems);
    return plane;
}

bool PlaneFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    if (fromVector_) {
        const auto* vector = ModelCast<VectorFeature>(GetItem(0));
        return vector && vector->GetGeometry(centre, direction);
    }
    // Otherwise the plane is fitted to the current points, and fails when fewer than three are
    // left or they lie on one line.
    std::vector<Point3d> points;
    GetItemPoints(points);
    return FeatureGeometry::FitPlane(points, centre, direction);
}

double RangeFeature::GetValue() const
{
    std::vector<Point3d> p;
    GetItemPoints(p);
    // A monitored item that has lost its position makes the count fall short, and the result is
    // NaN rather than a measure over the wrong points.
    if (int(p.size()) != GetNumPoints()) return Nan;
    switch (GetNumPoints()) {
    case 2: return DistanceMonitor::Distance(p[0], p[1]);
    case 3: return AngleMonitor::Angle(p[0], p[1], p[2]);
    case 4: return DihedralMonitor::Dihedral(p[0], p[1], p[2], p[3]);
    default: return Nan;
    }
}

bool RangeFeature::Setup(RangeFeature* feature, const BaseCollection& items, int points, float first, float second)
{
    OrdCollection picked;
    if (!GeometryMonitor::ExtractObjects(items, picked, points)) return false;
    feature->AddMonitoredItems(picked);
    // The items must be measurable even when the caller gives the limits, so this test comes
    // before the range is set.
    const double value = feature->GetValue();
    if (!std::isfinite(value)) return false;
    // Zero stands for a limit not given: (0, 0) takes the measured value for both ends and (3, 0)
    // fixes both at 3.
    if (first == 0.0f && second == 0.0f)
        feature->minimum_ = feature->maximum_ = value;
    else if (second == 0.0f)
        feature->minimum_ = feature->maximum_ = first;
    else {
        // The limits may come in either order: (5, 2) gives 2 to 5, and (0, 4) gives 0 to 4.
        feature->minimum_ = std::min(first, second);
        feature->maximum_ = std::max(first, second);
    }
    // The text is rounded to two decimals, such as 2.00-5.00, while the limits themselves keep
    // their precision.
    CString range;
    range.Format("%.2f-%.2f", feature->minimum_, feature->maximum_);
    feature->SetProperty("Range", range);
    return true;
}

template <class F>
F* CreateRange(TreeNode* query, const BaseCollection& items, int points, float first, float second,
               bool (*setup)(RangeFeature*, const BaseCollection&, int, float, float))
{
    if (!query) return nullptr;
    // Under the query from the start: the watched items resolve within the feature's tree.
    auto* feature = new F(query);
    if (!setup(feature, items, points, first, second)) {
        // The feature is already under the query and may hold monitored items, so a failed setup
        // must remove it again.
        delete feature;
        return nullptr;
    }
    return feature;
}

DistanceFeature* DistanceFeature::Create(TreeNode* query, const BaseCollection& items, float first, float second)
{
    // The number of points must agree with the feature's GetNumPoints; otherwise GetValue gives
    // NaN and nothing is created.
    return CreateRange<DistanceFeature>(query, items, 2, first, second, &RangeFeature::Setup);
}

AngleFeature* AngleFeature::Create(TreeNode* query, const BaseCollection& items, float first, float second)
{
    return CreateRange<AngleFeature>(query, items, 3, first, second, &RangeFeature::Setup);
}

DihedralFeature* DihedralFeature::Create(TreeNode* query, const BaseCollection& items, float first, float second)
{
    return CreateRange<DihedralFeature>(query, items, 4, first, second, &RangeFeature::Setup);
}

int LocationFeature::Create(TreeNode* query, const BaseCollection& items, float radius, BaseCollection& out)
{
    if (!query || !std::isfinite(radius)) return 0;
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    // One sphere is made for each point item, so a bond yields two; new features are appended to
    // out.
    for (int i = 0; i < pointItems.GetSize(); ++i) {
        auto* location = new LocationFeature(query);
        location->AddMonitoredItem(pointItems.GetAt(i));
        location->SetRadius(radius);
        out.Add(location);
    }
    return pointItems.GetSize();
}

int ExclusionFeature::Create(TreeNode* query, const BaseCollection& items, float radius, BaseCollection& out)
{
    if (!query || !std::isfinite(radius)) return 0;
    int made = 0;
    for (Atom* atom : AtomsAmong(items)) {
        // Atoms without a finite position get no sphere, so the count returned can be below the
        // number of atoms.
        if (!Finite(atom->GetXYZ())) continue;
        auto* sphere = new ExclusionFeature(query);
        sphere->AddMonitoredItem(atom);
        const Element* element = atom->GetElement();
        // A radius of 0 asks for the van der Waals radius of the atom's element; an atom without
        // an element keeps 0.
        sphere->SetRadius(radius == 0.0f && element ? element->GetVDWRadius() : radius);
        out.Add(sphere);
        ++made;
    }
    return made;
}

PointOffsetFeature::PointOffsetFeature(TreeNode* query, const BaseCollection& items, float offset, bool percent)
    : QueryFeature(query), offset_(offset), percent_(percent)
{
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    // Further items are ignored. With fewer than two the feature still exists, but GetGeometry
    // returns false.
    for (int i = 0; i < pointItems.GetSize() && i < 2; ++i) AddMonitoredItem(pointItems.GetAt(i));
}

bool PointOffsetFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    Point3d a, b;
    const Object* start = GetItem(0);
    const Object* end = GetItem(1);
    if (!start || !end || !PointOf(start, a) || !PointOf(end, b) || !std::isfinite(offset_)) return false;
    Point3d d = b - a;
    const double length = d.Length();
    if (!(length > Tiny)) return false;
    // With the points 4 angstrom apart, an offset of 25 lies 1 angstrom from the start as a
    // percentage, and 25 angstrom from it, past the end, as a length. A negative offset lies
    // behind the start.
    const double along = percent_ ? offset_ / 100.0 * length : offset_;
    d /= length;
    centre = a + d * along;
    direction = d;
    // A very large offset can overflow the position, which then counts as no geometry.
    return Finite(centre);
}

LineFeature::LineFeature(TreeNode* query, const BaseCollection& items) : QueryFeature(query)
{
    OrdCollection pointItems;
    FeatureGeometry::CollectPointItems(items, pointItems);
    // The points are not tested here; a line needs two distinct ones before GetGeometry succeeds.
    AddMonitoredItems(pointItems);
}

bool LineFeature::GetGeometry(Point3d& centre, Point3d& direction) const
{
    std::vector<Point3d> points;
    GetItemPoints(points);
    return FeatureGeometry::FitLine(points, centre, direction);
}

bool QueryAtom::CanCreate(const BaseCollection& items) { return !AtomsAmong(items).empty(); }

void QueryAtom::ApplyFilters(OrdCollection& items) { items.ApplyFilter(Atom::classType); }

QueryAtom* QueryAtom::Create(TreeNode* query, Atom* atom)
{
    if (!query || !atom) return nullptr;
    auto* queryAtom = new QueryAtom(atom);
    // The atom must be monitored before the text is set, because SetQueryText reads it back as
    // item 0 for the default symbol.
    queryAtom->AddMonitoredItem(atom);
    queryAtom->SetQueryText(CString());
    return queryAtom;
}

void QueryAtom::SetQueryText(const CString& parameter)
{
    const auto* atom = ModelCast<Atom>(GetItem(0));
    // Blank text falls back to the symbol of the monitored atom, or to * without one. The symbol
    // pointer stays valid because temporaries live until the call has finished.
    SetText(*this, "List", parameter, atom ? atom->GetElementSymbol().GetString() : "*");
}

bool QueryBond::CanCreate(const BaseCollection& items)
{
    for (int i = 0, n = items.GetSize(); i < n; ++i)
        if (items.GetAt(i) && items.GetAt(i)->IsA(Bond::classType)) return true;
    return false;
}

void QueryBond::ApplyFilters(OrdCollection& items) { items.ApplyFilter(Bond::classType); }

QueryBond* QueryBond::Create(TreeNode* query, Bond* bond)
{
    if (!query || !bond) return nullptr;
    auto* queryBond = new QueryBond(bond);
    queryBond->AddMonitoredItem(bond);
    // The type name is stored as text at creation, so a later change of the bond type does not
    // alter it.
    queryBond->SetProperty("List", BondTypeName(bond->GetBondType()));
    return queryBond;
}

} // namespace Veltrane
