#include "platform/model/annotation/ContactMonitors.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/chemistry_services/MoleculePerception.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace detail {

// The atoms of a contact monitor's tree with what the searches read besides coordinates:
// whether each is among the monitor's items, its molecule and chain, the pairs that are bonded
// or both bonded to one atom (built on first use), and hydrogen-bond roles (built on first use).
// What a molecule's hydrogen-bond roles depend on: its atoms' elements and charges and the bonds
// among them with their types, in tree order, folded into two independent 64-bit hashes.
struct ContentKey {
    uint64_t a = 0, b = 0;
    bool operator==(const ContentKey& o) const { return a == o.a && b == o.b; }
};
struct ContentKeyHash {
    size_t operator()(const ContentKey& k) const { return size_t(k.a ^ (k.b * 0x9E3779B97F4A7C15ull)); }
};

// A contact found: the two atoms' cache indices as one sort key, the hydrogen's index (-1 for
// none) and the distance.
struct Hit {
    uint64_t key;
    int32_t hydrogen;
    uint32_t group = 0;   // hydrogen bonds: the donor's rank among the donors, in tree order
    double distance;
};

struct ContactCache {
    uint64_t shapeGeneration = 0;
    int itemCount = -1;
    std::vector<Atom*> atoms;                 // tree order
    std::vector<uint8_t> inSet;               // among the items (every atom of a whole-tree monitor)
    std::vector<const TreeNode*> molecule;    // nearest molecule at or above, null when none
    std::vector<const TreeNode*> group;       // nearest chain, else the molecule

    bool exclusionsBuilt = false;
    std::vector<uint32_t> exclusionStart;     // CSR: partners bonded or both bonded to one atom
    std::vector<uint32_t> exclusions;

    uint64_t rolesGeneration = 0;             // chemistry generation of the roles, 0 for none
    std::vector<uint8_t> roles;               // HBondRole bits
    std::vector<int32_t> donorOfHydrogen;     // for a hydrogen on a donor: the donor's index, else -1
    // Roles of each molecule content met in the last build, in the molecule's atom order: kept
    // across rebuilds so that a change elsewhere in the tree leaves unchanged molecules as perceived.
    std::unordered_map<ContentKey, std::vector<uint8_t>, ContentKeyHash> rolesByContent;

    // The hydrogen-bond search list, built with the roles: the atoms with a part in a hydrogen
    // bond (hydrogens on donors, donors without their hydrogens as atoms, acceptors), in tree
    // order, less those a monitor over a set of atoms leaves out, so that a search reads only these.
    bool searchListBuilt = false;
    struct SearchEntry {
        uint32_t index;        // cache index
        uint32_t donor;        // for a hydrogen: its donor's cache index
        // The rank, among the distinct donors of the list in tree order, of a hydrogen's donor
        // and of a donor without its hydrogens: hits are put in order by counting these.
        uint32_t donorRank, ownRank;
    };
    std::vector<SearchEntry> search;
    std::vector<uint8_t> searchKind;          // SearchKind bits
    std::vector<const Atom*> searchAtom;
    std::vector<const Atom*> searchDonor;     // for a hydrogen: its donor, else null
    uint32_t donorCount = 0;
    // Scratch of the searches, kept so that a repeated search allocates nothing.
    std::vector<Geometry::Point3d> scratchPoints, scratchDonorPoints;
    std::vector<Hit> scratchHits, scratchSorted;
    std::vector<uint32_t> scratchCounts;

    bool IsExcluded(size_t i, size_t j) const
    {
        for (uint32_t n = exclusionStart[i]; n < exclusionStart[i + 1]; ++n)
            if (exclusions[n] == j) return true;
        return false;
    }
};

} // namespace detail

namespace {

using detail::ContactCache;
using detail::ContentKey;
using detail::ContentKeyHash;
using detail::Hit;
using Geometry::Point3d;

const TreeNode* NearestOf(const Atom* atom, uint16_t type)
{
    for (const TreeNode* node = atom->GetParent(); node; node = node->GetParent())
        if (node->IsA(type)) return node;
    return nullptr;
}

// The walk index of every cached atom is its position in the cache.
uint32_t MarkIndices(const ContactCache& cache)
{
    const uint32_t walk = Bondable::NewWalk();
    for (size_t i = 0; i < cache.atoms.size(); ++i) cache.atoms[i]->SetWalkIndex(walk, int(i));
    return walk;
}

void BuildExclusions(ContactCache& cache)
{
    const uint32_t walk = MarkIndices(cache);
    const size_t n = cache.atoms.size();
    cache.exclusionStart.assign(n + 1, 0);
    cache.exclusions.clear();
    for (size_t i = 0; i < n; ++i) {
        cache.exclusionStart[i] = uint32_t(cache.exclusions.size());
        const Atom* atom = cache.atoms[i];
        for (const Bond* bond : atom->GetBonds()) {
            const Bondable* k = bond->GetOther(atom);
            if (!k) continue;
            if (const int idx = k->GetWalkIndex(walk); idx >= 0) cache.exclusions.push_back(uint32_t(idx));
            for (const Bond* second : k->GetBonds()) {
                const Bondable* m = second->GetOther(k);
                if (!m || m == atom) continue;
                if (const int idx = m->GetWalkIndex(walk); idx >= 0) cache.exclusions.push_back(uint32_t(idx));
            }
        }
    }
    cache.exclusionStart[n] = uint32_t(cache.exclusions.size());
    cache.exclusionsBuilt = true;
}

uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// The content of the molecule whose atoms are cache indices [begin, end), with the walk indices
// set to cache indices.
ContentKey KeyOf(const ContactCache& cache, size_t begin, size_t end, uint32_t walk)
{
    ContentKey key{Mix(0x243F6A8885A308D3ull, end - begin), Mix(0x13198A2E03707344ull, end - begin)};
    for (size_t i = begin; i < end; ++i) {
        const Atom* atom = cache.atoms[i];
        const uint64_t local = uint64_t(atom->GetAtomicNumber()) << 8 | uint64_t(uint8_t(atom->GetFormalCharge()));
        key.a = Mix(key.a, local);
        key.b = Mix(key.b ^ 0xA4093822299F31D0ull, local);
        for (const Bond* bond : atom->GetBonds()) {
            const Bondable* other = bond->GetOther(atom);
            const int j = other && other->IsA(ClassTypes::Atom) ? other->GetWalkIndex(walk) : -1;
            if (j <= int(i) || size_t(j) >= end) continue;
            const uint64_t edge = uint64_t(size_t(j) - begin) << 16 | uint64_t(uint16_t(bond->GetBondType()));
            key.a = Mix(key.a, edge);
            key.b = Mix(key.b ^ 0x082EFA98EC4E6C89ull, edge);
        }
    }
    return key;
}

// Roles are perceived molecule by molecule (they depend on the whole molecule) and reused for a
// molecule whose content the previous build already perceived; loose atoms are perceived together.
void BuildRoles(ContactCache& cache)
{
    const size_t n = cache.atoms.size();
    cache.roles.assign(n, HBondNone);
    cache.donorOfHydrogen.assign(n, -1);
    std::unordered_map<ContentKey, std::vector<uint8_t>, ContentKeyHash> previous;
    previous.swap(cache.rolesByContent);
    const uint32_t walk = MarkIndices(cache);
    std::vector<std::pair<Atom*, uint8_t>> perceived;
    std::vector<Atom*> loose;
    for (size_t begin = 0; begin < n;) {
        const TreeNode* m = cache.molecule[begin];
        if (!m) {
            loose.push_back(cache.atoms[begin++]);
            continue;
        }
        // Atoms of one molecule are contiguous in tree order, so each molecule is met once.
        size_t end = begin + 1;
        while (end < n && cache.molecule[end] == m) ++end;
        const ContentKey key = KeyOf(cache, begin, end, walk);
        auto known = cache.rolesByContent.find(key);
        if (known == cache.rolesByContent.end()) {
            auto earlier = previous.find(key);
            if (earlier != previous.end() && earlier->second.size() == end - begin) {
                known = cache.rolesByContent.emplace(key, std::move(earlier->second)).first;
                previous.erase(earlier);
            } else {
                perceived.clear();
                MoleculePerception::PerceiveHBondRoles(m, perceived);
                std::vector<uint8_t> local(end - begin, HBondNone);
                for (const auto& [atom, bits] : perceived)
                    if (const int idx = atom->GetWalkIndex(walk); idx >= int(begin) && size_t(idx) < end)
                        local[size_t(idx) - begin] = bits;
                known = cache.rolesByContent.emplace(key, std::move(local)).first;
            }
        }
        std::copy(known->second.begin(), known->second.end(), cache.roles.begin() + std::ptrdiff_t(begin));
        begin = end;
    }
    if (!loose.empty()) {
        perceived.clear();
        MoleculePerception::PerceiveHBondRoles(loose, perceived);
        for (const auto& [atom, bits] : perceived)
            if (const int idx = atom->GetWalkIndex(walk); idx >= 0) cache.roles[size_t(idx)] = bits;
    }
    for (size_t i = 0; i < n; ++i) {
        const Atom* h = cache.atoms[i];
        if (!h->IsHydrogen() || h->GetNumBonds() != 1) continue;
        const Bondable* donor = h->GetAttached(0);
        const int idx = donor ? donor->GetWalkIndex(walk) : -1;
        if (idx >= 0 && (cache.roles[size_t(idx)] & HBondDonor)) cache.donorOfHydrogen[i] = idx;
    }
    cache.rolesGeneration = Bondable::GetChemistryGeneration();
    cache.searchListBuilt = false;
}

Hit MakeHit(uint32_t i, uint32_t j, double distance, int32_t hydrogen = -1)
{
    return Hit{(uint64_t(i) << 32) | j, hydrogen, 0, distance};
}

bool ByAtoms(const Hit& a, const Hit& b) { return a.key != b.key ? a.key < b.key : a.hydrogen < b.hydrogen; }

// The hits sorted by their atoms' order (unless `inOrder` says they are), as contacts.
void Emit(std::vector<Hit>& hits, const ContactCache& cache, std::vector<AtomContact>& out, bool inOrder = false)
{
    if (!inOrder) std::sort(hits.begin(), hits.end(), ByAtoms);
    out.resize(hits.size());
    for (size_t n = 0; n < hits.size(); ++n) {
        const Hit& h = hits[n];
        out[n] = AtomContact{cache.atoms[size_t(h.key >> 32)], cache.atoms[size_t(h.key & 0xFFFFFFFFu)],
                             h.hydrogen >= 0 ? cache.atoms[size_t(h.hydrogen)] : nullptr, h.distance};
    }
}

double Squared(double v) { return v * v; }

} // namespace

// --- ContactMonitor

ContactMonitor::ContactMonitor(TreeNode* parent, const BaseCollection* atoms)
    : Monitor(parent), wholeTree_(atoms == nullptr)
{
    if (!atoms) return;
    for (int i = 0, n = atoms->GetSize(); i < n; ++i)
        if (Object* item = atoms->GetAt(i); item && item->IsA(ClassTypes::Atom)) AddMonitoredItem(item);
}

ContactMonitor::~ContactMonitor() = default;

void ContactMonitor::SetWholeTree(bool on)
{
    wholeTree_ = on;
    cache_.reset();
}

int ContactMonitor::GetNumContacts() const
{
    std::vector<AtomContact> contacts;
    GetContacts(contacts);
    return int(contacts.size());
}

const ContactCache& ContactMonitor::Atoms(bool) const
{
    const uint64_t shape = TreeNode::GetShapeGeneration();
    const int items = GetNumItemsMonitoring();
    if (cache_ && cache_->shapeGeneration == shape && cache_->itemCount == items) return *cache_;
    auto fresh = std::make_unique<ContactCache>();
    if (cache_) fresh->rolesByContent.swap(cache_->rolesByContent);
    cache_ = std::move(fresh);
    ContactCache& cache = *cache_;
    cache.shapeGeneration = shape;
    cache.itemCount = items;
    if (const TreeRoot* root = GetRoot()) {
        for (Atom* atom : Descendants<Atom>(root)) cache.atoms.push_back(atom);
    }
    const size_t n = cache.atoms.size();
    cache.inSet.assign(n, wholeTree_ ? 1 : 0);
    if (!wholeTree_) {
        const uint32_t walk = MarkIndices(cache);
        OrdCollection kept;
        GetItems(kept);
        for (Object* item : kept)
            if (const auto* atom = ModelCast<Atom>(item); atom && atom->GetWalkIndex(walk) >= 0)
                cache.inSet[size_t(atom->GetWalkIndex(walk))] = 1;
    }
    cache.molecule.resize(n);
    cache.group.resize(n);
    for (size_t i = 0; i < n; ++i) {
        cache.molecule[i] = NearestOf(cache.atoms[i], ClassTypes::Molecule);
        const TreeNode* chain = NearestOf(cache.atoms[i], ClassTypes::Chain);
        cache.group[i] = chain ? chain : cache.molecule[i];
    }
    return cache;
}

// --- BumpMonitor

BumpMonitor::BumpMonitor(TreeNode* root) : ContactMonitor(root, nullptr) {}

BumpMonitor::BumpMonitor(TreeNode* root, const BaseCollection& atoms, bool withSurroundings)
    : ContactMonitor(root, &atoms), withSurroundings_(withSurroundings)
{
}

BumpMonitor::~BumpMonitor() = default;

void BumpMonitor::GetContacts(std::vector<AtomContact>& out) const
{
    out.clear();
    const ContactCache& cache = Atoms(withSurroundings_);
    if (!cache.exclusionsBuilt) BuildExclusions(const_cast<ContactCache&>(cache));
    const bool bothInSet = !wholeTree_ && !withSurroundings_;
    // The radii by atomic number, read from the element table once.
    float radiusOf[ElementFactory::MaxAtomicNumber + 1];
    const ElementFactory* table = ElementFactory::GetElementFactory();
    for (int z = 0; z <= ElementFactory::MaxAtomicNumber; ++z) {
        const Element* element = table->FindElementByAtomicNumber(z);
        radiusOf[z] = element ? element->GetVDWRadius() : 1.5f;
    }
    // The searched atoms: all of them, or only the set when both ends must lie in it.
    std::vector<uint32_t> index;
    std::vector<Point3d> points;
    std::vector<float> radii;
    points.reserve(cache.atoms.size());
    radii.reserve(cache.atoms.size());
    float largest = 0.0f;
    for (size_t i = 0; i < cache.atoms.size(); ++i) {
        if (bothInSet && !cache.inSet[i]) continue;
        const Atom* atom = cache.atoms[i];
        const float r = radiusOf[std::clamp(atom->GetAtomicNumber(), 0, int(ElementFactory::MaxAtomicNumber))];
        if (bothInSet) index.push_back(uint32_t(i));
        points.push_back(atom->GetXYZ());
        radii.push_back(r);
        largest = std::max(largest, r);
    }
    const double fraction = std::isfinite(fraction_) && fraction_ > 0 ? fraction_ : 0.0;
    const double reach = fraction * 2.0 * double(largest);
    if (points.size() < 2 || !(reach > 0)) return;
    const Geometry::CellList cells(points, reach);
    std::vector<Hit> found;
    const bool anyEnd = !wholeTree_ && withSurroundings_;
    cells.ForEachPairWithin(reach, [&](size_t p, size_t q, double d2) {
        const double limit = fraction * (double(radii[p]) + double(radii[q]));
        if (d2 >= limit * limit) return;
        const uint32_t i = bothInSet ? index[p] : uint32_t(p), j = bothInSet ? index[q] : uint32_t(q);
        if (anyEnd && !cache.inSet[i] && !cache.inSet[j]) return;
        if (intermolecularOnly_ && cache.molecule[i] == cache.molecule[j]) return;
        if (cache.IsExcluded(i, j)) return;
        found.push_back(MakeHit(i, j, std::sqrt(d2)));
    });
    Emit(found, cache, out);
}

// --- HBondMonitor

HBondMonitor::HBondMonitor(TreeNode* root) : ContactMonitor(root, nullptr) {}

HBondMonitor::HBondMonitor(TreeNode* root, const BaseCollection& atoms, bool internalOnly)
    : ContactMonitor(root, &atoms), internalOnly_(internalOnly)
{
}

HBondMonitor::~HBondMonitor() = default;

namespace {

enum SearchKind : uint8_t {
    KindHydrogen = 1,
    KindHeavyDonor = 2,
    KindAcceptor = 4,
    KindPlainAtom = 8,    // the atom keeps its position as Geometric3d does
    KindPlainDonor = 16,  // so does the hydrogen's donor
    KindInSet = 32,       // counts as in the set (a hydrogen with its donor)
};

// Whether an atom's position is Geometric3d's own (every atom class of the model so far): then a
// search reads it without the virtual call, which also spares the read of the object's first line.
bool IsPlain(const Atom* atom)
{
    switch (atom->GetClassType()) {
    case ClassTypes::Atom:
    case ClassTypes::Atom3d:
    case ClassTypes::Head:
    case ClassTypes::Tail:
    case ClassTypes::RGroup:
        return true;
    default:
        return false;
    }
}

Point3d PositionOf(const Atom* atom, bool plain) { return plain ? atom->GetStoredXYZ() : atom->GetXYZ(); }

// The search list of a hydrogen-bond monitor; with `internalOnly` (over a set of atoms) only the
// atoms in the set are kept.
void BuildSearchList(ContactCache& cache, bool internalOnly)
{
    cache.search.clear();
    cache.searchKind.clear();
    cache.searchAtom.clear();
    cache.searchDonor.clear();
    for (size_t i = 0; i < cache.atoms.size(); ++i) {
        const int32_t donor = cache.donorOfHydrogen[i];
        const uint8_t role = cache.roles[i];
        uint8_t kind = 0;
        if (donor >= 0) kind |= KindHydrogen;
        if ((role & HBondDonor) && (role & HBondImplicitH)) kind |= KindHeavyDonor;
        if (role & HBondAcceptor) kind |= KindAcceptor;
        // A hydrogen counts as in the set with its donor.
        const bool inSet = cache.inSet[i] || (donor >= 0 && cache.inSet[size_t(donor)]);
        if (!kind || (internalOnly && !inSet)) continue;
        if (inSet) kind |= KindInSet;
        if (IsPlain(cache.atoms[i])) kind |= KindPlainAtom;
        if ((kind & KindHydrogen) && IsPlain(cache.atoms[size_t(donor)])) kind |= KindPlainDonor;
        cache.search.push_back({uint32_t(i), donor >= 0 ? uint32_t(donor) : 0, 0, 0});
        cache.searchKind.push_back(kind);
        cache.searchAtom.push_back(cache.atoms[i]);
        cache.searchDonor.push_back(donor >= 0 ? cache.atoms[size_t(donor)] : nullptr);
    }
    std::vector<uint32_t> donors;
    for (size_t k = 0; k < cache.search.size(); ++k) {
        if (cache.searchKind[k] & KindHydrogen) donors.push_back(cache.search[k].donor);
        if (cache.searchKind[k] & KindHeavyDonor) donors.push_back(cache.search[k].index);
    }
    std::sort(donors.begin(), donors.end());
    donors.erase(std::unique(donors.begin(), donors.end()), donors.end());
    auto rankOf = [&](uint32_t i) { return uint32_t(std::lower_bound(donors.begin(), donors.end(), i) - donors.begin()); };
    for (size_t k = 0; k < cache.search.size(); ++k) {
        if (cache.searchKind[k] & KindHydrogen) cache.search[k].donorRank = rankOf(cache.search[k].donor);
        if (cache.searchKind[k] & KindHeavyDonor) cache.search[k].ownRank = rankOf(cache.search[k].index);
    }
    cache.donorCount = uint32_t(donors.size());
    cache.searchListBuilt = true;
}

} // namespace

void HBondMonitor::GetContacts(std::vector<AtomContact>& out) const
{
    out.clear();
    ContactCache& cache = const_cast<ContactCache&>(Atoms(true));
    if (!cache.exclusionsBuilt) BuildExclusions(cache);
    if (cache.rolesGeneration != Bondable::GetChemistryGeneration() || cache.roles.size() != cache.atoms.size())
        BuildRoles(cache);
    if (!cache.searchListBuilt) BuildSearchList(cache, internalOnly_ && !wholeTree_);
    // The present coordinates of the listed atoms and of the hydrogens' donors, packed.
    const size_t m = cache.search.size();
    if (m < 2) return;
    std::vector<Point3d>& points = cache.scratchPoints;
    std::vector<Point3d>& donorPoints = cache.scratchDonorPoints;
    points.resize(m);
    donorPoints.resize(m);
    // The atoms lie apart in memory: their positions are fetched a few atoms ahead of the reads.
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < m; ++k) {
        if (k + ahead < m) {
            __builtin_prefetch(&cache.searchAtom[k + ahead]->GetStoredXYZ());
            if (const Atom* donor = cache.searchDonor[k + ahead]) __builtin_prefetch(&donor->GetStoredXYZ());
        }
        const uint8_t kind = cache.searchKind[k];
        points[k] = PositionOf(cache.searchAtom[k], kind & KindPlainAtom);
        if (kind & KindHydrogen) donorPoints[k] = PositionOf(cache.searchDonor[k], kind & KindPlainDonor);
    }
    const Geometry::CellList cells(points, MaxDonorAcceptor);
    std::vector<Hit>& found = cache.scratchHits;
    found.clear();
    const uint8_t* kinds = cache.searchKind.data();
    const ContactCache::SearchEntry* entries = cache.search.data();
    const bool whole = wholeTree_, internalOnly = internalOnly_, displayInternal = displayInternal_;
    const bool intermolecularOnly = intermolecularOnly_;
    // The donor side p (a hydrogen or a heavy donor) with the acceptor q.
    auto consider = [&](size_t p, size_t q, double d2) {
        if (!(kinds[q] & KindAcceptor)) return;
        const ContactCache::SearchEntry& e = entries[p];
        const uint32_t x = e.index, y = entries[q].index;
        uint32_t donor, rank;
        bool viaHydrogen = false;
        if ((kinds[p] & KindHydrogen) && d2 <= Squared(MaxHydrogenAcceptor)) {
            donor = e.donor;
            if (donor == y) return;
            rank = e.donorRank;
            viaHydrogen = true;
            const double angle = AngleMonitor::Angle(donorPoints[p], points[p], points[q]);
            if (!(angle >= MinDonorHydrogenAcceptorAngle)) return;
        } else if ((kinds[p] & KindHeavyDonor) && x != y) {
            donor = x;
            rank = e.ownRank;
            if (cache.IsExcluded(donor, y)) return;
        } else {
            return;
        }
        if (!whole) {
            const bool a = kinds[p] & KindInSet, b = kinds[q] & KindInSet;
            if (internalOnly ? !(a && b) : (!(a || b) || (a && b && !displayInternal))) return;
        }
        if (intermolecularOnly && cache.group[donor] == cache.group[y]) return;
        Hit hit = MakeHit(donor, y, std::sqrt(d2), viaHydrogen ? int32_t(x) : -1);
        hit.group = rank;
        found.push_back(hit);
    };
    cells.ForEachPairWithin(MaxDonorAcceptor, [&](size_t p, size_t q, double d2) {
        consider(p, q, d2);
        consider(q, p, d2);
    });
    // The same order as Emit's sort without a sort of them all: the hits counted out by donor,
    // then each donor's few put in order.
    std::vector<uint32_t>& start = cache.scratchCounts;
    start.assign(size_t(cache.donorCount) + 1, 0);
    for (const Hit& h : found) ++start[h.group + 1];
    for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
    std::vector<Hit>& sorted = cache.scratchSorted;
    sorted.resize(found.size());
    for (const Hit& h : found) sorted[start[h.group]++] = h;
    for (size_t b = 0, r = 0; r < cache.donorCount; b = start[r++])
        if (start[r] - b > 1) std::sort(sorted.begin() + std::ptrdiff_t(b), sorted.begin() + std::ptrdiff_t(start[r]), ByAtoms);
    Emit(sorted, cache, out, true);
}

// --- NeighborMonitor

NeighborMonitor::NeighborMonitor(TreeNode* root, const BaseCollection& atoms) : ContactMonitor(root, &atoms) {}

NeighborMonitor::~NeighborMonitor() = default;

void NeighborMonitor::GetContacts(std::vector<AtomContact>& out) const
{
    out.clear();
    const ContactCache& cache = Atoms(true);
    std::vector<uint32_t> setIndex;
    std::vector<Point3d> setPoints;
    for (size_t i = 0; i < cache.atoms.size(); ++i)
        if (cache.inSet[i] && !wholeTree_) {
            setIndex.push_back(uint32_t(i));
            setPoints.push_back(cache.atoms[i]->GetXYZ());
        }
    const double cutoff = std::isfinite(cutoff_) ? cutoff_ : -1.0;
    if (setPoints.empty() || !(cutoff >= 0)) return;
    const Geometry::CellList cells(setPoints, std::max(cutoff, 0.1));
    std::vector<Hit> found;
    for (size_t j = 0; j < cache.atoms.size(); ++j) {
        if (cache.inSet[j]) continue;
        const Point3d p = cache.atoms[j]->GetXYZ();
        cells.ForEachWithin(p, cutoff, [&](size_t s) {
            const uint32_t i = setIndex[s];
            if (intermolecularOnly_ && cache.group[i] == cache.group[j]) return true;
            const Point3d& q = setPoints[s];
            const double d = std::sqrt(Squared(p.x - q.x) + Squared(p.y - q.y) + Squared(p.z - q.z));
            found.push_back(MakeHit(i, uint32_t(j), d));
            return true;
        });
    }
    Emit(found, cache, out);
}

void NeighborMonitor::GetNeighbors(std::vector<Atom*>& out) const
{
    std::vector<AtomContact> contacts;
    GetContacts(contacts);
    const ContactCache& cache = Atoms(true);
    const uint32_t walk = MarkIndices(cache);
    std::vector<uint8_t> seen(cache.atoms.size(), 0);
    for (const AtomContact& c : contacts)
        if (const int idx = c.second->GetWalkIndex(walk); idx >= 0 && size_t(idx) < seen.size()) seen[size_t(idx)] = 1;
    out.clear();
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i]) out.push_back(cache.atoms[i]);
}

// --- CAlphaMonitor

CAlphaMonitor::CAlphaMonitor(TreeNode* root) : ContactMonitor(root, nullptr) {}

CAlphaMonitor::CAlphaMonitor(TreeNode* root, const BaseCollection& atoms, bool withSurroundings)
    : ContactMonitor(root, &atoms), withSurroundings_(withSurroundings)
{
}

CAlphaMonitor::~CAlphaMonitor() = default;

void CAlphaMonitor::GetContacts(std::vector<AtomContact>& out) const
{
    out.clear();
    const ContactCache& cache = Atoms(withSurroundings_);
    const bool bothInSet = !wholeTree_ && !withSurroundings_;
    std::vector<uint32_t> index;
    std::vector<Point3d> points;
    for (size_t i = 0; i < cache.atoms.size(); ++i) {
        const Atom* atom = cache.atoms[i];
        const auto* residue = ModelCast<AminoAcid>(atom->GetParent());
        if (!residue || residue->GetCAlpha() != atom || (bothInSet && !cache.inSet[i])) continue;
        index.push_back(uint32_t(i));
        points.push_back(atom->GetXYZ());
    }
    const double cutoff = std::isfinite(cutoff_) ? cutoff_ : -1.0;
    if (points.size() < 2 || !(cutoff > 0)) return;
    const Geometry::CellList cells(points, cutoff);
    std::vector<Hit> found;
    cells.ForEachPairWithin(cutoff, [&](size_t p, size_t q, double d2) {
        const uint32_t i = index[p], j = index[q];
        if (!cache.inSet[i] && !cache.inSet[j]) return;
        if (cache.molecule[i] == cache.molecule[j]) return;
        found.push_back(MakeHit(i, j, std::sqrt(d2)));
    });
    Emit(found, cache, out);
}

} // namespace Veltrane
