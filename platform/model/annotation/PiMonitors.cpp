/*
 * Searches the whole tree for contacts between aromatic rings and other rings, cations or
 * carbon-bound hydrogens. Each GetContacts first has BuildScene take a fresh snapshot of atoms,
 * rings, item membership and molecules. It then indexes the ring centroids in a cell list and, for
 * the candidates within reach, tests membership, then molecule, then geometry. Nothing is kept
 * between calls; the contacts hold copies of the rings, but the atom pointers in them still refer
 * to the tree.
 */
#include "platform/model/annotation/PiMonitors.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/chemistry_services/RingPerception.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

constexpr double kFlatness = 0.15;

bool IsFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Finds the nearest enclosing molecule, or null when there is none. The contact searches compare
// these pointers, so two sides that both lack a molecule count as being in the same one and give
// no contact.
const TreeNode* MoleculeOf(const Atom* atom)
{
    for (const TreeNode* node = atom->GetParent(); node; node = node->GetParent())
        if (node->IsA(ClassTypes::Molecule)) return node;
    return nullptr;
}

const Bond* BondBetween(const Atom* a, const Atom* b)
{
    for (const Bond* bond : a->GetBonds())
        if (bond->GetOther(a) == b) return bond;
    return nullptr;
}

// Expects the atoms in ring order, as successive atoms, and the last with the first, are taken as
// neighbours. The ring is filled in only after all tests pass.
bool MakeRing(const std::vector<Atom*>& atoms, AromaticRing& ring)
{
    const size_t n = atoms.size();
    if (n != 5 && n != 6) return false;
    Point3d centroid;
    for (const Atom* atom : atoms) {
        const int z = atom->GetAtomicNumber();
        // Rejecting non-finite coordinates here keeps NaN out of the centroid and normal, and so
        // out of the cell lists built from them.
        if ((z != 6 && z != 7 && z != 8 && z != 16) || !IsFinite(atom->GetXYZ())) return false;
        centroid = centroid + atom->GetXYZ();
    }
    centroid = centroid * (1.0 / double(n));
    Point3d normal;  // Newell's normal of the ring polygon
    // Summing the cross products around the ring averages out slight puckering instead of trusting
    // three chosen atoms. The direction depends on which way round the atoms are listed, so users
    // of the normal must not rely on its sign.
    for (size_t i = 0; i < n; ++i)
        normal = normal + (atoms[i]->GetXYZ() - centroid).Cross(atoms[(i + 1) % n]->GetXYZ() - centroid);
    // Fails for atoms that coincide or lie on one line, where the sum vanishes and no plane
    // exists.
    if (!normal.Normalize()) return false;
    bool flat = true, aromaticBonds = true;
    for (size_t i = 0; i < n; ++i) {
        flat = flat && std::fabs((atoms[i]->GetXYZ() - centroid).Dot(normal)) <= kFlatness;
        const Bond* bond = BondBetween(atoms[i], atoms[(i + 1) % n]);
        aromaticBonds = aromaticBonds && bond && (bond->IsAromatic() || bond->GetBondType() == Bond::Aromatic);
    }
    // Either criterion is enough: a distorted ring passes if all its bonds are marked aromatic,
    // and a flat ring passes with no aromatic marks at all.
    if (!flat && !aromaticBonds) return false;
    ring.atoms = atoms;
    ring.centroid = centroid;
    ring.normal = normal;
    return true;
}

// How far `p` lies from the ring's normal line through its centroid.
double Offset(const AromaticRing& ring, const Point3d& p)
{
    const Point3d d = p - ring.centroid;
    const double along = d.Dot(ring.normal);
    // Pythagoras: the squared distance less the part along the normal leaves the sideways part.
    // With the normal along z and d = (1.5, 0, 3.5), 14.5 - 12.25 = 2.25 gives 1.5. This needs a
    // unit normal; max stops rounding from sending a tiny negative to sqrt.
    return std::sqrt(std::max(0.0, d.LengthSquared() - along * along));
}

double AngleDegrees(const Point3d& a, const Point3d& b)
{
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; clamp
    // prevents that.
    const double c = std::clamp(a.Dot(b) / std::sqrt(a.LengthSquared() * b.LengthSquared()), -1.0, 1.0);
    return std::acos(c) * 180.0 / M_PI;
}

bool IsCation(const Atom* atom)
{
    // An explicit positive charge qualifies any element. The name tests below catch lysine and
    // arginine nitrogens in models that carry no formal charges, provided the atom's direct parent
    // is the residue.
    if (atom->GetFormalCharge() > 0) return true;
    if (atom->GetAtomicNumber() != 7) return false;
    const auto* residue = ModelCast<Residue>(atom->GetParent());
    if (!residue) return false;
    const CString& name = residue->GetLabel();
    const CString& label = atom->GetLabel();
    if (name.CompareNoCase("LYS") == 0) return label == "NZ";
    if (name.CompareNoCase("ARG") == 0) return label == "NE" || label == "NH1" || label == "NH2";
    return false;
}

} // namespace

PiInteractionMonitor::PiInteractionMonitor(TreeNode* parent, const BaseCollection& atoms) : Monitor(parent)
{
    // Items that are not atoms are dropped, not expanded: passing a molecule does not add the
    // atoms beneath it.
    for (int i = 0, n = atoms.GetSize(); i < n; ++i)
        if (Object* item = atoms.GetAt(i); ModelCast<Atom>(item)) AddMonitoredItem(item);
}

PiInteractionMonitor::~PiInteractionMonitor() = default;

// Runs the complete search just to count, so a caller that also needs the contacts should call
// GetContacts once and take the size.
int PiInteractionMonitor::GetNumContacts() const
{
    std::vector<PiContact> contacts;
    GetContacts(contacts);
    return int(contacts.size());
}

void PiInteractionMonitor::FindAromaticRings(Object* top, std::vector<AromaticRing>& out)
{
    out.clear();
    RingPerception perception(top);
    perception.SetApplyPerception(false);
    // The smallest set keeps fused systems apart: naphthalene gives its two six-membered rings,
    // not the ten-membered outline, which MakeRing would refuse.
    perception.SetFindSmallestSetOfRings(true);
    perception.Perceive();
    for (const std::vector<Atom*>& atoms : perception.GetRings()) {
        AromaticRing ring;
        if (MakeRing(atoms, ring)) out.push_back(std::move(ring));
    }
}

// Fills parallel arrays: inSet and molecule share indices with atoms, ringInSet and ringMolecule
// with rings. It appends to some of them, so it must be given a fresh Scene. Without a root the
// scene stays empty and no contacts result.
void PiInteractionMonitor::BuildScene(Scene& scene) const
{
    TreeRoot* root = GetRoot();
    if (!root) return;
    std::unordered_map<const Atom*, size_t> index;
    for (Atom* atom : Descendants<Atom>(root)) {
        index.emplace(atom, scene.atoms.size());
        scene.atoms.push_back(atom);
    }
    scene.inSet.assign(scene.atoms.size(), 0);
    scene.molecule.resize(scene.atoms.size());
    for (size_t i = 0; i < scene.atoms.size(); ++i) scene.molecule[i] = MoleculeOf(scene.atoms[i]);
    OrdCollection items;
    GetItems(items);
    for (Object* item : items)
        if (auto it = index.find(ModelCast<Atom>(item)); it != index.end()) scene.inSet[it->second] = 1;
    FindAromaticRings(root, scene.rings);
    for (const AromaticRing& ring : scene.rings) {
        bool inSet = false;
        for (const Atom* atom : ring.atoms)
            if (auto it = index.find(atom); it != index.end() && scene.inSet[it->second]) inSet = true;
        scene.ringInSet.push_back(inSet);
        // One atom can speak for the whole ring because its atoms are bonded together; front() is
        // valid since MakeRing accepts no ring of fewer than five atoms.
        scene.ringMolecule.push_back(MoleculeOf(ring.atoms.front()));
    }
}

void PiPiMonitor::GetContacts(std::vector<PiContact>& out) const
{
    out.clear();
    Scene scene;
    BuildScene(scene);
    std::vector<Point3d> centroids;
    // Centroids go in by ring order, so the index handed to the callback is also the index into
    // rings, ringInSet and ringMolecule.
    for (const AromaticRing& ring : scene.rings) centroids.push_back(ring.centroid);
    const Geometry::CellList cells(centroids, MaxDistance);
    for (size_t i = 0; i < scene.rings.size(); ++i) {
        const AromaticRing& a = scene.rings[i];
        cells.ForEachWithin(a.centroid, MaxDistance, [&](size_t j) {
            // Requiring j > i drops the ring's match with itself and reports a pair once, though
            // the search finds it from both sides.
            if (j <= i || (!scene.ringInSet[i] && !scene.ringInSet[j]) || scene.ringMolecule[i] == scene.ringMolecule[j])
                return true;
            const AromaticRing& b = scene.rings[j];
            const double angle = AngleDegrees(a.normal, b.normal);
            // Normals have an arbitrary sign, so 170 degrees means the same as 10. After folding,
            // a tilt up to 30 is parallel, one from 60 is perpendicular, and 45 is rejected.
            const double tilt = std::min(angle, 180.0 - angle);  // 0 parallel, 90 perpendicular
            const bool parallel = tilt <= MaxAngleDeviation, perpendicular = tilt >= 90.0 - MaxAngleDeviation;
            // The smaller offset decides because in a T-shaped pair only one centroid sits over
            // the other ring. With the second ring 5 A up the first one's normal and turned by 90
            // degrees, the offsets are 0 and 5, and the pair passes.
            if ((!parallel && !perpendicular) || std::min(Offset(a, b.centroid), Offset(b, a.centroid)) > MaxOffset)
                return true;
            out.push_back({a, b, nullptr, Point3d::Distance(a.centroid, b.centroid)});
            return true;
        });
    }
}

void PiCationMonitor::GetContacts(std::vector<PiContact>& out) const
{
    out.clear();
    Scene scene;
    BuildScene(scene);
    std::vector<Point3d> centroids;
    for (const AromaticRing& ring : scene.rings) centroids.push_back(ring.centroid);
    const Geometry::CellList cells(centroids, MaxDistance);
    // Goes through all atoms of the tree, not just the items, since a cation outside the set still
    // counts when the ring is inside it.
    for (size_t k = 0; k < scene.atoms.size(); ++k) {
        Atom* atom = scene.atoms[k];
        if (!IsCation(atom) || !IsFinite(atom->GetXYZ())) continue;
        cells.ForEachWithin(atom->GetXYZ(), MaxDistance, [&](size_t r) {
            if ((!scene.inSet[k] && !scene.ringInSet[r]) || scene.molecule[k] == scene.ringMolecule[r]) return true;
            const AromaticRing& ring = scene.rings[r];
            // Nitrogens are tested one by one, so a single arginine can give several contacts with
            // the same ring.
            if (Offset(ring, atom->GetXYZ()) <= MaxOffset)
                out.push_back({ring, AromaticRing(), atom, Point3d::Distance(ring.centroid, atom->GetXYZ())});
            return true;
        });
    }
}

void PiSigmaMonitor::GetContacts(std::vector<PiContact>& out) const
{
    out.clear();
    Scene scene;
    BuildScene(scene);
    std::vector<Point3d> centroids;
    for (const AromaticRing& ring : scene.rings) centroids.push_back(ring.centroid);
    const Geometry::CellList cells(centroids, MaxCarbonDistance);
    // Used as a set of ring atoms for the exclusion below; the mapped value has no meaning.
    std::unordered_map<const Atom*, size_t> ringAtoms;
    for (const AromaticRing& ring : scene.rings)
        for (const Atom* atom : ring.atoms) ringAtoms.emplace(atom, 0);
    for (size_t k = 0; k < scene.atoms.size(); ++k) {
        Atom* carbon = scene.atoms[k];
        if (carbon->GetAtomicNumber() != 6 || ringAtoms.count(carbon) || !IsFinite(carbon->GetXYZ())) continue;
        // Hydrogens without finite coordinates are left out, so a carbon that has no others is
        // treated like one without hydrogens.
        std::vector<Atom*> hydrogens;
        for (const Bond* bond : carbon->GetBonds())
            if (auto* h = ModelCast<Atom>(bond->GetOther(carbon)); h && h->IsHydrogen() && IsFinite(h->GetXYZ()))
                hydrogens.push_back(h);
        // A hydrogen within reach lies at most a C-H bond further from the centroid than its carbon.
        const double reach = hydrogens.empty() ? MaxCarbonDistance : MaxHydrogenDistance + 1.2;
        // The search is centred on the carbon, with a radius of 3.0 + 1.2 = 4.2 when it has
        // hydrogens and 4.0 otherwise. The wider net only gathers candidates; the hydrogen's own
        // distance is checked inside.
        cells.ForEachWithin(carbon->GetXYZ(), reach, [&](size_t r) {
            if ((!scene.inSet[k] && !scene.ringInSet[r]) || scene.molecule[k] == scene.ringMolecule[r]) return true;
            const AromaticRing& ring = scene.rings[r];
            // With no hydrogen there is no C-H direction, so the angle test is skipped and the
            // carbon itself is reported as the partner.
            if (hydrogens.empty()) {
                if (Offset(ring, carbon->GetXYZ()) <= MaxOffset)
                    out.push_back({ring, AromaticRing(), carbon, Point3d::Distance(ring.centroid, carbon->GetXYZ())});
                return true;
            }
            // Hydrogens are judged separately, so a methyl group may report up to three contacts
            // with one ring, each with its own distance.
            for (Atom* h : hydrogens) {
                const double d = Point3d::Distance(ring.centroid, h->GetXYZ());
                if (d > MaxHydrogenDistance || Offset(ring, h->GetXYZ()) > MaxOffset) continue;
                // The angle is taken at the hydrogen, between the directions to its carbon and to
                // the centroid: 180 means the C-H bond points straight at the centroid, and
                // smaller values mean a more sideways approach.
                if (AngleDegrees(carbon->GetXYZ() - h->GetXYZ(), ring.centroid - h->GetXYZ()) < MinAngle) continue;
                out.push_back({ring, AromaticRing(), h, d});
            }
            return true;
        });
    }
}

} // namespace Veltrane
