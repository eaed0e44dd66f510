#pragma once
// Geometry clean-up by force-field minimisation (RDKit's MMFF94; UFF where MMFF has no
// parameters for the structure).
//
// The atoms to clean are those of the objects given (atoms, or every atom below a molecule or
// other node); atoms bonded to them but not given take part and stay in place, as do the atoms
// of the fixed collection. Hydrogens the atoms lack are added for the minimisation and dropped
// afterwards. The minimisation runs in rounds of at most 25 iterations; between rounds the
// feedback is asked whether to stop, and an interrupted clean-up keeps the geometry of the
// rounds done. Movable atoms that start exactly on a line with two neighbours (0 degrees, or 180
// for atoms that are not sp) are first moved 0.05 A off it, where the minimiser has no gradient
// to follow. Each molecule of the cleaned atoms gets the real property "Clean Energy" (kcal/mol,
// the energy of the cleaned system) and loses "Clean Error"; a clean-up that cannot run leaves
// every coordinate as it was and sets "Clean Error" to its code instead:
//   1  RDKit cannot perceive the structure (sanitisation fails)
//   2  neither MMFF nor UFF has parameters for an atom
//   3  the minimisation gave no finite geometry
//   4  atoms lie on top of one another (closer than 0.5 A)
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/model/core/Collections.h"
#include "platform/utils/Feedback.h"

namespace Veltrane {

class Object;

// Progress of a clean-up: the iterations announced, the iterations done and the energy after
// the last round; interruption as the base class keeps it.
class Clean3dFeedback : public Feedback {
public:
    Clean3dFeedback() = default;
    void Start(int iterations) override;
    void Finished() override;
    // Called by the clean-up after each round.
    virtual void Progress(int iterationsDone, double energy);

    int GetIterations() const { return iterations_; }
    int GetIterationsDone() const { return done_; }
    double GetEnergy() const { return energy_; }
    bool IsFinished() const { return finished_; }

private:
    int iterations_ = 0;
    int done_ = 0;
    double energy_ = 0.0;
    bool finished_ = false;
};

class Clean3d {
public:
    enum Error { NoError = 0, ErrorPerception = 1, ErrorParameters = 2, ErrorGeometry = 3, ErrorOverlap = 4 };
    static constexpr const char* kEnergyProperty = "Clean Energy";
    static constexpr const char* kErrorProperty = "Clean Error";

    Clean3d() = default;
    virtual ~Clean3d();

    void SetApplyTo(Object* object);
    void SetApplyTo(const OrdCollection& toClean, const OrdCollection* fixed);
    // Whether hydrogens the model hides (deactivated ones) are cleaned too; on by default.
    // Hidden hydrogens otherwise stay in place.
    void SetUseAllHydrogens(bool on) { useAllHydrogens_ = on; }
    void SetDoNonbondEnergy(bool on) { nonbond_ = on; }
    void SetDoTorsionEnergy(bool on) { torsion_ = on; }
    virtual void SetNumberOfIterations(int iterations) { iterations_ = iterations; }
    int GetNumberOfIterations() const { return iterations_; }

    // One minimisation of at most the set number of iterations. True when it ran (also when
    // interrupted); false with an error code and message otherwise.
    virtual bool Clean(Feedback* feedback);

    // The energy after the last run (kcal/mol), its error code and a message for it.
    double GetEnergy() const { return energy_; }
    double GetStartEnergy() const { return startEnergy_; }
    int GetError() const { return error_; }
    const CString& GetErrorMessage() const { return message_; }
    // Whether the last run used MMFF94 (else UFF), and how many iterations it made.
    bool UsedMMFF() const { return usedMMFF_; }
    int GetIterationsDone() const { return iterationsDone_; }

private:
    OrdCollection toClean_, fixed_;
    int iterations_ = 1000;
    bool useAllHydrogens_ = true;
    bool nonbond_ = true;
    bool torsion_ = true;
    double energy_ = 0.0, startEnergy_ = 0.0;
    int error_ = NoError;
    int iterationsDone_ = 0;
    bool usedMMFF_ = false;
    CString message_;
};

// The clean-up of atoms and molecules the commands use.
class CleanAtoms : public Clean3d {
public:
    CleanAtoms() = default;
};

} // namespace Veltrane
