/*
 * Colours objects by the secondary structure stored as a property on their amino acid, and
 * computes that property from coordinates. One route collects N, CA, C and O per residue,
 * estimates hydrogen-bond energies and derives helices, sheets and turns from the bond patterns.
 * The other needs only CA atoms and compares distances along the chain with helix and strand
 * values. Both write the same property names, which the colour scheme later reads, so colours
 * follow an assignment only once the scheme is applied again.
 */
#include "platform/model/molecules/SecondaryStructure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// The amino acid an object is or lies in.
const Object* EnclosingAminoAcid(const Object& object)
{
    for (const Object* o = &object; o; o = o->GetParent())
        if (o->IsA(ClassTypes::AminoAcid)) return o;
    return nullptr;
}

} // namespace

// The comparison ignores case, and whatever is not one of the three names, an empty string
// included, gives white.
Common::Color SecondaryColorScheme::GetSecondaryColor(const CString& structure)
{
    if (structure.CompareNoCase("Helix") == 0) return Common::Color::Red();
    if (structure.CompareNoCase("Sheet") == 0) return Common::Color::Yellow();
    if (structure.CompareNoCase("Turn") == 0) return Common::Color::Blue();
    return Common::Color::White();
}

// Works for an amino acid or anything inside one, such as an atom, by reading the property from
// the enclosing residue. Outside an amino acid it returns false and leaves `color` untouched.
bool SecondaryColorScheme::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Object* aminoAcid = EnclosingAminoAcid(object);
    if (!aminoAcid) return false;
    static const CString name(kSecondaryStructureProperty);
    CString structure;
    aminoAcid->GetProperty(name, structure);
    color = GetSecondaryColor(structure);
    return true;
}

void SecondaryColorScheme::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void SecondaryColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    // Containers stand for the amino acids below them (the walk does not enter residues); each
    // container's amino acids are coloured as soon as they are found, while they are in cache.
    const ColorSchemeWrapper holder{std::shared_ptr<const ColorScheme>(Clone())};
    OrdCollection targets, below;
    auto paint = [&](const OrdCollection& list) {
        Context context;
        Common::Color color;
        for (int i = 0, n = list.GetSize(); i < n; ++i) {
            Object* object = list.GetAt(i);
            if (!ComputeColor(*object, context, color)) continue;
            object->SetColor(color);
            if (record) object->SetColorSchemeWrapper(holder);
        }
    };
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        if (!object) continue;
        if (EnclosingAminoAcid(*object)) {
            targets.Add(object);
            continue;
        }
        // The container records the scheme but gets no colour here; only the amino acids found
        // below it are painted.
        if (record) object->SetColorSchemeWrapper(holder);
        TreeNode* node = ModelCast<TreeNode>(object);
        if (!node) continue;
        below.RemoveAll();
        WalkNodesBelow(node, [&](TreeNode* n) {
            // Every residue ends the descent, since amino acids are painted whole and other
            // residues have no secondary structure to show.
            if (!n->IsA(ClassTypes::Residue)) return WalkStep::Into;
            if (n->IsA(ClassTypes::AminoAcid)) below.Add(n);
            return WalkStep::Over;
        });
        paint(below);
    }
    paint(targets);
}

bool SecondaryColorScheme::SameArguments(const ColorScheme& other) const
{
    // The cast is unchecked, so the caller must already know that `other` is a scheme of this
    // class.
    return external_ == static_cast<const SecondaryColorScheme&>(other).external_;
}

// ---------------------------------------------------------------- assignment from geometry

namespace {

constexpr double kMaxHBondEnergy = -0.5;     // kcal/mol: a bond below this
constexpr double kMinHBondEnergy = -9.9;     // the floor DSSP clamps to
constexpr double kCouplingConstant = 27.888; // 0.42 * 0.20 * 332
constexpr double kMinimalCADistance = 9.0;   // no bond between residues with CA further apart
constexpr double kMaxPeptideBond = 2.5;      // C(i)-N(i+1) beyond this is a chain break

// The two strongest bonds of one N-H (to the O=C of `partner`).
struct HBonds {
    std::array<int, 2> partner{-1, -1};
    std::array<double, 2> energy{0.0, 0.0};
    // Energies start at 0, so only negative ones enter, and a tie keeps the earlier partner.
    // Offers of -1.0 from 7, -2.0 from 9 and -1.5 from 12 leave 9 and 12: 9 pushes 7 into the
    // second slot, then 12 replaces it.
    void Offer(int other, double e)
    {
        if (e < energy[0]) {
            partner[1] = partner[0];
            energy[1] = energy[0];
            partner[0] = other;
            energy[0] = e;
        } else if (e < energy[1]) {
            partner[1] = other;
            energy[1] = e;
        }
    }
};

// Residues are given by position in the input list, with i the lower one.
struct Bridge {
    int i, j;
    bool parallel;
};

// Works on positions in the residue list, and its per-residue vectors all have that length. It
// keeps a reference to the list, which must outlive it.
class Assigner {
public:
    explicit Assigner(const std::vector<BackboneResidue>& residues) : r_(residues), n_(int(residues.size())) {}

    // The order of the first three steps matters: hydrogens are placed only where no break was
    // marked, and bond energies need the hydrogens. The pattern searches then only read the stored
    // bonds.
    std::vector<SecondaryStructureType> Run()
    {
        MarkBreaks();
        PlaceHydrogens();
        FindHBonds();
        std::vector<SecondaryStructureType> out(size_t(n_), SecondaryStructureType::Coil);
        if (n_ == 0) return out;
        const size_t n = size_t(n_);
        std::vector<uint8_t> alpha(n, 0), other(n, 0), turn(n, 0), sheet(n, 0);
        Helices(alpha, other, turn);
        Sheets(sheet);
        // The masks may overlap, and this chain of tests settles it. A residue in a sheet and a
        // helix of stride 4 becomes Helix, while one in a sheet and a helix of stride 3 or 5
        // becomes Sheet. Turn applies only when nothing else does.
        for (int i = 0; i < n_; ++i) {
            SecondaryStructureType& t = out[size_t(i)];
            if (alpha[size_t(i)]) t = SecondaryStructureType::Helix;
            else if (sheet[size_t(i)]) t = SecondaryStructureType::Sheet;
            else if (other[size_t(i)]) t = SecondaryStructureType::Helix;
            else if (turn[size_t(i)]) t = SecondaryStructureType::Turn;
        }
        return out;
    }

private:
    bool Usable(int i) const { return i >= 0 && i < n_ && r_[size_t(i)].complete; }
    // No break from residue a to residue b (a <= b), both usable.
    bool NoBreak(int a, int b) const
    {
        if (a < 0 || b >= n_ || a > b) return false;
        // Segment numbers never fall along the list and rise at each break, so equal numbers at
        // both ends prove that nothing between them is broken. The sign test rejects incomplete
        // residues, which all share -1.
        return segment_[size_t(a)] == segment_[size_t(b)] && segment_[size_t(a)] >= 0;
    }
    // The N-H of `donor` bonds to the O=C of `acceptor`.
    bool TestBond(int donor, int acceptor) const
    {
        // Empty slots hold partner -1, so a negative acceptor is refused before the comparison.
        // Only the two strongest bonds of a donor are known here; a third one tests false however
        // strong it is.
        if (donor < 0 || donor >= n_ || acceptor < 0) return false;
        const HBonds& h = bonds_[size_t(donor)];
        return (h.partner[0] == acceptor && h.energy[0] < kMaxHBondEnergy) ||
               (h.partner[1] == acceptor && h.energy[1] < kMaxHBondEnergy);
    }

    // Segments of unbroken backbone: incomplete residues belong to none (-1).
    void MarkBreaks()
    {
        segment_.assign(size_t(n_), -1);
        int segment = 0;
        // Numbers may be skipped, as only equality counts. With complete, complete, incomplete,
        // complete residues and close C-N contacts the result is 0, 0, -1, 2: the gap raises the
        // number once for itself and once for the residue after it.
        for (int i = 0; i < n_; ++i) {
            if (!r_[size_t(i)].complete) {
                ++segment;
                continue;
            }
            if (i > 0 && (!r_[size_t(i - 1)].complete ||
                          Geometry::Distance(r_[size_t(i - 1)].c, r_[size_t(i)].n) > kMaxPeptideBond))
                ++segment;
            segment_[size_t(i)] = segment;
        }
    }

    // The amide hydrogen 1 A from N, opposite the previous residue's carbonyl; none for the
    // first residue of a segment and for proline.
    void PlaceHydrogens()
    {
        hasH_.assign(size_t(n_), false);
        h_.assign(size_t(n_), Geometry::Point3d());
        for (int i = 1; i < n_; ++i) {
            if (r_[size_t(i)].proline || !NoBreak(i - 1, i)) continue;
            // This vector points from O to C, so adding its unit vector to N puts the hydrogen on
            // the side away from the oxygen.
            Geometry::Point3d co = r_[size_t(i - 1)].c - r_[size_t(i - 1)].o;
            const double length = co.Length();
            // Written as a negated test so that a NaN length is skipped as well as a zero one. The
            // residue then has no hydrogen and cannot donate.
            if (!(length > 0.0)) continue;
            h_[size_t(i)] = r_[size_t(i)].n + co / length;
            hasH_[size_t(i)] = true;
        }
    }

    // Electrostatic energy between the donor's N-H and the acceptor's C=O; lower is stronger. In a
    // straight bond with O-H 1.9, O-N 2.9, C-H 3.13 and C-N 4.13 the bracket is about -0.104,
    // which gives about -2.9 and passes the -0.5 limit. Without a hydrogen the result is 0, which
    // `Offer` never stores.
    double Energy(int donor, int acceptor) const
    {
        if (!hasH_[size_t(donor)]) return 0.0;
        const BackboneResidue& d = r_[size_t(donor)];
        const BackboneResidue& a = r_[size_t(acceptor)];
        const Geometry::Point3d& h = h_[size_t(donor)];
        const double dON = Geometry::Distance(a.o, d.n), dCH = Geometry::Distance(a.c, h);
        const double dOH = Geometry::Distance(a.o, h), dCN = Geometry::Distance(a.c, d.n);
        // Atoms that nearly coincide would make the reciprocals huge or divide by zero, so such a
        // pair gets the floor value directly.
        if (dON < 0.5 || dCH < 0.5 || dOH < 0.5 || dCN < 0.5) return kMinHBondEnergy;
        const double e = kCouplingConstant * (1.0 / dON + 1.0 / dCH - 1.0 / dOH - 1.0 / dCN);
        return std::max(e, kMinHBondEnergy);
    }

    // Every pair of residues with CA atoms within 9 A, from a cell list.
    void FindHBonds()
    {
        bonds_.assign(size_t(n_), HBonds());
        std::vector<Geometry::Point3d> cas;
        // Incomplete residues are left out of the cell list, so its positions differ from residue
        // positions and `index` maps them back.
        std::vector<int> index;
        cas.reserve(size_t(n_));
        index.reserve(size_t(n_));
        for (int i = 0; i < n_; ++i)
            if (r_[size_t(i)].complete) {
                cas.push_back(r_[size_t(i)].ca);
                index.push_back(i);
            }
        const Geometry::CellList cells(cas, kMinimalCADistance);
        cells.ForEachPairWithin(kMinimalCADistance, [&](size_t p, size_t q, double) {
            int i = index[p], j = index[q];
            // With the pair in sequence order, the neighbour case is simply j = i + 1. Both
            // directions are offered otherwise, since either residue may be the donor.
            if (i > j) std::swap(i, j);
            // The N-H of a residue never bonds to the carbonyl just before it.
            bonds_[size_t(i)].Offer(j, Energy(i, j));
            if (j != i + 1) bonds_[size_t(j)].Offer(i, Energy(j, i));
        });
    }

    // n-turns (the O=C of i bonded to the N-H of i + n), minimal helices of two consecutive
    // turns, and the residues of turns that are in no helix.
    void Helices(std::vector<uint8_t>& alpha, std::vector<uint8_t>& other, std::vector<uint8_t>& turn) const
    {
        for (int stride : {3, 4, 5}) {
            std::vector<uint8_t> isTurn(size_t(n_), 0);
            for (int i = 0; i + stride < n_; ++i)
                isTurn[size_t(i)] = NoBreak(i, i + stride) && TestBond(i + stride, i);
            // Turns starting at i - 1 and i make residues i to i + stride - 1 helical. With stride
            // 4, turns at 4 and 5 mark 5 to 8. Stride 4 has its own mask because it alone outranks
            // sheets in `Run`.
            for (int i = 1; i + stride <= n_; ++i) {
                if (!isTurn[size_t(i - 1)] || !isTurn[size_t(i)]) continue;
                std::vector<uint8_t>& mask = stride == 4 ? alpha : other;
                for (int k = i; k < i + stride; ++k) mask[size_t(k)] = 1;
            }
            // A turn marks only the residues between its two ends: stride 3 at 10 marks 11 and 12.
            // Helix residues are marked too, which does no harm because `Run` looks at this mask
            // last.
            for (int i = 0; i + stride < n_; ++i)
                if (isTurn[size_t(i)])
                    for (int k = i + 1; k < i + stride; ++k) turn[size_t(k)] = 1;
        }
    }

    // Either residue can be the one whose neighbours form the two bonds. For i = 5 and j = 20 the
    // N-H to O pairs are 6 to 20 with 20 to 4, or 21 to 5 with 5 to 19.
    bool Parallel(int i, int j) const
    {
        return (TestBond(i + 1, j) && TestBond(j, i - 1)) || (TestBond(j + 1, i) && TestBond(i, j - 1));
    }
    // For i = 5 and j = 20 the N-H to O pairs are 5 to 20 with 20 to 5, or 6 to 19 with 21 to 4.
    bool Antiparallel(int i, int j) const
    {
        return (TestBond(i, j) && TestBond(j, i)) || (TestBond(i + 1, j - 1) && TestBond(j + 1, i - 1));
    }

    // Bridges between residues i < j (j >= i + 3), ladders of consecutive bridges, and ladders
    // joined across a bulge; residues of ladders and isolated bridges become sheet.
    void Sheets(std::vector<uint8_t>& sheet) const
    {
        // Candidate partners: residues near an H-bond partner of the N-H groups of i - 1 .. i + 1.
        // Every bridge pattern of i < j has such a bond (NH(i) or NH(i + 1) to O(j - 1 .. j)),
        // so this finds every bridge while costing a few tests per residue.
        std::vector<Bridge> bridges;
        std::vector<int> candidates;
        for (int i = 1; i + 1 < n_; ++i) {
            // The bridge patterns use both neighbours of i, so all three residues must lie on
            // unbroken backbone; the same is asked of j below.
            if (!NoBreak(i - 1, i + 1)) continue;
            candidates.clear();
            for (int k = i - 1; k <= i + 1; ++k)
                for (int slot = 0; slot < 2; ++slot) {
                    const int p = bonds_[size_t(k)].partner[size_t(slot)];
                    // The bonded residue need not be the bridge partner itself, hence the spread.
                    // With i = 5, a bond from N-H 6 to O 19 yields candidates 17 to 21, among them
                    // the partner 20.
                    if (p >= 0 && bonds_[size_t(k)].energy[size_t(slot)] < kMaxHBondEnergy)
                        for (int d = -2; d <= 2; ++d) candidates.push_back(p + d);
                }
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (int j : candidates) {
                // The lower limit also drops negative candidates and those before i, so each pair
                // is found only from its lower residue.
                if (j < i + 3 || j + 1 >= n_ || !NoBreak(j - 1, j + 1)) continue;
                if (Parallel(i, j)) bridges.push_back({i, j, true});
                else if (Antiparallel(i, j)) bridges.push_back({i, j, false});
            }
        }
        // Ladder building depends on this order: a ladder's next bridge comes later in the list,
        // and a scan can stop at the first bridge whose i is too large.
        std::sort(bridges.begin(), bridges.end(), [](const Bridge& a, const Bridge& b) {
            return a.i != b.i ? a.i < b.i : a.j != b.j ? a.j < b.j : a.parallel < b.parallel;
        });
        bridges.erase(std::unique(bridges.begin(), bridges.end(),
                                  [](const Bridge& a, const Bridge& b) {
                                      return a.i == b.i && a.j == b.j && a.parallel == b.parallel;
                                  }),
                      bridges.end());

        // Ladders: runs of bridges (i, j), (i + 1, j + 1) parallel or (i + 1, j - 1) antiparallel.
        struct Ladder {
            int i0, i1, j0, j1;  // residue ranges on both strands (j0 <= j1)
            bool parallel;
            int count;
        };
        std::vector<Ladder> ladders;
        // Holds -1 until a bridge is claimed. Claimed bridges are passed over, so each belongs to
        // exactly one ladder.
        std::vector<int> ladderOf(bridges.size(), -1);
        for (size_t b = 0; b < bridges.size(); ++b) {
            if (ladderOf[b] >= 0) continue;
            Ladder ladder{bridges[b].i, bridges[b].i, bridges[b].j, bridges[b].j, bridges[b].parallel, 1};
            ladderOf[b] = int(ladders.size());
            int i = bridges[b].i, j = bridges[b].j;
            // The limit moves along with i as the ladder grows, so a long ladder is followed to
            // its end in one scan.
            for (size_t c = b + 1; c < bridges.size() && bridges[c].i <= i + 1; ++c) {
                // Antiparallel strands run against each other, so j falls as i rises: (5, 20), (6,
                // 19), (7, 18) give i 5 to 7 and j 18 to 20. The parallel run (5, 20), (6, 21),
                // (7, 22) gives j 20 to 22.
                const int nextJ = ladder.parallel ? j + 1 : j - 1;
                if (ladderOf[c] >= 0 || bridges[c].i != i + 1 || bridges[c].j != nextJ ||
                    bridges[c].parallel != ladder.parallel)
                    continue;
                ladderOf[c] = int(ladders.size());
                i = bridges[c].i;
                j = bridges[c].j;
                ladder.i1 = i;
                ladder.j0 = std::min(ladder.j0, j);
                ladder.j1 = std::max(ladder.j1, j);
                ++ladder.count;
            }
            ladders.push_back(ladder);
        }
        // Bulges: two ladders of one kind whose strands are at most 1 and 4 residues apart.
        std::vector<uint8_t> linked(ladders.size());
        // Ladders come in order of i0, so the inner loop can stop early. The widest gap accepted
        // below is 4, meaning i0 at most i1 + 5, which lies within this limit.
        for (size_t a = 0; a < ladders.size(); ++a)
            for (size_t b = a + 1; b < ladders.size() && ladders[b].i0 <= ladders[a].i1 + 6; ++b) {
                const Ladder& x = ladders[a];
                const Ladder& y = ladders[b];
                if (x.parallel != y.parallel || y.i0 <= x.i1) continue;
                const int gapI = y.i0 - x.i1 - 1;
                // In antiparallel ladders the later one has the lower j range. With i 5 to 7, j 18
                // to 20 and then i 9 to 10, j 13 to 14, the gaps are 1 and 3, so the two join. A
                // negative gap means the j ranges overlap or lie in the wrong order.
                const int gapJ = x.parallel ? y.j0 - x.j1 - 1 : x.j0 - y.j1 - 1;
                if (gapJ < 0 || !NoBreak(x.i1, y.i0)) continue;
                if ((gapI <= 1 && gapJ <= 4) || (gapI <= 4 && gapJ <= 1)) {
                    linked[a] = linked[b] = 1;
                    // Filling from the start of one ladder to the end of the other includes the
                    // bulge residues, which have no bridge of their own.
                    for (int k = x.i0; k <= y.i1; ++k) sheet[size_t(k)] = 1;
                    const int j0 = std::min(x.j0, y.j0), j1 = std::max(x.j1, y.j1);
                    for (int k = j0; k <= j1; ++k) sheet[size_t(k)] = 1;
                }
            }
        // Ladders count whether joined or not. One with a single bridge has equal range ends and
        // marks one residue on each strand.
        for (const Ladder& ladder : ladders) {
            for (int k = ladder.i0; k <= ladder.i1; ++k) sheet[size_t(k)] = 1;
            for (int k = ladder.j0; k <= ladder.j1; ++k) sheet[size_t(k)] = 1;
        }
    }

    const std::vector<BackboneResidue>& r_;
    int n_;
    std::vector<int> segment_;
    std::vector<bool> hasH_;
    // An entry means something only where `hasH_` is true; the others keep the default point.
    std::vector<Geometry::Point3d> h_;
    std::vector<HBonds> bonds_;
};

} // namespace

// The result has one entry per input residue, in the same order, which the tree version below
// relies on to match types to nodes.
std::vector<SecondaryStructureType> AssignSecondaryStructure(const std::vector<BackboneResidue>& residues)
{
    return Assigner(residues).Run();
}

// These names are stored as property values and must stay in step with `GetSecondaryColor`. Coil
// gives an empty string.
const char* GetSecondaryStructureName(SecondaryStructureType type)
{
    switch (type) {
    case SecondaryStructureType::Helix: return "Helix";
    case SecondaryStructureType::Sheet: return "Sheet";
    case SecondaryStructureType::Turn: return "Turn";
    default: return "";
    }
}

// Returns the number of amino acids handled, those found to be coil included. The chains are put
// into one list, so hydrogen bonds between different chains are found as well.
int AssignSecondaryStructure(TreeNode* top)
{
    if (!top) return 0;
    std::vector<TreeNode*> chains;
    if (top->IsA(ClassTypes::AminoAcidChain)) chains.push_back(top);
    else
        WalkNodesBelow(top, [&](TreeNode* node) {
            if (node->IsA(ClassTypes::AminoAcidChain)) {
                chains.push_back(node);
                return WalkStep::Over;
            }
            return node->IsA(ClassTypes::Residue) ? WalkStep::Over : WalkStep::Into;
        });
    std::vector<BackboneResidue> backbone;
    std::vector<TreeNode*> aminoAcids;
    for (TreeNode* chain : chains) {
        bool first = true;
        for (TreeNode* child : chain->GetChildren()) {
            if (!child->IsA(ClassTypes::AminoAcid)) continue;
            BackboneResidue residue;
            int found = 0;
            for (TreeNode* atom : child->GetChildren()) {
                if (!atom->IsA(ClassTypes::Atom)) continue;
                const CString& label = atom->GetLabel();
                const Geometry::Point3d xyz = static_cast<Atom*>(atom)->GetXYZ();
                // Each of the four atoms has its own bit, so the first atom with a given label
                // wins and later ones are ignored.
                if (label == "N" && !(found & 1)) residue.n = xyz, found |= 1;
                else if (label == "CA" && !(found & 2)) residue.ca = xyz, found |= 2;
                else if (label == "C" && !(found & 4)) residue.c = xyz, found |= 4;
                else if (label == "O" && !(found & 8)) residue.o = xyz, found |= 8;
            }
            // All four bits add up to 15. A residue without O reaches only 7, counts as incomplete
            // and breaks the backbone.
            residue.complete = found == 15;
            CString name = child->GetLabel().Left(3);
            name.MakeUpper();
            residue.proline = name == "PRO";
            // A new chain starts a new segment: an incomplete stand-in between chains.
            if (first && !backbone.empty()) {
                // Without this entry, chain ends closer than the peptide limit would run on as one
                // backbone. The null added beside it keeps both lists aligned.
                backbone.push_back(BackboneResidue());
                aminoAcids.push_back(nullptr);
            }
            first = false;
            backbone.push_back(residue);
            aminoAcids.push_back(child);
        }
    }
    const std::vector<SecondaryStructureType> types = AssignSecondaryStructure(backbone);
    int assigned = 0;
    for (size_t k = 0; k < aminoAcids.size(); ++k) {
        TreeNode* aminoAcid = aminoAcids[k];
        if (!aminoAcid) continue;
        ++assigned;
        // Coil is stored as the absence of the property, so a value left by an earlier assignment
        // has to be removed.
        if (types[k] == SecondaryStructureType::Coil) aminoAcid->RemoveProperty(kSecondaryStructureProperty);
        else aminoAcid->SetProperty(kSecondaryStructureProperty, GetSecondaryStructureName(types[k]));
    }
    return assigned;
}

// Tests only that some residue has the property, whatever its value; a chain assigned entirely as
// coil therefore gives false.
bool HasSecondaryStructure(const Chain* chain)
{
    if (!chain) return false;
    for (const AminoAcid* residue : Descendants<AminoAcid>(chain))
        if (residue->HasProperty(kSecondaryStructureProperty)) return true;
    return false;
}

// Uses CA positions alone, so it also works on chains without the other backbone atoms. Returns
// the number of residues set to Helix or Sheet.
int SecondaryPredict::Predict(Chain* chain)
{
    if (!chain) return 0;
    std::vector<AminoAcid*> residues;
    std::vector<const Atom*> alphas;
    for (AminoAcid* residue : Descendants<AminoAcid>(chain)) {
        residues.push_back(residue);
        alphas.push_back(residue->GetCAlpha());
    }
    const size_t n = residues.size();
    auto distance = [&](size_t i, size_t k) {
        // A missing CA at either end or in between, or a reach past the end of the chain, gives
        // -1, which `near` refuses for every target.
        if (i + k >= n || !alphas[i] || !alphas[i + k]) return -1.0;
        for (size_t j = i; j < i + k; ++j)
            if (!alphas[j]) return -1.0;
        const Geometry::Point3d d = alphas[i + k]->GetXYZ() - alphas[i]->GetXYZ();
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    };
    auto near = [](double value, double target, double tolerance) {
        return value >= 0 && std::abs(value - target) <= tolerance;
    };
    // 0 coil, 1 helix, 2 strand, per residue.
    std::vector<int> kind(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const double d2 = distance(i, 2), d3 = distance(i, 3), d4 = distance(i, 4);
        // All three distances must fit. Values of 5.4, 5.0 and 6.2 are a helix, and 6.7, 10.0 and
        // 12.5 a strand. A valid d4 means i + 4 exists, so the marks stay in range. Helix
        // overwrites strand, but strand fills only unmarked residues.
        if (near(d2, 5.5, 0.5) && near(d3, 5.3, 0.5) && near(d4, 6.4, 0.6)) {
            for (size_t j = i; j <= i + 3; ++j) kind[j] = 1;
        } else if (near(d2, 6.7, 0.6) && near(d3, 9.9, 0.9) && near(d4, 12.4, 1.1)) {
            for (size_t j = i + 1; j <= i + 3; ++j)
                if (kind[j] == 0) kind[j] = 2;
        }
    }
    int assigned = 0;
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && kind[end] == kind[start]) ++end;
        const int k = kind[start];
        // One helix window marks four residues, so a helix needs at least a second window: starts
        // at i and i + 1 mark five. One strand window marks three, which is enough by itself.
        if ((k == 1 && end - start >= 5) || (k == 2 && end - start >= 3))
            for (size_t j = start; j < end; ++j) {
                // Only residues in accepted runs are written; the rest keep whatever property they
                // had before.
                residues[j]->SetProperty(kSecondaryStructureProperty, k == 1 ? "Helix" : "Sheet");
                ++assigned;
            }
        start = end;
    }
    return assigned;
}

} // namespace Veltrane
