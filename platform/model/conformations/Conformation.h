#pragma once
// Stored conformations: one set of coordinates for every atom of a molecule (a Conformation,
// for instance one frame of a trajectory) or for the atoms of a conformer model (a Conformer,
// Conformer.h). Both are ConformationBase nodes; the object whose atoms they move is their
// reference.
//
// A Conformation lies under its molecule and keeps its coordinates in single precision as three
// blocks, all x, then all y, then all z, in the order of the molecule's atoms in the tree (12
// bytes per atom): the precision and the layout trajectories are written in. Making it active writes them to the atoms, widened
// to double, and marks it as the molecule's active conformation.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Molecule;

class ConformationBase : public TreeNode {
    VELTRANE_MODEL_CLASS(ConformationBase)
public:
    explicit ConformationBase(TreeNode* parent = nullptr) : TreeNode(parent) {}

    // The object whose atoms the conformation positions; null when it is gone.
    virtual Object* GetReference() const = 0;
    // The number of positions held, and the position of atom `index` (0-based; the origin
    // outside the range).
    virtual int GetNumPositions() const = 0;
    virtual Geometry::Point3d GetPosition(int index) const = 0;
    // Sets the position of atom `index`; ignored outside the range.
    virtual void SetPosition(int index, const Geometry::Point3d& p) = 0;
    // Writes the positions to the reference's atoms and makes this the active conformation.
    virtual void MakeActive() = 0;
    virtual bool IsActive() const = 0;
    // The conformations of the same reference in tree order, this one among them, added to `out`.
    virtual void GetConformationList(OrdCollection& out) const;
    // Moves the reference's atoms to this conformation (MakeActive); returns the reference.
    Object* RealizeConformation();
    // Nothing to update in the stand-in: the reference is held by id and resolves afresh.
    void UpdateRootReference() {}
};

class Conformation : public ConformationBase {
    VELTRANE_MODEL_CLASS(Conformation)
public:
    // A conformation under `molecule` sized for its atoms, holding their present coordinates
    // when `copyCoordinates` is set and the origin otherwise.
    Conformation(Molecule* molecule, bool copyCoordinates);
    // A conformation under `molecule` holding `blocks`: 3 x `count` floats, the x block, then
    // the y and the z block. Readers that build all coordinates first use it; the blocks of
    // several conformations may share one allocation (freed with the last of them).
    Conformation(Molecule* molecule, std::shared_ptr<float> blocks, size_t count);

    Object* GetReference() const override;
    int GetNumPositions() const override { return int(count_); }
    Geometry::Point3d GetPosition(int index) const override;
    void SetPosition(int index, const Geometry::Point3d& p) override;
    void MakeActive() override;
    bool IsActive() const override { return active_; }

    // The three coordinate blocks, GetNumPositions() values each.
    const float* GetX() const { return xyz_.get(); }
    const float* GetY() const { return xyz_.get() + count_; }
    const float* GetZ() const { return xyz_.get() + 2 * count_; }
    // Bytes held by the coordinates.
    size_t GetCoordinateBytes() const { return 3 * count_ * sizeof(float); }
    // For readers of stored documents: takes `blocks` (3 x `count` floats, as above) and whether
    // this is the active conformation, without moving any atom.
    void Restore(std::shared_ptr<float> blocks, size_t count, bool active);

private:
    OIV reference_;
    std::shared_ptr<float> xyz_;
    size_t count_ = 0;
    bool active_ = false;
};

} // namespace Veltrane
