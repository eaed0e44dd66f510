// Bad input per reader: each is refused with a message that names the fault, the document is
// left as it was, and nothing crashes, hangs or reads without bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;

namespace {

struct BadCase {
    std::string text;
    std::string message;   // after "src: "
};

// Each case gets a new document and a new reader, so an error message or half-built molecule from
// one case cannot show up in the next. The checks use EXPECT, so the remaining cases still run
// after a failure.
void ExpectRefused(const char* type, const std::vector<BadCase>& cases)
{
    for (const BadCase& c : cases) {
        ChemDoc doc;
        Fixtures::AddWater(doc);
        MoleculeIO reader;
        EXPECT_FALSE(reader.ImportText(doc.GetTreeRoot(), c.text, type, "src", nullptr)) << c.message;
        EXPECT_EQ(reader.GetErrorMessage(), CString("src: " + c.message)) << c.text;
        // The water is the one child under the root. Two would mean that a partly read molecule
        // was attached before the fault was found, none that the import emptied the document
        // first.
        EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1) << c.message;
    }
}

// A MOL2 molecule: header counts, then the atom and bond lines as given.
std::string Mol2(const std::string& counts, const std::vector<std::string>& atoms, const std::vector<std::string>& bonds)
{
    std::string text = "@<TRIPOS>MOLECULE\nm\n" + counts + "\nSMALL\nUSER_CHARGES\n\n@<TRIPOS>ATOM\n";
    for (const std::string& atom : atoms) text += atom + "\n";
    text += "@<TRIPOS>BOND\n";
    for (const std::string& bond : bonds) text += bond + "\n";
    return text;
}

const std::vector<std::string> kWaterAtoms = {
    "1 O1 0.0 0.0 0.1173 O.3 1 HOH -0.834",
    "2 H1 0.0 0.7572 -0.4692 H 1 HOH 0.417",
    "3 H2 0.0 -0.7572 -0.4692 H 1 HOH 0.417",
};
const std::vector<std::string> kWaterBonds = {"1 1 2 1", "2 1 3 1"};

std::vector<std::string> WithAtom(int index, const std::string& line)
{
    std::vector<std::string> atoms = kWaterAtoms;
    atoms[size_t(index)] = line;
    return atoms;
}

} // namespace

TEST(ReaderBadInput, Mol2)
{
    // Prefix for a text with one molecule. The last case has two, so it expects "cannot read
    // molecule 2 of 2" instead; its first molecule is valid, yet must not reach the document.
    const std::string pre = "cannot read the MOL2 data: ";
    // Values lie just past a limit or far beyond it: -1000001 is one over the 1e6 allowed, and
    // 999999999999 atoms exceed 32 bits yet must be repeated in full, not wrapped.
    ExpectRefused("mol2", {
        {Mol2("3 2", kWaterAtoms, {"x 0 1 1", "2 1 3 1"}), pre + "line 12: the bond number is not a whole number: \"x\""},
        {Mol2("3 2", kWaterAtoms, {"1 +0 1 1", "2 1 3 1"}), pre + "line 12: the atom number is not a whole number: \"+0\""},
        {Mol2("3 2", kWaterAtoms, {"1 0 1 1", "2 1 3 1"}), pre + "bond 1 refers to atom 0, which is not in the atom section"},
        {Mol2("3 2", kWaterAtoms, {"1 1 1 1", "2 1 3 1"}), pre + "bond 1 joins atom 1 to itself"},
        {Mol2("3 2", kWaterAtoms, {"1 1 2 1", "2 2 1 2"}),
         pre + "bond 2 joins atoms 2 and 1, which an earlier bond joins already"},
        {Mol2("3 2", kWaterAtoms, {"1 1 2 7", "2 1 3 1"}), pre + "line 12: unknown bond type \"7\""},
        {Mol2("3 2", kWaterAtoms, {"1 1 2", "2 1 3 1"}),
         pre + "line 12: a bond line needs a number, two atom numbers and a bond type"},
        {Mol2("3 2", WithAtom(0, "1 O1 0.0 0.0 0.1 O.3 1 HOH abc"), kWaterBonds),
         pre + "line 8: the partial charge is not a finite number: \"abc\""},
        {Mol2("3 2", WithAtom(1, "2 H1 1e308 0 0 H 1 HOH 0.4"), kWaterBonds),
         pre + "line 9: the coordinate is not a finite number within 1e6: \"1e308\""},
        {Mol2("3 2", WithAtom(1, "2 H1 0 inf 0 H 1 HOH 0.4"), kWaterBonds),
         pre + "line 9: the coordinate is not a finite number within 1e6: \"inf\""},
        {Mol2("3 2", WithAtom(1, "2 H1 0 0 nan H 1 HOH 0.4"), kWaterBonds),
         pre + "line 9: the coordinate is not a finite number within 1e6: \"nan\""},
        {Mol2("3 2", WithAtom(1, "2 H1 0 0 -1000001 H 1 HOH 0.4"), kWaterBonds),
         pre + "line 9: the coordinate is not a finite number within 1e6: \"-1000001\""},
        {Mol2("3 2", WithAtom(1, "1 H1 0 0 0 H 1 HOH 0.4"), kWaterBonds),
         pre + "line 9: a second atom with the number \"1\""},
        {Mol2("3 2", WithAtom(1, "2 H1 0 0 0 H x HOH 0.4"), kWaterBonds),
         pre + "line 9: the substructure number is not a whole number: \"x\""},
        {Mol2("3 2", WithAtom(2, "3 H2 0 0"), kWaterBonds),
         pre + "line 10: an atom line needs a number, name, x, y, z and atom type"},
        // Header counts must match the sections: smaller counts would drop atoms and bonds.
        {Mol2("2 2", kWaterAtoms, kWaterBonds), pre + "the header gives 2 atoms, but the atom section has 3"},
        {Mol2("3 1", kWaterAtoms, kWaterBonds), pre + "the header gives 1 bonds, but the bond section has 2"},
        {Mol2("999999999999 2", kWaterAtoms, kWaterBonds),
         pre + "the header gives 999999999999 atoms, but the atom section has 3"},
        {Mol2("3 99999999", kWaterAtoms, kWaterBonds), pre + "the header gives 99999999 bonds, but the bond section has 2"},
        {Mol2("three 2", kWaterAtoms, kWaterBonds),
         pre + "line 3: the counts line \"three 2\" does not start with the numbers of atoms and bonds"},
        {Mol2("3 2 -1", kWaterAtoms, kWaterBonds), pre + "line 3: \"-1\" in the counts line is not a count"},
        {"@<TRIPOS>MOLECULE\nm\n", pre + "the molecule header has no counts line"},
        {"@<TRIPOS>MOLECULE\nm\n1 0\nSMALL\n", pre + "the molecule has no @<TRIPOS>ATOM section"},
        {Mol2("3 2", kWaterAtoms, kWaterBonds) + "@<TRIPOS>ATOM\n", pre + "line 14: a second @<TRIPOS>ATOM section in one molecule"},
        {Mol2("0 0", {}, {}), pre + "the molecule holds no atoms"},
        {Mol2("3 2", kWaterAtoms, kWaterBonds) + Mol2("1 0", {"1 C 0 0 0 C.3 1 X 0 0"}, {"1 1 1 1"}),
         "cannot read molecule 2 of 2: the header gives 0 bonds, but the bond section has 1"},
    });
}

// What a file may do and still be read: atoms numbered in any order (bonds follow them), blank
// lines inside sections, short atom lines, other sections.
TEST(ReaderBadInput, Mol2ReadsRenumberedAtomsAndOptionalFields)
{
    // The atoms are numbered 10, 5 and 7 and have six, seven and ten fields. The header says 3 and
    // 2 although the lists hold four and three strings, because blank lines do not count as atoms
    // or bonds.
    const std::string text = Mol2("3 2", {"10 O1 0.0 0.0 0.1173 O.3", "", "5 H1 0.0 0.7572 -0.4692 H 1",
                                          "7 H2 0.0 -0.7572 -0.4692 H 1 HOH 0.417 BACKBONE"},
                                  {"1 10 5 1", "", "2 7 10 1"}) +
                             "@<TRIPOS>SUBSTRUCTURE\n1 HOH 1 RESIDUE\n";
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportText(doc.GetTreeRoot(), text, "mol2", "src", nullptr)) << reader.GetErrorMessage();
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_EQ(atoms[0]->GetLabel(), "O1");
    EXPECT_EQ(Fixtures::BondsOf(doc.GetTreeRoot()).size(), 2u);
    // Bonds 10-5 and 7-10 both end at the oxygen, which shows that they are resolved by atom
    // number and not by position in the section.
    EXPECT_EQ(Fixtures::HydrogensOf(atoms[0]).size(), 2u);
    EXPECT_NEAR(atoms[2]->GetXYZ().y, -0.7572, 1e-6);
}

namespace {

// Turns a good file into a bad one by changing the first match only, so the pattern has to be long
// enough to pick the intended line.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // After a miss the call is skipped, since std::string::replace throws std::out_of_range for
    // npos.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(ReaderBadInput, MolV2000)
{
    const std::string water = Fixtures::ReadFileText(Fixtures::DataPath("water.mol"));
    const std::string pre = "cannot read the MOL data: ";
    // V2000 fields sit in fixed columns, so the replacements keep their width. A coordinate takes
    // ten characters; a shorter or longer one would also shift the fields after it.
    const std::string o = "    0.0000    0.0000    0.1173 O   0  0";
    // In the two-entry M  CHG case, atom 1 with -1 is acceptable, but there is no atom 9 among
    // three, so entry 2 is blamed. A count of 999, the largest that three columns hold, runs into
    // the end of the text.
    ExpectRefused("mol", {
        {Replaced(water, "  3  2  0", "999  2  0"), pre + "EOF hit while reading atoms"},
        {Replaced(water, "  3  2  0", "  3 99  0"), pre + "EOF hit while reading bonds"},
        {Replaced(water, "  3  2  0", " -3  2  0"), pre + "line 4: the counts line does not start with the numbers of atoms and bonds"},
        {Replaced(water, o, "    0.0000       nan    0.1173 O   0  0"),
         pre + "line 5: the coordinate \"nan\" is not a finite number within 1e6"},
        {Replaced(water, o, "    0.0000    1e+308    0.1173 O   0  0"),
         pre + "line 5: the coordinate \"1e+308\" is not a finite number within 1e6"},
        {Replaced(water, o, "    0.0000  -1000001    0.1173 O   0  0"),
         pre + "line 5: the coordinate \"-1000001\" is not a finite number within 1e6"},
        {Replaced(water, o, "    0.0000       inf    0.1173 O   0  0"),
         pre + "line 5: the coordinate \"inf\" is not a finite number within 1e6"},
        {Replaced(water, o, "    0.0000    0.0000    0.1173 Zz  0  0"), pre + "line 5: unknown atom symbol \"Zz\""},
        {Replaced(water, o, "    0.0000    0.0000    0.1173 O   0 x0"),
         pre + "line 5: the mass difference or charge field is not a whole number in its range"},
        {Replaced(water, o, "    0.0000    0.0000    0.1173 O   0  9"),
         pre + "line 5: the mass difference or charge field is not a whole number in its range"},
        {Replaced(water, o, "    0.0000    0.0000    0.1173 Q   0  0"), pre + "line 5: unknown atom symbol \"Q\""},
        {Replaced(water, "  1  2  1  0", "  1  2  9  0"), pre + "line 8: unknown bond type 9"},
        {Replaced(water, "  1  2  1  0", "  1  2  6  0"), pre + "line 8: unknown bond type 6"},
        {Replaced(water, "  1  2  1  0", "  1 +2  1  0"),
         pre + "line 8: the bond line does not start with two atom numbers and a bond type"},
        {Replaced(water, "  1  2  1  0", "  1  2  1 ab"), pre + "line 8: the bond stereo field \"ab\" is not 0, 1, 3, 4 or 6"},
        {Replaced(water, "  1  2  1  0", "  1  2  1  2"), pre + "line 8: the bond stereo field \"2\" is not 0, 1, 3, 4 or 6"},
        {Replaced(water, "  1  2  1  0", "  1  0  1  0"), pre + "bond 1 refers to atom 0, but there are 3 atoms"},
        {Replaced(water, "  1  3  1  0", "  2  1  1  0"), pre + "bond 2 joins atoms 2 and 1, which an earlier bond joins already"},
        {Replaced(water, "M  END", "M  CHG  2   1  -1   9   1\nM  END"),
         pre + "line 10: entry 2 of the property line is not an atom of the record and a value"},
        {Replaced(water, "M  END", "M  CHG  0\nM  END"), pre + "line 10: the property line has no count of 1 to 8 entries"},
        {"water\n\n\n", pre + "the record ends before its counts line"},
    });
}

TEST(ReaderBadInput, MolV3000)
{
    const std::string ethanol = Fixtures::ReadFileText(Fixtures::DataPath("ethanol_v3000.mol"));
    const std::string pre = "cannot read the MOL data: ";
    // A bond line gives its number, its type and then the two atoms, whereas V2000 puts the type
    // after the atoms. "2 1 2 1" is thus bond 2, of type 1, from atom 2 to atom 1: bond 1
    // reversed, which counts as a duplicate.
    ExpectRefused("mol", {
        // A huge count is compared with the lines before anything is allocated.
        {Replaced(ethanol, "COUNTS 9 8", "COUNTS 2000000000 8"),
         pre + "the COUNTS line gives 2000000000 atoms, but the atom block has 9"},
        {Replaced(ethanol, "COUNTS 9 8", "COUNTS 9 800000000000"),
         pre + "the COUNTS line gives 800000000000 bonds, but the bond block has 8"},
        {Replaced(ethanol, "COUNTS 9 8", "COUNTS 8 8"), pre + "the COUNTS line gives 8 atoms, but the atom block has 9"},
        {Replaced(ethanol, "COUNTS 9 8", "COUNTS nine 8"), pre + "line 6: the COUNTS line does not give the numbers of atoms and bonds"},
        {Replaced(ethanol, "M  V30 COUNTS 9 8 0 0 0\n", ""), pre + "the V3000 record has no COUNTS line"},
        {Replaced(ethanol, "1 C -1.2080 -0.2230", "1 C 1e308 -0.2230"),
         pre + "line 8: the coordinate \"1e308\" is not a finite number within 1e6"},
        {Replaced(ethanol, "1 C -1.2080 -0.2230", "1 C -1.2080 nan"),
         pre + "line 8: the coordinate \"nan\" is not a finite number within 1e6"},
        {Replaced(ethanol, "1 C -1.2080 -0.2230 0.0000 0", "1 C -1.2080 -0.2230 0.0000 0 CHG=abc"),
         pre + "line 8: \"CHG=abc\" is not a whole number of a fitting size"},
        {Replaced(ethanol, "2 C 0.0060", "1 C 0.0060"), pre + "line 9: a second atom with the number 1"},
        {Replaced(ethanol, "2 C 0.0060", "2 Qq 0.0060"), pre + "line 9: unknown atom symbol \"Qq\""},
        {Replaced(ethanol, "2 C 0.0060", "2 c 0.0060"), pre + "line 9: unknown atom symbol \"c\""},
        {Replaced(ethanol, "M  V30 1 1 1 2", "M  V30 1 1 1 12"), pre + "bond 1 refers to atom 12, but there are 9 atoms"},
        {Replaced(ethanol, "M  V30 2 1 2 3", "M  V30 2 1 2 1"),
         pre + "bond 2 joins atoms 2 and 1, which an earlier bond joins already"},
        {Replaced(ethanol, "M  V30 1 1 1 2", "M  V30 1 x 1 2"), pre + "line 19: a bond line needs a number, type and two atom numbers"},
        {Replaced(ethanol, "M  V30 1 1 1 2", "M  V30 1 0 1 2"), pre + "line 19: unknown bond type 0"},
    });
}

// Continuation lines are joined and atoms may be numbered in any order; bonds follow them.
TEST(ReaderBadInput, MolV3000ReadsContinuedLinesAndRenumberedAtoms)
{
    std::string text = Fixtures::ReadFileText(Fixtures::DataPath("ethanol_v3000.mol"));
    // Atom 1 becomes atom 10 and its line is split. The hyphen ending the first part only marks
    // the continuation; the y value follows on the next line with its own minus sign, which the
    // join must keep.
    text = Replaced(text, "M  V30 1 C -1.2080 -0.2230 0.0000 0", "M  V30 10 C -1.2080 -\nM  V30 -0.2230 0.0000 0");
    text = Replaced(text, "M  V30 1 1 1 2", "M  V30 1 1 10 2");
    // Character 11 is the first atom number, so "M  V30 3 1 1 4" becomes "M  V30 3 1 10 4".
    // Cutting by position leaves the bond type, also 1, untouched.
    for (const char* bond : {"M  V30 3 1 1 4", "M  V30 4 1 1 5", "M  V30 5 1 1 6"})
        text = Replaced(text, bond, std::string(bond).substr(0, 11) + "10" + std::string(bond).substr(12));
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportText(doc.GetTreeRoot(), text, "mol", "src", nullptr)) << reader.GetErrorMessage();
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 9u);
    EXPECT_NEAR(atoms[0]->GetXYZ().y, -0.2230, 1e-6);
    EXPECT_EQ(Fixtures::BondsOf(doc.GetTreeRoot()).size(), 8u);
    EXPECT_EQ(Fixtures::HydrogensOf(atoms[0]).size(), 3u);
}

// The embedding that gives SMILES their coordinates is bounded by the importer's options; past
// a bound the read fails with a message that names it.
TEST(ReaderBadInput, SmilesEmbeddingIsBounded)
{
    // The bounds are set by static calls and would outlast this test, so the guard is made before
    // the first of them changes.
    Fixtures::ImporterPreferencesGuard guard;
    // Twelve fused rings: no attempt of the embedding succeeds within these bounds.
    const std::string fused = "C1CC2CC3CC4CC5CC6CC7CC8CC9CC%10CC%11CC%12CC1C2C3C4C5C6C7C8C9C%10C%11C%12";
    const std::string pre = "cannot read the SMILES ";
    // Butane's ten hydrogens count as well as its four carbons: 14 atoms against a limit of 10.
    Importer::SetEmbeddingAtomLimit(10);
    ExpectRefused("smi", {{"CCCC butane\n", pre + "\"CCCC\" on line 1: the molecule has 14 atoms with its hydrogens, "
                                                  "more than the 10 that are given 3D coordinates"}});
    // The atom limit goes up first, since the ring system's 36 carbons would otherwise be refused
    // for their number and not for the failed attempt.
    Importer::SetEmbeddingAtomLimit(500);
    Importer::SetEmbeddingAttempts(1);
    ExpectRefused("smi", {{fused + "\n", pre + "\"" + fused + "\" on line 1: no 3D coordinates could be generated"}});
    // With 50 attempts allowed again, time is what runs out: a billionth of a second is too short
    // even for ethanol.
    Importer::SetEmbeddingAttempts(50);
    Importer::SetEmbeddingSeconds(1e-9);
    ExpectRefused("smi", {{"CCO\n", pre + "\"CCO\" on line 1: no 3D coordinates within the time limit of 1e-09 s"}});
    Importer::SetEmbeddingSeconds(0.05);
    ExpectRefused("smi", {{"CCO\n" + fused + "\n", pre + "\"" + fused + "\" on line 2: no 3D coordinates within the time limit of 0.05 s"}});
}
