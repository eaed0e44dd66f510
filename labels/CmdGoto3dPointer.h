#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Centres the view on the document's 3D pointer (visible or not) and re-centres the display
// extents of isosurfaces without context atoms on it.
class CmdGoto3dPointer : public Veltrane::Command {
public:
    CmdGoto3dPointer();
    CmdGoto3dPointer(const CmdGoto3dPointer& other);
    ~CmdGoto3dPointer() override;
    CmdGoto3dPointer& operator=(const CmdGoto3dPointer& other);

    UpdateHint GetUpdateHint() const override;
    // A document with a visible 3D pointer.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
