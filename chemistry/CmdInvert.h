#pragma once
// Inversion of what is selected (molecules mirrored, a double bond's isomer, stereocentres) and
// setting the chirality of atoms.
#include <cstdint>

#include "platform/geometry/Matrix4x4.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class Atom;
class Bondable;
class OrdCollection;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdInvert : public Veltrane::Command {
public:
    CmdInvert() = default;
    CmdInvert(const CmdInvert& other) = default;
    CmdInvert& operator=(const CmdInvert& other) = default;
    ~CmdInvert() override;

    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    // "&Invert Atom(s)", "&Invert Molecule(s)", "&Invert Bond(s)" or "&Invert".
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;

protected:
    virtual void InvertSelectedMolecules(const Veltrane::OrdCollection& molecules);
    virtual void InvertBond(const Veltrane::OrdCollection& bonds);
    virtual void InvertAtoms(const Veltrane::OrdCollection& atoms);
    virtual void InvertOneAtom(Veltrane::Atom* atom);
    // The atoms reached from `start` without entering `other` or its neighbours; their count.
    virtual int CollectAtoms(Veltrane::OrdCollection& out, Veltrane::Bondable* start, Veltrane::Bondable* other);
    virtual void TransformAtoms(const Veltrane::OrdCollection& atoms, const Geometry::Matrix4x4& matrix);
    virtual bool CheckForAtoms(const Veltrane::ChemDoc* doc) const;
    virtual bool CheckForBonds(const Veltrane::ChemDoc* doc) const;
    virtual bool CheckForMolecules(const Veltrane::ChemDoc* doc) const;

    void CleanAroundAtom(Veltrane::Atom* atom);
};

// Gives the selected atoms a chirality: atoms of the opposite one are inverted; the extended
// marks 6 and 7 are set on stereocentres.
class CmdStereochemistry : public CmdInvert {
public:
    CmdStereochemistry();
    explicit CmdStereochemistry(int chirality);
    CmdStereochemistry(const CmdStereochemistry& other) = default;
    CmdStereochemistry& operator=(const CmdStereochemistry& other) = default;

    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    int GetChirality() const { return chirality_; }

private:
    int32_t chirality_;
};

} // namespace Veltrane_Commands
