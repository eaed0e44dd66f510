#pragma once
// Secondary structure of protein residues and the scheme that colours by it.
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

class TreeNode;

// The text property of an amino acid that holds its secondary structure: "Helix", "Sheet" or
// "Turn"; amino acids without it are coil. The PDB reader sets it from HELIX and SHEET records.
constexpr const char* kSecondaryStructureProperty = "Secondary Structure";

// ---- Assignment from the backbone geometry ----
// The hydrogen-bond energy method of DSSP (Kabsch and Sander): backbone N-H...O=C bonds with an
// electrostatic energy below -0.5 kcal/mol, found among residues whose CA atoms lie within 9 A
// (a cell list, so the cost is linear in the residues); n-turns, minimal helices (two
// consecutive n-turns), bridges and ladders with bulges. The DSSP classes are reduced: alpha,
// 3-10 and pi helices to helix (alpha first, then sheet, then the other two), ladders and
// isolated bridges to sheet, turns to turn, the rest to coil.
enum class SecondaryStructureType { Coil = 0, Helix = 1, Sheet = 2, Turn = 3 };

// The backbone of one residue; `complete` when all four atoms were found. `proline` residues
// have no amide hydrogen.
struct BackboneResidue {
    Geometry::Point3d n, ca, c, o;
    bool complete = false;
    bool proline = false;
};

// The structure of each residue, in the order given (consecutive residues of one chain;
// a C-N distance above 2.5 A, or an incomplete residue, is a chain break).
std::vector<SecondaryStructureType> AssignSecondaryStructure(const std::vector<BackboneResidue>& residues);

// The property text of a type: "Helix", "Sheet", "Turn", or "" for coil.
const char* GetSecondaryStructureName(SecondaryStructureType type);

// Assigns the structure of every amino acid of the amino-acid chains below `top` (or of `top`
// itself when it is a chain) from their backbone atoms (labelled N, CA, C, O), the chains in
// tree order: "Helix", "Sheet" or "Turn" in the property, which coil amino acids lose. Returns
// the number of amino acids assigned.
int AssignSecondaryStructure(TreeNode* top);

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

class Chain;

// Whether an amino acid of the chain carries a secondary structure.
bool HasSecondaryStructure(const Chain* chain);

// Assigns secondary structure to the amino acids of a chain from their C-alpha trace (the
// distances from each C-alpha to the next two, three and four along the chain, the P-SEA
// criteria of Labesse et al. 1997): "Helix" for runs of at least five residues in a helical
// window, "Sheet" for runs of at least three in an extended one; the others are coil and get no
// property. Residues without a C-alpha break the trace.
class SecondaryPredict {
public:
    // Returns how many residues were given a structure.
    int Predict(Chain* chain);
};

} // namespace Veltrane
