#pragma once
// Spheres and cylinders: marker objects made directly under the tree root with fixed starting
// geometry, named by an optional label, and made the only selected object.
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// A blue sphere of radius 1 at the origin.
class CmdCreateSphere : public Veltrane::Command {
public:
    CmdCreateSphere();
    explicit CmdCreateSphere(const CString& name);
    CmdCreateSphere(const CmdCreateSphere& other);
    ~CmdCreateSphere() override;
    CmdCreateSphere& operator=(const CmdCreateSphere& other);

    // The whole text, blanks included, is the name; a null or empty text names nothing (the
    // sphere keeps its default label). Never null.
    static CmdCreateSphere* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
};

// A red cylinder of radius 1 from (-1, -1, 0) to (1, 1, 0).
class CmdCreateCylinder : public Veltrane::Command {
public:
    CmdCreateCylinder();
    explicit CmdCreateCylinder(const CString& name);
    CmdCreateCylinder(const CmdCreateCylinder& other);
    ~CmdCreateCylinder() override;
    CmdCreateCylinder& operator=(const CmdCreateCylinder& other);

    // As CmdCreateSphere::Create.
    static CmdCreateCylinder* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
};

} // namespace Veltrane_Commands
