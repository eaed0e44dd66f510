#pragma once
// Secondary structure of protein residues and the scheme that colours by it.
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

// The text property of an amino acid that holds its secondary structure: "Helix", "Sheet" or
// "Turn"; amino acids without it are coil. The PDB reader sets it from HELIX and SHEET records.
constexpr const char* kSecondaryStructureProperty = "Secondary Structure";

// Colours amino acids by their secondary structure: helix red, sheet yellow, turn blue, coil
// white. Applied to a chain (or molecule) it colours every amino acid below it, and records
// itself on the container too. `external` asks for a structure assigned outside the file; the
// stand-in keeps only the file's, so both read the same property.
class SecondaryColorScheme : public ColorScheme {
    VELTRANE_COLOR_SCHEME(SecondaryColorScheme)
public:
    explicit SecondaryColorScheme(bool external = false, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), external_(external)
    {
    }
    CString GetName() const override { return external_ ? "External Secondary Type" : "Secondary Type"; }
    bool IsExternal() const { return external_; }

    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;

    // The colour of one kind of secondary structure ("Helix", "Sheet", "Turn", anything else coil).
    static Common::Color GetSecondaryColor(const CString& structure);

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    bool external_;
};

} // namespace Veltrane
