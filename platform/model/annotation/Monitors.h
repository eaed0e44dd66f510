#pragma once
// Monitors: tree objects that watch a set of items (atoms, bonds, points, ...) and measure or
// show something about them.
//
// A monitor keeps its items as persistent references, resolved against its own tree each time
// they are asked for, so a deleted item simply stops being returned. The geometry monitors
// measure from the items' present positions on every request: a monitor stays current when
// coordinates move, and reports NaN once its items no longer give the points it measures.
//
// Measured points of a geometry monitor: every atom (any `Bondable`) or point object among the
// items is one point, every bond gives its two atoms; other items (molecules, residues, ...)
// are ignored and points met twice count once. The points are put in the order of a chain:
// each bond among the items joins two neighbouring points, and among the orders that allow
// this the one with most chemically bonded neighbours wins, the items' own order on a tie.
//
// Values: distance in angstrom; angle in degrees at the middle point, in [0, 180]; dihedral
// and torsion in degrees, in (-180, 180], IUPAC sign: positive when, looking from point 2 to
// point 3, the bond to point 1 turns clockwise to eclipse the bond to point 4.
#include <vector>

#include "platform/database/ObjectId.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Monitor : public TreeNode {
    VELTRANE_MODEL_CLASS(Monitor)
public:
    // A monitor under `parent` with no items; it starts in the monitors' default colour.
    explicit Monitor(TreeNode* parent = nullptr);
    ~Monitor() override;

    // Number of items referenced, including items that no longer resolve.
    int GetNumItemsMonitoring() const { return items_.GetSize(); }
    // Item i while it still exists in the monitor's tree; null when gone or out of range.
    Object* GetItem(int i) const;
    // Appends a reference to `item` (null is ignored).
    void AddMonitoredItem(Object* item);
    void AddMonitoredItems(const BaseCollection& items);
    // The items that still exist, in order.
    void GetItems(OrdCollection& out) const;

    Common::Color GetDefaultColor() const override { return Common::Color::Yellow(); }

protected:
    // Called after each item is appended (the tethers record its target distance).
    virtual void OnItemAdded(Object*) {}

private:
    OIV::Array items_;
};

// A monitor that measures one value over 2, 3 or 4 points picked from its items.
class GeometryMonitor : public Monitor {
    VELTRANE_MODEL_CLASS(GeometryMonitor)
public:
    // Picks the measured points of `items` into `out` (see the file comment). `count` is the
    // number of points wanted, 2 to 4; 0 stands for the two of a distance. False, with `out`
    // unchanged, when the items do not give exactly that many points in a chain order.
    static bool ExtractObjects(const BaseCollection& items, BaseCollection& out, int count = 0);

    // How many points this monitor measures over.
    virtual int GetNumPoints() const = 0;
    // The measured points as they stand now; false (out unchanged) when the items no longer
    // give them.
    bool GetMeasuredObjects(OrdCollection& out) const;
    // Their present positions; false (out unchanged) as above.
    bool GetMeasuredPoints(std::vector<Geometry::Point3d>& out) const;
    // The value now; NaN when the points are gone or the geometry is undefined (an angle at a
    // point that coincides with a neighbour).
    double GetValue() const;

protected:
    explicit GeometryMonitor(TreeNode* parent) : Monitor(parent) {}
    virtual double Measure(const std::vector<Geometry::Point3d>& points) const = 0;
};

class DistanceMonitor : public GeometryMonitor {
    VELTRANE_MODEL_CLASS(DistanceMonitor)
public:
    // A distance monitor under `parent` (which must be a tree node) over `items`. The stand-in
    // numbers every object itself: the id (null for a new object) is accepted and ignored.
    DistanceMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId id = Ostrel::NullObjectId);
    // Whether `items` give two points.
    static bool CanCreate(const BaseCollection& items);
    int GetNumPoints() const override { return 2; }
    static double Distance(const Geometry::Point3d& a, const Geometry::Point3d& b);

protected:
    double Measure(const std::vector<Geometry::Point3d>& points) const override;
};

class AngleMonitor : public GeometryMonitor {
    VELTRANE_MODEL_CLASS(AngleMonitor)
public:
    AngleMonitor(Object* parent, const BaseCollection& items);
    // Whether `items` give three points.
    static bool CanCreate(const BaseCollection& items);
    // The three points, the vertex second.
    static bool ExtractObjects(const BaseCollection& items, BaseCollection& out);
    int GetNumPoints() const override { return 3; }
    // Angle a-b-c at b in degrees; NaN when b coincides with a or c.
    static double Angle(const Geometry::Point3d& a, const Geometry::Point3d& b, const Geometry::Point3d& c);

protected:
    double Measure(const std::vector<Geometry::Point3d>& points) const override;
};

class DihedralMonitor : public GeometryMonitor {
    VELTRANE_MODEL_CLASS(DihedralMonitor)
public:
    DihedralMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId id = Ostrel::NullObjectId);
    // Whether `items` give four points.
    static bool CanCreate(const BaseCollection& items);
    // The four points in chain order.
    static bool ExtractObjects(const BaseCollection& items, BaseCollection& out);
    // The object to hold a dihedral over these points: their deepest common ancestor that is
    // not one of them; null when they have none (empty, or in different trees).
    static Object* ExtractParent(const BaseCollection& points);
    int GetNumPoints() const override { return 4; }
    // Dihedral a-b-c-d in degrees, IUPAC sign; NaN when a plane is undefined.
    static double Dihedral(const Geometry::Point3d& a, const Geometry::Point3d& b, const Geometry::Point3d& c,
                           const Geometry::Point3d& d);

protected:
    double Measure(const std::vector<Geometry::Point3d>& points) const override;
};

// The dihedral measured about a bond, as a torsion. Not a DihedralMonitor: the two classes are
// counted, listed and toggled apart.
class TorsionMonitor : public GeometryMonitor {
    VELTRANE_MODEL_CLASS(TorsionMonitor)
public:
    TorsionMonitor(Object* parent, const BaseCollection& items);
    // As for dihedrals.
    static bool CanCreate(const BaseCollection& items) { return DihedralMonitor::CanCreate(items); }
    static bool ExtractObjects(const BaseCollection& items, BaseCollection& out)
    {
        return DihedralMonitor::ExtractObjects(items, out);
    }
    int GetNumPoints() const override { return 4; }

protected:
    double Measure(const std::vector<Geometry::Point3d>& points) const override;
};

} // namespace Veltrane
