#pragma once
// Stored conformations: one set of coordinates for every atom of a molecule (a Conformation,
// for instance one frame of a trajectory) or for the atoms of a conformer model (a Conformer,
// Conformer.h). Both are ConformationBase nodes; the object whose atoms they move is their
// reference.
//
// A Conformation lies under its molecule and keeps its coordinates packed as single-precision
// x, y, z triples in the order of the molecule's atoms in the tree (12 bytes per atom), which is
// the precision trajectories are written in. Making it active writes them to the atoms, widened
// to double, and marks it as the molecule's active conformation.
#include <cstddef>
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
    // A conformation under `molecule` holding the packed triples `xyz` as they are (a trailing
    // partial triple is dropped); readers that build all coordinates first use it.
    Conformation(Molecule* molecule, std::vector<float>&& xyz);

    Object* GetReference() const override;
    int GetNumPositions() const override { return int(xyz_.size() / 3); }
    Geometry::Point3d GetPosition(int index) const override;
    void SetPosition(int index, const Geometry::Point3d& p) override;
    void MakeActive() override;
    bool IsActive() const override { return active_; }

    // The packed x, y, z triples. SetPackedPositions takes them over when their length is three
    // times the number of positions (false, nothing changes, otherwise).
    const std::vector<float>& GetPackedPositions() const { return xyz_; }
    bool SetPackedPositions(std::vector<float>&& xyz);
    // Bytes held by the coordinates.
    size_t GetCoordinateBytes() const { return xyz_.capacity() * sizeof(float); }

private:
    OIV reference_;
    std::vector<float> xyz_;
    bool active_ = false;
};

} // namespace Veltrane
