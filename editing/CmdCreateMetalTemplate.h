#pragma once
#include <cstdint>

#include "platform/mfc/CString.h"
#include "platform/mfc/Array.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Builds a coordination complex, a metal with its ligand positions in one of twelve geometries,
// into a new molecule labelled with the geometry's name.
class CmdCreateMetalTemplate : public Veltrane::Command {
public:
    // Indexes into the geometry table, in the order of GetGeometryValues.
    enum Geometry {
        Bent = 0, Linear, Pyramidal, Trigonal, SquarePlanar, Tetrahedral, TrigonalBipyramidal, SquarePyramidal,
        TrigonalAntiprismatic, TrigonalPrismatic, Octahedral, PentagonalBipyramidal
    };

    CmdCreateMetalTemplate(int atomicNumber, Geometry geometry);
    CmdCreateMetalTemplate(int atomicNumber, Geometry geometry, int displayStyle);
    CmdCreateMetalTemplate(const CmdCreateMetalTemplate& other);
    ~CmdCreateMetalTemplate() override;
    CmdCreateMetalTemplate& operator=(const CmdCreateMetalTemplate& other);

    // ELEMENT GEOMETRY: an element symbol, name or atomic number, then a geometry's display name
    // exactly (quoted, as every name holds a blank). Null otherwise.
    static CmdCreateMetalTemplate* Create(const char* text);
    // Appends the ten first-row transition metals' symbols.
    static void GetElementValues(CStringArray& values);
    // Sets the array to the twelve geometry names in table order.
    static void GetGeometryValues(CStringArray& values);

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CmdCreateMetalTemplate();

    int32_t atomicNumber_;
    int32_t geometry_;
    int32_t displayStyle_;
};

} // namespace Veltrane_Commands
