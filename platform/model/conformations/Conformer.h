#pragma once
// Conformers: alternative coordinates for part of a molecule. A ConformerModel lies under a
// molecule and names the molecule's atoms and bonds that have conformers; its children are the
// Conformer objects, each holding one set of coordinates for those atoms. The atoms and bonds of
// a conformer are the model's atoms and bonds themselves (the molecule's own objects), so
// selecting a conformer's objects selects those atoms and bonds; the active conformer (the
// first, unless another was made active) is the one they belong to.
#include <unordered_set>
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Atom;
class Bond;
class Conformer;
class Molecule;

class ConformerModel : public TreeNode {
    VELTRANE_MODEL_CLASS(ConformerModel)
public:
    // The atoms and bonds among the members that lie in `parent` (others are skipped).
    ConformerModel(Molecule* parent, const BaseCollection& atoms, const BaseCollection& bonds);

    static ConformerModel* GetConformerModel(const Conformer* conformer);
    // A new conformer holding the atoms' present coordinates, last among the conformers.
    Conformer* CreateNewConformer();
    // A new conformer holding the coordinates of `conformer` (one of this model's), last among
    // the conformers; null for a conformer of another model.
    Conformer* CreateConformerCopy(const Conformer* conformer);
    // Moves the model's atoms to the conformer's coordinates and makes it the active one.
    void ApplyConformerToReference(Conformer* conformer);
    // Brings the model up to date with a fragment whose chemistry changed: atoms and bonds of
    // the sets that lie in the model's molecule and are not yet in the model join it, each
    // conformer holding their present coordinates; members that are gone leave it. True when
    // the model changed.
    bool UpdateChemistry(Conformer* conformer, const BaseCollection& atoms, const BaseCollection& bonds);
    int GetNumConformers() const;
    Conformer* GetConformer(int index) const;
    Conformer* GetActiveConformer() const;
    void SetActiveConformer(const Conformer* conformer);

    bool ContainsAtom(const Object* atom) const;
    bool ContainsBond(const Object* bond) const;
    // The live atoms and bonds, in the order given.
    void GetAtoms(BaseCollection& out) const;
    void GetBonds(BaseCollection& out) const;
    int GetNumAtoms() const { return atoms_.GetSize(); }
    // Sets the atoms and bonds (those in the model's molecule) without touching the conformers'
    // coordinates, and the active conformer (null: the first); the stored form.
    void Restore(const BaseCollection& atoms, const BaseCollection& bonds, const Conformer* active);

    // The model of the molecule that holds the object, or null.
    static ConformerModel* FindModelOfAtom(const Object* atom);
    static ConformerModel* FindModelOfBond(const Object* bond);

private:
    friend class Conformer;
    void Add(const Object* atomOrBond);
    OIV::Array atoms_, bonds_;
    std::unordered_set<uint32_t> atomNumbers_, bondNumbers_;
    uint32_t active_ = 0;   // object number of the active conformer; 0: the first
};

class Conformer : public ConformationBase {
    VELTRANE_MODEL_CLASS(Conformer)
public:
    // Made by ConformerModel::CreateNewConformer.
    explicit Conformer(ConformerModel* parent);

    // The model; its atoms are the ones a conformer positions.
    Object* GetReference() const override;
    int GetNumPositions() const override { return int(positions_.size()); }
    Geometry::Point3d GetPosition(int index) const override;
    bool IsActive() const override;

    ConformerModel* GetConformerModel() const;
    // The atoms and bonds of the conformer (those of its model), added to `out`.
    void GetConformerAtomSet(BaseCollection& out) const;
    void GetConformerBondSet(BaseCollection& out) const;
    // The coordinates of the model's atom i in this conformer.
    const std::vector<Geometry::Point3d>& GetPositions() const { return positions_; }
    void SetPosition(int index, const Geometry::Point3d& p) override;
    // The coordinates of the model's atoms that still exist, in the model's order, and the whole
    // list set at once (the stored form).
    std::vector<Geometry::Point3d> GetLivePositions() const;
    void SetPositions(std::vector<Geometry::Point3d> positions) { positions_ = std::move(positions); }
    // Writes the conformer's coordinates to the atoms and makes it the active one.
    void MakeActive() override;

    // The active conformer of the atom's (bond's) model, or null when it has none.
    static Conformer* FindAtomConformer(const Object* atom);
    static Conformer* FindBondConformer(const Object* bond);

private:
    friend class ConformerModel;
    std::vector<Geometry::Point3d> positions_;
};

// An atom of a conformer that stands apart from the molecule's own atoms (hydrogens that a
// conformer carries of its own); conformer chemistry updates remove them.
class ConformerAtom : public TreeNode {
    VELTRANE_MODEL_CLASS(ConformerAtom)
public:
    explicit ConformerAtom(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

} // namespace Veltrane
