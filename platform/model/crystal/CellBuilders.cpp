// The named cell builders: the asymmetric unit, the default, one-cell and original builds, and
// the zone. Every build resets the cell to its asymmetric unit and then makes copies of it at
// the images of the space group's operators and lattice points (docs/crystal.md).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/TreeCopy.h"

namespace Veltrane {

namespace {

enum class BuildMode { Asymmetric, Default, OneCell, Original, Zone };

// Builds never make more atoms than this, and a zone never tests more atom images.
constexpr int64_t kMaxBuiltAtoms = 5000000;
constexpr int64_t kMaxZoneTests = 50000000;

bool IsCopiedClass(uint16_t type)
{
    switch (type) {
    case ClassTypes::TreeNode:
    case ClassTypes::Molecule:
    case ClassTypes::Chain:
    case ClassTypes::AminoAcidChain:
    case ClassTypes::NucleicAcidChain:
    case ClassTypes::SubUnit:
    case ClassTypes::Residue:
    case ClassTypes::AminoAcid:
    case ClassTypes::NucleicAcid:
    case ClassTypes::Atom:
    case ClassTypes::Atom3d: return true;
    default: return false;
    }
}

// One top-level object of the asymmetric unit, flattened once per build: its copied nodes in
// tree order with their parents, its atoms and the bonds inside it.
struct UnitTemplate {
    TreeNode* top = nullptr;
    std::vector<const TreeNode*> nodes;   // entry 0 is the top
    std::vector<int> parentEntry;         // -1 for the top
    std::vector<int> entryAtom;           // atom index within the unit, or -1
    std::vector<int> atomEntry;           // entry of each atom
    std::vector<int> component;           // bonded fragment of each atom
    std::vector<int> residueGroup;        // atoms of one residue share a group
    struct BondEntry {
        const Bond* bond;
        int first, second, parent;
    };
    std::vector<BondEntry> bonds;
    size_t atomOffset = 0;                // into the packed arrays of the whole unit
    int numComponents = 0;
    int numGroups = 0;
};

int FindRoot(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

void Flatten(TreeNode* top, UnitTemplate& unit)
{
    unit.top = top;
    if (!IsCopiedClass(top->GetClassType())) return;
    std::unordered_map<const TreeNode*, int> entryOf;
    std::vector<const Bond*> bonds;
    std::vector<std::pair<const TreeNode*, int>> stack{{top, -1}};
    while (!stack.empty()) {
        auto [node, parent] = stack.back();
        stack.pop_back();
        const int entry = int(unit.nodes.size());
        unit.nodes.push_back(node);
        unit.parentEntry.push_back(parent);
        entryOf.emplace(node, entry);
        if (node->IsA(ClassTypes::Atom)) {
            unit.entryAtom.push_back(int(unit.atomEntry.size()));
            unit.atomEntry.push_back(entry);
        } else {
            unit.entryAtom.push_back(-1);
        }
        const auto& children = node->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->IsA(ClassTypes::Bond)) bonds.push_back(static_cast<const Bond*>(*it));
            else if (IsCopiedClass((*it)->GetClassType())) stack.emplace_back(*it, entry);
        }
    }
    const int numAtoms = int(unit.atomEntry.size());
    std::vector<int> root(static_cast<size_t>(numAtoms));
    std::iota(root.begin(), root.end(), 0);
    for (const Bond* bond : bonds) {
        const auto a = entryOf.find(bond->GetAtom(0));
        const auto b = entryOf.find(bond->GetAtom(1));
        const auto p = entryOf.find(bond->GetParent());
        if (a == entryOf.end() || b == entryOf.end() || p == entryOf.end()) continue;
        unit.bonds.push_back({bond, a->second, b->second, p->second});
        const int ia = unit.entryAtom[size_t(a->second)], ib = unit.entryAtom[size_t(b->second)];
        if (ia >= 0 && ib >= 0) root[size_t(FindRoot(root, ia))] = FindRoot(root, ib);
    }
    std::unordered_map<int, int> componentOf, groupOf;
    unit.component.resize(size_t(numAtoms));
    unit.residueGroup.resize(size_t(numAtoms));
    for (int i = 0; i < numAtoms; ++i) {
        const int r = FindRoot(root, i);
        auto c = componentOf.emplace(r, int(componentOf.size())).first;
        unit.component[size_t(i)] = c->second;
        // Atoms of a residue form one group; any other atom is a group of its own.
        const int entry = unit.atomEntry[size_t(i)];
        const int parent = unit.parentEntry[size_t(entry)];
        const bool inResidue = parent >= 0 && unit.nodes[size_t(parent)]->IsA(ClassTypes::Residue);
        auto g = groupOf.emplace(inResidue ? parent : -1 - entry, int(groupOf.size())).first;
        unit.residueGroup[size_t(i)] = g->second;
    }
    unit.numComponents = int(componentOf.size());
    unit.numGroups = int(groupOf.size());
}

// The atoms already in the cell, hashed by position, so that an image atom on a special
// position (closer than the tolerance to one of them) is not made twice. Cells are at least
// 0.5 A and twice the tolerance, so a test looks into a neighbouring cell only when the point
// lies within the tolerance of its face: most tests read one slot of a flat table.
class PlacedAtoms {
public:
    explicit PlacedAtoms(double tolerance) : tolerance_(tolerance), cell_(std::max(2.0 * tolerance, 0.5)) {}

    void Reserve(size_t n)
    {
        points_.reserve(n);
        next_.reserve(n);
        size_t capacity = 16;
        while (capacity < 2 * n) capacity *= 2;
        if (capacity > slots_.size()) Rehash(capacity);
    }
    bool IsOccupied(const Geometry::Point3d& p) const
    {
        const double v[3] = {p.x / cell_, p.y / cell_, p.z / cell_};
        const double reach = tolerance_ / cell_;
        int64_t lo[3], hi[3];
        for (int i = 0; i < 3; ++i) {
            lo[i] = int64_t(std::floor(v[i] - reach));
            hi[i] = int64_t(std::floor(v[i] + reach));
        }
        const double t2 = tolerance_ * tolerance_;
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    for (uint32_t i = Head(Key(x, y, z)); i != kNone; i = next_[i]) {
                        const Geometry::Point3d d = points_[i] - p;
                        if (d.x * d.x + d.y * d.y + d.z * d.z <= t2) return true;
                    }
                }
        return false;
    }
    void Add(const Geometry::Point3d& p)
    {
        if (2 * (used_ + 1) > slots_.size()) Rehash(std::max<size_t>(16, 2 * slots_.size()));
        const uint64_t key = Key(int64_t(std::floor(p.x / cell_)), int64_t(std::floor(p.y / cell_)),
                                 int64_t(std::floor(p.z / cell_)));
        const uint32_t index = uint32_t(points_.size());
        points_.push_back(p);
        Slot& slot = FindSlot(key);
        if (slot.head == kNone) {
            slot.key = key;
            ++used_;
        }
        next_.push_back(slot.head);
        slot.head = index;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Slot {
        uint64_t key = 0;
        uint32_t head = kNone;
    };
    // Different cells may share a key; the distance test sorts them out.
    static uint64_t Key(int64_t x, int64_t y, int64_t z)
    {
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^
                     uint64_t(z) * 0x165667B19E3779F9ull;
        return h ^ (h >> 29);
    }
    uint32_t Head(uint64_t key) const
    {
        if (slots_.empty()) return kNone;
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].head == kNone) return kNone;
            if (slots_[i].key == key) return slots_[i].head;
        }
    }
    Slot& FindSlot(uint64_t key)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask)
            if (slots_[i].head == kNone || slots_[i].key == key) return slots_[i];
    }
    void Rehash(size_t capacity)
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot());
        for (const Slot& slot : old)
            if (slot.head != kNone) FindSlot(slot.key) = slot;
    }
    double tolerance_, cell_;
    std::vector<Geometry::Point3d> points_;
    std::vector<uint32_t> next_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

} // namespace

// Runs one build on a cell; a friend of Cell3d so that it can record the generated objects.
class CellBuildEngine {
public:
    CellBuildEngine(Cell3d& cell, BuildMode mode, const CellBuildParameters& p) : cell_(cell), mode_(mode), p_(p) {}

    bool Run(CString& error)
    {
        if (mode_ == BuildMode::Asymmetric) {
            cell_.ResetToAsymmetricUnit();
            return true;
        }
        if (!std::isfinite(p_.cutoff) || p_.cutoff < 0.0 || p_.cutoff > 10.0) {
            error = "The tolerance must be a number from 0 to 10";
            return false;
        }
        if (!CollectUnit() || !CollectOperators() || !PlanImages(error)) return false;
        cell_.ResetToAsymmetricUnit();
        // A zone keeps few of the images it tests; its tables grow as they need.
        if (mode_ != BuildMode::Zone) {
            cell_.images_.reserve(size_t(numAtoms_) * lattice_.size());
        }
        fullSearch_ = !lattice_.empty() && !PlanCoincidences();
        if (fullSearch_) {
            placed_.Reserve(size_t(numAtoms_) * (lattice_.size() + 1));
            for (const Geometry::Point3d& p : cart_) placed_.Add(p);
        }
        for (const auto& [op, shift] : lattice_) BuildImage(op, shift);
        if (p_.computeBonds) ComputeBonds();
        return true;
    }

private:
    bool CollectUnit()
    {
        for (TreeNode* top : cell_.GetAsymmetricUnit()) {
            UnitTemplate unit;
            Flatten(top, unit);
            if (unit.atomEntry.empty()) continue;
            unit.atomOffset = size_t(numAtoms_);
            numAtoms_ += int64_t(unit.atomEntry.size());
            for (int entry : unit.atomEntry) {
                const auto* atom = static_cast<const Atom*>(unit.nodes[size_t(entry)]);
                cart_.push_back(atom->GetXYZ());
                frac_.push_back(cell_.ToFractional(atom->GetXYZ()));
            }
            units_.push_back(std::move(unit));
        }
        return true;
    }

    bool CollectOperators()
    {
        if (const Symmetry* symmetry = cell_.GetSymmetry()) ops_ = symmetry->GetOperators();
        if (ops_.empty()) ops_.push_back(SymmetryOperator());
        return true;
    }

    // The (operator, lattice point) pairs to build, in build order.
    bool PlanImages(CString& error)
    {
        if (mode_ != BuildMode::Zone) {
            const int64_t nx = int64_t(p_.maxX) - p_.minX, ny = int64_t(p_.maxY) - p_.minY,
                          nz = int64_t(p_.maxZ) - p_.minZ;
            if (nx < 1 || ny < 1 || nz < 1) {
                error = "The lattice range is empty";
                return false;
            }
            if (nx * ny * nz > kMaxBuiltAtoms || nx * ny * nz * int64_t(ops_.size()) * numAtoms_ > kMaxBuiltAtoms) {
                error.Format("The build would make more than %lld atoms", (long long)kMaxBuiltAtoms);
                return false;
            }
            for (int z = p_.minZ; z < p_.maxZ; ++z)
                for (int y = p_.minY; y < p_.maxY; ++y)
                    for (int x = p_.minX; x < p_.maxX; ++x)
                        for (size_t k = 0; k < ops_.size(); ++k) lattice_.push_back({int(k), {x, y, z}});
            return true;
        }
        const auto* zone = dynamic_cast<const ZoneCellBuildParameters*>(&p_);
        if (!zone || !std::isfinite(zone->radius) || zone->radius < 0.0) {
            error = "The zone radius must be a finite number of 0 or more";
            return false;
        }
        radius_ = zone->radius;
        residues_ = zone->residues;
        for (const Geometry::Point3d& c : zone->centres) {
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
                error = "A zone centre is not a finite point";
                return false;
            }
            centres_.push_back(c);
        }
        if (centres_.empty() || numAtoms_ == 0) return true;
        // The lattice points whose images can reach a centre: the fractional box of the centres,
        // widened by the radius along each axis, against the box of each operator's images.
        Geometry::Matrix3x3 cartToFrac;
        cell_.GetCartToFrac(cartToFrac);
        double widen[3], cmin[3] = {1e300, 1e300, 1e300}, cmax[3] = {-1e300, -1e300, -1e300};
        for (int i = 0; i < 3; ++i)
            widen[i] = radius_ * std::sqrt(cartToFrac(0, i) * cartToFrac(0, i) + cartToFrac(1, i) * cartToFrac(1, i) +
                                           cartToFrac(2, i) * cartToFrac(2, i));
        for (const Geometry::Point3d& c : centres_) {
            const Geometry::Point3d f = cell_.ToFractional(c);
            const double v[3] = {f.x, f.y, f.z};
            for (int i = 0; i < 3; ++i) {
                cmin[i] = std::min(cmin[i], v[i] - widen[i]);
                cmax[i] = std::max(cmax[i], v[i] + widen[i]);
            }
        }
        int64_t tests = 0;
        for (size_t k = 0; k < ops_.size(); ++k) {
            double gmin[3] = {1e300, 1e300, 1e300}, gmax[3] = {-1e300, -1e300, -1e300};
            for (const Geometry::Point3d& f : frac_) {
                const Geometry::Point3d g = ops_[k].Apply(f);
                const double v[3] = {g.x, g.y, g.z};
                for (int i = 0; i < 3; ++i) {
                    gmin[i] = std::min(gmin[i], v[i]);
                    gmax[i] = std::max(gmax[i], v[i]);
                }
            }
            double lo[3], hi[3];
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::ceil(cmin[i] - gmax[i] - 1e-9);
                hi[i] = std::floor(cmax[i] - gmin[i] + 1e-9);
                if (hi[i] < lo[i]) goto nextOperator;
            }
            {
                const double count = (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
                if (count * double(numAtoms_) + double(tests) > double(kMaxZoneTests)) {
                    error = "The zone radius reaches too many lattice points";
                    return false;
                }
                tests += int64_t(count) * numAtoms_;
                for (int z = int(lo[2]); z <= int(hi[2]); ++z)
                    for (int y = int(lo[1]); y <= int(hi[1]); ++y)
                        for (int x = int(lo[0]); x <= int(hi[0]); ++x) lattice_.push_back({int(k), {x, y, z}});
            }
        nextOperator:;
        }
        centreList_.Build(centres_.data(), centres_.size(), std::max(radius_, 1.0));
        return true;
    }

    void BuildImage(int op, const LatticeOffset& lattice)
    {
        for (const UnitTemplate& unit : units_) {
            const size_t n = unit.atomEntry.size();
            image_.resize(n);
            for (size_t i = 0; i < n; ++i) image_[i] = ops_[size_t(op)].Apply(frac_[unit.atomOffset + i]);
            const Geometry::Point3d t(lattice.GetAt(0), lattice.GetAt(1), lattice.GetAt(2));
            shifts_.assign(n, t);
            if (mode_ == BuildMode::OneCell || mode_ == BuildMode::Default) IntoCell(unit);
            kept_.assign(n, 1);
            for (size_t i = 0; i < n; ++i) image_[i] = cell_.ToCartesian(image_[i] + shifts_[i]);
            if (mode_ == BuildMode::Zone) KeepZone(unit);
            bool any = false;
            for (size_t i = 0; i < n; ++i) {
                if (kept_[i] && IsOccupied(unit.atomOffset + i, op, shifts_[i], image_[i])) kept_[i] = 0;
                any = any || kept_[i];
            }
            if (any) MakeCopy(unit, op);
        }
    }

    // The shift that brings each part's centre into the cell: the whole object for the one-cell
    // build, each bonded fragment for the default build (or the whole object without it).
    void IntoCell(const UnitTemplate& unit)
    {
        const auto* defaults = dynamic_cast<const DefaultCellBuildParameters*>(&p_);
        const bool byFragment = mode_ == BuildMode::Default && (!defaults || defaults->useConnectedComponents);
        const size_t n = unit.atomEntry.size();
        const size_t parts = byFragment ? size_t(unit.numComponents) : 1;
        centre_.assign(parts, Geometry::Point3d());
        count_.assign(parts, 0);
        for (size_t i = 0; i < n; ++i) {
            const size_t part = byFragment ? size_t(unit.component[i]) : 0;
            centre_[part] = centre_[part] + image_[i];
            ++count_[part];
        }
        for (size_t part = 0; part < parts; ++part) {
            const Geometry::Point3d c = centre_[part] / double(std::max(count_[part], 1));
            centre_[part] = Geometry::Point3d(-std::floor(c.x + 1e-9), -std::floor(c.y + 1e-9), -std::floor(c.z + 1e-9));
        }
        for (size_t i = 0; i < n; ++i) shifts_[i] = shifts_[i] + centre_[byFragment ? size_t(unit.component[i]) : 0];
    }

    void KeepZone(const UnitTemplate& unit)
    {
        const size_t n = unit.atomEntry.size();
        for (size_t i = 0; i < n; ++i) kept_[i] = centreList_.AnyWithin(image_[i], radius_) ? 1 : 0;
        if (!residues_) return;
        groupKept_.assign(size_t(unit.numGroups), 0);
        for (size_t i = 0; i < n; ++i)
            if (kept_[i]) groupKept_[size_t(unit.residueGroup[i])] = 1;
        for (size_t i = 0; i < n; ++i) kept_[i] = groupKept_[size_t(unit.residueGroup[i])];
    }

    // Copies the kept atoms of one image with the containers above them and the bonds between
    // them, and records each atom's origin.
    void MakeCopy(const UnitTemplate& unit, int op)
    {
        const size_t entries = unit.nodes.size();
        needed_.assign(entries, 0);
        for (size_t i = 0; i < unit.atomEntry.size(); ++i) {
            if (!kept_[i]) continue;
            for (int e = unit.atomEntry[i]; e >= 0 && !needed_[size_t(e)]; e = unit.parentEntry[size_t(e)])
                needed_[size_t(e)] = 1;
        }
        copies_.assign(entries, nullptr);
        for (size_t e = 0; e < entries; ++e) {
            if (!needed_[e]) continue;
            const int parent = unit.parentEntry[e];
            if (parent >= 0 && !copies_[size_t(parent)]) continue;
            copies_[e] = CopyNodeAlone(*unit.nodes[e], parent >= 0 ? copies_[size_t(parent)] : nullptr);
            if (!copies_[e]) continue;
            // Child and bond lists made once at the size of the source's.
            const TreeNode& source = *unit.nodes[e];
            if (source.GetNumChildren() > 0) copies_[e]->ReserveChildren(size_t(source.GetNumChildren()));
            if (const auto* bondable = ModelCast<Bondable>(&source); bondable && bondable->GetNumBonds() > 0)
                if (auto* copy = ModelCast<Bondable>(copies_[e])) copy->ReserveBonds(size_t(bondable->GetNumBonds()));
        }
        TreeNode* top = copies_[0];
        if (!top) return;
        for (const UnitTemplate::BondEntry& b : unit.bonds) {
            TreeNode* first = copies_[size_t(b.first)];
            TreeNode* second = copies_[size_t(b.second)];
            TreeNode* parent = copies_[size_t(b.parent)];
            if (!first || !second || !parent) continue;
            // A bond whose ends were moved apart (the one-cell and default builds move parts
            // separately) is not copied.
            const size_t ia = size_t(unit.entryAtom[size_t(b.first)]), ib = size_t(unit.entryAtom[size_t(b.second)]);
            if (!(shifts_[ia] == shifts_[ib])) continue;
            CopyBondBetween(*b.bond, parent, static_cast<Bondable*>(first), static_cast<Bondable*>(second));
        }
        const Geometry::Point3d& s = shifts_[0];
        CString suffix;
        suffix.Format(" [%d: %d %d %d]", op + 1, int(std::lround(s.x)), int(std::lround(s.y)), int(std::lround(s.z)));
        top->SetLabel(top->GetLabel() + suffix);
        for (size_t i = 0; i < unit.atomEntry.size(); ++i) {
            auto* atom = static_cast<Atom*>(copies_[size_t(unit.atomEntry[i])]);
            if (!atom || !kept_[i]) continue;
            atom->SetXYZ(image_[i]);
            SymmetryImage record;
            record.parent = unit.nodes[size_t(unit.atomEntry[i])]->GetOID();
            record.op = op;
            record.shift[0] = int(std::lround(shifts_[i].x));
            record.shift[1] = int(std::lround(shifts_[i].y));
            record.shift[2] = int(std::lround(shifts_[i].z));
            if (fullSearch_) {
                placed_.Add(image_[i]);
            } else {
                const uint32_t source = uint32_t(size_t(numAtoms_) * size_t(op + 1) + unit.atomOffset + i);
                if (isPartner_[source]) placedImages_.emplace(ImageKey{source, {record.shift[0], record.shift[1], record.shift[2]}}, image_[i]);
            }
            cell_.images_.Add(atom->GetOID(), record);
        }
        cell_.generated_.push_back(top->GetOID());
        cell_.replicatesValid_ = false;
        top->SetParent(&cell_);
    }

    // Special positions. Two atoms of the cell can only lie within the tolerance when their
    // fractional positions agree to within it modulo the lattice, which depends on the
    // asymmetric unit and the operators alone. So the pairs of sources (asymmetric-unit atoms and
    // their images under each operator) whose positions, reduced into the unit cell, lie that
    // close are found once, by a cell list of the n * (operators + 1) reduced points; each image
    // atom then tests only the atoms made from its partners, at the one lattice shift that
    // brings each near it, with the same distance test as a search over every atom made. The
    // search radius exceeds the tolerance by more than the round-off of any built position, so
    // no atom within the tolerance is missed. False when the tolerance reaches across half a
    // cell or the pairs are too many: the build then hashes every atom made (PlacedAtoms).
    bool PlanCoincidences()
    {
        const size_t n = size_t(numAtoms_), numOps = ops_.size();
        const size_t sources = n * (numOps + 1);
        if (sources > size_t(0xFFFFFFF0u)) return false;
        double lengths[3];
        cell_.GetLengths(lengths);
        double reach = 0.0;   // the largest fractional coordinate or lattice index built
        for (const Geometry::Point3d& f : frac_) reach = std::max({reach, std::fabs(f.x), std::fabs(f.y), std::fabs(f.z)});
        for (const auto& [op, shift] : lattice_)
            for (int i = 0; i < 3; ++i) reach = std::max(reach, std::fabs(double(shift.GetAt(i))));
        const double magnitude = (lengths[0] + lengths[1] + lengths[2]) * (3.0 * reach + 3.0);
        const double radius = p_.cutoff + 1e-6 + 1e-10 * magnitude;
        Geometry::Matrix3x3 cartToFrac;
        cell_.GetCartToFrac(cartToFrac);
        double widen[3];
        for (int i = 0; i < 3; ++i) {
            widen[i] = radius * std::sqrt(cartToFrac(0, i) * cartToFrac(0, i) + cartToFrac(1, i) * cartToFrac(1, i) +
                                          cartToFrac(2, i) * cartToFrac(2, i));
            if (!(widen[i] < 0.5)) return false;
        }
        // Each source's position u = g + whole, with g in [0, 1) per axis, sorted into a grid of
        // buckets over the unit cell: about one source per bucket, each bucket at least twice
        // the radius wide, so that a search looks into at most two buckets per axis.
        int grid[3];
        for (int i = 0; i < 3; ++i)
            grid[i] = std::max(1, std::min(int(std::cbrt(double(sources))) + 1, int(std::floor(0.5 / widen[i]))));
        auto bucketOf = [&](const double g[3]) {
            size_t index = 0;
            for (int i = 2; i >= 0; --i) index = index * size_t(grid[i]) + size_t(std::min(grid[i] - 1, int(g[i] * grid[i])));
            return index;
        };
        std::vector<Geometry::Point3d> reduced(sources);
        std::vector<std::array<int, 3>> whole(sources);
        std::vector<uint32_t> bucket(sources), start(size_t(grid[0]) * size_t(grid[1]) * size_t(grid[2]) + 1, 0);
        for (size_t s = 0; s < sources; ++s) {
            const Geometry::Point3d u = s < n ? frac_[s] : ops_[s / n - 1].Apply(frac_[s % n]);
            const double v[3] = {u.x, u.y, u.z};
            double g[3];
            for (int i = 0; i < 3; ++i) {
                double f = std::floor(v[i]);
                g[i] = v[i] - f;
                if (g[i] >= 1.0) {   // a tiny negative coordinate rounds to 1
                    g[i] = 0.0;
                    f += 1.0;
                }
                if (!(std::fabs(f) < 1e9)) return false;
                whole[s][size_t(i)] = int(f);
            }
            reduced[s] = Geometry::Point3d(g[0], g[1], g[2]);
            bucket[s] = uint32_t(bucketOf(g));
            ++start[bucket[s] + 1];
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        std::vector<uint32_t> order(sources), fill(start.begin(), start.end() - 1);
        for (size_t s = 0; s < sources; ++s) order[fill[bucket[s]]++] = uint32_t(s);

        const size_t cap = 8 * (sources - n) + 4096;
        const double r2 = radius * radius;
        partnerStart_.assign(sources - n + 1, 0);
        partners_.clear();
        isPartner_.assign(sources, 0);
        bool tooMany = false;
        for (size_t a = n; a < sources && !tooMany; ++a) {
            partnerStart_[a - n] = uint32_t(partners_.size());
            const double g[3] = {reduced[a].x, reduced[a].y, reduced[a].z};
            int lo[3], hi[3];
            for (int i = 0; i < 3; ++i) {
                lo[i] = int(std::floor((g[i] - widen[i]) * grid[i]));
                hi[i] = int(std::floor((g[i] + widen[i]) * grid[i]));
            }
            // Bucket t of an axis is bucket t mod grid of the lattice image L = floor(t / grid):
            // a partner b there lies near g - L, and the atoms meet when b's shift is the tested
            // atom's plus L + whole(a) - whole(b).
            for (int tz = lo[2]; tz <= hi[2] && !tooMany; ++tz)
                for (int ty = lo[1]; ty <= hi[1] && !tooMany; ++ty)
                    for (int tx = lo[0]; tx <= hi[0] && !tooMany; ++tx) {
                        const int t[3] = {tx, ty, tz};
                        int L[3];
                        size_t index = 0;
                        for (int i = 2; i >= 0; --i) {
                            // t lies in [-1, grid]: the widening is at most half a bucket.
                            L[i] = t[i] < 0 ? -1 : t[i] >= grid[i] ? 1 : 0;
                            index = index * size_t(grid[i]) + size_t(t[i] - L[i] * grid[i]);
                        }
                        for (uint32_t k = start[index]; k < start[index + 1]; ++k) {
                            const size_t b = order[k];
                            if (b == a && L[0] == 0 && L[1] == 0 && L[2] == 0) continue;
                            const Geometry::Point3d d =
                                cell_.ToCartesian(reduced[a] - reduced[b] - Geometry::Point3d(L[0], L[1], L[2]));
                            if (d.x * d.x + d.y * d.y + d.z * d.z > r2) continue;
                            partners_.push_back({uint32_t(b), {L[0] + whole[a][0] - whole[b][0], L[1] + whole[a][1] - whole[b][1],
                                                               L[2] + whole[a][2] - whole[b][2]}});
                            isPartner_[b] = 1;
                            if (partners_.size() > cap) {
                                tooMany = true;
                                break;
                            }
                        }
                    }
        }
        if (tooMany) {
            partners_.clear();
            return false;
        }
        partnerStart_[sources - n] = uint32_t(partners_.size());
        return true;
    }

    // Whether an atom made before lies within the tolerance of image atom `atom` of operator
    // `op` at `p` (its fractional position shifted by `shift`).
    bool IsOccupied(size_t atom, int op, const Geometry::Point3d& shift, const Geometry::Point3d& p) const
    {
        if (fullSearch_) return placed_.IsOccupied(p);
        const size_t n = size_t(numAtoms_);
        const size_t a = size_t(op) * n + atom;
        const uint32_t end = partnerStart_[a + 1];
        if (partnerStart_[a] == end) return false;
        const int s[3] = {int(std::lround(shift.x)), int(std::lround(shift.y)), int(std::lround(shift.z))};
        const double t2 = p_.cutoff * p_.cutoff;
        for (uint32_t k = partnerStart_[a]; k < end; ++k) {
            const Partner& partner = partners_[k];
            const ImageKey key{partner.source, {s[0] + partner.m[0], s[1] + partner.m[1], s[2] + partner.m[2]}};
            const Geometry::Point3d* q = nullptr;
            if (partner.source < n) {
                // The asymmetric unit's atoms stand at lattice shift 0 only.
                if (key.shift[0] != 0 || key.shift[1] != 0 || key.shift[2] != 0) continue;
                q = &cart_[partner.source];
            } else {
                const auto it = placedImages_.find(key);
                if (it == placedImages_.end()) continue;
                q = &it->second;
            }
            const Geometry::Point3d d = *q - p;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= t2) return true;
        }
        return false;
    }

    // Bonds between atoms of different objects of the cell (images of one another or of the
    // asymmetric unit), by covalent radii: 0.4 A < d <= r1 + r2 + 0.45 A, never H-H.
    void ComputeBonds()
    {
        std::vector<Atom*> atoms;
        std::vector<Geometry::Point3d> points;
        std::vector<const TreeNode*> owner;
        for (TreeNode* child : cell_.GetChildren()) {
            if (child->IsA(ClassTypes::Cell) || child->IsA(ClassTypes::Bond)) continue;
            if (auto* atom = ModelCast<Atom>(child)) {
                atoms.push_back(atom);
                owner.push_back(child);
            }
            for (Atom* atom : Descendants<Atom>(child)) {
                atoms.push_back(atom);
                owner.push_back(child);
            }
        }
        double widest = 0.0;
        for (Atom* atom : atoms) {
            points.push_back(atom->GetXYZ());
            if (const Element* e = atom->GetElement()) widest = std::max(widest, double(e->GetCovalentRadius()));
        }
        const double reach = 2.0 * widest + 0.45;
        if (atoms.size() < 2 || !(reach > 0.0)) return;
        Geometry::CellList list(points, reach);
        std::vector<std::pair<size_t, size_t>> pairs;
        list.ForEachPairWithin(reach, [&](size_t i, size_t j, double d2) {
            if (owner[i] == owner[j] || d2 <= 0.16) return;
            if (!cell_.IsGenerated(atoms[i]) && !cell_.IsGenerated(atoms[j])) return;
            if (atoms[i]->IsHydrogen() && atoms[j]->IsHydrogen()) return;
            const Element* ei = atoms[i]->GetElement();
            const Element* ej = atoms[j]->GetElement();
            if (!ei || !ej) return;
            const double limit = double(ei->GetCovalentRadius()) + double(ej->GetCovalentRadius()) + 0.45;
            if (d2 <= limit * limit) pairs.emplace_back(i, j);
        });
        for (const auto& [i, j] : pairs)
            if (!atoms[i]->IsBonded(atoms[j])) new Bond(&cell_, atoms[i], atoms[j], Bond::Single);
    }

    Cell3d& cell_;
    BuildMode mode_;
    const CellBuildParameters& p_;
    std::vector<UnitTemplate> units_;
    std::vector<Geometry::Point3d> cart_, frac_;
    int64_t numAtoms_ = 0;
    std::vector<SymmetryOperator> ops_;
    std::vector<std::pair<int, LatticeOffset>> lattice_;
    PlacedAtoms placed_{p_.cutoff};
    // Special positions (PlanCoincidences): sources are the asymmetric unit's atoms (0 to n-1)
    // and atom i under operator k (n * (k + 1) + i).
    struct Partner {
        uint32_t source;
        int m[3];   // lattice shift of the partner's atom, relative to the tested atom's shift
    };
    struct ImageKey {
        uint32_t source;
        int shift[3];
        bool operator==(const ImageKey& o) const
        {
            return source == o.source && shift[0] == o.shift[0] && shift[1] == o.shift[1] && shift[2] == o.shift[2];
        }
    };
    struct ImageKeyHash {
        size_t operator()(const ImageKey& k) const
        {
            uint64_t h = uint64_t(k.source) * 0x9E3779B97F4A7C15ull;
            for (int v : k.shift) h = (h ^ uint64_t(uint32_t(v))) * 0xC2B2AE3D27D4EB4Full;
            return size_t(h ^ (h >> 29));
        }
    };
    bool fullSearch_ = false;
    std::vector<uint32_t> partnerStart_;   // per operator source (k * n + i), and the end
    std::vector<Partner> partners_;
    std::vector<char> isPartner_;          // per source: some image atom tests its atoms
    std::unordered_map<ImageKey, Geometry::Point3d, ImageKeyHash> placedImages_;   // partners made
    double radius_ = 0.0;
    bool residues_ = false;
    std::vector<Geometry::Point3d> centres_;
    Geometry::CellList centreList_;
    // Scratch of one image, reused.
    std::vector<Geometry::Point3d> image_, shifts_, centre_;
    std::vector<int> count_;
    std::vector<char> kept_, groupKept_, needed_;
    std::vector<TreeNode*> copies_;
};

namespace {

class NamedCellBuilder : public CellBuilder {
public:
    NamedCellBuilder(Cell3d& cell, BuildMode mode, const char* name) : cell_(cell.GetOID()), mode_(mode), name_(name)
    {
        parameters_.reset(CreateParameters());
    }
    CellBuildParameters* CreateParameters() const override
    {
        if (mode_ == BuildMode::Default) return new DefaultCellBuildParameters();
        if (mode_ == BuildMode::Zone) return new ZoneCellBuildParameters();
        return new CellBuildParameters();
    }
    void SetParameters(const CellBuildParameters* parameters) override
    {
        if (!parameters) return;
        const auto* same = CreateParameters();
        const bool sameKind = typeid(*same) == typeid(*parameters);
        delete same;
        if (sameKind) {
            parameters_.reset(parameters->Clone());
        } else {
            // The common fields of a record of another builder.
            static_cast<CellBuildParameters&>(*parameters_) = *parameters;
        }
    }
    CString GetBuilderName() const override { return name_; }
    bool Build() override
    {
        auto* cell = ModelCast<Cell3d>(Base::GetObjectA(cell_));
        if (!cell) {
            error_ = "The cell is gone";
            return false;
        }
        error_.Empty();
        return CellBuildEngine(*cell, mode_, *parameters_).Run(error_);
    }
    CString GetErrorText() const override { return error_; }

private:
    uint32_t cell_;
    BuildMode mode_;
    CString name_;
    std::unique_ptr<CellBuildParameters> parameters_;
    CString error_;
};

} // namespace

CellBuilder* Cell3d::GetCellBuilder(const char* name)
{
    if (!name) return nullptr;
    const CString wanted(name);
    if (std::find(disabledBuilders_.begin(), disabledBuilders_.end(), wanted) != disabledBuilders_.end())
        return nullptr;
    static const std::pair<const char*, BuildMode> kBuilders[] = {{"Asymmetric", BuildMode::Asymmetric},
                                                                  {"Default", BuildMode::Default},
                                                                  {"OneCell", BuildMode::OneCell},
                                                                  {"Original", BuildMode::Original},
                                                                  {"Zone", BuildMode::Zone}};
    for (const auto& [builderName, mode] : kBuilders)
        if (wanted == builderName) return new NamedCellBuilder(*this, mode, builderName);
    return nullptr;
}

} // namespace Veltrane
