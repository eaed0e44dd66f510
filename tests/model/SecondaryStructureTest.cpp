// Secondary structure: read from HELIX and SHEET records, and assigned from the backbone
// geometry when a file has none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"

using namespace Veltrane;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without the records whose names are given.
std::string Without(const std::string& text, const std::vector<std::string>& records)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        bool drop = false;
        for (const std::string& r : records) drop |= line.rfind(r, 0) == 0;
        if (!drop) out += line + "\n";
    }
    return out;
}

// The structure of each amino acid of the document, in tree order.
std::vector<std::string> Structures(const std::string& pdb)
{
    ChemDoc doc;
    MoleculeIO io;
    EXPECT_TRUE(io.ImportText(doc.GetTreeRoot(), pdb, "pdb", "test", nullptr)) << io.GetErrorMessage().GetString();
    std::vector<std::string> out;
    for (AminoAcid* aa : Descendants<AminoAcid>(doc.GetTreeRoot()))
        out.push_back(aa->GetPropertyAsString(kSecondaryStructureProperty).str());
    return out;
}

} // namespace

// The DSSP classes mkdssp 4.2.2 (Debian package dssp) gives 1UBQ, one letter per residue.
const char* const kUbiquitinDssp = "-EEEEEETTS-EEEEE--TTSBHHHHHHHHHHHH---GGGEEEEETTEEPPTTSBTGGGTPPTT-EEEEEE--S--";

// A DSSP class in our four: H, G, I helix; E, B sheet; T turn; the rest coil.
std::string Reduce(char dssp)
{
    switch (dssp) {
    case 'H': case 'G': case 'I': return "Helix";
    case 'E': case 'B': return "Sheet";
    case 'T': return "Turn";
    default: return "";
    }
}

TEST(SecondaryStructure, UbiquitinAssignedFromItsBackboneIsWhatDsspAssigns)
{
    const std::string text = ReadText(Fixtures::DataPath("1ubq.pdb"));
    const std::vector<std::string> records = Structures(text);
    const std::vector<std::string> assigned = Structures(Without(text, {"HELIX", "SHEET"}));
    ASSERT_EQ(records.size(), 76u);
    ASSERT_EQ(assigned.size(), 76u);
    int agreeDssp = 0, agreeRecords = 0;
    for (size_t i = 0; i < assigned.size(); ++i) {
        EXPECT_EQ(assigned[i], Reduce(kUbiquitinDssp[i])) << "residue " << i + 1;
        agreeDssp += assigned[i] == Reduce(kUbiquitinDssp[i]);
        // The records know helix and sheet only; a turn counts as coil.
        agreeRecords += records[i] == (assigned[i] == "Turn" ? std::string() : assigned[i]);
    }
    EXPECT_EQ(agreeDssp, 76);
    // DSSP and the file's authors differ at strand ends, isolated bridges and the short 3-10
    // helices: 62 of 76 residues agree (mkdssp itself agrees with the records exactly as often).
    EXPECT_GE(agreeRecords, 62);
    // With the records the file's own structure is kept.
    EXPECT_EQ(records[29], "Helix");
    EXPECT_EQ(records[4], "Sheet");
}

TEST(SecondaryStructure, AnIdealHelixIsHelixButAtItsEnds)
{
    ChemDoc doc;
    Fixtures::AddSyntheticProtein(doc, 30, 30);
    ASSERT_EQ(AssignSecondaryStructure(doc.GetTreeRoot()), 30);
    std::vector<std::string> s;
    for (AminoAcid* aa : Descendants<AminoAcid>(doc.GetTreeRoot()))
        s.push_back(aa->GetPropertyAsString(kSecondaryStructureProperty).str());
    // An alpha helix of n residues has its first i -> i + 4 bond from residue 1: H from 2 to n - 1.
    EXPECT_NE(s.front(), "Helix");
    EXPECT_NE(s.back(), "Helix");
    for (size_t i = 1; i + 1 < s.size(); ++i) EXPECT_EQ(s[i], "Helix") << "residue " << i + 1;
}

TEST(SecondaryStructure, BreaksAndMissingAtomsGiveCoilNotGarbage)
{
    // Fewer than three residues, incomplete backbones and a stretched chain: no bonds, all coil.
    std::vector<BackboneResidue> residues(5);
    for (size_t i = 0; i < residues.size(); ++i) {
        BackboneResidue& r = residues[i];
        const double x = 20.0 * double(i);
        r.n = {x, 0, 0};
        r.ca = {x + 1.46, 0, 0};
        r.c = {x + 2.0, 1.4, 0};
        r.o = {x + 1.3, 2.4, 0};
        r.complete = i != 2;
    }
    for (SecondaryStructureType t : AssignSecondaryStructure(residues)) EXPECT_EQ(t, SecondaryStructureType::Coil);
    EXPECT_TRUE(AssignSecondaryStructure(std::vector<BackboneResidue>()).empty());
    // A document without chains assigns nothing.
    ChemDoc doc;
    Fixtures::AddWater(doc);
    EXPECT_EQ(AssignSecondaryStructure(doc.GetTreeRoot()), 0);
    EXPECT_EQ(AssignSecondaryStructure(nullptr), 0);
}
