/*
 * Turns a monitor's item list into one number. GetValue asks GetMeasuredPoints for positions,
 * which goes through GetMeasuredObjects to the static ExtractObjects; there a temporary PointGraph
 * gathers distinct points and bond links and searches for a chain order. The ordered positions
 * then reach the subclass's Measure, which indexes them without a size check because the
 * extraction has already matched the count to GetNumPoints. The static CanCreate functions run the
 * same extraction, so creation and later measurement accept the same selections. No result is
 * cached: items are resolved against the tree again on each request.
 */
#include "platform/model/annotation/Monitors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/model/core/Geometric.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double DegreesPerRadian = 180.0 / M_PI;
// Below this squared sine two directions count as parallel and a plane through them is undefined.
constexpr double ParallelSineSquared = 1e-20;

// The filter that makes molecules, residues and the like drop out of a measurement: they yield
// null here. The object is dereferenced at once, so callers must pass a non-null pointer.
const Geometric* AsPoint(const Object* object)
{
    if (!object->IsA(ClassTypes::Bondable) && !object->IsA(ClassTypes::PointObject)) return nullptr;
    return ModelCast<Geometric>(object);
}

// A pair in which either object is not a Bondable, such as a free point object, counts as not
// bonded and so adds nothing to a chain's score.
bool ChemicallyBonded(const Object* a, const Object* b)
{
    const auto* first = ModelCast<Bondable>(a);
    const auto* second = ModelCast<Bondable>(b);
    return first && second && first->IsBonded(second);
}

// The distinct points of a set of items and the links (given bonds) between them.
class PointGraph {
public:
    explicit PointGraph(const BaseCollection& items)
    {
        for (int i = 0, n = items.GetSize(); i < n; ++i)
            if (Object* item = items.GetAt(i)) AddItem(item);
    }

    int GetNumPoints() const { return int(points_.size()); }

    // The chain order of the points (see Monitors.h); false when no order lets every link
    // join neighbours.
    bool FindChainOrder(std::vector<Object*>& out) const
    {
        // Tries all permutations, which is affordable because ExtractObjects admits at most four
        // points, giving 24 orders. Raising that limit makes the search grow factorially.
        std::vector<int> order(points_.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<int> best;
        int bestScore = -1;
        do {
            // In a do-while loop, continue jumps to the next_permutation test, so a rejected order
            // still advances the search.
            if (!LinksJoinNeighbours(order)) continue;
            const int score = BondedNeighbours(order);
            // The search starts at the identity order and rises lexicographically, so the strict
            // comparison keeps the earliest order on a tie. A chain and its reverse score the same
            // and are settled this way. For atoms listed as B, A, C with B bonded to both others,
            // B-A-C scores 1, while A-B-C scores 2 and is met before C-B-A, so it wins.
            if (score > bestScore) {
                bestScore = score;
                best = order;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        // A score of 0 is a valid result for unbonded points; -1 remains only if the links fit no
        // chain, as with three bonds closing a triangle or meeting at one atom.
        if (bestScore < 0) return false;
        out.clear();
        for (int index : best) out.push_back(points_[size_t(index)]);
        return true;
    }

private:
    void AddItem(Object* item)
    {
        if (item->IsA(ClassTypes::Bond)) {
            const auto* bond = ModelCast<Bond>(item);
            Bondable* first = bond ? bond->GetAtom(0) : nullptr;
            Bondable* second = bond ? bond->GetAtom(1) : nullptr;
            // A bond lacking an end, or joining an atom to itself, contributes neither points nor
            // a link.
            if (!first || !second || first == second) return;
            AddLink(AddPoint(first), AddPoint(second));
        } else if (AsPoint(item)) {
            AddPoint(item);
        }
    }

    // Returns the index of the point, reusing the old one when the same object was met before.
    // Links store these indices, so points_ may only grow at its end.
    int AddPoint(Object* point)
    {
        const auto found = std::find(points_.begin(), points_.end(), point);
        if (found != points_.end()) return int(found - points_.begin());
        points_.push_back(point);
        return int(points_.size()) - 1;
    }

    void AddLink(int a, int b)
    {
        // Storing the smaller index first makes a bond met from either end the same link: (2, 0)
        // and (0, 2) both become (0, 2).
        const std::pair<int, int> link(std::min(a, b), std::max(a, b));
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
    }

    bool LinksJoinNeighbours(const std::vector<int>& order) const
    {
        // Inverts the permutation so that a point's place can be looked up directly. Order {2, 0,
        // 1} gives position {1, 2, 0}: link (0, 2) has distance 1 and passes, link (1, 2) has
        // distance 2 and rejects the order.
        std::vector<int> position(order.size());
        for (size_t k = 0; k < order.size(); ++k) position[size_t(order[k])] = int(k);
        for (const auto& [a, b] : links_)
            if (std::abs(position[size_t(a)] - position[size_t(b)]) != 1) return false;
        return true;
    }

    int BondedNeighbours(const std::vector<int>& order) const
    {
        int count = 0;
        // Writing k + 1 < size rather than k < size - 1 keeps the unsigned arithmetic from
        // wrapping when the order is empty.
        for (size_t k = 0; k + 1 < order.size(); ++k)
            if (ChemicallyBonded(points_[size_t(order[k])], points_[size_t(order[k + 1])])) ++count;
        return count;
    }

    std::vector<Object*> points_;
    std::vector<std::pair<int, int>> links_;
};

} // namespace

// --- Monitor

Monitor::Monitor(TreeNode* parent) : TreeNode(parent)
{
    // The qualified call fixes the colour to this class's default. A subclass's override could not
    // be reached here anyway, because the subclass part is not yet constructed.
    SetColor(Monitor::GetDefaultColor());
}

Monitor::~Monitor() = default;

Object* Monitor::GetItem(int i) const
{
    return GetObjectFromOIVArray(GetRoot(), items_, i);
}

void Monitor::AddMonitoredItem(Object* item)
{
    if (!item) return;
    items_.Add(item);
    // Runs after the reference is stored, so an override already sees the item counted.
    // Constructors below add their items themselves; during those calls, virtual dispatch stops at
    // the class being constructed, and overrides in classes derived further are not run.
    OnItemAdded(item);
}

void Monitor::AddMonitoredItems(const BaseCollection& items)
{
    for (int i = 0, n = items.GetSize(); i < n; ++i) AddMonitoredItem(items.GetAt(i));
}

void Monitor::GetItems(OrdCollection& out) const
{
    items_.GetObjects(GetRoot(), out);
}

// --- GeometryMonitor

bool GeometryMonitor::ExtractObjects(const BaseCollection& items, BaseCollection& out, int count)
{
    const int wanted = count == 0 ? 2 : count;
    if (wanted < 2 || wanted > 4) return false;
    const PointGraph graph(items);
    // Demands an exact match instead of choosing a subset: three atoms offered for a distance
    // fail. The test also bounds the permutation search that follows.
    if (graph.GetNumPoints() != wanted) return false;
    std::vector<Object*> chain;
    if (!graph.FindChainOrder(chain)) return false;
    // Points are handed over only once the whole extraction has succeeded, which leaves the
    // caller's collection untouched on failure.
    for (Object* point : chain) out.Add(point);
    return true;
}

bool GeometryMonitor::GetMeasuredObjects(OrdCollection& out) const
{
    OrdCollection items;
    GetItems(items);
    return ExtractObjects(items, out, GetNumPoints());
}

bool GeometryMonitor::GetMeasuredPoints(std::vector<Geometry::Point3d>& out) const
{
    OrdCollection points;
    if (!GetMeasuredObjects(points)) return false;
    out.clear();
    // AsPoint cannot return null here, since PointGraph admits only objects that pass it or the
    // Bondable ends of a bond.
    for (int i = 0, n = points.GetSize(); i < n; ++i) out.push_back(AsPoint(points.GetAt(i))->GetXYZ());
    return true;
}

double GeometryMonitor::GetValue() const
{
    std::vector<Geometry::Point3d> points;
    return GetMeasuredPoints(points) ? Measure(points) : Nan;
}

// --- DistanceMonitor

DistanceMonitor::DistanceMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId)
    : GeometryMonitor(ModelCast<TreeNode>(parent))
{
    AddMonitoredItems(items);
}

// A trial run of the extraction whose points are thrown away; only success matters.
bool DistanceMonitor::CanCreate(const BaseCollection& items)
{
    OrdCollection points;
    return GeometryMonitor::ExtractObjects(items, points, 2);
}

double DistanceMonitor::Distance(const Geometry::Point3d& a, const Geometry::Point3d& b)
{
    return Geometry::Point3d::Distance(a, b);
}

double DistanceMonitor::Measure(const std::vector<Geometry::Point3d>& p) const
{
    return Distance(p[0], p[1]);
}

// --- AngleMonitor

AngleMonitor::AngleMonitor(Object* parent, const BaseCollection& items) : GeometryMonitor(ModelCast<TreeNode>(parent))
{
    AddMonitoredItems(items);
}

bool AngleMonitor::CanCreate(const BaseCollection& items)
{
    OrdCollection points;
    return ExtractObjects(items, points);
}

bool AngleMonitor::ExtractObjects(const BaseCollection& items, BaseCollection& out)
{
    return GeometryMonitor::ExtractObjects(items, out, 3);
}

double AngleMonitor::Angle(const Geometry::Point3d& a, const Geometry::Point3d& b, const Geometry::Point3d& c)
{
    const Geometry::Point3d u = a - b, v = c - b;
    // Without this test a zero vector would reach atan2(0, 0), which yields 0 and would look like
    // a real angle.
    if (u.LengthSquared() == 0.0 || v.LengthSquared() == 0.0) return Nan;
    // The cross product's length is proportional to the sine and the dot product to the cosine,
    // with the same factor, so no normalising is needed and precision holds near 0 and 180, where
    // acos is poor. The length is not negative, which keeps the result within [0, 180]. For u =
    // (1, 0, 0) and v = (0, 2, 0), atan2(2, 0) gives 90.
    return std::atan2(u.Cross(v).Length(), u.Dot(v)) * DegreesPerRadian;
}

double AngleMonitor::Measure(const std::vector<Geometry::Point3d>& p) const
{
    return Angle(p[0], p[1], p[2]);
}

// --- DihedralMonitor

DihedralMonitor::DihedralMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId)
    : GeometryMonitor(ModelCast<TreeNode>(parent))
{
    AddMonitoredItems(items);
}

bool DihedralMonitor::CanCreate(const BaseCollection& items)
{
    OrdCollection points;
    return ExtractObjects(items, points);
}

bool DihedralMonitor::ExtractObjects(const BaseCollection& items, BaseCollection& out)
{
    return GeometryMonitor::ExtractObjects(items, out, 4);
}

Object* DihedralMonitor::ExtractParent(const BaseCollection& points)
{
    Object* common = points.FindCommonAncestor();
    if (!common) return nullptr;
    // When one point is itself the common ancestor of the others, the monitor must go one level
    // higher, or it would become a child of a point it measures.
    for (int i = 0, n = points.GetSize(); i < n; ++i)
        if (points.GetAt(i) == common) return common->GetParent();
    return common;
}

double DihedralMonitor::Dihedral(const Geometry::Point3d& a, const Geometry::Point3d& b, const Geometry::Point3d& c,
                                 const Geometry::Point3d& d)
{
    const Geometry::Point3d b1 = b - a, b2 = c - b, b3 = d - c;
    const Geometry::Point3d n1 = b1.Cross(b2), n2 = b2.Cross(b3);
    const double axis = b2.LengthSquared();
    // Scaling by the squared lengths makes this a test on the sine alone, independent of bond
    // length. Using <= also catches a zero-length first or last bond, where both sides are 0.
    if (axis == 0.0 || n1.LengthSquared() <= ParallelSineSquared * b1.LengthSquared() * axis ||
        n2.LengthSquared() <= ParallelSineSquared * b3.LengthSquared() * axis)
        return Nan;
    // Both arguments carry the factor |n1||n2|, which cancels in atan2. For a = (1, 0, 0), b = (0,
    // 0, 0), c = (0, 0, 1), d = (0, 1, 1), b1·n2 is 1 and n1·n2 is 0, giving +90.
    const double degrees = std::atan2(std::sqrt(axis) * b1.Dot(n2), n1.Dot(n2)) * DegreesPerRadian;
    // A planar trans arrangement can come out as -180 when the sine term is a negative zero or a
    // tiny negative; folding it to 180 keeps one value for that geometry.
    return degrees <= -180.0 ? degrees + 360.0 : degrees;
}

double DihedralMonitor::Measure(const std::vector<Geometry::Point3d>& p) const
{
    return Dihedral(p[0], p[1], p[2], p[3]);
}

// --- TorsionMonitor

TorsionMonitor::TorsionMonitor(Object* parent, const BaseCollection& items) : GeometryMonitor(ModelCast<TreeNode>(parent))
{
    AddMonitoredItems(items);
}

// Shares the dihedral formula, so a torsion and a dihedral over the same ordered points agree in
// value and sign.
double TorsionMonitor::Measure(const std::vector<Geometry::Point3d>& p) const
{
    return DihedralMonitor::Dihedral(p[0], p[1], p[2], p[3]);
}

} // namespace Veltrane
