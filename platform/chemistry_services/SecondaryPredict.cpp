// Secondary structure from backbone hydrogen bonds (see SecondaryPredict.h).
#include "platform/chemistry_services/SecondaryPredict.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

constexpr double kBondEnergy = -0.5;   // kcal/mol
constexpr double kReach = 5.2;         // N...O distance beyond which no hydrogen bond counts

// One entry per residue of the chain, complete or not, so that positions i - 1 and i + 4 in the
// list mean chain neighbours. The points are filled in only when N, CA, C and O are all present.
struct Backbone {
    AminoAcid* residue = nullptr;
    Point3d n, h, ca, c, o;
    bool complete = false, hasH = false;
};

Atom* Named(const AminoAcid* residue, const char* name)
{
    for (Atom* a : Descendants<Atom>(residue))
        if (a->GetLabel() == name) return a;
    return nullptr;
}

// The roles are not interchangeable: the donor gives N and H, the acceptor C and O. A straight
// bond with rOH 1.9, rON 2.9, rCH 3.13 and rCN 4.13 gives about -2.9, well below the limit.
// Near-coincident atoms return -9.9 before a division by almost zero, which counts as a bond.
double Energy(const Backbone& donor, const Backbone& acceptor)
{
    const double rON = (donor.n - acceptor.o).Length(), rCH = (donor.h - acceptor.c).Length();
    const double rOH = (donor.h - acceptor.o).Length(), rCN = (donor.n - acceptor.c).Length();
    if (rON < 0.5 || rCH < 0.5 || rOH < 0.5 || rCN < 0.5) return -9.9;
    return 0.084 * 332.0 * (1.0 / rON + 1.0 / rCH - 1.0 / rOH - 1.0 / rCN);
}

} // namespace

bool SecondaryPredict::Predict(AminoAcidChain* chain)
{
    if (!chain) return false;
    std::vector<Backbone> bb;
    for (AminoAcid* residue : Descendants<AminoAcid>(chain)) {
        Backbone b;
        b.residue = residue;
        Atom *n = Named(residue, "N"), *ca = Named(residue, "CA"), *c = Named(residue, "C"), *o = Named(residue, "O");
        if (n && ca && c && o) {
            b.complete = true;
            b.n = n->GetXYZ();
            b.ca = ca->GetXYZ();
            b.c = c->GetXYZ();
            b.o = o->GetXYZ();
            if (Atom* h = Named(residue, "H")) {
                b.h = h->GetXYZ();
                b.hasH = true;
            }
        }
        bb.push_back(b);
    }
    int complete = 0;
    for (const Backbone& b : bb) complete += b.complete;
    // Nothing has been written to the residues up to here, so a chain that is too short keeps its
    // earlier properties.
    if (complete < 3) return false;
    const size_t count = bb.size();
    // Amide hydrogens where the chain has none: along the bisector of C(i-1)=O(i-1), reversed.
    for (size_t i = 0; i < count; ++i) {
        Backbone& b = bb[i];
        if (!b.complete || b.hasH) continue;
        // Fallback for a residue without a bonded predecessor: with H on N, rOH equals rON and rCH
        // equals rCN, the terms cancel, and at ordinary distances the residue donates no bond.
        b.h = b.n;
        // A C to N distance of 2.0 or more is taken as a chain break, where the previous C=O says
        // nothing about this N-H.
        if (i > 0 && bb[i - 1].complete && (bb[i - 1].c - b.n).Length() < 2.0) {
            Point3d d = bb[i - 1].c - bb[i - 1].o;
            if (d.Length() > 1e-6) {
                d.Normalize();
                b.h = b.n + d;
            }
        }
    }
    // hbond[i] lists the acceptors j whose C=O takes the N-H of residue i.
    std::vector<Point3d> oxygens(count);
    // The list keeps one slot per residue, so an index from the cell list is also a residue index.
    // NaN compares false with any distance, which marks incomplete residues as having no position.
    for (size_t i = 0; i < count; ++i) oxygens[i] = bb[i].complete ? bb[i].o : Point3d(NAN, NAN, NAN);
    const Geometry::CellList cells(oxygens, kReach);
    std::vector<std::vector<int>> accepts(count);
    for (size_t i = 0; i < count; ++i) {
        if (!bb[i].complete || i == 0) continue;
        cells.ForEachWithin(bb[i].n, kReach, [&](size_t j) {
            // The residue's own C=O and that of its predecessor are ruled out, as they are close
            // through covalent bonds alone.
            if (j + 1 != i && j != i && Energy(bb[i], bb[j]) < kBondEnergy) accepts[i].push_back(int(j));
            return true;
        });
    }
    auto hbond = [&](long donor, long acceptor) {   // C=O of `acceptor` to N-H of `donor`
        // Callers step past both chain ends, for example with i - 1 or j + 1. The sign is tested
        // before the cast, since a negative index would become a huge size_t.
        if (donor < 0 || acceptor < 0 || size_t(donor) >= count || size_t(acceptor) >= count) return false;
        for (int j : accepts[size_t(donor)])
            if (j == acceptor) return true;
        return false;
    };
    std::vector<char> kind(count, 0);   // 0 coil, 'T' turn, 'E' sheet, 'H' helix
    auto turn = [&](long i, long n) { return hbond(i + n, i); };
    // Turns starting at 4 and 5 (i = 5) mark residues 5 to 8 as helix. The loop bound keeps i + 4
    // inside the chain.
    for (long i = 1; i + 4 < long(count); ++i)
        if (turn(i - 1, 4) && turn(i, 4))
            for (long k = i; k < i + 4; ++k) kind[size_t(k)] = 'H';
    for (long i = 1; i + 1 < long(count); ++i) {
        if (!bb[size_t(i)].complete) continue;
        // Bridge partners need not be bonded to each other, as the bonds may run through their
        // neighbours, hence the doubled radius.
        cells.ForEachWithin(bb[size_t(i)].n, 2.0 * kReach, [&](size_t js) {
            const long j = long(js);
            if (std::labs(j - i) < 3) return true;
            // For i = 10 and j = 30, the first parallel pattern needs N-H 30 to C=O 9 and N-H 11
            // to C=O 30. Only i is marked here; j is judged when the outer loop reaches it.
            const bool parallel = (hbond(j, i - 1) && hbond(i + 1, j)) || (hbond(i, j - 1) && hbond(j + 1, i));
            const bool antiparallel = (hbond(i, j) && hbond(j, i)) || (hbond(i + 1, j - 1) && hbond(j + 1, i - 1));
            if ((parallel || antiparallel) && kind[size_t(i)] != 'H') kind[size_t(i)] = 'E';
            return true;
        });
    }
    // Runs last and fills only unassigned residues, so helix and sheet take precedence. A 3-turn
    // at 7 marks 8 and 9; a 4-turn marks 8 to 10.
    for (long i = 0; i < long(count); ++i)
        for (long n : {3L, 4L})
            if (turn(i, n))
                for (long k = i + 1; k < i + n && k < long(count); ++k)
                    if (!kind[size_t(k)]) kind[size_t(k)] = 'T';
    for (size_t i = 0; i < count; ++i) {
        AminoAcid* residue = bb[i].residue;
        switch (kind[i]) {
        case 'H': residue->SetProperty(kSecondaryStructureProperty, "Helix"); break;
        case 'E': residue->SetProperty(kSecondaryStructureProperty, "Sheet"); break;
        case 'T': residue->SetProperty(kSecondaryStructureProperty, "Turn"); break;
        // Coil removes the property, so a rerun leaves no outdated assignment behind.
        default: residue->RemoveProperty(kSecondaryStructureProperty); break;
        }
    }
    return true;
}

} // namespace Veltrane
