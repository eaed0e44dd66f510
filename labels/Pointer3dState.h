#pragma once
#include <cstdint>

#include "platform/model/core/OIV.h"

namespace Veltrane {
class Annotation3d;
class ChemDoc;
class PointCursor;
class Residue;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// What a pointer command keeps between runs: the first and last label and residue found
// (each kept while its object exists), and the update hint of the go-to sequences, which only
// grows.
class Pointer3dState {
public:
    Pointer3dState() = default;
    Pointer3dState(const Pointer3dState& other) = default;
    Pointer3dState& operator=(const Pointer3dState& other) = default;
    ~Pointer3dState() = default;

    void AddUpdateHint(int32_t bits) { updateHint_ |= bits; }
    int32_t GetUpdateHint() const { return updateHint_; }

    // The cached first or last item; searched again (and cached) only when the cached object
    // no longer exists. Null when there is none.
    Veltrane::Annotation3d* GetFirstLabel(const Veltrane::TreeRoot* root);
    Veltrane::Residue* GetFirstResidue(const Veltrane::TreeRoot* root);
    Veltrane::Annotation3d* GetLastLabel(const Veltrane::TreeRoot* root);
    Veltrane::Residue* GetLastResidue(const Veltrane::TreeRoot* root);

    // Targets of next and previous. When the id property of the current item disagrees with
    // it, next returns the current item itself; otherwise the neighbour, wrapping around. Null
    // when the pointer has no current item.
    Veltrane::Annotation3d* GetLabelAfterCurrent(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);
    Veltrane::Residue* GetResidueAfterCurrent(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);
    Veltrane::Annotation3d* GetLabelBeforeCurrent(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);
    Veltrane::Residue* GetResidueBeforeCurrent(const Veltrane::TreeRoot* root, const Veltrane::PointCursor* pointer);

    // Makes the item current, puts the pointer on it, centres the view on it and selects it
    // (when it is not selected yet). False when a step failed; the steps before it stay done.
    bool GotoLabel(Veltrane::ChemDoc* doc, Veltrane::PointCursor* pointer, Veltrane::Annotation3d* label);
    bool GotoResidue(Veltrane::ChemDoc* doc, Veltrane::PointCursor* pointer, Veltrane::Residue* residue);

    // Makes the first residue (in tree order) current; null when there is no residue.
    Veltrane::Residue* SetFirstResidueCurrent(const Veltrane::TreeRoot* root, Veltrane::PointCursor* pointer);

private:
    Veltrane::OIV firstLabel_;
    Veltrane::OIV firstResidue_;
    Veltrane::OIV lastLabel_;
    Veltrane::OIV lastResidue_;
    int32_t updateHint_ = 0;
};

} // namespace Veltrane_Commands
