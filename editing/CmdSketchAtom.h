#pragma once
#include <cstdint>

#include "editing/CmdSketch.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class Atom3d;
} // namespace Veltrane

namespace Veltrane_Commands {

// The sketch commands are built with their typed constructors; they have no text factory.

// Places a free atom in a new molecule of its own ("Molecule N" under the tree root); the new
// molecule is selected and nothing else is.
class CmdCreateAtom : public Veltrane::Command {
public:
    CmdCreateAtom(const Geometry::Point3d& position, const CString& element, long hybridization, int displayStyle);
    CmdCreateAtom(const CmdCreateAtom& other);
    ~CmdCreateAtom() override;
    CmdCreateAtom& operator=(const CmdCreateAtom& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The atom the last run made, while it exists; null before a run, after a failed one, or
    // once the atom is gone.
    Veltrane::Atom3d* GetCreatedAtom() const;

private:
    CmdCreateAtom();

    Geometry::Point3d position_;
    CString element_;
    int32_t hybridization_;
    uint32_t createdAtom_ = 0;   // handle (Base::GetOID), resolved on demand
    int32_t displayStyle_;
};

// Grows a new atom, bonded to an existing 3D atom, towards a target point; afterwards exactly
// the new atom and the new bond are selected.
class CmdSketchAtom : public CmdSketch {
public:
    CmdSketchAtom(Veltrane::Atom3d* fromAtom, const Geometry::Point3d& target, const CString& element, long bondType);
    CmdSketchAtom(const CmdSketchAtom& other);
    ~CmdSketchAtom() override;
    CmdSketchAtom& operator=(const CmdSketchAtom& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The atom the last run made, while it exists; null otherwise.
    Veltrane::Atom3d* GetCreatedAtom() const;

private:
    CmdSketchAtom();

    Veltrane::OIV fromAtom_;
    CString element_;
    int32_t bondType_;
    Geometry::Point3d target_;
    uint32_t createdAtom_ = 0;   // handle (Base::GetOID), resolved on demand
};

// Bonds two existing 3D atoms, merging the first atom's molecule into the second's and the
// second atom's chain into the first's; a bond to a metal that is already a coordinate bond
// is made again as a donor-metal bond. Afterwards the second atom and the bond are selected.
class CmdSketchBond : public CmdSketch {
public:
    CmdSketchBond(Veltrane::Atom3d* firstAtom, const Veltrane::Atom3d* secondAtom, long bondType);
    CmdSketchBond(const CmdSketchBond& other);
    ~CmdSketchBond() override;
    CmdSketchBond& operator=(const CmdSketchBond& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdSketchBond();

    Veltrane::OIV firstAtom_;
    Veltrane::OIV secondAtom_;
    int32_t bondType_;
};

} // namespace Veltrane_Commands
