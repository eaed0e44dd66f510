#pragma once
#include <cstdint>
#include <vector>

#include "editing/CmdSketch.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Atom3d;
} // namespace Veltrane

namespace Veltrane_Commands {

// The sprout commands are built with their typed constructors; they have no text factory.

// Adds one atom of an element to an atom, placed by the model where the atom's free valence
// points; afterwards the new atom (or, when none could be added, the atom grown from) is the
// selection.
class CmdSproutAtom : public CmdSketch {
public:
    CmdSproutAtom(Veltrane::Atom3d* fromAtom, const CString& element, long bondType);
    CmdSproutAtom(const CmdSproutAtom& other);
    ~CmdSproutAtom() override;
    CmdSproutAtom& operator=(const CmdSproutAtom& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdSproutAtom();

    Veltrane::OIV fromAtom_;
    CString element_;
    int32_t bondType_;
};

// Draws a chain of carbons between two points, fused onto the atom it grows from or as a new
// molecule. A drag redraws it step by step: each command first deletes the atoms it was given
// (the step before's GetCreatedAtoms) and merges the parameters of a later step.
class CmdSproutChain : public CmdSketch {
    DECLARE_DYNAMIC(CmdSproutChain)
public:
    CmdSproutChain(Veltrane::Object* fromObject, Veltrane::OrdCollection& previousAtoms, const Geometry::Point3d& start,
                   const Geometry::Point3d& end, int atomCount, int chainFlag, int displayStyle, int alignToView);
    CmdSproutChain(const CmdSproutChain& other);
    ~CmdSproutChain() override;
    CmdSproutChain& operator=(const CmdSproutChain& other);

    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The atoms the last run made (an entry is null for an atom fused into the one grown from,
    // or one deleted since); empty before a run.
    void GetCreatedAtoms(Veltrane::OrdCollection& atoms) const;

private:
    CmdSproutChain();

    Veltrane::OIV fromObject_;
    Veltrane::OIV::Array previousAtoms_;
    bool chainFlag_;
    bool alignToView_;
    Geometry::Point3d start_;
    Geometry::Point3d end_;
    int32_t atomCount_;
    std::vector<uint32_t> createdAtoms_;   // handles (Base::GetOID), 0 for a fused atom
    int32_t displayStyle_;
};

// Draws a ring defined by two points: as a new molecule, fused onto a bond, fused onto an atom
// (sharing it), or in place of an isolated atom. Redrawn step by step like the chain; it also
// reports the new bonds that join two atoms which existed before the run.
class CmdSproutRing : public CmdSketch {
    DECLARE_DYNAMIC(CmdSproutRing)
public:
    CmdSproutRing(Veltrane::Object* fromObject, Veltrane::OrdCollection& previousAtoms, const Geometry::Point3d& start,
                  const Geometry::Point3d& end, int ringSize, int ringFlag, int displayStyle);
    CmdSproutRing(Veltrane::Object* fromObject, Veltrane::OrdCollection& previousAtoms,
                  Veltrane::OrdCollection& previousBonds, const Geometry::Point3d& start, const Geometry::Point3d& end,
                  int ringSize, int ringFlag, int displayStyle);
    CmdSproutRing(const CmdSproutRing& other);
    ~CmdSproutRing() override;
    CmdSproutRing& operator=(const CmdSproutRing& other);

    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The ring atoms of the last run in ring order (null for those fused into existing atoms),
    // and its new bonds between atoms that existed before; empty before a run.
    void GetCreatedAtoms(Veltrane::OrdCollection& atoms) const;
    void GetCreatedBonds(Veltrane::OrdCollection& bonds) const;

private:
    CmdSproutRing();

    Veltrane::OIV fromObject_;
    Veltrane::OIV::Array previousAtoms_;
    Veltrane::OIV::Array previousBonds_;
    bool ringFlag_;
    Geometry::Point3d start_;
    Geometry::Point3d end_;
    int32_t ringSize_;
    std::vector<uint32_t> createdAtoms_;   // handles (Base::GetOID), 0 for a fused atom
    std::vector<uint32_t> createdBonds_;
    int32_t displayStyle_;
};

} // namespace Veltrane_Commands
