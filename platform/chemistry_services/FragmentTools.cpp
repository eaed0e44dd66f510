// Fragment moves, inversion at a stereocentre and CIP descriptors from 3D geometry.
#include "platform/chemistry_services/FragmentTools.h"

#include <cmath>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include <GraphMol/Conformer.h>
#include <GraphMol/MolOps.h>
#include <RDGeneral/RDLog.h>

#include "platform/chemistry_services/Clean3d.h"
#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

using Geometry::Point3d;

namespace {

// The atoms reached from `start` through bonds without passing `centre`, grown one atom per
// call of Step, so that several branches can be grown in turn and the smallest found first.
class Branch {
public:
    // Branches of one inversion share the walk number and differ in the tag; an atom the walk has
    // not reached reads a negative index.
    Branch(const Atom* centre, Bondable* start, uint32_t walk, int tag) : centre_(centre), walk_(walk), tag_(tag)
    {
        // Claimed at construction because the branches are all made before the first Step: in a
        // three-membered ring the neighbouring start must already count as taken.
        start->SetWalkIndex(walk_, tag_);
        queue_.push_back(start);
    }
    // False once the branch is complete; `blocked` when it reached another branch's atom.
    bool Step(bool& blocked)
    {
        if (head_ == queue_.size()) return false;
        Bondable* b = queue_[head_++];
        for (Bond* bond : b->GetBonds()) {
            Bondable* next = bond->GetOther(b);
            if (!next || next == centre_) continue;
            const int tag = next->GetWalkIndex(walk_);
            if (tag == tag_) continue;
            // Another branch's tag means a ring through the centre. Tags are not taken back, so if
            // growth goes on, the other branch is blocked too when it handles its end of this
            // bond.
            if (tag >= 0) {
                blocked = true;
                return false;
            }
            next->SetWalkIndex(walk_, tag_);
            queue_.push_back(next);
        }
        // Tested after the atom is handled, so a branch of n atoms completes on its nth Step, and
        // a lone hydrogen on the first.
        return head_ < queue_.size();
    }
    const std::vector<Bondable*>& Atoms() const { return queue_; }

private:
    const Atom* centre_;
    uint32_t walk_;
    int tag_;
    std::vector<Bondable*> queue_;
    size_t head_ = 0;
};

// The atoms bonded to `start` directly or through others, `start` included.
std::vector<Atom*> FragmentOf(Atom* start)
{
    // The vector is both the result and the queue of a breadth-first walk; the loop goes by index
    // because push_back may move the elements.
    std::vector<Atom*> atoms{start};
    const uint32_t walk = Bondable::NewWalk();
    start->SetWalkIndex(walk, 0);
    for (size_t head = 0; head < atoms.size(); ++head)
        for (Bond* bond : atoms[head]->GetBonds()) {
            Bondable* next = bond->GetOther(atoms[head]);
            if (next && next->IsA(ClassTypes::Atom) && next->GetWalkIndex(walk) < 0) {
                next->SetWalkIndex(walk, 0);
                atoms.push_back(static_cast<Atom*>(next));
            }
        }
    return atoms;
}

int ChiralityFromCode(const std::string& code)
{
    if (code == "R") return Atom::ChiralityR;
    if (code == "S") return Atom::ChiralityS;
    if (code == "r") return Atom::ChiralityPseudoR;
    if (code == "s") return Atom::ChiralityPseudoS;
    return Atom::NotChiral;
}

} // namespace

void FragmentTools::TransformAtoms(const BaseCollection& atoms, const Geometry::Matrix4x4& matrix)
{
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (Object* o = atoms.GetAt(i); o && o->IsA(ClassTypes::Geometric3d)) static_cast<Geometric3d*>(o)->Transform(matrix);
}

// Nothing moves until every check has passed. With substituents H, OH and two CH3 groups
// (hydrogens present as atoms), H completes in pass 1 and OH in pass 2, so these two swap and the
// methyl groups stay put.
bool FragmentTools::InvertOneAtom(Atom* atom)
{
    if (!atom || atom->GetNumBonds() < 3) return false;
    const uint32_t walk = Bondable::NewWalk();
    atom->SetWalkIndex(walk, 1 << 20);
    std::vector<Branch> branches;
    for (Bond* bond : atom->GetBonds()) {
        Bondable* start = bond->GetOther(atom);
        if (!start || start->GetWalkIndex(walk) >= 0) return false;   // two bonds to one atom
        branches.emplace_back(atom, start, walk, int(branches.size()));
    }
    // Grow all branches in turn; the first two to finish without meeting another are the
    // smallest separable ones. A branch that meets another lies in a ring with it.
    std::vector<char> open(branches.size(), 1), ring(branches.size(), 0);
    std::vector<int> finished;
    while (finished.size() < 2) {
        bool any = false;
        for (size_t i = 0; i < branches.size() && finished.size() < 2; ++i) {
            if (!open[i]) continue;
            bool blocked = false;
            if (branches[i].Step(blocked)) {
                any = true;
                continue;
            }
            open[i] = 0;
            if (blocked) ring[i] = 1;
            else finished.push_back(int(i));
        }
        // A pass in which no branch grew has closed each one that was still open, so with fewer
        // than two finished the loop must end here or it would spin forever.
        if (!any && finished.size() < 2) {
            for (size_t i = 0; i < branches.size(); ++i) any |= bool(open[i]);
            if (!any) break;
        }
    }
    if (finished.size() < 2) return false;
    const Branch& first = branches[size_t(finished[0])];
    const Branch& second = branches[size_t(finished[1])];
    const Point3d centre = atom->GetXYZ();
    Point3d u1 = first.Atoms().front()->GetXYZ() - centre;
    Point3d u2 = second.Atoms().front()->GetXYZ() - centre;
    if (!(u1.Length() > 1e-6) || !(u2.Length() > 1e-6)) return false;
    // Only unit vectors sum to the bisector; with bond lengths of 1.0 and 1.5 the plain sum would
    // lean towards the longer bond, and the half turn would miss the other bond's direction.
    u1.Normalize();
    u2.Normalize();
    Point3d axis = u1 + u2;
    if (!(axis.Length() > 1e-6)) return false;   // opposite bonds: the swap has no axis
    // For bonds along x and y the axis is (1,1,0) and the half turn takes (x,y,z) to (y,x,-z)
    // relative to the centre: the directions trade places while each substituent keeps its own
    // bond length.
    const Geometry::Matrix4x4 halfTurn(axis, centre, 180.0);
    for (const Branch* b : {&first, &second})
        for (Bondable* moved : b->Atoms()) moved->Transform(halfTurn);
    return true;
}

bool FragmentTools::CleanAroundAtom(Atom* atom)
{
    if (!atom) return false;
    OrdCollection toClean, fixed;
    std::unordered_set<const Bondable*> near{atom};
    toClean.Add(atom);
    std::vector<Bondable*> shell{atom};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<Bondable*> next;
        for (Bondable* b : shell)
            for (Bond* bond : b->GetBonds())
                if (Bondable* other = bond->GetOther(b); other && near.insert(other).second) {
                    toClean.Add(other);
                    next.push_back(other);
                }
        shell = std::move(next);
    }
    // The rest of the fragment goes into both collections: given, so that more than the directly
    // bonded atoms takes part in the force field, and fixed, so that it stays. Around the end of a
    // six-carbon chain, carbons 1 to 3 move and 4 to 6 hold still.
    for (Atom* a : FragmentOf(atom))
        if (!near.count(a)) {
            toClean.Add(a);
            fixed.Add(a);
        }
    CleanAtoms clean;
    clean.SetApplyTo(toClean, &fixed);
    clean.SetNumberOfIterations(200);
    return clean.Clean(nullptr);
}

// Unless `perceive` is set, a stored answer comes back without a look at the coordinates. A failed
// perception stores ChiralityUnknown, so the next call tries again. The whole fragment is
// converted because CIP priorities can depend on distant atoms, yet only this atom's descriptor is
// stored.
int Atom::GetChirality(bool perceive) const
{
    if (!perceive && chirality_ != ChiralityUnknown) return chirality_;
    Atom* self = const_cast<Atom*>(this);
    const std::vector<Atom*> fragment = FragmentOf(self);
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromAtoms(fragment);
    RDKit::RWMol& mol = conversion.GetMolecule();
    conversion.AddConformer();
    RDLog::LogStateSetter quiet;
    int result = ChiralityUnknown;
    try {
        RDKit::MolOps::sanitizeMol(mol);
        RDKit::MolOps::assignStereochemistryFrom3D(mol);
        std::string code;
        const RDKit::Atom* centre = mol.getAtomWithIdx(unsigned(conversion.GetAtomIndex(this)));
        // No CIP code after a successful run means the atom is not a stereocentre, which is kept
        // apart from the unknown that an exception leaves.
        result = centre->getPropIfPresent(RDKit::common_properties::_CIPCode, code) ? ChiralityFromCode(code) : NotChiral;
    } catch (const std::exception&) {
        result = ChiralityUnknown;
    }
    chirality_ = int8_t(result);
    return result;
}

// ---------------------------------------------------------------- fragment queries

bool FragmentTools::IsSingleFragment(const BaseCollection& atoms)
{
    const Bondable* first = nullptr;
    for (int i = 0; i < atoms.GetSize(); ++i) {
        const auto* b = ModelCast<Bondable>(atoms.GetAt(i));
        if (!b) continue;
        // Comparing with the first atom is enough, since lying in the same fragment is transitive.
        if (!first)
            first = b;
        else if (!first->IsInSameFragment(b))
            return false;
    }
    return first != nullptr;
}

bool FragmentTools::ExpandSingleFragment(const BaseCollection& atoms, BaseCollection& out)
{
    if (!IsSingleFragment(atoms)) return false;
    const Bondable* first = nullptr;
    for (int i = 0; i < atoms.GetSize() && !first; ++i) first = ModelCast<Bondable>(atoms.GetAt(i));
    SetCollection fragment, bonds;
    first->GetFragment(fragment, bonds, nullptr, nullptr, false);
    for (int i = 0; i < fragment.GetSize(); ++i) out.Add(fragment.GetAt(i));
    return true;
}

// Members that are not atoms are skipped, so a point's index matches its member's index only when
// the collection holds nothing else.
std::vector<Point3d> FragmentTools::GetCoordinates(const BaseCollection& atoms)
{
    std::vector<Point3d> points;
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (const auto* b = ModelCast<Bondable>(atoms.GetAt(i))) points.push_back(b->GetXYZ());
    return points;
}

// An unweighted mean: (0,0,0), (2,0,0) and (4,3,0) give (2,1,0). The empty case is split off to
// avoid dividing by zero.
Point3d FragmentTools::GetCenterOfCoordinates(const BaseCollection& atoms)
{
    const std::vector<Point3d> points = GetCoordinates(atoms);
    Point3d c;
    for (const Point3d& p : points) c += p;
    return points.empty() ? c : c * (1.0 / double(points.size()));
}

} // namespace Veltrane
