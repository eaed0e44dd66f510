#pragma once
// Pharmacophore queries as the tree holds them: a query node, the operator nodes below it that
// combine features, and the feature kinds with their geometry.
//
// Every feature is a monitor: it watches the items it was made from (atoms, bonds, point
// objects, other features) and works its geometry out from their present positions on each
// request, so a feature follows its atoms when they move. Points of the items: an atom or
// point object gives its position, a feature its centre, a bond its two atoms; other objects
// (molecules, residues, queries) give none, and an object met twice counts once (a selected
// molecule selects its atoms, which then count). See docs/pharmacophore.md.
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane {

class Atom;
class Bond;

class Query : public TreeNode {
    VELTRANE_MODEL_CLASS(Query)
public:
    explicit Query(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

// An operator of a query. Its kind: 2 and 3 are the combining kinds (3: the first child
// operator is the one the others refine), 6 the plain operator new queries start with.
class QueryOp : public TreeNode {
    VELTRANE_MODEL_CLASS(QueryOp)
public:
    explicit QueryOp(TreeNode* parent = nullptr, int op = 6) : TreeNode(parent), op_(op) {}
    int GetOp() const { return op_; }
    void SetOp(int op) { op_ = op; }
    // The child operators in child order, appended to `out`; returns how many.
    int GetChildOperators(BaseCollection& out) const;

private:
    int op_;
};

// Geometry helpers of the features (exposed for the tests and the benchmarks).
namespace FeatureGeometry {
// The distinct points of the items, in item order (see the file comment).
void CollectPoints(const BaseCollection& items, std::vector<Geometry::Point3d>& out);
void CollectPointItems(const BaseCollection& items, OrdCollection& out);
Geometry::Point3d Centroid(const std::vector<Geometry::Point3d>& points);
// The least-squares plane through the points: its centre and unit normal. The normal turns
// counter-clockwise with the points' order (the polygon they make, seen from the normal's tip,
// runs anticlockwise). False for fewer than three points or points on one line.
bool FitPlane(const std::vector<Geometry::Point3d>& points, Geometry::Point3d& centre, Geometry::Point3d& normal);
// The least-squares line through the points: centre and unit direction, pointing from the
// first point towards the last. False for fewer than two distinct points.
bool FitLine(const std::vector<Geometry::Point3d>& points, Geometry::Point3d& centre, Geometry::Point3d& direction);
} // namespace FeatureGeometry

class Feature : public Monitor {
    VELTRANE_MODEL_CLASS(Feature)
public:
    explicit Feature(TreeNode* parent = nullptr) : Monitor(parent) {}

    // The feature's centre and direction now (the direction is the zero vector for features
    // without one). False, outputs unchanged, when the watched items no longer give them.
    virtual bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const;
    // The centre, NaN coordinates when there is none.
    Geometry::Point3d GetCenter() const;
    Geometry::Point3d GetDirection() const;
    // Radius of the feature's sphere (tolerance sphere, exclusion sphere, plane disc).
    virtual double GetRadius() const { return radius_; }
    void SetRadius(double radius) { radius_ = radius; }

protected:
    // The watched items' points, in order.
    void GetItemPoints(std::vector<Geometry::Point3d>& out) const;

private:
    double radius_ = 1.0;
};

// The common class of the features a query is built from.
class QueryFeature : public Feature {
    VELTRANE_MODEL_CLASS(QueryFeature)
public:
    explicit QueryFeature(TreeNode* parent = nullptr) : Feature(parent) {}
};

// ---- Features over atoms, under a query's operator node ----

// An aromatic ring: centre at the centroid of its atoms, normal by a plane fit through them.
class RingAromaticFeature : public Feature {
    VELTRANE_MODEL_CLASS(RingAromaticFeature)
public:
    explicit RingAromaticFeature(TreeNode* parent = nullptr) : Feature(parent) {}
    RingAromaticFeature(TreeNode* parent, const BaseCollection& atoms);
    // Whether at least two of the atoms are sp2 ring atoms (see IsSp2RingAtom).
    static bool CanCreate(const BaseCollection& atoms);
    // A ring atom (it lies on a cycle of bonds) that is sp2: hybridization 2, or, while the
    // hybridization is unknown, aromatic or with a double, amide, aromatic or delocalised bond.
    static bool IsSp2RingAtom(const Atom* atom);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
};

// Hydrogen-bond features: one atom that RDKit's base feature definitions call an acceptor or
// a donor. With `directional` the feature also carries a direction: for an acceptor away from
// its heavy neighbours, for a donor towards its hydrogen atoms (away from the heavy neighbours
// when its hydrogens are implicit).
class AcceptorFeature : public Feature {
    VELTRANE_MODEL_CLASS(AcceptorFeature)
public:
    explicit AcceptorFeature(TreeNode* parent = nullptr) : Feature(parent) {}
    // Whether an atom among the items is an acceptor.
    static bool CanCreate(const BaseCollection& items, bool directional);
    // The feature of the first acceptor atom among the items, under `node`; null when none.
    static AcceptorFeature* Create(TreeNode* node, const BaseCollection& items, bool directional);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    bool IsDirectional() const { return directional_; }
    void SetDirectional(bool on) { directional_ = on; }

private:
    bool directional_ = true;
};

class DonorFeature : public Feature {
    VELTRANE_MODEL_CLASS(DonorFeature)
public:
    explicit DonorFeature(TreeNode* parent = nullptr) : Feature(parent) {}
    static bool CanCreate(const BaseCollection& items, bool directional);
    static DonorFeature* Create(TreeNode* node, const BaseCollection& items, bool directional);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    bool IsDirectional() const { return directional_; }
    void SetDirectional(bool on) { directional_ = on; }

private:
    bool directional_ = true;
};

// A shape: the atoms it covers; centre at their centroid, radius that of the smallest sphere
// about the centre that holds every atom centre.
class ShapeFeature : public Feature {
    VELTRANE_MODEL_CLASS(ShapeFeature)
public:
    explicit ShapeFeature(TreeNode* parent = nullptr) : Feature(parent) {}
    // Whether the items hold an atom (the query, which may be null, is not consulted).
    static bool CanCreate(const Object* query, const BaseCollection& items);
    static ShapeFeature* Create(TreeNode* query, const BaseCollection& items);
    // Adds the atoms among the items that the shape does not cover yet; returns how many.
    int Add(const BaseCollection& items);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    double GetRadius() const override;
};

class PointObjectFeature : public Feature {
    VELTRANE_MODEL_CLASS(PointObjectFeature)
public:
    explicit PointObjectFeature(TreeNode* parent = nullptr) : Feature(parent) {}
};

// ---- Query features, under the query ----

// A point at the centroid of the items' points; made with the label "normal" it lies one
// angstrom from that centroid along the normal of the plane fitted through them. Its type (the
// "Type" property) is the parameter text without surrounding blanks, "Point" when empty.
class PointFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(PointFeature)
public:
    explicit PointFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    // Null when the items give no point (or, for "normal", no plane).
    static PointFeature* Create(TreeNode* query, const BaseCollection& items, const CString& parameter,
                                const CString& label);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    // Whether the point lies along the normal of the items' plane (made with "normal").
    bool IsAlongNormal() const { return alongNormal_; }
    void SetAlongNormal(bool on) { alongNormal_ = on; }

private:
    bool alongNormal_ = false;
};

// The centroid of at least two points.
class CentroidFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(CentroidFeature)
public:
    explicit CentroidFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    static CentroidFeature* Create(TreeNode* query, const BaseCollection& items);
};

// A vector from the first to the second of exactly two point items, of non-zero length; its
// type (the "Type" property) is the parameter text, "Unspecified" when empty.
class VectorFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(VectorFeature)
public:
    explicit VectorFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    static VectorFeature* Create(TreeNode* query, const BaseCollection& items, const CString& parameter);
    // The start and end items when they are point features, else null.
    PointFeature* GetStartPointFeature() const;
    PointFeature* GetEndPointFeature() const;
    // Centre at the start, direction the unit vector to the end.
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
};

// A plane: through the start of a selected vector feature with the vector as its normal, or
// else the least-squares plane through at least three points not on one line.
class PlaneFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(PlaneFeature)
public:
    explicit PlaneFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    static PlaneFeature* Create(TreeNode* query, const BaseCollection& items);
    // The plane's drawn radius.
    void SetPlaneRadius(float radius) { SetRadius(radius); }
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    // Whether the plane is the normal plane of a vector feature among the items.
    bool IsFromVector() const { return fromVector_; }
    void SetFromVector(bool on) { fromVector_ = on; }

private:
    bool fromVector_ = false;
};

// Distance, angle and dihedral features: 2, 3 or 4 points in chain order (as the geometry
// monitors pick them) and the allowed range of the value ("Range" property "LOW-HIGH").
class RangeFeature : public QueryFeature {
public:
    double GetMinimum() const { return minimum_; }
    double GetMaximum() const { return maximum_; }
    void SetRange(double minimum, double maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    // The value now (angstrom or degrees); NaN when the points are gone.
    double GetValue() const;

protected:
    explicit RangeFeature(TreeNode* parent) : QueryFeature(parent) {}
    // Makes `feature` watch the points of `items` and sets its range: first and second (in
    // either order); a lone first (second 0) is [first, first]; neither (both 0) the value now.
    static bool Setup(RangeFeature* feature, const BaseCollection& items, int points, float first, float second);
    virtual int GetNumPoints() const = 0;

private:
    double minimum_ = 0.0, maximum_ = 0.0;
};

class DistanceFeature : public RangeFeature {
    VELTRANE_MODEL_CLASS(DistanceFeature)
public:
    explicit DistanceFeature(TreeNode* parent = nullptr) : RangeFeature(parent) {}
    static DistanceFeature* Create(TreeNode* query, const BaseCollection& items, float first, float second);

protected:
    int GetNumPoints() const override { return 2; }
};

class AngleFeature : public RangeFeature {
    VELTRANE_MODEL_CLASS(AngleFeature)
public:
    explicit AngleFeature(TreeNode* parent = nullptr) : RangeFeature(parent) {}
    static AngleFeature* Create(TreeNode* query, const BaseCollection& items, float first, float second);

protected:
    int GetNumPoints() const override { return 3; }
};

class DihedralFeature : public RangeFeature {
    VELTRANE_MODEL_CLASS(DihedralFeature)
public:
    explicit DihedralFeature(TreeNode* parent = nullptr) : RangeFeature(parent) {}
    static DihedralFeature* Create(TreeNode* query, const BaseCollection& items, float first, float second);

protected:
    int GetNumPoints() const override { return 4; }
};

// Location spheres: one per point item, centred on it, of the given radius.
class LocationFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(LocationFeature)
public:
    explicit LocationFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    // Appends the new features to `out`; returns how many were made.
    static int Create(TreeNode* query, const BaseCollection& items, float radius, BaseCollection& out);
};

// Exclusion spheres: one per atom among the items, of the given radius, or of the atom's van
// der Waals radius when the radius is 0.
class ExclusionFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(ExclusionFeature)
public:
    explicit ExclusionFeature(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    static int Create(TreeNode* query, const BaseCollection& items, float radius, BaseCollection& out);
};

// A point on the line from the first to the second point item: `offset` angstrom from the
// first, or `offset` percent of the way with `percent`. Without two point items the feature
// watches what there is and has no geometry.
class PointOffsetFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(PointOffsetFeature)
public:
    PointOffsetFeature(TreeNode* query, const BaseCollection& items, float offset, bool percent);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
    float GetOffset() const { return offset_; }
    bool IsPercent() const { return percent_; }
    void SetOffset(float offset, bool percent)
    {
        offset_ = offset;
        percent_ = percent;
    }

private:
    float offset_;
    bool percent_;
};

// The least-squares line through the points of the items (at least two distinct points).
class LineFeature : public QueryFeature {
    VELTRANE_MODEL_CLASS(LineFeature)
public:
    LineFeature(TreeNode* query, const BaseCollection& items);
    bool GetGeometry(Geometry::Point3d& centre, Geometry::Point3d& direction) const override;
};

// A query atom: a child of the atom it constrains. Its "List" property is the list of what the
// atom may be: the parameter text without surrounding blanks, or the atom's element symbol.
class QueryAtom : public QueryFeature {
    VELTRANE_MODEL_CLASS(QueryAtom)
public:
    explicit QueryAtom(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    // Whether the items hold an atom.
    static bool CanCreate(const BaseCollection& items);
    // Keeps the atoms of the collection.
    static void ApplyFilters(OrdCollection& items);
    // A query atom under `atom`; the query is where the atom's molecule goes.
    static QueryAtom* Create(TreeNode* query, Atom* atom);
    void SetQueryText(const CString& parameter);
};

// A query bond: a child of the bond it constrains; its "List" property names the bond type.
class QueryBond : public QueryFeature {
    VELTRANE_MODEL_CLASS(QueryBond)
public:
    explicit QueryBond(TreeNode* parent = nullptr) : QueryFeature(parent) {}
    static bool CanCreate(const BaseCollection& items);
    static void ApplyFilters(OrdCollection& items);
    static QueryBond* Create(TreeNode* query, Bond* bond);
};

// Query-building operations.
class QueryTools {
public:
    // A new operator node of the type under the query (null without a query).
    static QueryOp* AddOperator(Query* query, int type = 6);
    // Tidies the queries of the collection after a merge: with `into`, the children of every
    // other query of the collection move under it first; then, in each remaining query, operator
    // nodes left without children are deleted. Returns how many empty operators went.
    static int MergeQueries(const BaseCollection& queries, Query* into = nullptr);
};

} // namespace Veltrane
