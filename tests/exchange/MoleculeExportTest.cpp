// Export: every format written and read back gives the document it came from, as far as the
// format holds it; the export command writes only its molecule and never changes the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/CmdExportMolecule.h"
#include "fixtures/CrystalFixtures.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Veltrane_Commands::CmdExportMolecule;

namespace {

// What a format holds of the document.
struct Holds {
    // The comparison allows half of this value, the most that rounding to the last written decimal
    // can move a coordinate.
    double precision;   // coordinates to this many angstrom; 0: not held
    bool bondOrders;    // single, double and triple bonds
    bool aromatic;      // aromatic bonds as such
    bool formalCharges;
    bool partialCharges;
    bool residues;      // chains and residues
    bool atomOrder;     // atoms come back in the order written
};

// A new format needs a row here, since the round trip looks it up with at(), which throws for an
// unknown name. The bond flags in the smi row are not consulted: without an atom order that format
// goes to ExpectSameComposition.
const std::map<std::string, Holds> kFormats = {
    {"mol", {1e-4, true, true, true, false, false, true}},
    {"sdf", {1e-4, true, true, true, false, false, true}},
    {"mol2", {1e-4, true, true, false, true, false, true}},
    {"pdb", {1e-3, true, false, true, false, true, true}},
    {"smi", {0.0, false, false, true, false, false, false}},
};

std::vector<Atom*> AllAtoms(const ChemDoc& doc) { return Fixtures::AtomsOf(doc.GetTreeRoot()); }

// Reduces a bond type to what can be compared after a round trip. Amide counts as single. An
// aromatic bond in a format without them gives -1, meaning that its presence is checked but not
// its order, and a format holding no orders gives 0 for the rest.
int BondKind(int type, const Holds& holds)
{
    if (type == Bond::Amide) type = Bond::Single;
    if (type == Bond::Aromatic && !holds.aromatic) return -1;
    return holds.bondOrders || holds.aromatic ? type : 0;
}

// Walks from the atom towards the root, so the residue comes before the chain: label MET with
// number 1 in chain A gives MET1:A. An atom outside residues and chains gives an empty text, which
// the caller takes as a reason to skip the comparison.
std::string ResidueOf(const Atom* atom)
{
    std::string text;
    for (AncestorIterator it(atom); Object* o = it.GetNext();) {
        if (o->IsA(Residue::classType))
            text += std::string(o->GetLabel().GetString()) + std::to_string(static_cast<Residue*>(o)->GetResidueNumber());
        else if (o->IsA(Chain::classType))
            text += std::string(":") + o->GetLabel().GetString();
    }
    return text;
}

// Compares the round trip with the original, atom by atom in order.
void ExpectSameAtomsInOrder(const ChemDoc& original, const ChemDoc& back, const Holds& holds)
{
    const std::vector<Atom*> a = AllAtoms(original), b = AllAtoms(back);
    // This has to stop the helper, because the loop uses the indices of a for b as well. An ASSERT
    // here leaves the helper but not the test that called it.
    ASSERT_EQ(a.size(), b.size());
    // Bonds refer to atoms by pointer, which means nothing across two documents. The maps turn
    // each pointer into its position in the list, and that can be compared.
    std::map<const Atom*, size_t> indexA, indexB;
    for (size_t i = 0; i < a.size(); ++i) {
        indexA[a[i]] = i;
        indexB[b[i]] = i;
        // A different element means that the atoms have shifted, and comparing the remaining ones
        // would just repeat the same failure.
        ASSERT_EQ(a[i]->GetAtomicNumber(), b[i]->GetAtomicNumber()) << "atom " << i;
        const Geometry::Point3d p = a[i]->GetXYZ(), q = b[i]->GetXYZ();
        // For pdb with three decimals this allows 0.0005; the tiny addition covers floating-point
        // error right at that limit.
        EXPECT_NEAR(p.x, q.x, holds.precision / 2 + 1e-9) << "atom " << i;
        EXPECT_NEAR(p.y, q.y, holds.precision / 2 + 1e-9) << "atom " << i;
        EXPECT_NEAR(p.z, q.z, holds.precision / 2 + 1e-9) << "atom " << i;
        if (holds.formalCharges) {
            EXPECT_EQ(a[i]->GetFormalCharge(), b[i]->GetFormalCharge()) << "atom " << i;
        }
        if (holds.partialCharges) {
            // Half a unit in the fourth decimal, in the same way as for the coordinates.
            EXPECT_NEAR(a[i]->GetPartialCharge(), b[i]->GetPartialCharge(), 5e-5) << "atom " << i;
        }
        // Just the atoms with a residue or chain in the original are compared; what the reader may
        // give to the others is left open.
        if (holds.residues && !ResidueOf(a[i]).empty()) {
            EXPECT_EQ(ResidueOf(a[i]), ResidueOf(b[i])) << "atom " << i;
        }
    }
    auto bondsOf = [&](const ChemDoc& doc, std::map<const Atom*, size_t>& index) {
        std::set<std::tuple<size_t, size_t, int>> bonds;
        for (Bond* bond : Fixtures::BondsOf(doc.GetTreeRoot())) {
            size_t i = index.at(static_cast<Atom*>(bond->GetAtom(0))), j = index.at(static_cast<Atom*>(bond->GetAtom(1)));
            // The smaller index goes first, so a bond written from the other end still counts as
            // the same one.
            bonds.emplace(std::min(i, j), std::max(i, j), BondKind(bond->GetBondType(), holds));
        }
        return bonds;
    };
    const auto bondsA = bondsOf(original, indexA), bondsB = bondsOf(back, indexB);
    if (holds.aromatic || holds.bondOrders) {
        // Aromatic bonds a format cannot hold come back with some order; only their presence counts.
        std::set<std::tuple<size_t, size_t, int>> heldA, heldB;
        std::set<std::pair<size_t, size_t>> pairsA, pairsB;
        // Each original bond enters the pairs, but only those with a known order enter the held
        // set. An aromatic bond through pdb has kind -1, so it is checked as a pair and may come
        // back as single or double.
        for (auto [i, j, kind] : bondsA) pairsA.emplace(i, j), kind >= 0 ? (void)heldA.emplace(i, j, kind) : (void)0;
        for (auto [i, j, kind] : bondsB) pairsB.emplace(i, j);
        for (auto [i, j, kind] : bondsB)
            if (heldA.count({i, j, kind}) || pairsA.count({i, j}) == 0) heldB.emplace(i, j, kind);
        EXPECT_EQ(pairsA, pairsB);
        // Each bond whose order the format holds must be found in the new document with exactly
        // that order.
        for (auto entry : heldA) EXPECT_TRUE(bondsB.count(entry)) << std::get<0>(entry) << "-" << std::get<1>(entry);
    }
}

// Without an atom order (SMILES): the same elements, charges and bonds by element pair and order.
void ExpectSameComposition(const ChemDoc& original, const ChemDoc& back)
{
    // Multisets keep the number of equal entries, so a lost hydrogen shows even though the others
    // look the same. Atoms of all molecules are pooled; how they divide into molecules is covered
    // by the molecule count in the round trip. Bond types are compared unreduced, aromatic ones
    // included.
    auto composition = [](const ChemDoc& doc) {
        std::multiset<std::tuple<int, int>> atoms;
        for (Atom* atom : AllAtoms(doc)) atoms.emplace(atom->GetAtomicNumber(), atom->GetFormalCharge());
        std::multiset<std::tuple<int, int, int>> bonds;
        for (Bond* bond : Fixtures::BondsOf(doc.GetTreeRoot())) {
            const int z1 = static_cast<Atom*>(bond->GetAtom(0))->GetAtomicNumber();
            const int z2 = static_cast<Atom*>(bond->GetAtom(1))->GetAtomicNumber();
            bonds.emplace(std::min(z1, z2), std::max(z1, z2), bond->GetBondType());
        }
        return std::make_pair(atoms, bonds);
    };
    EXPECT_EQ(composition(original), composition(back));
}

// A failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The test goes on with whatever text was written.
std::string Export(ChemDoc& doc, const std::string& format)
{
    MoleculeIO writer;
    std::string text;
    EXPECT_TRUE(writer.ExportText(doc.GetTreeRoot(), format.c_str(), "test", text)) << writer.GetErrorMessage();
    return text;
}

} // namespace

TEST(MoleculeExportRoundTrip, EveryFileThroughEveryFormatThatHoldsIt)
{
    struct Case {
        const char* file;
        std::vector<std::string> formats;
    };
    const Case cases[] = {
        {"water.mol", {"mol", "sdf", "mol2", "pdb", "smi"}},
        {"ethanol_v3000.mol", {"mol", "sdf", "mol2", "pdb", "smi"}},
        {"two_records.sdf", {"sdf", "mol2", "smi"}},
        {"benzene.mol2", {"mol", "sdf", "mol2", "pdb", "smi"}},
        {"ethanol_benzene.smi", {"sdf", "mol2", "smi"}},
        {"two_chains.pdb", {"pdb", "sdf", "mol2"}},
        {"1ubq.pdb", {"pdb", "mol", "sdf", "mol2"}},
    };
    for (const Case& c : cases)
        for (const std::string& format : c.formats) {
            SCOPED_TRACE(std::string(c.file) + " as " + format);
            ChemDoc original;
            MoleculeIO io;
            ASSERT_TRUE(io.ImportFile(&original, Fixtures::DataPath(c.file).c_str(), nullptr)) << io.GetErrorMessage();
            const std::string text = Export(original, format);
            ChemDoc back;
            ASSERT_TRUE(io.ImportText(back.GetTreeRoot(), text, format.c_str(), "round trip", nullptr))
                << io.GetErrorMessage() << "\n" << text.substr(0, 2000);
            const Holds& holds = kFormats.at(format);
            // A MOL file has a single connection table, so several molecules can come back as one.
            // For this format the atoms and bonds are compared, but not the number of molecules.
            if (format != "mol") {
                EXPECT_EQ(back.GetTreeRoot()->GetObjectCount(Molecule::classType, 1),
                          original.GetTreeRoot()->GetObjectCount(Molecule::classType, 1));
            }
            if (holds.atomOrder)
                ExpectSameAtomsInOrder(original, back, holds);
            else
                ExpectSameComposition(original, back);
        }
}

TEST(MoleculeExportRoundTrip, PdbKeepsChainsResiduesHeteroAtomsAndSerials)
{
    ChemDoc doc;
    MoleculeIO io;
    ASSERT_TRUE(io.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr));
    const std::string text = Export(doc, "pdb");
    // The spacing is part of the expectation: PDB fields are found by column, and a value shifted
    // by one character would be misread.
    EXPECT_NE(text.find("ATOM      1  N   MET A   1      27.340  24.430   2.614"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("HETATM  603  O   HOH"), std::string::npos);
    ChemDoc back;
    ASSERT_TRUE(io.ImportText(back.GetTreeRoot(), text, "pdb", "round trip", nullptr)) << io.GetErrorMessage();
    EXPECT_EQ(back.GetTreeRoot()->GetObjectCount(AminoAcidChain::classType, 1), 1);
    EXPECT_EQ(back.GetTreeRoot()->GetObjectCount(AminoAcid::classType, 1), 76);
    EXPECT_EQ(back.GetTreeRoot()->GetObjectCount(Residue::classType, 1),
              doc.GetTreeRoot()->GetObjectCount(Residue::classType, 1));
}

TEST(MoleculeExport, LargeMoleculesAreWrittenAsV3000)
{
    ChemDoc doc;
    // The number is past 999, the most that the three-digit counts of a V2000 file can hold, so
    // the writer has to change to V3000.
    Fixtures::AddSyntheticSystem(doc, 1200, 1200);
    const std::string text = Export(doc, "mol");
    EXPECT_NE(text.find("V3000"), std::string::npos);
    ChemDoc back;
    MoleculeIO io;
    ASSERT_TRUE(io.ImportText(back.GetTreeRoot(), text, "mol", "round trip", nullptr)) << io.GetErrorMessage();
    ExpectSameAtomsInOrder(doc, back, kFormats.at("mol"));
}

TEST(MoleculeExport, BadRequestsFailWithAMessageAndWriteNothing)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    const std::string before = Fixtures::DescribeDocument(doc);
    // The flag empty picks a document without molecules, so that the format is fine and the lack
    // of content is the one reason to fail.
    struct Case {
        const char* format;
        bool empty;
        const char* message;
    };
    const Case cases[] = {
        {"xyz", false, "out: unsupported file format \"xyz\""},
        {"", false, "out: unsupported file format \"\""},
        {"pdb", true, "out: there is no molecule to write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ChemDoc emptyDoc;
        CMemFile file;
        // The path set here is what the messages begin with, as in "out: there is no molecule to
        // write".
        file.SetFilePath("out");
        CArchive archive(&file, CArchive::store);
        MoleculeIO writer;
        EXPECT_FALSE(writer.ExportMol(c.empty ? &emptyDoc : &doc, archive, c.format, nullptr));
        EXPECT_EQ(writer.GetErrorMessage(), c.message);
        // Bytes may still wait in the buffer of the archive. Without the flush the file could look
        // empty although something had been written.
        archive.Flush();
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
}

TEST(MoleculeExport, PdbRefusesCoordinatesItsColumnsCannotHold)
{
    ChemDoc doc;
    // A PDB coordinate has eight characters with three decimals, so its largest value is 9999.999,
    // and 200000.000 needs ten. The ten characters and four decimals of V2000 end at 99999.9999,
    // which is why the MOL export below has to leave that version too.
    Fixtures::AddWater(doc, {200000.0, 0.0, 0.0});
    MoleculeIO writer;
    std::string text;
    EXPECT_FALSE(writer.ExportText(doc.GetTreeRoot(), "pdb", "out", text));
    EXPECT_NE(writer.GetErrorMessage().Find("outside what the PDB format holds"), -1);
    // MOL moves to V3000 instead, which has no columns.
    EXPECT_TRUE(writer.ExportText(doc.GetTreeRoot(), "mol", "out", text));
    EXPECT_NE(text.find("V3000"), std::string::npos);
}

// ---- The export command ----

namespace {

// Exports by label into memory and reads what was written back into a new document.
struct CommandExport {
    bool ok = false;
    std::string text;
    std::vector<std::string> molecules;   // labels of the molecules read back

    // The constructor does all the work and leaves its results in the members. With a property
    // name the label argument serves as the value to look for; without one it is the label of the
    // molecule.
    CommandExport(ChemDoc& doc, const CString& label, const char* format = "sdf", const CString& property = CString())
    {
        CMemFile file;
        CArchive archive(&file, CArchive::store);
        CmdExportMolecule command = property.IsEmpty()
                                        ? CmdExportMolecule(MoleculeIO(), label, format, &archive)
                                        : CmdExportMolecule(MoleculeIO(), property, label, format, &archive);
        ok = doc.ApplyCommand(command);
        // The text is taken from the file while the archive is still open, so the buffered rest
        // has to be pushed out first.
        archive.Flush();
        // The length is given explicitly because the data in the file has no terminating zero.
        text.assign(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength()));
        // After a failure nothing is read back: text shows what had been written and molecules
        // stays empty.
        if (!ok) return;
        ChemDoc back;
        MoleculeIO io;
        EXPECT_TRUE(io.ImportText(back.GetTreeRoot(), text, format, "exported", nullptr)) << io.GetErrorMessage();
        DescendentIterator it(back.GetTreeRoot(), Molecule::classType);
        while (Object* o = it.GetNext()) molecules.push_back(o->GetLabel().GetString());
    }
};

} // namespace

TEST(CmdExportMolecule, WritesOnlyItsMoleculeAtAnyDepth)
{
    ChemDoc doc;
    Fixtures::AddWater(doc)->SetLabel("A");
    Fixtures::AddEthanol(doc)->SetLabel("B");
    // Below G1 there are two groups: g2 with Deep and Sibling, g3 with Cousin. Exporting Deep must
    // leave out its neighbour in the same group as well as the one in the next.
    auto* g1 = new TreeNode(doc.GetTreeRoot());
    g1->SetLabel("G1");
    auto* g2 = new TreeNode(g1);
    auto* g3 = new TreeNode(g1);
    Fixtures::AddBenzene(doc, {}, g2)->SetLabel("Deep");
    Fixtures::AddWater(doc, {}, g2)->SetLabel("Sibling");
    Fixtures::AddWater(doc, {}, g3)->SetLabel("Cousin");
    const std::string before = Fixtures::DescribeDocument(doc);

    const struct {
        const char* label;
        int atoms;
    } cases[] = {{"B", 9}, {"A", 3}, {"Deep", 12}, {"Cousin", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CommandExport exported(doc, c.label);
        ASSERT_TRUE(exported.ok);
        // Comparing the whole list checks both sides at once: the wanted molecule is there, and no
        // other came along.
        EXPECT_EQ(exported.molecules, std::vector<std::string>{c.label});
        EXPECT_EQ(std::count(exported.text.begin(), exported.text.end(), '\n') > 0, true);
    }
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
}

TEST(CmdExportMolecule, FindsByPropertyAndFailsQuietlyWhenNothingMatches)
{
    ChemDoc doc;
    Fixtures::AddWater(doc)->SetLabel("A");
    Molecule* b = Fixtures::AddEthanol(doc);
    b->SetLabel("B");
    b->SetPropertyFromString("code", "E1");

    // The molecule is labelled B, so finding it through E1 shows that the property was searched
    // and not the label.
    CommandExport byProperty(doc, "E1", "mol", "code");
    ASSERT_TRUE(byProperty.ok);
    EXPECT_EQ(byProperty.molecules, std::vector<std::string>{"B"});

    CMemFile file;
    CArchive archive(&file, CArchive::store);
    // With a property the order is name, then value. No molecule has the code E2, which makes the
    // command unsuitable and lets it fail with an empty message.
    CmdExportMolecule missingValue(MoleculeIO(), "code", "E2", "sdf", &archive);
    EXPECT_FALSE(missingValue.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(missingValue));
    EXPECT_EQ(missingValue.GetErrorMessage(), "");
    CmdExportMolecule missingLabel(MoleculeIO(), "C", "sdf", &archive);
    EXPECT_FALSE(missingLabel.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(missingLabel));
    // An empty label stands for no particular molecule: it suits a document that has one and is
    // refused below for a document that has none.
    CmdExportMolecule anyMolecule(MoleculeIO(), "", "sdf", &archive);
    EXPECT_TRUE(anyMolecule.IsSuitable(&doc));
    archive.Flush();
    // One archive served the commands above, so an empty file shows that none of the failures left
    // anything in it.
    EXPECT_EQ(file.GetLength(), 0u);

    ChemDoc empty;
    EXPECT_FALSE(anyMolecule.IsSuitable(&empty));
    CmdExportMolecule noArchive(MoleculeIO(), "A", "sdf", nullptr);
    // Do is called directly, so the command itself has to cope with a missing archive.
    EXPECT_FALSE(noArchive.Do(&doc));
    // The copy is made from a temporary that is gone at the end of the statement. It was built
    // with a good archive, yet the copy fails, because copies do not take the archive along.
    std::unique_ptr<Command> copy(CmdExportMolecule(MoleculeIO(), "A", "sdf", &archive).Copy());
    EXPECT_FALSE(copy->Do(&doc));
}

TEST(CmdExportMolecule, AFullArchiveFailsWithTheWritersMessage)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc)->SetLabel("P");
    const std::string before = Fixtures::DescribeDocument(doc);
    std::vector<BYTE> room(64);
    // A growth step of 0 keeps the memory file at its 64 bytes, which is less than a single PDB
    // atom record.
    CMemFile file(room.data(), UINT(room.size()), 0);
    // The buffer is small, so the text of the peptide overflows it and reaches the full file while
    // the command is still running, when the failure can still be reported.
    CArchive archive(&file, CArchive::store, 128);
    CmdExportMolecule command(MoleculeIO(), "P", "pdb", &archive);
    EXPECT_FALSE(doc.ApplyCommand(command));
    EXPECT_NE(command.GetErrorMessage().Find("cannot write the data"), -1) << command.GetErrorMessage().GetString();
    EXPECT_EQ(command.GetName(), "Export Molecule");
    EXPECT_EQ(command.GetUpdateHint(), 0u);
    EXPECT_FALSE(command.IsUndoable());
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
}

// A molecule inside a crystal cell (1UBQ in its P 21 21 21 cell, with the unit cell built) is
// written alone: the file's 660 atoms at the file's coordinates, none of the symmetry copies.
TEST(CmdExportMolecule, WritesAMoleculeThatLiesInACrystalCell)
{
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << reader.GetErrorMessage();
    ASSERT_EQ(Fixtures::AddCrystalCells(doc), 1);
    // The iterator is a temporary, but the cell belongs to the document and stays valid. The
    // builder on the next line is handed to the caller, who has to delete it.
    Cell3d* cell = static_cast<Cell3d*>(DescendentIterator(doc.GetTreeRoot(), Cell3d::classType).GetNext());
    ASSERT_NE(cell, nullptr);
    std::unique_ptr<CellBuilder> builder(cell->GetCellBuilder("OneCell"));
    ASSERT_TRUE(builder->Build());
    // The space group has four symmetry operations, so the built cell holds 2640 atoms. Without
    // the copies in place the export below would prove nothing, hence the hard stop.
    ASSERT_EQ(Fixtures::AtomsOf(doc.GetTreeRoot()).size(), 4u * 660u);

    CommandExport exported(doc, "1UBQ", "pdb");
    ASSERT_TRUE(exported.ok);
    EXPECT_EQ(exported.molecules.size(), 1u);
    // The ATOM and HETATM records of the input file, in order, against those written.
    std::vector<std::string> want, got;
    // Keeps columns 31 to 54 of each atom record, the x, y and z fields of eight characters each.
    // Comparing them as text demands the same digits, while serial numbers and names are left out.
    auto records = [](const std::string& text, std::vector<std::string>& out) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("ATOM", 0) == 0 || line.rfind("HETATM", 0) == 0) out.push_back(line.substr(30, 24));
    };
    records(Fixtures::ReadFileText(Fixtures::DataPath("1ubq.pdb")), want);
    records(exported.text, got);
    // Guards the comparison after it, which two empty lists would also pass.
    EXPECT_EQ(want.size(), 660u);
    EXPECT_EQ(got, want);
}
