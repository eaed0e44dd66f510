// Hydrogen bonds and bumps over synthetic protein-like systems. Each unit is an
// N-methylacetamide molecule with its hydrogens (12 atoms, planar peptide group), the units on a
// 4.9 A lattice (about a protein's 0.1 atoms per cubic angstrom), slightly displaced, so that
// the N-H of one unit bonds to the C=O of the next along y.
//
// Moved: the atoms were translated before the search (the usual change for a live monitor; the
// cached topology serves). Rebuilt: the tree's shape changed before the search, so the monitor
// also rebuilds its atom list, exclusions and (hydrogen bonds) RDKit's roles. Warm: the same
// search again.
// Floor: a bare cell-list pair loop over packed coordinates doing the same tests, with the
// packed arrays (coordinates, radii, exclusion lists, donor indices) prepared outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

struct ProteinLike {
    ChemDoc doc;
    std::vector<Atom*> atoms;
    BumpMonitor* bumps;
    HBondMonitor* hbonds;

    explicit ProteinLike(int atomCount)
    {
        TreeRoot* root = doc.GetTreeRoot();
        const int units = std::max(1, atomCount / 12);
        const int side = int(std::ceil(std::cbrt(double(units))));
        const double a = 4.9;
        uint32_t seed = 12345;
        auto jitter = [&]() {
            seed = seed * 1664525u + 1013904223u;
            return (double(seed >> 8) / double(1 << 24) - 0.5) * 0.3;
        };
        for (int u = 0; u < units; ++u) {
            const Point3d at(a * (u % side) + jitter(), a * ((u / side) % side) + jitter(), a * (u / (side * side)) + jitter());
            auto* m = new Molecule(root);
            auto atom = [&](int z, double x, double y, double zc) {
                auto* created = new Atom3d(m, z);
                created->SetXYZ(at + Point3d(x, y, zc));
                return created;
            };
            Atom3d* c1 = atom(6, 0, 0, 0);
            Atom3d* c2 = atom(6, 1.52, 0, 0);
            Atom3d* o = atom(8, 2.14, 1.06, 0);
            Atom3d* n = atom(7, 2.20, -1.16, 0);
            Atom3d* hn = atom(1, 1.70, -2.03, 0);
            Atom3d* c3 = atom(6, 3.66, -1.20, 0);
            new Bond(m, c1, c2, Bond::Single);
            new Bond(m, c2, o, Bond::Double);
            new Bond(m, c2, n, Bond::Single);
            new Bond(m, n, hn, Bond::Single);
            new Bond(m, n, c3, Bond::Single);
            const Point3d methylH[3] = {{-0.36, 1.03, 0}, {-0.36, -0.51, 0.89}, {-0.36, -0.51, -0.89}};
            for (const Point3d& h : methylH) new Bond(m, c1, atom(1, h.x, h.y, h.z), Bond::Single);
            for (const Point3d& h : methylH) new Bond(m, c3, atom(1, 3.66 - h.x, -1.20 + h.y, h.z), Bond::Single);
        }
        for (Atom* atom : Descendants<Atom>(root)) atoms.push_back(atom);
        bumps = new BumpMonitor(root);
        hbonds = new HBondMonitor(root);
    }

    void Move(double dx)
    {
        for (Atom* atom : atoms) atom->SetXYZ(atom->GetXYZ() + Point3d(dx, 0, 0));
    }
    // A change of tree shape, so that the monitors' cached topology goes.
    void Reshape()
    {
        delete new Molecule(doc.GetTreeRoot());
    }
};

ProteinLike& SystemOf(int n)
{
    static std::vector<std::unique_ptr<ProteinLike>> systems;
    for (auto& s : systems)
        if (int(s->atoms.size()) / 12 == n / 12) return *s;
    systems.push_back(std::make_unique<ProteinLike>(n));
    return *systems.back();
}

template <class M>
void Search(benchmark::State& state, M* ProteinLike::*monitor, int mode)
{
    ProteinLike& s = SystemOf(int(state.range(0)));
    std::vector<AtomContact> contacts;
    (s.*monitor)->GetContacts(contacts);
    double sign = 1.0;
    for (auto _ : state) {
        if (mode != 0) {
            state.PauseTiming();
            if (mode == 1) s.Move(sign *= -1.0);
            if (mode == 2) s.Reshape();
            state.ResumeTiming();
        }
        (s.*monitor)->GetContacts(contacts);
        benchmark::DoNotOptimize(contacts.data());
    }
    state.counters["contacts"] = double(contacts.size());
}

void BM_BumpsWarm(benchmark::State& state) { Search(state, &ProteinLike::bumps, 0); }
void BM_BumpsMoved(benchmark::State& state) { Search(state, &ProteinLike::bumps, 1); }
void BM_BumpsRebuilt(benchmark::State& state) { Search(state, &ProteinLike::bumps, 2); }
void BM_HBondsWarm(benchmark::State& state) { Search(state, &ProteinLike::hbonds, 0); }
void BM_HBondsMoved(benchmark::State& state) { Search(state, &ProteinLike::hbonds, 1); }
void BM_HBondsRebuilt(benchmark::State& state) { Search(state, &ProteinLike::hbonds, 2); }

bool Excluded(const std::vector<uint32_t>& start, const std::vector<uint32_t>& list, size_t i, size_t j)
{
    for (uint32_t n = start[i]; n < start[i + 1]; ++n)
        if (list[n] == j) return true;
    return false;
}

// Packed: positions, radii and the bonded and 1-3 partners of every atom.
void BM_FloorBumps(benchmark::State& state)
{
    ProteinLike& s = SystemOf(int(state.range(0)));
    const size_t n = s.atoms.size();
    std::vector<Point3d> points(n);
    std::vector<float> radii(n);
    std::vector<uint32_t> start(n + 1), list;
    const uint32_t walk = Bondable::NewWalk();
    for (size_t i = 0; i < n; ++i) s.atoms[i]->SetWalkIndex(walk, int(i));
    for (size_t i = 0; i < n; ++i) {
        points[i] = s.atoms[i]->GetXYZ();
        radii[i] = s.atoms[i]->GetElement()->GetVDWRadius();
        start[i] = uint32_t(list.size());
        for (const Bond* b : s.atoms[i]->GetBonds()) {
            const Bondable* k = b->GetOther(s.atoms[i]);
            list.push_back(uint32_t(k->GetWalkIndex(walk)));
            for (const Bond* b2 : k->GetBonds())
                if (b2->GetOther(k) != s.atoms[i]) list.push_back(uint32_t(b2->GetOther(k)->GetWalkIndex(walk)));
        }
    }
    start[n] = uint32_t(list.size());
    const double reach = 0.8 * 2.0 * double(*std::max_element(radii.begin(), radii.end()));
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (auto _ : state) {
        found.clear();
        const Geometry::CellList cells(points, reach);
        cells.ForEachPairWithin(reach, [&](size_t i, size_t j, double d2) {
            const double limit = 0.8 * (double(radii[i]) + double(radii[j]));
            if (d2 < limit * limit && !Excluded(start, list, i, j)) found.emplace_back(uint32_t(i), uint32_t(j));
        });
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["contacts"] = double(found.size());
}

// Packed: positions of the hydrogens on donors and of the acceptors, with each hydrogen's donor.
void BM_FloorHBonds(benchmark::State& state)
{
    ProteinLike& s = SystemOf(int(state.range(0)));
    std::vector<Point3d> points, donors;
    std::vector<uint8_t> isHydrogen;
    for (Atom* atom : s.atoms) {
        if (atom->GetAtomicNumber() == 8) {
            points.push_back(atom->GetXYZ());
            donors.push_back(Point3d());
            isHydrogen.push_back(0);
        } else if (atom->IsHydrogen() && atom->GetAttached(0)->IsA(ClassTypes::Atom) &&
                   static_cast<Atom*>(atom->GetAttached(0))->GetAtomicNumber() == 7) {
            points.push_back(atom->GetXYZ());
            donors.push_back(atom->GetAttached(0)->GetXYZ());
            isHydrogen.push_back(1);
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (auto _ : state) {
        found.clear();
        const Geometry::CellList cells(points, 3.5);
        cells.ForEachPairWithin(3.5, [&](size_t i, size_t j, double d2) {
            if (isHydrogen[i] == isHydrogen[j] || d2 > 2.5 * 2.5) return;
            const size_t h = isHydrogen[i] ? i : j, a = isHydrogen[i] ? j : i;
            if (AngleMonitor::Angle(donors[h], points[h], points[a]) >= 120.0) found.emplace_back(uint32_t(h), uint32_t(a));
        });
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["contacts"] = double(found.size());
}

} // namespace

#define CONTACT_SIZES RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BumpsWarm)->CONTACT_SIZES;
BENCHMARK(BM_BumpsMoved)->CONTACT_SIZES;
BENCHMARK(BM_BumpsRebuilt)->CONTACT_SIZES->Iterations(3);
BENCHMARK(BM_FloorBumps)->CONTACT_SIZES;
BENCHMARK(BM_HBondsWarm)->CONTACT_SIZES;
BENCHMARK(BM_HBondsMoved)->CONTACT_SIZES;
BENCHMARK(BM_HBondsRebuilt)->CONTACT_SIZES->Iterations(3);
BENCHMARK(BM_FloorHBonds)->CONTACT_SIZES;
