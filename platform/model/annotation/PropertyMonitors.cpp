/*
 * Computes properties from the current model on request: centroids, chiral centres, hydrophobic
 * moments, composition summaries and dipoles. A monitor takes its input from its stored items,
 * from the whole tree, or from its parent node, with a wholeTree_ flag set at construction
 * choosing the scope where both are possible. Positions and sums are worked out anew in each call,
 * but the dipole relies on partial charges already stored on the atoms, which its constructor may
 * have calculated. Classes differ in how they treat non-finite data: most sums skip such atoms,
 * while the dipole gives up.
 */
#include "platform/model/annotation/PropertyMonitors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/chemistry_services/MoleculePerception.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

using Geometry::Point3d;

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The atoms of the items (atoms themselves, and the atoms under other items), each once.
std::vector<Atom*> AtomsOfItems(const OrdCollection& items)
{
    // The list keeps the order of first meeting, while the set removes repeats. An atom chosen
    // both directly and through its molecule would otherwise count twice in mass, charge and
    // formula.
    std::vector<Atom*> atoms;
    SetCollection seen;
    auto take = [&](Atom* atom) {
        if (seen.Contains(atom)) return;
        seen.Add(atom);
        atoms.push_back(atom);
    };
    for (Object* item : items) {
        if (auto* atom = ModelCast<Atom>(item)) {
            take(atom);
        } else if (auto* node = ModelCast<TreeNode>(item)) {
            for (Atom* a : Descendants<Atom>(node)) take(a);
        }
    }
    return atoms;
}

} // namespace

// --- CentroidMonitor

CentroidMonitor::CentroidMonitor(Object* parent, const BaseCollection& items, Ostrel::ObjectId)
    : Monitor(ModelCast<TreeNode>(parent))
{
    AddMonitoredItems(items);
}

// Counts distinct points: a single bond is enough because it brings two, and two bonds sharing an
// atom bring three. Coordinates are not examined here, so GetCentroid can still fail later.
bool CentroidMonitor::CanCreate(const BaseCollection& items)
{
    OrdCollection points;
    for (int i = 0, n = items.GetSize(); i < n; ++i) {
        Object* item = items.GetAt(i);
        if (!item) continue;
        if (const auto* bond = ModelCast<Bond>(item)) {
            if (!points.Contains(bond->GetAtom(0))) points.Add(bond->GetAtom(0));
            if (!points.Contains(bond->GetAtom(1))) points.Add(bond->GetAtom(1));
        } else if ((item->IsA(ClassTypes::Bondable) || item->IsA(ClassTypes::PointObject)) && !points.Contains(item)) {
            points.Add(item);
        }
    }
    return points.GetSize() >= 2;
}

// Needs just one usable point, unlike creation, so the centroid lives on as items disappear. When
// none remains it returns false and leaves out untouched.
bool CentroidMonitor::GetCentroid(Point3d& out) const
{
    OrdCollection items;
    GetItems(items);
    std::vector<const Geometric*> points;
    for (Object* item : items) {
        if (const auto* bond = ModelCast<Bond>(item)) {
            for (int end = 0; end < 2; ++end)
                if (const Bondable* atom = bond->GetAtom(end)) points.push_back(atom);
        } else if (item->IsA(ClassTypes::Bondable) || item->IsA(ClassTypes::PointObject)) {
            points.push_back(ModelCast<Geometric>(item));
        }
    }
    Point3d sum;
    int count = 0;
    std::vector<const Geometric*> seen;
    for (const Geometric* g : points) {
        // Compares by object identity, so an atom listed on its own and again as a bond's end
        // weighs once. With A at x = 0 and B at x = 3, items A and bond A-B give 1.5; counting A
        // twice would give 1.0.
        if (!g || std::find(seen.begin(), seen.end(), g) != seen.end()) continue;
        seen.push_back(g);
        const Point3d p = g->GetXYZ();
        // Skipped before both the sum and the count, so the divisor matches the points actually
        // added.
        if (!Finite(p)) continue;
        sum = sum + p;
        ++count;
    }
    if (count == 0) return false;
    out = Point3d(sum.x / count, sum.y / count, sum.z / count);
    return true;
}

// --- ChiralityMonitor

ChiralityMonitor::ChiralityMonitor(Object* rootOrMolecule)
    : Monitor(ModelCast<TreeNode>(rootOrMolecule)), wholeTree_(!ModelCast<Molecule>(rootOrMolecule))
{
}

// Works from the parent node rather than from monitored items. The constructor sets wholeTree_
// when that parent is not a Molecule, and the molecules below it are then labelled one after
// another; with no parent the list comes back empty.
void ChiralityMonitor::GetChiralCenters(std::vector<std::pair<Atom*, char>>& out) const
{
    out.clear();
    const TreeNode* scope = GetParent();
    if (!scope) return;
    if (!wholeTree_) {
        MoleculePerception::CipLabelsFrom3D(scope, out);
        return;
    }
    for (Molecule* molecule : Descendants<Molecule>(scope)) MoleculePerception::CipLabelsFrom3D(molecule, out);
}

// --- HydrophobicMomentsMonitor

HydrophobicMomentsMonitor::HydrophobicMomentsMonitor(TreeNode* root) : Monitor(root), wholeTree_(true) {}

// Keeps only amino acid chains. If nothing in the collection qualifies, the monitor covers no
// chains; it does not fall back to the whole tree, because wholeTree_ is already false.
HydrophobicMomentsMonitor::HydrophobicMomentsMonitor(TreeNode* root, const BaseCollection& chains)
    : Monitor(root), wholeTree_(false)
{
    for (int i = 0, n = chains.GetSize(); i < n; ++i)
        if (Object* chain = chains.GetAt(i); chain && chain->IsA(ClassTypes::AminoAcidChain)) AddMonitoredItem(chain);
}

double HydrophobicMomentsMonitor::Hydrophobicity(const CString& name)
{
    // Eisenberg, Schwarz, Komaromy and Wall (1984), normalised consensus scale.
    static const std::map<CString, double> scale = {
        {"ALA", 0.62},  {"ARG", -2.53}, {"ASN", -0.78}, {"ASP", -0.90}, {"CYS", 0.29},
        {"GLN", -0.85}, {"GLU", -0.74}, {"GLY", 0.48},  {"HIS", -0.40}, {"ILE", 1.38},
        {"LEU", 1.06},  {"LYS", -1.50}, {"MET", 0.64},  {"PHE", 1.19},  {"PRO", 0.12},
        {"SER", -0.18}, {"THR", -0.05}, {"TRP", 0.81},  {"TYR", 0.26},  {"VAL", 1.08}};
    // Only the first three letters count, in upper case, so a label such as "Ala 12" is looked up
    // as "ALA".
    CString key = name.Left(3);
    key.MakeUpper();
    const auto it = scale.find(key);
    // An unknown residue scores 0: it adds nothing to the moment's sum but still shifts the centre
    // from which the others are measured.
    return it == scale.end() ? 0.0 : it->second;
}

// Gives a vector per chain, the sum of hydrophobicity times displacement from the mean C-alpha
// position. It takes two passes because the centre must be known before displacements can be
// formed.
void HydrophobicMomentsMonitor::GetMoments(std::vector<std::pair<Chain*, Point3d>>& out) const
{
    out.clear();
    std::vector<Chain*> chains;
    if (wholeTree_) {
        if (const TreeRoot* root = GetRoot())
            for (AminoAcidChain* chain : Descendants<AminoAcidChain>(root)) chains.push_back(chain);
    } else {
        OrdCollection items;
        GetItems(items);
        for (Object* item : items)
            if (auto* chain = ModelCast<Chain>(item)) chains.push_back(chain);
    }
    for (Chain* chain : chains) {
        std::vector<std::pair<double, Point3d>> residues;
        Point3d centre;
        for (AminoAcid* residue : Descendants<AminoAcid>(chain)) {
            const Atom* ca = residue->GetCAlpha();
            // A residue without a usable C-alpha is left out of both the centre and the sum.
            if (!ca || !Finite(ca->GetXYZ())) continue;
            residues.emplace_back(Hydrophobicity(residue->GetLabel()), ca->GetXYZ());
            centre = centre + ca->GetXYZ();
        }
        Point3d moment;
        if (!residues.empty()) {
            const double n = double(residues.size());
            centre = Point3d(centre.x / n, centre.y / n, centre.z / n);
            for (const auto& [h, p] : residues) {
                // Measuring from the centre makes the moment independent of where the chain lies
                // in space. With LEU (1.06) at x = 0 and LYS (-1.50) at x = 4, the centre is 2 and
                // the moment is -2.12 - 3.00 = -5.12, pointing to the hydrophobic end.
                const Point3d d = p - centre;
                moment = moment + Point3d(h * d.x, h * d.y, h * d.z);
            }
        }
        // Chains without usable residues are still listed, with the moment as initialised, so
        // callers get one entry for each chain gathered above.
        out.emplace_back(chain, moment);
    }
}

// --- StructureMonitor

StructureMonitor::StructureMonitor(TreeNode* root) : Monitor(root), wholeTree_(true) {}

// Keeps atoms only and ignores other items. As the flag is false, an empty selection summarises no
// atoms instead of the whole tree.
StructureMonitor::StructureMonitor(TreeNode* root, const BaseCollection& atoms) : Monitor(root), wholeTree_(false)
{
    for (int i = 0, n = atoms.GetSize(); i < n; ++i)
        if (Object* atom = atoms.GetAt(i); atom && atom->IsA(ClassTypes::Atom)) AddMonitoredItem(atom);
}

StructureSummary StructureMonitor::GetSummary() const
{
    std::vector<Atom*> atoms;
    if (wholeTree_) {
        if (const TreeRoot* root = GetRoot())
            for (Atom* atom : Descendants<Atom>(root)) atoms.push_back(atom);
    } else {
        OrdCollection items;
        GetItems(items);
        atoms = AtomsOfItems(items);
    }
    StructureSummary summary;
    summary.atoms = int(atoms.size());
    summary.mass = MoleculePerception::MolecularMass(atoms);
    // The map's sorted keys provide the alphabetical part of the formula.
    std::map<CString, int> counts;
    for (const Atom* atom : atoms) {
        summary.formalCharge += atom->GetFormalCharge();
        // One NaN would turn the whole sum into NaN, so atoms without a finite partial charge are
        // passed over.
        if (std::isfinite(atom->GetPartialCharge())) summary.partialCharge += atom->GetPartialCharge();
        ++counts[atom->GetElementSymbol()];
    }
    // Implicit hydrogens enter the formula but not summary.atoms: a lone carbon with four of them
    // reads CH4 with an atom count of 1. The entry is touched only for a positive number, which
    // avoids creating an H with count 0.
    if (const int implicitH = MoleculePerception::ImplicitHydrogenCount(atoms); implicitH > 0) counts["H"] += implicitH;
    // Hill order: carbon, then hydrogen, then the rest alphabetically; without carbon all
    // alphabetically.
    auto append = [&](const CString& symbol, int count) {
        summary.formula += symbol;
        // A count of 1 is left unwritten, as is usual in formulas.
        if (count > 1) {
            CString n;
            n.Format("%d", count);
            summary.formula += n;
        }
    };
    const bool carbon = counts.count("C") != 0;
    if (carbon) {
        append("C", counts["C"]);
        if (counts.count("H")) append("H", counts["H"]);
    }
    // With carbon present, C and H were written above and must be skipped here: C 2, H 6, O 1
    // gives C2H6O. Without carbon, H takes its alphabetical place, so H 1 and Cl 1 gives ClH.
    for (const auto& [symbol, count] : counts)
        if (!carbon || (symbol != "C" && symbol != "H")) append(symbol, count);
    return summary;
}

// --- DipoleMomentMonitor

DipoleMomentMonitor::DipoleMomentMonitor(Molecule* molecule) : Monitor(molecule)
{
    // Charges are calculated here once, if the molecule asks for it. GetDipole reads whatever
    // charges the atoms hold at the time and does not recalculate them.
    if (molecule && molecule->GetAutoCalculateCharges()) GasteigerCharge().CalculateCharges(molecule);
}

bool DipoleMomentMonitor::GetDipole(Point3d& out) const
{
    const TreeNode* molecule = GetParent();
    if (!molecule) return false;
    std::vector<const Atom*> atoms;
    Point3d centre;
    for (const Atom* atom : Descendants<Atom>(molecule)) {
        // A single atom with an unusable position or charge fails the whole request, since a
        // dipole missing one charge would be a plausible but wrong number.
        if (!Finite(atom->GetXYZ()) || !std::isfinite(atom->GetPartialCharge())) return false;
        atoms.push_back(atom);
        centre = centre + atom->GetXYZ();
    }
    if (atoms.empty()) return false;
    const double n = double(atoms.size());
    // The unweighted mean of the atom positions serves as origin. For a neutral molecule the
    // choice makes no difference, but with a net charge the dipole depends on it, so changing the
    // origin changes the results for ions.
    centre = Point3d(centre.x / n, centre.y / n, centre.z / n);
    Point3d dipole;
    for (const Atom* atom : atoms) {
        const Point3d d = atom->GetXYZ() - centre;
        const double q = atom->GetPartialCharge();
        // The vector points from negative to positive charge, in electron-angstroms. With -0.4 at
        // x = 0 and +0.4 at x = 1, the centre is 0.5 and the terms 0.2 + 0.2 give 0.4.
        dipole = dipole + Point3d(q * d.x, q * d.y, q * d.z);
    }
    out = dipole;
    return true;
}

double DipoleMomentMonitor::GetDebye() const
{
    Point3d d;
    // NaN separates a dipole that cannot be calculated from a true zero, as in a symmetric
    // molecule.
    if (!GetDipole(d)) return std::numeric_limits<double>::quiet_NaN();
    return DebyePerElectronAngstrom * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace Veltrane
