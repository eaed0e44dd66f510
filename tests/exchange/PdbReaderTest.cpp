// The PDB reader: strict per-line reading, models, CONECT bonds and the crystal cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/ProgressMonitor.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/PdbReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;

namespace {

int Count(const ChemDoc& doc, uint16_t type) { return doc.GetTreeRoot()->GetObjectCount(type, 1); }

std::string TwoChains() { return Fixtures::ReadFileText(Fixtures::DataPath("two_chains.pdb")); }

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::string WithoutLast(std::string text, const std::string& what)
{
    const size_t at = text.rfind(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.erase(at, what.size());
    return text;
}

// An ATOM record with the given serial, name, residue and coordinates (fields as text).
std::string AtomLine(const char* serial, const char* name, const char* x, const char* y = "   0.000",
                     const char* z = "   0.000", const char* record = "ATOM  ", const char* residue = "ALA A   1")
{
    char line[96];
    std::snprintf(line, sizeof(line), "%-6.6s%5.5s %-4.4s %-9.9s    %8.8s%8.8s%8.8s  1.00  0.00\n", record, serial, name,
                  residue, x, y, z);
    return line;
}

struct Read {
    bool ok = false;
    CString error;
    int molecules = 0, atoms = 0, bonds = 0;
};

Read ReadText(const std::string& text)
{
    ChemDoc doc;
    MoleculeIO reader;
    Read r;
    r.ok = reader.ImportText(doc.GetTreeRoot(), text, "pdb", "src", nullptr);
    r.error = reader.GetErrorMessage();
    r.molecules = Count(doc, Molecule::classType);
    r.atoms = Count(doc, Atom::classType);
    r.bonds = Count(doc, Bond::classType);
    return r;
}

} // namespace

// Damage that used to cut the file short or add phantom atoms is refused with its place, and a
// refused text adds nothing.
TEST(PdbReader, DamagedTextIsRefusedWithThePlace)
{
    const std::string two = TwoChains();
    const std::string atom2 = "ATOM      2  CA  MET A   1      26.266  25.413   2.842";
    const std::string model2 = "MODEL        2\n";
    const std::pair<std::string, const char*> cases[] = {
        {Replaced(two, "ATOM      5", std::string("ATOM \0    5", 11)), "line 8 holds a NUL byte"},
        {Replaced(two, atom2, "ATOM      2  CA  MET A   1         nan  25.413   2.842"),
         "line 5: the coordinates are not finite"},
        {Replaced(two, atom2, "ATOM      2  CA  MET A   1        -inf  25.413   2.842"),
         "line 5: the coordinates are not finite"},
        {Replaced(two, atom2, "ATOM      2  CA  MET A   1      26.266   1e308   2.842"),
         "line 5: a coordinate lies beyond 1000000 A"},
        {Replaced(two, atom2, "ATOM      2  CA  MET A   1      26.266  25.413-2000000"),
         "line 5: a coordinate lies beyond 1000000 A"},
        {Replaced(two, atom2, "ATOM      2  CA  MET A   1      26.266  25.413   2.8x2"),
         "line 5: the coordinates are not numbers"},
        {Replaced(two, "ATOM      2", "ATOM     x2"), "line 5: the atom serial number is not a number"},
        {Replaced(two, "CA  MET A   1", "CA  MET A  1-"), "line 5: the residue number is not a number"},
        // A second MODEL before the first ends, and a last model without ENDMDL cut short.
        {Replaced(two, "ENDMDL\nMODEL", "MODEL"), "line 35: MODEL before the model above it ends with ENDMDL"},
        {WithoutLast(WithoutLast(two, "ENDMDL\n"), two.substr(two.rfind("HETATM"), 81)),
         "model 2 has 28 atoms, but the first model has 29"},
        {WithoutLast(two, "END\n") + "CONECT   29   30   99\n", "line 69: the CONECT record names atom 99, which no ATOM or HETATM record has"},
        {WithoutLast(two, "END\n") + "CONECT   29   3x\n", "line 69: the CONECT record lists an atom serial that is not a number"},
        {"REMARK only\n\n", "no ATOM or HETATM records found"},
    };
    for (const auto& [text, message] : cases) {
        const Read r = ReadText(text);
        EXPECT_FALSE(r.ok) << message;
        EXPECT_EQ(r.error, CString("src: cannot read the PDB data: ") + message);
        EXPECT_EQ(r.molecules, 0) << message;
    }
}

// Blank lines are skipped, never the end of the data; models are closed at the end of the text
// and by ENDMDL without MODEL, and nothing after END is read.
TEST(PdbReader, LinesAndModelsAreReadToTheEnd)
{
    const std::string two = TwoChains();
    const std::string frame = AtomLine("1", "N", "   1.000") + AtomLine("2", "CA", "   2.450");
    const std::string shifted = AtomLine("1", "N", "   1.100") + AtomLine("2", "CA", "   2.550");
    struct Case {
        const char* what;
        std::string text;
        int molecules, atoms;
    } cases[] = {
        {"blank lines", Replaced(Replaced(two, "ATOM      5", "\n\r\n   \nATOM      5"), "HETATM   29", "\nHETATM   29"), 2,
         58},
        {"last model without ENDMDL", WithoutLast(two, "ENDMDL\n"), 2, 58},
        {"frames closed by ENDMDL alone", frame + "ENDMDL\n" + shifted + "ENDMDL\n", 2, 4},
        {"a last frame without ENDMDL", frame + "ENDMDL\n" + shifted, 2, 4},
        {"a stray ENDMDL", frame + "ENDMDL\nENDMDL\n", 1, 2},
        {"records after END", frame + "END\n" + AtomLine("3", "C", "   3.000"), 1, 2},
    };
    for (const Case& c : cases) {
        const Read r = ReadText(c.text);
        EXPECT_TRUE(r.ok) << c.what << ": " << r.error.GetString();
        EXPECT_EQ(r.molecules, c.molecules) << c.what;
        EXPECT_EQ(r.atoms, c.atoms) << c.what;
    }
}

// CONECT records give bonds (a pair listed twice from one end a double bond) on top of the
// distance bonds, between atoms too far apart for those.
TEST(PdbReader, ConectRecordsGiveBondsAndOrders)
{
    const std::string text = AtomLine("1", "C1", "   0.000", "   0.000", "   0.000", "HETATM", "LIG A   1") +
                             AtomLine("2", "O1", "   1.220", "   0.000", "   0.000", "HETATM", "LIG A   1") +
                             AtomLine("3", "FE", "   4.000", "   0.000", "   0.000", "HETATM", "FE  A   2") +
                             "CONECT    1    2    2\nCONECT    2    1    1\nCONECT    3    2\n";
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportText(doc.GetTreeRoot(), text, "pdb", "src", nullptr)) << reader.GetErrorMessage();
    EXPECT_EQ(Count(doc, Bond::classType), 2);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 3u);
    ASSERT_NE(atoms[0]->FindBond(atoms[1]), nullptr);
    EXPECT_EQ(atoms[0]->FindBond(atoms[1])->GetBondType(), Bond::Double);
    ASSERT_NE(atoms[1]->FindBond(atoms[2]), nullptr);
    EXPECT_EQ(atoms[1]->FindBond(atoms[2])->GetBondType(), Bond::Single);
}

// Distance bonds: hydrogens keep one partner, waters and metals bond within their residue only.
TEST(PdbReader, DistanceBondsFollowTheResidues)
{
    const std::string text = AtomLine("1", "C", "   0.000") + AtomLine("2", "H", "   0.950") +
                             AtomLine("3", "N", "   1.800", "   0.000", "   0.000", "ATOM  ", "ALA A   2") +
                             AtomLine("4", "O", "   0.000", "   1.500", "   0.000", "HETATM", "HOH A   3") +
                             AtomLine("5", "ZN", "   0.000", "  -2.000", "   0.000", "HETATM", " ZN A   4");
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportText(doc.GetTreeRoot(), text, "pdb", "src", nullptr)) << reader.GetErrorMessage();
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 5u);
    // C-N (1.8 A) is a bond; the hydrogen between them keeps only its own residue's carbon.
    EXPECT_NE(atoms[0]->FindBond(atoms[2]), nullptr);
    EXPECT_NE(atoms[1]->FindBond(atoms[0]), nullptr);
    EXPECT_EQ(atoms[1]->GetNumBonds(), 1);
    EXPECT_EQ(atoms[3]->GetNumBonds(), 0);
    EXPECT_EQ(atoms[4]->GetNumBonds(), 0);
    EXPECT_EQ(Count(doc, Bond::classType), 2);
}

// CRYST1 stays on the molecule for the crystal work; a file without a cell sets nothing.
TEST(PdbReader, TheCrystalCellIsKept)
{
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << reader.GetErrorMessage();
    const Object* protein = doc.GetTreeRoot()->GetChild(0);
    const double expected[6] = {50.840, 42.770, 28.950, 90.0, 90.0, 90.0};
    for (int i = 0; i < 6; ++i) {
        double value = 0.0;
        ASSERT_TRUE(protein->GetProperty(ImportExport::kPdbCellProperties[i], value)) << i;
        EXPECT_DOUBLE_EQ(value, expected[i]);
    }
    EXPECT_EQ(protein->GetPropertyAsString(ImportExport::kPdbSpaceGroupProperty), "P 21 21 21");

    ChemDoc other;
    ASSERT_TRUE(reader.ImportFile(&other, Fixtures::DataPath("two_chains.pdb").c_str(), nullptr));
    EXPECT_FALSE(other.GetTreeRoot()->GetChild(0)->HasProperty(ImportExport::kPdbCellProperties[0]));
}

// Models are built in the document as they are read: a read that fails after a model was
// built (a bad CONECT record, a cancel after the first model) takes out all it built, and a
// read that succeeds adds its models after what was there, every object findable.
TEST(PdbReader, AFailedReadLeavesAFilledDocumentAsItWas)
{
    ChemDoc doc;
    MoleculeIO reader;
    TreeRoot* root = doc.GetTreeRoot();
    ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << reader.GetErrorMessage();
    const TreeNode* protein = root->GetChild(0);
    const int objects = root->GetObjectCount(0, 1), atoms = Count(doc, Atom::classType);

    const std::string two = TwoChains();
    Common::RecordingProgressMonitor cancelling;
    cancelling.SetCancelled(true);
    const struct {
        std::string text;
        Common::IProgressMonitor* monitor;
        const char* message;
    } failures[] = {
        {WithoutLast(two, "END\n") + "CONECT   29   30   99\n", nullptr,
         "src: cannot read the PDB data: line 69: the CONECT record names atom 99, which no ATOM or HETATM record has"},
        {two, &cancelling, "src: the import was cancelled"},
    };
    for (const auto& f : failures) {
        EXPECT_FALSE(reader.ImportText(root, f.text, "pdb", "src", f.monitor)) << f.message;
        EXPECT_EQ(reader.GetErrorMessage(), CString(f.message));
        EXPECT_EQ(root->GetNumChildren(), 1) << f.message;
        EXPECT_EQ(root->GetChild(0), protein);
        EXPECT_EQ(root->GetObjectCount(0, 1), objects) << f.message;
        EXPECT_EQ(Count(doc, Atom::classType), atoms) << f.message;
    }

    // Nothing is read into a bond (it holds no children), in any format.
    TreeNode* bond = Fixtures::AtomsOf(root)[0]->GetBond(0);
    ASSERT_NE(bond, nullptr);
    for (const char* type : {"pdb", "smi"}) {
        EXPECT_FALSE(reader.ImportText(bond, type == std::string("pdb") ? two : std::string("CCO\n"), type, "src", nullptr));
        EXPECT_EQ(reader.GetErrorMessage(), CString("src: a bond cannot hold what is read")) << type;
        EXPECT_EQ(bond->GetNumChildren(), 0) << type;
        EXPECT_EQ(root->GetObjectCount(0, 1), objects) << type;
    }

    ASSERT_TRUE(reader.ImportText(root, two, "pdb", "src", nullptr)) << reader.GetErrorMessage();
    ASSERT_EQ(root->GetNumChildren(), 3);
    EXPECT_EQ(root->GetChild(0), protein);
    EXPECT_EQ(Count(doc, Atom::classType), atoms + 58);
    for (const Atom* atom : Fixtures::AtomsOf(root)) ASSERT_EQ(root->FindObject(atom->GetOID()), atom);
}
