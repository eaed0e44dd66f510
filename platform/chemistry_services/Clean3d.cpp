// Force-field clean-up through RDKit (see Clean3d.h).
#include "platform/chemistry_services/Clean3d.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_set>

#include <ForceField/ForceField.h>
#include <GraphMol/Conformer.h>
#include <GraphMol/ForceFieldHelpers/MMFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/MMFF/Builder.h>
#include <GraphMol/ForceFieldHelpers/UFF/AtomTyper.h>
#include <GraphMol/ForceFieldHelpers/UFF/Builder.h>
#include <GraphMol/MolOps.h>
#include <RDGeneral/RDLog.h>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/StructureEditing.h"

namespace Veltrane {

namespace {

// Relaxes a set of model atoms with an RDKit force field and writes the new positions back. The
// atoms to clean are gathered together with their bonded neighbours, which are held in place, then
// copied into an RDKit molecule that is sanitised, nudged off degenerate lines and given
// hydrogens. Minimisation runs in short rounds on that copy, reporting progress and polling for
// interruption. The model's coordinates are touched only after every result has proved finite, so
// a failure leaves them as they were and records an error code on the molecules instead.
constexpr int kRound = 50;                 // iterations between interruption polls
constexpr double kOverlap = 0.5;           // atoms closer than this cannot be cleaned
constexpr size_t kAllPairsLimit = 2000;    // above this, non-bonded terms are cut off nearer

// Appends the object itself if it is an atom, otherwise the atoms below it. Because `seen` is
// shared between calls, an atom reached through two overlapping objects is listed once, at its
// first position.
void AddAtomsOf(Object* object, std::vector<Atom*>& out, std::unordered_set<const Atom*>& seen)
{
    if (!object) return;
    if (object->IsA(ClassTypes::Atom)) {
        auto* atom = static_cast<Atom*>(object);
        if (seen.insert(atom).second) out.push_back(atom);
        return;
    }
    DescendentIterator it(object, ClassTypes::Atom);
    while (Object* o = it.GetNext())
        if (seen.insert(static_cast<Atom*>(o)).second) out.push_back(static_cast<Atom*>(o));
}

bool AtomsOverlap(const std::vector<Atom*>& atoms)
{
    std::vector<Geometry::Point3d> points(atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) points[i] = atoms[i]->GetXYZ();
    const Geometry::CellList cells(points, 1.0);
    bool overlap = false;
    for (size_t i = 0; i < points.size() && !overlap; ++i)
        cells.ForEachWithin(points[i], kOverlap, [&](size_t j) {
            // The search also finds the query point itself, so only a different index counts as an
            // overlap.
            overlap = j != i;
            return !overlap;
        });
    return overlap;
}

// Moves each movable atom that sits exactly on a line with two of its neighbours (an angle of 0
// or, unless the atom is sp, 180 degrees) a little off that line. On such a line the angle term
// has no gradient to leave it by, and the minimiser's line search would find no downhill
// direction there (RDKit then throws out of the minimisation and loses its work arrays).
void LeaveDegenerateLines(RDKit::RWMol& mol, const std::vector<bool>& movable)
{
    // For small angles 1 - |cos| is about half the squared angle, so 1e-6 corresponds to roughly
    // 0.0014 radians, or 0.08 degrees.
    constexpr double kLine = 1e-6;     // 1 - |cos| below this: on a line
    constexpr double kNudge = 0.05;    // angstrom
    RDKit::Conformer& conformer = mol.getConformer();
    for (unsigned i = 0; i < movable.size(); ++i) {
        if (!movable[i]) continue;
        const RDKit::Atom* atom = mol.getAtomWithIdx(i);
        // Positions are read from the conformer as it stands, so an atom handled later sees the
        // nudges already given to its neighbours.
        const RDGeom::Point3D centre = conformer.getAtomPos(i);
        std::vector<RDGeom::Point3D> directions;
        for (auto [it, end] = mol.getAtomNeighbors(atom); it != end; ++it) {
            RDGeom::Point3D d = conformer.getAtomPos(unsigned(*it)) - centre;
            // A neighbour at the same position has no direction, and normalising it would divide
            // by zero.
            if (d.length() > 0.0) directions.push_back(d / d.length());
        }
        bool onLine = false;
        RDGeom::Point3D axis;
        for (size_t j = 0; j < directions.size() && !onLine; ++j)
            for (size_t k = j + 1; k < directions.size() && !onLine; ++k) {
                const double c = directions[j].dotProduct(directions[k]);
                // Two neighbours on the same side (cosine near 1) are degenerate for any atom,
                // while opposite ones are the proper shape of an sp atom. The hybridization must
                // already be set, so sanitisation has to run first.
                onLine = c > 1.0 - kLine || (c < -1.0 + kLine && atom->getHybridization() != RDKit::Atom::SP);
                axis = directions[j];
            }
        if (!onLine) continue;
        // Any direction across the line: the axis crossed with the coordinate axis it leans on least.
        const RDGeom::Point3D least = std::fabs(axis.x) <= std::fabs(axis.y) && std::fabs(axis.x) <= std::fabs(axis.z)
                                          ? RDGeom::Point3D(1, 0, 0)
                                          : std::fabs(axis.y) <= std::fabs(axis.z) ? RDGeom::Point3D(0, 1, 0)
                                                                                   : RDGeom::Point3D(0, 0, 1);
        // The coordinate axis with the smallest component can never be parallel to `axis`, so the
        // cross product has a usable length. For axis (1, 0, 0) the choice is (0, 1, 0), the
        // product is (0, 0, 1), and the atom moves 0.05 along z.
        RDGeom::Point3D across = axis.crossProduct(least);
        across /= across.length();
        conformer.setAtomPos(i, centre + across * kNudge);
    }
}

} // namespace

// ---------------------------------------------------------------- feedback

void Clean3dFeedback::Start(int iterations)
{
    Feedback::Start(iterations);
    iterations_ = iterations;
    done_ = 0;
    finished_ = false;
}

void Clean3dFeedback::Finished()
{
    Feedback::Finished();
    finished_ = true;
}

void Clean3dFeedback::Progress(int iterationsDone, double energy)
{
    // Takes the iterations of the latest round, not a running total: rounds of 50, 50 and 20 add
    // up to 120.
    done_ += iterationsDone;
    energy_ = energy;
}

// ---------------------------------------------------------------- clean-up

Clean3d::~Clean3d() = default;

void Clean3d::SetApplyTo(Object* object)
{
    // A null object leaves both sets empty, and Clean then returns false without setting an error.
    toClean_.RemoveAll();
    fixed_.RemoveAll();
    if (object) toClean_.Add(object);
}

void Clean3d::SetApplyTo(const OrdCollection& toClean, const OrdCollection* fixed)
{
    toClean_ = toClean;
    fixed_.RemoveAll();
    if (fixed) fixed_ = *fixed;
}

bool Clean3d::Clean(Feedback* feedback)
{
    error_ = NoError;
    message_.Empty();
    iterationsDone_ = 0;
    usedMMFF_ = false;

    // The atoms: those to clean, then the fixed ones and the neighbours that hold them.
    std::vector<Atom*> atoms;
    std::unordered_set<const Atom*> seen, fixed;
    for (Object* o : toClean_) AddAtomsOf(o, atoms, seen);
    if (atoms.empty()) return false;
    // The first `cleaned` entries are the atoms to clean; neighbours are appended behind them.
    // Later loops use this boundary, and the loop below indexes rather than iterates because the
    // vector grows meanwhile.
    const size_t cleaned = atoms.size();
    std::vector<Atom*> fixedAtoms;
    std::unordered_set<const Atom*> fixedSeen;
    for (Object* o : fixed_) AddAtomsOf(o, fixedAtoms, fixedSeen);
    for (const Atom* a : fixedAtoms) fixed.insert(a);
    for (size_t i = 0; i < cleaned; ++i) {
        if (!useAllHydrogens_ && atoms[i]->IsHydrogen() && !atoms[i]->IsActive()) fixed.insert(atoms[i]);
        for (Bond* bond : atoms[i]->GetBonds()) {
            Bondable* other = bond->GetOther(atoms[i]);
            // A bonded atom outside the set joins the calculation as a fixed anchor, so the
            // cleaned part stays fitted to its surroundings.
            if (other && other->IsA(ClassTypes::Atom) && seen.insert(static_cast<Atom*>(other)).second) {
                atoms.push_back(static_cast<Atom*>(other));
                fixed.insert(static_cast<Atom*>(other));
            }
        }
    }

    // Records the failure, marks each molecule of the cleaned atoms once, and returns false so
    // that callers can return its result directly.
    auto fail = [&](int code, const char* text) {
        error_ = code;
        message_ = text;
        std::unordered_set<Molecule*> molecules;
        for (size_t i = 0; i < cleaned; ++i)
            if (Molecule* m = FindMolecule(atoms[i]); m && molecules.insert(m).second) m->SetProperty(kErrorProperty, long(code));
        return false;
    };
    // Must precede the overlap test: comparisons with NaN are false, so a bad position could pass
    // unnoticed there.
    for (const Atom* a : atoms)
        if (!std::isfinite(a->GetXYZ().x) || !std::isfinite(a->GetXYZ().y) || !std::isfinite(a->GetXYZ().z))
            return fail(ErrorGeometry, "Clean-up: an atom has no finite position");
    if (AtomsOverlap(atoms)) return fail(ErrorOverlap, "Clean-up: atoms lie on top of one another");

    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromAtoms(atoms);
    RDKit::RWMol& mol = conversion.GetMolecule();
    conversion.AddConformer();
    // Taken before hydrogens are added. RDKit appends those at the end, so indices below this
    // count map back to model atoms.
    const unsigned modelAtoms = mol.getNumAtoms();

    RDLog::LogStateSetter quiet;
    try {
        RDKit::MolOps::sanitizeMol(mol);
        std::vector<bool> movable(modelAtoms);
        for (unsigned i = 0; i < modelAtoms; ++i) movable[i] = !fixed.count(conversion.GetAtom(i));
        LeaveDegenerateLines(mol, movable);
        // Comes after the nudge so that the new hydrogens are placed from the adjusted positions.
        RDKit::MolOps::addHs(mol, false, true);
    } catch (const std::exception&) {
        return fail(ErrorPerception, "Clean-up: the structure cannot be perceived");
    }

    // The limit counts only atoms to clean: 2000 still give 100.0, 2001 give 3.0.
    const double threshold = cleaned > kAllPairsLimit ? 3.0 : 100.0;
    std::unique_ptr<ForceFields::ForceField> field;
    // MMFF is preferred; UFF takes over when MMFF cannot type every atom.
    try {
        RDKit::MMFF::MMFFMolProperties properties(mol);
        if (properties.isValid()) {
            properties.setMMFFVdWTerm(nonbond_);
            properties.setMMFFEleTerm(nonbond_);
            properties.setMMFFTorsionTerm(torsion_);
            field.reset(RDKit::MMFF::constructForceField(mol, &properties, threshold, -1, false));
            usedMMFF_ = true;
        } else {
            auto [params, complete] = RDKit::UFF::getAtomTypes(mol);
            if (!complete) return fail(ErrorParameters, "Clean-up: no force-field parameters for the structure");
            // Non-bonded terms are turned off here through a tiny threshold, which practically no
            // contact falls within.
            field.reset(RDKit::UFF::constructForceField(mol, params, nonbond_ ? threshold : 1e-6, -1, false));
        }
    } catch (const std::exception&) {
        return fail(ErrorParameters, "Clean-up: no force-field parameters for the structure");
    }
    if (!field) return fail(ErrorParameters, "Clean-up: no force-field parameters for the structure");

    field->initialize();
    for (unsigned i = 0; i < mol.getNumAtoms(); ++i) {
        const bool added = i >= modelAtoms;
        unsigned owner = i;
        // An added hydrogen has exactly one neighbour, its parent, and is held whenever the parent
        // is. With 10 model atoms, hydrogen 12 on fixed atom 4 is fixed too.
        if (added) owner = unsigned(*mol.getAtomNeighbors(mol.getAtomWithIdx(i)).first);
        if (owner < modelAtoms && fixed.count(conversion.GetAtom(owner))) field->fixedPoints().push_back(int(i));
    }
    // Measured on the working copy, so it includes the nudges and the added hydrogens.
    startEnergy_ = field->calcEnergy();
    // Null for a plain Feedback or none at all; interruption is still polled on any feedback
    // given.
    Clean3dFeedback* progress = dynamic_cast<Clean3dFeedback*>(feedback);
    try {
        // With 120 iterations the rounds are 50, 50 and 20. Status 0 means converged. An
        // interruption also just ends the loop, so the geometry reached so far is kept and written
        // back.
        for (int remaining = std::max(0, iterations_); remaining > 0;) {
            const int round = std::min(kRound, remaining);
            const int status = field->minimize(unsigned(round), 1e-4, 1e-6);
            remaining -= round;
            iterationsDone_ += round;
            if (progress) progress->Progress(round, field->calcEnergy());
            if (status == 0) break;
            if (feedback && feedback->CheckInterrupted()) break;
        }
    } catch (const std::exception&) {
        // The minimiser found no way downhill: nothing is moved.
        return fail(ErrorGeometry, "Clean-up: the minimisation gave no finite geometry");
    }
    const double energy = field->calcEnergy();

    const RDKit::Conformer& result = mol.getConformer();
    // Every position is checked before the first is written, so the model is never left half
    // updated.
    for (unsigned i = 0; i < modelAtoms; ++i) {
        const RDGeom::Point3D& p = result.getAtomPos(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(energy))
            return fail(ErrorGeometry, "Clean-up: the minimisation gave no finite geometry");
    }
    for (unsigned i = 0; i < modelAtoms; ++i) {
        Atom* atom = conversion.GetAtom(i);
        if (fixed.count(atom)) continue;
        const RDGeom::Point3D& p = result.getAtomPos(i);
        atom->SetXYZ(Geometry::Point3d(p.x, p.y, p.z));
    }
    energy_ = energy;
    std::unordered_set<Molecule*> molecules;
    for (size_t i = 0; i < cleaned; ++i)
        if (Molecule* m = FindMolecule(atoms[i]); m && molecules.insert(m).second) {
            m->SetProperty(kEnergyProperty, energy);
            // Clears the mark an earlier failed run may have left.
            m->RemoveProperty(kErrorProperty);
        }
    return true;
}

} // namespace Veltrane
