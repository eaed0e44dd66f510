// Bonds from distances and bond orders from connectivity (see BondPerception.h).
#include "platform/chemistry_services/BondPerception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <GraphMol/MolOps.h>
#include <GraphMol/SanitException.h>
#include <RDGeneral/RDLog.h>

#include "platform/chemistry_services/RingPerception.h"
#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/ResidueTemplates.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

constexpr double kTolerance = 0.45;     // added to the sum of covalent radii
constexpr double kMinDistance = 0.4;    // closer atoms are never bonded
constexpr int kMaxCandidates = 8;
constexpr size_t kLargestCheckedFragment = 2000;   // larger fragments skip RDKit's check
constexpr size_t kLargestMatchedCore = 5000;       // larger cores keep the greedy pairing
constexpr size_t kDirectPairs = 96;                // fewer atoms are paired without a cell list

std::vector<Atom*> AtomsBelow(const Object* target)
{
    std::vector<Atom*> atoms;
    if (!target) return atoms;
    if (target->IsA(ClassTypes::Atom)) atoms.push_back(static_cast<Atom*>(const_cast<Object*>(target)));
    DescendentIterator it(target, ClassTypes::Atom);
    while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    return atoms;
}

double CovalentRadiusOf(int z)
{
    const Element* e = ElementFactory::GetElementFactory()->FindElementByAtomicNumber(z);
    const double r = e ? e->GetCovalentRadius() : 0.0;
    return r > 0.0 && std::isfinite(r) ? std::min(r, 2.5) : 0.75;
}

// The most bonds distance perception gives an atom of the element.
int MaxBonds(int z)
{
    switch (z) {
    case 1: case 9: case 17: case 35: case 53: return 1;
    case 8: return 2;
    case 5: case 6: case 7: return 4;
    case 15: case 16: case 34: return 6;
    default: return Element::IsMetal(z) ? kMaxCandidates : 6;
    }
}

// ---------------------------------------------------------------- residue neighbours

// The index of a node among its parent's children. Bonds are appended after the residues, so
// an index found once stays true while bonds are made; each answer is checked before use.
int IndexInParent(const TreeNode* node)
{
    static const TreeNode* cachedParent = nullptr;
    static std::unordered_map<const TreeNode*, int> cachedIndex;
    const TreeNode* parent = node->GetParent();
    if (!parent) return -1;
    const auto& children = parent->GetChildren();
    if (parent == cachedParent) {
        auto it = cachedIndex.find(node);
        if (it != cachedIndex.end() && size_t(it->second) < children.size() && children[size_t(it->second)] == node)
            return it->second;
    }
    cachedParent = parent;
    cachedIndex.clear();
    for (size_t i = 0; i < children.size(); ++i) cachedIndex[children[i]] = int(i);
    auto it = cachedIndex.find(node);
    return it == cachedIndex.end() ? -1 : it->second;
}

// The residues before and after one among its parent's children (null when none).
std::array<const TreeNode*, 2> NeighbourResidues(const TreeNode* residue)
{
    std::array<const TreeNode*, 2> out{nullptr, nullptr};
    const int index = IndexInParent(residue);
    if (index < 0) return out;
    const auto& children = residue->GetParent()->GetChildren();
    for (int i = index - 1; i >= 0; --i)
        if (children[size_t(i)]->IsA(ClassTypes::Residue)) {
            out[0] = children[size_t(i)];
            break;
        }
    for (size_t i = size_t(index) + 1; i < children.size(); ++i)
        if (children[i]->IsA(ClassTypes::Residue)) {
            out[1] = children[i];
            break;
        }
    return out;
}

// ---------------------------------------------------------------- templates

struct TemplateCharge {
    const char* residues;
    const char* atom;
    int charge;
    int hydrogensWhenCharged;   // the charge holds when the atom carries none or this many
};

const TemplateCharge kTemplateCharges[] = {
    {"ASP", "OD2", -1, 0},
    {"GLU", "OE2", -1, 0},
    {"LYS", "NZ", 1, 3},
    {"ARG", "NH2", 1, 2},
    {"A DA G DG C DC T DT U DU", "OP2", -1, 0},
};

constexpr std::string_view kAminoAcidNames =
    "ALA ARG ASN ASP CYS GLN GLU GLY HIS ILE LEU LYS MET PHE PRO SER THR TRP TYR VAL";

bool IsTemplateResidue(std::string_view name)
{
    return ResidueListHas(kAminoAcidNames, name) || ResidueListHas("ACE A C G U DA DC DG DT DU", name);
}

// ---------------------------------------------------------------- the working state

// Bond orders and charges as perception proposes them, written only at the end, in order (a
// later entry for the same bond or atom wins).
struct Proposal {
    std::vector<std::pair<Bond*, int>> bondTypes;
    std::vector<std::pair<Atom*, int>> charges;
};

// The last proposed value of each bond or atom.
template <class T>
std::unordered_map<T*, int> LastValues(const std::vector<std::pair<T*, int>>& entries)
{
    std::unordered_map<T*, int> out;
    out.reserve(entries.size());
    for (const auto& [key, value] : entries) out[key] = value;
    return out;
}

Atom* OtherAtom(const Bond* bond, const Atom* atom)
{
    Bondable* other = bond->GetOther(atom);
    return other && other->IsA(ClassTypes::Atom) ? static_cast<Atom*>(other) : nullptr;
}

int HydrogenCount(const Atom* atom)
{
    int n = 0;
    for (Bond* bond : atom->GetBonds()) {
        const Atom* other = OtherAtom(bond, atom);
        n += other && other->IsHydrogen();
    }
    return n;
}

// Applies the template of one standard residue to the bonds among its atoms (and the links
// leaving it, which stay single); marks its atoms as done.
void ApplyTemplate(const TreeNode* residue, const std::vector<Atom*>& atoms, uint32_t doneWalk, Proposal& proposal)
{
    const std::string_view name(residue->GetLabel().GetString());
    std::unordered_map<std::string_view, Atom*> byName;
    for (Atom* a : atoms) byName.emplace(std::string_view(a->GetLabel().GetString()), a);
    for (Atom* a : atoms) {
        a->SetWalkIndex(doneWalk, 0);
        proposal.charges.emplace_back(a, 0);
        for (Bond* bond : a->GetBonds())
            if (!bond->IsCoordinateBond() && OtherAtom(bond, a)) proposal.bondTypes.emplace_back(bond, Bond::Single);
    }
    auto find = [&](const char* n) -> Atom* {
        auto it = byName.find(n);
        return it == byName.end() ? nullptr : it->second;
    };
    auto setDouble = [&](Atom* a, Atom* b) {
        if (!a || !b) return;
        if (Bond* bond = a->FindBond(b)) proposal.bondTypes.emplace_back(bond, Bond::Double);
    };
    const bool his = name == "HIS";
    Atom* nd1 = his ? find("ND1") : nullptr;
    Atom* ne2 = his ? find("NE2") : nullptr;
    const bool nd1H = nd1 && HydrogenCount(nd1) > 0, ne2H = ne2 && HydrogenCount(ne2) > 0;
    for (const ResidueDoubleBond& t : TemplateDoubleBonds()) {
        if (!ResidueListHas(t.residues, name)) continue;
        if (his && std::string_view(t.first) == "ND1" && nd1H && !ne2H) {
            setDouble(find("CE1"), ne2);   // the tautomer with the hydrogen on ND1
            continue;
        }
        setDouble(find(t.first), find(t.second));
    }
    if (his && nd1H && ne2H) proposal.charges.emplace_back(nd1, 1);
    for (const TemplateCharge& c : kTemplateCharges) {
        if (!ResidueListHas(c.residues, name)) continue;
        Atom* a = find(c.atom);
        if (!a) continue;
        const int h = HydrogenCount(a);
        if (h == 0 || h == c.hydrogensWhenCharged) proposal.charges.emplace_back(a, c.charge);
    }
    if (!ResidueListHas(kAminoAcidNames, name)) return;
    if (Atom* oxt = find("OXT"); oxt && HydrogenCount(oxt) == 0) proposal.charges.emplace_back(oxt, -1);
    // The N-terminal amine: a backbone N that links to no other residue.
    if (Atom* n = find("N")) {
        bool linked = false;
        for (Bond* bond : n->GetBonds()) {
            const Atom* other = OtherAtom(bond, n);
            linked |= other && other->GetParent() != n->GetParent();
        }
        const int h = HydrogenCount(n);
        const int charged = name == "PRO" ? 2 : 3;
        if (!linked && (h == 0 || h == charged)) proposal.charges.emplace_back(n, 1);
    }
}

// ---------------------------------------------------------------- valence pass

// The valences an element takes at charge 0, smallest first; empty: no valence rule.
const std::vector<int>& ValencesOf(int z)
{
    static const std::vector<int> none, h{1}, b{3}, c{4}, n{3}, o{2}, p{3, 5}, s{2, 4, 6}, x{1}, i{1, 3, 5};
    switch (z) {
    case 1: return h;
    case 5: return b;
    case 6: case 14: case 32: return c;
    case 7: case 33: return n;
    case 15: return p;
    case 8: return o;
    case 16: case 34: case 52: return s;
    case 9: case 17: case 35: return x;
    case 53: return i;
    default: return none;
    }
}

struct Node {
    Atom* atom;
    int target = 0;      // the valence aimed at
    int unsaturation = 0;
    int charge = 0;
    bool geometric = false;   // its fragment carries no hydrogen: bond lengths decide
};

struct Edge {
    int a, b;
    Bond* bond;
    int extra = 0;      // order above single
    int maxExtra = 2;   // what the bond's length allows
};

class ValenceAssignment {
public:
    // Atoms the templates took carry `doneWalk`; each is tested before this pass's own walk
    // marks atoms, so the two walks share the objects' slots.
    ValenceAssignment(const std::vector<Atom*>& atoms, uint32_t doneWalk, const Proposal& proposal)
    {
        const uint32_t walk = Bondable::NewWalk();
        walk_ = walk;
        for (Atom* a : atoms)
            if (a->GetWalkIndex(doneWalk) < 0 && a->GetWalkIndex(walk) < 0) {
                a->SetWalkIndex(walk, int(nodes_.size()));
                nodes_.push_back(Node{a, 0, 0, 0, false});
            }
        adjacency_.resize(nodes_.size());
        if (nodes_.empty()) return;
        const std::unordered_map<Bond*, int> templateTypes = LastValues(proposal.bondTypes);
        std::vector<int> fixedValence(nodes_.size(), 0);
        for (size_t i = 0; i < nodes_.size(); ++i) {
            Atom* a = nodes_[i].atom;
            for (Bond* bond : a->GetBonds()) {
                if (bond->IsCoordinateBond()) continue;
                Atom* other = OtherAtom(bond, a);
                if (!other) continue;
                const int j = other->GetWalkIndex(walk);
                if (j >= 0) {
                    fixedValence[i] += 1;
                    if (size_t(j) > i) {
                        adjacency_[i].push_back(int(edges_.size()));
                        adjacency_[size_t(j)].push_back(int(edges_.size()));
                        edges_.push_back(Edge{int(i), j, bond});
                    }
                } else {
                    auto it = templateTypes.find(bond);
                    const int type = it != templateTypes.end() ? it->second : bond->GetBondType();
                    fixedValence[i] += std::max(1, int(std::lround(Bond::GetBondOrderDefault(type))));
                }
            }
        }
        MarkGeometricFragments();
        for (Edge& e : edges_) e.maxExtra = nodes_[size_t(e.a)].geometric ? LengthAllows(e) : 2;
        for (size_t i = 0; i < nodes_.size(); ++i) SetTarget(nodes_[i], fixedValence[i]);
    }

    bool IsEmpty() const { return nodes_.empty(); }

    void Run()
    {
        PeelLeaves();
        MatchCores();
        ResolveLeftovers();
    }

    void Propose(Proposal& proposal) const
    {
        for (const Edge& e : edges_)
            proposal.bondTypes.emplace_back(e.bond, e.extra >= 2 ? Bond::Triple : e.extra == 1 ? Bond::Double : Bond::Single);
        for (const Node& n : nodes_) proposal.charges.emplace_back(n.atom, n.charge);
    }

    // The fragments of the pass, each as its atoms, for RDKit's check.
    std::vector<std::vector<Atom*>> Fragments() const
    {
        std::vector<int> component(nodes_.size(), -1);
        std::vector<std::vector<Atom*>> out;
        for (size_t s = 0; s < nodes_.size(); ++s) {
            if (component[s] >= 0) continue;
            out.emplace_back();
            std::vector<int> stack{int(s)};
            component[s] = int(out.size() - 1);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                out.back().push_back(nodes_[size_t(v)].atom);
                for (int ei : adjacency_[size_t(v)]) {
                    const int w = Other(edges_[size_t(ei)], v);
                    if (component[size_t(w)] < 0) {
                        component[size_t(w)] = component[s];
                        stack.push_back(w);
                    }
                }
            }
        }
        return out;
    }

private:
    static int Other(const Edge& e, int v) { return e.a == v ? e.b : e.a; }

    // Fragments (over all bonds, not only those of the pass) without any hydrogen atom.
    void MarkGeometricFragments()
    {
        std::vector<char> seen(nodes_.size(), 0);
        for (size_t s = 0; s < nodes_.size(); ++s) {
            if (seen[s]) continue;
            std::vector<int> members, stack{int(s)};
            seen[s] = 1;
            bool hasHydrogen = false;
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                members.push_back(v);
                const Atom* a = nodes_[size_t(v)].atom;
                hasHydrogen |= a->IsHydrogen() || HydrogenCount(a) > 0;
                for (int ei : adjacency_[size_t(v)]) {
                    const int w = Other(edges_[size_t(ei)], v);
                    if (!seen[size_t(w)]) {
                        seen[size_t(w)] = 1;
                        stack.push_back(w);
                    }
                }
            }
            for (int v : members) nodes_[size_t(v)].geometric = !hasHydrogen;
        }
    }

    // How far above single a bond's length lets it go: the length against the sum of the
    // covalent radii (single bonds lie near 1.0, double near 0.87, triple near 0.78).
    int LengthAllows(const Edge& e) const
    {
        const Atom* a = nodes_[size_t(e.a)].atom;
        const Atom* b = nodes_[size_t(e.b)].atom;
        const double sum = CovalentRadiusOf(a->GetAtomicNumber()) + CovalentRadiusOf(b->GetAtomicNumber());
        const double ratio = (a->GetXYZ() - b->GetXYZ()).Length() / sum;
        if (!std::isfinite(ratio)) return 0;
        return ratio < 0.83 ? 2 : ratio < 0.935 ? 1 : 0;
    }

    static void SetTarget(Node& n, int used)
    {
        const int z = n.atom->GetAtomicNumber();
        const std::vector<int>& valences = ValencesOf(z);
        n.charge = 0;
        for (int v : valences)
            if (v >= used) {
                n.target = v;
                n.unsaturation = v - used;
                return;
            }
        // More bonds than any neutral valence: the onium ions (N+, P+, O+, S+), borate (B-).
        n.target = used;
        n.unsaturation = 0;
        if (valences.empty()) return;
        if ((z == 7 || z == 15) && used == 4) n.charge = 1;
        else if ((z == 8 || z == 16) && used == 3) n.charge = 1;
        else if (z == 5 && used == 4) n.charge = -1;
    }

    int FreeNeighbours(int v, int* last) const
    {
        int count = 0;
        for (int ei : adjacency_[size_t(v)]) {
            const Edge& e = edges_[size_t(ei)];
            const int w = Other(e, v);
            if (e.extra < e.maxExtra && nodes_[size_t(w)].unsaturation > 0) {
                ++count;
                *last = ei;
            }
        }
        return count;
    }

    void Raise(int ei, int by)
    {
        Edge& e = edges_[size_t(ei)];
        e.extra += by;
        nodes_[size_t(e.a)].unsaturation -= by;
        nodes_[size_t(e.b)].unsaturation -= by;
    }

    // An unsaturated atom with one unsaturated neighbour can only pair with it: always part of
    // a best assignment. Repeats until no such atom is left.
    void PeelLeaves()
    {
        std::vector<int> queue;
        for (size_t v = 0; v < nodes_.size(); ++v)
            if (nodes_[v].unsaturation > 0) queue.push_back(int(v));
        while (!queue.empty()) {
            const int v = queue.back();
            queue.pop_back();
            if (nodes_[size_t(v)].unsaturation <= 0) continue;
            int ei = -1;
            if (FreeNeighbours(v, &ei) != 1) continue;
            const Edge& e = edges_[size_t(ei)];
            const int w = Other(e, v);
            const int by = std::min({nodes_[size_t(v)].unsaturation, nodes_[size_t(w)].unsaturation, e.maxExtra - e.extra});
            Raise(ei, by);
            queue.push_back(v);
            for (int ej : adjacency_[size_t(w)]) queue.push_back(Other(edges_[size_t(ej)], w));
            queue.push_back(w);
        }
    }

    // What is left has atoms with two or more unsaturated neighbours (rings and the bonds
    // between them): a maximum matching over them, one extra order per bond.
    void MatchCores()
    {
        std::vector<int> core;
        std::vector<int> local(nodes_.size(), -1);
        for (size_t v = 0; v < nodes_.size(); ++v)
            if (nodes_[v].unsaturation > 0) {
                int ei;
                if (FreeNeighbours(int(v), &ei) >= 1) {
                    local[v] = int(core.size());
                    core.push_back(int(v));
                }
            }
        if (core.empty() || core.size() > kLargestMatchedCore) {
            GreedyPairs(core);
            return;
        }
        const int n = int(core.size());
        std::vector<std::vector<std::pair<int, int>>> graph(static_cast<size_t>(n));   // (neighbour, edge)
        for (int i = 0; i < n; ++i)
            for (int ei : adjacency_[size_t(core[size_t(i)])]) {
                const Edge& e = edges_[size_t(ei)];
                const int w = local[size_t(Other(e, core[size_t(i)]))];
                if (w >= 0 && e.extra < e.maxExtra) graph[size_t(i)].push_back({w, ei});
            }
        std::vector<int> match = MaximumMatching(graph);
        for (int i = 0; i < n; ++i) {
            const int j = match[size_t(i)];
            if (j <= i) continue;
            for (auto [w, ei] : graph[size_t(i)])
                if (w == j) {
                    Raise(ei, 1);
                    break;
                }
        }
    }

    void GreedyPairs(const std::vector<int>& vertices)
    {
        for (int v : vertices)
            for (int ei : adjacency_[size_t(v)]) {
                const Edge& e = edges_[size_t(ei)];
                if (nodes_[size_t(v)].unsaturation > 0 && nodes_[size_t(Other(e, v))].unsaturation > 0 && e.extra < e.maxExtra)
                    Raise(ei, 1);
            }
    }

    // Edmonds' blossom algorithm from a greedy start.
    static std::vector<int> MaximumMatching(const std::vector<std::vector<std::pair<int, int>>>& graph)
    {
        const int n = int(graph.size());
        const size_t size = static_cast<size_t>(n);
        std::vector<int> match(size, -1), parent(size), base(size), queue;
        std::vector<char> used(size), blossom(size);
        for (int v = 0; v < n; ++v)
            if (match[size_t(v)] < 0)
                for (auto [w, ei] : graph[size_t(v)])
                    if (match[size_t(w)] < 0) {
                        match[size_t(v)] = w;
                        match[size_t(w)] = v;
                        break;
                    }
        auto lca = [&](int a, int b) {
            std::vector<char> seen(size, 0);
            for (;;) {
                a = base[size_t(a)];
                seen[size_t(a)] = 1;
                if (match[size_t(a)] < 0) break;
                a = parent[size_t(match[size_t(a)])];
            }
            for (;;) {
                b = base[size_t(b)];
                if (seen[size_t(b)]) return b;
                b = parent[size_t(match[size_t(b)])];
            }
        };
        auto markPath = [&](int v, int b, int child) {
            while (base[size_t(v)] != b) {
                blossom[size_t(base[size_t(v)])] = blossom[size_t(base[size_t(match[size_t(v)])])] = 1;
                parent[size_t(v)] = child;
                child = match[size_t(v)];
                v = parent[size_t(match[size_t(v)])];
            }
        };
        auto findPath = [&](int root) -> int {
            std::fill(used.begin(), used.end(), 0);
            std::fill(parent.begin(), parent.end(), -1);
            for (int i = 0; i < n; ++i) base[size_t(i)] = i;
            used[size_t(root)] = 1;
            queue.assign(1, root);
            for (size_t head = 0; head < queue.size(); ++head) {
                const int v = queue[head];
                for (auto [to, ei] : graph[size_t(v)]) {
                    if (base[size_t(v)] == base[size_t(to)] || match[size_t(v)] == to) continue;
                    if (to == root || (match[size_t(to)] >= 0 && parent[size_t(match[size_t(to)])] >= 0)) {
                        const int current = lca(v, to);
                        std::fill(blossom.begin(), blossom.end(), 0);
                        markPath(v, current, to);
                        markPath(to, current, v);
                        for (int i = 0; i < n; ++i)
                            if (blossom[size_t(base[size_t(i)])]) {
                                base[size_t(i)] = current;
                                if (!used[size_t(i)]) {
                                    used[size_t(i)] = 1;
                                    queue.push_back(i);
                                }
                            }
                    } else if (parent[size_t(to)] < 0) {
                        parent[size_t(to)] = v;
                        if (match[size_t(to)] < 0) return to;
                        used[size_t(match[size_t(to)])] = 1;
                        queue.push_back(match[size_t(to)]);
                    }
                }
            }
            return -1;
        };
        for (int v = 0; v < n; ++v) {
            if (match[size_t(v)] >= 0) continue;
            int u = findPath(v);
            while (u >= 0) {
                const int pv = parent[size_t(u)], ppv = match[size_t(pv)];
                match[size_t(u)] = pv;
                match[size_t(pv)] = u;
                u = ppv;
            }
        }
        return match;
    }

    // Unsaturation no pairing used: an oxygen or sulfur beside an atom that can take another
    // bond (N+ of nitro and N-oxide groups, the higher valences of P, S, Se, I) pairs with it;
    // what remains becomes a negative charge (terminal O, S and N of a fragment with hydrogens)
    // or, in fragments read by bond lengths, implicit hydrogens.
    void ResolveLeftovers()
    {
        for (size_t v = 0; v < nodes_.size(); ++v) {
            Node& n = nodes_[v];
            if (n.unsaturation <= 0 || n.geometric) continue;
            const int z = n.atom->GetAtomicNumber();
            if (z != 8 && z != 16) continue;
            for (int ei : adjacency_[v]) {
                if (n.unsaturation <= 0) break;
                Edge& e = edges_[size_t(ei)];
                Node& w = nodes_[size_t(Other(e, int(v)))];
                if (e.extra >= e.maxExtra || w.unsaturation > 0) continue;
                if (Expand(w)) Raise(ei, 1);
            }
        }
        for (Node& n : nodes_) {
            if (n.unsaturation <= 0 || n.geometric) continue;
            const int z = n.atom->GetAtomicNumber();
            if (z == 8 || z == 16 || z == 34 || (z == 7 && n.target - n.unsaturation <= 2)) n.charge -= std::min(n.unsaturation, 1);
        }
    }

    // Lets a saturated atom take one more bond order: a neutral trivalent N becomes N+, P and S
    // move to their next valence. False when the element has no such step.
    static bool Expand(Node& w)
    {
        const int z = w.atom->GetAtomicNumber();
        if (z == 7 && w.charge == 0 && w.target == 3) {
            w.charge = 1;
            w.target = 4;
            w.unsaturation += 1;
            return true;
        }
        const std::vector<int>& valences = ValencesOf(z);
        for (int v : valences)
            if (v > w.target && (z == 15 || z == 16 || z == 34 || z == 53)) {
                w.unsaturation += v - w.target;
                w.target = v;
                return true;
            }
        return false;
    }

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> adjacency_;
    uint32_t walk_ = 0;
};

// RDKit's sanitisation of one fragment as proposed; false when RDKit refuses it.
bool SanitizesAsProposed(const std::vector<Atom*>& atoms, const std::unordered_map<Bond*, int>& bondTypes,
                         const std::unordered_map<Atom*, int>& charges)
{
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromAtoms(atoms);
    RDKit::RWMol& mol = conversion.GetMolecule();
    for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) {
        auto it = charges.find(conversion.GetAtom(i));
        if (it != charges.end()) mol.getAtomWithIdx(i)->setFormalCharge(it->second);
    }
    for (unsigned i = 0; i < conversion.GetNumBonds(); ++i) {
        auto it = bondTypes.find(conversion.GetBond(i));
        if (it != bondTypes.end()) {
            RDKit::Bond* bond = mol.getBondWithIdx(i);
            bond->setBondType(RDKitAdapter::ToRDKitBondType(it->second));
            bond->setIsAromatic(false);
        }
    }
    for (RDKit::Atom* atom : mol.atoms()) atom->setIsAromatic(false);
    RDLog::LogStateSetter quiet;
    try {
        RDKit::MolOps::sanitizeMol(mol);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- hybridization

bool HasMultipleBond(const Bondable* atom)
{
    for (Bond* bond : atom->GetBonds())
        if (bond->GetBondOrder() > 1.2) return true;
    return false;
}

int HybridizationFromBonds(const Atom* atom)
{
    if (atom->IsHydrogen() || ValencesOf(atom->GetAtomicNumber()).empty()) return Atom::HybridizationUnknown;
    int doubles = 0, triples = 0, aromatic = 0;
    for (Bond* bond : atom->GetBonds()) {
        switch (bond->GetBondType()) {
        case Bond::Double: ++doubles; break;
        case Bond::Triple: ++triples; break;
        case Bond::Aromatic: case Bond::Amide: case Bond::Delocalized: ++aromatic; break;
        default: break;
        }
    }
    if (triples || doubles >= 2) return Atom::HybridizationSp;
    if (doubles || aromatic) return Atom::HybridizationSp2;
    // N and O with a free pair beside a multiple bond are conjugated (amides, anilines, esters).
    const int z = atom->GetAtomicNumber();
    if ((z == 7 || z == 8 || z == 16) && atom->GetNumBonds(Atom::CovalentBonds) <= 3)
        for (Bond* bond : atom->GetBonds()) {
            const Atom* other = OtherAtom(bond, atom);
            if (other && z != 16 && HasMultipleBond(other)) return Atom::HybridizationSp2;
        }
    return Atom::HybridizationSp3;
}

} // namespace

// ---------------------------------------------------------------- bonds from distances

void Atom::ConstructBonds(Object* target)
{
    std::vector<Atom*> atoms = AtomsBelow(target);
    const size_t own = atoms.size();
    if (own == 0) return;
    if (target->IsA(ClassTypes::Residue))
        for (const TreeNode* neighbour : NeighbourResidues(static_cast<TreeNode*>(target)))
            for (Atom* a : Descendants<Atom>(neighbour)) atoms.push_back(a);

    std::vector<Point3d> positions(atoms.size());
    std::vector<float> radii(atoms.size());
    double widest = 0.0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        positions[i] = atoms[i]->GetXYZ();
        radii[i] = float(CovalentRadiusOf(atoms[i]->GetAtomicNumber()));
        widest = std::max(widest, double(radii[i]));
    }
    const double reach = 2.0 * widest + kTolerance;

    // Each atom's nearest candidates, at most kMaxCandidates, sorted by distance.
    struct Candidate {
        uint32_t other;
        float d2;
    };
    std::vector<std::array<Candidate, kMaxCandidates>> nearest(atoms.size());
    std::vector<uint8_t> counts(atoms.size(), 0);
    auto offer = [&](size_t i, size_t j, float d2) {
        auto& list = nearest[i];
        int n = counts[i];
        if (n == kMaxCandidates && list[size_t(n - 1)].d2 <= d2) return;
        if (n < kMaxCandidates) ++n;
        int at = n - 1;
        while (at > 0 && list[size_t(at - 1)].d2 > d2) {
            list[size_t(at)] = list[size_t(at - 1)];
            --at;
        }
        list[size_t(at)] = Candidate{uint32_t(j), d2};
        counts[i] = uint8_t(n);
    };
    auto consider = [&](size_t i, size_t j, double d2) {
        if (i >= own && j >= own) return;
        const Atom* a = atoms[i];
        const Atom* b = atoms[j];
        if (a->IsHydrogen() && b->IsHydrogen()) return;
        const double limit = double(radii[i]) + double(radii[j]) + kTolerance;
        if (!(d2 > kMinDistance * kMinDistance) || d2 > limit * limit) return;
        offer(i, j, float(d2));
        offer(j, i, float(d2));
    };
    if (atoms.size() <= kDirectPairs) {
        // A residue and its neighbours: every pair directly is cheaper than a cell list.
        for (size_t i = 0; i < atoms.size(); ++i)
            for (size_t j = i + 1; j < atoms.size(); ++j) {
                const double d2 = (positions[i] - positions[j]).LengthSquared();
                if (d2 <= reach * reach) consider(i, j, d2);
            }
    } else {
        const Geometry::CellList cells(positions, reach);
        cells.ForEachPairWithin(reach, consider);
    }

    // Mutual choices, nearest first, within each atom's room for bonds.
    struct Pair {
        uint32_t i, j;
        float d2;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < atoms.size(); ++i)
        for (int k = 0; k < counts[i]; ++k)
            if (nearest[i][size_t(k)].other > i) pairs.push_back(Pair{uint32_t(i), nearest[i][size_t(k)].other, nearest[i][size_t(k)].d2});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.d2 < y.d2 || (x.d2 == y.d2 && x.i < y.i); });
    std::vector<int> room(atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i)
        room[i] = MaxBonds(atoms[i]->GetAtomicNumber()) - atoms[i]->GetNumBonds(CovalentBonds);
    for (const Pair& p : pairs) {
        Atom* a = atoms[p.i];
        Atom* b = atoms[p.j];
        if (a->IsBonded(b) || room[p.i] <= 0 || room[p.j] <= 0) continue;
        if (a->MakeBond(b, Bond::Single, false)) {
            --room[p.i];
            --room[p.j];
        }
    }
}

// ---------------------------------------------------------------- bond orders

void BondOrderPerception::PerceiveHybridization(bool aromaticity)
{
    const std::vector<Atom*> atoms = AtomsBelow(target_);
    if (atoms.empty()) return;

    // Standard residues take their templates.
    // Standard residues take their templates: atoms come in tree order, so a residue's atoms
    // are runs of one parent.
    Proposal proposal;
    proposal.bondTypes.reserve(atoms.size() + atoms.size() / 2);
    proposal.charges.reserve(atoms.size());
    const uint32_t doneWalk = Bondable::NewWalk();
    std::vector<Atom*> run;
    const TreeNode* runParent = nullptr;
    auto flush = [&] {
        if (runParent && runParent->IsA(ClassTypes::Residue) && IsTemplateResidue(runParent->GetLabel().GetString()))
            ApplyTemplate(runParent, run, doneWalk, proposal);
        run.clear();
    };
    for (Atom* a : atoms) {
        if (a->GetParent() != runParent) {
            flush();
            runParent = a->GetParent();
        }
        run.push_back(a);
    }
    flush();

    // Everything else by valence, checked fragment by fragment.
    ValenceAssignment valence(atoms, doneWalk, proposal);
    if (!valence.IsEmpty()) {
        valence.Run();
        valence.Propose(proposal);
        const std::unordered_map<Bond*, int> bondTypes = LastValues(proposal.bondTypes);
        const std::unordered_map<Atom*, int> charges = LastValues(proposal.charges);
        for (const std::vector<Atom*>& fragment : valence.Fragments())
            if (fragment.size() <= kLargestCheckedFragment && !SanitizesAsProposed(fragment, bondTypes, charges))
                throw std::runtime_error("bond orders from 3D: the perceived structure does not sanitise");
    }

    // In order: each bond ends with its last proposed type.
    for (const auto& [bond, type] : proposal.bondTypes)
        if (bond->GetBondType() != type) bond->SetBondType(type);
    for (const auto& [atom, charge] : proposal.charges) atom->SetFormalCharge(charge);
    if (aromaticity) {
        RingPerception rings(target_);
        rings.SetApplyAromaticity(true);
        rings.Perceive();
    }
    for (Atom* a : atoms) a->SetHybridization(HybridizationFromBonds(a));
}

} // namespace Veltrane
