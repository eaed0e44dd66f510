#pragma once
#include <cstdint>

#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Replaces each selected terminal atom by a marker atom (an R group, a head or a tail) in its
// place: same parent and display style, bonded to the atom's neighbour, 1.55 from it along the
// old bond.
class CmdAddMarker : public Veltrane::Command {
public:
    enum MarkerType { RGroupMarker = 1, HeadMarker = 2, TailMarker = 3 };

    explicit CmdAddMarker(MarkerType type);
    CmdAddMarker(const CmdAddMarker& other);
    ~CmdAddMarker() override;
    CmdAddMarker& operator=(const CmdAddMarker& other);

    // "RGroup", "Head" or "Tail" without regard to case; any other text gives an R group.
    static CmdAddMarker* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    CmdAddMarker();

private:
    int32_t type_;
};

} // namespace Veltrane_Commands
